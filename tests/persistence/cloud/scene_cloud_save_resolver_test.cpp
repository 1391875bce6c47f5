/*
 * Runs the welcome-scene and game-scene resolvers against a fake cloud server and records what
 * they do to the model, popups, tutorial blockers and scene loader. Where a conflict is needed, a
 * test queues a server answer, downloads it and then calls the popup's actions in place of a
 * player. The order matters: a result already waiting is picked up by Initialize, while a later
 * one reaches the running resolver during the download. The save count and the last resolution
 * result show whether the conflict was settled.
 */
#include "persistence/cloud/scene_cloud_save_resolver.h"

#include <gtest/gtest.h>

#include "cloud_fakes.h"
#include "host/core/log.h"

namespace fernwake::persistence {
namespace {

using host::LogLevel;
using testing::CloudFixture;
using testing::CloudSave;
using testing::Found;
using testing::RecordingPopupManager;
using S = ConflictSolution;

class FakeModel final : public ICloudSaveModel {
 public:
  explicit FakeModel(CloudFixture& fx) : fx_(fx) {}
  StorageController& GetStorageController() override { return *fx_.controller; }
  // Gives null when withCloud is off, which is how a test runs a resolver with no backend.
  HavrelCloudStorage* CloudStorage() override { return withCloud ? fx_.cloud.get() : nullptr; }
  void StartGame() override { ++gamesStarted; }
  ICloudConflictPopups* GamePopupManager() override { return &popups; }

  bool withCloud = true;
  int gamesStarted = 0;
  RecordingPopupManager popups;

 private:
  CloudFixture& fx_;
};

class FakeTutorial final : public ITutorialManagerView {
 public:
  void RegisterBlocker(const void* b) override { blockers.push_back(b); }
  void UnregisterBlocker(const void* b) override { std::erase(blockers, b); }
  std::vector<const void*> blockers;
};

class FakeSceneLoader final : public ISceneLoader {
 public:
  void LoadScene(const GameSceneRequest& request) override { loaded.push_back(request.Model); }
  std::vector<ICloudSaveModel*> loaded;
};

// The base is built first, so controller, server and cloud exist before the constructor body uses
// them. The resolver is declared after the model, tutorial and loader it is given, so it is
// destroyed before them. saves is already 0 when the body subscribes.
struct ResolverFixture : CloudFixture {
  ResolverFixture() : model(*this) {
    controller->SerializedEvent.Subscribe([this] { ++saves; });
    server.SignIn("A");
    cloud->Serialize();
  }
  // A downloaded cloud save of another lineage: the player has to choose.
  void OpenQuestion(std::string payload = "blob:") {
    // The answer has to be queued before Pull asks for it. It belongs to the signed-in user but
    // carries another guid.
    server.scriptedAnswers.push_back(Found(CloudSave("A", "other-lineage", std::move(payload))));
    cloud->Pull();
    ASSERT_EQ(cloud->LastResolutionResult(), S::AskPlayer);
  }
  void InitGameScene() { game.Initialize(model, tutorial, loader); }

  FakeModel model;
  FakeTutorial tutorial;
  FakeSceneLoader loader;
  GameSceneCloudSaveResolver game;
  int saves = 0;
};

// Text for a cloud payload that can be loaded. Its SaveGuid equals that of the scripted cloud
// save, which the tests expect to find on the cloud storage after the switch.
std::string RootText() {
  StorageDictionary root;
  root.Set("SaveGuid", std::string("other-lineage"));
  root.GetStorageDict("GameRoot");
  return StorageController::StorageToString(root);
}

TEST(SceneCloudSaveResolverTest, StartingAnySceneWithoutAConflictSavesOnce) {
  {
    ResolverFixture fx;
    WelcomeSceneCloudSaveResolver welcome;
    welcome.Initialize(fx.model);
    EXPECT_EQ(fx.saves, 1);
  }
  {
    ResolverFixture fx;
    fx.InitGameScene();
    EXPECT_EQ(fx.saves, 1);
    EXPECT_TRUE(fx.model.popups.inSequence.empty());
  }
  {
    // No backend: nothing to settle.
    ResolverFixture fx;
    fx.model.withCloud = false;
    fx.InitGameScene();
    EXPECT_EQ(fx.saves, 0);
  }
}

TEST(SceneCloudSaveResolverTest, WelcomeSceneLeavesTheQuestionForTheGameScene) {
  ResolverFixture fx;
  fx.OpenQuestion();
  {
    // The inner scope destroys this resolver before the game scene starts, so the question has to
    // survive in the cloud storage.
    WelcomeSceneCloudSaveResolver welcome;
    welcome.Initialize(fx.model);
    EXPECT_EQ(fx.saves, 0);
    EXPECT_EQ(fx.cloud->LastResolutionResult(), S::AskPlayer);
    EXPECT_TRUE(fx.model.popups.inSequence.empty());
  }
  fx.InitGameScene();
  ASSERT_EQ(fx.model.popups.inSequence.size(), 1u);
  auto popup = fx.model.popups.Conflict(0);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->LocalSaveTime, fx.cloud->UTCSaveTime());
  ASSERT_TRUE(popup->CloudGameState.has_value());
  EXPECT_EQ(popup->CloudGameState->SaveGuid, "other-lineage");
  // The blocker is keyed by the resolver's own address, so closing the popup can remove exactly
  // this one.
  EXPECT_EQ(fx.tutorial.blockers, std::vector<const void*>{&fx.game});
  EXPECT_EQ(fx.saves, 0);

