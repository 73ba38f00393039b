// The design routine: asks for a design's parameters, works out its zone
// geometry as the answers come in, reports it and offers its export.
#ifndef ZONELENS_DESIGN_LENSDSN_H_
#define ZONELENS_DESIGN_LENSDSN_H_

#include "design/lens_design.h"

namespace zonelens {

// Runs one design in `design`, which keeps the previous design's values.
void LENSDSN(LensDesign& design);

}  // namespace zonelens

#endif  // ZONELENS_DESIGN_LENSDSN_H_
