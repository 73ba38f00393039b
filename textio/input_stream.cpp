#include "textio/input_stream.h"

#include <errno.h>
#include <unistd.h>

#include "textio/console_events.h"
#include "textio/failure.h"

namespace textio {
namespace {
constexpr std::size_t kReadChunk = 64 * 1024;
constexpr char kControlZ = 26;
}  // namespace

void InputStream::attach(int fd, int channel) {
  fd_ = fd;
  channel_ = channel;
  at_end_ = false;
  data_.clear();
  start_ = 0;
}

void InputStream::detach() {
  fd_ = -1;
  data_.clear();
  start_ = 0;
}

bool InputStream::next_record(std::string_view& record) {
  std::size_t scanned = start_;
  while (true) {
    const std::size_t line_feed = data_.find('\n', scanned);
    if (line_feed != std::string::npos) {
      std::size_t end = line_feed;
      if (end > start_ && data_[end - 1] == '\r') --end;
      record = std::string_view(data_).substr(start_, end - start_);
      start_ = line_feed + 1;
      break;
    }
    const std::size_t undelivered = data_.size() - start_;
    if (!fill()) {
      if (start_ == data_.size()) return false;
      record = std::string_view(data_).substr(start_);
      start_ = data_.size();
      break;
    }
    scanned = undelivered;  // fill() moved the undelivered bytes to the front
  }
  if (record.size() == 1 && record[0] == kControlZ) {
    // The end of the file: what follows the control-Z is never read.
    at_end_ = true;
    data_.clear();
    start_ = 0;
    return false;
  }
  return true;
}

bool InputStream::fill() {
  if (at_end_ || fd_ < 0) return false;
  data_.erase(0, start_);
  start_ = 0;
  const std::size_t held = data_.size();
  data_.resize(held + kReadChunk);
  while (true) {
    // An event that arrives while the read waits ends the run.
    await_input(fd_);
    const ssize_t n = ::read(fd_, data_.data() + held, kReadChunk);
    if (n > 0) {
      data_.resize(held + static_cast<std::size_t>(n));
      return true;
    }
    if (n == 0) {
      data_.resize(held);
      // A terminal that hung up also reads as its end.
      act_on_hang_up(fd_);
      at_end_ = true;
      return false;
    }
    const int read_error = errno;
    if (read_error == EINTR) {
      data_.resize(held);
      act_on_console_event();
      data_.resize(held + kReadChunk);
      continue;
    }
    data_.resize(held);
    if (read_error == EIO) act_on_hang_up(fd_);
    fail(Condition::kReadError, channel_);
  }
}

}  // namespace textio
