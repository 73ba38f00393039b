#include "optics/wave_march.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

#include "optics/aperture.h"
#include "optics/far_field.h"
#include "optics/feed.h"
#include "optics/lens_fixtures.h"
#include "optics/zoned_lens.h"

namespace zonelens::optics {
namespace {

using Complex = std::complex<double>;

constexpr double kPi = std::numbers::pi;
constexpr double kWavenumber = 2.0 * kPi;  // lengths in wavelengths
constexpr Complex kJ{0.0, 1.0};

double level_db(Complex ratio) { return 20.0 * std::log10(std::abs(ratio)); }

// A scalar point source, the same field exp(-jkR)/R in every direction:
// the one round pattern whose field on a plane near the feed is exact.
Complex isotropic(double) { return 1.0; }

Feed dipole_feed() {
  Feed feed;
  feed.kind = Feed::Kind::kDipole;
  return feed;
}

Feed cosine_feed(double q_e, double q_h) {
  Feed feed;
  feed.kind = Feed::Kind::kCosine;
  feed.q_e = q_e;
  feed.q_h = q_h;
  return feed;
}

Feed cosine_feed(double q) { return cosine_feed(q, q); }

// A flat disc of `radius` and `thickness` whose feed-side face is at `z`.
ZonedLens flat_disc(double radius, double z, double thickness, double permittivity,
                    double loss_tangent = 0.0) {
  return {{{0.0, z, z + thickness}, {radius, z, z + thickness}},
          permittivity,
          1.0,
          1,
          0.5,
          thickness,
          loss_tangent};
}

// The Fabry-Perot factor of a slab over its single pass at normal
// incidence, (1 - r^2) / (1 - r^2 e^{-2jknt}), r = (n - 1) / (n + 1).
Complex slab_factor(Complex index, double thickness) {
  const Complex reflection = (index - 1.0) / (index + 1.0);
  const Complex r2 = reflection * reflection;
  return (1.0 - r2) / (1.0 - r2 * std::exp(-2.0 * kJ * kWavenumber * index * thickness));
}

TEST(RoundPatternTest, MeanOfTheTwoPlanes) {
  // The dipole: (cos^2 + 1) / 2; a cos^q feed: (cos^(q+1) + cos^q) / 2.
  const RoundPattern dipole = round_pattern(dipole_feed());
  const RoundPattern cosine = round_pattern(cosine_feed(3.0));
  for (const double theta : {0.0, 0.3, kPi / 3.0, 1.2, kPi / 2.0}) {
    const double c = std::cos(theta);
    EXPECT_NEAR(std::abs(dipole(theta) - 0.5 * (c * c + 1.0)), 0.0, 1e-15) << theta;
    EXPECT_NEAR(std::abs(cosine(theta) - 0.5 * (std::pow(c, 4) + std::pow(c, 3))), 0.0, 1e-15)
        << theta;
  }
}

TEST(RoundPatternTest, SecondOrderIsHalfTheDifference) {
  // The dipole: (cos^2 - 1) / 2 = -sin^2 / 2; a cos^q feed: (cos^(q+1) -
  // cos^q) / 2; nothing of a feed whose E plane is its H plane over cos.
  const RoundPattern dipole = second_order_pattern(dipole_feed());
  const RoundPattern cosine = second_order_pattern(cosine_feed(3.0));
  const RoundPattern balanced = second_order_pattern(cosine_feed(2.0, 3.0));
  for (const double theta : {0.0, 0.3, kPi / 3.0, 1.2, kPi / 2.0}) {
    const double c = std::cos(theta);
    const double s = std::sin(theta);
    EXPECT_NEAR(std::abs(dipole(theta) + 0.5 * s * s), 0.0, 1e-15) << theta;
    EXPECT_NEAR(std::abs(cosine(theta) - 0.5 * (std::pow(c, 4) - std::pow(c, 3))), 0.0, 1e-15)
        << theta;
    EXPECT_NEAR(std::abs(balanced(theta)), 0.0, 1e-15) << theta;
  }
}

TEST(WaveMarchTest, NoMaterialLeavesTheFeedAlone) {
  // A lens of air scatters nothing but what the grid's own carrying of
  // the feed's field through the lens's layer misses: for the point
  // source, whose field is exact, its discretisation alone; for the
  // dipole by its far field, also what that field is not a wave near the
  // feed (its near-field terms).
  struct Case {
    const char* name;
    RoundPattern pattern;
    double deviation;
  };
  ZonedLens air = designed_lens(kSmallLens);
  air.permittivity = 1.0;
  for (const Case& c : {Case{"point source", isotropic, 2e-4},
                        Case{"dipole", round_pattern(dipole_feed()), 1.5e-3}}) {
    EXPECT_LT(std::abs(forward_ratio(air, c.pattern, 1.0) - 1.0), c.deviation) << c.name;
  }
  // With no thickness anywhere the lens is not there at all.
  const ZonedLens sheet = flat_disc(5.0, 10.0, 0.0, 2.55);
  EXPECT_EQ(forward_ratio(sheet, round_pattern(dipole_feed()), 1.0), Complex(1.0));
}

TEST(WaveMarchTest, ThinDiscsApproachTheThinScreen) {
  // A disc of radius 4 whose feed face is 8 from a point source, against
  // a screen on that face that delays each ray k t (sqrt(n^2 - sin^2) -
  // cos) and passes the slab factor c at its angle (the mean of the E and
  // H planes'): the forward ratio less 1 is
  //   jk e^{jkz} integral over R from z to the rim of (c tau - 1) e^{-jkR}.
  // The screen holds to first order in t; the march also diffracts within
  // the disc, so the two part by a share that falls with t.
  struct Case {
    double thickness;
    double share;  // the largest share of the screen's scattered field
  };
  constexpr double kIndex = 1.5;
  constexpr double kFeedFace = 8.0;
  constexpr double kRadius = 4.0;
  for (const Case c : {Case{0.2, 0.18}, Case{0.1, 0.13}, Case{0.05, 0.10}, Case{0.025, 0.056}}) {
    const Complex marched =
        forward_ratio(flat_disc(kRadius, kFeedFace, c.thickness, kIndex * kIndex), isotropic, 1.0) -
        1.0;
    const double rim = std::hypot(kRadius, kFeedFace);
    constexpr int kIntervals = 20000;
    Complex sum = 0.0;
    for (int i = 0; i <= kIntervals; ++i) {
      const double distance = kFeedFace + (rim - kFeedFace) * i / kIntervals;
      const double cosine = kFeedFace / distance;
      const Complex tau = std::exp(-kJ * kWavenumber * c.thickness *
                                   (std::sqrt(kIndex * kIndex - 1.0 + cosine * cosine) - cosine));
      const double theta = std::acos(cosine);
      const Complex slab =
          0.5 * (slab_excess_transmission(theta, kIndex, c.thickness, 1.0, Plane::kE) +
                 slab_excess_transmission(theta, kIndex, c.thickness, 1.0, Plane::kH));
      sum += (i == 0 || i == kIntervals ? 0.5 : 1.0) * (slab * tau - 1.0) *
             std::exp(-kJ * kWavenumber * distance);
    }
    const Complex screen = kJ * kWavenumber * std::exp(kJ * kWavenumber * kFeedFace) * sum *
                           ((rim - kFeedFace) / kIntervals);
    EXPECT_LT(std::abs(marched - screen), c.share * std::abs(screen)) << c.thickness;
  }
}

TEST(WaveMarchTest, WideDiscsPassTheSlabFactor) {
  // A disc 30 from a cos^4 feed and wide enough that the feed is 50 dB
  // down at its rim: the forward ratio is that of the axial ray, the slab
  // factor times the delay e^{-jk (n - 1) t}, to the few per cent that the
  // rays off the axis and the feed's far-field form near it make. The
  // half-wave disc (c = 1) passes all of the field, the quarter-wave one
  // 0.92 of it; loss takes e^{-k Im(n) t} more.
  struct Case {
    const char* name;
    double thickness;
    double loss_tangent;
  };
  constexpr double kPermittivity = 2.25;
  const RoundPattern feed = round_pattern(cosine_feed(4.0));
  for (const Case& c : {Case{"half wave", 1.0 / 3.0, 0.0}, Case{"quarter wave", 1.0 / 6.0, 0.0},
                        Case{"lossy half wave", 1.0 / 3.0, 0.05}}) {
    const Complex index = std::sqrt(Complex(kPermittivity, -kPermittivity * c.loss_tangent));
    const Complex axial =
        slab_factor(index, c.thickness) * std::exp(-kJ * kWavenumber * (index - 1.0) * c.thickness);
    const Complex ratio = forward_ratio(
        flat_disc(120.0, 30.0, c.thickness, kPermittivity, c.loss_tangent), feed, 1.0);
    EXPECT_LT(std::abs(ratio - axial), 0.025) << c.name;
  }
}

TEST(WaveMarchTest, TheLengthUnitDoesNotMatter) {
  // The small lens in a unit of 0.4 wavelengths.
  const ZonedLens lens = designed_lens(kSmallLens);
  ZonedLens scaled = lens;
  constexpr double kWavelength = 2.5;
  for (ZoneRow& row : scaled.zones) {
    row.radius *= kWavelength;
    row.feed_z *= kWavelength;
    row.aperture_z *= kWavelength;
  }
  scaled.wavelength = kWavelength;
  scaled.min_thickness *= kWavelength;
  const RoundPattern feed = round_pattern(dipole_feed());
  EXPECT_NEAR(std::abs(forward_ratio(scaled, feed, kWavelength) - forward_ratio(lens, feed, 1.0)),
              0.0, 1e-12);
}

TEST(WaveMarchTest, TheAbsorbingRingIsWideEnough) {
  // Each lens with the default ring and rings of 5 and 15 wavelengths
  // against one of 40, each feed: the gains agree within 0.02 dB, the
  // wider ring taking nothing more from what leaves the grid. The corpus
  // lens of radius 8 at F/D 1.5 is the one whose gain moved most (0.13 dB
  // at a ring of 10) while the grid's radii moved with the ring's width.
  struct Lens {
    const char* name;
    DesignInputs design;
  };
  struct Width {
    const char* name;
    MarchSettings settings;
  };
  const MarchSettings defaults;
  MarchSettings narrow, medium, wide;
  narrow.absorber = 5.0;
  medium.absorber = 15.0;
  wide.absorber = 40.0;
  const RoundPattern dipole = round_pattern(dipole_feed());
  const RoundPattern cosine = round_pattern(cosine_feed(4.0));
  for (const Lens& l : {Lens{"small lens", kSmallLens},
                        Lens{"e2.7 r8 F/D 1.5 P 4", {2.7, 8.0, 24.0, 1.0, 4.0, 1.0, 0.5}}}) {
    const ZonedLens lens = designed_lens(l.design);
    for (const RoundPattern* feed : {&dipole, &cosine}) {
      const double reference = level_db(forward_ratio(lens, *feed, 1.0, wide));
      for (const Width& w : {Width{"default", defaults}, Width{"5", narrow}, Width{"15", medium}}) {
        EXPECT_NEAR(level_db(forward_ratio(lens, *feed, 1.0, w.settings)), reference, 0.02)
            << l.name << ", ring " << w.name << (feed == &dipole ? ", dipole" : ", cos^4");
      }
    }
  }
}

TEST(WaveMarchTest, ConvergesInTheStep) {
  // The small lens: the gain moves by 0.012 dB from the default step to
  // half of it, and by less than half that again from there to a quarter
  // (the scheme is of first order in the step where walls cross rings).
  const ZonedLens lens = designed_lens(kSmallLens);
  const RoundPattern feed = round_pattern(dipole_feed());
  MarchSettings settings;
  const double base = level_db(forward_ratio(lens, feed, 1.0, settings));
  settings.dz /= 2.0;
  const double half = level_db(forward_ratio(lens, feed, 1.0, settings));
  settings.dz /= 2.0;
  const double quarter = level_db(forward_ratio(lens, feed, 1.0, settings));
  EXPECT_LT(std::fabs(half - base), 0.015);
  EXPECT_LT(std::fabs(quarter - half), 0.5 * std::fabs(half - base));
  // The lens focuses: some 15.7 dB over the feed alone.
  EXPECT_NEAR(base, 15.70, 0.05);
}

// The far field of `lens`'s march aperture at `wavelength` 1 with `feed`
// as its spill, relative to the feed's whole power.
struct MarchedField {
  Aperture aperture;
  FarField field;
  MarchedField(const ZonedLens& lens, const Feed& feed)
      : aperture(march_aperture(lens, feed, 1.0).scattered),
        field(aperture, 1.0, whole_feed_power(aperture, feed), &feed) {}
};

// The PLA corpus design scaled to a radius of 32 wavelengths, beyond the
// windowed march's disc, and to 64.
constexpr DesignInputs kScaledPlaLens{2.7, 32.0, 32.0, 1.0, 4.0, 0.5, 0.5};
constexpr DesignInputs kWiderPlaLens{2.7, 64.0, 64.0, 1.0, 4.0, 0.5, 0.5};

// The settings that march every lens on the whole lens's grid.
MarchSettings whole_lens_march() {
  MarchSettings settings;
  settings.disc = 1e9;
  return settings;
}

TEST(WindowedMarchTest, ALensInsideTheDiscIsTheWholeMarch) {
  // The rim and its margin inside the disc (for the worked example, just
  // inside it): the whole lens's grid, to the last bit, each feed.
  struct Case {
    const char* name;
    DesignInputs design;
    bool disc_at_the_margin;
  };
  for (const Case& c :
       {Case{"small lens", kSmallLens, false}, Case{"worked example", kWorkedExample, false},
        Case{"worked example, disc at rim and margin", kWorkedExample, true}}) {
    const ZonedLens lens = designed_lens(c.design);
    MarchSettings settings;
    if (c.disc_at_the_margin) settings.disc = lens.zones.back().radius + settings.margin;
    for (const Feed& feed : {dipole_feed(), cosine_feed(3.0, 5.0)}) {
      const RoundPattern pattern = round_pattern(feed);
      EXPECT_EQ(forward_ratio(lens, pattern, 1.0, settings),
                forward_ratio(lens, pattern, 1.0, whole_lens_march()))
          << c.name;
    }
  }
}

TEST(WindowedMarchTest, GivesTheWholeMarchsGainAndThePrototypes) {
  // The forward gain over the feed's, 20 log10 |ratio|, for the dipole by
  // its far field: the windowed march within 0.05 dB of the whole
  // march's, and within 0.02 dB of the prototype's windowed march (whose
  // strips are not of a power-of-two count, so not the same radii); the
  // whole march the prototype's to 2e-4 dB (the prototype's zones are the
  // design report's, to its digits, and the slab factor's angle follows
  // each zone's feed face).
  struct Case {
    const char* name;
    DesignInputs design;
    double prototype_whole_db;
    double prototype_windowed_db;
  };
  for (const Case& c : {Case{"radius 32", kScaledPlaLens, 33.459395, 33.460750},
                        Case{"radius 64", kWiderPlaLens, 39.806633, 39.794083}}) {
    const ZonedLens lens = designed_lens(c.design);
    const RoundPattern pattern = round_pattern(dipole_feed());
    const double windowed = level_db(forward_ratio(lens, pattern, 1.0));
    const double whole = level_db(forward_ratio(lens, pattern, 1.0, whole_lens_march()));
    EXPECT_NEAR(windowed, whole, 0.05) << c.name;
    EXPECT_NEAR(whole, c.prototype_whole_db, 2e-4) << c.name;
    EXPECT_NEAR(windowed, c.prototype_windowed_db, 0.02) << c.name;
  }
}

TEST(MarchApertureTest, ForwardIsTheForwardRatio) {
  // On the axis only the order-0 samples radiate, each by its weight alone:
  // the far field is the feed's forward amplitude times the march's
  // forward ratio, in both planes.
  struct Case {
    const char* name;
    ZonedLens lens;
    Feed feed;
  };
  ZonedLens lossy = designed_lens(kSmallLens);
  lossy.loss_tangent = 0.01;
  for (const Case& c :
       {Case{"small lens, dipole", designed_lens(kSmallLens), dipole_feed()},
        Case{"small lens, cos^3 and cos^5", designed_lens(kSmallLens), cosine_feed(3.0, 5.0)},
        Case{"lossy small lens, cos^4", lossy, cosine_feed(4.0)},
        Case{"windowed lens of radius 32, cos^4", designed_lens(kScaledPlaLens),
             cosine_feed(4.0)}}) {
    const MarchedField marched(c.lens, c.feed);
    const Complex expected =
        feed_amplitude(c.feed, Plane::kE, 0.0) * forward_ratio(c.lens, round_pattern(c.feed), 1.0);
    const Complex e = marched.field.amplitude(Plane::kE, 0.0);
    EXPECT_LT(std::abs(e - expected), 1e-9 * std::abs(expected)) << c.name;
    EXPECT_LT(std::abs(marched.field.amplitude(Plane::kH, 0.0) - e), 1e-12 * std::abs(e)) << c.name;
    // The aperture's bookkeeping: the lens's plane, area and cone, no
    // incident samples and no stand-in.
    EXPECT_EQ(marched.aperture.plane_z, c.lens.zones.front().aperture_z) << c.name;
    EXPECT_DOUBLE_EQ(marched.aperture.area,
                     kPi * c.lens.zones.back().radius * c.lens.zones.back().radius);
    EXPECT_EQ(marched.aperture.rim_angle, rim_angle(c.lens));
    EXPECT_TRUE(marched.aperture.incident.empty());
    EXPECT_EQ(marched.aperture.stand_in.weight, 0.0);
  }
}

TEST(MarchApertureTest, NoMaterialLeavesTheFeedsWholePattern) {
  // A lens of air: at every angle, forward and back, both planes' far
  // field is the feed's own to the march's grid error (the dipole's as
  // for its forward ratio; more for the narrower feed, whose far-field
  // form is further from a wave 15 wavelengths from it), and exactly so
  // behind the plane.
  struct Case {
    const char* name;
    Feed feed;
    double deviation;  // of the forward amplitude, 1 for both feeds
  };
  ZonedLens air = designed_lens(kSmallLens);
  air.permittivity = 1.0;
  for (const Case& c : {Case{"dipole", dipole_feed(), 1.5e-3},
                        Case{"cos^3 and cos^5", cosine_feed(3.0, 5.0), 6e-3}}) {
    const MarchedField marched(air, c.feed);
    for (double degrees = 0.0; degrees <= 180.0; degrees += 2.5) {
      const double theta = degrees * kPi / 180.0;
      for (const Plane plane : {Plane::kE, Plane::kH}) {
        const Complex own = feed_amplitude(c.feed, plane, theta);
        const double deviation = std::abs(marched.field.amplitude(plane, theta) - own);
        if (degrees > 90.0) {
          ASSERT_EQ(deviation, 0.0) << c.name << " " << degrees;
        }
        ASSERT_LT(deviation, c.deviation)
            << c.name << " " << degrees << (plane == Plane::kE ? " E" : " H");
      }
    }
  }
}

TEST(MarchApertureTest, WideDiscPassesEachPlanesPattern) {
  // The half-wave disc of WideDiscsPassTheSlabFactor, 30 from a feed of
  // cos^5 in its E plane and cos^3 in its H plane, 37 dB down at the rim:
  // off the axis each plane's far field is its own pattern through the
  // disc, the slab factor times the delay k t (sqrt(n^2 - sin^2) - cos) of
  // the plane wave at that angle, to 2.3 per cent (1.6 on the axis, as
  // for the forward ratio). Without the order-2 part both planes would
  // take the round part alone, 27 and 17 per cent off at 30 degrees;
  // with the Huygens obliquity in place of the tangential field's, 7 and
  // 8.5 per cent.
  constexpr double kPermittivity = 2.25;
  constexpr double kThickness = 1.0 / 3.0;
  const Feed feed = cosine_feed(5.0, 3.0);
  const MarchedField marched(flat_disc(120.0, 30.0, kThickness, kPermittivity), feed);
  const Complex slab = slab_factor(std::sqrt(kPermittivity), kThickness);
  for (const double degrees : {0.0, 10.0, 20.0, 30.0}) {
    const double theta = degrees * kPi / 180.0;
    const double sine = std::sin(theta);
    const Complex delay = std::exp(-kJ * kWavenumber * kThickness *
                                   (std::sqrt(kPermittivity - sine * sine) - std::cos(theta)));
    for (const Plane plane : {Plane::kE, Plane::kH}) {
      const Complex expected = feed_amplitude(feed, plane, theta) * slab * delay;
      EXPECT_LT(std::abs(marched.field.amplitude(plane, theta) - expected),
                0.03 * std::abs(expected))
          << degrees << (plane == Plane::kE ? " E" : " H");
    }
  }
}

}  // namespace
}  // namespace zonelens::optics
