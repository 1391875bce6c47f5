#include "views/tutorials/dialog_manager_view.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/rewards/reward_distributor_view.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "island/input/input_disable_request_handler.h"
#include "popups/modal_background.h"
#include "popups/popup_fixture.h"
#include "popups/popup_manager_view.h"
#include "popups/test_popup_model.h"
#include "tutorials/dialogs/dialog_fixture.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/ui_fixture.h"

namespace fernwake::views {
namespace {

using tutorials::DialogCharacterData;
using tutorials::DialogLineSettings;
using tutorials::DialogSettings;
using tutorials::DialogVisualisationType;
using Mode = DialogSettings::DialogCinematicModeType;
using Character = foundation::DialogCharacterType;

// Counts what reaches the island's input switch, to see each request go back exactly once.
class DialogViewsCountingInput final : public app::IInputDisableRequestHandler {
 public:
  void RequestDisableInput(const app::InputDisableRequest&) override { ++disables; }
  void RequestEnableInput(const app::InputDisableRequest&) override { ++enables; }
  int disables = 0;
  int enables = 0;
};

DialogLineSettings DialogViewsLine(std::string key, DialogVisualisationType type, bool extraTalks = false,
                                   bool pause = false) {
  return DialogLineSettings(DialogCharacterData(Character::Ilvena), DialogCharacterData(Character::Veskar),
                            extraTalks ? DialogLineSettings::TalkingCharacterType::Extra
                                       : DialogLineSettings::TalkingCharacterType::Main,
                            type, std::move(key), {}, "continue", pause);
}

std::shared_ptr<const DialogSettings> DialogViewsDialog(Mode mode, std::vector<DialogLineSettings> lines) {
  return std::make_shared<const DialogSettings>(mode, std::move(lines));
}

// The dialog manager of the dialogs' fixture, shown by the scene's dialog view over a popup view of
// the same popup queue, with the shipped character art, the island's real input switch and the
// canvas's HUD region updater.
class DialogManagerViewTest : public app::testing::DeviceRecordTest {
 protected:
  DialogManagerViewTest() {
    tutorialIntermediary.SetTutorialManager(&tutorials);
    dialogIntermediary.SetDialogManager(&manager);
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    model.Manager = &popups;
    camera.depth = 1;
    popupView._modalBackground = &modalBackground;
    modalBackground._canvas->worldCamera = &camera;
    popupView._popupTemplates = {popups::testing::TestPopupTemplate()};
    popupView.Initialize(popups, model, popups::PopupViewModel(&camera, &hud, &rewardDistributorView));
    table.Dialogs["bars"] = DialogViewsDialog(Mode::Bars, {DialogViewsLine("bars.1", DialogVisualisationType::Full),
                                                           DialogViewsLine("bars.2", DialogVisualisationType::Full)});
    table.Dialogs["overlay"] =
        DialogViewsDialog(Mode::BlackOverlay, {DialogViewsLine("overlay.1", DialogVisualisationType::Ring)});
  }
  ~DialogManagerViewTest() override {
    popups.CloseAllPopups(true);
    dialogIntermediary.SetDialogManager(nullptr);
    tutorialIntermediary.SetTutorialManager(nullptr);
  }
  std::string ActiveLine() const {
    const auto& active = manager.ActiveDialog();
    if (!active) return "none";
    return active->CurrentDialogLine() ? active->CurrentDialogLine()->DialogLocalizationKey() : "ended";
  }
  void Bind() { view.Initialize(manager, &input, &hud, &popupView); }
  // Taps the continue button of the line view on screen.
  void Continue() {
    ASSERT_NE(view.CurrentDialogView(), nullptr);
    view.CurrentDialogView()->OnContinueClicked();
  }
  std::string ShownText() const {
    BaseDialogView* line = view.CurrentDialogView();
    return line != nullptr && line->_dialogText ? line->_dialogText->text() : "<none>";
  }
  FullDialogView& Full() const {
    return dynamic_cast<FullDialogView&>(*view._dialogVisualisationTypeSettings[0].Value._dialogView);
  }
  ui::tweening::Tweener* Framing(Mode mode) const {
    for (const auto& entry : view._dialogCinematicModeTypeSettings) {
      if (entry.Key == mode) return entry.Value._tweener.get();
    }
    return nullptr;
  }
  bool IslandInputOff() const { return input.IsDisabled(app::InputHandlerFlags::Island); }
  bool HudHidden() const { return hud.ActiveRequestCount() > 0; }

