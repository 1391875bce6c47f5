// The introduction's and the outro's views in the tutorial views' scene, over the real tutorials,
// the real name popup and an island view of the kit island with the real park entrance.
#include "views/tutorials/initial_tutorial_views.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/popups/name_input_popup_request.h"
#include "host/render/camera.h"
#include "host/testing/pointer_actions.h"
#include "tutorial_views_fixture.h"
#include "views/habitats/naming_popups.h"
#include "views/island/camera_operator_view.h"
#include "views/island/island_view.h"

namespace fernwake::views {
namespace {

using S = tutorials::IntroductionTutorial::TutorialState;
using T = foundation::TutorialType;

// Fixture that adds an island view, its camera operator and the two tutorial views to the base
// scene. A test first prepares the saved state or the entrance, then calls MakeInitial, which
// builds the manager and binds it to the views that SetUp made.
class InitialTutorialViewsTest : public testing::TutorialViewsTest {
 protected:
  std::vector<popups::PopupTemplate> PopupTemplates() const override {
    // The name popup needs its real template here because the tests type into it; the plain test
    // popup is the one that covers the outro's dialog.
    return {popups::testing::TestPopupTemplate(), popups::GenericPopup::Template(), NameInputPopup::Template()};
  }
  void SetUp() override {
    TutorialViewsTest::SetUp();
    camera.orthographicSize = 8;
    operatorView.SetCameraToOperate(&camera);
    // The operator has its camera and the island view has its operator before Initialize runs on
    // the current island.
    islandView._islandCameraOperatorView = &operatorView;
    static_cast<BaseIslandView&>(islandView).Initialize(*islands->CurrentIsland());
    islandsView.current = &islandView;
    MakeViews();
  }
  void TearDown() override {
    // The tutorial views go before the island view and the base scene they were built over. A test
    // may already have dropped them, which DropViews tolerates.
    DropViews();
    host::DestroyNow(islandView.gameObject());
    TutorialViewsTest::TearDown();
  }
  // Kept apart from SetUp so that a test can drop the views and build a fresh pair. Call it before
  // MakeInitial, whose Bind works with the views registered here.
  void MakeViews() {
    intro = &IntroductionTutorialView::Build(fx.ui.canvasObject, 2);
    outroView = &host::GameObject::Create("OutroTutorialView").Add<OutroTutorialView>();
    managerView._tutorialViews[T::Introduction] = intro;
    managerView._tutorialViews[T::Outro] = outroView;
  }
  void DropViews() {
    if (intro) host::DestroyNow(intro->gameObject());
    if (outroView) host::DestroyNow(outroView->gameObject());
    // Cleared so that a second call, such as the one in TearDown after a test's own, does not
    // destroy the same object twice.
    intro = nullptr;
    outroView = nullptr;
  }
  // The introduction, a fake entrance tutorial and the outro, in priority order, with the view bound.
  tutorials::TutorialManager& MakeInitial() {
    // The fake entrance tutorial cannot begin, so nothing follows the introduction when it ends
    // and the full run can expect no active tutorial.
    setups[T::HighlightZooEntrance].canBegin = false;
    tutorials::TutorialCatalogue catalogue{{T::Introduction, [this](const tutorials::TutorialArguments& arguments) {
                                              auto made = std::make_unique<tutorials::IntroductionTutorial>(arguments,
                                                                                                            aboutYou);
                                              // The manager takes ownership of the tutorial; this
                                              // raw pointer only observes it, and is replaced when
                                              // MakeInitial runs again.
                                              introduction = made.get();
                                              return made;
                                            }}};
    for (const auto& entry : Fakes({T::HighlightZooEntrance})) catalogue.push_back(entry);
    catalogue.push_back({T::Outro, [this](const tutorials::TutorialArguments& arguments) {
                           auto made = std::make_unique<tutorials::OutroTutorial>(arguments);
                           outro = made.get();
                           return made;
                         }});
    // On the scene's popup queue, so that the name popups show.
    Unmake();
    tutorials::TutorialManagerServices services = Services();
    // The services are passed by position and match the fixture's own except the fourth, which is
    // the popup manager of the scene.
    manager = std::make_unique<tutorials::TutorialManager>(
        managerNode,
        tutorials::TutorialManagerServices{services.featureFlags, services.interstitialAds, services.islandsManager,
                                           fx.Manager(), services.gameStats, services.gameState,
                                           services.dialogManager, services.breedingManager, services.eventDirector},
        catalogue);
    intermediary.SetTutorialManager(&manager->Intermediary());
    Bind(*manager);
    return *manager;
  }
  // Frames of 0.1 s, real time as much as game time.
  void Seconds(float seconds) { fx.Step(static_cast<int>(seconds * 10 + 0.5f)); }
  NameInputPopup* NamePopup() const {
    auto* popup = fx.view.GetPopup<NameInputPopup>();
    // A popup that exists but is closed counts as none, so a non-null result means the player
    // could type into it now.
    return popup != nullptr && popup->IsOpen() ? popup : nullptr;
  }
  // Name popups open or waiting in the queue.
  int NameRequests() {
    int count = 0;
    // The predicate counts a request and then rejects it, so the search goes on past the first
    // match and duplicates are counted too. Its overall result is of no use here.
    fx.Manager().IsPopupRequested<app::NameInputPopupRequest>([&count](const app::NameInputPopupRequest&) {
      ++count;
      return false;
    });
    return count;
  }
  void TypeName(const std::string& name) {
    NameInputPopup* popup = NamePopup();
    // A failed assertion leaves only this helper, not the calling test; the state checks after
    // each call stop the test itself.
    ASSERT_NE(popup, nullptr);
    popup->_inputField->ActivateInputField();
    // Empties the field first, so that the confirmed name is exactly the typed text, without any
    // preset in front of it.
    popup->_inputField->SetText("");
    popup->_inputField->Type(name);
    host::Click(popup->_confirmButton->gameObject());
    fx.Step(10);
  }
  std::string Body() const {
    TutorialAdvisorView* advisor = managerView.Dialog()->CurrentAdvisorView();
    // Without an advisor the text is empty, so a search for an expected phrase fails the check
    // instead of dereferencing null.
    return advisor != nullptr ? advisor->_dialogBodyText->text() : "";
  }
  // Calls the dialog's handler directly and steps no frames, so a test can look at the state
  // within the same frame.
  void ContinueButton() { managerView.Dialog()->OnContinueClicked(); }
  // Compares for equality with All, so a HUD with only some regions hidden does not pass.
  bool HudAllHidden() const { return fx.hudRegionUpdater.CurrentFlags() == app::HUDRegionFlags::All; }
  // Through the first sequence: 1.5 s, the 2 s flight, the overlay's fade and the bars.
  void PlayFirstSequence() { Seconds(1.5f + 2.0f + 0.8f + 0.6f + 0.5f); }

