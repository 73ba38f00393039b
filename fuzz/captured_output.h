// Keeps what the code under test writes on standard output and standard
// error for the span of one call: standard output is dropped and standard
// error is kept in memory, so that a target can judge the diagnostic and
// the fuzzer's own log stays readable. Sanitizer reports still reach the
// real standard error.
#ifndef ZONELENS_FUZZ_CAPTURED_OUTPUT_H_
#define ZONELENS_FUZZ_CAPTURED_OUTPUT_H_

#include <string>

namespace zlfuzz {

class CapturedOutput {
 public:
  // Redirects both streams until the object goes.
  CapturedOutput();
  ~CapturedOutput();
  CapturedOutput(const CapturedOutput&) = delete;
  CapturedOutput& operator=(const CapturedOutput&) = delete;

  // Everything written on standard error so far.
  std::string error_text() const;
};

}  // namespace zlfuzz

#endif  // ZONELENS_FUZZ_CAPTURED_OUTPUT_H_
