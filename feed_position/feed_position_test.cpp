// The feed moved along the axis and its sweep on the worked example: an
// offset of zero is the lens itself, moving the feed is moving the lens,
// the sweep is its points' predictions, and the best offsets lie where the
// step rules put them.
#include "feed_position/feed_position.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "feed_position/defocus_sweep.h"
#include "optics/lens_fixtures.h"

namespace zonelens::feed_position {
namespace {

using optics::PerformanceFigures;
using optics::PredictedFigures;
using optics::ZonedLens;

optics::Feed ten_db_feed(const ZonedLens& lens) {
  return optics::cosine_feed_for_taper(10.0, optics::rim_angle(lens));
}

// Every figure of both lenses the same to the bit.
void expect_same_figures(const PredictedFigures& a, const PredictedFigures& b) {
  for (const auto& [x, y] : {std::pair{&a.designed, &b.designed}, {&a.ideal_step, &b.ideal_step}}) {
    EXPECT_EQ(x->gain_dbi, y->gain_dbi);
    EXPECT_EQ(x->efficiency.total, y->efficiency.total);
    EXPECT_EQ(x->efficiency.spillover, y->efficiency.spillover);
    EXPECT_EQ(x->efficiency.phase, y->efficiency.phase);
    EXPECT_EQ(x->e_figures.beamwidth_deg, y->e_figures.beamwidth_deg);
    EXPECT_EQ(x->h_figures.first_sidelobe_db, y->h_figures.first_sidelobe_db);
  }
}

TEST(FeedPositionTest, FeedInFrontOfEveryZone) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  // Zone 0's feed-side face is the nearest, at the feed distance.
  ASSERT_EQ(nearest_face_distance(lens), 30.0);
  const double infinity = std::numeric_limits<double>::infinity();
  struct Case {
    double offset;
    bool in_front;
  };
  for (const Case& c : {Case{0.0, true}, Case{-29.99, true}, Case{-30.0, false}, Case{-31.0, false},
                        Case{1e6, true}, Case{infinity, false}, Case{-infinity, false},
                        Case{std::nan(""), false}}) {
    EXPECT_EQ(feed_in_front(lens, c.offset), c.in_front) << c.offset;
  }
}

// The last row is the rim alone: a face of its row nearer than any zone's
// does not bound the offsets.
TEST(FeedPositionTest, RimRowBoundsNoOffset) {
  ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  lens.zones.back().feed_z = 1.0;
  EXPECT_EQ(nearest_face_distance(lens), 30.0);
  EXPECT_TRUE(feed_in_front(lens, -29.0));
}

TEST(FeedPositionTest, ZeroOffsetIsTheLensItself) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const ZonedLens moved = moved_feed(lens, 0.0);
  for (std::size_t i = 0; i < lens.zones.size(); ++i) {
    EXPECT_EQ(moved.zones[i].feed_z, lens.zones[i].feed_z);
    EXPECT_EQ(moved.zones[i].aperture_z, lens.zones[i].aperture_z);
    EXPECT_EQ(moved.zones[i].radius, lens.zones[i].radius);
  }
  expect_same_figures(optics::predict_figures(moved, ten_db_feed(lens)),
                      optics::predict_figures(lens, ten_db_feed(lens)));
}

// The feed moved DZ away from a lens whose faces were all moved DZ towards
// it is the lens as designed: the offsets here move the single-precision
// faces exactly, so the figures agree to the bit.
TEST(FeedPositionTest, MovingTheFeedIsMovingTheFaces) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = ten_db_feed(lens);
  const PredictedFigures plain = optics::predict_figures(lens, feed);
  for (const double offset : {0.5, -2.25, 4.0}) {
    ZonedLens faces_moved = lens;
    for (optics::ZoneRow& row : faces_moved.zones) {
      row.feed_z -= offset;
      row.aperture_z -= offset;
    }
    expect_same_figures(optics::predict_figures(moved_feed(faces_moved, offset), feed), plain);
    // And two moves are one.
    expect_same_figures(
        optics::predict_figures(moved_feed(moved_feed(lens, offset), -offset), feed), plain);
  }
}

// The lens of lambda/P steps moves with the feed: its steps are laid from
// zone 0's feed-side face, wherever that lies.
TEST(FeedPositionTest, IdealStepLensMovesWithTheFeed) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const ZonedLens moved_then_corrected = optics::corrected_steps(moved_feed(lens, 1.5));
  const ZonedLens corrected_then_moved = moved_feed(optics::corrected_steps(lens), 1.5);
  for (std::size_t i = 0; i < lens.zones.size(); ++i) {
    EXPECT_NEAR(moved_then_corrected.zones[i].feed_z, corrected_then_moved.zones[i].feed_z, 1e-12);
    EXPECT_NEAR(moved_then_corrected.zones[i].aperture_z, corrected_then_moved.zones[i].aperture_z,
                1e-12);
  }
}

TEST(DefocusSweepTest, OffsetsRunEvenlyFromLowToHigh) {
  struct Case {
    DefocusRange range;
    std::vector<double> offsets;
  };
  for (const Case& c :
       {Case{{-1.0, 1.0, 5}, {-1.0, -0.5, 0.0, 0.5, 1.0}}, Case{{0.0, 3.0, 2}, {0.0, 3.0}},
        Case{{-0.3, 0.7, 3}, {-0.3, 0.2, 0.7}}, Case{{-3.0, 3.0, kDefaultDefocusSteps}, {}}}) {
    const std::vector<double> offsets = defocus_offsets(c.range);
    ASSERT_EQ(offsets.size(), static_cast<std::size_t>(c.range.count));
    EXPECT_EQ(offsets.front(), c.range.low);
    // The last offset is the range's end itself, not a sum that misses it.
    EXPECT_EQ(offsets.back(), c.range.high);
    for (std::size_t i = 0; i < c.offsets.size(); ++i) EXPECT_DOUBLE_EQ(offsets[i], c.offsets[i]);
    for (std::size_t i = 1; i < offsets.size(); ++i) EXPECT_LT(offsets[i - 1], offsets[i]);
  }
  // Zero lies on an even sweep across it, exactly.
  EXPECT_EQ(defocus_offsets({-3.0, 3.0, 21})[10], 0.0);
}

