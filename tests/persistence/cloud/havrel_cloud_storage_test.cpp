/*
 * Runs the cloud storage against a fake server and a test clock, and checks how saving,
 * downloading and uploading depend on one another. A save stamps ids and a time into the root, a
 * download compares them with the cloud save and keeps a result, and an upload goes out only after
 * an answered download for the signed-in account with no question open. The fake takes its answers
 * from a queue filled before Pull; with the queue empty the request stays pending until the test
 * answers or fails it. That lets a test look at the state while a request is still running.
 */
#include "persistence/cloud/havrel_cloud_storage.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>

#include "cloud_fakes.h"
#include "host/core/log.h"
#include "persistence/storage/migrator.h"

namespace fernwake::persistence {
namespace {

using foundation::DateTime;
using foundation::DateTimeKind;
using host::LogLevel;
using testing::CloudFixture;
using testing::CloudSave;
using testing::Found;
using testing::NotFound;
using S = ConflictSolution;

// Accepts lowercase hex digits in groups of 8-4-4-4-12 only; uppercase digits or braces fail.
bool IsGuid(const std::string& text) {
  static const std::regex pattern("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$");
  return std::regex_match(text, pattern);
}

// Keeps a missing key apart from a stored empty text, which Get with its empty default would
// report alike.
std::optional<std::string> Text(const StorageDictionary& root, std::string_view key) {
  if (!root.Contains(key)) return std::nullopt;
  return root.Get<std::string>(key, std::string());
}

// A cloud save of the same account and lineage that this device uploaded last, at the local time.
HavrelCloudSaveData SameLineage(CloudFixture& fx, const std::string& owner = "A") {
  // Reads the local ids and time at the moment of the call, so it belongs after the Serialize that
  // makes them. A later save gets a new state id, and this data would no longer match it.
  HavrelCloudSaveData data = CloudSave(owner, fx.cloud->SaveGuid());
  data.DeviceLastPushedSaveStateGuid = fx.cloud->GetLocalGameState().LocalSaveStateGuid;
  data.PushedTimeStampMillis = DateTimeToUnixMillis(fx.cloud->UTCSaveTime());
  return data;
}

// Keeps the raised results in order. The handler captures this object's address, so the log must
// stay in place for as long as the storage can raise the event.
struct EventLog {
  explicit EventLog(HavrelCloudStorage& cloud) {
    cloud.ConflictResolutionCompleteEvent.Subscribe([this](ConflictSolution s) { raised.push_back(s); });
  }
  std::vector<ConflictSolution> raised;
};

TEST(HavrelCloudStorageTest, LineageGuidIsMadeAtLoadAndKeptFromTheFirstSave) {
  CloudFixture fx;
  const std::string first = fx.cloud->SaveGuid();
  EXPECT_TRUE(IsGuid(first)) << first;
  EXPECT_EQ(fx.reportedSaveGuids, std::vector<std::string>{first});
  // At load the id exists in memory only; the first save writes it to the root.
  EXPECT_FALSE(fx.Root().Contains("SaveGuid"));
  // With no stored time the load takes the clock's time, but the state id stays absent. That
  // absence tells a game that was never saved from one that was.
  EXPECT_EQ(fx.cloud->UTCSaveTime(), fx.clock.UtcNow());
  EXPECT_FALSE(fx.cloud->GetLocalGameState().LocalSaveStateGuid.has_value());

  // Loaded again before any save: another lineage.
  fx.Reload();
  EXPECT_NE(fx.cloud->SaveGuid(), first);

  fx.cloud->Serialize();
  const std::string kept = fx.cloud->SaveGuid();
  EXPECT_EQ(Text(fx.Root(), "SaveGuid"), kept);
  fx.Reload();
  EXPECT_EQ(fx.cloud->SaveGuid(), kept);
}

TEST(HavrelCloudStorageTest, EverySaveStampsANewStateAtTheTrustedTime) {
  CloudFixture fx;
  fx.cloud->Serialize();
  const auto state1 = Text(fx.Root(), "SaveStateGuid");
  const DateTime time1 = fx.clock.UtcNow();
  ASSERT_TRUE(state1 && IsGuid(*state1));
  EXPECT_EQ(fx.Root().GetDateTime("SaveTimeTicks", DateTime()), time1);

  fx.clock.Advance(5);
  // Nothing in the game changed since the first save, so the new id marks the act of saving and
  // not a difference in content.
  fx.cloud->Serialize();
  const auto state2 = Text(fx.Root(), "SaveStateGuid");
  EXPECT_NE(state1, state2);
  EXPECT_EQ(fx.Root().GetDateTime("SaveTimeTicks", DateTime()), fx.clock.UtcNow());
  EXPECT_EQ(fx.cloud->UTCSaveTime(), fx.clock.UtcNow());
  EXPECT_EQ(fx.cloud->GetLocalGameState().LocalSaveStateGuid, state2);

  // Read back as they were stored.
  fx.Reload();
  EXPECT_EQ(fx.cloud->GetLocalGameState().LocalSaveStateGuid, state2);
  EXPECT_EQ(fx.cloud->UTCSaveTime(), fx.clock.UtcNow());
}

TEST(HavrelCloudStorageTest, SigningFollowsTheAccountUnlessAConflictIsOpen) {
  CloudFixture fx;
  fx.server.SignIn("A");
  fx.cloud->Serialize();
  EXPECT_EQ(Text(fx.Root(), "UserId"), "A");

  // Signed out: the root loses the signature, the in-memory id keeps it until the next load.
  fx.server.SignOut();
  fx.cloud->Serialize();
  EXPECT_FALSE(fx.Root().Contains("UserId"));
  EXPECT_EQ(fx.cloud->GetLocalGameState().SignedUserId, "A");
  fx.Reload();
  EXPECT_FALSE(fx.cloud->GetLocalGameState().SignedUserId.has_value());

  // With an open question the save may not be the account's: the signature stays as it is.
  fx.server.SignIn("A");
  fx.cloud->Serialize();
  // The same account with another lineage resolves to AskPlayer, which is the open question this
  // part needs.
  fx.server.scriptedAnswers.push_back(Found(CloudSave("A", "other-lineage")));
  fx.cloud->Pull();
  ASSERT_EQ(fx.cloud->LastResolutionResult(), S::AskPlayer);
  fx.server.SignIn("B");
  fx.cloud->Serialize();
  // B is signed in during this save, yet the root still carries A, because signing it for B would
  // claim a save whose owner is undecided.
  EXPECT_EQ(Text(fx.Root(), "UserId"), "A");
}

// Both stamps hold the wrong type. Each is logged as one error and then treated as missing, so the
// load makes a new lineage id and takes the clock's time.
TEST(HavrelCloudStorageTest, DamagedStampsReadAsAbsent) {
  CloudFixture fx;
  // The dictionary is a handle to the stored tree, not a copy, so the values set here are what
  // Reload finds.
  StorageDictionary root = fx.Root();
  root.Set("SaveGuid", int32_t{7});
  root.Set("SaveTimeTicks", std::string("x"));
  // Starts after the fixture's own first load, so the two errors counted below come from Reload
  // alone.
  host::LogCapture log;
  fx.Reload();
  EXPECT_TRUE(IsGuid(fx.cloud->SaveGuid()));
  EXPECT_EQ(fx.cloud->UTCSaveTime(), fx.clock.UtcNow());
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
}

TEST(HavrelCloudStorageTest, PushSendsTheRootWhenEverythingAllows) {
  CloudFixture fx;
  fx.SignedInAndPulled();
  // This save gives the game its first state id, which the upload then carries.
  fx.cloud->Serialize();
  ASSERT_TRUE(fx.cloud->IsAllowedToPush());
  fx.cloud->TryPush(27);
  ASSERT_EQ(fx.server.pushes.size(), 1u);
  const auto& push = fx.server.pushes[0];
  // The same state id travels three times: as the save's own id, as the one this device pushed
  // last, and as a separate argument. A later download that still finds it as last pushed can
  // resolve to PickLocal.
  const auto stateGuid = fx.cloud->GetLocalGameState().LocalSaveStateGuid;
  EXPECT_EQ(push.state.SaveGame, StorageController::StorageToString(fx.Root()));
  EXPECT_EQ(push.state.UserId, "A");
  EXPECT_EQ(push.state.DisplayName, "Player");
  EXPECT_EQ(push.state.SaveGuid, fx.cloud->SaveGuid());
  EXPECT_EQ(push.state.SaveStateGuid, stateGuid);
  EXPECT_EQ(push.state.DeviceLastPushedSaveStateGuid, stateGuid);
  EXPECT_EQ(push.saveStateGuid, stateGuid);
  EXPECT_EQ(push.deviceId, "device-1");
  EXPECT_EQ(push.state.UTCSaveTime(), fx.clock.UtcNow());
  EXPECT_EQ(push.state.PlayerLevel, 27);
  EXPECT_EQ(push.state.GameVersionText, "1.8.6");
  EXPECT_TRUE(push.state.DownloadUrl.empty());
  EXPECT_TRUE(push.state.IsCompressed);
  // The fake answers uploads at once by default, so the upload is already finished when TryPush
  // returns.
  EXPECT_FALSE(fx.cloud->IsPushing());
}

// Each case breaks one condition for uploading. TryPush must then do nothing and say nothing: no
// request and no log entry, since being held back is a normal state and not an error.
TEST(HavrelCloudStorageTest, PushIsHeldBack) {
  struct Case {
    const char* name;
    // True signs in and completes a download first, so that only the arranged condition can hold
    // the push back. The false cases are about that download missing or failing.
    bool pulledFirst;
    std::function<void(CloudFixture&)> arrange;
  };
  const Case cases[] = {
      {"while a download runs", true, [](CloudFixture& fx) { fx.cloud->Pull(); }},
      {"while an upload runs", true,
       [](CloudFixture& fx) {
         fx.server.pushAnswersAtOnce = false;
         fx.cloud->TryPush(1);
         // Forgets the upload that is still running, so the check for no pushes sees only the
         // second TryPush.
         fx.server.pushes.clear();
       }},
      {"with an open conflict", true,
       [](CloudFixture& fx) {
         fx.server.scriptedAnswers.push_back(Found(CloudSave("A", "other-lineage")));
         fx.cloud->Pull();
       }},
      {"after a failed save", true,
       [](CloudFixture& fx) {
         // Has to be planned before Save, whose failed write is what blocks the upload.
         fx.files.Plan().FailAlways(host::FileOp::Write, host::FaultKind::DiskFull);
         fx.controller->Save();
       }},
      {"while signed out", true, [](CloudFixture& fx) { fx.server.SignOut(); }},
      {"signed in without a download", false, [](CloudFixture& fx) { fx.server.SignIn("A"); }},
      {"when the download failed", false,
       [](CloudFixture& fx) {
         fx.server.SignIn("A");
         fx.cloud->Pull();
         // Nothing was scripted for this Pull, so it is still pending until it is failed here.
         fx.server.Fail({static_cast<HavrelAPIResponseCode>(0), "connection lost"});
       }},
      {"when the download answered with an error code", false,
       [](CloudFixture& fx) {
         fx.server.SignIn("A");
         // The request itself succeeds, but an error code in the answer does not count as a
         // completed download and leaves uploads locked.
         fx.server.scriptedAnswers.push_back(HavrelGetCloudStorageResponse{static_cast<HavrelAPIResponseCode>(99), "",
                                                                           std::nullopt});
         fx.cloud->Pull();
       }},
      {"after switching to an account not yet downloaded", true, [](CloudFixture& fx) { fx.server.SignIn("B"); }},
      {"after signing out and in again", true,
       [](CloudFixture& fx) {
         // The same account comes back, yet the earlier download no longer counts. The cloud save
         // may have changed in between, so a new download has to come first.
         fx.server.SignOut();
         fx.server.SignIn("A");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloudFixture fx;
    if (c.pulledFirst) fx.SignedInAndPulled();
    // Makes sure there is a saved state to upload; otherwise a push could be missing for that
    // reason instead of the arranged one.
    fx.cloud->Serialize();
    c.arrange(fx);
    // Opened after arranging, because the arranged failures may log entries of their own.
    host::LogCapture log;
    fx.cloud->TryPush(5);
    EXPECT_TRUE(fx.server.pushes.empty());
    EXPECT_FALSE(fx.cloud->IsAllowedToPush());
    EXPECT_EQ(log.Entries().size(), 0u);
  }
}

TEST(HavrelCloudStorageTest, FailedPushIsLoggedAndTheNextSavePushesAgain) {
  CloudFixture fx;
  fx.SignedInAndPulled();
  // Holds the upload open, so the test can see IsPushing as true and choose the answer itself.
  fx.server.pushAnswersAtOnce = false;
  fx.cloud->TryPush(3);
  ASSERT_EQ(fx.server.pushes.size(), 1u);
  EXPECT_TRUE(fx.cloud->IsPushing());
  fx.server.pushes[0].onError({static_cast<HavrelAPIResponseCode>(500), "down"});
  ASSERT_EQ(fx.server.loggedErrors.size(), 1u);
  EXPECT_EQ(fx.server.loggedErrors[0].context, "HavrelCloudStorage");
  EXPECT_EQ(fx.server.loggedErrors[0].message, "Failed to push cloud storage.");
  EXPECT_FALSE(fx.cloud->IsPushing());
  // A second answer to the same upload is ignored.
  fx.server.pushes[0].onSuccess();
  // The failed upload has cleared the pushing state and taken no permission away, so this one goes
  // out without a new download and the count becomes 2.
  fx.cloud->TryPush(4);
  EXPECT_EQ(fx.server.pushes.size(), 2u);
}

TEST(HavrelCloudStorageTest, DownloadAnswers) {
  CloudFixture fx;
  fx.server.SignIn("A");
  // Gives the local game a signature and a state id. Without them the resolver would answer
  // AskPlayer instead of PickLocal.
  fx.cloud->Serialize();
  EventLog events(*fx.cloud);

  // Same lineage, last pushed by this device: keep the local save.
  fx.server.scriptedAnswers.push_back(Found(SameLineage(fx)));
  fx.cloud->Pull();
  EXPECT_EQ(events.raised, std::vector<S>{S::PickLocal});
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::PickLocal);
  ASSERT_TRUE(fx.cloud->LastCloudGameState().has_value());
  const HavrelCloudGameState& state = *fx.cloud->LastCloudGameState();
  EXPECT_EQ(state.UserId, "A");
  EXPECT_EQ(state.SaveStateGuid, fx.cloud->GetLocalGameState().LocalSaveStateGuid);
  EXPECT_EQ(state.PlayerLevel, 12);
  EXPECT_TRUE(state.IsCompressed);
  EXPECT_FALSE(fx.cloud->IsPulling());
  fx.cloud->ConflictResolved();

  // No cloud save, or only white space: the description goes, nothing is raised, the result stays.
  for (const HavrelGetCloudStorageResponse& empty :
       {NotFound(), Found(CloudSave("A", "L", " \t\n\xE3\x80\x80")), HavrelGetCloudStorageResponse{}}) {
    // Each round first downloads a real save, so the empty answer has a description to remove.
    // ConflictResolved then closes the PickLocal result, and clearing the log leaves only events
    // of the empty answer to be seen.
    fx.server.scriptedAnswers.push_back(Found(SameLineage(fx)));
    fx.cloud->Pull();
    fx.cloud->ConflictResolved();
    events.raised.clear();
    fx.server.scriptedAnswers.push_back(empty);
    fx.cloud->Pull();
    EXPECT_FALSE(fx.cloud->LastCloudGameState().has_value());
    EXPECT_TRUE(events.raised.empty());
    EXPECT_EQ(fx.cloud->LastResolutionResult(), S::None);
  }

  // Any other code is logged and changes nothing.
  fx.server.scriptedAnswers.push_back(Found(SameLineage(fx)));
  fx.cloud->Pull();
  events.raised.clear();
  host::LogCapture log;
  // The answer carries a complete save on purpose. Code 99 alone must keep it from being resolved,
  // so the earlier description and PickLocal stay.
  fx.server.scriptedAnswers.push_back(
      HavrelGetCloudStorageResponse{static_cast<HavrelAPIResponseCode>(99), "boom", SameLineage(fx)});
  fx.cloud->Pull();
  EXPECT_TRUE(log.Contains(LogLevel::Error, "[HavrelCloudStorage]: Pulling cloud storage returned an error: 99: boom"));
  EXPECT_TRUE(events.raised.empty());
  EXPECT_TRUE(fx.cloud->LastCloudGameState().has_value());
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::PickLocal);
}

TEST(HavrelCloudStorageTest, DownloadFindingNoSaveLeavesNoQuestionOpen) {
  // With owner A the foreign lineage gives AskPlayer, with owner B the result is SwitchedUser.
  // Both are open questions that block uploads until something closes them.
  for (const char* owner : {"A", "B"}) {
    SCOPED_TRACE(owner);
    CloudFixture fx;
    fx.server.SignIn("A");
    fx.cloud->Serialize();
    fx.server.scriptedAnswers.push_back(Found(CloudSave(owner, "other-lineage")));
    fx.cloud->Pull();
    ASSERT_NE(fx.cloud->LastResolutionResult(), S::None);

    // The cloud save is gone: there is nothing left to ask about, and uploads may resume.
    fx.server.scriptedAnswers.push_back(NotFound());
    fx.cloud->Pull();
    EXPECT_EQ(fx.cloud->LastResolutionResult(), S::None);
    EXPECT_TRUE(fx.cloud->IsAllowedToPush());
  }
  // A result that is no question stays.
  CloudFixture fx;
  fx.server.SignIn("A");
  // Version 1.9.0 is newer than the build's 1.8.6, so the result is InvalidGameVersion. It asks
  // the player nothing, and the not-found answer that follows does not clear it.
  fx.server.scriptedAnswers.push_back(Found(CloudSave("A", "L", "blob:", "1.9.0")));
  fx.cloud->Pull();
  fx.server.scriptedAnswers.push_back(NotFound());
  fx.cloud->Pull();
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::InvalidGameVersion);
}

// Both errors are reported through the server, but only the incompatible version also becomes a
// result and an event. The rejected credential leaves the result at None.
TEST(HavrelCloudStorageTest, DownloadErrors) {
  CloudFixture fx;
  fx.server.SignIn("A");
  EventLog events(*fx.cloud);
  fx.server.scriptedAnswers.push_back(HavrelErrorResponse{HavrelAPIResponseCode::InvalidCredential, "no"});
  fx.cloud->Pull();
  EXPECT_TRUE(events.raised.empty());
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::None);

