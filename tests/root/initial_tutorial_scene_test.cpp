// A new game over the shipped balance and campaign, played on the headless game scene through the
// initial tutorial from the introduction to the first appeal's closing line at the HUD's appeal
// counter: each tutorial in the order the game starts them, each step answered the way a player
// answers what is drawn (a dialog's continue button, the arrow's target, a popup's button). The run
// stalls if the campaign leaves a tutorial of the first session without its story task or its
// building, or if a step's view never shows.

#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <typeinfo>
#include <string>
#include <vector>

#include "buildings/builder/building_builder.h"
#include "buildings/facility_building.h"
#include "buildings/tarn_building.h"
#include "buildings/zoo_entrance_building.h"
#include "economy/state/game_state.h"
#include "foundation/text/enum_extensions.h"
#include "habitats/habitat_building.h"
#include "host/core/event_subscription.h"
#include "host/input/event_system.h"
#include "host/input/pointer_data.h"
#include "host/testing/input_script.h"
#include "host/ui/rect_transform.h"
#include "host/testing/play_script_runner.h"
#include "host/testing/pointer_actions.h"
#include "island/island.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapters_manager.h"
#include "root/scene_fixture.h"
#include "tutorials/breed_feed_tutorials.h"
#include "tutorials/build_road_tutorial.h"
#include "tutorials/build_sequence_tutorials.h"
#include "tutorials/collect_tutorials.h"
#include "tutorials/habitat_tutorials.h"
#include "tutorials/highlight_tutorials.h"
#include "tutorials/introduction_tutorial.h"
#include "tutorials/move_first_habitat_tutorial.h"
#include "tutorials/outro_tutorial.h"
#include "tutorials/specific_building_shop_tutorial.h"
#include "ui/widgets/small_widgets.h"
#include "views/buildings/building_preview_view.h"
#include "views/buildings/popup/tarn_building_popup.h"
#include "views/buildings/popup/zoo_entrance_popup.h"
#include "views/economy/daily_bonus_popup.h"
#include "views/economy/gift_box_reward_popup.h"
#include "views/economy/level_up_popups.h"
#include "views/economy/receive_reward_popup.h"
#include "views/habitats/habitat_purchase_popups.h"
#include "views/habitats/naming_popups.h"
#include "views/hud/hud_view.h"
#include "views/island/build_confirm_popup.h"
#include "views/quests/story_chapter_popup.h"
#include "views/shop/tarn_shop_popup.h"
#include "views/tutorials/dialog_manager_view.h"
#include "views/tutorials/dialog_views.h"
#include "views/tutorials/tutorial_advisor_view.h"
#include "views/tutorials/tutorial_dialog.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_pointers.h"

namespace fernwake::root {
namespace {

using foundation::TutorialType;
namespace T = tutorials;

// Depth-first search by exact name, testing a child before going down into it. The parent itself
// is not tested. When a name occurs twice, a match deep under an earlier sibling wins over a
// direct child further on. Null when nothing matches.
host::GameObject* FindChild(host::GameObject& parent, const std::string& name) {
  for (size_t i = 0; i < parent.ChildCount(); ++i) {
    host::GameObject* child = parent.GetChild(i);
    if (child->name == name) return child;
    if (host::GameObject* found = FindChild(*child, name)) return found;
  }
  return nullptr;
}

// Each name is followed by a space, the last one too, so the failure messages can stream their
// next word straight after the list.
std::string Names(const std::vector<TutorialType>& types) {
  std::string names;
  for (TutorialType type : types) names += foundation::EnumExtensions::EnumName(type) + " ";
  return names;
}

// The helpers read what the scene shows at the moment of the call and keep no copy of it. The ones
// ending in Move play at most one step of a tutorial per call and then let time pass, so the test
// calls them again and again until the tutorial's own state has moved on.
class InitialTutorialSceneTest : public testing::SceneTest {
 protected:
  // The balance is chosen in the constructor, so it is in place before the test body boots the
  // game.
  InitialTutorialSceneTest() { UseBalance(ShippedBalanceText()); }

