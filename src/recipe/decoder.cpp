// Walks the first document once. Recursion only follows an alias to its
// target and a list to its items, so its depth is a small constant whatever
// the nesting of the input; merge keys, whose chains have no such bound, go
// through an explicit stack of tasks.
#include "recipe/decoder.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "recipe/base64.h"
#include "recipe/recipe_texts.h"
#include "recipe/yaml/parse.h"
#include "recipe/yaml/resolve.h"
#include "recipe/yaml/tag_text.h"
#include "recipe/yaml/tags.h"

namespace tvane::recipe {

namespace {

using yaml::Node;
using yaml::NodeKind;
namespace tags = yaml::tags;

// Type entries kept for the error text. Entries can grow with the square of
// the input (every pair of same keys is one) and multiply through aliases;
// past this many, or once they hold this many bytes (a duplicate-key entry
// quotes its whole key, however long), the error block would be unreadable
// anyway, and building it could exhaust memory, so later entries are left
// out.
constexpr std::size_t kMaxEntries = 10'000;
constexpr std::size_t kMaxEntryBytes = 1 << 20;

// The size rule of the alias-expansion guard. Decodes alone do not bound
// memory: one decode of an alias can repeat a text of megabytes. A real
// recipe is a few KiB and repeats a few lines through aliases, so 16 MiB of
// texts made through aliases is far beyond it, yet a file built to multiply
// a long text stops after that much. Four times the input on top keeps a
// large generated recipe free to repeat as much as it holds several times
// over, and bounds what aliases add as the reader bounds its own peak: to a
// few times the file.
constexpr std::uint64_t kAliasBytesFloor = 16 << 20;
constexpr std::uint64_t kAliasBytesPerInputByte = 4;

constexpr std::string_view kUpKey = "up";
constexpr std::string_view kDownKey = "down";
constexpr std::string_view kStopOnFailureKey = "stop-on-failure";

// The fields of the record, each filled by one root key; Count sizes the
// tables of which fields a mapping has named.
enum class Field { None, Up, Down, StopOnFailure, Count };

Field fieldNamed(std::string_view name) {
  if (name == kUpKey) return Field::Up;
  if (name == kDownKey) return Field::Down;
  if (name == kStopOnFailureKey) return Field::StopOnFailure;
  return Field::None;
}

// What decoding one node as a list item gave.
enum class Got {
  Text,     // a text for the list
  Nothing,  // a null, or a node that recorded a type entry: left out
  Stop,     // a fatal failure
};

// Whether decoding may read the value of a root key. An untagged scalar key
// reads as its own text, so any other text names no field and is no merge
// key; other keys are not judged and keep their values.
bool readsRootValue(const Node& key) {
  if (key.kind != NodeKind::Scalar || key.explicitTag) return true;
  std::string_view name = key.Text();
  return fieldNamed(name) != Field::None || name == tags::kMergeKey;
}

bool isMergeKey(const Node& key) {
  return key.kind == NodeKind::Scalar && key.Text() == tags::kMergeKey && key.Tag() == tags::kMerge;
}

class Decoder {
 public:
  ReadResult run(const yaml::Document* document) {
    allowedAliasBytes_ = AllowedAliasBytes(document != nullptr ? document->inputBytes : 0);
    bool ok = count();
    if (ok && document != nullptr && document->root != nullptr) ok = decodeRoot(*document->root);
    ReadResult result;
    if (!ok) {
      result.error = Error(std::string(texts::kErrorPrefix) + fatal_);
    } else if (!entries_.empty()) {
      result.error = Error(texts::EntriesError(entries_));
    } else {
      result.data = std::move(record_);
    }
    return result;
  }

 private:
  // Counts one decode for the alias-expansion guard; false once it trips.
  bool count() {
    ++decodes_;
    if (aliasDepth_ > 0) ++aliasDecodes_;
    if (aliasDecodes_ > 100 && decodes_ > 1000 &&
        static_cast<double>(aliasDecodes_) / static_cast<double>(decodes_) > AllowedAliasShare(decodes_)) {
      return fail(std::string(texts::kExcessiveAliasing));
    }
    return true;
  }

