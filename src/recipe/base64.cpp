/*
 * Decodes in one pass: a table built at compile time turns each character into a sextet or a
 * marker, four sextets at a time become three bytes, and a padded last group is settled after the
 * loop.
 */
#include "recipe/base64.h"

#include <array>
#include <cstdint>

namespace tvane::recipe {

namespace {

// The markers lie above 63, the largest sextet, so one table byte can hold either.
constexpr std::uint8_t kInvalid = 0xFF;
constexpr std::uint8_t kPad = 0xFE;
constexpr std::uint8_t kSkip = 0xFD;

constexpr std::array<std::uint8_t, 256> makeTable() {
  std::array<std::uint8_t, 256> table{};
  for (auto& v : table) v = kInvalid;
  constexpr std::string_view alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  for (std::size_t i = 0; i < alphabet.size(); ++i) {
    table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::uint8_t>(i);
  }
  table['='] = kPad;
  table['\n'] = kSkip;
  table['\r'] = kSkip;
  return table;
}

constexpr std::array<std::uint8_t, 256> kTable = makeTable();

}  // namespace

std::optional<std::string> DecodeBase64(std::string_view text) {
  std::string out;
  out.reserve(text.size() / 4 * 3);
  std::uint32_t group = 0;
  int filled = 0;   // sextets in the current group of four
  int padding = 0;  // "=" seen; only more "=" may follow
  for (char ch : text) {
    std::uint8_t v = kTable[static_cast<unsigned char>(ch)];
    if (v == kSkip) continue;
    if (v == kInvalid) return std::nullopt;
    if (v == kPad) {
      // Padding completes a group that holds two or three sextets.
      if (filled + padding < 2) return std::nullopt;
      ++padding;
      if (filled + padding > 4) return std::nullopt;
      continue;
    }
    if (padding > 0) return std::nullopt;
    group = (group << 6) | v;
    if (++filled == 4) {
      out.push_back(static_cast<char>(group >> 16));
      out.push_back(static_cast<char>((group >> 8) & 0xFF));
      out.push_back(static_cast<char>(group & 0xFF));
      group = 0;
      filled = 0;
    }
  }
  if (padding > 0) {
    // The first "=" fails after fewer than two sextets, so `filled` is 2 or 3 here; "TQ=" fails
    // because 2 + 1 is not 4.
    if (filled + padding != 4) return std::nullopt;
    if (filled == 2) {
      // Two sextets hold 12 bits, of which the low 4 are dropped: "TQ==" gives 19 * 64 + 16 =
      // 1232, and 1232 >> 4 is 77, "M".
      out.push_back(static_cast<char>(group >> 4));
    } else {
      // Three sextets hold 18 bits: two bytes, and 2 low bits dropped.
      out.push_back(static_cast<char>(group >> 10));
      out.push_back(static_cast<char>((group >> 2) & 0xFF));
    }
  } else if (filled != 0) {
    return std::nullopt;
  }
  return out;
}

}  // namespace tvane::recipe