  host::Camera& camera = host::GameObject::Create("IslandCamera").Add<host::Camera>();
  IslandCameraOperatorView& operatorView = host::GameObject::Create("CameraOperator").Add<IslandCameraOperatorView>();
  IslandView& islandView = host::GameObject::Create("IslandView").Add<IslandView>();
  IntroductionTutorialView* intro = nullptr;
  OutroTutorialView* outroView = nullptr;
  tutorials::IntroductionTutorial* introduction = nullptr;
  tutorials::OutroTutorial* outro = nullptr;
};

TEST_F(InitialTutorialViewsTest, TheIntroductionIsPlayedThroughWithTheHudHiddenAndTheIslandStill) {
  buildings::ZooEntranceBuilding& entrance = PlaceEntrance();
  MakeInitial();
  ASSERT_EQ(intro->BoundTutorial(), introduction);
  EXPECT_TRUE(inputHandler.IsDisabled(app::InputHandlerFlags::Island));
  EXPECT_TRUE(HudAllHidden());
  // The camera flies over the park; no dialog yet.
  fx.Step(2);
  EXPECT_TRUE(intro->IsRoutineRunning());
  EXPECT_FALSE(DialogDrawn());
  EXPECT_EQ(introduction->State(), S::Start);
  PlayFirstSequence();
  ASSERT_EQ(introduction->State(), S::Dialogue1);
  EXPECT_FALSE(intro->_blackOverlay->activeSelf());
  EXPECT_TRUE(DialogDrawn());
  EXPECT_NE(Body().find("Welcome to the island"), std::string::npos) << Body();

  ContinueButton();
  fx.Step(3);
  ASSERT_EQ(introduction->State(), S::EnterPlayerName);
  ASSERT_NE(NamePopup(), nullptr);
  EXPECT_FALSE(DialogDrawn()) << "the name popup hides the dialog";
  TypeName("Robin");
  ASSERT_EQ(introduction->State(), S::Dialogue2);
  EXPECT_TRUE(DialogDrawn());
  EXPECT_NE(Body().find("Robin"), std::string::npos) << Body();

  ContinueButton();
  EXPECT_EQ(introduction->State(), S::ZoomToEntrance);
  // No continue is pressed in this state: 20 frames pass and the run reaches the next dialogue by
  // itself.
  Seconds(2);
  ASSERT_EQ(introduction->State(), S::Dialogue3);
  ContinueButton();
  fx.Step(3);
  ASSERT_EQ(introduction->State(), S::EnterZooName);
  // The tags check that a player's markup stays plain text: the entrance keeps it unchanged, and
  // the ceremony's label has rich text off, so it is not drawn as bold.
  TypeName("Fern <b>Hollow</b>");
  ASSERT_EQ(introduction->State(), S::Dialogue4);
  EXPECT_EQ(entrance.ZooName(), "Fern <b>Hollow</b>");

  ContinueButton();
  fx.Step(2);
  ASSERT_EQ(introduction->State(), S::ZooOpening);
  // The ceremony shows the name as typed, its opener and the day.
  EXPECT_TRUE(intro->_ceremony->activeInHierarchy());
  EXPECT_EQ(intro->_zooNameText->text(), "Fern <b>Hollow</b>");
  EXPECT_FALSE(intro->_zooNameText->supportRichText());
  EXPECT_NE(intro->_openedByText->text().find("Robin"), std::string::npos) << intro->_openedByText->text();
  EXPECT_EQ(intro->_dateText->text(), "01 Jan 2026");
  EXPECT_TRUE(inputHandler.IsDisabled(app::InputHandlerFlags::Island));
  // The ceremony ends on time alone, within 25 frames and without a click; the finished run then
  // unbinds the view and releases input and HUD.
  Seconds(2.5f);
  EXPECT_FALSE(manager->HasActiveTutorial());
  EXPECT_TRUE(manager->IsTutorialFinished(T::Introduction));
  EXPECT_FALSE(intro->IsBound());
  EXPECT_FALSE(intro->_ceremony->activeInHierarchy());
  EXPECT_FALSE(InputHeld());
  EXPECT_FALSE(HudHeld());
}

TEST_F(InitialTutorialViewsTest, RedrawsWhileTheNamePopupWaitsAskForItOnce) {
  PlaceEntrance();
  MakeInitial();
  PlayFirstSequence();
  ASSERT_TRUE(DialogDrawn());
  ContinueButton();
  ASSERT_EQ(introduction->State(), S::EnterPlayerName);
  // Requested in this frame, not shown before the next: every redraw meanwhile asks again.
  for (int i = 0; i < 3; ++i) {
    // Two different causes of a redraw, three rounds each, all before a frame is stepped, so the
    // first request is still waiting in the queue.
    fx.dialogs.Changed.Raise();
    islandsView.Switch(&islandView);
  }
  EXPECT_EQ(NameRequests(), 1);
  fx.Step(3);
  // The popup is open by now and still counts, so a second request queued behind it would give 2.
  EXPECT_EQ(NameRequests(), 1);
  ASSERT_NE(NamePopup(), nullptr);
}

TEST_F(InitialTutorialViewsTest, ASceneReloadMidIntroductionLeavesNothingHeldAndStartsItAgain) {
  PlaceEntrance();
  MakeInitial();
  // In the middle of the first flight.
  Seconds(2);
  ASSERT_TRUE(intro->IsRoutineRunning());
  ASSERT_TRUE(InputHeld());
  // The scene goes: the views first, then the game.
  DropViews();
  // The holds must go with the views, since the tutorial itself has not ended: the manager still
  // owns it.
  EXPECT_FALSE(InputHeld());
  EXPECT_FALSE(HudHeld());
  // About 3.4 s of the 5.4 s first sequence were left, so a surviving routine would have reached
  // Dialogue1 within these 5 s.
  Seconds(5);
  EXPECT_EQ(introduction->State(), S::Start) << "no routine of the gone view moved it on";
  // The game is loaded again from its save, with a fresh scene.
  MakeViews();
  MakeInitial();
  ASSERT_EQ(intro->BoundTutorial(), introduction);
  EXPECT_EQ(introduction->State(), S::Start);
  EXPECT_TRUE(InputHeld());
  PlayFirstSequence();
  EXPECT_EQ(introduction->State(), S::Dialogue1);
}

TEST_F(InitialTutorialViewsTest, TheOutroHoldsTheHudAndTheIslandForItsWholeRunAndNamesThePlayer) {
  // The introduction does not run in this test, so the name the outro should mention is set
  // directly.
  aboutYou.SetPlayerName("Robin");
  // A save past the introduction and the entrance's tutorial.
  Node(T::Introduction).Set("IsCompleted", true);
  // Both nodes are written before the manager is built, which leaves the outro as the first
  // tutorial still to run.
  Node(T::HighlightZooEntrance).Set("IsCompleted", true);
  MakeInitial();
  ASSERT_EQ(outroView->BoundTutorial(), outro);
  EXPECT_TRUE(DialogDrawn());
  EXPECT_NE(Body().find("Your park is taking shape"), std::string::npos) << Body();
  EXPECT_TRUE(HudAllHidden());
  EXPECT_TRUE(inputHandler.IsDisabled(app::InputHandlerFlags::Island));
  // A popup hides the dialog, not the holds.
  auto request = popups::testing::Request("over the outro");
  fx.Manager().RequestSinglePopup(request);
  fx.Step(5);
  EXPECT_FALSE(DialogDrawn());
  EXPECT_TRUE(HudAllHidden());
  EXPECT_TRUE(inputHandler.IsDisabled(app::InputHandlerFlags::Island));
  fx.Manager().ClosePopup(request, true);
  fx.Step(5);
  ASSERT_TRUE(DialogDrawn());
  // The outro has two lines: this continue brings up the one with the player's name, and the next
  // one ends the run.
  ContinueButton();
  EXPECT_TRUE(DialogDrawn());
  EXPECT_NE(Body().find("Robin"), std::string::npos) << Body();
  ContinueButton();
  EXPECT_TRUE(manager->InitialTutorialFinished());
  EXPECT_FALSE(outroView->IsBound());
  EXPECT_FALSE(InputHeld());
  EXPECT_FALSE(HudHeld());
}

}  // namespace
}  // namespace fernwake::views
