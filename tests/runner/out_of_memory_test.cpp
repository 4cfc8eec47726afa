// A recipe line that does not fit in memory fails alone: its error line is
// logged and the next line runs.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../support/allocation_limit.h"
#include "platform/platform.h"
#include "runner/runner.h"

namespace tvane::runner {
namespace {

TEST(ExecCommand, ALineTooLargeForMemoryFailsAndTheNextOneRuns) {
  const std::string huge = "echo " + std::string(2 * 1024 * 1024, 'x');
  ::testing::internal::CaptureStderr();
  MaybeError hugeFailure;
  {
    testing::ScopedAllocationLimit limit(1024 * 1024);
    hugeFailure = ExecCommand(huge);
  }
  const MaybeError nextFailure = ExecCommand("echo after");
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(hugeFailure, Error(platform::OutOfMemoryText()));
  EXPECT_FALSE(nextFailure.has_value());
  EXPECT_THAT(log, ::testing::HasSubstr("level=error msg=\"" + platform::OutOfMemoryText() + "\"\n"));
  EXPECT_THAT(log, ::testing::HasSubstr("msg=\"o comando executado é echo after\"\n"));
  EXPECT_THAT(log, ::testing::HasSubstr("msg=\"after\\"));
}

}  // namespace
}  // namespace tvane::runner
