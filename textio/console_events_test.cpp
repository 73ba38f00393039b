#include "textio/console_events.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

namespace textio {
namespace {

// A pipe whose write end stays open, so that a read from it would block.
struct QuietPipe {
  QuietPipe() { EXPECT_EQ(pipe(fds), 0); }
  ~QuietPipe() {
    close(fds[0]);
    close(fds[1]);
  }
  int fds[2] = {-1, -1};
};

TEST(AwaitInput, ReturnsWhenInputIsWaiting) {
  install_console_event_handlers();
  QuietPipe input;
  ASSERT_EQ(write(input.fds[1], "5\n", 2), 2);
  await_input(input.fds[0]);
  char byte = 0;
  EXPECT_EQ(read(input.fds[0], &byte, 1), 1);
  EXPECT_EQ(byte, '5');
}

// An event that arrived before the wait ends the run at once instead of
// leaving the wait blocked. (Each of these runs in a child process, where
// the event cannot reach the other tests.)
TEST(AwaitInputDeathTest, EventBeforeWaitEndsRun) {
  EXPECT_EXIT(
      {
        install_console_event_handlers();
        QuietPipe input;
        raise(SIGINT);
        await_input(input.fds[0]);
      },
      testing::ExitedWithCode(130),
      "textio: error \\(200\\): program aborting due to control-C event");
}

// An event that arrives during the wait ends it and the run.
TEST(AwaitInputDeathTest, EventDuringWaitEndsRun) {
  EXPECT_EXIT(
      {
        install_console_event_handlers();
        QuietPipe input;
        struct sigevent event = {};
        event.sigev_notify = SIGEV_SIGNAL;
        event.sigev_signo = SIGHUP;
        timer_t timer;
        timer_create(CLOCK_MONOTONIC, &event, &timer);
        struct itimerspec soon = {};
        soon.it_value.tv_nsec = 10'000'000;
        timer_settime(timer, 0, &soon, nullptr);
        await_input(input.fds[0]);
      },
      testing::ExitedWithCode(2),
      "textio: error \\(200\\): program aborting due to window-CLOSE event");
}

}  // namespace
}  // namespace textio
