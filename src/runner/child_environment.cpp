/*
 * Makes two passes over the entries: the first records the last index at which each folded name
 * occurs, the second keeps an entry only at that index, so the survivors stay in their input
 * order.
 */
#include "runner/child_environment.h"

#include <string_view>
#include <unordered_map>

#include "text/ascii_case.h"

namespace tvane::runner {

namespace {

// Windows compares variable names without case; ASCII folding covers the
// names that occur in practice.
std::string foldedName(std::string_view entry) {
  // The search starts at index 1, so "=C:=C:\dir" has the name "=C:"; without a later "=", the
  // whole entry is the name.
  return text::AsciiUpper(entry.substr(0, entry.find('=', 1)));
}

}  // namespace

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& entries,
                                          const std::optional<std::string>& systemRoot) {
  std::unordered_map<std::string, std::size_t> lastIndex;
  for (std::size_t i = 0; i < entries.size(); ++i) lastIndex[foldedName(entries[i])] = i;
  std::vector<std::string> kept;
  // The extra place is for a SYSTEMROOT entry appended below.
  kept.reserve(lastIndex.size() + 1);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    if (lastIndex[foldedName(entries[i])] == i) kept.push_back(entries[i]);
  }
  if (lastIndex.find("SYSTEMROOT") == lastIndex.end()) {
    kept.push_back("SYSTEMROOT=" + systemRoot.value_or(""));
  }
  return kept;
}

}  // namespace tvane::runner
