#include "shape/write/tolerance_csv_writer.h"

#include "shape/text/number_text.h"

namespace zonelens::shape {

void write_tolerance_csv(std::ostream& out, const ToleranceRun& run) {
  out << "sample,permittivity,designer_steps_gain_dbi,lambda_p_steps_gain_dbi\n";
  for (std::size_t i = 0; i < run.samples.size(); ++i) {
    const tolerance::Sample& sample = run.samples[i];
    out << i + 1 << "," << shortest_text(sample.permittivity) << ","
        << shortest_text(sample.designed.gain_dbi) << ","
        << shortest_text(sample.ideal_step.gain_dbi) << "\n";
  }
}

}  // namespace zonelens::shape
