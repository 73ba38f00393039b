// Where a write statement builds its records: straight into the room that
// the sink lends for one record at a time (a channel's output buffer, or
// memory in a test), each character written once in its place.
#ifndef ZONELENS_TEXTIO_RECORD_SINK_H_
#define ZONELENS_TEXTIO_RECORD_SINK_H_

#include <cstddef>
#include <cstring>
#include <string_view>

namespace textio {

// The longest record a file channel holds (the buffer of 1024 characters
// less its line end), and the console's, five characters less. No record
// is ever longer than kFileRecordLimit, whatever its sink holds.
inline constexpr std::size_t kFileRecordLimit = 1022;
inline constexpr std::size_t kConsoleRecordLimit = kFileRecordLimit - 5;

class RecordSink {
 public:
  virtual ~RecordSink() = default;

  // Room for the next record: at least record_limit() characters, and up
  // to kRecordRoomSlack more that the sink may use to end it. The room stays
  // valid until end_record; a record given up before that leaves no trace.
  virtual char* begin_record() = 0;

  // Takes the `length` characters built at the room as one complete record;
  // `stay_on_line` marks the last record of a statement that ends with `$`.
  virtual void end_record(std::size_t length, bool stay_on_line) = 0;

  // The longest record the sink holds.
  virtual std::size_t record_limit() const = 0;

  // Takes one complete record made elsewhere (at most record_limit()).
  void put_record(std::string_view record, bool stay_on_line) {
    char* room = begin_record();
    std::memcpy(room, record.data(), record.size());
    end_record(record.size(), stay_on_line);
  }
};

// What a sink's room holds beyond the longest record, for its line end.
inline constexpr std::size_t kRecordRoomSlack = 4;

}  // namespace textio

#endif  // ZONELENS_TEXTIO_RECORD_SINK_H_
