// Write statements: a record format and a list of values turned into
// records on a channel. Literals, nX, / and $ after the last data item are
// still applied, up to the next data item or the format's end; the scale
// factor of kP lasts to the end of the one statement.
#ifndef ZONELENS_TEXTIO_WRITE_STATEMENT_H_
#define ZONELENS_TEXTIO_WRITE_STATEMENT_H_

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string_view>

#include "textio/record_format.h"
#include "textio/record_sink.h"

namespace textio {

// One value of a write statement: an integer for I, a real for F and E, a
// character value for A. A value of the wrong kind for its item shows as
// asterisks.
class Value {
 public:
  enum class Kind { kInteger, kReal, kText };

  constexpr Value(std::int32_t integer) : kind_(Kind::kInteger), integer_(integer) {}
  constexpr Value(float real) : kind_(Kind::kReal), real_(real) {}
  constexpr Value(std::string_view text) : kind_(Kind::kText), text_(text) {}

  constexpr Kind kind() const { return kind_; }
  constexpr std::int32_t integer() const { return integer_; }
  constexpr float real() const { return real_; }
  constexpr std::string_view text() const { return text_; }

 private:
  Kind kind_;
  std::int32_t integer_ = 0;
  float real_ = 0.0f;
  std::string_view text_;
};

// Writes the records of one statement to `sink`. A record longer than the
// sink holds ends the run with "output statement overflows record".
void write_statement(RecordSink& sink, const RecordFormat& format,
                     std::span<const Value> values);

// Writes one statement on `channel`.
void write(int channel, const RecordFormat& format,
           std::initializer_list<Value> values = {});

// The free-form write of the echo: one record holding each value's field,
// 12 characters for an integer, 16 for a real, one after the other.
void write_free_form(int channel, std::initializer_list<Value> values);

}  // namespace textio

#endif  // ZONELENS_TEXTIO_WRITE_STATEMENT_H_