  popup->CloseAction();
  EXPECT_TRUE(fx.tutorial.blockers.empty());
}

TEST(SceneCloudSaveResolverTest, ChoosingTheLocalSaveSettlesAndUploadsIt) {
  ResolverFixture fx;
  fx.OpenQuestion();
  fx.InitGameScene();
  auto popup = fx.model.popups.Conflict(0);
  bool done = false;
  // Drops pushes made during setup, so the count below covers only what the choice itself causes.
  fx.server.pushes.clear();
  popup->LocalAction([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::None);
  EXPECT_EQ(fx.saves, 1);
  EXPECT_EQ(fx.server.pushes.size(), 0u);  // the model pushes after the save; the resolver only saves
  EXPECT_TRUE(fx.cloud->IsAllowedToPush());
  EXPECT_EQ(fx.model.gamesStarted, 0);
}

TEST(SceneCloudSaveResolverTest, ChoosingTheCloudSaveRebuildsTheGameAndReloadsTheScene) {
  ResolverFixture fx;
  fx.OpenQuestion("blob:" + RootText());
  fx.InitGameScene();
  auto popup = fx.model.popups.Conflict(0);
  bool done = false;
  // The callback is checked right after the call, so it has to run before CloudAction returns.
  popup->CloudAction([&] { done = true; });
  EXPECT_TRUE(done);
  EXPECT_EQ(fx.model.gamesStarted, 1);
  EXPECT_EQ(fx.cloud->SaveGuid(), "other-lineage");
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::None);
  EXPECT_EQ(fx.saves, 1);
  EXPECT_EQ(fx.loader.loaded, std::vector<ICloudSaveModel*>{&fx.model});
}

// The payload holds no root that can be loaded. The choice fails, yet the conflict popup still
// gets its answer, and the result stays at AskPlayer so that the question remains open.
TEST(SceneCloudSaveResolverTest, CloudSaveThatCannotBeLoadedShowsTheErrorAndKeepsUploadsOff) {
  ResolverFixture fx;
  fx.OpenQuestion("garbage");
  fx.InitGameScene();
  auto popup = fx.model.popups.Conflict(0);
  bool done = false;
  popup->CloudAction([&] { done = true; });
  EXPECT_TRUE(done);
  ASSERT_EQ(fx.model.popups.inSequence.size(), 2u);
  auto error = fx.model.popups.Message(1);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->AnalyticsScreenName, "cloudstorage_conflict_error");
  EXPECT_FALSE(error->Dismissable);
  EXPECT_EQ(error->Title->ToString(), "[KeyString=oops_something_went_wrong]");
  EXPECT_EQ(error->Body->ToString(), "[KeyString=TQP_ERROR]");
  EXPECT_FALSE(error->OkAction);
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::AskPlayer);
  EXPECT_FALSE(fx.cloud->IsAllowedToPush());
  EXPECT_EQ(fx.model.gamesStarted, 0);
  EXPECT_EQ(fx.saves, 0);
}

