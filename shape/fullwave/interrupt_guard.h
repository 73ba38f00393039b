// The signals that end a full-wave run early (SIGINT, SIGTERM, SIGHUP),
// caught for as long as a guard lives: a caught signal is only recorded,
// so that the run can end its meep processes, remove what it made and
// leave every output as it was before the program ends.
#ifndef ZONELENS_SHAPE_FULLWAVE_INTERRUPT_GUARD_H_
#define ZONELENS_SHAPE_FULLWAVE_INTERRUPT_GUARD_H_

#include <csignal>
#include <stdexcept>

namespace zonelens::shape {

// A run ended by a signal; what() names it.
class Interrupted : public std::runtime_error {
 public:
  explicit Interrupted(int signal_number);
  int signal_number() const { return signal_number_; }
  // The exit status of a program that a signal ended: 128 and its number.
  int exit_status() const { return 128 + signal_number_; }

 private:
  int signal_number_;
};

// One at a time: a second guard while one lives is a logic error.
class InterruptGuard {
 public:
  InterruptGuard();   // catches the signals from now on
  ~InterruptGuard();  // and then handles them as before
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

  // The first signal caught, or 0.
  int caught() const;
  // Throws Interrupted when a signal was caught.
  void check() const;

 private:
  struct sigaction before_[3];
};

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_FULLWAVE_INTERRUPT_GUARD_H_