  fx.server.scriptedAnswers.push_back(
      HavrelErrorResponse{HavrelAPIResponseCode::CloudStorageIncompatibleSystemVersion, "old client"});
  fx.cloud->Pull();
  EXPECT_EQ(events.raised, std::vector<S>{S::InvalidGameVersion});
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::InvalidGameVersion);
  ASSERT_EQ(fx.server.reportedErrors.size(), 2u);
  EXPECT_EQ(fx.server.reportedErrors[1].ErrorMessage, "old client");
  EXPECT_FALSE(fx.cloud->IsPulling());
}

// Only one request runs at a time. A download with callbacks gets a request of its own, while
// plain ones that wait share a single request, so the four calls below make three.
TEST(HavrelCloudStorageTest, OverlappingDownloadsRunOneAfterAnother) {
  CloudFixture fx;
  fx.server.SignIn("A");
  std::vector<std::string> order;
  fx.cloud->Pull([&](const HavrelGetCloudStorageResponse& r) { order.push_back("first " + r.ResponseMessage); },
                 nullptr);
  fx.cloud->Pull([&](const HavrelGetCloudStorageResponse& r) { order.push_back("second " + r.ResponseMessage); },
                 nullptr);
  fx.cloud->Pull();
  fx.cloud->Pull();  // one plain download waiting answers both
  EXPECT_EQ(fx.server.getCount, 1);
  EXPECT_EQ(fx.server.pendingGets.size(), 1u);

  // Handling the first answer starts the next waiting download before Answer returns. The count is
  // therefore already 2, and IsPulling never appears false between the two.
  fx.server.Answer({HavrelAPIResponseCode::CloudStorageNotFound, "1", std::nullopt});
  EXPECT_EQ(fx.server.getCount, 2);
  EXPECT_TRUE(fx.cloud->IsPulling());
  fx.server.Answer({HavrelAPIResponseCode::CloudStorageNotFound, "2", std::nullopt});
  fx.server.Answer({HavrelAPIResponseCode::CloudStorageNotFound, "3", std::nullopt});
  EXPECT_EQ(fx.server.getCount, 3);
  EXPECT_TRUE(fx.server.pendingGets.empty());
  EXPECT_FALSE(fx.cloud->IsPulling());
  // Each callback got the answer to its own request. The third answer belongs to the plain
  // download, which has no callback to record it.
  EXPECT_EQ(order, (std::vector<std::string>{"first 1", "second 2"}));
}

