// Help and usage texts. The usage text is the part of the help that also
// follows a command-line error; both are built whole in memory, so only
// the final write can fail.
#include "cli/help.h"

#include <algorithm>

#include "cli/cli_texts.h"
#include "cli/format.h"
#include "text/categories.h"
#include "text/utf8.h"
#include "platform/platform.h"

namespace tvane::cli {

namespace {

// The name column of a command list is never narrower than this.
constexpr std::size_t kMinimumNameColumn = 11;

// A child's usage line is prefixed with its parent's full path; the root's stands alone. The flags
// placeholder is appended only when the line does not already contain it, so a usage line may
// place it elsewhere.
std::string useLine(const CliCommand& command) {
  std::string line = command.Parent() == nullptr
                         ? command.usageLine
                         : command.Parent()->CommandPath() + " " + command.usageLine;
  if (command.flags.HasVisible() && !command.noFlagsInUseLine &&
      line.find(texts::kFlagsPlaceholder) == std::string::npos) {
    line += " ";
    line += texts::kFlagsPlaceholder;
  }
  return line;
}

std::string nameAndAliases(const CliCommand& command) {
  std::string joined(command.Name());
  for (const std::string& alias : command.aliases) joined += ", " + alias;
  return joined;
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (std::size_t pos = 0; pos < text.size(); ++count) {
    pos += text::DecodeUtf8(text, pos).length;
  }
  return count;
}

}  // namespace

// Width is counted in decoded characters, not bytes, so "é" in UTF-8 fills one place and not two.
// A text already at or over the width comes back uncut.
std::string PadRight(std::string_view text, std::size_t width) {
  std::string padded(text);
  const std::size_t count = characterCount(text);
  if (count < width) padded.append(width - count, ' ');
  return padded;
}

// Goes forward and remembers the end of the last character that is not white space: "a b " gives 3
// and keeps "a b". An invalid byte counts as text, and a text of blanks only becomes empty.
std::string TrimTrailingSpace(std::string_view text) {
  std::size_t keep = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const text::DecodedRune decoded = text::DecodeUtf8(text, pos);
    pos += decoded.length;
    if (!decoded.valid || !text::IsSpace(decoded.rune)) keep = pos;
  }
  return std::string(text.substr(0, keep));
}

std::string FlagUsageLines(const CliFlagSet& flags) {
  const std::vector<const CliFlag*> visible = flags.SortedVisible();
  std::vector<std::string> lefts;
  std::size_t widest = 0;
  for (const CliFlag* flag : visible) {
    // Six blanks stand in for "  -h, ", so the long names line up with or without a short one.
    std::string left = flag->shortName.empty() ? "      --" + flag->longName
                                               : "  -" + flag->shortName + ", --" + flag->longName;
    widest = std::max(widest, left.size());
    lefts.push_back(std::move(left));
  }
  // With "  -h, --help" (12 bytes) and "      --no-descriptions" (23), the column is 24. The first
  // gets 1 + 12 + 1 blanks and the second 1 + 1 + 1, so both descriptions start after 26 bytes.
  const std::size_t column = widest + 1;
  std::string lines;
  for (std::size_t i = 0; i < visible.size(); ++i) {
    lines += lefts[i];
    lines += ' ';
    lines.append(column - lefts[i].size(), ' ');
    lines += ' ';
    lines += visible[i]->description;
    lines += '\n';
  }
  return lines;
}

std::string UsageText(CliCommand& command) {
  const bool listsCommands = command.HasAvailableChild();
  std::string text(texts::kUsageHead);
  if (command.Runnable()) {
    text += "\n  " + useLine(command);
  }
  if (listsCommands) {
    text += "\n  " + command.CommandPath();
    text += texts::kCommandPlaceholder;
  }
  if (!command.aliases.empty()) {
    text += "\n\n";
    text += texts::kAliasesHead;
    text += "\n  " + nameAndAliases(command);
  }
  if (listsCommands) {
    text += "\n\n";
    text += texts::kAvailableCommandsHead;
    // Reorders the command's own children, which is why the command is not const here.
    command.SortChildren();
    const std::size_t column = std::max(command.LongestChildName(), kMinimumNameColumn);
    for (const auto& child : command.Children()) {
      // The help command is listed even when it does not count as available.
      if (!child->IsAvailable() && child->Name() != texts::kHelpCommandName) continue;
      text += "\n  " + PadRight(child->Name(), column) + " " + child->shortDescription;
    }
  }
  if (command.flags.HasVisible()) {
    text += "\n\n";
    text += texts::kFlagsHead;
    text += '\n';
    // The trim drops the last flag line's line feed; each section brings its own leading blank
    // line, and the end of the text adds the one final line feed.
    text += TrimTrailingSpace(FlagUsageLines(command.flags));
  }
  if (listsCommands) {
    text += "\n\n" + Format(texts::kMoreInformation, {command.CommandPath()});
  }
  text += "\n";
  return text;
}

std::string HelpText(CliCommand& command) {
  const std::string& description =
      command.longDescription.empty() ? command.shortDescription : command.longDescription;
  std::string text;
  if (!description.empty()) text = TrimTrailingSpace(description) + "\n\n";
  // A command that neither runs nor has children shows its description alone, or nothing if it has
  // none.
  if (command.Runnable() || !command.Children().empty()) text += UsageText(command);
  return text;
}

MaybeError ShowHelp(CliCommand& command) {
  MaybeError failure = platform::WriteStandard(platform::StandardStream::Output, HelpText(command));
  // The error is reported here and also returned, so a caller should not print it again. A failure
  // of this second write is ignored.
  if (failure) {
    (void)platform::WriteStandard(platform::StandardStream::Error, failure->Text() + "\n");
  }
  return failure;
}

}  // namespace tvane::cli
