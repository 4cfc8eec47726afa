// Resolution of plain scalars by the YAML 1.1 kinds the recipe format keeps:
// null, bool, float, timestamp, int, else str. Every check walks the text in
// place; numbers are never converted, only measured against their ranges.
#include "recipe/yaml/resolve.h"

#include <cstdint>

namespace tvane::recipe::yaml {

namespace {

using tags::kBool;
using tags::kFloat;
using tags::kInt;
using tags::kNull;
using tags::kStr;
using tags::kTimestamp;

// The smallest decimal value that rounds to infinity as a double,
// 2^1024 - 2^970, which has 309 digits before the point.
constexpr std::string_view kDoubleOverflowDigits =
    "1797693134862315807937289714053034150799341327100378269361737789804449682927647509466490179775872070"
    "9633028641669288791094655554785194040263065748867150582068190890200070838367627385484581771153176447"
    "5730270069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904"
    "174497792";
constexpr std::int64_t kDoubleOverflowExponent = 309;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isNullText(std::string_view t) {
  return t.empty() || t == "~" || t == "null" || t == "Null" || t == "NULL";
}

bool isBoolText(std::string_view t) {
  return t == "true" || t == "True" || t == "TRUE" || t == "false" || t == "False" || t == "FALSE";
}

bool isFloatName(std::string_view t) {
  if (t == ".nan" || t == ".NaN" || t == ".NAN") return true;
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) t.remove_prefix(1);
  return t == ".inf" || t == ".Inf" || t == ".INF";
}

// Reads a text one character at a time, passing over "_" when the rows that
// drop underscores ask for it.
class Cursor {
 public:
  Cursor(std::string_view text, bool skipUnderscores) : text_(text), skip_(skipUnderscores) {}

  // The next character, or '\0' at the end (a NUL never reaches a scalar).
  char Peek() {
    while (skip_ && pos_ < text_.size() && text_[pos_] == '_') ++pos_;
    return pos_ < text_.size() ? text_[pos_] : '\0';
  }
  void Next() { ++pos_; }
  bool AtEnd() {
    Peek();
    return pos_ >= text_.size();
  }

