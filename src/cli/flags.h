// The flags of one command and what the last parse of its arguments left:
// the switch values, their changed marks and the positional arguments.
// Every flag of this program is an on/off switch; values stay in the set
// until the process ends, and no flag passes between parent and child.
#pragma once

#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace tvane::cli {

struct CliFlag {
  std::string longName;     // "help"
  std::string shortName;    // one letter ("h") or empty
  std::string description;  // "help for up"
  bool value = false;
  std::string bareValue = "true";  // taken when no "=value" is given
  bool changed = false;            // set the first time the flag is given
  bool hidden = false;
  bool addedByDispatcher = false;  // the help switch of EnsureHelpSwitch

  // "-h, --help" with a short name, "--no-descriptions" without.
  std::string DisplayName() const;
};

struct CliFlagSet {
  // A list keeps each flag at its address while others are added, and
  // allocates nothing while empty, as most commands' sets are in a run (a
  // deque allocates its first block when it is made).
  std::list<CliFlag> flags;
  // Left by the last parse, in the order given.
  std::vector<std::string> positional;

  CliFlag& Add(CliFlag flag);
  CliFlag* Lookup(std::string_view longName);
  const CliFlag* Lookup(std::string_view longName) const;
  CliFlag* LookupShort(char letter);
  const CliFlag* LookupShort(char letter) const;
  // Visible flags in ascending byte order of their long names.
  std::vector<const CliFlag*> SortedVisible() const;
  bool HasVisible() const;
};

}  // namespace tvane::cli
