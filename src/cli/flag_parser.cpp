// One command's arguments into switch values and positional arguments.
// Flags and positional arguments mix in any order until "--"; the first
// failure ends the parse.
#include "cli/flag_parser.h"

#include <array>
#include <string_view>

#include "cli/cli_texts.h"
#include "cli/format.h"

namespace tvane::cli {

namespace {

constexpr std::array<std::string_view, 6> kTrueWords = {"1", "t", "T", "TRUE", "true", "True"};
constexpr std::array<std::string_view, 6> kFalseWords = {"0", "f", "F", "FALSE", "false", "False"};

// The value must match a listed word exactly, so "yes", "tRUE" and the empty text all fail. On
// failure the flag keeps its value and changed mark, since both are written only once the word is
// known.
MaybeError setSwitch(CliFlag& flag, std::string_view value) {
  bool on = false;
  bool known = false;
  for (std::string_view word : kTrueWords) {
    if (value == word) on = known = true;
  }
  for (std::string_view word : kFalseWords) {
    if (value == word) known = true;
  }
  if (!known) {
    const std::string detail = Format(texts::kParseBoolDetail, {value});
    return Error(Format(texts::kInvalidArgument, {value, flag.DisplayName(), detail}));
  }
  flag.value = on;
  flag.changed = true;
  return std::nullopt;
}

// For "--help=false" the name is cut to "help" and the value is "false"; "--help=" hands on the
// empty text, which setSwitch refuses. A bare "--help" takes the flag's bareValue.
MaybeError parseLong(CliFlagSet& flags, std::string_view arg) {
  std::string_view name = arg.substr(2);
  if (!name.empty() && (name.front() == '-' || name.front() == '=')) {
    return Error(Format(texts::kBadFlagSyntax, {arg}));
  }
  const std::size_t equals = name.find('=');
  const bool hasValue = equals != std::string_view::npos;
  const std::string_view value = hasValue ? name.substr(equals + 1) : std::string_view();
  // Without "=" the position is npos, and substr then keeps the whole name.
  name = name.substr(0, equals);
  CliFlag* flag = flags.Lookup(name);
  if (flag == nullptr) return Error(Format(texts::kUnknownFlag, {name}));
  return setSwitch(*flag, hasValue ? value : std::string_view(flag->bareValue));
}

MaybeError parseShortCluster(CliFlagSet& flags, std::string_view cluster) {
  // Test programs of some toolchains pass their own "-test.*" switches.
  if (cluster.starts_with("test.")) return std::nullopt;
  while (!cluster.empty()) {
    CliFlag* flag = flags.LookupShort(cluster.front());
    if (flag == nullptr) {
      return Error(Format(texts::kUnknownShorthand, {Letter{cluster.front()}, cluster}));
    }
    // In "-h=false" the text after "=" is the value for h and ends the cluster. "-h=" is too short
    // for this branch: h gets its bareValue and "=" is looked up as the next letter.
    if (cluster.size() > 2 && cluster[1] == '=') {
      const MaybeError failure = setSwitch(*flag, cluster.substr(2));
      if (failure) return failure;
      break;
    }
    const MaybeError failure = setSwitch(*flag, flag->bareValue);
    if (failure) return failure;
    cluster.remove_prefix(1);
  }
  return std::nullopt;
}

}  // namespace

void EnsureHelpSwitch(CliCommand& command) {
  // Must run before ParseCommandFlags for the added switch to be recognised. A second call finds
  // the flag and adds nothing.
  if (command.flags.Lookup(texts::kHelpFlagName) != nullptr) return;
  const std::string_view name = command.Name();
  CliFlag help{.longName = std::string(texts::kHelpFlagName),
               .shortName = std::string(texts::kHelpFlagShort),
               .description = Format(texts::kHelpFlagDescription,
                                     {name.empty() ? texts::kThisCommand : name})};
  help.addedByDispatcher = true;
  command.flags.Add(std::move(help));
}

// A failure leaves the switches set before it as they are, and a later parse clears only the
// positional arguments, not the switch values.
MaybeError ParseCommandFlags(CliCommand& command, const std::vector<std::string>& args) {
  CliFlagSet& flags = command.flags;
  flags.positional.clear();
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // An empty argument and a lone "-" count as positional.
    if (arg.size() < 2 || arg.front() != '-') {
      flags.positional.emplace_back(arg);
      continue;
    }
    // The marker itself is dropped; whatever follows is positional, even "-h".
    if (arg == "--") {
      flags.positional.insert(flags.positional.end(), args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                              args.end());
      break;
    }
    const MaybeError failure =
        arg.starts_with("--") ? parseLong(flags, arg) : parseShortCluster(flags, arg.substr(1));
    if (failure) return failure;
  }
  return std::nullopt;
}

}  // namespace tvane::cli
