// The design report page: a whole HTML document that loads nothing from
// outside (no script, style sheet, image or font of its own beyond the
// inline ones), holds both drawings inline, escapes the file names, and
// lists the design, the figures, the warnings and every zone. (The
// whole-program check loads it in a headless browser.)
#include "shape/write/html_report_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "shape/read/two_zone_mesh.h"
#include "shape/write/band_writers_fixture.h"
#include "shape/write/markup_reading_fixture.h"
#include "shape/write/pattern_writers_fixture.h"

namespace zonelens::shape {
namespace {

// The two-zone lens of the export's documentation as a design: zone radii
// 0, 3 and 4.5, faces 10/11.5, 10.25/11.25 and 10/11.5.
struct TwoZoneDesign {
  // Stands before the profile because members are initialised in the order they are declared, and
  // the profile is built from this mesh.
  TorMesh mesh = two_zone_mesh("mm");
  // The name given here stays lens.tor even when a test hands page() another one; the title and
  // the code element show the name given to page().
  Profile profile = Profile::from_mesh(mesh, "lens.tor");
  ReportedDesign design{9.0, 10.0, 1.0, 2, 0.25, 0.5, 0.5, 1.0, 1.5, 2, {}, 1};
  // Each triple is a zone's radius and its two faces. The zone table prints the difference of the
  // faces as the thickness: 11.5 - 10 = 1.5 for zone 0 and 11.25 - 10.25 = 1.0 for zone 1. The 2.5
  // is the permittivity, whose square root gives the refractive index row, 1.5811.
  optics::ZonedLens lens{
      {{0.0, 10.0, 11.5}, {3.0, 10.25, 11.25}, {4.5, 10.0, 11.5}}, 2.5, 1.0, 2, 0.5, 1.0};
  // The second name carries angle brackets on purpose, so that the escaping test has a figure name
  // to look for; the first has an empty unit, which must still give its cell.
  std::vector<Figure> figures = {{"Nodes", "10", ""}, {"Gain <E>", "38.00", "dBi"}};
  // The tests rely on this fixture's gains, 38.00 dBi for the designer's steps and 39.00 dBi for
  // the steps of lambda/P, and on an efficiency well above the 20 % that raises a flag.
  optics::Prediction prediction = airy_prediction();
  // The two exponents differ, so a plot that swapped the E and H planes would be caught by the
  // feed caption.
  optics::Feed feed{optics::Feed::Kind::kCosine, 10.0, 12.0, {}};
  std::string feed_table_name;
  // The text has no full stop of its own; the page adds one when it lists the warning as a flag.
  std::vector<std::string> warnings = {
      "each thickness step of the profile delays 67.50 degrees, not 360/P = 90.00 degrees"};
  // Left empty, and with an empty sweep, the page has no feed position section at all.
  std::optional<double> feed_offset;
  std::vector<feed_position::DefocusPoint> defocus_sweep;
  // Set by hand beside the sweep and printed as given, the designer's lens first and the steps of
  // lambda/P second.
  std::optional<feed_position::BestFoci> best_foci;
  // Not owned: a test that sets it keeps its run alive until page() has returned.
  const ToleranceRun* tolerances = nullptr;

  std::vector<FullWavePattern> full_wave;  // what full-wave runs measured, if any

