/*
 * Builds the variable messages of the recipe reader and decoder by plain appending, with no shared
 * state. The type entries open with a line number through one helper and are later gathered into a
 * single block; the file, anchor and decode failures stand alone and carry no line.
 */
#include "recipe/recipe_texts.h"

#include "text/quote.h"

namespace tvane::recipe::texts {

namespace {

void appendLine(std::string& out, int line) {
  out += "line ";
  out += std::to_string(line);
  out += ": ";
}

}  // namespace

std::string FileFailure(std::string_view verb, std::string_view path, std::string_view systemText) {
  std::string out(verb);
  out += ' ';
  out += path;
  out += ": ";
  out += systemText;
  return out;
}

std::string MismatchEntry(int line, std::string_view kind, const std::string_view* excerptOf,
                          std::string_view into) {
  std::string out;
  appendLine(out, line);
  out += "cannot unmarshal ";
  out += kind;
  // Null drops the excerpt altogether, while an empty scalar still shows as a pair of backquotes.
  if (excerptOf != nullptr) {
    out += " `";
    // Bytes, not characters: a long multi-byte text may be cut inside one.
    if (excerptOf->size() > 10) {
      // Cutting at 7 leaves room for the dots within 10 bytes: "hello world" (11) becomes "hello
      // w...".
      out.append(*excerptOf, 0, 7);
      out += "...";
    } else {
      out += *excerptOf;
    }
    out += '`';
  }
  out += " into ";
  out += into;
  return out;
}

// Both lines are plain ints, so swapped arguments would compile; the later one leads the entry.
std::string DuplicateKeyEntry(int laterLine, std::string_view key, int earlierLine) {
  std::string out;
  appendLine(out, laterLine);
  out += "mapping key ";
  text::AppendQuoted(out, key, '"');
  out += " already defined at line ";
  out += std::to_string(earlierLine);
  return out;
}

std::string FieldSetEntry(int line, std::string_view field) {
  std::string out;
  appendLine(out, line);
  out += "field ";
  out += field;
  out += " already set in type ";
  out += kRecordType;
  return out;
}

// The heading already starts with "yaml: ", so kErrorPrefix must not be added. Breaks precede
// entries, leaving no trailing newline.
std::string EntriesError(const std::vector<std::string>& entries) {
  std::string out(kEntriesHeading);
  for (const std::string& entry : entries) {
    out += "\n  ";
    out += entry;
  }
  return out;
}

std::string SelfContainingAnchor(std::string_view name) {
  std::string out = "anchor '";
  out += name;
  out += "' value contains itself";
  return out;
}

// Unlike MismatchEntry, this never shortens the value.
std::string CannotDecode(std::string_view kind, std::string_view value, std::string_view tag) {
  std::string out = "cannot decode ";
  out += kind;
  out += " `";
  out += value;
  out += "` as a ";
  out += tag;
  return out;
}

}  // namespace tvane::recipe::texts
