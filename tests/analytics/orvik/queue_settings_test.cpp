// The queue settings: the shipped prefix, the service's settings answers and what stays in force.

#include <gtest/gtest.h>

#include <string>

#include "analytics/orvik/internal/properties.h"
#include "analytics/orvik/queue_settings.h"
#include "orvik_fixture.h"

namespace fernwake::analytics::testing {
namespace {

using R = host::FakeTransport::Reply;

class QueueSettingsTest : public OrvikTest {};

TEST_F(QueueSettingsTest, AnswersGiveTheSettingsInForce) {
  // The numbers are what is in force after the answer, not what the answer says. Rows that change
  // nothing therefore expect the defaults: 10 s, 1000 and 100.
  struct Case {
    const char* answer;
    bool accepted;
    float interval;
    int32_t maxQueue;
    int32_t chunk;
  };
  // Acceptance depends on the answer being a JSON object, not on its members being usable: the
  // rows whose three members are ignored still return true, while null, an array, broken text and
  // an empty answer return false.
  const Case cases[] = {
      {R"({"chunkSize": 50, "maxQueueLength": 200, "sendIntervalSeconds": 5})", true, 5, 200, 50},
      // A member the answer lacks keeps what is in force (not 0).
      {R"({"maxQueueLength": 200, "sendIntervalSeconds": 5})", true, 5, 200, 100},
      // Below the minimum, or not a whole 32-bit number: that member is ignored.
      {R"({"chunkSize": 0, "maxQueueLength": 0, "sendIntervalSeconds": 0.5})", true, 10, 1000, 100},
      {R"({"chunkSize": 2.5, "maxQueueLength": 99999999999, "sendIntervalSeconds": "5"})", true, 10, 1000, 100},
      {R"({"chunkSize": 1, "other": true})", true, 10, 1000, 1},
      {"null", false, 10, 1000, 100},
      {"[1, 2]", false, 10, 1000, 100},
      {"{not json", false, 10, 1000, 100},
      {"", false, 10, 1000, 100},
  };
  for (const Case& c : cases) {
    // New storage for each row, so that an answer accepted in one cannot carry over into the next.
    // Answers are handed to TryApplyOverrides directly, without a request.
    persistence::SaveObject storage;
    foundation::Routines::RoutineRunner runner(std::make_shared<foundation::Routines::RoutineRunnerStub>());
    OrvikAnalyticsSettings settings;
    settings.TablePrefix = "p";
    internal::Properties properties(storage, runner, settings);
    EXPECT_EQ(properties.TryApplyOverrides(c.answer), c.accepted) << c.answer;
    const auto& q = properties.QueueProperties();
    EXPECT_EQ(q.SendIntervalSeconds.GetValue(), c.interval) << c.answer;
    EXPECT_EQ(q.MaxQueueLength.GetValue(), c.maxQueue) << c.answer;
    EXPECT_EQ(q.ChunkSize.GetValue(), c.chunk) << c.answer;
    runner.Release();
  }
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "[OrvikAnalytics] Failed to parse overrides with exception:"));
}

TEST_F(QueueSettingsTest, TheTablePrefixMustBeGiven) {
  // An empty text, a number, a missing member and a file that is not JSON all end in the same
  // error, so a caller has one failure to handle.
  for (const char* file : {R"({"tablePrefix": ""})", R"({"tablePrefix": 3})", "{}", "garbage"}) {
    try {
      EventQueueHandlerProperties properties(OrvikAnalyticsSettings::Parse(file));
      // Reached when nothing was thrown, which would otherwise let the row pass unnoticed.
      ADD_FAILURE() << file << " was accepted";
    } catch (const InvalidDataError& e) {
      EXPECT_STREQ(e.what(), "The value for 'tablePrefix' is null or empty.") << file;
    }
  }
  EXPECT_EQ(OrvikAnalyticsSettings::Parse(R"({"tablePrefix": "fern"})").TablePrefix, "fern");
}

TEST_F(QueueSettingsTest, TheShippedSettingsFileHasAPrefix) {
  // The fixture's constructor puts a test text in place of the settings file. Without this call,
  // Load would read that text and the test would say nothing about the shipped file.
  host::Resources::ClearOverridesForTesting();
  const auto settings = OrvikAnalyticsSettings::Load();
  ASSERT_TRUE(settings);
  EXPECT_NO_THROW(EventQueueHandlerProperties{*settings});
}

TEST_F(QueueSettingsTest, AnAcceptedAnswerIsKeptAndAppliesAtTheNextStartBeforeTheRequestEnds) {
  fx.http->On("GET", kProperties, R::Answer(200, R"({"chunkSize": 50, "maxQueueLength": 200, "sendIntervalSeconds": 5})"));
  Start();
  // The answer is applied while frames run, so the value is read after stepping.
  Frames(2);
  EXPECT_EQ(OrvikAnalytics::Core()->ServerProperties().QueueProperties().ChunkSize.GetValue(), 50);
  Stop(true);

  // The second start gets no answer and no frame is stepped before the checks, so 50 and 5 can
  // come from nowhere but the data saved by Stop(true).
  fx.http->On("GET", kProperties, R::Stall());
  auto& core = Start();
  EXPECT_EQ(core.ServerProperties().QueueProperties().ChunkSize.GetValue(), 50);
  EXPECT_EQ(core.ServerProperties().QueueProperties().SendIntervalSeconds.GetValue(), 5.0f);
  // The request has a bound: a stalled service does not hold it open.
  ASSERT_FALSE(fx.http->Requests().empty());
  EXPECT_EQ(fx.http->Requests().back().timeoutSeconds, Utilities::RequestTimeoutSeconds);
}

TEST_F(QueueSettingsTest, ARejectedAnswerKeepsTheStoredOne) {
  // Gives one member alone, so 7 differs from the default of 100 and shows later which answer is
  // in force.
  fx.http->On("GET", kProperties, R::Answer(200, R"({"chunkSize": 7})"));
  Start();
  Frames(2);
  Stop(true);
  fx.http->On("GET", kProperties, R::Answer(200, "null"));
  auto& core = Start();
  // Gives the "null" answer time to arrive and be rejected; without these frames the checks would
  // pass on the stored value alone.
  Frames(2);
  EXPECT_EQ(core.ServerProperties().QueueProperties().ChunkSize.GetValue(), 7);
  // The remembered text is still that of the first run, so a rejected answer replaces neither the
  // values in force nor the response they came from.
  EXPECT_EQ(core.ServerProperties().LastResponse(), R"({"chunkSize": 7})");
}

}  // namespace
}  // namespace fernwake::analytics::testing