  // Writes the page from the members as they stand at the call, so a test can change a member and
  // call again. The flag corrected_first chooses the drawn lens and is passed to the comparison
  // too, which keeps the two in agreement.
  std::string page(std::string_view tor_name = "lens.tor", bool corrected_first = false,
                   double axial_scale = 1.0, const band::BandPrediction* band = nullptr) const {
    std::ostringstream out;
    PatternComparison comparison = pattern_comparison(prediction, corrected_first);
    // The comparison is made from the prediction alone, so the measured runs are added afterwards,
    // and before the band comparison below reads it.
    comparison.full_wave = full_wave;
    // Kept in a named local because the report takes only a pointer to it, which must stay valid
    // through the write; without a band it is empty and the pointer becomes null.
    const std::optional<BandComparison> banded =
        band ? std::optional(band_comparison(*band, prediction, comparison, 0.001)) : std::nullopt;
    // The report is a temporary that refers to this object's members and to the locals above. All
    // of them outlive the call, so nothing it refers to is gone while the page is written.
    write_html_report(
        out,
        DesignReport{tor_name, "lens report.txt", mesh, profile, axial_scale, design, lens, figures,
                     prediction, corrected_first ? DrawnLens::kIdealStep : DrawnLens::kDesigned,
                     comparison, FeedPlot{feed, 24.0, feed_table_name}, warnings,
                     "zonelens-shape 1.0.0", FeedPosition{feed_offset, defocus_sweep, best_foci},
                     banded ? &*banded : nullptr, tolerances});
    return out.str();
  }
};

// With a band, the headline table's rows of it, the designer's lens first
// whichever lens is drawn, and its plot after the pattern's.
TEST(HtmlReportWriter, TheBandsRowsAndPlot) {
  // Needs a name because page() takes the band by address.
  const band::BandPrediction band = tent_band();
  // Draws the lens of lambda/P steps, so the rows below also show that drawing it does not move
  // its figures into the first column.
  const std::string page = TwoZoneDesign().page("lens.tor", true, 1.0, &band);
  // The four rows are matched as one string up to the end of the table body, which fixes their
  // order and shows that they close the table. A bandwidth that has no number gets words in its
  // cell, and the frequency ratio, having no unit, keeps an empty unit cell.
  EXPECT_NE(page.find("<tr><td>Peak gain in the band</td><td class=\"number\">36.00</td><td "
                      "class=\"number\">37.00</td><td>dBi</td></tr>\n"
                      "<tr><td>Frequency of the peak gain / design frequency</td><td "
                      "class=\"number\">1.0000</td><td class=\"number\">1.0500</td><td></td></tr>\n"
                      "<tr><td>1 dB gain bandwidth</td><td class=\"number\">25.00</td><td "
                      "class=\"number\">8.00</td><td>%</td></tr>\n"
                      "<tr><td>3 dB gain bandwidth</td><td class=\"number\">beyond the band "
                      "swept</td><td class=\"number\">24.00</td><td>%</td></tr>\n</tbody>"),
            std::string::npos);
  const std::size_t pattern = page.find("<title>Predicted gain pattern</title>");
  const std::size_t plot = page.find("<h2>Predicted gain against frequency</h2>\n<figure>\n<svg ");
  // Has to stop the test: a failed find gives the largest possible index, which would pass the
  // order check against the pattern that follows.
  ASSERT_NE(plot, std::string::npos);
  EXPECT_LT(pattern, plot);
  EXPECT_LT(plot, page.find("<h2>Feed pattern</h2>"));
  // The band's plot is the fourth drawing, beside the profile, the pattern and the feed, which are
  // there without a band too.
  EXPECT_EQ(count_of(page, "<svg "), 4u);
  EXPECT_EQ(count_of(TwoZoneDesign().page(), "<svg "), 3u);
}

// The feed position's section: none without an offset or a sweep; the
// offset given; the sweep's best offsets and its rows, in the order of the
// lenses' columns, offsets with the decimals that tell them apart.
TEST(HtmlReportWriter, FeedPositionSection) {
  TwoZoneDesign design;
  EXPECT_EQ(design.page().find("Feed position"), std::string::npos);
  // Offsets count away from the lens, so this negative one puts the feed 0.25 mm nearer to it.
  design.feed_offset = -0.25;
  std::string page = design.page();
  EXPECT_NE(page.find("<h2>Feed position</h2>\n<p>The prediction&rsquo;s feed lies -0.2500 mm "
                      "from the design&rsquo;s feed point"),
            std::string::npos);
  // An offset on its own opens the section but brings no rows of best offsets; those need the
  // sweep.
  EXPECT_EQ(page.find("Best feed offset"), std::string::npos);
  // Makes a sweep point with the two gains the table prints; the other figures keep their initial
  // values.
  auto point = [](double offset, double designed, double ideal) {
    feed_position::DefocusPoint p{offset, {}};
    p.figures.designed.gain_dbi = designed;
    p.figures.ideal_step.gain_dbi = ideal;
    return p;
  };
  // The last gain of the second lens, 31.13, is lower than at the centre, 31.25, so columns or
  // rows in the wrong order would not match.
  design.defocus_sweep = {point(-0.5, 30.0, 31.0), point(0.0, 30.5, 31.25),
                          point(0.5, 30.25, 31.13)};
  // Both best offsets lie between swept ones, 0.125 between 0 and 0.5 and -0.0625 between -0.5 and
  // 0, so the expected rows cannot come from picking a row of the sweep. The gains 30.5625 and
  // 31.3125 print as 30.56 and 31.31.
  design.best_foci = feed_position::BestFoci{{0.125, 30.5625}, {-0.0625, 31.3125}};
  page = design.page();
  EXPECT_NE(page.find("<tr><td>Best feed offset</td><td class=\"number\">0.1250</td>"
                      "<td class=\"number\">-0.0625</td><td>mm</td></tr>\n"
                      "<tr><td>Gain at the best feed offset</td><td class=\"number\">30.56</td>"
                      "<td class=\"number\">31.31</td><td>dBi</td></tr>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<th>Feed offset (mm)</th><th>Gain, designer&rsquo;s steps (dBi)</th>"
                      "<th>Gain, &lambda;/P steps (dBi)</th>"),
            std::string::npos);
  // Matching through the end of the table body shows that the row for 0.5, given last, is also
  // printed last.
  EXPECT_NE(page.find("<tr><td class=\"number\">0.5000</td><td class=\"number\">30.25</td>"
                      "<td class=\"number\">31.13</td></tr>\n</tbody>"),
            std::string::npos);
  // Before the zone table, after the figures.
  EXPECT_LT(page.find("Figures of the"), page.find("Feed position"));
  EXPECT_LT(page.find("Feed position"), page.find("Zone table of the"));
}

// Works by searching the text for the forms in which HTML and CSS refer to something outside, not
// by loading the page.
TEST(HtmlReportWriter, WholeDocumentWithNothingFromOutside) {
  const std::string page = TwoZoneDesign().page();
  // The character set comes first in the head because browsers look for it only near the start of
  // a document.
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">"));
  EXPECT_TRUE(page.ends_with("</body>\n</html>\n"));
  EXPECT_EQ(count_of(page, "<style>"), 1u);
  // Plain "http:" is not in this list since the SVG namespace contains it; the counts further down
  // deal with it. "https:" does not match the namespace and can be refused outright.
  for (const char* outside : {"<script", "<link", "<img", "<iframe", "<object", "@import", "url(",
                              "src=", "href=", "https:"}) {
    EXPECT_EQ(page.find(outside), std::string::npos) << outside;
  }
  // The only addresses in the page are those of the SVG namespace, a name
  // and not a resource.
  EXPECT_EQ(count_of(page, "http:"), 3u);
  // Equal to the count of "http:" above, so each address found is accounted for by a namespace
  // declaration.
  EXPECT_EQ(count_of(page, "xmlns=\"http://www.w3.org/2000/svg\""), 3u);
  // The three drawings inline, without the XML declaration of a file.
  EXPECT_EQ(count_of(page, "<svg "), 3u);
  EXPECT_EQ(count_of(page, "</svg>"), 3u);
  // An XML declaration belongs at the head of a standalone SVG file and has no place in the middle
  // of an HTML document.
  EXPECT_EQ(page.find("<?xml"), std::string::npos);
  EXPECT_NE(page.find("<title>Predicted gain pattern</title>"), std::string::npos);
  EXPECT_NE(page.find("<title>Zoned lens cross-section</title>"), std::string::npos);
  EXPECT_NE(page.find("<title>Feed pattern</title>"), std::string::npos);
  // The drawings fit the page's column of 960 less its padding.
  for (std::size_t at = page.find("<svg "); at != std::string::npos;
       at = page.find("<svg ", at + 1)) {
    // The 8 is the length of the searched text, from its leading space to the opening quote, so
    // the index lands on the first digit. The leading space keeps attributes such as stroke-width
    // from matching.
    const std::size_t width = page.find(" width=\"", at) + 8;
    // 960 less 48 of padding leaves 912; a wider drawing would overflow the column at full width.
    EXPECT_LE(std::stod(page.substr(width, page.find('"', width) - width)), 912.0);
  }
}

