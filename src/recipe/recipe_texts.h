// Every exact text of the recipe reader and decoder, in one place: the
// reader's log lines and file failures; the decoder's type names, the three
// forms of type entries, the fatal failures and the error block that
// gathers entries. Each text the decoder returns is what follows "yaml: "
// or stands on one line of the error block.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvane::recipe::texts {

// The reader's log lines.
inline constexpr std::string_view kReadEntered = "i entered in the function readyaml";
inline constexpr std::string_view kReadFileFailed = "Error reading file";
inline constexpr std::string_view kParseFailed = "Error parsing YAML";

// The step of reading the file that failed, as FileFailure names it.
inline constexpr std::string_view kOpenVerb = "open";
inline constexpr std::string_view kReadVerb = "read";

// "<verb> <path>: <system text>".
std::string FileFailure(std::string_view verb, std::string_view path, std::string_view systemText);

// Type names as the entries show them.
inline constexpr std::string_view kRecordType = "main.YamlData";
inline constexpr std::string_view kListType = "[]string";
inline constexpr std::string_view kItemType = "string";
inline constexpr std::string_view kSwitchType = "bool";

inline constexpr std::string_view kErrorPrefix = "yaml: ";
inline constexpr std::string_view kEntriesHeading = "yaml: unmarshal errors:";

inline constexpr std::string_view kExcessiveAliasing = "document contains excessive aliasing";
inline constexpr std::string_view kInvalidBase64 = "!!binary value contains invalid base64 data";
inline constexpr std::string_view kMergeNeedsMaps = "map merge requires map or sequence of maps as the value";

// "line %d: cannot unmarshal %s%s into %s". `excerptOf` is the scalar's
// text, shown as its first 10 bytes (or 7 and "..."), or null for a
// collection.
std::string MismatchEntry(int line, std::string_view kind, const std::string_view* excerptOf,
                          std::string_view into);

// "line %d: mapping key %#v already defined at line %d", the key in double
// quotes with the log's escapes.
std::string DuplicateKeyEntry(int laterLine, std::string_view key, int earlierLine);

// "line %d: field %s already set in type %s".
std::string FieldSetEntry(int line, std::string_view field);

// "yaml: unmarshal errors:" and each entry on its own line after two blanks.
std::string EntriesError(const std::vector<std::string>& entries);

// "anchor '%s' value contains itself".
std::string SelfContainingAnchor(std::string_view name);

// "cannot decode %s `%s` as a %s": resolved kind, whole value, tag.
std::string CannotDecode(std::string_view kind, std::string_view value, std::string_view tag);

}  // namespace tvane::recipe::texts