 private:
  std::string_view text_;
  bool skip_;
  std::size_t pos_ = 0;
};

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

struct IntegerCheck {
  bool integer = false;
  bool fitsSigned = false;
};

// Decimal, 0x, 0o, bare leading 0 (octal) or 0b, each with an optional sign,
// within [-2^63, 2^64 - 1] once underscores are gone.
IntegerCheck checkInteger(std::string_view text) {
  Cursor c(text, true);
  bool negative = false;
  if (c.Peek() == '+' || c.Peek() == '-') {
    negative = c.Peek() == '-';
    c.Next();
  }
  int base = 10;
  if (c.Peek() == '0') {
    c.Next();
    char p = c.Peek();
    if (p == 'x' || p == 'X') {
      base = 16;
      c.Next();
    } else if (p == 'o' || p == 'O') {
      base = 8;
      c.Next();
    } else if (p == 'b' || p == 'B') {
      base = 2;
      c.Next();
    } else if (c.AtEnd()) {
      return {true, true};
    } else {
      base = 8;
    }
  }
  std::uint64_t value = 0;
  bool any = false;
  while (!c.AtEnd()) {
    int d = digitValue(c.Peek());
    if (d >= base) return {};
    std::uint64_t b = static_cast<std::uint64_t>(base);
    if (value > (UINT64_MAX - static_cast<std::uint64_t>(d)) / b) return {};
    value = value * b + static_cast<std::uint64_t>(d);
    any = true;
    c.Next();
  }
  if (!any) return {};
  constexpr std::uint64_t kSignedLimit = std::uint64_t{1} << 63;
  if (negative) {
    if (value > kSignedLimit) return {};
    return {true, true};
  }
  return {true, value < kSignedLimit};
}

// Whether the significant digits (leading zeros gone) of the number written
// in `text` reach the overflow boundary; the value has exponent 309.
bool reachesOverflowDigits(std::string_view text) {
  std::size_t k = 0;
  bool started = false;
  for (char ch : text) {
    if (ch == 'e' || ch == 'E') break;
    if (!isDigit(ch)) continue;
    if (!started && ch == '0') continue;
    started = true;
    // Equal so far and longer: at least the boundary.
    if (k == kDoubleOverflowDigits.size()) return true;
    if (ch != kDoubleOverflowDigits[k]) return ch > kDoubleOverflowDigits[k];
    ++k;
  }
  return k == kDoubleOverflowDigits.size();
}

// The number pattern ^[-+]?(\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?$
// with a value that does not round to infinity. Underflow to zero is in range.
bool checkFloat(std::string_view text, bool skipUnderscores) {
  Cursor c(text, skipUnderscores);
  if (c.Peek() == '+' || c.Peek() == '-') c.Next();
  std::int64_t intDigits = 0;
  std::int64_t leadingZeros = 0;
  bool significant = false;
  auto countDigit = [&](char d, bool beforePoint) {
    if (beforePoint) ++intDigits;
    if (!significant) {
      if (d == '0') {
        ++leadingZeros;
      } else {
        significant = true;
      }
    }
  };
  bool anyDigit = false;
  while (isDigit(c.Peek())) {
    countDigit(c.Peek(), true);
    anyDigit = true;
    c.Next();
  }
  if (c.Peek() == '.') {
    c.Next();
    bool fraction = false;
    while (isDigit(c.Peek())) {
      countDigit(c.Peek(), false);
      fraction = true;
      c.Next();
    }
    if (!anyDigit && !fraction) return false;
  } else if (!anyDigit) {
    return false;
  }
  std::int64_t exponent = 0;
  if (c.Peek() == 'e' || c.Peek() == 'E') {
    c.Next();
    bool negative = false;
    if (c.Peek() == '+' || c.Peek() == '-') {
      negative = c.Peek() == '-';
      c.Next();
    }
    if (!isDigit(c.Peek())) return false;
    while (isDigit(c.Peek())) {
      // Saturates far beyond any exponent a double can reach.
      if (exponent < 1'000'000'000) exponent = exponent * 10 + (c.Peek() - '0');
      c.Next();
    }
    if (negative) exponent = -exponent;
  }
  if (!c.AtEnd()) return false;
  if (!significant) return true;
  // The value is 0.d1d2... times 10^scale with d1 the first non-zero digit.
  std::int64_t scale = intDigits - leadingZeros + exponent;
  if (scale < kDoubleOverflowExponent) return true;
  if (scale > kDoubleOverflowExponent) return false;
  return !reachesOverflowDigits(text);
}

// Reads 1 to `most` digits as a number.
bool readNumber(std::string_view t, std::size_t& i, std::size_t fewest, std::size_t most, int& out) {
  std::size_t start = i;
  out = 0;
  while (i < t.size() && i - start < most && isDigit(t[i])) out = out * 10 + (t[i++] - '0');
  return i - start >= fewest;
}

// readNumber, then `separator`, which is taken too.
bool readNumberThen(std::string_view t, std::size_t& i, std::size_t fewest, std::size_t most, int& out,
                    char separator) {
  if (!readNumber(t, i, fewest, most, out) || i >= t.size() || t[i] != separator) return false;
  ++i;
  return true;
}

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeapYear(y) ? 29 : kDays[m - 1];
}

// yyyy-m-d, alone, or with "T"/"t" and h:m:s[.f] and a zone (Z or +hh:mm),
// or with one space and h:m:s[.f]; the fields must name a real moment.
bool checkTimestamp(std::string_view t) {
  std::size_t i = 0;
  int year = 0, month = 0, day = 0;
  if (!readNumberThen(t, i, 4, 4, year, '-') || !readNumberThen(t, i, 1, 2, month, '-')) return false;
  if (!readNumber(t, i, 1, 2, day)) return false;
  if (month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) return false;
  if (i == t.size()) return true;
  bool zoned = t[i] == 'T' || t[i] == 't';
  if (!zoned && t[i] != ' ') return false;
  ++i;
  int hour = 0, minute = 0, second = 0;
  if (!readNumberThen(t, i, 1, 2, hour, ':') || !readNumberThen(t, i, 1, 2, minute, ':')) return false;
  if (!readNumber(t, i, 1, 2, second)) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  if (i < t.size() && t[i] == '.') {
    std::size_t start = ++i;
    while (i < t.size() && isDigit(t[i])) ++i;
    if (i == start) return false;
  }
  if (!zoned) return i == t.size();
  if (i == t.size()) return false;
  if (t[i] == 'Z') return i + 1 == t.size();
  if (t[i] != '+' && t[i] != '-') return false;
  ++i;
  int zoneHour = 0, zoneMinute = 0;
  if (!readNumberThen(t, i, 2, 2, zoneHour, ':') || !readNumber(t, i, 2, 2, zoneMinute) || i != t.size()) return false;
  return zoneHour <= 23 && zoneMinute <= 59;
}

bool looksLikeTimestamp(std::string_view t) {
  return t.size() >= 5 && isDigit(t[0]) && isDigit(t[1]) && isDigit(t[2]) && isDigit(t[3]) && t[4] == '-';
}

}  // namespace

Resolution ResolveScalar(std::string_view text, bool withTimestamp) {
  if (text.empty()) return {&kNull};
  char first = text[0];
  switch (first) {
    case '~':
    case 'n':
    case 'N':
      if (isNullText(text)) return {&kNull};
      return {&kStr};
    case 't':
    case 'T':
    case 'f':
    case 'F':
      if (isBoolText(text)) return {&kBool};
      return {&kStr};
    case '.':
      if (isFloatName(text) || checkFloat(text, false)) return {&kFloat};
      return {&kStr};
    default:
      break;
  }
  if (!isDigit(first) && first != '+' && first != '-') return {&kStr};
  if (isFloatName(text)) return {&kFloat};
  if (withTimestamp && looksLikeTimestamp(text) && checkTimestamp(text)) return {&kTimestamp};
  if (IntegerCheck i = checkInteger(text); i.integer) return {&kInt, i.fitsSigned};
  if (checkFloat(text, true)) return {&kFloat};
  return {&kStr};
}

const std::string_view& ResolvePlain(std::string_view text) { return *ResolveScalar(text, true).kind; }

}  // namespace tvane::recipe::yaml