TEST(HtmlReportWriter, FileNamesAndTextsAreEscaped) {
  // The name holds all four characters that matter in HTML text and in quoted attributes: <, >, &
  // and the double quote.
  const std::string page = TwoZoneDesign().page("<b>a&b</b>\".tor");
  // Searches the whole page, so it holds only as long as the page uses no plain b element of its
  // own.
  EXPECT_EQ(page.find("<b>"), std::string::npos);
  // Each character is escaped once: escaping the ampersand after the brackets would turn &lt; into
  // &amp;lt; and fail here.
  EXPECT_NE(page.find("<title>Zoned lens design report: &lt;b&gt;a&amp;b&lt;/b&gt;&quot;.tor"
                      "</title>"),
            std::string::npos);
  EXPECT_NE(page.find("<code>&lt;b&gt;a&amp;b&lt;/b&gt;&quot;.tor</code>"), std::string::npos);
  EXPECT_NE(page.find("<code>lens report.txt</code>"), std::string::npos);
  // Figure names pass through the escaping as well, not only the file names.
  EXPECT_NE(page.find("<td>Gain &lt;E&gt;</td>"), std::string::npos);
}

TEST(HtmlReportWriter, DesignFiguresWarningsAndZones) {
  // The rows below pin the number formats: the permittivity keeps the digits it has, 2.5, while
  // lengths get four decimals, 10.0000. The plate thickness, 1.5000, agrees with zone 0, 11.5 -
  // 10.
  const std::string page = TwoZoneDesign().page();
  for (const char* row :
       {"<tr><td>Relative permittivity</td><td class=\"number\">2.5</td><td></td></tr>",
        "<tr><td>Centre feed distance</td><td class=\"number\">10.0000</td><td>mm</td></tr>",
        "<tr><td>Zones per wavelength P</td><td class=\"number\">2</td><td></td></tr>",
        // The square root of 2.5.
        "<tr><td>Refractive index</td><td class=\"number\">1.5811</td><td></td></tr>",
        "<tr><td>Plate thickness</td><td class=\"number\">1.5000</td><td>mm</td></tr>",
        "<tr><td>Nodes</td><td class=\"number\">10</td><td></td></tr>",
        "<li><span class=\"flag\">&#9873;</span> each thickness step of the profile delays "
        "67.50 degrees, not 360/P = 90.00 degrees.</li>",
        "<h2>Zone table of the designed lens</h2>",
        "<tr><td class=\"number\">0</td><td class=\"number\">0.0000</td><td class=\"number\">"
        "10.0000</td><td class=\"number\">11.5000</td><td class=\"number\">1.5000</td></tr>",
        "<tr><td class=\"number\">1</td><td class=\"number\">3.0000</td><td class=\"number\">"
        "10.2500</td><td class=\"number\">11.2500</td><td class=\"number\">1.0000</td></tr>",
        "<tr><td class=\"number\">2</td><td class=\"number\">4.5000</td><td class=\"number\">"
        "10.0000</td><td class=\"number\">11.5000</td><td class=\"number\">1.5000</td></tr>"}) {
    EXPECT_NE(page.find(row), std::string::npos) << row;
  }
  // A row per zone and no more.
  EXPECT_EQ(count_of(page.substr(page.find("<table class=\"zones\">")), "<tr>"), 1u + 3u);
}

