#include "driver/driver.h"

#include <string_view>

#include "design/lensdsn.h"
#include "driver/lens_design.h"
#include "textio/channel_table.h"
#include "textio/channel_read.h"
#include "textio/channel_write.h"

namespace zonelens {

std::int32_t INPUTL = kConsoleIn;

namespace {

constexpr textio::RecordFormat kTitle{
    R"~(" Zone Plate Dielectric Lens design" / " Enter 1 for file input " $)~"};
constexpr textio::RecordFormat kAnswerFilePrompt{R"~(" Enter file name " $)~"};
constexpr textio::RecordFormat kReportFilePrompt{
    R"~(" Enter output file name " $)~"};
constexpr textio::RecordFormat kAnotherDesignPrompt{
    R"~(" Enter 1 for another Design " $)~"};
constexpr textio::RecordFormat kFileNameField{"A70"};

// The driver's own variables, alive for the whole run. One answer variable
// serves both questions, so an unchanged answer to the first another-design
// question repeats the file-input answer.
std::int32_t driver_answer = 0;
FileName answer_file_name = {};
FileName report_file_name = {};
LensDesign design;

std::string_view as_text(const FileName& name) {
  return std::string_view(name.data(), name.size());
}

}  // namespace

void run_driver() {
  INPUTL = kConsoleIn;
  textio::write(kConsoleOut, kTitle);
  textio::read_free_form(kConsoleIn, {driver_answer});
  if (driver_answer == 1) {
    textio::write(kConsoleOut, kAnswerFilePrompt);
    textio::read_file_name(kConsoleIn, answer_file_name, kAnswerFile);
    textio::open_channel(kAnswerFile, as_text(answer_file_name));
    INPUTL = kAnswerFile;
  }
  textio::write(kConsoleOut, kReportFilePrompt);
  textio::read_file_name(INPUTL, report_file_name, kReportFile);
  if (INPUTL == kAnswerFile) {
    textio::write(kConsoleOut, kFileNameField, {as_text(report_file_name)});
  }
  textio::open_channel(kReportFile, as_text(report_file_name));
  do {
    LENSDSN(design);
    textio::write(kConsoleOut, kAnotherDesignPrompt);
    textio::read_free_form(INPUTL, {driver_answer});
    if (INPUTL == kAnswerFile) textio::write_free_form(kConsoleOut, {driver_answer});
  } while (driver_answer == 1);
}

}  // namespace zonelens