  tutorials::TutorialManager& Manager() { return game->TutorialManager(); }
  island::Island& Park() { return *game->IslandsManager().CurrentIsland(); }
  views::TutorialDialog& Dialog() { return *scene->_tutorialManagerView->Dialog(); }
  views::TutorialArrowPointer& Arrow() { return *scene->_tutorialManagerView->ArrowPointer(); }
  // Null while no popup is open. A popup lying under another one is not seen until the upper one
  // is gone.
  popups::Popup* Top() { return scene->_popupManagerView->TopPopup(); }
  template <class P>
  P* TopIs() {
    // dynamic_cast of a null pointer gives null, so one test of the result covers both no popup at
    // all and a popup of another type on top.
    return dynamic_cast<P*>(Top());
  }
  // True only when the dialog shows, has an advisor and that advisor's continue button is active
  // together with all its parents. This is the condition TapContinue needs before it is called.
  bool DialogWithContinue() {
    if (!Dialog().IsDialogShowing()) return false;
    views::TutorialAdvisorView* advisor = Dialog().CurrentAdvisorView();
    return advisor != nullptr && advisor->_continueButton && advisor->_continueButton->gameObject().activeInHierarchy();
  }
  std::string Line() {
    views::TutorialAdvisorView* advisor = Dialog().CurrentAdvisorView();
    // The && binds tighter than the ?:, so the text is read only when an advisor exists and the
    // dialog shows. An empty string therefore means that no line is up, which is what the
    // comparisons with "" in the test rely on.
    return advisor != nullptr && Dialog().IsDialogShowing() ? advisor->_dialogBodyText->text() : std::string();
  }
  void Tap(const host::GameObject& object) {
    std::string problem;
    const std::optional<host::Vector2> point = host::PlayScriptRunner::ScreenPointOf(object, problem);
    // A fatal assertion leaves only the function it stands in. When the object has no point on the
    // screen the failure is recorded with its reason, no tap is sent and the caller carries on.
    ASSERT_TRUE(point.has_value()) << object.name << ": " << problem;
    host::InputScript input(fx);
    input.Tap(*point);
    fx.Run(1);
  }
  // What a tap at the object's centre lands on first, as a path.
  std::string HitAt(host::GameObject& object) {
    host::PointerData tap;
    tap.position = host::RectTransform::Ensure(object).GetWorldBox().center();
    std::vector<host::RaycastResult> hits;
    host::EventSystem::current()->RaycastAll(tap, hits);
    std::string hit = "nothing";
    if (!hits.empty() && hits.front().gameObject != nullptr) {
      // The placeholder has to go before the path is built, as every name is put in front of what
      // is already there. A button under a panel under a root comes out as "root/panel/button/",
      // with a slash after each name, so a search for "/button/" matches a whole name and not a
      // part of one.
      hit.clear();
      for (host::Transform* at = &hits.front().gameObject->transform(); at != nullptr; at = at->parent())
        hit = at->gameObject().name + "/" + hit;
    }
    return hit;
  }
  void TapContinue() {
    views::TutorialAdvisorView* advisor = Dialog().CurrentAdvisorView();
    // Only the advisor is checked here. That its button exists and is active has to be settled by
    // DialogWithContinue first.
    ASSERT_NE(advisor, nullptr);
    Tap(advisor->_continueButton->gameObject());
  }
  // Seconds of play.
  void Play(double seconds) {
    // The clock moves one second at a time with the fixture run after each, not in one jump. A
    // fraction is rounded up: Play(2.5) makes three steps, at t = 0, 1 and 2.
    for (double t = 0; t < seconds; t += 1.0) {
      clock.Advance(1.0);
      fx.Run(1);
    }
  }
  // Thirty frames are one second of the clock, so the common Frames(30) is a one-second pause and
  // Frames(60) a two-second one.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(1.0 / 30);
      fx.Step();
    }
  }

  // The character dialog's line waiting for its continue, if one shows.
  views::BaseDialogView* CharacterLine() {
    // This view belongs to the story's dialogs and is separate from the tutorial dialog that
    // Dialog() returns. Null covers a missing view, no current line, a line without a continue
    // callback and a hidden one, so a caller may use the result without further tests.
    auto* dialogs = Find<views::DialogManagerView>("Game");
    views::BaseDialogView* line = dialogs != nullptr ? dialogs->CurrentDialogView() : nullptr;
    return line != nullptr && line->HasContinueCallback() && line->gameObject().activeInHierarchy() ? line : nullptr;
  }

