// The tree links of a command and the properties derived from its fields.
#include "cli/command.h"

#include <algorithm>

namespace tvane::cli {

// Derives a command's name, path, place and availability from its own fields and its tree links.
// AddCommand sets the parent link that CommandPath, Root and IsParentsHelpCommand follow, so their
// answers change once a command is attached. The name is cut from usageLine at each call and
// points into that string; without a blank it is the whole line.
std::string_view CliCommand::Name() const {
  const std::string_view usage = usageLine;
  return usage.substr(0, usage.find(' '));
}

std::string CliCommand::CommandPath() const {
  if (parent_ == nullptr) return std::string(Name());
  return parent_->CommandPath() + " " + std::string(Name());
}

bool CliCommand::HasAlias(std::string_view word) const {
  return std::find(aliases.begin(), aliases.end(), word) != aliases.end();
}

CliCommand& CliCommand::Root() {
  CliCommand* command = this;
  while (command->parent_ != nullptr) command = command->parent_;
  return *command;
}

CliCommand& CliCommand::AddCommand(std::unique_ptr<CliCommand> child) {
  child->parent_ = this;
  // Measured only here, so usageLine has to be final before the child is added.
  longestChildName_ = std::max(longestChildName_, child->Name().size());
  childrenSorted_ = false;
  children_.push_back(std::move(child));
  return *children_.back();
}

void CliCommand::SortChildren() {
  // Stable, so children of equal name keep the order they were added in. Only the owning pointers
  // move, so references returned by AddCommand stay valid.
  std::stable_sort(children_.begin(), children_.end(),
                   [](const std::unique_ptr<CliCommand>& a, const std::unique_ptr<CliCommand>& b) {
                     return a->Name() < b->Name();
                   });
  childrenSorted_ = true;
}

bool CliCommand::IsParentsHelpCommand() const {
  return parent_ != nullptr && parent_->helpCommand == this;
}

bool CliCommand::HasAvailableChild() const {
  return std::any_of(children_.begin(), children_.end(),
                     [](const std::unique_ptr<CliCommand>& c) { return c->IsAvailable(); });
}

bool CliCommand::IsAvailable() const {
  // Hiding wins over everything below: a hidden command is unavailable even when it can run or has
  // available children.
  if (hidden || IsParentsHelpCommand()) return false;
  return Runnable() || HasAvailableChild();
}

}  // namespace tvane::cli
