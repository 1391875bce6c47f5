#pragma once
// The scene the popup tests run in, for this library's tests and for the popups that come later:
// a headless host with the UI fixture's root canvas (the game canvas, where the HUD and its region
// updater live) and timing view, a UI camera, a popup queue over a dialog intermediary whose
// dialog manager the test drives, a test model that hands out that queue, and the popup manager
// view with the scene's modal background.
//
//   PopupFixture fx;
//   fx.Initialize({TestPopupTemplate()});
//   auto a = Request("A");
//   fx.Manager().RequestSinglePopup(a);
//   EXPECT_EQ(fx.Popup()->Request(), a);
//
// A later popup lists its own template (PopupTemplate::Of<ItsPopup>(...)) and drives its view the
// same way. Frames last 0.1 s; TestPopupTemplate's tweeners last 0.5 s.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/popup_test_support.h"
#include "app/services/fps_limiter.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/dialog_intermediary.h"
#include "economy/rewards/reward_distributor_view.h"
#include "host/core/game_object.h"
#include "host/render/camera.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/modal_background.h"
#include "popups/popup.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
#include "popups/popup_template.h"
#include "test_popup_model.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::popups::testing {

struct RequestFlags {
  bool enqueue = false;
  bool dismissable = true;
  bool showModalBackground = true;
  bool firstInQueue = false;
  bool fastDisappear = false;
  // None: the default regions.
  std::optional<app::HUDRegionFlags> hiddenHudRegions{};
};

// A request for any view type, named for the test's messages.
class TestRequest : public app::PopupRequest {
 public:
  // The key is not copied: give a literal.
  TestRequest(std::string name, app::PopupType type, const RequestFlags& flags = {})
      : PopupRequest(type, flags.enqueue, flags.dismissable, flags.showModalBackground, flags.firstInQueue,
                     flags.fastDisappear, flags.hiddenHudRegions),
        Name(std::move(name)) {}
  bool IsValid() const override { return Valid; }

  std::string Name;
  bool Valid = true;
};

// A popup view that writes what happens to it: "open A", "close", "close!" (instant), "closed",
// "focus on", "focus off".
class TestPopup : public Popup {
 public:
  static constexpr app::PopupType Type{"TestPopup"};

  explicit TestPopup(app::PopupType viewType = Type) : _viewType(viewType) {}
  app::PopupType ViewType() const override { return _viewType; }
  std::string AnalyticsScreenName() const override { return ScreenName; }
  void Initialize(PopupModel& model, const PopupViewModel& popupViewModel) override {
    ++Initializations;
    Popup::Initialize(model, popupViewModel);
  }
  std::vector<std::string> Take() { return std::exchange(Events, {}); }

  std::string ScreenName = "test_popup";
  int Initializations = 0;
  std::vector<std::string> Events;
  // The names of the shown requests whose close the view side reported, in order.
  std::vector<std::string> ClosedRequests;
  // Runs at the end of OnPopupOpen: lets a test request or close popups from inside a view.
  std::function<void(TestPopup&)> OnOpen;

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override {
    auto* test = dynamic_cast<TestRequest*>(request.get());
    Events.push_back("open " + (test != nullptr ? test->Name : std::string("?")));
    if (OnOpen) OnOpen(*this);
  }
  void OnPopupClose(bool instant) override { Events.push_back(instant ? "close!" : "close"); }
  void OnPopupClosed() override {
    Events.push_back("closed");
    Popup::OnPopupClosed();
  }
  void OnFocusChanged() override { Events.push_back(IsInFocus() ? "focus on" : "focus off"); }

 public:
  void OnPopupRequestClosed(const std::shared_ptr<app::PopupRequest>& request, bool instant) override {
    auto* test = dynamic_cast<TestRequest*>(request.get());
    ClosedRequests.push_back(test != nullptr ? test->Name : std::string("?"));
    Popup::OnPopupRequestClosed(request, instant);
  }

 private:
  app::PopupType _viewType;
};

enum class Tweeners { None, OpenOnly, OpenAndClose };

// A scale tween of 0.5 s on the popup's panel.
inline ui::tweening::Tweener& AddPanelTweener(host::GameObject& on, host::GameObject& panel, float from, float to) {
  auto& track = on.Add<ui::tweening::TransformScaleTweenerTrack>(ui::tweening::TransformScaleTweenerTrack::Settings{
      .component = &panel.transform(), .from = {from, from, 1}, .to = {to, to, 1}, .timing = {.duration = 0.5f}});
  return on.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
}

