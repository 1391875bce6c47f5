#pragma once
// The tutorial views' scene: a real tutorial manager with fake tutorials (the tutorials' fixture),
// the popup scene (popup manager view, HUD region updater, UI camera), an islands view double whose
// current island view the test picks (a player island view, another island view, none), the
// island's input-disable handler, a dialog manager double, a HUD view with its level view, and the manager view with the
// dialog and the pointers. StepView is a test view: each step shows the dialog, the arrow on a
// target and hides a HUD region and the island's input, and never gives them back itself.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "island/input/input_disable_request_handler.h"
#include "popups/generic_popup.h"
#include "popups/popup_fixture.h"
#include "tutorials/tutorial_fixture.h"
#include "views/hud/hud_level_views.h"
#include "views/hud/hud_view.h"
#include "views/tutorials/tutorial_manager_view.h"
#include "views/tutorials/tutorial_view.h"

namespace fernwake::views::testing {

using foundation::TutorialType;
using tutorials::testing::FakeTutorial;

class FakePlayerIslandView final : public ui::IIslandView {
 public:
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override { return world; }
  host::Camera* IslandCamera() const override { return nullptr; }
  ui::IBuildingBuilderView* GetBuildingBuilderView() override { return nullptr; }
};
class FakeOtherIslandView final : public ui::IBaseIslandView {
 public:
  host::Vector3 WorldToScreenPoint(host::Vector3 world) const override { return world; }
  host::Camera* IslandCamera() const override { return nullptr; }
};

class FakeIslandsView final : public ui::IIslandsManagerView {
 public:
  bool IsLoading() const override { return false; }
  void DisableCurrentIslandPointerInput() override {}
  ui::IBaseIslandView* CurrentIslandView() const override { return current; }
  host::Event<ui::IBaseIslandView*>& IslandChangedEvent() override { return changed; }
  void Switch(ui::IBaseIslandView* view) {
    current = view;
    changed.Raise(view);
  }
  ui::IBaseIslandView* current = nullptr;
  host::Event<ui::IBaseIslandView*> changed;
};

class StepView final : public TutorialView<FakeTutorial> {
 public:
  static constexpr app::InputHandlerFlags InputFlags = app::InputHandlerFlags::Island;
  host::Ref<host::RectTransform> target;
  app::HUDRegionHideRequest hudRequest{app::HUDRegionHideRequestSource::Tutorial,
                                       app::HUDRegionFlags(uint64_t{1} << 3)};
  app::InputDisableRequest inputRequest{app::InputDisableRequestSource::Tutorial, InputFlags};
  int shows = 0;
  // Also needs no popup showing, as most views do.
  bool needsNoPopup = false;

 protected:
  bool CanShow() override {
    if (!TutorialView::CanShow()) return false;
    return !needsNoPopup || PopupManagerView() == nullptr || !PopupManagerView()->IsShowingPopup();
  }
  void Show() override {
    ++shows;
    if (TutorialDialog* dialog = Dialog()) {
      dialog->Show(foundation::Localization::Literal("Tap the shop"), AdvisorPositionType::Right, false, true, false,
                   true, nullptr, foundation::Localization::Literal("Corvel"));
    }
    if (TutorialArrowPointer* arrow = ArrowPointer(); arrow != nullptr && target) {
      arrow->Show(this, target.get(), 0, std::nullopt, true, true, false, nullptr, false);
    }
    HideHudRegion(hudRequest, true);
    RequestDisableInput(inputRequest);
  }
};

class TutorialViewsTest : public tutorials::testing::TutorialTest {
 protected:
  void SetUp() override {
    TutorialTest::SetUp();
    fx.Initialize(PopupTemplates());
    hud._levelView = &levelView;
    levelView.Initialize(*world->gameState, world->parts.properties, fx.Manager(), fx.model);
    islandsView.current = &playerIsland;
    for (TutorialType type : {TutorialType::BuildHabitatIntroduction, TutorialType::BuildFirstHabitat}) {
      managerView._tutorialViews[type] = &stepView;
    }
    target = &host::RectTransform::Ensure(fx.ui.Element("Target"));
    target->SetSizeDelta({120, 80});
    stepView.target = target;
  }
  void TearDown() override {
    host::DestroyNow(managerView.gameObject());
    host::DestroyNow(stepView.gameObject());
    TutorialTest::TearDown();
  }
  // The popups the scene can show.
  virtual std::vector<popups::PopupTemplate> PopupTemplates() const {
    return {popups::testing::TestPopupTemplate(), popups::GenericPopup::Template()};
  }
  // The manager over fake tutorials of the types (each may begin), with the manager view bound.
  tutorials::TutorialManager& Start(const std::vector<TutorialType>& types, bool bindFirst = true) {
    for (TutorialType type : types) setups[type].canBegin = false;
    tutorials::TutorialManager& made = Make(types);
    if (bindFirst) Bind(made);
    return made;
  }
  void Bind(tutorials::TutorialManager& made) {
    managerView.Initialize(made, {.tutorialCharacter = nullptr,
                                  .uiCamera = nullptr,
                                  .popupManagerView = &fx.view,
                                  .islandsManagerView = &islandsView,
                                  .hudRegionUpdater = &fx.hudRegionUpdater,
                                  .hudView = &hud,
                                  .inputDisableRequestHandler = &inputHandler,
                                  .aboutYouData = &aboutYou,
                                  .dialogManager = &fx.dialogs});
  }
  void Begin(TutorialType type) {
    Fake(type).canBegin = true;
    manager->TryStartTutorial();
  }
  // Drawn now: the arrow and, once its animation has run, the dialog's bubble.
  bool ArrowDrawn() const { return managerView.ArrowPointer()->IsVisible(); }
  bool DialogDrawn() {
    fx.Step(10);
    return managerView.Dialog()->gameObject().activeInHierarchy() && managerView.Dialog()->IsDialogShowing();
  }
  bool InputHeld() const { return !inputHandler.OpenRequests().empty(); }
  bool HudHeld() const { return fx.hudRegionUpdater.ActiveRequestCount() > 0; }

  popups::testing::PopupFixture fx;
  FakeIslandsView islandsView;
  FakePlayerIslandView playerIsland;
  FakeOtherIslandView otherIsland;
  island::InputDisableRequestHandler& inputHandler =
      host::GameObject::Create("InputDisable").Add<island::InputDisableRequestHandler>();
  HUDView& hud = host::GameObject::Create("HUD").Add<HUDView>();
  HUDLevelView& levelView = fx.ui.Element("Level").Add<HUDLevelView>();
  TutorialManagerView& managerView = TutorialManagerView::Build(fx.ui.canvasObject, &fx.ui.canvas);
  StepView& stepView = host::GameObject::Create("StepView").Add<StepView>();
  host::RectTransform* target = nullptr;
};

}  // namespace fernwake::views::testing