TEST(SceneCloudSaveResolverTest, NewerGameVersionIsExplainedAndKeepsUploadsOff) {
  ResolverFixture fx;
  // Initialize comes first here, so the result arrives through the resolver's subscription and not
  // through the check at scene start.
  fx.InitGameScene();
  fx.server.scriptedAnswers.push_back(HavrelErrorResponse{HavrelAPIResponseCode::CloudStorageIncompatibleSystemVersion, ""});
  fx.cloud->Pull();  // a later download, while the game scene runs
  ASSERT_EQ(fx.model.popups.inSequence.size(), 1u);
  auto popup = fx.model.popups.Message(0);
  ASSERT_TRUE(popup);
  EXPECT_EQ(popup->AnalyticsScreenName, "cloudstorage_conflict_game_version");
  EXPECT_FALSE(popup->Dismissable);
  EXPECT_EQ(popup->Title->ToString(), "[KeyString=conflict_gameversion_title]");
  EXPECT_EQ(popup->Body->ToString(), "[KeyString=conflict_gameversion_body]");
  EXPECT_EQ(fx.tutorial.blockers.size(), 1u);
  // OK only acknowledges the message: the tutorial is freed, while the result and the stop on
  // uploads remain.
  popup->OkAction();
  EXPECT_TRUE(fx.tutorial.blockers.empty());
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::InvalidGameVersion);
  EXPECT_FALSE(fx.cloud->IsAllowedToPush());
}

TEST(SceneCloudSaveResolverTest, ForcedCloudChoiceIsCarriedOutInTheWelcomeScene) {
  ResolverFixture fx;
  WelcomeSceneCloudSaveResolver welcome;
  welcome.Initialize(fx.model);
  // Initialize has already saved once, as nothing was in conflict. The reset leaves only the save
  // made by the forced choice.
  fx.saves = 0;
  fx.server.scriptedAnswers.push_back(Found(CloudSave("A", "other-lineage", "blob:" + RootText())));
  fx.cloud->ForcePull(nullptr, nullptr);
  EXPECT_EQ(fx.model.gamesStarted, 1);
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::None);
  EXPECT_EQ(fx.cloud->SaveGuid(), "other-lineage");
  EXPECT_EQ(fx.saves, 1);
}

TEST(SceneCloudSaveResolverTest, AfterTheSceneEndsAChoiceIsNotCarriedOutButStillAnswered) {
  ResolverFixture fx;
  fx.OpenQuestion();
  // Held by pointer so that the test can destroy the resolver while the popup and its actions live
  // on.
  auto game = std::make_unique<GameSceneCloudSaveResolver>();
  game->Initialize(fx.model, fx.tutorial, fx.loader);
  auto popup = fx.model.popups.Conflict(0);
  game.reset();
  // With no subscriber left, a later result cannot call into the destroyed resolver.
  EXPECT_TRUE(fx.cloud->ConflictResolutionCompleteEvent.Empty());
  // The popup waits for the answer and cannot be closed otherwise, so either choice answers.
  host::LogCapture log;
  int answers = 0;
  popup->LocalAction([&] { ++answers; });
  popup->CloudAction([&] { ++answers; });
  EXPECT_EQ(answers, 2);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "resolver was gone"));
  popup->CloseAction();
  EXPECT_EQ(fx.cloud->LastResolutionResult(), S::AskPlayer);
  EXPECT_EQ(fx.saves, 0);
  EXPECT_TRUE(fx.loader.loaded.empty());
}

TEST(SceneCloudSaveResolverTest, ResultsAreLoggedAndUnknownNumbersIgnored) {
  ResolverFixture fx;
  fx.InitGameScene();
  host::LogCapture log;
  // 9 has no name to print, so the log shows the bare number, while SwitchedUser below is logged
  // by name.
  fx.game.OnConflictResolutionComplete(static_cast<S>(9));
  EXPECT_TRUE(log.Contains(LogLevel::Log, "[SceneCloudSaveResolver] OnConflictResolutionComplete: 9"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Conflict solution `9` isn't handled"));
  fx.game.OnConflictResolutionComplete(S::SwitchedUser);
  EXPECT_TRUE(log.Contains(LogLevel::Log, "[SceneCloudSaveResolver] OnConflictResolutionComplete: SwitchedUser"));
  // Counted after both calls, which together show exactly one popup.
  EXPECT_EQ(fx.model.popups.inSequence.size(), 1u);
}

}  // namespace
}  // namespace fernwake::persistence
