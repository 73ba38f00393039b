// Output streams sharing one buffer: every byte reaches its own file, in
// order and whole, however the records of several streams interleave and
// however often the buffer runs out; the first record is written at once
// and cuts the file after itself; a pipe gets its records in pieces no
// larger than a pipe holds.
#include "textio/output_stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace textio {
namespace {

// A named temporary file, removed at the end.
class TempFile {
 public:
  explicit TempFile(std::string_view content = {}) {
    const char* dir = std::getenv("TMPDIR");
    name_ = dir != nullptr && *dir != '\0' ? dir : "/tmp";
    name_ += "/output_stream_test.XXXXXX";
    fd_ = ::mkstemp(name_.data());
    EXPECT_GE(fd_, 0);
    EXPECT_EQ(::write(fd_, content.data(), content.size()),
              static_cast<ssize_t>(content.size()));
    ::lseek(fd_, 0, SEEK_SET);
  }
  ~TempFile() {
    ::close(fd_);
    ::unlink(name_.c_str());
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  int fd() const { return fd_; }

  std::string content() const {
    std::string text;
    char buffer[65536];
    ssize_t n = 0;
    for (off_t at = 0; (n = ::pread(fd_, buffer, sizeof buffer, at)) > 0; at += n) {
      text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
  }

 private:
  std::string name_;
  int fd_ = -1;
};

// Adds `record` to `stream` the way a channel does.
void add(OutputStream& stream, std::string_view record) {
  char* room = stream.room(record.size());
  std::memcpy(room, record.data(), record.size());
  stream.end_record(record.size());
}

TEST(OutputStream, InterleavedStreamsKeepTheirOwnBytesInOrder) {
  // Three streams, the records of two of them alternating as the zone
  // table's do, the third now and then: far more bytes than the buffer
  // holds, of lengths up to the longest record.
  TempFile files[3];
  OutputStream streams[3];
  std::string expected[3];
  for (int i = 0; i < 3; ++i) streams[i].attach(files[i].fd(), 60 + i, false);
  std::mt19937 random(12);
  for (int n = 0; n < 40000; ++n) {
    const int i = n % 2 == 0 ? 0 : (random() % 10 == 0 ? 2 : 1);
    const std::size_t length = random() % 7 == 0 ? 1 + random() % 1025 : 1 + random() % 60;
    std::string record(length, static_cast<char>('a' + n % 26));
    record.back() = '\n';
    add(streams[i], record);
    expected[i] += record;
  }
  for (int i = 0; i < 3; ++i) streams[i].detach();
  for (int i = 0; i < 3; ++i) {
    ASSERT_GT(expected[i].size(), OutputStream::kChunks * OutputStream::kChunkSize / 8);
    EXPECT_EQ(files[i].content(), expected[i]) << "stream " << i;
  }
}

TEST(OutputStream, FirstRecordIsWrittenAtOnceAndCutsTheFile) {
  TempFile file(std::string(5000, 'x'));
  OutputStream stream;
  stream.attach(file.fd(), 66, true);
  add(stream, "first\r\n");
  EXPECT_EQ(file.content(), "first\r\n");
  add(stream, "second\r\n");
  EXPECT_EQ(file.content(), "first\r\n");  // held until a flush
  stream.flush();
  EXPECT_EQ(file.content(), "first\r\nsecond\r\n");
  stream.detach();
}

TEST(OutputStream, PipeGetsItsRecordsOnceItHoldsWhatAPipeHolds) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Room for the whole test in the pipe, so that no write blocks.
  ASSERT_GE(::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20), 1 << 20);
  OutputStream stream;
  stream.attach(ends[1], 6, false);
  add(stream, "title\r\n");  // the first record, at once
  const std::string record(100, 'r');
  std::size_t added = 0;
  while (added + record.size() < OutputStream::kPipePiece - 7) {
    add(stream, record);
    added += record.size();
  }
  int waiting = 0;
  ASSERT_EQ(::ioctl(ends[0], FIONREAD, &waiting), 0);
  EXPECT_EQ(waiting, 7);
  add(stream, record);
  ASSERT_EQ(::ioctl(ends[0], FIONREAD, &waiting), 0);
  EXPECT_EQ(static_cast<std::size_t>(waiting), 7 + added + record.size());
  stream.detach();
  ::close(ends[0]);
  ::close(ends[1]);
}

// Streams that are not attached take room too (their records go nowhere):
// however many there are, the attached stream's records all arrive.
TEST(OutputStream, UnattachedStreamsNeverStarveTheOthers) {
  TempFile file;
  OutputStream attached;
  attached.attach(file.fd(), 66, false);
  OutputStream unattached[OutputStream::kChunks + 2];
  std::string expected;
  const std::string record(1000, 'z');
  for (int n = 0; n < 2000; ++n) {
    for (OutputStream& stream : unattached) add(stream, record);
    add(attached, record);
    expected += record;
  }
  attached.detach();
  EXPECT_EQ(file.content(), expected);
}

}  // namespace
}  // namespace textio
