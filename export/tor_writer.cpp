#include "export/tor_writer.h"

#include "textio/record_layout.h"
#include "textio/write_statement.h"

namespace zonelens {
namespace {

// Writes one statement unless an earlier one has failed.
class StatementWriter {
 public:
  explicit StatementWriter(textio::RecordSink& sink) : sink_(sink) {}

  void operator()(const textio::RecordFormat& format,
                  std::initializer_list<textio::Value> values) {
    if (status_ == textio::WriteStatus::kWritten) {
      status_ = textio::write_statement(sink_, format, values);
    }
  }

  // The same for a one-record format, through its layout.
  template <const textio::RecordFormat& format>
  void record(std::initializer_list<textio::Value> values) {
    if (status_ == textio::WriteStatus::kWritten) {
      status_ = textio::write_record<format>(sink_, values);
    }
  }

  textio::WriteStatus status() const { return status_; }

 private:
  textio::RecordSink& sink_;
  textio::WriteStatus status_ = textio::WriteStatus::kWritten;
};

}  // namespace

textio::WriteStatus write_tor_file(textio::RecordSink& sink,
                                   const TorLens& lens) {
  StatementWriter write(sink);
  write(kZloffFormat, {lens.axis_offset});
  write(kMeshHeadFormat, {1, lens.permittivity, 1.0f, 0.0f});
  std::int32_t node_number = 0;
  walk_profile(lens, [&](ProfileNode node) {
    ++node_number;
    write.record<kNodeFormat>({node_number, node.z, node.radius});
  });
  write(kSegmentsHeadFormat, {});
  // Segment j joins node j to node j + 1, so the node count alone gives
  // every segment line.
  for (std::int32_t segment = 1; segment < node_number; ++segment) {
    write.record<kSegmentFormat>({segment, segment, segment + 1});
  }
  write(kMeshTailFormat, {lens.unit_code});
  return write.status();
}

}  // namespace zonelens
