/*
 * Turns a signal into a value that ordinary code can ask for. The handler does no more than store
 * a number, and check() later throws it as Interrupted from normal control flow, where destructors
 * run. A signal handler gets no object to work on, so the number lives in a variable of this file,
 * shared by the handler and the living guard; that is why two guards cannot overlap.
 */
#include "shape/fullwave/interrupt_guard.h"

#include <cassert>
#include <string>

namespace zonelens::shape {
namespace {

struct CaughtSignal {
  int number;
  const char* name;
};
constexpr CaughtSignal kCaughtSignals[] = {
    {SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};

std::string signal_name(int signal_number) {
  for (const CaughtSignal& caught : kCaughtSignals) {
    if (caught.number == signal_number) return caught.name;
  }
  return "signal " + std::to_string(signal_number);
}

volatile std::sig_atomic_t caught_signal = 0;
bool guarding = false;

extern "C" void record_signal(int signal_number) {
  // The first signal wins: a SIGTERM after a SIGINT leaves SIGINT stored.
  if (caught_signal == 0) caught_signal = signal_number;
}

}  // namespace

Interrupted::Interrupted(int signal_number)
    : std::runtime_error("interrupted by " + signal_name(signal_number)),
      signal_number_(signal_number) {}

InterruptGuard::InterruptGuard() {
  assert(!guarding);
  guarding = true;
  // Cleared before the handlers go in, so that a number left from an earlier guard does not count
  // and a signal arriving during the loop below is not wiped.
  caught_signal = 0;
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  // No SA_RESTART: a wait for the run's output ends at once at a signal.
  action.sa_flags = 0;
  for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i) {
    // The index ties each saved action to its signal, and the destructor relies on the same
    // pairing; before_ has three places, so a longer table needs a longer array.
    sigaction(kCaughtSignals[i].number, &action, &before_[i]);
  }
}

InterruptGuard::~InterruptGuard() {
  for (std::size_t i = 0; i < std::size(kCaughtSignals); ++i) {
    sigaction(kCaughtSignals[i].number, &before_[i], nullptr);
  }
  guarding = false;
}

int InterruptGuard::caught() const { return caught_signal; }

void InterruptGuard::check() const {
  if (caught_signal != 0) throw Interrupted(caught_signal);
}

}  // namespace zonelens::shape