TEST(HtmlReportWriter, NoWarningsAndTheCorrectedLensFirst) {
  TwoZoneDesign two_zones;
  // Enough to leave no flag at all, since both efficiencies of the fixture are 67.01 %, above the
  // limit of 20 %.
  two_zones.warnings.clear();
  const std::string page = two_zones.page("lens.tor", true, 3.0);
  EXPECT_NE(page.find("<h3>Flags</h3>\n<p>None.</p>"), std::string::npos);
  // Looks at the whole page, so list items are used for flags and for nothing else here.
  EXPECT_EQ(page.find("<li>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Profile of the corrected lens</h2>"), std::string::npos);
  EXPECT_NE(page.find("<h2>Zone table of the corrected lens</h2>"), std::string::npos);
  EXPECT_NE(page.find("corrected lens, E plane"), std::string::npos);
  // The stretch of 3 passed above must be stated in the drawing, as axial lengths can then no
  // longer be read off the scale bar.
  EXPECT_NE(page.find(">Axial direction stretched 3 times; the scale bar measures radii</text>"),
            std::string::npos);
}

// The page opens with both lenses side by side, the designer's steps
// first whichever lens is drawn, every figure in its column.
TEST(HtmlReportWriter, HeadlineOfBothLenses) {
  for (const bool corrected : {false, true}) {
    // The efficiency expected below is the product of the fixture's factors: the six shares give
    // 0.5973, and the two gain ratios 1.02 and 1.1 raise it to 0.6701, printed as 67.01 %.
    const std::string page = TwoZoneDesign().page("lens.tor", corrected);
    const std::size_t headline = page.find("<h2>At a glance</h2>");
    ASSERT_NE(headline, std::string::npos);
    EXPECT_LT(headline, page.find("<h2>Design</h2>"));
    // Only the word "(drawn)" moves between the two runs of the loop; the order of the columns
    // stays.
    EXPECT_NE(page.find(corrected ? "<th class=\"lens\">designer&rsquo;s steps</th>"
                                    "<th class=\"lens\">&lambda;/P steps (drawn)</th>"
                                  : "<th class=\"lens\">designer&rsquo;s steps (drawn)</th>"
                                    "<th class=\"lens\">&lambda;/P steps</th>"),
              std::string::npos)
        << corrected;
    // Each gain with its uncertainty, typeset. The fixture's shares 0.9 0.99 0.95 0.98 0.9 0.8 and
    // gain ratios 1.02 1.1, 67.01 % of both lenses; the rim ratio 1.1 is 0.41 dB, the wave's
    // ratio 1.02 0.09 dB.
    for (const char* row : {
             "<tr><td>Predicted gain</td><td class=\"number\">38.00 &plusmn; 0.60</td><td "
             "class=\"number\">39.00 &plusmn; 0.45</td><td>dBi</td></tr>",
             "<tr><td>Aperture efficiency</td><td class=\"number\">67.01</td><td "
             "class=\"number\">67.01</td><td>%</td></tr>",
             "<tr class=\"factor\"><td>spillover: feed power on the lens</td><td "
             "class=\"number\">90.00</td>",
             "<tr class=\"factor\"><td>rim side: rays not out the side</td><td "
             "class=\"number\">99.00</td>",
             "<tr class=\"factor\"><td>polarisation: E/H plane mismatch</td><td "
             "class=\"number\">98.00</td>",
             "<tr class=\"factor\"><td>wave gain: the wave against the rays</td><td "
             "class=\"number\">0.09</td><td class=\"number\">0.09</td><td>dB</td></tr>",
             "<tr class=\"factor\"><td>rim gain: feed&rsquo;s wave past the rim</td><td "
             "class=\"number\">0.41</td><td class=\"number\">0.41</td><td>dB</td></tr>",
             "<tr><td>&minus;3 dB width, E plane</td><td class=\"number\">1.963</td>",
             "<tr><td>First sidelobe, H plane</td><td class=\"number\">-20.00</td>",
             "<tr><td>Phase delay of one thickness step</td><td class=\"number\">67.50</td><td "
             "class=\"number\">90.00</td><td>&deg;</td></tr>",
         }) {
      // The search starts at the headline, so a match before it does not count.
      EXPECT_NE(page.find(row, headline), std::string::npos) << row;
    }
  }
}