  // Counts the bytes of a text that decoding makes of a node while an alias
  // is being followed; false once the guard trips. Counted before the text
  // is read, copied or quoted, so a tripping document costs no more than the
  // bound.
  bool countAliasBytes(std::uint64_t bytes) {
    if (aliasDepth_ == 0) return true;
    aliasBytes_ += bytes;
    if (aliasBytes_ > allowedAliasBytes_) return fail(std::string(texts::kExcessiveAliasing));
    return true;
  }

  bool fail(std::string text) {
    fatal_ = std::move(text);
    return false;
  }

  // Checks that an alias may be followed now and marks it as being followed.
  // Its target exists: the composer refuses an alias of an unknown anchor.
  bool enterAlias(const Node& alias) {
    if (!following_.insert(&alias).second) return fail(texts::SelfContainingAnchor(alias.Text()));
    ++aliasDepth_;
    return true;
  }

  void leaveAlias(const Node& alias) {
    --aliasDepth_;
    following_.erase(&alias);
  }

  // Decodes an alias's target with `decode` while the alias is marked as
  // being followed; `stop` when it may not be followed now.
  template <typename Result, typename Decode>
  Result throughAlias(const Node& alias, Result stop, Decode decode) {
    if (!enterAlias(alias)) return stop;
    Result result = decode(*alias.Target());
    leaveAlias(alias);
    return result;
  }

  // How a scalar reads under its tag: its kind for entries, whether it is a
  // null, and for "!!binary" the decoded bytes.
  struct Scalar {
    yaml::TagText kind;
    bool null = false;
    std::optional<std::string> bytes;
  };

  bool readScalar(const Node& node, Scalar& out) {
    yaml::TagText tag = node.Tag();
    if (!node.explicitTag) {
      // The tree carries the kind an untagged scalar resolved to; a plain
      // "<<" is marked as a merge key there, and reads as text.
      out.kind = tag == tags::kMerge ? yaml::TagText(tags::kStr) : tag;
      out.null = out.kind == tags::kNull;
      return true;
    }
    out.kind = tag;
    if (tag == tags::kBinary) {
      out.bytes = DecodeBase64(node.Text());
      if (!out.bytes) return fail(std::string(texts::kInvalidBase64));
      return true;
    }
    // The tags that a value must resolve to; any other tag takes the value
    // as written.
    for (const std::string_view& kind : {tags::kNull, tags::kBool, tags::kInt, tags::kFloat, tags::kTimestamp}) {
      if (tag != kind) continue;
      yaml::Resolution r = yaml::ResolveScalar(node.Text(), kind == tags::kTimestamp);
      bool fits = *r.kind == kind || (kind == tags::kFloat && *r.kind == tags::kInt && r.signedInteger);
      if (!fits) return fail(texts::CannotDecode(*r.kind, node.Text(), kind));
      out.null = kind == tags::kNull;
      break;
    }
    return true;
  }

  void mismatch(const Node& node, const Scalar* scalar, std::string_view into) {
    if (!roomForEntry()) return;
    if (scalar != nullptr) {
      std::string_view text = node.Text();
      addEntry(texts::MismatchEntry(node.line, scalar->kind.ToString(), &text, into));
    } else {
      std::string_view kind = node.kind == NodeKind::Mapping ? tags::kMap : tags::kSeq;
      addEntry(texts::MismatchEntry(node.line, kind, nullptr, into));
    }
  }

  bool roomForEntry() const { return entries_.size() < kMaxEntries && entryBytes_ < kMaxEntryBytes; }

  void addEntry(std::string entry) {
    entryBytes_ += entry.size();
    entries_.push_back(std::move(entry));
  }

  // Pairs of keys of one mapping that are the same key (same kind and text),
  // as key indexes, by earlier key and then later key.
  using KeyPairs = std::vector<std::pair<std::size_t, std::size_t>>;

  struct Duplicates {
    KeyPairs pairs;
    std::uint64_t keyBytes = 0;  // the texts of the keys that the entries quote
  };

  // Found once per mapping node, since aliases may bring a mapping back many
  // times; never more pairs than entries could show.
  const Duplicates& duplicatesOf(const Node& mapping) {
    auto [it, fresh] = duplicates_.try_emplace(&mapping);
    if (fresh) {
      std::span<Node* const> c = mapping.Children();
      it->second.pairs = findDuplicatePairs(c);
      for (auto [i, j] : it->second.pairs) it->second.keyBytes += c[2 * j]->Text().size();
    }
    return it->second;
  }

