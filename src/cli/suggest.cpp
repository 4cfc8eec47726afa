// Suggestions for a mistyped command name: a close name or one that the
// typed word begins, ignoring letter case in any script (Unicode's simple
// lower-case mapping), among the commands a user can run.
#include "cli/suggest.h"

#include <algorithm>
#include <numeric>

#include "text/letter_case.h"

namespace tvane::cli {

namespace {

constexpr int kDefaultSuggestionDistance = 2;

}  // namespace

std::size_t EditDistance(std::string_view a, std::string_view b) {
  // One row of the classic table, reused from left to right.
  std::vector<std::size_t> row(b.size() + 1);
  std::iota(row.begin(), row.end(), std::size_t{0});
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t above = row[j];
      const std::size_t replace = diagonal + (a[i - 1] == b[j - 1] ? 0 : 1);
      row[j] = std::min({above + 1, row[j - 1] + 1, replace});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::vector<std::string> SuggestCommands(CliCommand& command, std::string_view typed) {
  if (command.suggestionDistance <= 0) command.suggestionDistance = kDefaultSuggestionDistance;
  const std::size_t limit = static_cast<std::size_t>(command.suggestionDistance);
  const std::string lowerTyped = text::SimpleLower(typed);
  std::vector<std::string> offered;
  for (const auto& child : command.Children()) {
    if (!child->IsAvailable()) continue;
    const std::string lowerName = text::SimpleLower(child->Name());
    if (EditDistance(lowerTyped, lowerName) <= limit || lowerName.starts_with(lowerTyped)) {
      offered.emplace_back(child->Name());
    }
  }
  return offered;
}

}  // namespace tvane::cli
