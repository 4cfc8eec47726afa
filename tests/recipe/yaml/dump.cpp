/*
 * Renders a node tree as one line of text by walking it depth first with a stack of its own
 * instead of recursion, so deep nesting does not use up the call stack. Each entry remembers which
 * child comes next; a node's opening text is written on its first visit and a collection's closing
 * bracket once its children are used up. StyleLetter and Quote supply the parts of a scalar.
 */
#include "dump.h"

#include <cstdio>
#include <string_view>
#include <utility>
#include <vector>

namespace tvane::recipe::yaml::testing {

namespace {

// Dump asks for a letter only for scalars, so a block and a flow collection with the same content
// give the same text.
char StyleLetter(Style style) {
  switch (style) {
    case Style::Plain: return 'p';
    case Style::SingleQuoted: return 's';
    case Style::DoubleQuoted: return 'd';
    case Style::Literal: return 'l';
    case Style::Folded: return 'f';
    case Style::Block: return 'b';
    case Style::Flow: return 'w';
  }
  return '?';
}

void Quote(std::string& out, std::string_view text) {
  out.push_back('"');
  for (char c : text) {
    // Where char is signed, the byte C3 would be negative and print as FFFFFFC3 instead of C3.
    auto u = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\t') {
      out += "\\t";
    } else if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (u < 0x20 || u >= 0x7F) {
      char buffer[8];
      std::snprintf(buffer, sizeof buffer, "\\x%02X", u);
      out += buffer;
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
}

}  // namespace

std::string Dump(const Node* root) {
  if (root == nullptr) return "none";
  std::string out;
  // Explicit stack of (node, next child); a closing text is emitted when a
  // collection's children are done.
  std::vector<std::pair<const Node*, std::size_t>> stack{{root, 0}};
  while (!stack.empty()) {
    auto& [node, next] = stack.back();
    // Zero marks the first visit. An empty collection opens and closes within this one pass.
    if (next == 0) {
      if (!node->Anchor().empty()) {
        out += "&";
        out += node->Anchor();
        out += " ";
      }
      switch (node->kind) {
        case NodeKind::Alias:
          out += "*";
          // An alias shows its name and is not followed, so its target is not written out again.
          out += node->Text();
          break;
        case NodeKind::Scalar:
          node->Tag().AppendTo(out);
          out.push_back(StyleLetter(node->style));
          Quote(out, node->Text());
          break;
        case NodeKind::Sequence:
          node->Tag().AppendTo(out);
          out += "[";
          break;
        case NodeKind::Mapping:
          node->Tag().AppendTo(out);
          out += "{";
          break;
      }
    }
    bool collection = node->kind == NodeKind::Sequence || node->kind == NodeKind::Mapping;
    if (!collection) {
      stack.pop_back();
    } else if (next < node->Children().size()) {
      // A mapping's children alternate key and value: before child 1 comes ": ", before child 2 ",
      // ".
      if (next > 0) out += (node->kind == NodeKind::Mapping && next % 2 == 1) ? ": " : ", ";
      // The index must advance before the push, which may move the stack's storage and leave node
      // and next dangling.
      const Node* child = node->Children()[next++];
      stack.emplace_back(child, 0);
      continue;
    } else {
      out += node->kind == NodeKind::Sequence ? "]" : "}";
      stack.pop_back();
    }
  }
  return out;
}

}  // namespace tvane::recipe::yaml::testing
