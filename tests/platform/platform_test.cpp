#include <gtest/gtest.h>

#include "platform/platform.h"

namespace tvane::platform {
namespace {

TEST(ReadWholeFile, EmptyPathFailsAsNotFoundWithoutAskingTheSystem) {
  const FileContent content = ReadWholeFile("");
  ASSERT_TRUE(content.failure.has_value());
  EXPECT_EQ(content.failure->step, FileReadFailure::Step::Open);
  EXPECT_EQ(content.failure->systemText, SystemErrorText(FileNotFoundCode()));
}

}  // namespace
}  // namespace tvane::platform
