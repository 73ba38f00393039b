// What a full-wave run measured of one lens (or of the feed alone): the
// forward gain, each plane's -3 dB width and first sidelobe as the meep
// script prints them, and its E- and H-plane cuts from the axis out to 90
// degrees. --info lists the figures beside the prediction's, and the
// pattern outputs draw and tabulate the cuts beside the predicted ones.
#ifndef ZONELENS_SHAPE_LENS_FULL_WAVE_PATTERN_H_
#define ZONELENS_SHAPE_LENS_FULL_WAVE_PATTERN_H_

#include <optional>
#include <string_view>
#include <vector>

#include "shape/lens/lens_figures.h"

namespace zonelens::shape {

// What a full-wave run simulates: a lens, as the meep script names it, or
// the feed alone. The corrected lens is that of steps of lambda/P, or with
// oblique steps that of steps of lambda/P for the feed's rays.
enum class FullWaveSubject { kDesigned, kCorrected, kObliqueStep, kFeedAlone };

// How the meep script names the subject in its pattern's columns:
// "designed", "corrected", "oblique" or "feed".
std::string_view subject_key(FullWaveSubject subject);

// How the figures name it: "designer's steps", "lambda/P steps", "oblique
// lambda/P steps" or "feed alone".
std::string_view subject_name(FullWaveSubject subject);

// The meep script prints its figures to hundredths, and the outputs show
// them so.
inline constexpr int kFullWaveDecimals = 2;

struct FullWavePattern {
  FullWaveSubject subject = FullWaveSubject::kDesigned;
  int resolution = 0;  // grid cells per wavelength
  double gain_dbi = 0.0;
  // Absent where the cut shows none.
  std::optional<double> e_width_deg;
  std::optional<double> h_width_deg;
  std::optional<double> e_sidelobe_db;
  std::optional<double> h_sidelobe_db;
  // The cuts, one gain (dBi) per angle (degrees, rising from 0).
  std::vector<double> angle_deg;
  std::vector<double> e_plane_dbi;
  std::vector<double> h_plane_dbi;
};

// The gain of `cut` (one of the pattern's two) at `angle_deg`, linear in dB
// between the run's angles; absent beyond its last angle.
std::optional<double> full_wave_gain_at(const FullWavePattern& pattern,
                                        const std::vector<double>& cut, double angle_deg);

// The --info figures of the runs, each figure for every run one line after
// the other, in the order of `patterns`.
std::vector<Figure> full_wave_figures(const std::vector<FullWavePattern>& patterns);

}  // namespace zonelens::shape

#endif  // ZONELENS_SHAPE_LENS_FULL_WAVE_PATTERN_H_
