#include "host/core/log.h"

#include <gtest/gtest.h>

namespace host {
namespace {

TEST(EngineLog, CaptureRecordsEveryLevelInOrder) {
  LogCapture capture;
  EngineLog::Log("a");
  EngineLog::Warning("b");
  EngineLog::Error("c");
  EngineLog::Exception("d");
  auto entries = capture.Entries();
  ASSERT_EQ(entries.size(), 4u);
  EXPECT_EQ(entries[0].level, LogLevel::Log);
  EXPECT_EQ(entries[3].level, LogLevel::Exception);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "c"));
  EXPECT_FALSE(capture.Contains(LogLevel::Error, "a"));
}

}  // namespace
}  // namespace host
