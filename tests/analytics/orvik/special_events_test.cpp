// The package's own events and the facade over the core: first open, consent, attribution data,
// engagement, and the package file across starts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "analytics/orvik/internal/event_queue.h"
#include "orvik_fixture.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::analytics::testing {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;

class SpecialEventsTest : public OrvikTest {
 protected:
  // Copies the matching events out of the live core's queue, in queue order, so a result taken
  // earlier can be compared after later logging. It goes through Core(), so a test must call Start
  // first.
  std::vector<internal::StoredEvent> Pending(const std::string& name) const {
    std::vector<internal::StoredEvent> out;
    for (auto& e : OrvikAnalytics::Core()->Queue().PendingEvents()) {
      if (e.EventName == name) out.push_back(e);
    }
    return out;
  }
  // Each test here calls this before Start. Their counts rely on logged events staying in the
  // queue, where Pending can find them.
  void UseOffline() { Utilities::Settings().BaseUrl.clear(); }
};

TEST_F(SpecialEventsTest, FirstOpenIsLoggedOncePerInstallAndSavedAtOnce) {
  UseOffline();
  Start();
  OrvikAnalytics::TrySendFirstOpen();
  OrvikAnalytics::TrySendFirstOpen();
  EXPECT_EQ(Pending("first_open").size(), 1u);
  Stop(false);  // dies before any autosave
  // The count after this restart checks two things. With the flag saved but not the event it would
  // be 0, and with the event saved but not the flag it would be 2.
  Start();
  OrvikAnalytics::TrySendFirstOpen();
  EXPECT_EQ(Pending("first_open").size(), 1u);  // the one saved with the flag, not a second
}

TEST_F(SpecialEventsTest, ThePreferenceOfAnEarlierInstallCountsAsSent) {
  UseOffline();
  // The preference alone must hold back the event, since this test sends no first open of its own
  // before the check.
  prefs.SetInt("HasSentFirstOpenEvent", 1);
  Start();
  OrvikAnalytics::TrySendFirstOpen();
  EXPECT_TRUE(Pending("first_open").empty());
}

TEST_F(SpecialEventsTest, ConsentIsLoggedWhenStatusOrTimeChangesWithAnInvariantTime) {
  UseOffline();
  Start();
  const DateTime t(2026, 11, 2, 8, 30, 0, DateTimeKind::Utc);
  // No consent at the minimum time is what a new install already remembers, so this call is no
  // change and logs nothing.
  OrvikAnalytics::TrySendConsent(false, DateTime::MinValue());
  EXPECT_TRUE(Pending("consent_changed").empty());
  // Three calls give two events: the first changes status and time, the second repeats both, and
  // the third moves the time by one second.
  OrvikAnalytics::TrySendConsent(true, t);
  OrvikAnalytics::TrySendConsent(true, t);
  OrvikAnalytics::TrySendConsent(true, t.AddSeconds(1));
  const auto sent = Pending("consent_changed");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].EventParams.at("has_consent").BoolValue, true);
  EXPECT_EQ(sent[0].EventParams.at("timestamp").StringValue, "2026-11-02T08:30:00.0000000Z");
  // An event takes its user properties at the moment of logging, so finding consent here means the
  // property was set before the event was logged.
  EXPECT_EQ(sent[0].UserProperties->at("consent").BoolValue, true);
}

TEST_F(SpecialEventsTest, AttributionDataIsLoggedWhenItChangesAndSetsTheCampaignProperties) {
  UseOffline();
  Start();
  // Twelve arguments give ten parameters below, because the missing one and the empty one are both
  // left out.
  OrvikAdjustData data("5.0", "id", "net", std::nullopt, "camp", "", "click", "tracker", "tok", "cpi", 0.25, "EUR");
  OrvikAnalytics::SetAdjustCampaignUserProperties(data);
  OrvikAnalytics::SetAdjustCampaignUserProperties(data);
  ASSERT_EQ(Pending("adjust_data").size(), 1u);
  const auto event = Pending("adjust_data")[0];
  std::vector<std::string> params;
  for (const auto& [k, v] : event.EventParams) params.push_back(k);
  // The comparison covers the order of the parameters as well as their names.
  EXPECT_EQ(params, (std::vector<std::string>{"sdk_version", "adid", "network", "campaign", "click_label",
                                               "tracker_name", "tracker_token", "cost_type", "cost_amount",
                                               "cost_currency"}));
  // The properties use other names than the parameters, such as adjust_costAmount for cost_amount.
  // They are already on this event, so they are set before it is logged.
  EXPECT_EQ(event.CampaignProperties->at("adjust_costAmount").DoubleValue, 0.25);
  EXPECT_EQ(event.CampaignProperties->at("adjust_clickLabel").StringValue, "click");

  OrvikAdjustData cheaper = data;
  // One differing field is enough to make the data count as changed.
  cheaper.CostAmount = 0.5;
  OrvikAnalytics::SetAdjustCampaignUserProperties(cheaper);
  EXPECT_EQ(Pending("adjust_data").size(), 2u);
  // The memory survives a restart.
  Stop(true);
  Start();
  OrvikAnalytics::SetAdjustCampaignUserProperties(cheaper);
  // Two means that both queued events came back and that the last data was remembered. Without
  // that memory there would be a third.
  EXPECT_EQ(Pending("adjust_data").size(), 2u);
  EXPECT_TRUE(cheaper.Equals(&cheaper));
  EXPECT_FALSE(cheaper.Equals(nullptr));
}

