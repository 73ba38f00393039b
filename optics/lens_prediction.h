// The predicted performance of a zoned dielectric lens fed from its feed
// point: a physical-optics calculation. Each ray from the feed crosses the
// flat slab of the zone it enters (refracted by Snell's law at both faces,
// with the TM and TE Fresnel transmission of the E and H planes), the
// aperture field on the plane of the outermost aperture face follows from
// the power of each ray tube, and the co-polar far field of the body of
// revolution in the E and H planes comes from the J0/J2 aperture
// integrals, with the feed's own field outside the lens rim added.
//
// The prediction covers the lens as designed and the ideal-step lens with
// the same zone radii, whose steps each delay exactly one phase step.
#ifndef ZONELENS_OPTICS_LENS_PREDICTION_H_
#define ZONELENS_OPTICS_LENS_PREDICTION_H_

#include <string>
#include <vector>

#include "optics/feed.h"

namespace zonelens::optics {

// One row of the designer's zone table: zone boundary i at `radius`; zone
// i reaches from this radius out to the next row's, with its feed-side
// face at `feed_z` and its aperture-side face at `aperture_z` (the feed
// point is at z = 0). The last row gives the rim radius only.
struct ZoneRow {
  double radius;
  double feed_z;
  double aperture_z;
};

// What the prediction needs to know of a design, in the design's one
// length unit.
struct ZonedLens {
  std::vector<ZoneRow> zones;  // rows 0 (on the axis) to the zone count; at least 2
  double permittivity;         // of the lens material
  double wavelength;
  int phase_steps;       // P, the zones of one cycle of thickness steps
  double feed_ratio;     // share of each step taken on the feed side
  double min_thickness;  // the thickness the design asked for in its thinnest zone
};

// The angle off the axis (radians) of the outermost zone boundary on the
// feed-side face of the outermost zone, as seen from the feed point.
double rim_angle(const ZonedLens& lens);

// The aperture efficiency and its factors; their product is `total`.
struct EfficiencySplit {
  double spillover;     // share of the feed's power that meets the lens
  double transmission;  // share of that power that leaves the aperture face
  double taper;         // loss to the uneven amplitude over the aperture
  double phase;         // loss to the phase errors over the aperture
  double rim;           // the feed's field outside the lens, its wave diffracted at the rim
  double total;         // gain over the gain of a uniform in-phase aperture of the lens's area
};

// What one plane's pattern cut shows.
struct PlaneFigures {
  double beamwidth_deg;      // full width between the -3 dB points
  double first_sidelobe_db;  // peak of the first sidelobe below the beam peak (negative)
};

// A pattern cut: the gain (dBi) at each angle of `angle_deg`.
struct PatternCut {
  std::vector<double> gain_dbi;
};

// The predicted performance of one lens.
struct LensPerformance {
  std::vector<double> angle_deg;  // off the axis, from 0 outwards, shared by both cuts
  PatternCut e_plane;
  PatternCut h_plane;
  double gain_dbi;  // forward gain, relative to the feed's whole radiated power
  EfficiencySplit efficiency;
  PlaneFigures e_figures;
  PlaneFigures h_figures;
};

// The prediction for a design.
struct Prediction {
  LensPerformance designed;           // the profile of the zone table
  LensPerformance ideal_step;         // the same zone radii, steps delaying exactly lambda/P
  double phase_step_deg;              // the phase delay of one of the profile's thickness steps
  double ideal_phase_step_deg;        // 360/P
  std::vector<std::string> warnings;  // one sentence each, without a line feed
};

// The ideal-step lens of `lens`: the same zone radii, thickness steps that
// each delay lambda/P, shared between the faces by the feed ratio, and the
// thinnest zone `min_thickness` thick.
ZonedLens corrected_steps(const ZonedLens& lens);

// The phase delay (degrees) of one thickness step of the profile: the mean
// step over the first cycle of zones.
double phase_step_deg(const ZonedLens& lens);

// What the zone table tells of a design that went wrong: steps that miss
// 360/P by more than 5 degrees, zone radii made with a number of zones per
// wavelength that is not whole, a final diameter more than 5% above the
// largest one the design can have asked for, and a thinnest zone more than
// 1% thicker than the minimum asked for. One sentence each, without a line
// feed.
std::vector<std::string> design_warnings(const ZonedLens& lens);

// The prediction for `lens` fed by `feed`.
Prediction predict(const ZonedLens& lens, const Feed& feed);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_LENS_PREDICTION_H_
