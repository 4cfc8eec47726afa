// How the status line reaches the terminal. A terminal that takes
// sequences gets the row rewritten in place with a return, the text and
// "erase to the end of the row", which leaves the cursor at the row's start,
// where the next log line then begins; a Windows console without them gets
// the text written into the cursor's row of its screen buffer.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "error.h"

namespace tvane::status {

class Painter {
 public:
  virtual ~Painter() = default;
  // The columns the status text may take now; 0: none.
  virtual int Columns() = 0;
  // Each returns false when the terminal refused the write.
  virtual bool Show(std::string_view text) = 0;  // replaces what was shown
  virtual bool Erase() = 0;                      // leaves the row empty
  // The terminal's own progress mark (ESC ] 9 ; 4, in Windows Terminal and
  // a few others): busy without a known share, or none.
  virtual bool Progress(bool busy) = 0;
};

// The sequences, as plain text.
std::string ShowSequence(std::string_view text);
inline constexpr std::string_view kEraseSequence = "\r\x1b[K";
inline constexpr std::string_view kProgressBusySequence = "\x1b]9;4;3;0\x1b\\";
inline constexpr std::string_view kProgressClearSequence = "\x1b]9;4;0;0\x1b\\";

// Columns assumed when the terminal does not tell its width.
inline constexpr int kDefaultColumns = 80;

class SequencePainter final : public Painter {
 public:
  using Write = std::function<MaybeError(std::string_view)>;
  using Width = std::function<int()>;
  // Standard error through the platform layer.
  SequencePainter();
  SequencePainter(Write write, Width width) : write_(std::move(write)), width_(std::move(width)) {}

  // The terminal's width less one: some terminals move to the next row as
  // soon as the last column is written.
  int Columns() override;
  bool Show(std::string_view text) override;
  bool Erase() override;
  bool Progress(bool busy) override;

 private:
  Write write_;
  Width width_;
};

// A Windows console without sequences, through the platform layer.
class ConsoleRowPainter final : public Painter {
 public:
  // The row is the screen buffer's, written cell by cell: it cannot wrap,
  // so the whole width is the status line's.
  int Columns() override;
  bool Show(std::string_view text) override;
  bool Erase() override;
  // Such a console has no progress mark.
  bool Progress(bool) override { return true; }
};

}  // namespace tvane::status
