#include "export/tor_writer.h"

#include "textio/write_statement.h"

namespace zonelens {
namespace {

void write_one(textio::RecordSink& sink, const textio::RecordFormat& format,
               std::initializer_list<textio::Value> values) {
  textio::write_statement(
      sink, format, std::span<const textio::Value>(values.begin(), values.size()));
}

}  // namespace

void write_tor_file(textio::RecordSink& sink, const TorLens& lens) {
  write_one(sink, kZloffFormat, {lens.axis_offset});
  write_one(sink, kMeshHeadFormat, {1, lens.permittivity, 1.0f, 0.0f});
  std::int32_t node_number = 0;
  walk_profile(lens, [&](ProfileNode node) {
    ++node_number;
    write_one(sink, kNodeFormat, {node_number, node.z, node.radius});
  });
  write_one(sink, kSegmentsHeadFormat, {});
  // Segment j joins node j to node j + 1, so the node count alone gives
  // every segment line.
  for (std::int32_t segment = 1; segment < node_number; ++segment) {
    write_one(sink, kSegmentFormat, {segment, segment, segment + 1});
  }
  write_one(sink, kMeshTailFormat, {lens.unit_code});
}

}  // namespace zonelens
