// The band's --info figures: in pairs, the lens the run outputs first,
// each with its unit, and the words for a width beyond the band.
#include "shape/lens/band_info_figures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shape/write/band_writers_fixture.h"

namespace zonelens::shape {
namespace {

// Puts a whole figure into one string, so that label, value and unit are compared together; an
// empty unit shows as "[]".
std::vector<std::string> lines_of(const std::vector<Figure>& figures) {
  std::vector<std::string> lines;
  for (const Figure& figure : figures) {
    lines.push_back(figure.label + " = " + figure.value + " [" + figure.unit + "]");
  }
  return lines;
}

// The two lenses differ in each of the four figures, so rows that were swapped or taken from the
// wrong curve would show. The designer's lens also has a 3 dB width beyond the sweep, which must
// give the words and an empty unit.
TEST(BandInfoFigures, PairsOfTheTwoLenses) {
  EXPECT_EQ(lines_of(band_info_figures(tent_band(), false)),
            (std::vector<std::string>{
                "Peak gain in band (designer's steps) = 36.00 [dBi]",
                "Peak gain in band (lambda/P steps) = 37.00 [dBi]",
                "Frequency of peak gain / design (designer's steps) = 1.0000 []",
                "Frequency of peak gain / design (lambda/P steps) = 1.0500 []",
                "1 dB gain bandwidth (designer's steps) = 25.00 [%]",
                "1 dB gain bandwidth (lambda/P steps) = 8.00 [%]",
                "3 dB gain bandwidth (designer's steps) = beyond the band swept []",
                "3 dB gain bandwidth (lambda/P steps) = 24.00 [%]",
            }));
  const std::vector<std::string> corrected = lines_of(band_info_figures(tent_band(), true));
  // With the order turned round, the first row belongs to the lambda/P lens and the last to the
  // designer's, the reverse of the list above; the two ends are enough to show it.
  EXPECT_EQ(corrected[0], "Peak gain in band (lambda/P steps) = 37.00 [dBi]");
  EXPECT_EQ(corrected[7], "3 dB gain bandwidth (designer's steps) = beyond the band swept []");
}

// The table lines the band's figures up with the others on their decimal
// points, units after them.
TEST(BandInfoFigures, InTheTablesLayout) {
  std::vector<Figure> figures = {{"Predicted gain (designer's steps)", "36.06", "dBi"}};
  const std::vector<Figure> band = band_info_figures(tent_band(), false);
  // Takes the first three pairs and leaves out the 3 dB pair, one of whose values is words and has
  // no decimal point to line up.
  figures.insert(figures.end(), band.begin(), band.begin() + 6);
  // Values with two and with four decimals stand together here, so aligning them on their right
  // ends would not give this text. The ratios have no unit, and their lines end right after the
  // last digit, without trailing spaces.
  EXPECT_EQ(figure_table(figures),
            "Predicted gain (designer's steps):                   36.06   dBi\n"
            "Peak gain in band (designer's steps):                36.00   dBi\n"
            "Peak gain in band (lambda/P steps):                  37.00   dBi\n"
            "Frequency of peak gain / design (designer's steps):   1.0000\n"
            "Frequency of peak gain / design (lambda/P steps):     1.0500\n"
            "1 dB gain bandwidth (designer's steps):              25.00   %\n"
            "1 dB gain bandwidth (lambda/P steps):                 8.00   %\n");
}

}  // namespace
}  // namespace zonelens::shape
