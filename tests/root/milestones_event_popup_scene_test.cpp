// The milestone event popup in the game scene over the shipped Zov Uzid feed: a touch on the HUD's
// event button goes through the scene's event system to the button and opens the popup; once the
// first milestone's points are earned, touches collect its free reward through the receive-reward
// popup, which pays once.

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "events/feed/live_ops_settings.h"
#include "host/input/event_system.h"
#include "host/testing/input_script.h"
#include "milestones/kinds/pass_events.h"
#include "root/scene_fixture.h"
#include "support/temp_folder.h"
#include "views/economy/receive_reward_popup.h"
#include "tutorials/tutorial_manager.h"
#include "views/milestones/milestones_event_popup.h"

namespace fernwake::root {
namespace {

using foundation::DateTime;

constexpr const char* kEventButtonPath = "GameCanvas/HUD/EventButtons/HorizontalHUDEventButtons/MilestonesEventButton";

class MilestonesEventPopupSceneTest : public testing::SceneTest {
 protected:
  MilestonesEventPopupSceneTest() { UseBalance(ShippedBalanceText()); }
  ~MilestonesEventPopupSceneTest() override { events::LiveOpsSettings::Settings().FeedFile.clear(); }
  void TearDown() override { Reboot(); }

  // The shipped feed, moved to start a minute after the test clock's now, in a folder of this
  // test's own (ctest runs the scene tests side by side).
  ::fernwake::testing::TempFolder feeds{"milestones-popup-feed"};
  std::string ZovUzidFeedStartingSoon() {
    const long long start = (clock.UtcNow().AddSeconds(60) - DateTime::UnixEpoch()).Ticks() / 10'000'000;
    std::string text = SourceFileText("data/events/zov-uzid.json");
    text = std::regex_replace(text, std::regex("\"start_timestamp\": [0-9]+"), "\"start_timestamp\": " + std::to_string(start));
    text = std::regex_replace(text, std::regex("\"end_timestamp\": [0-9]+"),
                              "\"end_timestamp\": " + std::to_string(start + 7 * 24 * 3600));
    const std::string path = feeds.File("feed.json");
    std::ofstream(path) << text;
    return path;
  }
  void Frames(int frames) {
    for (int i = 0; i < frames; ++i) {
      clock.Advance(fx.frameDelta);
      fx.Step();
    }
  }
  // Boots into the park and runs until the event is Active and its button shows on the HUD.
  GameBootstrapper* BootUntilTheEventRuns() {
    events::LiveOpsSettings::Settings().FeedFile = ZovUzidFeedStartingSoon();
    SaveWithInitialTutorialFinished();
    GameBootstrapper* scene = BootToGame();
    if (scene == nullptr) return nullptr;
    Game& game = *scene->Model()->Game();
    events::EventOrganizerBase* organizer = game.EventRoster().FindOrganizerById("R-1010");
    if (organizer == nullptr) return nullptr;
    for (int i = 0; i < 60 * 200 && organizer->State() != events::EventOrganizerState::Active; ++i) {
      Frames(1);
      if (i % 30 == 0) game.PopupManager().CloseAllPopups(true);
    }
    Frames(60);
    // The event's tutorial, begun as the event runs, counts as done, as for a player who read it
    // before: its dialog's overlay would take the touches these tests make.
    if (tutorials::Tutorial* running = game.TutorialManager().ActiveTutorial();
        running != nullptr && running->TutorialType() == foundation::TutorialType::ZovUzidEvent) {
      running->Finish();
    }
    game.PopupManager().CloseAllPopups(true);
    Frames(5);
    return organizer->State() == events::EventOrganizerState::Active ? scene : nullptr;
  }
  // A touch at the middle of the object, through the pointer module; false when it is not on screen.
  bool Touch(const host::GameObject& object) {
    std::string problem;
    const std::optional<host::Vector2> at = host::PlayScriptRunner::ScreenPointOf(object, problem);
    if (!at) return false;
    host::InputScript input([this] { Frames(1); }, fx.frameDelta);
    input.Tap(*at);
    return true;
  }
  views::MilestonesEventPopup* TouchTheEventButton(GameBootstrapper& scene) {
    host::GameObject* button = host::PlayScriptRunner::FindPath(kEventButtonPath);
    if (button == nullptr || !Touch(*button)) return nullptr;
    Frames(10);
    return dynamic_cast<views::MilestonesEventPopup*>(scene._popupManagerView->TopPopup());
  }
};

TEST_F(MilestonesEventPopupSceneTest, ATouchOnTheHudEventButtonOpensThePopup) {
  GameBootstrapper* scene = BootUntilTheEventRuns();
  ASSERT_NE(scene, nullptr) << "the event never ran";
  std::string problem;
  host::GameObject* button = host::PlayScriptRunner::FindPath(kEventButtonPath, &problem);
  ASSERT_NE(button, nullptr) << problem;
  const std::optional<host::Vector2> centre = host::PlayScriptRunner::ScreenPointOf(*button, problem);
  ASSERT_TRUE(centre) << problem;

  // The topmost hit at the button's centre is the button (or a picture on it), over the island.
  host::PointerData probe;
  probe.position = *centre;
  std::vector<host::RaycastResult> hits;
  host::EventSystem::current()->RaycastAll(probe, hits);
  ASSERT_FALSE(hits.empty());
  bool onButton = false;
  for (host::Transform* t = hits.front().gameObject ? &hits.front().gameObject->transform() : nullptr; t != nullptr;
       t = t->parent())
    onButton = onButton || &t->gameObject() == button;
  EXPECT_TRUE(onButton) << "the touch lands on " << (hits.front().gameObject ? hits.front().gameObject->name : "nothing");

  // A touch there, through the pointer module, opens the popup.
  views::MilestonesEventPopup* popup = TouchTheEventButton(*scene);
  ASSERT_NE(popup, nullptr) << "no milestone event popup opened";
  EXPECT_TRUE(popup->IsOpen());
  EXPECT_TRUE(popup->gameObject().activeInHierarchy());
  EXPECT_EQ(popup->AnalyticsScreenName(), "milestones_event");
  EXPECT_EQ(popup->ShownTab(), tutorials::MilestonesEventTab::Rewards);
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

TEST_F(MilestonesEventPopupSceneTest, TheFirstFreeRewardIsCollectedByTouchesAndPaysOnce) {
  GameBootstrapper* scene = BootUntilTheEventRuns();
  ASSERT_NE(scene, nullptr) << "the event never ran";
  Game& game = *scene->Model()->Game();
  milestones::ZovUzidEvent* event = nullptr;
  ASSERT_TRUE(game.EventDirector().TryGetEventById("R-1010", event));
  const app::Currency points = event->MilestonesEventCurrency();
  const int64_t target = event->Milestones().front()->MilestoneTarget();
  game.GameState().EarnCurrencies(app::Currency(points.Name(), target), foundation::CurrenciesEarnedReason::ZovUzidEvent);
  Frames(5);

  views::MilestonesEventPopup* popup = TouchTheEventButton(*scene);
  ASSERT_NE(popup, nullptr) << "no milestone event popup opened";
  for (int i = 0; i < 600 && popup->IsAnimating(); ++i) Frames(1);
  ASSERT_TRUE(popup->TakesTouches());
  auto& free = *popup->_rewardsContent->_rewardsContainer->Items().front()->_freePassRewardView;
  ASSERT_TRUE(free._collectButton->gameObject().activeInHierarchy()) << "the reached milestone offers its reward";
  const int64_t cash = game.GameState().Balance().GetValue("Cash");
  const app::Currency reward = free.Reward()->Reward().Currencies().GetCurrency(0);
  ASSERT_EQ(reward.Name(), "Cash");

  // Two touches on collect: one receive-reward popup.
  ASSERT_TRUE(Touch(free._collectButton->gameObject()));
  Touch(free._collectButton->gameObject());
  views::ReceiveRewardPopup* receive = nullptr;
  for (int i = 0; i < 120 && receive == nullptr; ++i) {
    Frames(1);
    receive = dynamic_cast<views::ReceiveRewardPopup*>(scene->_popupManagerView->TopPopup());
  }
  ASSERT_NE(receive, nullptr) << "no receive-reward popup";
  for (int i = 0; i < 120 && !receive->IsOpened(); ++i) Frames(1);
  ASSERT_TRUE(Touch(receive->_collectButton->gameObject()));
  Frames(60);
  EXPECT_EQ(game.GameState().Balance().GetValue("Cash"), cash + reward.Value()) << "paid once";
  EXPECT_TRUE(free.Reward()->IsCollected());
  EXPECT_FALSE(free._collectButton->gameObject().activeInHierarchy());
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
}

}  // namespace
}  // namespace fernwake::root