  // A popup no tutorial step is about: answered as a player would (rewards collected, the level-up
  // read on), true when one was.
  bool AnswerPopup() {
    // Only the top popup is looked at, one per call. Another one beneath it is answered on a later
    // pass of the main loop.
    if (auto* reward = TopIs<views::ReceiveRewardPopup>()) {
      host::Click(reward->_collectButton->gameObject());
    } else if (auto* box = TopIs<views::GiftBoxRewardPopup>()) {
      box->OnOpenClicked();
      // The box gets two seconds of the clock between being opened and being collected.
      Frames(60);
      box->OnCollectButtonClicked();
    } else if (auto* levelUp = TopIs<views::LevelUpPopup>()) {
      levelUp->OnContinueClicked();
    } else if (auto* daily = TopIs<views::DailyBonusPopup>()) {
      // A new day of play brings the daily bonus.
      daily->OnCollectClicked();
    } else if (auto* entrance = TopIs<views::ZooEntrancePopup>()) {
      // Opened at the end of the entrance highlight: read, then closed.
      entrance->OnCloseClicked();
    } else {
      // No popup, or one that belongs to a tutorial step: it is left open for the branch that
      // plays that step.
      return false;
    }
    Frames(30);
    return true;
  }

  // One move in the running shop tutorial: the shop opened from the HUD, the record bought, the
  // ghost placed near `near`, the construction waited for and the finishing tap.
  void ShopMove(T::SpecificBuildingShopTutorial& shop, foundation::GridIndex near) {
    using S = T::SpecificBuildingShopTutorial::TutorialState;
    const app::TARNBuildingProperties* record = shop.BuildingProperties();
    ASSERT_NE(record, nullptr);
    // One state is handled per call and the state is read afresh on the next, so a step that needs
    // longer than the frames given here is simply tried again.
    switch (shop.State()) {
      case S::OpenShop:
        EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the shop button";
        Tap(scene->_hudView->ShopButton()->gameObject());
        Frames(30);
        break;
      case S::SelectTab:
      case S::SelectContentTab:
      case S::HighlightBuyButton:
      case S::ConfirmBuilding:
        // These four states share one purchase, made straight on the popup without walking through
        // the tabs. If the shop is not on top yet, only the frames pass and the next call looks
        // again.
        if (auto* popup = TopIs<views::TARNShopPopup>()) {
          // Exactly the price is earned just before it is spent, so the purchase does not depend
          // on what the park has made so far.
          game->GameState().EarnCurrencies(record->ConstructionCost(), foundation::CurrenciesEarnedReason::CheatMenu);
          popup->BuyBuilding(*record, false, record->ConstructionCost());
        }
        Frames(30);
        break;
      case S::ConfirmBuild: {
        auto* builder = dynamic_cast<buildings::BuildingBuilder*>(Park().BuildingBuilder());
        ASSERT_NE(builder, nullptr);
        views::BuildingPreviewView* ghost = Find<views::BuildingPreviewView>("Game");
        ASSERT_NE(ghost, nullptr);
        // The given cell is only where the search starts. FindOpenIndex picks the cell for the
        // record's size and surface, so the callers need not know which cells are free.
        ghost->MoveTo(builder->FindOpenIndex(near, record->Size(), record->SurfaceType()));
        // The move gets two frames to take effect before the confirm popup is looked up and
        // pressed.
        Frames(2);
        auto* confirm = TopIs<views::BuildConfirmPopup>();
        ASSERT_NE(confirm, nullptr);
        confirm->OnConfirmClicked();
        Frames(30);
        break;
      }
      // Ten seconds go by per call. The main loop keeps coming back until the construction time is
      // over and the state changes.
      case S::WaitForBuildingBuilt: Play(10); break;
      case S::OpenBuilding: {
        EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the finished building";
        // The player's tap on the lit building finishes it.
        ASSERT_NE(Arrow()._maskView.get(), nullptr);
        Tap(Arrow()._maskView->gameObject());
        Frames(30);
        break;
      }
      case S::None: Frames(10); break;
    }
  }

  // A road beside the building the road tutorial asks for, on its side of larger u, joined to the
  // park's paths there.
  void RoadMove(T::BuildRoadTutorial& road) {
    buildings::TARNBuilding* building = road.Building();
    // The tutorial may not have its building yet. Time passes and the next call asks again.
    if (building == nullptr) {
      Frames(10);
      return;
    }
    const auto* path = game->Properties().BuildingPropertiesList().GetRoadProperties(foundation::RoadType::Path);
    ASSERT_NE(path, nullptr);
    const foundation::GridArea area = building->Area();
    const auto place = [&](foundation::GridIndex at) {
      // A cell that is not open grass is passed over without a failure, so the strip goes around
      // whatever already stands there.
      if (Park().IsOpenArea({at, {1, 1}}, foundation::SurfaceType::Grass, nullptr)) Park().PlaceRoad(*path, at);
    };
    // The bounds take Index as the footprint's highest corner. For index {70, 100} and size 4 by 4
    // this lays u = 71 from v = 97 to 101, and the next loop lays v = 101 from u = 66 to 71. The
    // two strips meet at {71, 101}.
    for (int v = area.Index.v - area.Size.v + 1; v <= area.Index.v + 1; ++v) place({area.Index.u + 1, v});
    for (int u = area.Index.u - area.Size.u; u <= area.Index.u + 1; ++u) place({u, area.Index.v + 1});
    Frames(30);
  }