  static KeyPairs findDuplicatePairs(std::span<Node* const> c) {
    KeyPairs pairs;
    std::size_t keys = c.size() / 2;
    if (keys < 2) return pairs;
    auto same = [&](std::size_t i, std::size_t j) {
      return c[2 * i]->kind == c[2 * j]->kind && c[2 * i]->Text() == c[2 * j]->Text();
    };
    constexpr std::size_t kPairwiseLimit = 16;
    if (keys <= kPairwiseLimit) {
      for (std::size_t i = 0; i < keys; ++i) {
        for (std::size_t j = i + 1; j < keys; ++j) {
          if (same(i, j)) pairs.emplace_back(i, j);
        }
      }
      return pairs;
    }
    // Large mappings: group the keys by kind and text, then list each key's
    // later twins in key order, as the pairwise walk would.
    struct KeyHash {
      std::size_t operator()(const Node* n) const {
        return std::hash<std::string_view>()(n->Text()) ^ static_cast<std::size_t>(n->kind);
      }
    };
    struct KeyEqual {
      bool operator()(const Node* a, const Node* b) const { return a->kind == b->kind && a->Text() == b->Text(); }
    };
    std::unordered_map<const Node*, std::size_t, KeyHash, KeyEqual> groupOf;
    groupOf.reserve(keys);
    std::vector<std::size_t> group(keys);
    bool twins = false;
    for (std::size_t i = 0; i < keys; ++i) {
      auto [it, fresh] = groupOf.try_emplace(c[2 * i], i);
      group[i] = it->second;
      twins = twins || !fresh;
    }
    if (!twins) return pairs;
    std::vector<std::vector<std::size_t>> members(keys);
    for (std::size_t i = 0; i < keys; ++i) members[group[i]].push_back(i);
    std::vector<std::size_t> seen(keys, 0);
    for (std::size_t i = 0; i < keys; ++i) {
      const std::vector<std::size_t>& m = members[group[i]];
      std::size_t position = seen[group[i]]++;
      for (std::size_t k = position + 1; k < m.size(); ++k) {
        if (pairs.size() == kMaxEntries) return pairs;
        pairs.emplace_back(i, m[k]);
      }
    }
    return pairs;
  }

  enum class Keys {
    Distinct,  // the mapping may be decoded
    Repeated,  // entries were recorded; the mapping is not decoded
    Stop,      // a fatal failure
  };

  // Records a duplicate-key entry for every pair of same keys.
  Keys checkDuplicateKeys(const Node& mapping) {
    const Duplicates& found = duplicatesOf(mapping);
    if (found.pairs.empty()) return Keys::Distinct;
    if (!countAliasBytes(found.keyBytes)) return Keys::Stop;
    std::span<Node* const> c = mapping.Children();
    for (auto [i, j] : found.pairs) {
      if (!roomForEntry()) break;
      addEntry(texts::DuplicateKeyEntry(c[2 * j]->line, c[2 * j]->Text(), c[2 * i]->line));
    }
    return Keys::Repeated;
  }

  // What an item decoded to: the scalar's own text, or the bytes a
  // "!!binary" scalar decoded to. A key is only compared, so its text is
  // never copied; an item's is copied into its list.
  struct ItemText {
    std::string_view own;
    std::optional<std::string> decoded;

    std::string_view view() const { return decoded ? std::string_view(*decoded) : own; }
    std::string take() { return decoded ? std::move(*decoded) : std::string(own); }
  };