// With the lens of oblique steps drawn, the headline gets its third
// column, marked drawn, and the headings name that lens.
TEST(HtmlReportWriter, TheObliqueLensThird) {
  TwoZoneDesign two_zones;
  // The optional must be filled before the two lines below reach into it with the arrow.
  two_zones.prediction.oblique_step = airy_performance(38.5);
  // Half of the 20 % limit, to get a flag that names this third lens; the fixture's own efficiency
  // would raise none.
  two_zones.prediction.oblique_step->efficiency.total = 0.1;
  two_zones.prediction.oblique_step->gain_uncertainty_db = 0.5;
  std::ostringstream out;
  // Built here and not through page(), which can only draw the designer's lens or the one of
  // lambda/P steps. The tolerances are left out and stay null by default.
  write_html_report(
      out, DesignReport{
               "lens.tor", "lens report.txt", two_zones.mesh, two_zones.profile, 1.0,
               two_zones.design, two_zones.lens, two_zones.figures, two_zones.prediction,
               DrawnLens::kObliqueStep, pattern_comparison(two_zones.prediction, false),
               FeedPlot{two_zones.feed, 24.0, ""}, two_zones.warnings, "zonelens-shape 1.0.0",
               FeedPosition{two_zones.feed_offset, two_zones.defocus_sweep, two_zones.best_foci},
               nullptr});
  const std::string page = out.str();
  // The third column must reach both the heading row and the figure rows, ahead of the unit cell,
  // or the cells would no longer line up.
  for (const char* part :
       {"<thead><tr><th></th><th class=\"lens\">designer&rsquo;s steps</th><th "
        "class=\"lens\">&lambda;/P steps</th><th class=\"lens\">oblique &lambda;/P steps "
        "(drawn)</th><th></th></tr></thead>",
        "<tr><td>Predicted gain</td><td class=\"number\">38.00 &plusmn; 0.60</td><td "
        "class=\"number\">39.00 &plusmn; 0.45</td><td class=\"number\">38.50 &plusmn; "
        "0.50</td><td>dBi</td></tr>",
        "<tr><td>Phase delay of one thickness step</td><td class=\"number\">67.50</td><td "
        "class=\"number\">90.00</td><td class=\"number\">90.00</td><td>&deg;</td></tr>",
        "The aperture efficiency of the oblique &lambda;/P steps, 10.00 %, is below 20 %.",
        "<h2>Profile of the oblique-step lens</h2>", "<h2>Zone table of the oblique-step lens</h2>",
        "<h2>Figures of the oblique-step lens</h2>", "oblique-step lens, E plane"}) {
    EXPECT_NE(page.find(part), std::string::npos) << part;
  }
}

// A lossy lens's page gives the loss tangent among the inputs and the
// dielectric loss among the factors of the efficiency, after the
// transmission; a lossless lens's page shows neither.
TEST(HtmlReportWriter, LossOnlyForALossyLens) {
  TwoZoneDesign lossy;
  // Loss is set in two places: the lens gives the row among the inputs, and the prediction's
  // efficiencies below give the row among the factors.
  lossy.lens.loss_tangent = 0.015;
  lossy.prediction.designed.efficiency.dielectric_loss = 0.875;
  // Differs from the first lens's 0.875, so 87.65 shows that each column takes its own lens's
  // factor.
  lossy.prediction.ideal_step.efficiency.dielectric_loss = 0.8765;
  const std::string page = lossy.page();
  // Holds the end of one row and the start of another around the loss tangent, so the match fixes
  // its place and not just its presence.
  const std::string inputs =
      "<tr><td>Relative permittivity</td><td class=\"number\">2.5</td><td></td></tr>\n"
      "<tr><td>Loss tangent</td><td class=\"number\">0.015</td><td></td></tr>\n"
      "<tr><td>Centre feed distance</td>";
  EXPECT_NE(page.find(inputs), std::string::npos);
  // Starts at the tail of the row before, 95.00 %, and ends at the label of the row after, which
  // pins the loss between them.
  const std::string factors =
      "class=\"number\">95.00</td><td>%</td></tr>\n"
      "<tr class=\"factor\"><td>dielectric loss: not absorbed</td><td class=\"number\">87.50</td>"
      "<td class=\"number\">87.65</td><td>%</td></tr>\n"
      "<tr class=\"factor\"><td>wave gain";
  EXPECT_NE(page.find(factors), std::string::npos);
  const std::string lossless = TwoZoneDesign().page();
  for (const char* shown : {"Loss tangent", "dielectric loss"}) {
    EXPECT_EQ(lossless.find(shown), std::string::npos) << shown;
    // Exactly once each: the tangent is not repeated among the factors, nor the loss among the
    // inputs.
    EXPECT_EQ(count_of(page, shown), 1u) << shown;
  }
}

