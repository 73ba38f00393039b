// What the zone table and its prediction tell of a design that went wrong:
// steps that miss 360/P (and, when the prediction says it gains, the
// remedy of steps of lambda/P), zone radii made with a number of zones per
// wavelength that is not whole, a final diameter well above the largest
// one the design can have asked for, a thinnest zone thicker than the
// minimum asked for, and a predicted gain too uncertain to trust.
#ifndef ZONELENS_SHAPE_LENS_DESIGN_WARNINGS_H_
#define ZONELENS_SHAPE_LENS_DESIGN_WARNINGS_H_

#include <string>
#include <vector>

#include "optics/lens_prediction.h"
#include "optics/zoned_lens.h"

namespace zonelens::shape {

// The warnings of `lens`, predicted as `prediction`: steps that miss 360/P
// by more than 5 degrees (recommending --corrected-steps when the lens of
// lambda/P steps is predicted to gain more than the uncertainty of that
// gain), zone radii made with a number of zones per wavelength that is not
// whole, a final diameter more than 5% above the largest one the design
// can have asked for, a thinnest zone more than 1% thicker than the
// minimum asked for, and a gain uncertainty above 1 dB for either lens.
// One sentence each, without a line feed.
std::vector<std::string> design_warnings(const optics::ZonedLens& lens,
                                         const optics::Prediction& prediction);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_DESIGN_WARNINGS_H_