  // The item rules, which keys follow too.
  Got decodeItem(const Node& node, ItemText& out) {
    if (!count()) return Got::Stop;
    switch (node.kind) {
      case NodeKind::Alias:
        return throughAlias(node, Got::Stop, [&](const Node& target) { return decodeItem(target, out); });
      case NodeKind::Scalar: {
        if (!countAliasBytes(node.Text().size())) return Got::Stop;
        Scalar scalar;
        if (!readScalar(node, scalar)) return Got::Stop;
        if (scalar.null) return Got::Nothing;
        out.own = node.Text();
        out.decoded = std::move(scalar.bytes);
        return Got::Text;
      }
      case NodeKind::Mapping: {
        Keys keys = checkDuplicateKeys(node);
        if (keys == Keys::Stop) return Got::Stop;
        if (keys == Keys::Distinct) mismatch(node, nullptr, texts::kItemType);
        return Got::Nothing;
      }
      case NodeKind::Sequence:
        mismatch(node, nullptr, texts::kItemType);
        return Got::Nothing;
    }
    return Got::Nothing;
  }

  // The value of "up" or "down".
  bool decodeList(const Node& node, std::vector<std::string>& list) {
    if (!count()) return false;
    switch (node.kind) {
      case NodeKind::Alias:
        return throughAlias(node, false, [&](const Node& target) { return decodeList(target, list); });
      case NodeKind::Scalar: {
        Scalar scalar;
        if (!readScalar(node, scalar)) return false;
        if (!scalar.null) mismatch(node, &scalar, texts::kListType);
        return true;
      }
      case NodeKind::Mapping: {
        Keys keys = checkDuplicateKeys(node);
        if (keys == Keys::Distinct) mismatch(node, nullptr, texts::kListType);
        return keys != Keys::Stop;
      }
      case NodeKind::Sequence:
        for (const Node* item : node.Children()) {
          ItemText text;
          Got got = decodeItem(*item, text);
          if (got == Got::Stop) return false;
          if (got == Got::Text) list.push_back(text.take());
        }
        return true;
    }
    return true;
  }

  // The value of "stop-on-failure": a boolean, or a null, which leaves the
  // switch off; anything else is a type entry, as a list's wrong value is.
  bool decodeSwitch(const Node& node, bool& on) {
    if (!count()) return false;
    switch (node.kind) {
      case NodeKind::Alias:
        return throughAlias(node, false, [&](const Node& target) { return decodeSwitch(target, on); });
      case NodeKind::Scalar: {
        Scalar scalar;
        if (!readScalar(node, scalar)) return false;
        if (scalar.null) return true;
        if (scalar.kind != tags::kBool) {
          mismatch(node, &scalar, texts::kSwitchType);
          return true;
        }
        // true, True and TRUE; the spellings of false begin with f or F.
        const std::string_view text = node.Text();
        on = text.front() == 't' || text.front() == 'T';
        return true;
      }
      case NodeKind::Mapping: {
        Keys keys = checkDuplicateKeys(node);
        if (keys == Keys::Distinct) mismatch(node, nullptr, texts::kSwitchType);
        return keys != Keys::Stop;
      }
      case NodeKind::Sequence:
        mismatch(node, nullptr, texts::kSwitchType);
        return true;
    }
    return true;
  }

  bool decodeRoot(const Node& node) {
    if (!count()) return false;
    switch (node.kind) {
      case NodeKind::Alias:
        return throughAlias(node, false, [&](const Node& target) { return decodeRoot(target); });
      case NodeKind::Scalar: {
        Scalar scalar;
        if (!readScalar(node, scalar)) return false;
        if (!scalar.null) mismatch(node, &scalar, texts::kRecordType);
        return true;
      }
      case NodeKind::Sequence:
        mismatch(node, nullptr, texts::kRecordType);
        return true;
      case NodeKind::Mapping:
        return decodeRecordMapping(node);
    }
    return true;
  }

  // Which fields the keys of a mapping have named so far.
  using FieldMarks = std::array<bool, static_cast<std::size_t>(Field::Count)>;

  // Work left on the merge stack.
  struct Task {
    enum class Kind {
      MergeValue,  // the value of a "<<" key
      MergeItem,   // one item of a sequence given to "<<"
      LeaveAlias,  // an alias of a merged mapping has been decoded
    };
    Kind kind;
    const Node* node;
  };

