// Reading follows RFC 8536; the choice of type for a time follows the C
// library's: before the first transition, or with none, the first type that
// is not daylight time (or the first type when all are); from a transition
// on, its type; at and after the last transition the rule string, when the
// file has one, which is left to the C library.
#include "platform/zone_file.h"

#include <algorithm>
#include <chrono>

namespace tvane::platform {

namespace {

constexpr std::size_t kHeaderSize = 44;

class BigEndianReader {
 public:
  explicit BigEndianReader(std::string_view bytes) : bytes_(bytes) {}

  bool Has(std::size_t count) const { return bytes_.size() - pos_ >= count; }
  std::size_t Position() const { return pos_; }
  std::string_view Rest() const { return bytes_.substr(pos_); }
  void Skip(std::size_t count) { pos_ += count; }
  std::uint8_t Byte() { return static_cast<std::uint8_t>(bytes_[pos_++]); }
  std::uint32_t Word() {
    std::uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | Byte();
    return value;
  }
  std::uint64_t DoubleWord() {
    std::uint64_t high = Word();
    return (high << 32) | Word();
  }

 private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

struct Counts {
  std::uint32_t isut = 0;
  std::uint32_t isstd = 0;
  std::uint32_t leap = 0;
  std::uint32_t time = 0;
  std::uint32_t type = 0;
  std::uint32_t chars = 0;
};

// The header at the reader's position: magic, version, six counts.
std::optional<Counts> readHeader(BigEndianReader& in, char& version) {
  if (!in.Has(kHeaderSize) || in.Rest().substr(0, 4) != "TZif") return std::nullopt;
  in.Skip(4);
  version = static_cast<char>(in.Byte());
  in.Skip(15);
  Counts counts;
  counts.isut = in.Word();
  counts.isstd = in.Word();
  counts.leap = in.Word();
  counts.time = in.Word();
  counts.type = in.Word();
  counts.chars = in.Word();
  return counts;
}

// Bytes of a data block with `timeSize`-byte times.
std::uint64_t blockSize(const Counts& c, std::uint64_t timeSize) {
  return c.time * timeSize + c.time + c.type * std::uint64_t{6} + c.chars + c.leap * (timeSize + 4) + c.isstd +
         c.isut;
}

}  // namespace

std::optional<ZoneFile> ZoneFile::Parse(std::string_view bytes) {
  BigEndianReader in(bytes);
  char version = 0;
  std::optional<Counts> first = readHeader(in, version);
  if (!first || version < '2') return std::nullopt;
  const std::uint64_t firstBlock = blockSize(*first, 4);
  if (!in.Has(firstBlock)) return std::nullopt;
  in.Skip(firstBlock);
  std::optional<Counts> counts = readHeader(in, version);
  if (!counts || version < '2') return std::nullopt;
  const Counts& c = *counts;
  if (c.leap != 0 || c.type == 0 || c.type > 256 || c.chars == 0 || !in.Has(blockSize(c, 8))) return std::nullopt;

  ZoneFile zone;
  zone.transitions_.reserve(c.time);
  for (std::uint32_t i = 0; i < c.time; ++i) zone.transitions_.push_back(static_cast<std::int64_t>(in.DoubleWord()));
  if (!std::is_sorted(zone.transitions_.begin(), zone.transitions_.end())) return std::nullopt;
  zone.typeAt_.reserve(c.time);
  for (std::uint32_t i = 0; i < c.time; ++i) {
    const std::uint8_t type = in.Byte();
    if (type >= c.type) return std::nullopt;
    zone.typeAt_.push_back(type);
  }
  zone.types_.reserve(c.type);
  for (std::uint32_t i = 0; i < c.type; ++i) {
    const auto offset = static_cast<std::int32_t>(in.Word());
    const std::uint8_t daylight = in.Byte();
    const std::uint8_t nameIndex = in.Byte();
    if (daylight > 1 || nameIndex >= c.chars) return std::nullopt;
    zone.types_.push_back(Type{offset, daylight == 1});
  }
  in.Skip(c.chars + c.isstd + c.isut);

  // The footer: a rule string between two line feeds, which may be empty.
  const std::string_view footer = in.Rest();
  if (footer.size() < 2 || footer.front() != '\n') return std::nullopt;
  const std::size_t end = footer.find('\n', 1);
  if (end == std::string_view::npos) return std::nullopt;
  zone.hasRule_ = end > 1;
  return zone;
}

std::optional<std::int32_t> ZoneFile::OffsetAt(std::int64_t unixSeconds) const {
  if (transitions_.empty() || unixSeconds < transitions_.front()) {
    auto standard = std::find_if(types_.begin(), types_.end(), [](const Type& t) { return !t.daylight; });
    return standard != types_.end() ? standard->offset : types_.front().offset;
  }
  if (unixSeconds >= transitions_.back() && hasRule_) return std::nullopt;
  // The last transition at or before the time.
  const auto after = std::upper_bound(transitions_.begin(), transitions_.end(), unixSeconds);
  return types_[typeAt_[static_cast<std::size_t>(after - transitions_.begin()) - 1]].offset;
}

CivilTime CivilTimeAt(std::int64_t unixSeconds, std::int32_t offsetSeconds) {
  using namespace std::chrono;
  const sys_seconds local{seconds{unixSeconds + offsetSeconds}};
  const sys_days day = floor<days>(local);
  const year_month_day date{day};
  const hh_mm_ss<seconds> time{local - day};
  return CivilTime{static_cast<int>(date.year()),
                   static_cast<int>(static_cast<unsigned>(date.month())),
                   static_cast<int>(static_cast<unsigned>(date.day())),
                   static_cast<int>(time.hours().count()),
                   static_cast<int>(time.minutes().count()),
                   static_cast<int>(time.seconds().count()),
                   offsetSeconds};
}

}  // namespace tvane::platform
