// Write statements on the run's channels. A record longer than its channel
// holds ends the run with "output statement overflows record" for that
// channel, after the statement's records before it.
#ifndef ZONELENS_TEXTIO_CHANNEL_WRITE_H_
#define ZONELENS_TEXTIO_CHANNEL_WRITE_H_

#include <initializer_list>

#include "textio/record_format.h"
#include "textio/write_statement.h"

namespace textio {

// Writes one statement on `channel`.
void write(int channel, const RecordFormat& format,
           std::initializer_list<Value> values = {});

// The free-form write of the echo on `channel`.
void write_free_form(int channel, std::initializer_list<Value> values);

}  // namespace textio

#endif  // ZONELENS_TEXTIO_CHANNEL_WRITE_H_
