// Lookup and listing of a command's flags.
#include "cli/flags.h"

#include <algorithm>

namespace tvane::cli {

std::string CliFlag::DisplayName() const {
  if (shortName.empty()) return "--" + longName;
  return "-" + shortName + ", --" + longName;
}

// Names are not checked for duplicates: both flags are kept, and the lookups find the one added
// first.
CliFlag& CliFlagSet::Add(CliFlag flag) {
  flags.push_back(std::move(flag));
  return flags.back();
}

namespace {

// One search for the const and the mutable lookups.
template <class Flags, class Match>
auto findFlag(Flags& flags, Match match) -> decltype(&flags.front()) {
  // The declared return type makes a const set yield const pointers. Its front() is never
  // evaluated, so an empty set is fine and gives null.
  for (auto& flag : flags) {
    if (match(flag)) return &flag;
  }
  return nullptr;
}

// The size test comes first, so a flag with an empty short name matches no letter.
bool hasShortName(const CliFlag& flag, char letter) {
  return flag.shortName.size() == 1 && flag.shortName[0] == letter;
}

}  // namespace

CliFlag* CliFlagSet::Lookup(std::string_view longName) {
  return findFlag(flags, [&](const CliFlag& flag) { return flag.longName == longName; });
}

const CliFlag* CliFlagSet::Lookup(std::string_view longName) const {
  return findFlag(flags, [&](const CliFlag& flag) { return flag.longName == longName; });
}

CliFlag* CliFlagSet::LookupShort(char letter) {
  return findFlag(flags, [&](const CliFlag& flag) { return hasShortName(flag, letter); });
}

const CliFlag* CliFlagSet::LookupShort(char letter) const {
  return findFlag(flags, [&](const CliFlag& flag) { return hasShortName(flag, letter); });
}

// Sorts pointers, so the set itself stays in the order of adding. They point into the set and hold
// only while its flags stay there. Flags with equal long names keep the order of adding.
std::vector<const CliFlag*> CliFlagSet::SortedVisible() const {
  std::vector<const CliFlag*> visible;
  for (const CliFlag& flag : flags) {
    if (!flag.hidden) visible.push_back(&flag);
  }
  std::stable_sort(visible.begin(), visible.end(),
                   [](const CliFlag* a, const CliFlag* b) { return a->longName < b->longName; });
  return visible;
}

bool CliFlagSet::HasVisible() const {
  return std::any_of(flags.begin(), flags.end(), [](const CliFlag& flag) { return !flag.hidden; });
}

}  // namespace tvane::cli