TEST(HavrelCloudStorageTest, SignInChangesDownloadOnceEnabled) {
  CloudFixture fx;
  fx.server.SignIn("A");
  // Until the switch below is turned on, a sign-in starts no download by itself.
  EXPECT_EQ(fx.server.getCount, 0);

  fx.cloud->EnablePullOnAuthenticationChange();
  fx.server.SignIn("B");  // two events, one download
  EXPECT_EQ(fx.server.getCount, 1);
  // Finding no cloud save is a complete answer too, so it unlocks uploads for B.
  fx.server.Answer(NotFound());
  EXPECT_TRUE(fx.cloud->IsAllowedToPush());

  fx.server.SignOut();
  // Signing out starts no download and takes back the permission that the answer for B had given.
  EXPECT_EQ(fx.server.getCount, 1);
  EXPECT_FALSE(fx.cloud->IsAllowedToPush());
}

// The routine is stepped by hand here: MoveNext returns true while the start-up still has to wait
// and false once it may go on.
TEST(HavrelCloudStorageTest, StartUpSyncWaitsForTheAnswerAtMostTenSeconds) {
  {
    SCOPED_TRACE("signed out: ends at once");
    CloudFixture fx;
    host::Routine sync = fx.cloud->SyncWithServer();
    EXPECT_FALSE(sync.MoveNext());
    EXPECT_EQ(fx.server.getCount, 0);
  }
  {
    SCOPED_TRACE("answered in the same frame");
    CloudFixture fx;
    fx.server.SignIn("A");
    fx.server.scriptedAnswers.push_back(NotFound());
    host::Routine sync = fx.cloud->SyncWithServer();
    EXPECT_FALSE(sync.MoveNext());
    EXPECT_TRUE(fx.cloud->IsAllowedToPush());
  }
  {
    SCOPED_TRACE("no answer: the trusted clock ends it; a late answer is still handled");
    CloudFixture fx;
    fx.server.SignIn("A");
    fx.cloud->Serialize();
    EventLog events(*fx.cloud);
    host::Routine sync = fx.cloud->SyncWithServer();
    EXPECT_TRUE(sync.MoveNext());
    // At 9.999 s the wait goes on; the further 0.001 s makes it 10 s, and reaching the limit
    // already ends it.
    fx.clock.Advance(9.999);
    EXPECT_TRUE(sync.MoveNext());
    fx.clock.Advance(0.001);
    EXPECT_FALSE(sync.MoveNext());
    // Running out of time is not an answer, so uploads stay locked. The request itself goes on,
    // and its late answer below is resolved and raised like that of an ordinary download.
    EXPECT_FALSE(fx.cloud->IsAllowedToPush());

    fx.server.Answer(Found(CloudSave("A", "other-lineage")));
    EXPECT_EQ(events.raised, std::vector<S>{S::AskPlayer});
    EXPECT_EQ(fx.cloud->LastResolutionResult(), S::AskPlayer);
  }
  {
    SCOPED_TRACE("incompatible version at start-up: the result waits, nothing is raised");
    CloudFixture fx;
    fx.server.SignIn("A");
    EventLog events(*fx.cloud);
    host::Routine sync = fx.cloud->SyncWithServer();
    EXPECT_TRUE(sync.MoveNext());
    // In an ordinary Pull the same error raises the event. During start-up the result is only
    // stored, so whoever runs the routine has to read LastResolutionResult afterwards.
    fx.server.Fail({HavrelAPIResponseCode::CloudStorageIncompatibleSystemVersion, "old"});
    EXPECT_FALSE(sync.MoveNext());
    EXPECT_EQ(fx.cloud->LastResolutionResult(), S::InvalidGameVersion);
    EXPECT_TRUE(events.raised.empty());
  }
}

