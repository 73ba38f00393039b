// The byte stream under an output channel: whole records collect in a
// fixed buffer and reach the file descriptor in one write, so that a file
// never receives part of a record. The first record after a connect is
// written at once (and, for a named file, cuts the file after itself), so
// a file that refuses writes fails on that record; the rest wait for a
// full buffer, a read, a close or the end of the run.
#ifndef ZONELENS_TEXTIO_OUTPUT_STREAM_H_
#define ZONELENS_TEXTIO_OUTPUT_STREAM_H_

#include <cstddef>
#include <string_view>

namespace textio {

class OutputStream {
 public:
  // Bytes held before a write; far more than the longest record, and
  // small enough that filling it leaves the run's peak memory as it is.
  static constexpr std::size_t kCapacity = 16 * 1024;

  // Connects the stream to `fd` on behalf of `channel` (named in a write
  // failure). With `cut_after_first_record` the file is cut off right after
  // the first record written.
  void attach(int fd, int channel, bool cut_after_first_record);

  // Adds the bytes of the record being built.
  void append(std::string_view bytes);
  void append(char byte);

  // Room for `length` more bytes of the record being built (at most a
  // record's worth); `commit` then adds the `used` bytes written there.
  char* room(std::size_t length);
  void commit(std::size_t used) { size_ += used; }

  // Marks the end of a record; writes it through if it is the first one,
  // then acts on a console event that has arrived.
  void end_record();

  // Marks the end of a record without acting on console events (for the
  // last line end that the failure path itself sends).
  void complete_record();

  // Writes every complete record held. A failure ends the run with
  // "error during write" unless `quiet`, when it just drops the bytes.
  void flush(bool quiet = false);

  // Flushes and forgets the descriptor (the caller closes it).
  void detach(bool quiet = false);

  bool attached() const { return fd_ >= 0; }

 private:
  // Writes bytes [0, length) of the buffer; false on a write error.
  bool write_out(std::size_t length);

  int fd_ = -1;
  int channel_ = 0;
  bool cut_pending_ = false;
  bool first_record_ = false;
  std::size_t size_ = 0;
  std::size_t record_start_ = 0;  // where the record being built begins
  char buffer_[kCapacity];
};

}  // namespace textio

#endif  // ZONELENS_TEXTIO_OUTPUT_STREAM_H_
