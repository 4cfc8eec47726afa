// Lookup and listing of a command's flags.
#include "cli/flags.h"

#include <algorithm>

namespace tvane::cli {

std::string CliFlag::DisplayName() const {
  if (shortName.empty()) return "--" + longName;
  return "-" + shortName + ", --" + longName;
}

CliFlag& CliFlagSet::Add(CliFlag flag) {
  flags.push_back(std::move(flag));
  return flags.back();
}

CliFlag* CliFlagSet::Lookup(std::string_view longName) {
  for (CliFlag& flag : flags) {
    if (flag.longName == longName) return &flag;
  }
  return nullptr;
}

const CliFlag* CliFlagSet::Lookup(std::string_view longName) const {
  return const_cast<CliFlagSet*>(this)->Lookup(longName);
}

CliFlag* CliFlagSet::LookupShort(char letter) {
  for (CliFlag& flag : flags) {
    if (flag.shortName.size() == 1 && flag.shortName[0] == letter) return &flag;
  }
  return nullptr;
}

const CliFlag* CliFlagSet::LookupShort(char letter) const {
  return const_cast<CliFlagSet*>(this)->LookupShort(letter);
}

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
