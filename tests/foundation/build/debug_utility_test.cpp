/*
 * Captures the log while a tagged logger writes, then checks level and text of each entry. The tag
 * given at construction is put in brackets before each message, and the level comes from the
 * method called or from the log type passed in.
 */
#include "foundation/build/debug_utility.h"

#include <gtest/gtest.h>

#include "host/core/log.h"

namespace fernwake::foundation {
namespace {

using host::LogLevel;

TEST(DebugUtility, WritesTaggedLinesAtTheirLevel) {
  host::LogCapture log;
  const DebugUtility debug("Ads");
  debug.Log("ready");
  debug.LogWarning("slow");
  debug.LogError("failed");
  const auto entries = log.Entries();
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].level, LogLevel::Log);
  EXPECT_EQ(entries[0].text, "[Ads] ready");
  EXPECT_EQ(entries[1].level, LogLevel::Warning);
  EXPECT_EQ(entries[1].text, "[Ads] slow");
  EXPECT_EQ(entries[2].level, LogLevel::Error);
  EXPECT_EQ(entries[2].text, "[Ads] failed");
}

TEST(DebugUtility, LogTypeChoosesTheLevelAndInfoAndAssertWriteNothing) {
  // An empty level marks a type that writes nothing. Exception shares the Error level, and passing
  // the Log type explicitly is silent although Log with a message alone does write.
  const struct {
    LogType type;
    std::optional<LogLevel> level;
  } cases[] = {{LogType::Warning, LogLevel::Warning},
               {LogType::Error, LogLevel::Error},
               {LogType::Exception, LogLevel::Error},
               {LogType::Log, std::nullopt},
               {LogType::Assert, std::nullopt}};
  const DebugUtility debug("Pkg");
  for (const auto& c : cases) {
    // A new capture for each case keeps entries of earlier cases out of the count.
    host::LogCapture log;
    debug.Log("m", c.type);
    const auto entries = log.Entries();
    if (!c.level) {
      EXPECT_TRUE(entries.empty()) << static_cast<int>(c.type);
      continue;
    }
    // The assert guards the index below: without an entry, entries[0] would read past the end.
    ASSERT_EQ(entries.size(), 1u) << static_cast<int>(c.type);
    EXPECT_EQ(entries[0].level, *c.level);
    EXPECT_EQ(entries[0].text, "[Pkg] m");
  }
}

}  // namespace
}  // namespace fernwake::foundation
