#include "textio/output_stream.h"

#include <errno.h>
#include <unistd.h>

#include <cstring>

#include "textio/console_events.h"
#include "textio/failure.h"

namespace textio {

void OutputStream::attach(int fd, int channel, bool cut_after_first_record) {
  fd_ = fd;
  channel_ = channel;
  cut_pending_ = cut_after_first_record;
  first_record_ = true;
  size_ = 0;
  record_start_ = 0;
}

char* OutputStream::room(std::size_t length) {
  // Send the whole records held; the record being built moves to the
  // front. Records are far shorter than the buffer, so it then fits.
  if (size_ + length > kCapacity) flush();
  return buffer_ + size_;
}

void OutputStream::append(std::string_view bytes) {
  std::memcpy(room(bytes.size()), bytes.data(), bytes.size());
  commit(bytes.size());
}

void OutputStream::append(char byte) { append(std::string_view(&byte, 1)); }

void OutputStream::end_record() {
  complete_record();
  act_on_console_event();
}

void OutputStream::complete_record() {
  record_start_ = size_;
  if (first_record_) {
    first_record_ = false;
    flush();
    if (cut_pending_) {
      cut_pending_ = false;
      const off_t end = lseek(fd_, 0, SEEK_CUR);
      // Devices and pipes cannot be cut and need not be.
      if (end >= 0) (void)ftruncate(fd_, end);
    }
  }
}

void OutputStream::flush(bool quiet) {
  if (fd_ < 0 || record_start_ == 0) return;
  const bool written = write_out(record_start_);
  const int write_error = errno;
  const std::size_t partial = size_ - record_start_;
  std::memmove(buffer_, buffer_ + record_start_, partial);
  size_ = partial;
  record_start_ = 0;
  if (written || quiet) return;
  if (write_error == EPIPE) fail_broken_pipe();
  fail(Condition::kWriteError, channel_);
}

void OutputStream::detach(bool quiet) {
  // A record still being built when the run ends is dropped: only whole
  // records reach the file.
  size_ = record_start_;
  flush(quiet);
  fd_ = -1;
}

bool OutputStream::write_out(std::size_t length) {
  std::size_t done = 0;
  while (done < length) {
    const ssize_t n = ::write(fd_, buffer_ + done, length - done);
    if (n < 0) {
      // An interrupted write goes on to the end of the buffer, so that the
      // last record is whole; the event is acted on at the record boundary.
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace textio
