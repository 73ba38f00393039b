// The aperture field of a zoned lens by the local-slab model: every ray
// from the feed point crosses the zone it enters as a slab with flat faces
// at the zone's feed_z and aperture_z, refracted at both faces and
// transmitted as a Fabry-Perot slab with the Fresnel coefficients of its
// plane (TM in the E plane, TE in the H plane); a lossy material absorbs
// on every pass through the slab. On a lens stepped on both faces the slab
// a ray crosses reaches from the feed face of the zone it enters to the
// aperture face, or the wall of an aperture-side step, that it walks to
// inside the material. A ray that walks out past
// the rim inside its slab leaves through the rim's side and is lost. On
// the plane of the outermost aperture face the power of each ray tube
// gives the field's amplitude and the optical path its phase; a Huygens factor (1 + cos theta)/2
// weights each ray by how nearly it leaves along the axis.
//
// The same rays followed through air instead give the feed's own field on
// that plane over the cone of rays that meet the lens: the far field
// takes it out of the feed's direct radiation, which leaves the feed's
// field outside the lens (its wave diffracted at the rim).
//
// That holds while the feed's field on the plane is its far-field pattern,
// which the plane sees only some Rayleigh ranges away from the feed: the
// rays of a feed whose beam is too narrow for that light a spot on the
// plane that radiates far less than the feed's own beam, and the
// difference would come out as a wave past the rim that the feed does not
// send past it. For such a feed the far field takes a stand-in inside the
// cone: as smooth as a pattern can be, flat on the axis and quadratic in
// 1 - cos theta, meeting the feed's level and slope at the cone's edge, so
// that the stand-in's field over the cone radiates its own pattern and
// the subtraction leaves the feed's field outside the lens alone. The
// feed's own pattern gives way to the stand-in while the plane comes from
// four Rayleigh ranges to one.
//
// The quadrature takes each zone's rays on a rule fine enough for the
// phase across the zone and, where the feed's pattern changes faster than
// that, on panels of the pattern's own width. The rays' paths, angles and
// slabs do not depend on the wavelength: they are traced once, and a
// wavelength then sets their phases and the slabs' transmission, so that a
// band of frequencies reuses one tracing on the rule of its shortest
// wavelength.
//
// The field is kept as quadrature samples of the two aperture integrals of
// a body of revolution: the x-polarised field is a0(rho) + a2(rho) cos 2phi,
// with a0 = (aE + aH)/2 and a2 = (aE - aH)/2, so that the far field in the
// E plane is 2 pi times the sum of c0 J0 - c2 J2 and in the H plane
// 2 pi times the sum of c0 J0 + c2 J2, at J's argument k rho sin theta.
#ifndef ZONELENS_OPTICS_APERTURE_H_
#define ZONELENS_OPTICS_APERTURE_H_

#include <complex>
#include <vector>

#include "optics/feed.h"
#include "optics/zoned_lens.h"

