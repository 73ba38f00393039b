// Where a write statement sends its records: a channel, or memory in a test.
#ifndef ZONELENS_TEXTIO_RECORD_SINK_H_
#define ZONELENS_TEXTIO_RECORD_SINK_H_

#include <cstddef>
#include <string_view>

namespace textio {

class RecordSink {
 public:
  virtual ~RecordSink() = default;

  // Takes one complete record; `stay_on_line` marks the last record of a
  // statement that ends with `$`.
  virtual void put_record(std::string_view record, bool stay_on_line) = 0;

  // The longest record the sink holds.
  virtual std::size_t record_limit() const = 0;

  // The channel number that a failure of a write to this sink names.
  virtual int channel_number() const = 0;
};

}  // namespace textio

#endif  // ZONELENS_TEXTIO_RECORD_SINK_H_