// The template of a TestPopup answering `key`, on the standard frame; `configure` sets the rest of
// what the scene would author.
inline PopupTemplate TestPopupTemplate(app::PopupType key = TestPopup::Type, Tweeners tweeners = Tweeners::None,
                                       std::function<void(TestPopup&)> configure = {}) {
  return PopupTemplate(key, [key, tweeners, configure]() -> Popup& {
    PopupFrame frame = BuildPopupFrame(std::string(key.Key()));
    auto& popup = frame.root.Add<TestPopup>(key);
    AttachFrame(popup, frame);
    if (tweeners != Tweeners::None) {
      host::GameObject& open = host::GameObject::Create("OpenTween", &frame.root);
      popup._openTweener = &AddPanelTweener(open, frame.panel, 0.5f, 1.0f);
    }
    if (tweeners == Tweeners::OpenAndClose) {
      host::GameObject& close = host::GameObject::Create("CloseTween", &frame.root);
      popup._closeTweener = &AddPanelTweener(close, frame.panel, 1.0f, 0.5f);
    }
    if (configure) configure(popup);
    return popup;
  });
}

class PopupFixture {
 public:
  explicit PopupFixture(float frameDelta = 0.1f) : ui(frameDelta) {
    app::FPSLimiter::ResetForTesting();
    app::TelemetryRecorder::Default().Clear();
    dialogIntermediary.SetDialogManager(&dialogs);
    model.Manager = manager.get();
    model.GameTiming = &ui.timing;
    uiCamera.depth = 1;
    view._modalBackground = &modalBackground;
    modalBackground._canvas->worldCamera = &uiCamera;
  }
  ~PopupFixture() {
    dialogIntermediary.SetDialogManager(nullptr);
    app::FPSLimiter::ResetForTesting();
  }
  PopupFixture(const PopupFixture&) = delete;
  PopupFixture& operator=(const PopupFixture&) = delete;

  // Binds the view, as the game scene does, with these templates.
  void Initialize(std::vector<PopupTemplate> templates) {
    view._popupTemplates = std::move(templates);
    view.Initialize(*manager, model, PopupViewModel(&uiCamera, &hudRegionUpdater, &rewardDistributorView));
  }
  // The game goes, as at quit before the scene is torn down.
  void ReleaseGame() {
    model.Manager = nullptr;
    manager.reset();
  }

  app::PopupManager& Manager() { return *manager; }
  // The view made for the type, as a TestPopup; none when none was made.
  TestPopup* Popup(app::PopupType type = TestPopup::Type) const {
    auto it = view.CreatedPopups().find(std::string(type.Key()));
    return it == view.CreatedPopups().end() ? nullptr : dynamic_cast<TestPopup*>(it->second.get());
  }
  std::vector<std::string> ScreenViews() const { return app::TelemetryRecorder::Default().Texts("ScreenView"); }
  void Step(int frames = 1) { ui.fx.Step(frames); }
  // The frame rate the limiter asks for now.
  int FrameRate() const { return ui.fx.host.TargetFrameRate(); }

  ui::testing::UiFixture ui;
  host::Camera& uiCamera = host::GameObject::Create("UICamera").Add<host::Camera>();
  app::testing::FakeDialogManager dialogs;
  app::DialogIntermediary dialogIntermediary;
  std::unique_ptr<app::PopupManager> manager = std::make_unique<app::PopupManager>(dialogIntermediary);
  TestPopupModel model;
  HUDRegionUpdater& hudRegionUpdater = ui.canvasObject.Add<HUDRegionUpdater>();
  economy::RewardDistributorView& rewardDistributorView =
      host::GameObject::Create("RewardDistributorView").Add<economy::RewardDistributorView>();
  host::GameObject& popupsObject = host::GameObject::Create("Popups");
  PopupManagerView& view = popupsObject.Add<PopupManagerView>();
  ModalBackground& modalBackground = host::Instantiate(ModalBackground::SceneTemplate(), &popupsObject);
};

inline std::shared_ptr<TestRequest> Request(std::string name, app::PopupType type = TestPopup::Type,
                                            const RequestFlags& flags = {}) {
  return std::make_shared<TestRequest>(std::move(name), type, flags);
}

}  // namespace fernwake::popups::testing
