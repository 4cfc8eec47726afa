// The record of one command of the tree: its texts, its argument rule and
// run action, its flags, and its place among parent and children. Dispatch,
// help, usage and completion all read the same record.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/flags.h"
#include "cli/outcome.h"
#include "error.h"

namespace tvane::cli {

class CliCommand;

// Checks the positional arguments before the run action is called.
using ArgRule = std::function<MaybeError(const CliCommand&, const std::vector<std::string>&)>;
// What a run action gives back: its outcome, after reporting any failure
// itself; or a command-line error, which Dispatch prints with the command's
// usage and which fails the run.
using RunResult = std::variant<Outcome, Error>;
// Called with the command and its positional arguments.
using RunAction = std::function<RunResult(CliCommand&, const std::vector<std::string>&)>;

class CliCommand {
 public:
  std::string usageLine;         // its first word is the name
  std::string shortDescription;  // one line, for command lists and help
  std::string longDescription;   // shown instead of the short one in help
  ArgRule argRule;               // empty: no rule
  RunAction run;                 // empty: the command cannot be run
  std::vector<std::string> aliases;
  bool hidden = false;            // never listed, never suggested
  bool flagParsingOff = false;    // arguments reach the run action unparsed
  bool noFlagsInUseLine = false;  // keeps " [flags]" out of the use line
  int suggestionDistance = 0;     // set to 2 at first use when not positive
  std::string calledAs;           // the word by which the lookup reached it
  CliFlagSet flags;

  // The help command among this command's children, set on the root of
  // the program's tree; it is never counted as available.
  CliCommand* helpCommand = nullptr;

  CliCommand() = default;
  CliCommand(std::string usage, std::string shortText)
      : usageLine(std::move(usage)), shortDescription(std::move(shortText)) {}
  CliCommand(const CliCommand&) = delete;
  CliCommand& operator=(const CliCommand&) = delete;

  // The usage line up to its first blank.
  std::string_view Name() const;
  // Names from the root down to this command, joined by single blanks.
  std::string CommandPath() const;
  bool HasAlias(std::string_view word) const;
  bool Runnable() const { return static_cast<bool>(run); }

  CliCommand* Parent() const { return parent_; }
  CliCommand& Root();
  const std::vector<std::unique_ptr<CliCommand>>& Children() const { return children_; }

  // Appends a child and links it to this command; returns the child.
  CliCommand& AddCommand(std::unique_ptr<CliCommand> child);

  // Length in bytes of the longest child name, hidden children included.
  std::size_t LongestChildName() const { return longestChildName_; }
  bool ChildrenSorted() const { return childrenSorted_; }
  // Sorts the children by name in place (ascending byte order).
  void SortChildren();

  // Not hidden, not its parent's help command, and either runnable or with
  // an available child.
  bool IsAvailable() const;
  bool HasAvailableChild() const;
  bool IsParentsHelpCommand() const;

 private:
  CliCommand* parent_ = nullptr;
  std::vector<std::unique_ptr<CliCommand>> children_;
  std::size_t longestChildName_ = 0;
  bool childrenSorted_ = false;
};

}  // namespace tvane::cli