// What full-wave runs measured, in the lenses' columns beside the
// prediction: "not run" for a lens without a run, and the feed alone's
// gain in a row of its own.
TEST(HtmlReportWriter, FullWaveRowsBesideThePrediction) {
  TwoZoneDesign design;
  design.full_wave = full_wave_runs();
  // Turning the second run into one of the feed alone leaves the lens of lambda/P steps without a
  // run, which is what makes its cells read "not run".
  design.full_wave[1].subject = FullWaveSubject::kFeedAlone;
  design.full_wave[1].gain_dbi = 1.72;
  const std::string page = design.page();
  const std::size_t phase = page.find("<tr><td>Phase delay of one thickness step</td>");
  // Later searches start at this index, so without the row they would all fail and hide the real
  // cause.
  ASSERT_NE(phase, std::string::npos);
  for (const char* row : {
           "<tr><td>Full-wave gain</td><td class=\"number\">37.50</td><td class=\"number\">"
           "not run</td><td>dBi</td></tr>",
           "<tr><td>Full-wave &minus;3 dB width, H plane</td><td class=\"number\">2.10</td>",
           "<tr><td>Full-wave first sidelobe, E plane</td><td class=\"number\">-18.00</td>",
           "<tr><td>Full-wave first sidelobe, H plane</td><td class=\"number\">none</td>",
           "<tr><td>Full-wave gain of the feed alone</td><td class=\"number\">1.72</td><td>"
           "</td><td>dBi</td></tr>",
           "<tr><td>Full-wave grid</td><td class=\"number\">30</td><td></td><td>cells per "
           "&lambda;</td></tr>\n</tbody>",
       }) {
    // "none" and "not run" are different answers: the first belongs to a lens that was run but has
    // no such sidelobe to show, the second to a lens without a run. The feed's gain and the grid
    // belong to no single lens, so they fill the first cell and leave the rest empty.
    EXPECT_NE(page.find(row, phase), std::string::npos) << row;
  }
  EXPECT_EQ(TwoZoneDesign().page().find("Full-wave"), std::string::npos);
}

// With the lens of oblique steps drawn, its full-wave run fills the third
// column, and the rows of one figure keep a cell for every lens.
TEST(HtmlReportWriter, FullWaveRowsOfTheObliqueLens) {
  TwoZoneDesign two_zones;
  two_zones.prediction.oblique_step = airy_performance(38.5);
  std::vector<FullWavePattern> runs = full_wave_runs();
  // Leaves the lens of lambda/P steps as the one without a run, so the "not run" cells fall in the
  // middle column, between two filled ones.
  runs[1].subject = FullWaveSubject::kObliqueStep;
  // A copy and not a reference: appending to the vector further down may move its elements. It
  // also keeps the first run's grid, 30 cells per wavelength.
  FullWavePattern feed = runs[0];
  feed.subject = FullWaveSubject::kFeedAlone;
  feed.gain_dbi = 1.72;
  runs.push_back(feed);
  // The runs have to be in the comparison before the report is made, since the page takes its
  // full-wave rows from there.
  const PatternComparison comparison = compared_with_runs(two_zones.prediction, runs);
  std::ostringstream out;
  write_html_report(
      out, DesignReport{
               "lens.tor", "lens report.txt", two_zones.mesh, two_zones.profile, 1.0,
               two_zones.design, two_zones.lens, two_zones.figures, two_zones.prediction,
               DrawnLens::kObliqueStep, comparison, FeedPlot{two_zones.feed, 24.0, ""},
               two_zones.warnings, "zonelens-shape 1.0.0",
               FeedPosition{two_zones.feed_offset, two_zones.defocus_sweep, two_zones.best_foci},
               nullptr});
  const std::string page = out.str();
  const std::size_t phase = page.find("<tr><td>Phase delay of one thickness step</td>");
  ASSERT_NE(phase, std::string::npos);
  for (const char* row : {
           "<tr><td>Full-wave gain</td><td class=\"number\">37.50</td><td class=\"number\">"
           "not run</td><td class=\"number\">38.00</td><td>dBi</td></tr>",
           "<tr><td>Full-wave first sidelobe, H plane</td><td class=\"number\">none</td><td "
           "class=\"number\">not run</td><td class=\"number\">none</td><td>dB</td></tr>",
           "<tr><td>Full-wave gain of the feed alone</td><td class=\"number\">1.72</td><td>"
           "</td><td></td><td>dBi</td></tr>",
           "<tr><td>Full-wave grid</td><td class=\"number\">30</td><td></td><td></td><td>cells "
           "per &lambda;</td></tr>\n</tbody>",
       }) {
    EXPECT_NE(page.find(row, phase), std::string::npos) << row;
  }
}

