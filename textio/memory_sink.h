// Test support: a record sink that keeps every record in memory with its
// stay-on-line flag, so that a test sees exactly what a write statement
// sent, record by record.
#ifndef ZONELENS_TEXTIO_MEMORY_SINK_H_
#define ZONELENS_TEXTIO_MEMORY_SINK_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "textio/channel_table.h"
#include "textio/record_sink.h"

namespace textio {

class MemorySink final : public RecordSink {
 public:
  // One record as the sink received it.
  struct Record {
    std::string text;
    bool stay_on_line = false;
    bool operator==(const Record&) const = default;
  };

  // A sink that holds records of up to `limit` characters and names
  // `channel` in a failure.
  explicit MemorySink(std::size_t limit = kFileRecordLimit, int channel = 66)
      : limit_(limit), channel_(channel) {}

  void put_record(std::string_view record, bool stay_on_line) override {
    records_.push_back({std::string(record), stay_on_line});
  }
  std::size_t record_limit() const override { return limit_; }
  int channel_number() const override { return channel_; }

  // Every record received, in order.
  const std::vector<Record>& records() const { return records_; }

  // The texts of the records received, in order.
  std::vector<std::string> texts() const {
    std::vector<std::string> texts;
    for (const Record& record : records_) texts.push_back(record.text);
    return texts;
  }

 private:
  std::size_t limit_;
  int channel_;
  std::vector<Record> records_;
};

}  // namespace textio

#endif  // ZONELENS_TEXTIO_MEMORY_SINK_H_
