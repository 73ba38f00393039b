// What a lens's far field shows: the pattern cuts of both planes on an
// angle grid fine enough for the beam and its sidelobes, the forward gain,
// the aperture efficiency split into its factors, and each plane's -3 dB
// beamwidth and first sidelobe, refined on the field itself between the
// grid's angles.
#ifndef ZONELENS_OPTICS_PERFORMANCE_H_
#define ZONELENS_OPTICS_PERFORMANCE_H_

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "optics/aperture.h"
#include "optics/far_field.h"

namespace zonelens::optics {

// The aperture efficiency, the gain over that of a uniform in-phase
// aperture of the lens's area A, as the product of seven shares of power or
// field (each from 0 to 1) and two gain ratios (each above or below 1). The
// rays (optics/aperture.h) count the power as far as it crosses both faces;
// the wave march's whole field a on the plane of the lens's last face over
// the lens's disc (optics/wave_march.h), a0 its round part, gives the rest:
//   spillover × rim side × transmission × dielectric loss
//       = the power the rays carry across both faces over the feed's power,
//   × wave = the integral of |a|^2 dA over the feed's power,
//   × polarisation = the integral of |a0|^2 dA over the feed's power,
//   × taper × phase = |integral of a0 dA|^2 / A over the feed's power,
//   × rim = total.
struct EfficiencySplit {
  double spillover;  // share of the feed's power that meets the lens
  // Share of that power whose rays reach the aperture faces: the rest walks
  // out past the rim inside the lens and leaves through the rim's side.
  double rim_side;
  // Share of the power on the aperture faces that would cross both faces
  // were the material lossless: the rest the faces reflect.
  double transmission;
  // Share of that power that the material's loss leaves to cross both
  // faces: 1 for a lossless material.
  double dielectric_loss;
  // Gain ratio of the power the wave brings onto the lens's disc to the
  // power the rays carry across both faces: the wave through the stepped
  // layer spreads at the zones' walls, where the rays pass on in their
  // slabs, and a wave aslant counts its field and not its flux.
  double wave;
  // Share of the field's power in its round part a0, the part that
  // radiates along the axis: the x-polarised field's a2 cos 2 phi and the
  // cross-polar a2 sin 2 phi carry the rest, from the E- and H-plane
  // difference of the feed and of the faces' transmission.
  double polarisation;
  double taper;  // |integral of |a0| dA|^2 / (A integral of |a0|^2 dA): the uneven amplitude
  double phase;  // |integral of a0 dA|^2 / |integral of |a0| dA|^2: the phase errors
  // Gain ratio of the whole forward field to the aperture field's own: the
  // feed's wave past the rim adds to it or takes from it.
  double rim;
  double total;  // gain over the gain of a uniform in-phase aperture of the lens's area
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

// Both planes' cuts at the angles of `angle_deg` (degrees off the axis).
struct PatternTable {
  std::vector<double> angle_deg;
  PatternCut e_plane;
  PatternCut h_plane;
};

// The predicted performance of one lens.
struct LensPerformance {
  std::vector<double> angle_deg;  // off the axis, from 0 outwards, shared by both cuts
  PatternCut e_plane;
  PatternCut h_plane;
  PatternTable table;  // the same far field at the angles a caller asked for, if any
  double gain_dbi;     // forward gain, relative to the feed's whole radiated power
  // How far the full-wave gain may lie from gain_dbi (dB), from the lens's
  // zone table (optics/gain_uncertainty.h): set by the prediction of the lens.
  double gain_uncertainty_db = 0.0;
  EfficiencySplit efficiency;
  PlaneFigures e_figures;
  PlaneFigures h_figures;
};

// The angles (radians) of the pattern cuts of an aperture of `diameter`:
// from 0 to pi, an eighth of lambda/D apart over the beam and its first
// sidelobes, then a degree apart where they are finer than that.
std::vector<double> pattern_angles(double diameter, double wavelength);

// The figures of one lens without its pattern: those of its LensPerformance.
struct PerformanceFigures {
  double gain_dbi;
  double gain_uncertainty_db = 0.0;
  EfficiencySplit efficiency;
  PlaneFigures e_figures;
  PlaneFigures h_figures;
};

// The -3 dB width and the first sidelobe of one plane, with `angles` (radians)
// its cut's angles and `gain(i)` its gain (a ratio) at angles[i]. The
// searches ask for the gains from the axis outwards, each index at most one
// past the furthest asked for before, and stop as soon as they have found
// both figures, so that a cut worked out as they go needs only the angles
// they reach.
PlaneFigures plane_figures(const FarField& field, Plane plane, const std::vector<double>& angles,
                           const std::function<double(std::size_t)>& gain);

// The efficiency split of a lens whose rays' aperture is `rays`,
// whose march left the whole field `round_exit` (c0) and `second_exit`
// (c2) over its disc, and whose far field is `field`, for a feed of
// `feed_power`.
EfficiencySplit efficiency_split(const Aperture& rays, std::span<const ApertureSample> round_exit,
                                 std::span<const ApertureSample> second_exit, const FarField& field,
                                 double feed_power, double wavelength);

// The patterns and figures of `aperture` radiating `field`, all but its
// efficiency. Its table holds the cuts at `table_angles_deg`.
LensPerformance performance(const Aperture& aperture, const FarField& field, double wavelength,
                            std::span<const double> table_angles_deg = {});

// The forward gain and the aperture efficiency of one lens.
struct ForwardFigures {
  double gain_dbi;
  double aperture_efficiency;  // the total of its efficiency split
};

// The forward figures of `field`, the far field of a lens of `area`.
ForwardFigures forward_figures(const FarField& field, double area, double wavelength);

// The figures of performance() alone (all but the efficiency), the same to
// the last bit, on the calling thread and with the cuts worked out only as
// far as the figures' searches reach.
PerformanceFigures performance_figures(const Aperture& aperture, const FarField& field,
                                       double wavelength);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_PERFORMANCE_H_