// Each point is the prediction of the lens with its feed at that offset,
// whichever thread worked it out.
TEST(DefocusSweepTest, PointsArePredictionsOfTheMovedFeed) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = ten_db_feed(lens);
  const std::vector<DefocusPoint> sweep = defocus_sweep(lens, feed, {-2.0, 2.0, 11});
  ASSERT_EQ(sweep.size(), 11u);
  for (const DefocusPoint& point : sweep) {
    SCOPED_TRACE(point.offset);
    expect_same_figures(point.figures,
                        optics::predict_figures(moved_feed(lens, point.offset), feed));
  }
  expect_same_figures(sweep[5].figures, optics::predict_figures(lens, feed));
}

// The worked example's best offsets: the lens of lambda/P steps at -0.87
// wavelengths and the designer's steps at -0.57, the feed nearer the lens
// than the design's feed point. The wave through the lens's thickness
// finds the best feed there whether half of each step or all of it sits on
// the feed side (feed ratio 0.5 or 1), the lens of lambda/P steps gaining
// a seventh of a decibel over the feed point.
TEST(DefocusSweepTest, BestOffsetsOfTheWorkedExample) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = ten_db_feed(lens);
  const BestFoci best = best_foci(lens, feed, defocus_sweep(lens, feed, {-3.0, 3.0, 21}));
  EXPECT_NEAR(best.ideal_step.offset, -0.87, 0.01);
  EXPECT_NEAR(best.designed.offset, -0.57, 0.01);
  EXPECT_NEAR(best.ideal_step.gain_dbi, 37.157, 0.001);
  EXPECT_NEAR(best.designed.gain_dbi, 35.965, 0.001);
  // Better than the design's feed point, by a small part of a decibel.
  const PredictedFigures at_feed_point = optics::predict_figures(lens, feed);
  EXPECT_GT(best.ideal_step.gain_dbi, at_feed_point.ideal_step.gain_dbi);
  EXPECT_LT(best.ideal_step.gain_dbi, at_feed_point.ideal_step.gain_dbi + 0.2);
  EXPECT_GT(best.designed.gain_dbi, at_feed_point.designed.gain_dbi);

  // With the steps all on the feed side, the lens of lambda/P steps is at
  // its best with its feed where it is with half of each step there.
  optics::DesignInputs feed_side = optics::kWorkedExample;
  feed_side.feed_ratio = 1.0;
  const ZonedLens stepped_feed_side = optics::designed_lens(feed_side);
  const BestFoci feed_side_best =
      best_foci(stepped_feed_side, feed, defocus_sweep(stepped_feed_side, feed, {-3.0, 3.0, 21}));
  EXPECT_NEAR(feed_side_best.ideal_step.offset, best.ideal_step.offset, 0.1);
}

// A coarse sweep finds the best offset through its parabola nearly as
// closely as a fine one through its points.
TEST(DefocusSweepTest, CoarseSweepFindsTheBestOffsetBetweenItsPoints) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = ten_db_feed(lens);
  const BestFoci fine = best_foci(lens, feed, defocus_sweep(lens, feed, {-1.0, 2.0, 301}));
  const BestFoci coarse = best_foci(lens, feed, defocus_sweep(lens, feed, {-3.0, 3.0, 7}));
  EXPECT_NEAR(coarse.designed.offset, fine.designed.offset, 0.05);
  EXPECT_NEAR(coarse.ideal_step.offset, fine.ideal_step.offset, 0.05);
  EXPECT_NEAR(coarse.designed.gain_dbi, fine.designed.gain_dbi, 0.001);
}

// At an end of the sweep the best is that end's point: there is no
// parabola to follow past the range asked for. Of equal gains, the lowest
// offset's.
TEST(DefocusSweepTest, BestAtAnEndIsThatPoint) {
  const ZonedLens lens = optics::designed_lens(optics::kWorkedExample);
  const optics::Feed feed = ten_db_feed(lens);
  auto point = [](double offset, double designed, double ideal) {
    DefocusPoint p{offset, {}};
    p.figures.designed.gain_dbi = designed;
    p.figures.ideal_step.gain_dbi = ideal;
    return p;
  };
  const BestFoci ends =
      best_foci(lens, feed, {point(-1.0, 5.0, 1.0), point(0.0, 3.0, 2.0), point(1.0, 5.0, 4.0)});
  EXPECT_EQ(ends.designed.offset, -1.0);
  EXPECT_EQ(ends.designed.gain_dbi, 5.0);
  EXPECT_EQ(ends.ideal_step.offset, 1.0);
  EXPECT_EQ(ends.ideal_step.gain_dbi, 4.0);
  const BestFoci single = best_foci(lens, feed, {point(2.0, 7.0, 8.0)});
  EXPECT_EQ(single.designed.offset, 2.0);
  EXPECT_EQ(single.ideal_step.gain_dbi, 8.0);
}

}  // namespace
}  // namespace zonelens::feed_position