TEST_F(SpecialEventsTest, EngagementSendsTheMinutePlayedAndTheTimeAwayCapped) {
  UseOffline();
  Start();
  // Just over a minute, so that the event of the first full minute is due but not a second one.
  Seconds(60.1);
  auto sent = Pending("engagement");
  ASSERT_EQ(sent.size(), 1u);
  // The parameter is named seconds but holds milliseconds: one minute is 60000, with 200 of slack
  // for the length of the steps.
  EXPECT_NEAR(static_cast<double>(*sent[0].EventParams.at("seconds").IntValue), 60000.0, 200.0);

  // Goes away and comes back, moving the test clock and the host by the same time, and returns
  // what the newest event reports. It uses EXPECT because ASSERT cannot be used in a function that
  // returns a value.
  auto awayFor = [&](double seconds) {
    const size_t before = Pending("engagement").size();
    fx.host.EnterBackground();
    clock.Advance(seconds);
    fx.host.AdvanceWhileAway(seconds);
    fx.host.ReturnToForeground();
    const auto after = Pending("engagement");
    EXPECT_EQ(after.size(), before + 1) << seconds;
    return *after.back().EventParams.at("seconds").IntValue;
  };
  EXPECT_EQ(awayFor(10), 10000);
  // 300 seconds would be 300000 milliseconds, and the cap cuts that to one minute, 60000.
  EXPECT_EQ(awayFor(300), 60000);
  // A clock that goes back sends nothing.
  const size_t before = Pending("engagement").size();
  clock.Advance(-30);
  OrvikAnalytics::Core()->Engagement().SendEngagementEvent();
  EXPECT_EQ(Pending("engagement").size(), before);
}

TEST_F(SpecialEventsTest, TheFacadeDropsEventsBeforeInitializeAndBuildsOneCore) {
  UseOffline();
  OrvikAnalytics::LogEvent("early");
  EXPECT_FALSE(OrvikAnalytics::IsAvailable());
  auto& core = Start();
  // A second Initialize must leave the existing core in place, otherwise the reference taken from
  // Start would no longer name the current one.
  OrvikAnalytics::Initialize();
  EXPECT_EQ(OrvikAnalytics::Core(), &core);
  OrvikAnalytics::LogEvent("late");
  // The early event was dropped and not held back for the core that came later.
  EXPECT_TRUE(Pending("early").empty());
  const auto late = Pending("late");
  ASSERT_EQ(late.size(), 1u);
  EXPECT_TRUE(late[0].DeviceProperties->contains("device_model"));
  EXPECT_EQ(late[0].UserProperties->at("orvik_id").StringValue, core.OrvikId());
}

TEST_F(SpecialEventsTest, TheIdSurvivesAStartAndAnUnreadableFileStartsAnewKeepingItsBytes) {
  UseOffline();
  const std::string id = Start().OrvikId();
  // 36 characters is the length of a UUID written with its hyphens.
  EXPECT_EQ(id.size(), 36u);
  Stop(true);
  EXPECT_EQ(Start().OrvikId(), id);
  Stop();

  // The stream below is a temporary, so it is closed at the end of its statement and the bytes are
  // in the file before Start reads it.
  const std::string path = Utilities::SaveFilePath();
  { std::ofstream(path, std::ios::binary | std::ios::trunc) << "not a package file"; }
  const std::string fresh = Start().OrvikId();
  EXPECT_NE(fresh, id);
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "cannot be read"));
  // Saving writes a new package file at the same path. The damaged bytes are checked after that,
  // because they must outlive it under their own suffix.
  OrvikAnalytics::Core()->SaveNow();
  std::ifstream damaged(path + std::string(persistence::SaveFile::DamagedFileSuffix), std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(damaged)), {});
  EXPECT_EQ(bytes, "not a package file");
}

TEST_F(SpecialEventsTest, WrongKindsInThePackageFileReadAsDefaultsAndUnknownKeysStay) {
  UseOffline();
  Start();
  OrvikAnalytics::TrySendFirstOpen();
  Stop(true);
  {
    // This handle lives only inside the block, so the test has let go of the file before Start
    // opens the same path.
    std::shared_ptr<persistence::SaveFile> file;
    ASSERT_EQ(persistence::SaveFile::TryLoad(Utilities::SaveFilePath(), file), persistence::SaveError::None);
    // The id is text, so an integer in its place is read as missing and the next start makes a new
    // id.
    file->Root()->Set("OrvikId", int32_t{4});
    file->Root()->Set("Future", std::string("kept"));
    auto special = file->Root()->GetStorageDict("SpecialEventLogger");
    special.Set("LastSentConsentStatus", std::string("yes"));
    ASSERT_EQ(file->Save(), persistence::SaveError::None);
  }
  auto& core = Start();
  EXPECT_EQ(core.OrvikId().size(), 36u);
  // The core has to write the file itself first. Otherwise the check below would find the key from
  // the test's own save and prove nothing about the core keeping it.
  core.SaveNow();
  std::shared_ptr<persistence::SaveFile> file;
  ASSERT_EQ(persistence::SaveFile::TryLoad(Utilities::SaveFilePath(), file), persistence::SaveError::None);
  EXPECT_EQ(file->Root()->Get("Future", std::optional<std::string>()), "kept");
  EXPECT_TRUE(fx.logs.Contains(host::LogLevel::Error, "wrong kind"));
}

}  // namespace
}  // namespace fernwake::analytics::testing