  // Both pointers are null until the test has booted the scene, and the helpers dereference them
  // unchecked, so no helper may be called before that.
  GameBootstrapper* scene = nullptr;
  Game* game = nullptr;
};

TEST_F(InitialTutorialSceneTest, ANewGamePlaysEveryTutorialOfTheFirstSessionInOrderToItsEnd) {
  scene = BootToGame();
  ASSERT_NE(scene, nullptr);
  game = scene->Model()->Game();
  ASSERT_NE(game, nullptr);
  // Called before the first use of Park(), which dereferences the current island. The view it
  // returns is not needed here.
  LoadedIslands(*scene);

  std::vector<TutorialType> started;
  // The callback writes into the list by reference. The subscription is declared after the list
  // and so is destroyed before it.
  host::EventSubscription<T::Tutorial&> onStarted(
      Manager().TutorialStartedEvent, {[&started](T::Tutorial& tutorial) { started.push_back(tutorial.TutorialType()); }});
  // A tutorial that began during the boot raised its event before the subscription existed. It is
  // added by hand, or the list would lack its first entry.
  if (Manager().ActiveTutorial() != nullptr) started.push_back(Manager().ActiveTutorial()->TutorialType());

  // Looked up before the loop places anything, so the building found is one the park starts with.
  // If there is none, a fixed cell serves as the starting point.
  const foundation::GridIndex storage = [&] {
    const auto found = Park().FindBuildings(
        [](const island::IslandBuilding& building) { return building.BaseKey() == "vegetableStore"; });
    return found.empty() ? foundation::GridIndex{83, 108} : found.front()->Area().Index;
  }();
  bool levelTwoPlayed = false;
  bool atAppealCounter = false;
  int idle = 0;
  // Each pass deals with one thing, in a fixed order: a character's line, a popup that belongs to
  // no step, the wait between tutorials, then the running tutorial. What lies on top is cleared
  // first because it would take the taps meant for the step. The cap ends a run that makes no
  // progress, and the assertions after the loop then report it.
  for (int move = 0; move < 3000 && !Manager().InitialTutorialFinished(); ++move) {
    // A story task's end dialog: each line read on (what its continue button does).
    if (views::BaseDialogView* line = CharacterLine()) {
      // A copy taken before the tap, to be compared with whatever shows afterwards.
      const std::string text = line->_dialogText->text();
      EXPECT_FALSE(text.empty());
      host::GameObject* button = FindChild(line->gameObject(), "ContinueButton");
      ASSERT_NE(button, nullptr);
      host::PointerData tap;
      tap.position = host::RectTransform::Ensure(*button).GetWorldBox().center();
      std::vector<host::RaycastResult> hits;
      // The raycast is made before the tap, since afterwards the button may be gone or belong to
      // another line. Its result is used only in the failure message.
      host::EventSystem::current()->RaycastAll(tap, hits);
      std::string hit = "nothing";
      if (!hits.empty() && hits.front().gameObject != nullptr) {
        hit.clear();
        for (host::Transform* at = &hits.front().gameObject->transform(); at != nullptr; at = at->parent())
          hit = at->gameObject().name + "/" + hit;
      }
      Tap(*button);
      Frames(30);
      // Either the dialog has closed or another text shows. Two lines in a row with the same text
      // would count as a tap that did nothing.
      EXPECT_TRUE(CharacterLine() == nullptr || CharacterLine()->_dialogText->text() != text)
          << "the continue button's tap reads the line on; it lands on " << hit << " at " << tap.position.x << ","
          << tap.position.y;
      // If the tap did not read the line on, the failure is already recorded. The handler is then
      // called directly so that the rest of the session still gets played and checked.
      if (CharacterLine() != nullptr && CharacterLine()->_dialogText->text() == text) line->OnContinueClicked();
      Frames(30);
      continue;
    }
    if (AnswerPopup()) continue;
    // Asked for again on every pass and only after the popups, because the frames run while
    // answering them can end one tutorial and begin the next.
    T::Tutorial* active = Manager().ActiveTutorial();
    if (active == nullptr) {
      if (auto* chapter = TopIs<views::StoryChapterPopup>()) {
        Frames(60);
        // Two seconds have passed, in which the popup may have closed or been covered. The old
        // pointer is only compared with the current top popup, and used only if they are the same.
        if (TopIs<views::StoryChapterPopup>() == chapter) chapter->OnCloseClicked();
        Frames(30);
        continue;
      }
      // The staff task waits for level 2, which the player reaches by playing the park; the rest
      // of the first session waits for nothing but the player.
      quests::StoryChapter* chapter = game->StoryChaptersManager().ActiveChapter();
      // The flag allows the grant once. If the experience did not lead on to the next task, the
      // idle count below would stop the run.
      if (!levelTwoPlayed && game->GameState().Level() < 2 && chapter != nullptr && chapter->ActiveTask() == nullptr) {
        levelTwoPlayed = true;
        game->GameState().EarnCurrencies(app::Currencies::Parse("[XP,40]"), foundation::CurrenciesEarnedReason::CheatMenu);
        Frames(30);
        continue;
      }
      Play(5);
      // The count holds the waits since a tutorial last ran. The 120th one fails, which at five
      // seconds each is ten minutes of play with nothing starting.
      ASSERT_LT(++idle, 120) << "no tutorial begins after " << Names(started) << "with "
                             << (Top() != nullptr ? Top()->gameObject().name : std::string("no popup")) << " on top";
      continue;
    }
    idle = 0;
    switch (active->TutorialType()) {
      case TutorialType::Introduction: {
        // A dynamic_cast to a reference throws std::bad_cast on a mismatch, so a tutorial whose
        // reported type does not fit its class stops the test here instead of being played
        // wrongly.
        auto& intro = dynamic_cast<T::IntroductionTutorial&>(*active);
        // The same popup asks for the player's name and for the park's. The tutorial's state tells
        // which, and any state other than EnterPlayerName gets the park's name.
        if (auto* name = TopIs<views::NameInputPopup>()) {
          name->_inputField->SetText(intro.State() == T::IntroductionTutorial::TutorialState::EnterPlayerName
                                         ? "Robin"
                                         : "Robin's Wild Park");
          name->OnConfirmClicked();
          Frames(30);
        } else if (DialogWithContinue()) {
          TapContinue();
          Frames(30);
        } else {
          Frames(30);
        }
        break;
      }
      case TutorialType::BuildHabitatIntroduction:
      case TutorialType::BuildFirstFoodStorageIntroduction:
      case TutorialType::BuildFirstEmployeeLoungeIntroduction:
      case TutorialType::BuildFacilityIntroduction:
      case TutorialType::BuildFacilitiesEpilogue:
      case TutorialType::Outro:
        // The tutorials in this group ask for nothing but reading on. The chapter popup is tried
        // before the dialog, and a pass that finds neither just waits a second.
        if (auto* chapter = TopIs<views::StoryChapterPopup>()) {
          Frames(30);
          chapter->OnCloseClicked();
        } else if (DialogWithContinue()) {
          TapContinue();
        }
        Frames(30);
        break;
      case TutorialType::BuildFirstHabitat:
        // The building tutorials each start their search for a place from a cell of their own,
        // which spreads the buildings over the park and leaves room for the roads laid beside
        // them.
        ShopMove(dynamic_cast<T::SpecificBuildingShopTutorial&>(*active), {70, 100});
        break;
      case TutorialType::BuildFirstFoodStorage:
        ShopMove(dynamic_cast<T::SpecificBuildingShopTutorial&>(*active), {70, 110});
        break;
      case TutorialType::BuildFirstEmployeeLounge:
        // The lounge goes beside a facility: the starting food storage.
        ShopMove(dynamic_cast<T::SpecificBuildingShopTutorial&>(*active), storage);
        break;
      case TutorialType::BuildFirstFacility:
        ShopMove(dynamic_cast<T::SpecificBuildingShopTutorial&>(*active), {86, 100});
        break;
      case TutorialType::BuildHabitatRoad:
      case TutorialType::BuildFoodRoad:
      case TutorialType::BuildEmployeeRoad:
      case TutorialType::BuildFacilityRoad:
        RoadMove(dynamic_cast<T::BuildRoadTutorial&>(*active));
        break;
      case TutorialType::HighlightStoryChapterTaskCompleted:
        // Once the chapter popup is open there is nothing left to press for this step. Frames run
        // until the tutorial ends, and the branch for no active tutorial then closes the popup.
        if (TopIs<views::StoryChapterPopup>() != nullptr || AnswerPopup()) {
          // The button is tapped only with no popup open. Any other popup that AnswerPopup does
          // not know is given time to go away.
          Frames(30);
        } else if (Top() == nullptr) {
          EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the story chapter button";
          Tap(scene->_hudView->StoryChapterButtonView()->gameObject());
          Frames(30);
        } else {
          Frames(10);
        }
        break;
      case TutorialType::AddFirstHabitatAnimal: {
        using S = T::AddHabitatAnimalTutorial::TutorialState;
        auto& animal = dynamic_cast<T::AddHabitatAnimalTutorial&>(*active);
        habitats::HabitatBuilding* habitat = animal.Building();
        ASSERT_NE(habitat, nullptr);
        habitats::HabitatAnimalSlot& first = *habitat->FamilyModule().HabitatAnimalSlots().front();
        if (DialogWithContinue()) {
          TapContinue();
        } else if (animal.State() == S::OpenAddFamilyMember) {
          if (auto* popup = TopIs<views::TARNBuildingPopup>()) {
            Tap(popup->_habitatDetailsContainer->_familyMembersItemsView->_familyMembersContainer->Slots().front()->gameObject());
          }
        } else if (animal.State() == S::BuyFamilyMember) {
          if (auto* add = TopIs<views::HabitatAddFamilyMemberPopup>()) Tap(add->_timedAddButton->gameObject());
        } else if (first.CurrentState() == habitats::HabitatAnimalSlot::State::ReadyForDelivery) {
          // This goes by the slot's own state and stands before the HighlightBuilding test, so an
          // animal that is ready is delivered even while the tutorial still points at the
          // building.
          first.Deliver();
        } else if (animal.State() == S::HighlightBuilding) {
          EXPECT_TRUE(Arrow().IsVisible());
          habitat->OnPressed();
        } else {
          // Nothing to press: half a minute passes so that the timed purchase can run down.
          Play(30);
        }
        Frames(30);
        break;
      }
      case TutorialType::CollectFirstFood: {
        auto& food = dynamic_cast<T::CollectFirstFoodTutorial&>(*active);
        ASSERT_NE(food.Building(), nullptr);
        Frames(10);
        if (food.State() == T::CollectFirstFoodTutorial::TutorialState::HighlightFood) {
          EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the storage's profit icon";
          EXPECT_NE(Line(), "") << "the advisor asks for the food";
          food.Building()->ProfitModule().TryCollectProfit();
        }
        Frames(30);
        break;
      }
      case TutorialType::FeedFirstAnimal: {
        using S = T::FeedFirstAnimalTutorial::TutorialState;
        auto& feed = dynamic_cast<T::FeedFirstAnimalTutorial&>(*active);
        if (DialogWithContinue()) {
          TapContinue();
        } else if (feed.State() == S::HighlightFeedModeButton) {
          // The arrow stands on the HUD's feed-mode button, and a tap there reaches the button and
          // opens feed mode.
          host::RectTransform* button = scene->_hudView->FeedModeButtonMaskTransform();
          ASSERT_NE(button, nullptr) << "the HUD has a feed-mode button for the arrow";
          ASSERT_TRUE(button->gameObject().activeInHierarchy()) << "the feed-mode button shows";
          EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the feed-mode button";
          // Found out before the tap, as opening feed mode may change what lies under that point.
          const std::string hit = HitAt(button->gameObject());
          EXPECT_NE(hit.find("/FeedModeButton/"), std::string::npos) << "the tap lands on " << hit;
          Tap(button->gameObject());
          Frames(10);
          EXPECT_EQ(feed.State(), S::FeedAnimal) << "the tap opened feed mode";
        } else if (feed.State() == S::FeedAnimal && feed.Building() != nullptr) {
          habitats::HabitatFoodNeedsBuildingModule& needs = feed.Building()->HabitatNeedsModule();
          // The whole required amount is offered in one feeding, in the currency the needs
          // themselves name.
          needs.TryFeeding(needs.RequiredNeedsCost().ToCurrencyType(), static_cast<int32_t>(needs.RequiredNeeds()));
        }
        Frames(30);
        break;
      }
      case TutorialType::CollectFirstAppeal: {
        using S = T::CollectFirstAppealTutorial::TutorialState;
        auto& appeal = dynamic_cast<T::CollectFirstAppealTutorial&>(*active);
        if (appeal.State() == S::HighlightProfitPin && appeal.Building() != nullptr) {
          if (appeal.Building()->ProfitModule().HasProfitStacks()) {
            Frames(10);
            EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the habitat's profit pin";
            EXPECT_TRUE(appeal.Building()->ProfitModule().TryCollectProfit()) << "the appeal is collected";
          } else {
            // No appeal has gathered yet, so the park runs for five seconds before the next look.
            Play(5);
          }
        } else if (appeal.State() == S::HighlightAppeal) {
          // Waits for the advisor's button for at most ten seconds, ten rounds of thirty frames.
          // The button is tested before each round, so nothing is waited for when it already
          // shows.
          for (int i = 0; i < 10 && !DialogWithContinue(); ++i) Frames(30);
          EXPECT_NE(Line(), "") << "the advisor explains the appeal counter";
          ASSERT_TRUE(DialogWithContinue());
          // Set only here and asserted after the loop, which proves that the run came through this
          // step and did not finish some other way.
          atAppealCounter = true;
          TapContinue();
        }
        Frames(30);
        break;
      }
      case TutorialType::HighlightZooEntrance: {
        using S = T::HighlightZooEntranceTutorial::TutorialState;
        auto& entrance = dynamic_cast<T::HighlightZooEntranceTutorial&>(*active);
        ASSERT_NE(entrance.Building(), nullptr);
        Frames(10);
        if (entrance.State() == S::HighlightZooEntrance) {
          EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the entrance";
          EXPECT_NE(Line(), "");
          entrance.Building()->UpdateZooEntranceButtonOverlay(true);
        } else if (entrance.State() == S::HighlightInfoButton) {
          EXPECT_TRUE(Arrow().IsVisible()) << "the arrow on the entrance's info button";
          // The popup is requested directly, open at its info tab. It is closed by AnswerPopup at
          // the start of a following pass.
          game->PopupManager().RequestSinglePopup(
              std::make_shared<island::ZooEntrancePopupRequest>(*entrance.Building(), island::ZooEntranceTabType::Info));
        }
        Frames(30);
        break;
      }
      case TutorialType::AddFirstHabitatItem: {
        using S = T::AddHabitatItemTutorial::TutorialState;
        auto& item = dynamic_cast<T::AddHabitatItemTutorial&>(*active);
        habitats::HabitatBuilding* habitat = item.Building();
        ASSERT_NE(habitat, nullptr);
        if (DialogWithContinue()) {
          TapContinue();
        } else if (item.State() == S::HighlightBuilding) {
          habitat->OnPressed();
        } else if (item.State() == S::SelectTab) {
          if (auto* popup = TopIs<views::TARNBuildingPopup>())
            popup->_habitatDetailsContainer->_familyMembersItemsView->_tabController->SelectTab(
                buildings::BuildingInfoTab::Items);
        } else if (item.State() == S::OpenItems) {
          if (auto* popup = TopIs<views::TARNBuildingPopup>()) {
            for (const auto& slot : popup->_habitatDetailsContainer->_familyMembersItemsView->_itemsContainer->Slots()) {
              // Slots may be null or hold no object. The first locked one is clicked and the
              // search stops there, so one item is chosen per pass.
              if (slot && slot->HabitatObject() != nullptr &&
                  slot->HabitatObject()->CurrentState() == habitats::HabitatBaseObject::State::Locked) {
                host::Click(slot->_slotButton->gameObject());
                break;
              }
            }
          }
        } else if (item.State() == S::BuyItem) {
          if (auto* add = TopIs<views::HabitatAddObjectPopup>()) {
            // The money comes before the click, so the purchase cannot stall on what the earlier
            // steps have spent.
            game->GameState().EarnCurrencies(app::Currencies::Parse("[Cash,5000]"),
                                             foundation::CurrenciesEarnedReason::CheatMenu);
            host::Click(add->_timedAddButton->gameObject());
          }
        } else {
          for (habitats::HabitatBaseObject* object : habitat->HabitatObjectsModule().AllHabitatObjects()) {
            if (object->CurrentState() == habitats::HabitatBaseObject::State::ReadyForDelivery) object->Deliver();
            // A separate test and not an else: an object that Deliver() has just put into the
            // Delivering state is unlocked in the same pass.
            if (object->CurrentState() == habitats::HabitatBaseObject::State::Delivering) object->Unlock();
          }
          Play(10);
        }
        Frames(30);
        break;
      }
      case TutorialType::MoveFirstHabitat:
        // The habitat lifted into move mode and put down where it stood.
        if (auto* confirm = TopIs<views::BuildConfirmPopup>()) {
          // The popup is looked for first because it appears only after the long press below. One
          // pass lifts the habitat and a later one confirms it, with no move in between, so it
          // stays in its place.
          confirm->OnConfirmClicked();
        } else if (auto* move = dynamic_cast<T::MoveFirstHabitatTutorial*>(active); move->Building() != nullptr) {
          move->Building()->OnLongPressed();
        }
        Frames(30);
        break;
      default:
        // A tutorial without a case of its own ends the test at once and is named, since no branch
        // could play it and the loop would only run on to its cap.
        FAIL() << "the initial tutorial ran " << foundation::EnumExtensions::EnumName(active->TutorialType());
    }
  }

  ASSERT_TRUE(atAppealCounter) << "after " << Names(started) << "with "
                              << (Top() != nullptr ? Top()->gameObject().name : std::string("no popup")) << " on top";
  // Each sequence of the first session in the game's order; the repeatable highlight between them
  // whenever a task's quests are done. The park task opens at level 3, on the way, with the move.
  std::vector<TutorialType> sequences;
  int highlights = 0;
  for (TutorialType type : started) {
    if (type == TutorialType::HighlightStoryChapterTaskCompleted) {
      ++highlights;
      continue;
    }
    // Starts of the same type in a row count once, even with a highlight between them:
    // Introduction, Introduction, highlight, Outro becomes Introduction, Outro. A type that comes
    // back after a different one is kept, and then fails the comparison below.
    if (sequences.empty() || sequences.back() != type) sequences.push_back(type);
  }
  const std::vector<TutorialType> expected{
      TutorialType::Introduction,
      TutorialType::BuildHabitatIntroduction,
      TutorialType::BuildFirstHabitat,
      TutorialType::BuildHabitatRoad,
      TutorialType::AddFirstHabitatAnimal,
      TutorialType::BuildFirstFoodStorageIntroduction,
      TutorialType::BuildFirstFoodStorage,
      TutorialType::BuildFoodRoad,
      TutorialType::BuildFirstEmployeeLoungeIntroduction,
      TutorialType::BuildFirstEmployeeLounge,
      TutorialType::BuildEmployeeRoad,
      TutorialType::BuildFacilityIntroduction,
      TutorialType::BuildFirstFacility,
      TutorialType::BuildFacilityRoad,
      TutorialType::BuildFacilitiesEpilogue,
      TutorialType::CollectFirstFood,
      TutorialType::FeedFirstAnimal,
      TutorialType::MoveFirstHabitat,
      TutorialType::CollectFirstAppeal,
      TutorialType::HighlightZooEntrance,
      TutorialType::AddFirstHabitatItem,
      TutorialType::Outro,
  };
  EXPECT_EQ(sequences, expected) << Names(sequences);
  EXPECT_EQ(highlights, 3) << "the welcome, staff and food tasks each end at the story chapter button";
  // The list above proves only that the tutorials started. This asks the manager whether each of
  // them was also finished.
  for (TutorialType type : expected)
    EXPECT_TRUE(Manager().IsTutorialFinished(type)) << foundation::EnumExtensions::EnumName(type);
  ASSERT_TRUE(Manager().InitialTutorialFinished()) << "after " << Names(started);
  // The default is false, so a key absent from the serialized state fails as well as one that is
  // not set.
  EXPECT_TRUE(game->TutorialIntermediary().Serialize().Get<bool>(app::TutorialIntermediary::InitialTutorialFinishedCachedKey, false))
      << "the next start knows the initial tutorial is done";
  // The story went along: the tasks of the first session are done and the park's runs.
  quests::StoryChapter* chapter = game->StoryChaptersManager().ActiveChapter();
  ASSERT_NE(chapter, nullptr);
  ASSERT_NE(chapter->ActiveTask(), nullptr);
  EXPECT_EQ(chapter->ActiveTask()->Identifier(), "park");
  // The food and the appeal were collected through the profit modules, and these counters show
  // that the collections reached the game's statistics.
  EXPECT_GE(game->GameStats().Buildings().GetCounter("NumberOfTimesVegetablesCollected").Value(), 1);
  EXPECT_GE(game->GameStats().Buildings().GetCounter("NumberOfTimesAppealCollected").Value(), 1);
  // Each error the fixture has gathered becomes a failure of its own, so a session that reached
  // its end with errors on the way does not pass.
  for (const std::string& error : Errors()) ADD_FAILURE() << error;
  // Released last, because the game, the chapter and the statistics checked above are all reached
  // through the model.
  scene->Model()->Release();
}

}  // namespace
}  // namespace fernwake::root
