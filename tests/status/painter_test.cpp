/*
 * Runs a SequencePainter against a terminal made of a string and a number, and compares the exact
 * bytes it sends. The painter reaches the terminal through two callbacks, one that writes and one
 * that tells the width. A test can therefore change the width or refuse writes while the painter
 * is in use.
 */
#include "status/painter.h"

#include <gtest/gtest.h>

#include <string>

namespace tvane::status {
namespace {

struct FakeTerminal {
  std::string written;
  int width = 40;
  bool refuse = false;

  // Both callbacks capture `this`, so the FakeTerminal must outlive the painter and must not be
  // moved meanwhile.
  SequencePainter Painter() {
    return SequencePainter(
        [this](std::string_view bytes) -> MaybeError {
          if (refuse) return Error("write /dev/stderr: Input/output error");
          written += bytes;
          return std::nullopt;
        },
        [this] { return width; });
  }
};

// Each drawing returns to the first column, writes the text and then erases the rest of the row.
// Without that last step the shorter "1s m" would leave "ake" of the earlier text standing.
TEST(SequencePainter, RewritesTheRowInPlaceAndErasesItWhole) {
  FakeTerminal terminal;
  SequencePainter painter = terminal.Painter();
  EXPECT_TRUE(painter.Progress(true));
  EXPECT_TRUE(painter.Show("[1/2] 0s make"));
  EXPECT_TRUE(painter.Show("[1/2] 1s m"));
  EXPECT_TRUE(painter.Erase());
  EXPECT_TRUE(painter.Show("caf\xc3\xa9 \xe4\xb8\xad"));
  EXPECT_TRUE(painter.Progress(false));
  EXPECT_EQ(terminal.written,
            "\x1b]9;4;3;0\x1b\\"
            "\r[1/2] 0s make\x1b[K"
            "\r[1/2] 1s m\x1b[K"
            "\r\x1b[K"
            "\rcaf\xc3\xa9 \xe4\xb8\xad\x1b[K"
            "\x1b]9;4;0;0\x1b\\");
}

// The width is asked for again at each call, so a resized terminal is noticed. A width of 0 means
// unknown and falls back to kDefaultColumns, again less one.
TEST(SequencePainter, LeavesTheLastColumnFree) {
  FakeTerminal terminal;
  SequencePainter painter = terminal.Painter();
  EXPECT_EQ(painter.Columns(), 39);
  terminal.width = 1;
  EXPECT_EQ(painter.Columns(), 0);
  terminal.width = 0;
  EXPECT_EQ(painter.Columns(), kDefaultColumns - 1) << "a terminal that does not tell";
}

TEST(SequencePainter, SaysWhenTheTerminalRefuses) {
  FakeTerminal terminal;
  terminal.refuse = true;
  SequencePainter painter = terminal.Painter();
  EXPECT_FALSE(painter.Show("x"));
  EXPECT_FALSE(painter.Erase());
  EXPECT_FALSE(painter.Progress(true));
  EXPECT_EQ(terminal.written, "");
}

}  // namespace
}  // namespace tvane::status
