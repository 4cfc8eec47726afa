// The YAML tag vocabulary, spelled once: the tag handles, the global prefix
// of the standard tags and the short names that nodes carry. Nodes point to
// these views instead of keeping a copy, so each is one object for the whole
// program; the parser, the composer, the resolver and the decoder all name
// tags through them.
#pragma once

#include <string_view>

namespace tvane::recipe::yaml::tags {

// "!" alone on a node: the non-specific tag, which leaves it untagged.
inline constexpr std::string_view kNonSpecific = "!";
// The handles every document has unless it declares them otherwise, and
// the prefixes they stand for.
inline constexpr std::string_view kPrimaryHandle = "!";
inline constexpr std::string_view kPrimaryPrefix = "!";
inline constexpr std::string_view kSecondaryHandle = "!!";
inline constexpr std::string_view kStandardPrefix = "tag:yaml.org,2002:";

// The standard tags in short form: the secondary handle and the name.
inline constexpr std::string_view kStr = "!!str";
inline constexpr std::string_view kInt = "!!int";
inline constexpr std::string_view kFloat = "!!float";
inline constexpr std::string_view kBool = "!!bool";
inline constexpr std::string_view kNull = "!!null";
inline constexpr std::string_view kTimestamp = "!!timestamp";
inline constexpr std::string_view kBinary = "!!binary";
inline constexpr std::string_view kMerge = "!!merge";
inline constexpr std::string_view kSeq = "!!seq";
inline constexpr std::string_view kMap = "!!map";

// The text of a merge key, which an untagged plain scalar turns into one.
inline constexpr std::string_view kMergeKey = "<<";

}  // namespace tvane::recipe::yaml::tags