  ui::testing::UiFixture ui{0.1f};
  host::SeededRandom seeded{7};
  fernwake::testing::ScopedGlobalRandom seededScope{seeded};
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{persistence::StorageDictionary(), timing,
                                      app::GameEventSequenceProperties{10, 1}, runner, "FRIEND"};
  app::User user{persistence::StorageDictionary()};
  app::AboutYouData aboutYou{persistence::StorageDictionary(), steps, user};
  tutorials::testing::FakeTutorials tutorials;
  app::TutorialIntermediary tutorialIntermediary{persistence::StorageDictionary()};
  app::DialogIntermediary dialogIntermediary;
  app::PopupManager popups{dialogIntermediary};
  tutorials::testing::DialogTable table;
  tutorials::DialogManager manager{popups, tutorialIntermediary, aboutYou, table};
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
  popups::testing::TestPopupModel model;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  popups::HUDRegionUpdater& hud = ui.canvasObject.Add<popups::HUDRegionUpdater>();
  economy::RewardDistributorView& rewardDistributorView =
      host::GameObject::Create("RewardDistributorView").Add<economy::RewardDistributorView>();
  host::GameObject& popupsObject = host::GameObject::Create("Popups");
  popups::PopupManagerView& popupView = popupsObject.Add<popups::PopupManagerView>();
  popups::ModalBackground& modalBackground =
      host::Instantiate(popups::ModalBackground::SceneTemplate(), &popupsObject);
  island::InputDisableRequestHandler& input =
      host::GameObject::Create("InputDisableRequestHandler").Add<island::InputDisableRequestHandler>();
  DialogManagerView& view = DialogManagerView::Build(ui.canvasObject);
};

// The framing follows the dialog's cinematic mode and the line view the line's type; island input
// is off while a dialog plays, and the whole HUD hides for Bars only.
struct FramingCase {
  const char* name;
  Mode mode;
  DialogVisualisationType type;
};

class DialogManagerViewFramingTest : public DialogManagerViewTest,
                                     public ::testing::WithParamInterface<FramingCase> {};

TEST_P(DialogManagerViewFramingTest, FramesTheScreenByModeAndShowsTheLineInItsView) {
  const FramingCase& c = GetParam();
  table.Dialogs["case"] = DialogViewsDialog(c.mode, {DialogViewsLine("case.1", c.type)});
  Bind();
  EXPECT_FALSE(view.gameObject().activeSelf());
  manager.StartDialog("case", nullptr);
  ui.fx.Step(5);

  EXPECT_TRUE(view.gameObject().activeSelf());
  EXPECT_EQ(view.CurrentFraming(), Framing(c.mode));
  if (c.mode == Mode::None) {
    EXPECT_EQ(view.CurrentFraming(), nullptr);
  }
  BaseDialogView* line = view.CurrentDialogView();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(dynamic_cast<FullDialogView*>(line) != nullptr, c.type == DialogVisualisationType::Full);
  EXPECT_EQ(dynamic_cast<RingDialogView*>(line) != nullptr, c.type == DialogVisualisationType::Ring);
  EXPECT_EQ(ShownText(), "case.1");
  EXPECT_TRUE(line->_dialogTweener->IsAtEnd());
  EXPECT_TRUE(IslandInputOff());
  EXPECT_EQ(HudHidden(), c.mode == Mode::Bars);
  if (c.type == DialogVisualisationType::Ring) {
    auto* ring = dynamic_cast<RingDialogView*>(line);
    ASSERT_NE(ring, nullptr);
    ASSERT_TRUE(ring->_characterImage->sprite());
    EXPECT_EQ(ring->_characterImage->sprite()->name, "DialogIlvenaRing");
  }

  Continue();
  ui.fx.Step(2);
  EXPECT_FALSE(IslandInputOff());
  EXPECT_FALSE(HudHidden());
  EXPECT_EQ(view.CurrentDialogView(), nullptr);
  if (Framing(c.mode) != nullptr) {
    EXPECT_TRUE(Framing(c.mode)->IsAtStart() || Framing(c.mode)->IsPlaying());
  }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, DialogManagerViewFramingTest,
    ::testing::Values(FramingCase{"NoneFull", Mode::None, DialogVisualisationType::Full},
                      FramingCase{"NoneRing", Mode::None, DialogVisualisationType::Ring},
                      FramingCase{"OverlayFull", Mode::BlackOverlay, DialogVisualisationType::Full},
                      FramingCase{"OverlayRing", Mode::BlackOverlay, DialogVisualisationType::Ring},
                      FramingCase{"BarsFull", Mode::Bars, DialogVisualisationType::Full},
                      FramingCase{"BarsRing", Mode::Bars, DialogVisualisationType::Ring}),
    [](const ::testing::TestParamInfo<FramingCase>& info) { return std::string(info.param.name); });

// A dialog that already plays when the scene binds the view is shown at once, and island input
// comes back with its last line.
TEST_F(DialogManagerViewTest, ADialogPlayingWhenTheViewIsBoundIsShownAtOnce) {
  manager.StartDialog("bars", nullptr);
  ASSERT_TRUE(manager.HasActiveDialog());
  Bind();
  ui.fx.Step(5);
  EXPECT_TRUE(view.gameObject().activeSelf());
  EXPECT_EQ(ShownText(), "bars.1");
  EXPECT_TRUE(IslandInputOff());
  EXPECT_TRUE(HudHidden());

  Continue();
  ui.fx.Step(5);
  EXPECT_EQ(ShownText(), "bars.2");
  EXPECT_TRUE(IslandInputOff());
  Continue();
  EXPECT_FALSE(manager.HasActiveDialog());
  EXPECT_FALSE(IslandInputOff());
  EXPECT_FALSE(HudHidden());
  // The views animate out; the object goes inactive once the delay has passed.
  EXPECT_TRUE(view.gameObject().activeSelf());
  ui.fx.Run(view._disableViewTime + 0.2);
  EXPECT_FALSE(view.gameObject().activeSelf());
}

// A tap moves the dialog on by one line; the next line reuses the full view without hiding it, so
// its panel stays up, and the second line skips the figures' entrance delay. A tap after the last
// line reaches nothing.
TEST_F(DialogManagerViewTest, OneLinePerTapAndTheSameViewIsReusedWithoutHidingItsPanel) {
  Bind();
  manager.StartDialog("bars", nullptr);
  ui.fx.Step(10);
  FullDialogView& full = Full();
  EXPECT_TRUE(full._dialogTweener->IsAtEnd());
  EXPECT_TRUE(full._mainCharacter->IsTalking());
  EXPECT_FALSE(full._extraCharacter->IsTalking());
  EXPECT_TRUE(full._mainCharacter->IsActive());
  EXPECT_TRUE(full._extraCharacter->IsActive());
  ASSERT_TRUE(full._mainCharacter->_characterImage->sprite());
  EXPECT_EQ(full._mainCharacter->_characterImage->sprite()->name, "DialogIlvenaFull");
  EXPECT_EQ(full._characterNameLayoutGroup->childAlignment(), host::TextAnchor::UpperRight);

  full.OnContinueClicked();
  EXPECT_EQ(ActiveLine(), "bars.2");
  EXPECT_EQ(ShownText(), "bars.2");
  EXPECT_EQ(view.CurrentDialogView(), &full);
  EXPECT_TRUE(full._dialogTweener->IsAtEnd());
  EXPECT_FALSE(full._dialogTweener->IsPlaying());
  // Later lines start the entrance past its delay.
  EXPECT_GE(full._mainCharacter->_characterTweener->Time(), full._mainCharacter->_characterTweenerDelay);

  full.OnContinueClicked();
  EXPECT_FALSE(manager.HasActiveDialog());
  EXPECT_FALSE(full.HasContinueCallback());
  full.OnContinueClicked();
  EXPECT_FALSE(manager.HasActiveDialog());
}

// A character without art (None) leaves the full view; the name sits on the extra character's side
// when it speaks.
TEST_F(DialogManagerViewTest, ACharacterWithoutArtIsAbsentAndTheNameFollowsTheSpeaker) {
  table.Dialogs["extra"] = DialogViewsDialog(
      Mode::None, {DialogLineSettings(DialogCharacterData(Character::Ilvena), DialogCharacterData(Character::None),
                                      DialogLineSettings::TalkingCharacterType::Main, DialogVisualisationType::Full,
                                      "extra.1", {}, "continue", false),
                   DialogViewsLine("extra.2", DialogVisualisationType::Full, true)});
  Bind();
  manager.StartDialog("extra", nullptr);
  ui.fx.Step(10);
  FullDialogView& full = Full();
  EXPECT_TRUE(full._mainCharacter->IsActive());
  EXPECT_FALSE(full._extraCharacter->IsActive());
  EXPECT_TRUE(full._extraCharacter->_characterTweener->IsAtStart());
  Continue();
  ui.fx.Step(10);
  EXPECT_TRUE(full._extraCharacter->IsActive());
  EXPECT_TRUE(full._extraCharacter->IsTalking());
  EXPECT_EQ(full._characterNameLayoutGroup->childAlignment(), host::TextAnchor::UpperLeft);
  EXPECT_EQ(full._nameText->text(), DialogCharacterData(Character::Veskar).LocalizedName()->Translate());
}

// A line that comes while a popup is open waits for the popup to go.
TEST_F(DialogManagerViewTest, ALineThatComesWhileAPopupIsOpenIsDrawnOnceThePopupIsHidden) {
  table.Dialogs["pause"] = DialogViewsDialog(
      Mode::BlackOverlay, {DialogViewsLine("pause.1", DialogVisualisationType::Full),
                           DialogViewsLine("pause.2", DialogVisualisationType::Ring, false, true)});
  Bind();
  manager.StartDialog("pause", nullptr);
  ui.fx.Step(5);
  const std::shared_ptr<tutorials::Dialog> dialog = manager.ActiveDialog();
  ASSERT_TRUE(dialog);
  // Held while the dialog plays; it opens once the dialog pauses.
  auto popup = popups::testing::Request("Offer");
  popups.RequestSinglePopup(popup);
  ui.fx.Step(2);
  EXPECT_FALSE(popupView.IsShowingPopup());
  Continue();
  ui.fx.Step(2);
  ASSERT_TRUE(dialog->IsPaused());
  ASSERT_TRUE(popupView.IsShowingPopup());
  // Paused: the views step aside and island input is free.
  EXPECT_EQ(view.CurrentDialogView(), nullptr);
  EXPECT_EQ(view.CurrentFraming(), nullptr);
  EXPECT_FALSE(IslandInputOff());

  // Resumed with the popup still up: the line waits.
  dialog->Resume();
  ui.fx.Step(2);
  EXPECT_TRUE(IslandInputOff());
  EXPECT_EQ(view.CurrentDialogView(), nullptr);
  ASSERT_NE(view.CurrentDialogLine(), nullptr);
  EXPECT_EQ(view.CurrentDialogLine()->DialogLocalizationKey(), "pause.1");

  popups.ClosePopup(popup, true);
  ui.fx.Step(5);
  EXPECT_EQ(ShownText(), "pause.2");
  EXPECT_NE(dynamic_cast<RingDialogView*>(view.CurrentDialogView()), nullptr);
  EXPECT_EQ(view.CurrentFraming(), Framing(Mode::BlackOverlay));
}

// Bars to Bars keeps the HUD hidden; Bars to a black overlay shows it again. A new dialog within
// the deactivation delay keeps the view active.
TEST_F(DialogManagerViewTest, TheHudStaysHiddenFromBarsToBarsAndComesBackForAnOverlay) {
  table.Dialogs["bars2"] = DialogViewsDialog(Mode::Bars, {DialogViewsLine("bars2.1", DialogVisualisationType::Full)});
  Bind();
  manager.StartDialog("bars", nullptr);
  manager.StartDialog("bars2", nullptr);
  manager.StartDialog("overlay", nullptr);
  ui.fx.Step(5);
  Continue();
  Continue();
  ui.fx.Step(1);
  EXPECT_EQ(ShownText(), "bars2.1");
  EXPECT_TRUE(HudHidden());
  EXPECT_TRUE(view.HoldsHudHideRequest());
  Continue();
  ui.fx.Step(1);
  EXPECT_EQ(ShownText(), "overlay.1");
  EXPECT_FALSE(HudHidden());
  EXPECT_TRUE(IslandInputOff());
  Continue();
  ui.fx.Run(view._disableViewTime / 2);
  manager.StartDialog("bars2", nullptr);
  ui.fx.Run(view._disableViewTime + 0.2);
  EXPECT_TRUE(view.gameObject().activeSelf());
  EXPECT_EQ(ShownText(), "bars2.1");
}

// The view's requests go back when it is deinitialised, and its destruction gives nothing back a
// second time.
TEST_F(DialogManagerViewTest, DeinitialiseAndDestroyGiveEachRequestBackOnce) {
  DialogViewsCountingInput counting;
  view.Initialize(manager, &counting, &hud, &popupView);
  manager.StartDialog("bars", nullptr);
  ui.fx.Step(2);
  EXPECT_EQ(counting.disables, 1);
  EXPECT_TRUE(HudHidden());
  view.Deinitialize();
  EXPECT_EQ(counting.enables, 1);
  EXPECT_FALSE(HudHidden());
  EXPECT_EQ(view.CurrentDialogView(), nullptr);
  host::DestroyNow(view.gameObject());
  EXPECT_EQ(counting.enables, 1);
  // The dialog goes on without the view.
  manager.ActiveDialog()->TryNextDialogLine();
  EXPECT_EQ(ActiveLine(), "bars.2");
}

TEST_F(DialogManagerViewTest, DestroyingTheViewMidDialogGivesTheIslandInputBack) {
  Bind();
  manager.StartDialog("bars", nullptr);
  ui.fx.Step(2);
  ASSERT_TRUE(IslandInputOff());
  host::DestroyNow(view.gameObject());
  EXPECT_FALSE(IslandInputOff());
  EXPECT_FALSE(HudHidden());
}

// A mode without a framing is logged and the line waits; the dialog stays active and blocked.
TEST_F(DialogManagerViewTest, AModeWithoutAFramingIsLoggedAndTheLineIsNotDrawn) {
  view._dialogCinematicModeTypeSettings.clear();
  Bind();
  manager.StartDialog("overlay", nullptr);
  ui.fx.Step(2);
  EXPECT_TRUE(ui.fx.logs.Contains(
      host::LogLevel::Error,
      "[DialogManagerView] There are no suitable DialogCinematicModeTypeSettings for DialogCinematicModeType=>BlackOverlay"));
  EXPECT_EQ(view.CurrentDialogView(), nullptr);
  EXPECT_TRUE(IslandInputOff());
  EXPECT_TRUE(manager.HasActiveDialog());
}

}  // namespace
}  // namespace fernwake::views
