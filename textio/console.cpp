#include "textio/console.h"

#include <cstring>

namespace textio {

std::size_t render_console_record(std::string_view record, bool stay_on_line,
                                  ConsoleLineState& state, char* out) {
  // An empty record counts as a record of one blank.
  if (record.empty()) record = " ";
  char* p = out;
  bool end_line = true;
  if (state.line_open) {
    // Right after a stay-on-line record the whole record follows on its
    // line, its first character included.
    std::memcpy(p, record.data(), record.size());
    p += record.size();
  } else {
    // The pending line feed is a plain record's advance to a new line: '0'
    // adds a blank line, '1' advances to a new page with a form feed
    // instead, and '+' stays on the line just ended, to overprint it.
    const char control = record[0];
    if (state.line_pending && control != '+' && control != '1') *p++ = '\n';
    switch (control) {
      case '0':  // a blank line first
        *p++ = '\n';
        break;
      case '1':  // a new page
        *p++ = '\f';
        break;
      case '$':  // the text, with its line left unended
        end_line = false;
        break;
      default:  // a blank, '+' (overprint) and anything else: plainly
        break;
    }
    std::memcpy(p, record.data() + 1, record.size() - 1);
    p += record.size() - 1;
  }
  if (stay_on_line) {
    state.line_open = true;
    state.line_pending = false;
  } else {
    if (end_line) *p++ = '\r';
    state.line_open = false;
    state.line_pending = true;
  }
  return static_cast<std::size_t>(p - out);
}

}  // namespace textio
