// The main driver: the title, the choice of answers from the keyboard or an
// answer file, the answer and report files, and the loop of designs.
#ifndef ZONELENS_DRIVER_DRIVER_H_
#define ZONELENS_DRIVER_DRIVER_H_

namespace zonelens {

// The program's main routine; returning ends the run normally.
void run_driver();

}  // namespace zonelens

#endif  // ZONELENS_DRIVER_DRIVER_H_
