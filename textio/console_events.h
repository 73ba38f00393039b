// Console control events: control-C (SIGINT), control-BREAK (SIGQUIT) and
// the closing of the console window (SIGHUP). The signal handler only
// records the event; the text layer acts on it at the next record boundary
// or when a blocking read or write is interrupted, so that every file keeps
// whole records only.
#ifndef ZONELENS_TEXTIO_CONSOLE_EVENTS_H_
#define ZONELENS_TEXTIO_CONSOLE_EVENTS_H_

namespace textio {

// Installs the handlers for the three signals (without SA_RESTART, so that
// a blocked read returns with EINTR).
void install_console_event_handlers();

// Ends the run through the failure path if an event has arrived; returns
// otherwise.
void act_on_console_event();

// Waits until `fd` has input to read (or its end, or an error, which the
// read then meets), ending the run if an event arrives first or has already
// arrived. Checking the event and starting to wait are one step, so an
// event that lands just before a blocking read cannot leave it blocked.
void await_input(int fd);

}  // namespace textio

#endif  // ZONELENS_TEXTIO_CONSOLE_EVENTS_H_
