// Reads of answers: the free-form read of numbers (values separated by
// blanks, tabs or commas, on one record or several; a slash or an empty
// value leaves an item as it was; r*v repeats), and the formatted read of
// one Aw field (a file name).
#ifndef ZONELENS_TEXTIO_FREE_FORM_READ_H_
#define ZONELENS_TEXTIO_FREE_FORM_READ_H_

#include <cstdint>
#include <initializer_list>
#include <span>

#include "textio/record_source.h"

namespace textio {

// One item of a free-form read: the variable that receives a value. An
// item that receives no value keeps the value it had.
class ReadItem {
 public:
  ReadItem(std::int32_t& target) : integer_(&target) {}
  ReadItem(float& target) : real_(&target) {}

  bool is_integer() const { return integer_ != nullptr; }
  std::int32_t& integer() const { return *integer_; }
  float& real() const { return *real_; }

 private:
  std::int32_t* integer_ = nullptr;
  float* real_ = nullptr;
};

// One free-form read statement: starts with the next record, serves the
// items in order and discards the rest of its last record. The end of the
// file, a syntax error or a conversion error ends the run.
void read_free_form(RecordSource& source, std::span<const ReadItem> items);
void read_free_form(int channel, std::initializer_list<ReadItem> items);

// One formatted read of a file name in an Aw field: the first field.size()
// characters of the next record, filled up with blanks. A name that goes on
// past the field with anything but blanks would open some other file, so
// it ends the run, naming `name_for`, the channel the name is for. The end
// of the file ends the run too.
void read_file_name(RecordSource& source, std::span<char> field, int name_for);
void read_file_name(int channel, std::span<char> field, int name_for);

}  // namespace textio

#endif  // ZONELENS_TEXTIO_FREE_FORM_READ_H_
