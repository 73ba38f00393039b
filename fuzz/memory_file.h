// A file in memory that a channel can read as if it were on disk: standard
// input or an answer file made from a fuzz input, rewritten for each input.
#ifndef ZONELENS_FUZZ_MEMORY_FILE_H_
#define ZONELENS_FUZZ_MEMORY_FILE_H_

#include <string_view>

namespace zlfuzz {

class MemoryFile {
 public:
  MemoryFile();
  ~MemoryFile();
  MemoryFile(const MemoryFile&) = delete;
  MemoryFile& operator=(const MemoryFile&) = delete;

  // Replaces the content by `bytes` and sets the position to the start.
  void hold(std::string_view bytes);

  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace zlfuzz

#endif  // ZONELENS_FUZZ_MEMORY_FILE_H_
