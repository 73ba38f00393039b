#include "textio/write_statement.h"

#include <algorithm>
#include <cstring>

#include "textio/channel_table.h"
#include "textio/failure.h"
#include "textio/numeric_field.h"

namespace textio {
namespace {

// The record being built by one statement.
class RecordBuilder {
 public:
  explicit RecordBuilder(RecordSink& sink)
      : sink_(sink), limit_(std::min(sink.record_limit(), sizeof record_)) {}

  void literal(std::string_view text) {
    char* at = reserve(text.size());
    std::memcpy(at, text.data(), text.size());
  }

  void skip(int count) { position_ += static_cast<std::size_t>(count); }

  // Room for a field of `width` characters at the position.
  char* field(int width) { return reserve(static_cast<std::size_t>(width)); }

  void send(bool stay_on_line) {
    sink_.put_record(std::string_view(record_, furthest_), stay_on_line);
    position_ = 0;
    furthest_ = 0;
  }

 private:
  // Positions passed over by nX hold blanks; a record longer than the sink
  // or this buffer holds ends the run.
  char* reserve(std::size_t length) {
    if (position_ + length > limit_) {
      fail(Condition::kRecordOverflow, sink_.channel_number());
    }
    if (position_ > furthest_) {
      std::memset(record_ + furthest_, ' ', position_ - furthest_);
    }
    char* at = record_ + position_;
    position_ += length;
    if (position_ > furthest_) furthest_ = position_;
    return at;
  }

  RecordSink& sink_;
  char record_[kFileRecordLimit];
  const std::size_t limit_;  // the longest record this statement may build
  std::size_t position_ = 0;
  std::size_t furthest_ = 0;
};

void write_field(const EditItem& item, const Value& value, int scale,
                 char* out) {
  const bool fits_kind =
      (item.kind == ItemKind::kInteger && value.kind() == Value::Kind::kInteger) ||
      (item.kind == ItemKind::kText && value.kind() == Value::Kind::kText) ||
      ((item.kind == ItemKind::kFixed || item.kind == ItemKind::kExponent) &&
       value.kind() == Value::Kind::kReal);
  if (!fits_kind) {
    std::memset(out, '*', static_cast<std::size_t>(item.width));
    return;
  }
  switch (item.kind) {
    case ItemKind::kInteger:
      format_integer_field(value.integer(), item.width, out);
      break;
    case ItemKind::kFixed:
      format_fixed_field(value.real(), item.width, item.digits, out);
      break;
    case ItemKind::kExponent:
      format_exponent_field(value.real(), item.width, item.digits, scale, out);
      break;
    default: {  // kText: blanks first when short, the first w when long
      const std::string_view text = value.text();
      const std::size_t width = static_cast<std::size_t>(item.width);
      if (text.size() >= width) {
        std::memcpy(out, text.data(), width);
      } else {
        std::memset(out, ' ', width - text.size());
        std::memcpy(out + width - text.size(), text.data(), text.size());
      }
      break;
    }
  }
}

}  // namespace

void write_statement(RecordSink& sink, const RecordFormat& format,
                     std::span<const Value> values) {
  RecordBuilder record(sink);
  std::size_t next_value = 0;
  int scale = 0;
  bool stay_on_line = false;
  while (true) {
    for (const EditItem& item : format) {
      switch (item.kind) {
        case ItemKind::kLiteral:
          record.literal(item.text);
          break;
        case ItemKind::kSkip:
          record.skip(item.count);
          break;
        case ItemKind::kRecordEnd:
          record.send(false);
          break;
        case ItemKind::kStayOnLine:
          stay_on_line = true;
          break;
        case ItemKind::kScale:
          scale = item.count;
          break;
        default:
          for (int repeat = 0; repeat < item.count; ++repeat) {
            if (next_value == values.size()) {
              record.send(stay_on_line);
              return;
            }
            write_field(item, values[next_value++], scale,
                        record.field(item.width));
          }
          break;
      }
    }
    // Values left over start the format again on a new record.
    if (next_value == values.size() || !format.takes_values()) break;
    record.send(false);
  }
  record.send(stay_on_line);
}

void write(int channel, const RecordFormat& format,
           std::initializer_list<Value> values) {
  write_statement(channel_sink(channel), format,
                  std::span<const Value>(values.begin(), values.size()));
}

void write_free_form(int channel, std::initializer_list<Value> values) {
  // The echoes hold at most two values; a further value that would run
  // past this line starts a new record.
  char record[4 * kEchoRealWidth];
  RecordSink& sink = channel_sink(channel);
  std::size_t length = 0;
  for (const Value& value : values) {
    const bool integer = value.kind() == Value::Kind::kInteger;
    const std::size_t width = integer ? kEchoIntegerWidth : kEchoRealWidth;
    if (length + width > sizeof record) {
      sink.put_record(std::string_view(record, length), false);
      length = 0;
    }
    if (integer) {
      format_echo_integer(value.integer(), record + length);
    } else {
      format_echo_real(value.real(), record + length);
    }
    length += width;
  }
  sink.put_record(std::string_view(record, length), false);
}

}  // namespace textio
