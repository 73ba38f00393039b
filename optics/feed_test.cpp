#include "optics/feed.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace zonelens::optics {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kDegree = kPi / 180.0;

TEST(FeedTest, TaperSetsTheLevelAtTheRim) {
  for (double taper : {3.0, 10.0, 17.5}) {
    for (double rim_deg : {10.0, 27.0, 60.0}) {
      const Feed feed = cosine_feed_for_taper(taper, rim_deg * kDegree);
      for (Plane plane : {Plane::kE, Plane::kH}) {
        const double level =
            20.0 * std::log10(std::abs(feed_amplitude(feed, plane, rim_deg * kDegree)));
        EXPECT_NEAR(level, -taper, 1e-9) << taper << " " << rim_deg;
      }
    }
  }
}

// The radiated power against closed forms: cos^q in front only gives
// pi (1/(2qE+1) + 1/(2qH+1)); the dipole 8 pi / 3, so that its forward
// directivity is 1.5.
TEST(FeedTest, PowerAgainstClosedForms) {
  for (const auto& [q_e, q_h] : {std::pair{0.0, 0.0}, {1.0, 2.5}, {9.958, 9.958}, {40.0, 30.0}}) {
    const Feed feed{Feed::Kind::kCosine, q_e, q_h, {}};
    EXPECT_NEAR(feed_power(feed, 0.0, kPi), kPi * (1.0 / (2 * q_e + 1) + 1.0 / (2 * q_h + 1)),
                1e-9);
    // Within a cone: pi (1 - cos^(2q+1)) / (2q+1) per plane.
    const double rim = 0.4;
    const double cone = kPi * ((1.0 - std::pow(std::cos(rim), 2 * q_e + 1)) / (2 * q_e + 1) +
                               (1.0 - std::pow(std::cos(rim), 2 * q_h + 1)) / (2 * q_h + 1));
    EXPECT_NEAR(feed_power(feed, 0.0, rim), cone, 1e-9);
  }
  const Feed dipole{Feed::Kind::kDipole, 0.0, 0.0, {}};
  const double power = feed_power(dipole, 0.0, kPi);
  EXPECT_NEAR(power, 8.0 * kPi / 3.0, 1e-9);
  EXPECT_NEAR(4.0 * kPi * std::norm(feed_amplitude(dipole, Plane::kE, 0.0)) / power, 1.5, 1e-9);
  // The dipole radiates behind itself too, its E plane with the sign of cos theta.
  EXPECT_NEAR(feed_amplitude(dipole, Plane::kE, 2.0 * kPi / 3.0).real(), -0.5, 1e-12);
  EXPECT_EQ(feed_amplitude(dipole, Plane::kH, 0.9 * kPi), 1.0);
}

TEST(FeedTest, TableIsLinearInDecibelsAndDegrees) {
  const Feed feed{Feed::Kind::kTable,
                  0.0,
                  0.0,
                  {{0.0, 0.0, 0.0, 0.0}, {10.0, -2.0, -4.0, 20.0}, {30.0, -12.0, -8.0, -40.0}}};
  struct Case {
    double theta_deg;
    double e_db, h_db, phase_deg;
  };
  for (const Case c :
       {Case{0.0, 0.0, 0.0, 0.0}, Case{5.0, -1.0, -2.0, 10.0}, Case{10.0, -2.0, -4.0, 20.0},
        Case{25.0, -9.5, -7.0, -25.0}, Case{30.0, -12.0, -8.0, -40.0}}) {
    const std::complex<double> e = feed_amplitude(feed, Plane::kE, c.theta_deg * kDegree);
    const std::complex<double> h = feed_amplitude(feed, Plane::kH, c.theta_deg * kDegree);
    EXPECT_NEAR(20.0 * std::log10(std::abs(e)), c.e_db, 1e-9) << c.theta_deg;
    EXPECT_NEAR(20.0 * std::log10(std::abs(h)), c.h_db, 1e-9) << c.theta_deg;
    EXPECT_NEAR(std::arg(e) / kDegree, c.phase_deg, 1e-9) << c.theta_deg;
  }
  // Past its last angle the table's feed radiates nothing.
  EXPECT_EQ(feed_amplitude(feed, Plane::kE, 30.5 * kDegree), 0.0);
}

}  // namespace
}  // namespace zonelens::optics
