// Fills the embedded script templates. The placeholders are the same ones
// that cmake/fill_completion_script.cmake fills for the cross build's
// installed scripts, so both produce the same bytes.
#include "cli/completion/script.h"

#include <string_view>

#include "cli/completion/scripts/bash_script.h"
#include "cli/completion/scripts/fish_script.h"
#include "cli/completion/scripts/powershell_script.h"
#include "cli/completion/scripts/zsh_script.h"
#include "cli/completion/texts.h"
#include "text/ascii_case.h"

namespace tvane::cli::completion {

namespace {

// The header comment of every script pads the name to this width.
constexpr std::size_t kHeaderNameWidth = 36;

std::string_view scriptTemplate(CompletionShell shell) {
  switch (shell) {
    case CompletionShell::Bash:
      return {scripts::kBashScript, sizeof scripts::kBashScript};
    case CompletionShell::Zsh:
      return {scripts::kZshScript, sizeof scripts::kZshScript};
    case CompletionShell::Fish:
      return {scripts::kFishScript, sizeof scripts::kFishScript};
    case CompletionShell::PowerShell:
      return {scripts::kPowerShellScript, sizeof scripts::kPowerShellScript};
  }
  return {};
}

struct Placeholder {
  std::string_view token;
  std::string value;
};

// One pass over the template, so a filled-in value is never read again as
// a placeholder.
std::string fillPlaceholders(std::string_view text, const Placeholder (&placeholders)[5]) {
  std::string out;
  out.reserve(text.size() + 256);
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find("{{", i);
    if (open == std::string_view::npos) break;
    out.append(text, i, open - i);
    bool replaced = false;
    for (const Placeholder& placeholder : placeholders) {
      if (text.substr(open).starts_with(placeholder.token)) {
        out += placeholder.value;
        i = open + placeholder.token.size();
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out += "{{";
      i = open + 2;
    }
  }
  out.append(text, i);
  return out;
}

}  // namespace

std::string VariableSafeName(std::string_view programName) {
  std::string name(programName);
  for (char& c : name) {
    if (c == '-' || c == ':') c = '_';
  }
  return name;
}

std::string ActiveHelpVariable(std::string_view programName) {
  std::string name = text::AsciiUpper(programName);
  name += "_ACTIVE_HELP";
  for (char& c : name) {
    if (c == '-') c = '_';
  }
  return name;
}

std::string CompletionScript(CompletionShell shell, std::string_view programName,
                             bool includeDescriptions) {
  std::string headerName(programName);
  if (headerName.size() < kHeaderNameWidth) headerName.resize(kHeaderNameWidth, ' ');
  const Placeholder placeholders[5] = {
      {"{{header_program}}", headerName},
      {"{{program}}", std::string(programName)},
      {"{{varname}}", VariableSafeName(programName)},
      {"{{request}}",
       std::string(includeDescriptions ? texts::kRequestName : texts::kRequestNoDescName)},
      {"{{active_help_var}}", ActiveHelpVariable(programName)},
  };
  return fillPlaceholders(scriptTemplate(shell), placeholders);
}

}  // namespace tvane::cli::completion