  // The root mapping with its merged mappings. A field is "present" once any
  // key of the root or of an earlier merged mapping named it; merged keys
  // never override a present field.
  bool decodeRecordMapping(const Node& root) {
    std::vector<Task> tasks;
    FieldMarks present{};
    if (!decodePairs(root, true, present, tasks)) return false;
    while (!tasks.empty()) {
      Task task = tasks.back();
      tasks.pop_back();
      const Node& node = *task.node;
      if (task.kind == Task::Kind::LeaveAlias) {
        leaveAlias(node);
        continue;
      }
      if (task.kind == Task::Kind::MergeValue && node.kind == NodeKind::Sequence) {
        std::span<Node* const> children = node.Children();
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
          tasks.push_back({Task::Kind::MergeItem, *it});
        }
        continue;
      }
      if (node.kind == NodeKind::Mapping) {
        if (!count() || !decodePairs(node, false, present, tasks)) return false;
        continue;
      }
      if (node.kind != NodeKind::Alias || node.Target()->kind != NodeKind::Mapping) {
        return fail(std::string(texts::kMergeNeedsMaps));
      }
      if (!count() || !enterAlias(node)) return false;
      tasks.push_back({Task::Kind::LeaveAlias, &node});
      if (!count() || !decodePairs(*node.Target(), false, present, tasks)) return false;
    }
    return true;
  }

  // The keys of one mapping (the root, or one merged into it), after its
  // duplicate-key check; its own "<<" goes on the task stack.
  bool decodePairs(const Node& mapping, bool isRoot, FieldMarks& present, std::vector<Task>& tasks) {
    Keys keys = checkDuplicateKeys(mapping);
    if (keys != Keys::Distinct) return keys == Keys::Repeated;
    FieldMarks set{};
    const Node* mergeValue = nullptr;
    std::span<Node* const> c = mapping.Children();
    for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
      const Node& key = *c[i];
      if (isMergeKey(key)) {
        mergeValue = c[i + 1];
        continue;
      }
      ItemText text;
      Got got = decodeItem(key, text);
      if (got == Got::Stop) return false;
      if (got != Got::Text) continue;
      std::string_view name = text.view();
      Field field = fieldNamed(name);
      if (field == Field::None) continue;
      auto f = static_cast<std::size_t>(field);
      if (isRoot) {
        present[f] = true;
        if (set[f]) {
          if (roomForEntry()) addEntry(texts::FieldSetEntry(key.line, name));
          continue;
        }
        set[f] = true;
      } else {
        if (present[f]) continue;
        present[f] = true;
      }
      if (field == Field::StopOnFailure) {
        if (!decodeSwitch(*c[i + 1], record_.StopOnFailure)) return false;
        continue;
      }
      std::vector<std::string>& list = field == Field::Up ? record_.Up : record_.Down;
      if (!decodeList(*c[i + 1], list)) return false;
    }
    if (mergeValue != nullptr) tasks.push_back({Task::Kind::MergeValue, mergeValue});
    return true;
  }

  YamlData record_;
  std::vector<std::string> entries_;
  std::size_t entryBytes_ = 0;
  std::string fatal_;
  std::uint64_t decodes_ = 0;
  std::uint64_t aliasDecodes_ = 0;
  std::uint64_t aliasBytes_ = 0;
  std::uint64_t allowedAliasBytes_ = 0;
  int aliasDepth_ = 0;
  std::unordered_set<const Node*> following_;
  std::unordered_map<const Node*, Duplicates> duplicates_;
};

}  // namespace

double AllowedAliasShare(std::uint64_t decodes) {
  constexpr double kLow = 400'000;
  constexpr double kHigh = 4'000'000;
  double d = static_cast<double>(decodes);
  if (d <= kLow) return 0.99;
  if (d >= kHigh) return 0.10;
  return 0.99 - 0.89 * (d - kLow) / (kHigh - kLow);
}

std::uint64_t AllowedAliasBytes(std::uint64_t inputBytes) {
  return kAliasBytesFloor + kAliasBytesPerInputByte * inputBytes;
}

ReadResult DecodeDocument(const yaml::Document* document) { return Decoder().run(document); }

yaml::ParseResult ParseRecipe(std::string_view bytes) { return yaml::ParseFirstDocument(bytes, readsRootValue); }

ReadResult DecodeRecipe(std::string_view bytes) {
  yaml::ParseResult parsed = ParseRecipe(bytes);
  if (parsed.error) return ReadResult{{}, std::move(parsed.error)};
  return DecodeDocument(parsed.document.get());
}

}  // namespace tvane::recipe
