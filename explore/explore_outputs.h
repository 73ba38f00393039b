// What zonelens-explore writes: the CSV of every design, the map of gain
// against F/D, the HTML page of the map and the best designs, the
// designer's answer file of the best design, and the table of the best
// designs on standard output.
#ifndef ZONELENS_EXPLORE_EXPLORE_OUTPUTS_H_
#define ZONELENS_EXPLORE_EXPLORE_OUTPUTS_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include "explore/design_evaluation.h"
#include "explore/explore_options.h"

namespace zonelens::explore {

// How many designs the table of the best lists.
inline constexpr std::size_t kBestCount = 10;

// The indices of the rows that keep every constraint, best first for the
// objective (the grid's order among equals), at most `count` of them.
std::vector<std::size_t> best_rows(const std::vector<DesignRow>& rows,
                                   const ExploreOptions& options, std::size_t count);

// Every row with its figures, a header row first; the gain uncertainty is
// that of the lens of `steps`, the larger of the two for both.
void write_csv(std::ostream& out, const std::vector<DesignRow>& rows, Steps steps);

// The ranked figures' gain against F/D, a curve for each zones per
// wavelength and share (the best minimum thickness at each F/D), the best
// design marked.
void write_map(std::ostream& out, const std::vector<DesignRow>& rows, const ExploreOptions& options,
               const std::vector<std::size_t>& best);

// The map and the table of the best designs in one page.
void write_html(std::ostream& out, const std::vector<DesignRow>& rows,
                const ExploreOptions& options, const std::vector<std::size_t>& best);

// The table of the best designs.
std::string best_table(const std::vector<DesignRow>& rows, const ExploreOptions& options,
                       const std::vector<std::size_t>& best);

// The designer's answers for `row`: the report name, the seven answers,
// the export dialogue (1, the tor name, the unit, offset 0) and a final
// 0, the names those of `answers_path` with .txt and .tor for its
// extension.
std::string answer_text(const DesignRow& row, const ExploreOptions& options,
                        const std::string& answers_path);

}  // namespace zonelens::explore

#endif  // ZONELENS_EXPLORE_EXPLORE_OUTPUTS_H_