// An aperture efficiency below 20 % is flagged in its cell and in the
// flags, and each warning is a flag; 20 % itself is not.
TEST(HtmlReportWriter, FlagsForLowEfficiencyAndWarnings) {
  TwoZoneDesign two_zones;
  // 2.6 %, below the limit, to be marked both in the table cell and in the list.
  two_zones.prediction.designed.efficiency.total = 0.026;
  // Exactly on the limit: the comparison has to be strictly less than 20 %, or this lens would be
  // flagged too.
  two_zones.prediction.ideal_step.efficiency.total = 0.20;
  // Mixes markup characters with notation, so one warning shows that the brackets are escaped
  // while lambda becomes the Greek letter.
  two_zones.warnings.push_back("the thinnest zone is <thick>; steps of lambda/P");
  const std::string page = two_zones.page();
  EXPECT_NE(page.find("<td class=\"number flagged\"><span class=\"flag\">&#9873;</span> "
                      "2.60</td><td class=\"number\">20.00</td>"),
            std::string::npos);
  const std::size_t flags = page.find("<ul class=\"flags\">");
  // Stops the test here, since cutting the list out of the page from a failed find would throw.
  ASSERT_NE(flags, std::string::npos);
  // The flag sign also stands in the headline's cell, so the count is taken within the list alone.
  const std::string list = page.substr(flags, page.find("</ul>", flags) - flags);
  // One for the designer's efficiency, one for the fixture's warning and one for the warning added
  // above.
  EXPECT_EQ(count_of(list, "<li><span class=\"flag\">&#9873;</span> "), 3u);
  EXPECT_NE(list.find("The aperture efficiency of the designer&rsquo;s steps, 2.60 %, is below "
                      "20 %."),
            std::string::npos);
  EXPECT_EQ(list.find("&lambda;/P steps, 20.00 %"), std::string::npos);
  EXPECT_NE(list.find("the thinnest zone is &lt;thick&gt;; steps of &lambda;/P."),
            std::string::npos);
}

// The figures' notation typeset, each notation once, the rest escaped.
TEST(HtmlReportWriter, NotationIsTypeset) {
  TwoZoneDesign two_zones;
  // The cases cover a cube and a square in units, a power after a name and after a bracket, pi
  // with the space after it dropped, and lambda inside angle brackets.
  two_zones.figures = {{"Volume", "987.841", "mm^3"},
                       {"P-step limit sinc^2(1/P)", "81.06", "%"},
                       {"Ideal directivity (pi D/lambda)^2", "39.75", "dBi"},
                       {"spillover <lambda>", "1", "cm^2"}};
  // Escaping and typesetting must not work on each other's output: escaping a finished &lambda;
  // would give &amp;lambda;, and the brackets around it would be wrong if they were left as
  // markup.
  const std::string page = two_zones.page();
  for (const char* row : {"<tr><td>Volume</td><td class=\"number\">987.841</td><td>mm&sup3;</td>",
                          "<tr><td>P-step limit sinc&sup2;(1/P)</td>",
                          "<tr><td>Ideal directivity (&pi;D/&lambda;)&sup2;</td>",
                          "<tr><td>spillover &lt;&lambda;&gt;</td><td class=\"number\">1</td>"
                          "<td>cm&sup2;</td>"}) {
    EXPECT_NE(page.find(row), std::string::npos) << row;
  }
  // Covers the whole page, the style sheet and the drawings included, so a caret anywhere fails
  // it.
  EXPECT_EQ(page.find("^"), std::string::npos);
  // Each &lambda; contains the word lambda, so equal counts mean that no plain one is left over.
  EXPECT_EQ(count_of(page, "lambda"), count_of(page, "&lambda;"));
}

// The feed plot names the feed; a tabulated feed by its file, escaped.
TEST(HtmlReportWriter, FeedPlotNamesTheFeed) {
  TwoZoneDesign two_zones;
  // SVG text has no sup element, so the exponent is raised with a shifted tspan, unlike the powers
  // in the tables.
  EXPECT_NE(two_zones.page().find("Feed: cos<tspan baseline-shift=\"super\" "
                                  "font-size=\"10\">q</tspan>, q = 10.000 (E plane), 12.000 "
                                  "(H plane)</text>"),
            std::string::npos);
  // For a tabulated feed the caption names the file and no exponents, which are zero here.
  two_zones.feed = {
      optics::Feed::Kind::kTable, 0.0, 0.0, {{0.0, 0.0, 0.0, 0.0}, {90.0, -20.0, -10.0, 0.0}}};
  two_zones.feed_table_name = "horn <a>.csv";
  const std::string page = two_zones.page();
  EXPECT_NE(page.find(">Feed: the table of the file horn &lt;a&gt;.csv</text>"), std::string::npos);
  // The angle is the 24.0 that page() passes with the feed, so the rim note is the same whatever
  // the kind of feed.
  EXPECT_NE(page.find(">The lens rim (dotted) lies 24.000 degrees off the axis, seen from the "
                      "feed</text>"),
            std::string::npos);
}

}  // namespace
}  // namespace zonelens::shape