// A root text as a cloud save carries it: its own lineage and a game root.
std::string CloudRootText(const std::string& saveGuid, std::optional<int32_t> migrationVersion = std::nullopt) {
  StorageDictionary root;
  root.Set("SaveGuid", saveGuid);
  root.Set("SaveStateGuid", std::string("cloud-state"));
  // Creates the child if it is missing and returns a handle to it, so what is set on game ends up
  // in the text made from root.
  StorageDictionary game = root.GetStorageDict("GameRoot");
  game.Set("Coins", int64_t{900});
  // Written only on request, so a root can also leave its migration version unstated.
  if (migrationVersion) game.Set(Migrator::MigrationVersionKey, *migrationVersion);
  return StorageController::StorageToString(root);
}

// A forced download does not weigh the cloud save against the local one: owner B and a foreign
// lineage still end in PickCloud. Even code 99 is overlooked if a save came with it, whereas Pull
// only logs that code. A missing or blank save, a newer game or a failed request still stops it.
TEST(HavrelCloudStorageTest, ForcedDownload) {
  struct Case {
    const char* name;
    testing::FakeHavrelServer::GetAnswer answer;
    S result;
    std::vector<S> raised;
    const char* error;  // nullptr: success
  };
  // A newer revision alone, 1.8.9 against 1.8.6, is no reason to refuse. The migration version
  // inside the payload then decides: 999 lies beyond this build's steps and is refused, 0 is
  // picked.
  const Case cases[] = {
      {"a cloud save is picked", Found(CloudSave("B", "other")), S::PickCloud, {S::PickCloud}, nullptr},
      {"even with another code", HavrelGetCloudStorageResponse{static_cast<HavrelAPIResponseCode>(99), "", CloudSave("B", "o")},
       S::PickCloud, {S::PickCloud}, nullptr},
      {"no cloud save picks nothing", NotFound(), S::None, {}, "There is no cloud save to load (CloudStorageNotFound"},
      {"a blank payload picks nothing", Found(CloudSave("B", "o", "  ")), S::None, {}, "There is no cloud save to load"},
      {"a newer game version is refused", Found(CloudSave("B", "o", "blob:", "1.9.0")), S::InvalidGameVersion,
       {S::InvalidGameVersion}, "newer than this build (1.8.6)"},
      {"a newer revision migrated further is refused",
       Found(CloudSave("B", "o", "blob:" + CloudRootText("o", 999), "1.8.9")), S::InvalidGameVersion,
       {S::InvalidGameVersion}, "game version 1.8.9, which is newer than this build (1.8.6)"},
      {"a newer revision within this build's steps is picked",
       Found(CloudSave("B", "o", "blob:" + CloudRootText("o", 0), "1.8.9")), S::PickCloud, {S::PickCloud}, nullptr},
      {"a failed download", HavrelErrorResponse{HavrelAPIResponseCode::InvalidCredential, "not signed in"}, S::None,
       {}, "InvalidCredential: not signed in"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloudFixture fx;
    fx.server.SignIn("A");
    EventLog events(*fx.cloud);
    fx.server.scriptedAnswers.push_back(c.answer);
    bool succeeded = false;
    std::string error;
    fx.cloud->ForcePull([&](const HavrelGetCloudStorageResponse&) { succeeded = true; },
                        [&](const std::exception& e) { error = e.what(); });
    EXPECT_EQ(fx.cloud->LastResolutionResult(), c.result);
    EXPECT_EQ(events.raised, c.raised);
    // Success means that a save was picked, not that the server answered. A not-found answer or a
    // refused version therefore ends in the error callback.
    EXPECT_EQ(succeeded, c.error == nullptr);
    if (c.error) {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    EXPECT_FALSE(fx.cloud->IsPulling());
  }
}

TEST(HavrelCloudStorageTest, LoadingTheCloudSaveReplacesTheRoot) {
  CloudFixture fx;
  fx.server.SignIn("A");
  fx.cloud->Serialize();
  // The payload is "blob:" followed by a root text, the form the fake server can decode.
  fx.server.scriptedAnswers.push_back(Found(CloudSave("A", "cloud-lineage", "blob:" + CloudRootText("cloud-lineage"))));
  fx.cloud->Pull();
  bool succeeded = false;
  fx.cloud->LoadLastCloudSaveGame([&] { succeeded = true; }, [](const std::exception& e) { FAIL() << e.what(); });
  EXPECT_TRUE(succeeded);
  EXPECT_EQ(fx.cloud->SaveGuid(), "cloud-lineage");
  // The state id comes in with the loaded root, so the game now counts as that cloud state and not
  // as a new save.
  EXPECT_EQ(fx.cloud->GetLocalGameState().LocalSaveStateGuid, "cloud-state");
  EXPECT_EQ(fx.controller->GameRoot().Get<int64_t>("Coins", 0), 900);

  // An empty text gives an empty root (and a new lineage).
  fx.cloud->LoadGameFromString("");
  // The new lineage is in memory only until the next save, so the root has no SaveGuid yet.
  EXPECT_FALSE(fx.Root().Contains("SaveGuid"));
  EXPECT_NE(fx.cloud->SaveGuid(), "cloud-lineage");
}

// A load that fails at whatever stage must leave the running game as it was: same lineage, same
// coins, error callback called and success callback not.
TEST(HavrelCloudStorageTest, CloudSaveThatCannotBeLoadedLeavesTheLocalGame) {
  struct Case {
    const char* name;
    std::optional<HavrelCloudSaveData> download;
    int decodes;  // how far it got: a refused save is never decoded, let alone migrated
    const char* error;
  };
  // The decode counts show the order of the checks. The version text is compared before anything
  // is decoded, so 2.0.0 stops at 0. The migration version sits inside the payload, so 999 is
  // found only after one decode.
  const Case cases[] = {
      {"nothing downloaded", std::nullopt, 0, "There is no downloaded cloud save to load."},
      {"from a newer game version", CloudSave("A", "x", "blob:" + CloudRootText("x"), "2.0.0"), 0,
       "The cloud save was made with game version 2.0.0, which is newer than this build (1.8.6)"},
      {"undecodable", CloudSave("A", "x", "garbage"), 1, "could not be decoded"},
      {"not a save tree", CloudSave("A", "x", "blob:%%%not-base64"), 1, "could not be loaded"},
      // A newer revision only, but its game holds more migration steps than this build knows:
      // refused as from a newer build before any migration runs.
      {"a game migrated further than this build", CloudSave("A", "x", "blob:" + CloudRootText("x", 999), "1.8.9"), 1,
       "The cloud save was made with game version 1.8.9, which is newer than this build (1.8.6)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CloudFixture fx;
    fx.server.SignIn("A");
    fx.cloud->Serialize();
    // Marks the live game after its last save. If a failed load replaced the root, or fell back to
    // the saved one, the 5 coins would be gone.
    fx.controller->GameRoot().Set("Coins", int64_t{5});
    const std::string localLineage = fx.cloud->SaveGuid();
    if (c.download) {
      fx.server.scriptedAnswers.push_back(Found(*c.download));
      fx.cloud->Pull();
    }
    std::string error;
    host::LogCapture log;
    fx.cloud->LoadLastCloudSaveGame([] { FAIL() << "loaded"; }, [&](const std::exception& e) { error = e.what(); });
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // Having nothing to load is only a warning, while a downloaded save that cannot be used is an
    // error.
    EXPECT_TRUE(log.Contains(c.download ? LogLevel::Error : LogLevel::Warning, c.error));
    // The count includes the Pull above, so the 0 for version 2.0.0 also shows that downloading
    // decodes nothing.
    EXPECT_EQ(fx.server.decodeCount, c.decodes);
    EXPECT_EQ(fx.cloud->SaveGuid(), localLineage);
    EXPECT_EQ(fx.controller->GameRoot().Get<int64_t>("Coins", 0), 5);
  }
}

// The server outlives the storage here, so the storage has to drop its subscriptions when it is
// destroyed and leave nothing behind that a late answer could still reach.
TEST(HavrelCloudStorageTest, AnswersAfterReleaseAreDropped) {
  CloudFixture fx;
  fx.server.SignIn("A");
  fx.server.pushAnswersAtOnce = false;
  // No answer is scripted, so this download is still pending when the storage goes away.
  fx.cloud->Pull();
  fx.cloud.reset();
  EXPECT_TRUE(fx.server.dataChanged.Empty());
  EXPECT_TRUE(fx.server.authenticating.Empty());
  // The pending request is answered with no storage left to receive it. No check follows, because
  // returning normally is the expected result.
  fx.server.Answer(Found(CloudSave("A", "x")));
}

}  // namespace
}  // namespace fernwake::persistence
