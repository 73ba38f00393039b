// Benchmark support: a record sink that copies each record and its line end
// into a fixed buffer, started again from the front when full, so that a
// benchmark measures the writer and not the sink.
#ifndef ZONELENS_BENCH_BUFFER_SINK_H_
#define ZONELENS_BENCH_BUFFER_SINK_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "textio/channel_table.h"
#include "textio/record_sink.h"

namespace zlbench {

class BufferSink final : public textio::RecordSink {
 public:
  void put_record(std::string_view record, bool /*stay_on_line*/) override {
    if (used_ + record.size() + 2 > sizeof buffer_) used_ = 0;
    std::memcpy(buffer_ + used_, record.data(), record.size());
    used_ += record.size();
    buffer_[used_++] = '\r';
    buffer_[used_++] = '\n';
    bytes_ += record.size() + 2;
  }
  std::size_t record_limit() const override { return textio::kFileRecordLimit; }
  int channel_number() const override { return 66; }

  // Every byte received since the sink was made.
  std::size_t bytes() const { return bytes_; }

 private:
  char buffer_[64 * 1024];
  std::size_t used_ = 0;
  std::size_t bytes_ = 0;
};

}  // namespace zlbench

#endif  // ZONELENS_BENCH_BUFFER_SINK_H_
