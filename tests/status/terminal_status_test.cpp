/*
 * Checks the two decisions made before anything is drawn: whether a status line is wanted at all,
 * and whether the terminal should get the progress mark too. Both are judged from values handed
 * in, so no test has to change the real environment.
 */
#include "status/terminal_status.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "../support/case_name.h"

namespace tvane::status {
namespace {

using Value = std::optional<std::string>;

struct WantedCase {
  std::string name;
  Surroundings surroundings;
  bool wanted;
};

class StatusWantedCases : public ::testing::TestWithParam<WantedCase> {};

TEST_P(StatusWantedCases, OnlyOnATerminalNobodyAskedToKeepPlain) {
  EXPECT_EQ(StatusWanted(GetParam().surroundings), GetParam().wanted);
}

// `{}` stands for a value that is not set. An empty CI value or switch counts the same as an unset
// one, while any other text tried here, even "1", turns the status line off.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusWantedCases,
    ::testing::Values(
        WantedCase{"terminal", {true, "xterm-256color", {}, {}}, true},
        WantedCase{"console_without_term", {true, {}, {}, {}}, true},
        WantedCase{"not_a_terminal", {false, "xterm", {}, {}}, false},
        WantedCase{"dumb_terminal", {true, "dumb", {}, {}}, false},
        WantedCase{"ci_set", {true, "xterm", "true", {}}, false},
        WantedCase{"ci_set_to_anything", {true, "xterm", "1", {}}, false},
        WantedCase{"ci_empty", {true, "xterm", "", {}}, true},
        WantedCase{"switched_off", {true, "xterm", {}, "1"}, false},
        WantedCase{"switch_empty", {true, "xterm", {}, ""}, true}),
    tvane::testing::CaseName());

// Either value is enough alone: the first by not being empty, the second by saying "ON".
TEST(ProgressWanted, OnlyWhereTheTerminalKnowsTheMark) {
  EXPECT_FALSE(ProgressWanted(Value(), Value()));
  EXPECT_TRUE(ProgressWanted(Value("2f7c5e3a-0b1d-4c8e-9f6a-1d2e3f4a5b6c"), Value()));
  EXPECT_FALSE(ProgressWanted(Value(""), Value()));
  EXPECT_TRUE(ProgressWanted(Value(), Value("ON")));
  EXPECT_FALSE(ProgressWanted(Value(), Value("OFF")));
}

}  // namespace
}  // namespace tvane::status