namespace zonelens::optics {

// One quadrature sample of the aperture integrals: its radius on the
// aperture plane, a0 and a2 there times the sample's share of the
// integral over rho d rho and times the Huygens factor (1 + cos t)/2 of
// the direction t off the axis in which its wave leaves the plane, that
// direction's cosine (1 for a wave along the axis), and the sample's share
// of the plane's area, 2 pi times its share of the integral over rho d rho
// (so that a0 there is 2 pi c0 / area).
struct ApertureSample {
  double radius;
  std::complex<double> c0;
  std::complex<double> c2;
  double axial = 1.0;
  double area = 0.0;
};

// The feed's level and slope at the edge of the cone of rays that meet the
// lens, which the stand-in inside the cone meets, and how far the far field
// takes the stand-in for the feed there.
struct StandIn {
  double weight = 0.0;  // 0: the feed's own pattern; 1: the stand-in alone
  std::complex<double> level_e = 0.0;
  std::complex<double> level_h = 0.0;
  std::complex<double> slope_e = 0.0;  // d amplitude / d (1 - cos theta), from outside the cone
  std::complex<double> slope_h = 0.0;
};

// What the feed's rays through a lens fix whatever the wavelength: the
// aperture plane, the lens's area and rim angle, the power bookkeeping of
// the rays, and the stand-in's level and slope at the cone's edge (how far
// the far field takes the stand-in, `stand_in.weight`, does change with
// the wavelength).
struct RayBookkeeping {
  double plane_z = 0.0;            // the aperture plane's z (the feed point at 0)
  double area = 0.0;               // of the lens: pi times the rim radius squared
  double rim_angle = 0.0;          // the feed's rays beyond this angle miss the lens
  double intercepted_power = 0.0;  // of the feed's power, the part that meets the lens
  double face_power = 0.0;         // the part of it whose rays reach the aperture faces
  StandIn stand_in;
};

// The aperture field and the power bookkeeping of the rays that make it.
struct Aperture : RayBookkeeping {
  std::vector<ApertureSample> samples;
  std::vector<ApertureSample> incident;  // spill_amplitude's field over the rays that meet the lens
  // The samples are the x component of the tangential field on the plane,
  // of no Huygens factor and leaving along the axis: the far field takes
  // them as they are in the E plane and times cos theta in the H plane,
  // and not at all behind the plane, in place of each sample's obliquity.
  bool tangential_field = false;
  double transmitted_power = 0.0;  // the part of face_power that crosses both faces
  // The part of face_power that would cross both faces were the material
  // lossless: transmitted_power itself for a lossless material.
  double lossless_transmitted_power = 0.0;
};

// The transmission of a flat slab of index `n` and `thickness` at `theta`
// off its normal, TM in the E plane and TE in the H plane, with every
// reflection inside it: (1 - r^2) e^{-j phi} / (1 - r^2 e^{-2j phi}), with r
// each face's reflection and phi the phase of one pass along the normal,
// k n thickness cos theta_t. In the power basis: its square is the share
// of the power that crosses. A material of loss tangent T has the complex
// index n sqrt(1 - j T), with which r, cos theta_t and phi are complex:
// at normal incidence one pass keeps exp(-4 pi n b thickness / lambda) of
// the power, b = sqrt((sqrt(1 + T^2) - 1) / 2), about exp(-2 pi n T
// thickness / lambda) for a small T.
std::complex<double> slab_transmission(double theta, double n, double thickness, double wavelength,
                                       Plane plane, double loss_tangent = 0.0);

// The same slab's transmission beyond its one pass e^{-j phi}, of the
// material with its loss: (1 - r^2) / (1 - r^2 e^{-2j phi}), what its
// faces and the reflections inside it do to a wave that the pass itself
// carries.
std::complex<double> slab_excess_transmission(double theta, double n, double thickness,
                                              double wavelength, Plane plane,
                                              double loss_tangent = 0.0);

// One ray of the aperture's quadrature as far as the wavelength leaves it
// alone: where it goes, what the feed gives it and the slab it crosses.
struct TracedRay {
  double theta;                 // off the axis at the feed point
  double weight;                // its share of the integral over theta
  double sin_theta;             // of theta
  double cos_theta;             //   and its cosine, also that of the direction it leaves in
  double index;                 // of its zone's slab
  double thickness;             // of the material it crosses, along the axis
  bool through_side;            // lost through the rim's side: it meets the lens, not the plane
  std::complex<double> feed_e;  // the feed's amplitude along it, E plane
  std::complex<double> feed_h;  // and H plane
  // Through the lens and through air alike: where it meets the aperture
  // plane, its path from the feed point (the air ray's refractive index
  // being 1), the scale of its field there (quadrature weight times the
  // ray tube's spread times the Huygens factor) and its share of the
  // plane's area.
  double lens_radius;
  double lens_path;
  double lens_scale;
  double lens_area;
  double air_radius;
  double air_path;
  double air_scale;
  double air_area;
};

// The rays through a lens from its feed, traced once for any wavelength,
// since neither the lens's geometry nor the feed's pattern changes with
// it, and their bookkeeping (`stand_in.weight` left 0 here).
struct TracedRays : RayBookkeeping {
  std::vector<TracedRay> rays;
  double loss_tangent = 0.0;  // of the lens material, the same at every wavelength
};

// The rays of `lens` fed by `feed` on the quadrature rule that
// `rule_wavelength` needs: the shorter the wavelength, the finer the rule.
TracedRays trace_rays(const ZonedLens& lens, const Feed& feed, double rule_wavelength);

// The aperture field that `feed` makes along `rays` at `wavelength`: the
// phases, the slabs' transmission and the stand-in's weight at it.
Aperture illuminate(const TracedRays& rays, const Feed& feed, double wavelength);

// The aperture field that `feed` makes through `lens`: its rays traced on
// the rule of the lens's wavelength and lit at it.
Aperture illuminate(const ZonedLens& lens, const Feed& feed);

// The feed's whole power as the prediction counts it: on the aperture's own
// rule where its rays meet the lens, so that the spillover is a share of the
// whole, and the rest outside the cone.
double whole_feed_power(const Aperture& aperture, const Feed& feed);

// The pattern whose far field, less the radiation of the aperture's
// `incident` samples, is the feed's field outside the lens: `feed` outside
// the cone of rays that meet the lens, and inside it the feed as far as it
// has not given way to the stand-in.
std::complex<double> spill_amplitude(const Aperture& aperture, const Feed& feed, Plane plane,
                                     double theta);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_APERTURE_H_
