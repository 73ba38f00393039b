// The lens model that every part of the prediction works on: the zone
// table of a design as rows of zone radii and face positions, with the
// material, the wavelength and the zoning it was made with, and the facts
// of its geometry that follow from those rows alone.
#ifndef ZONELENS_OPTICS_ZONED_LENS_H_
#define ZONELENS_OPTICS_ZONED_LENS_H_

#include <cstddef>
#include <vector>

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
  // Of the lens material at the wavelength: its permittivity there is
  // permittivity (1 - j loss_tangent), for fields that go as e^{j w t}.
  double loss_tangent = 0.0;
};

// The number of zones: one less than the rows.
std::size_t zone_count(const ZonedLens& lens);

// The thickness of one zone.
double thickness(const ZoneRow& zone);

// True when both faces of `lens` have a wall between two zones.
bool both_faces_stepped(const ZonedLens& lens);

// The angle off the axis (radians) of the outermost zone boundary on the
// feed-side face of the outermost zone, as seen from the feed point.
double rim_angle(const ZonedLens& lens);

// The ideal-step lens of `lens`: the same zone radii, thickness steps that
// each delay lambda/P, shared between the faces by the feed ratio, and the
// thinnest zone `min_thickness` thick.
ZonedLens corrected_steps(const ZonedLens& lens);

// The radius at which the feed's ray through row `row` of `lens` meets
// that row's feed-side face: for a zone, the radius that halves the
// zone's area, where a step's delay, which grows as the square of the
// ray's slope off the axis, takes its mean over the zone; for the last
// row, the rim.
double zone_ray_radius(const ZonedLens& lens, std::size_t row);

// The optical path, per unit of step height, that a thickness step adds
// for a ray from the feed at `angle` (radians) off the axis: the feed
// ratio's share of the step on the feed-side face, where it delays the
// wave by n - cos(angle), and the rest on the aperture-side face, where
// it delays it by sqrt(n^2 - sin^2(angle)) - cos(angle).
double step_path_per_height(const ZonedLens& lens, double angle);

// The ideal-step lens for the feed's rays off the axis: the same zone
// radii as `lens`, each row's step the height that delays lambda/P for
// the feed's ray through it (zone_ray_radius on its own feed-side face),
// shared between the faces by the feed ratio as in corrected_steps; the
// thinnest zones of every cycle share the faces of one `min_thickness`
// slab, and zone 0's feed-side face stays at the feed distance. A feed
// far from the lens makes it corrected_steps.
ZonedLens oblique_steps(const ZonedLens& lens);

// The phase delay (degrees) of one thickness step of the profile: the mean
// step over the first cycle of zones.
double phase_step_deg(const ZonedLens& lens);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_ZONED_LENS_H_
