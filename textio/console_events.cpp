#include "textio/console_events.h"

#include <signal.h>

#include "textio/failure.h"

namespace textio {
namespace {

// The signal that arrived first, or 0. Written only by the handler.
volatile sig_atomic_t arrived_signal = 0;

extern "C" void record_console_event(int signal_number) {
  if (arrived_signal == 0) arrived_signal = signal_number;
}

}  // namespace

void install_console_event_handlers() {
  struct sigaction action = {};
  action.sa_handler = record_console_event;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;
  for (int signal_number : {SIGINT, SIGQUIT, SIGHUP}) {
    sigaction(signal_number, &action, nullptr);
  }
}

void act_on_console_event() {
  switch (arrived_signal) {
    case 0:
      return;
    case SIGINT:
      fail_console_event(ConsoleEvent::kControlC);
    case SIGQUIT:
      fail_console_event(ConsoleEvent::kControlBreak);
    default:
      fail_console_event(ConsoleEvent::kWindowClose);
  }
}

}  // namespace textio