namespace zonelens::shape {
namespace {

// A run of three samples whose gains the headline shows to two decimals.
ToleranceRun three_samples() {
  // The sentence above the histogram reads these back: the permittivity within 0.05, the faces
  // within 0.125 mm, 3 samples, seed 77. The statistics are filled in below.
  ToleranceRun run{{{0.05, 0.125}, 3, 77}, {}, {}, {}};
  for (const double gain : {30.0, 31.0, 32.5}) {
    // The empty braces zero the figures that the loop does not set.
    tolerance::Sample sample{};
    sample.permittivity = 2.5;
    sample.designed.gain_dbi = gain;
    // One dB above the designer's lens throughout, so swapped columns would show.
    sample.ideal_step.gain_dbi = gain + 1.0;
    run.samples.push_back(sample);
  }
  // These agree with the gains 30, 31 and 32.5: the mean is 93.5 / 3 = 31.1667, and the squared
  // deviations sum to 3.1667, which over 3 gives a deviation of 1.0274. The gain reached by 95 %
  // lies a tenth of the way from 30 to 31, at 30.1, and the worst is 30.
  run.designed = {31.1667, 1.0274, 30.1, 30.0, 1};
  // Adding 1 dB to each sample moves the mean, the 95 % gain and the worst gain by 1 and leaves
  // the deviation as it was.
  run.ideal_step = {32.1667, 1.0274, 31.1, 31.0, 1};
  return run;
}

TEST(HtmlReportWriter, TolerancesInTheHeadlineAndTheirHistogram) {
  TwoZoneDesign design;
  // Taken before the tolerances are set, to show that neither the rows nor the histogram appear
  // without them.
  const std::string plain = design.page();
  EXPECT_EQ(plain.find("built samples"), std::string::npos);
  EXPECT_EQ(plain.find("as it might be built"), std::string::npos);
  EXPECT_EQ(count_of(plain, "<svg "), 3u);

  const ToleranceRun run = three_samples();
  // The design keeps only the address, so the run has to be a named local that lives until the
  // page is written.
  design.tolerances = &run;
  const std::string page = design.page();
  // The rows follow the phase step, inside the headline table, each lens in
  // its column.
  const std::size_t phase = page.find("<tr><td>Phase delay of one thickness step</td>");
  // Ends at the close of the table body: with no full-wave runs and no band, these are the last
  // rows. The deviation 1.0274 prints as 1.03 in both columns.
  const std::size_t rows = page.find(
      "<tr><td>Mean gain of the built samples</td><td class=\"number\">31.17</td>"
      "<td class=\"number\">32.17</td><td>dBi</td></tr>\n"
      "<tr class=\"factor\"><td>standard deviation</td><td class=\"number\">1.03</td>"
      "<td class=\"number\">1.03</td><td>dB</td></tr>\n"
      "<tr class=\"factor\"><td>gain that 95 % of the samples reach</td>"
      "<td class=\"number\">30.10</td><td class=\"number\">31.10</td><td>dBi</td></tr>\n"
      "<tr class=\"factor\"><td>worst sample&rsquo;s gain</td><td class=\"number\">30.00</td>"
      "<td class=\"number\">31.00</td><td>dBi</td></tr>\n</tbody>");
  ASSERT_NE(phase, std::string::npos);
  // Needed before the order checks, because a failed find compares as larger than any real
  // position and would pass the first of them.
  ASSERT_NE(rows, std::string::npos);
  EXPECT_LT(phase, rows);
  EXPECT_LT(rows, page.find("<h3>Flags</h3>"));
  // The histogram follows the pattern plot, before the feed's.
  const std::size_t section = page.find(
      "<h2>Gain of the lens as it might be built</h2>\n<p>3 samples of each lens, each with the "
      "permittivity off by a uniform value within &plusmn;0.05 and every face of every zone "
      "moved on its own by a uniform value within &plusmn;0.125 mm; seed 77.</p>\n<figure>\n"
      "<svg ");
  // The section is matched from its heading to the start of its drawing, so the paragraph and the
  // histogram are known to stand together.
  ASSERT_NE(section, std::string::npos);
  EXPECT_LT(page.find("<h2>Predicted performance</h2>"), section);
  EXPECT_LT(section, page.find("<h2>Feed pattern</h2>"));
  // One more than the three of the plain page: the histogram is the only drawing the tolerances
  // add.
  EXPECT_EQ(count_of(page, "<svg "), 4u);
}

}  // namespace
}  // namespace zonelens::shape
