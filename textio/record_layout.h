// Record layouts: a format that always makes one record of the same length
// from the same number of numeric values, worked out when the program is
// compiled into the record's constant text (literals and blanks) and the
// place of each field. write_record builds such a record with one copy of
// that text and each field's writer specialised for its width and digits;
// a list that the layout does not fit, or a record longer than its sink
// holds, takes write_statement instead, so the records are the same either
// way.
#ifndef ZONELENS_TEXTIO_RECORD_LAYOUT_H_
#define ZONELENS_TEXTIO_RECORD_LAYOUT_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <utility>

#include "textio/numeric_field_render.h"
#include "textio/record_format.h"
#include "textio/record_sink.h"
#include "textio/write_statement.h"

namespace textio {

// The place of one value's field in the record, and its item.
struct LayoutField {
  ItemKind kind = ItemKind::kInteger;  // kInteger, kFixed or kExponent
  int offset = 0;
  int width = 0;
  int digits = 0;
  int scale = 0;  // the scale factor in force (kExponent)
};

// The layout of a one-record format of I, F and E items, literals, nX and
// kP; any other format does not compile as one.
class RecordLayout {
 public:
  static constexpr std::size_t kMaxLength = 256;
  static constexpr std::size_t kMaxFields = 16;

  constexpr explicit RecordLayout(const RecordFormat& format) {
    int scale = 0;
    for (const WriteStep* step = format.steps_begin();
         step != format.steps_end(); ++step) {
      switch (step->kind) {
        case ItemKind::kLiteral:
          put_blanks(step->blanks);
          for (const char c : step->text) put(c);
          break;
        case ItemKind::kScale:
          scale = step->count;
          break;
        case ItemKind::kInteger:
        case ItemKind::kFixed:
        case ItemKind::kExponent:
          for (int repeat = 0; repeat < step->count; ++repeat) {
            if (repeat == 0) put_blanks(step->blanks);
            if (field_count_ == kMaxFields) throw std::invalid_argument("too many fields");
            fields_[field_count_++] = {step->kind, static_cast<int>(length_),
                                       step->width, step->digits, scale};
            // The field's own writer fills these places.
            for (int i = 0; i < step->width; ++i) put(' ');
          }
          break;
        default:
          throw std::invalid_argument("not a one-record numeric format");
      }
    }
  }

  // The record's length, its constant text, and its fields in order.
  constexpr std::size_t length() const { return length_; }
  constexpr const char* text() const { return text_.data(); }
  constexpr std::size_t field_count() const { return field_count_; }
  constexpr const LayoutField& field(std::size_t i) const { return fields_[i]; }

 private:
  constexpr void put(char c) {
    if (length_ == kMaxLength) throw std::invalid_argument("record too long");
    text_[length_++] = c;
  }
  constexpr void put_blanks(int count) {
    for (int i = 0; i < count; ++i) put(' ');
  }

  std::array<char, kMaxLength> text_{};
  std::size_t length_ = 0;
  std::array<LayoutField, kMaxFields> fields_{};
  std::size_t field_count_ = 0;
};

// The layout of `format`, made once when the program is compiled.
template <const RecordFormat& format>
inline constexpr RecordLayout kLayoutOf{format};

namespace layout_detail {

// True when `value` is of the kind that `field` writes.
constexpr bool fits(const LayoutField& field, const Value& value) {
  return field.kind == ItemKind::kInteger
             ? value.kind() == Value::Kind::kInteger
             : value.kind() == Value::Kind::kReal;
}

// Writes field `i` of `layout` for `value` into `record`.
template <const RecordLayout& layout, std::size_t i>
inline void write_field(char* record, const Value& value) {
  constexpr LayoutField field = layout.field(i);
  char* out = record + field.offset;
  if constexpr (field.kind == ItemKind::kInteger) {
    integer_field<field.width>(value.integer(), out);
  } else if constexpr (field.kind == ItemKind::kFixed) {
    fixed_field<field.width, field.digits>(value.real(), out);
  } else {
    exponent_field<field.width, field.digits, field.scale>(value.real(), out);
  }
}

template <const RecordLayout& layout, std::size_t... i>
inline bool all_fit(const Value* values, std::index_sequence<i...>) {
  return (fits(layout.field(i), values[i]) && ...);
}

template <const RecordLayout& layout, std::size_t... i>
inline void write_fields(char* record, const Value* values,
                         std::index_sequence<i...>) {
  (write_field<layout, i>(record, values[i]), ...);
}

}  // namespace layout_detail

// Writes the one record of `format` for `values` into `sink`, as
// write_statement(sink, format, values) does.
template <const RecordFormat& format>
[[nodiscard]] inline WriteStatus write_record(RecordSink& sink,
                                              std::span<const Value> values) {
  constexpr const RecordLayout& layout = kLayoutOf<format>;
  constexpr auto fields = std::make_index_sequence<layout.field_count()>{};
  if (values.size() != layout.field_count() ||
      !layout_detail::all_fit<layout>(values.data(), fields) ||
      layout.length() > std::min(sink.record_limit(), kFileRecordLimit)) {
    return write_statement(sink, format, values);
  }
  char* record = sink.begin_record();
  std::memcpy(record, layout.text(), layout.length());
  layout_detail::write_fields<layout>(record, values.data(), fields);
  sink.end_record(layout.length(), false);
  return WriteStatus::kWritten;
}

// The same, for a list written in place.
template <const RecordFormat& format>
[[nodiscard]] inline WriteStatus write_record(
    RecordSink& sink, std::initializer_list<Value> values) {
  return write_record<format>(
      sink, std::span<const Value>(values.begin(), values.size()));
}

}  // namespace textio

#endif  // ZONELENS_TEXTIO_RECORD_LAYOUT_H_
