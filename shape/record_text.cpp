#include "shape/record_text.h"

#include <span>

#include "textio/channel_table.h"
#include "textio/record_sink.h"

namespace zonelens::shape {
namespace {

// Keeps every record it is given.
class RecordCollector final : public textio::RecordSink {
 public:
  void put_record(std::string_view record, bool) override {
    records_.emplace_back(record);
  }
  std::size_t record_limit() const override { return textio::kFileRecordLimit; }
  int channel_number() const override { return 0; }

  std::vector<std::string> take() { return std::move(records_); }

 private:
  std::vector<std::string> records_;
};

}  // namespace

std::vector<std::string> render_records(const textio::RecordFormat& format,
                                        std::initializer_list<textio::Value> values) {
  RecordCollector collector;
  textio::write_statement(collector, format,
                          std::span<const textio::Value>(values.begin(), values.size()));
  return collector.take();
}

}  // namespace zonelens::shape
