#include "host/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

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

// A sink may log and unsubscribe from inside its own call; once removed it hears nothing more,
// while the others keep hearing every entry in the order they were added.
TEST(EngineLog, ASinkMayLogAndLeaveFromItsOwnCallAndHearsNothingAfter) {
  std::vector<std::string> heard;
  int id = 0;
  id = EngineLog::AddSink([&](const LogEntry& e) {
    heard.push_back("first:" + e.text);
    if (e.text == "leave") {
      EngineLog::RemoveSink(id);
      EngineLog::Log("from inside");
    }
  });
  const int second = EngineLog::AddSink([&](const LogEntry& e) { heard.push_back("second:" + e.text); });
  EngineLog::Log("leave");
  EngineLog::Log("after");
  EngineLog::RemoveSink(second);
  EngineLog::Log("unheard");
  EXPECT_EQ(heard, (std::vector<std::string>{"first:leave", "second:from inside", "second:leave", "second:after"}));
}

}  // namespace
}  // namespace host
