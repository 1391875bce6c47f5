// Drives the popup queue and its view with arbitrary steps: requests of a view type with a
// template, of one with animated open and close, and of one without a template, with every queue
// flag, alone, in the active sequence, in a request's sequence or in a new sequence of two; closes
// and removals (instant or not, of open, queued and gone requests), closing everything, requests
// turning invalid, a character dialog starting, pausing and ending, the top popup's close button,
// back key and modal background, frames, and handlers of the view's events that request or close
// popups from inside a raise; generic requests of arbitrary parts (no button, some or all three,
// with and without actions and a close action that request or close popups, icons with and
// without sprites, empty texts), spinner requests, the generic popup's buttons, and pushes and
// pops of spinner requesters. After every step the view must agree with the queue:
// - every request the view shows is open in the queue, and a request without a view is never
//   left open;
// - the modal background holds one entry per shown modal request and shows while it holds any;
// - the HUD hides exactly the regions of the shown requests;
// - a view that is open shows a request it lists, or is playing its close animation;
// - every request open in the queue is shown;
// - a view reports a screen name only while it is open and not closing;
// - of the open views, exactly the top one is in focus, and it shows the last request shown;
// - the native busy indicator shows exactly while a spinner requester is pushed.
// Nothing may throw or log an exception.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/native/native_bindings.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "app/popups/spinner_popup_request.h"
#include "foundation/text/localization.h"
#include "host/math/rect.h"
#include "app/services/fps_limiter.h"
#include "app/tutorial/dialog_intermediary.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "popups/hud/hud_region_updater.h"
#include "popups/modal_background.h"
#include "popups/generic_popup.h"
#include "popups/popup.h"
#include "popups/popup_manager_view.h"
#include "popups/popup_model.h"
#include "popups/popup_template.h"
#include "popups/spinner_popup.h"
#include "ui/tweening/tracks.h"
// Doubles shared with the tests.
#include "../tests/app/popups/popup_test_support.h"
#include "../tests/popups/test_popup_model.h"
#include "fuzz_bytes.h"

namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
namespace popups = fernwake::popups;
namespace tweening = fernwake::ui::tweening;

namespace {

constexpr app::PopupType kInstant{"InstantPopup"};
constexpr app::PopupType kAnimated{"AnimatedPopup"};
constexpr app::PopupType kMissing{"MissingPopup"};
constexpr app::PopupType kTypes[] = {kInstant, kAnimated, kMissing, kInstant};

class FuzzPopup final : public popups::Popup {
 public:
  explicit FuzzPopup(app::PopupType type) : _type(type) {}
  app::PopupType ViewType() const override { return _type; }
  std::string AnalyticsScreenName() const override { return std::string(_type.Key()); }

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) override {}

 private:
  app::PopupType _type;
};

popups::PopupTemplate Template(app::PopupType type, bool animated) {
  return popups::PopupTemplate(type, [type, animated]() -> popups::Popup& {
    popups::PopupFrame frame = popups::BuildPopupFrame(std::string(type.Key()));
    auto& popup = frame.root.Add<FuzzPopup>(type);
    popups::AttachFrame(popup, frame);
    if (animated) {
      for (bool open : {true, false}) {
        host::GameObject& o = host::GameObject::Create(open ? "Open" : "Close", &frame.root);
        auto& track = o.Add<tweening::TransformScaleTweenerTrack>(tweening::TransformScaleTweenerTrack::Settings{
            .component = &frame.panel.transform(), .from = {open ? 0.5f : 1.0f, 1, 1},
            .to = {open ? 1.0f : 0.5f, 1, 1}, .timing = {.duration = 0.3f}});
        auto& tweener = o.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&track}});
        (open ? popup._openTweener : popup._closeTweener) = &tweener;
      }
    }
    return popup;
  });
}

class FuzzRequest final : public app::PopupRequest {
 public:
  FuzzRequest(app::PopupType type, uint8_t flags)
      : PopupRequest(type, flags & 1, flags & 2, flags & 4, flags & 8, flags & 16,
                     (flags & 32) ? std::optional<app::HUDRegionFlags>(app::HUDRegionFlags(flags))
                                  : std::optional<app::HUDRegionFlags>()) {}
  bool IsValid() const override { return Valid; }
  bool Valid = true;
};

// The busy indicator as the platform would show it.
struct Indicator final : app::UnknownDeviceBindings {
  void ShowSpinner() override {
    if (shown) Fail("the indicator was shown twice");
    shown = true;
  }
  void HideSpinner() override {
    if (!shown) Fail("the indicator was hidden while not shown");
    shown = false;
  }
  [[noreturn]] static void Fail(const char* what) {
    host::EngineLog::SetEcho(true);
    host::EngineLog::Error(std::string("popup_view_sequences: ") + what);
    std::abort();
  }
  bool shown = false;
};

using Bytes = FuzzBytes;

struct World {
  World() {
    app::FPSLimiter::ResetForTesting();
    intermediary.SetDialogManager(&dialogs);
    model.Manager = &manager;
    background._canvas->worldCamera = &camera;
    view._modalBackground = &background;
    view._popupTemplates = {Template(kInstant, false), Template(kAnimated, true), popups::GenericPopup::Template(),
                            popups::SpinnerPopup::Template()};
    popups::SpinnerManager::ResetForTesting();
    previousBindings = app::NativeBindings::Install(&indicator);
    view.PopupShownEvent.Subscribe([this](popups::Popup&) { Reenter(shownHook); });
    view.PopupHiddenEvent.Subscribe([this](popups::Popup&) { Reenter(hiddenHook); });
    view.Initialize(manager, model, popups::PopupViewModel(&camera, &hud, nullptr));
  }
  ~World() {
    intermediary.SetDialogManager(nullptr);
    popups::SpinnerManager::ResetForTesting();
    app::NativeBindings::Install(previousBindings);
  }

  static foundation::LocalizedString Text(uint8_t b) {
    if (b % 4 == 0) return nullptr;
    return foundation::Localization::Literal(b % 4 == 1 ? std::string() : "text " + std::to_string(b));
  }
  static std::shared_ptr<host::Sprite> Sprite(uint8_t b) {
    if (b % 3 == 0) return nullptr;
    return host::Sprite::Create(nullptr, host::Rect{0, 0, static_cast<float>(b), static_cast<float>(b % 7 * 60)},
                                {0.5f, 0.5f});
  }
  // An action that, when it runs, requests or closes a popup from inside the generic popup's handler.
  app::ButtonSettings::Action Action(uint8_t b) {
    if (b % 3 == 0) return nullptr;
    return [this, b] {
      Hook hook{1 + b % 3, b};
      Reenter(hook);
    };
  }
  std::shared_ptr<app::GenericPopupRequest> NewGeneric(Bytes& in) {
    const uint8_t parts = in.Next();
    auto request = std::make_shared<app::GenericPopupRequest>("generic_" + std::to_string(parts % 5), parts & 1);
    request->SetTexts(Text(in.Next()), Text(in.Next()), Text(in.Next()), Text(in.Next()));
    if (parts & 2) request->SetGreenButton(Text(in.Next()), Text(in.Next()), Action(in.Next()), Sprite(in.Next()),
                                           in.Next() & 1 ? app::Currency("Gold", in.Next()) : app::Currency::Invalid());
    if (parts & 4) request->SetRedButton(Text(in.Next()), nullptr, Action(in.Next()));
    if (parts & 8) request->SetGoldButton(Text(in.Next()), nullptr, Action(in.Next()), Sprite(in.Next()));
    if (parts & 16) request->SetIcon(Sprite(in.Next()), Sprite(in.Next()), in.Next() & 1);
    if (parts & 32) request->SetDismissable(in.Next() & 1, Action(in.Next()));
    request->SetShowGoldCurrencyBar(parts & 64);
    if (parts & 128) request->WindowMaxWidth = static_cast<float>(in.Next()) * 4;
    generics.push_back(request);
    return request;
  }

  std::shared_ptr<FuzzRequest> New(Bytes& in) {
    auto request = std::make_shared<FuzzRequest>(kTypes[in.Next() % 4], in.Next());
    requests.push_back(request);
    return request;
  }
  std::shared_ptr<FuzzRequest> Pick(Bytes& in) {
    if (requests.empty()) return nullptr;
    return requests[in.Next() % requests.size()];
  }

  // A handler armed by a step: one request or close from inside the view's raise, then disarmed.
  struct Hook {
    int action = 0;  // 0 none, 1 request, 2 close the oldest open, 3 close the top
    uint8_t flags = 0;
  };
  void Reenter(Hook& hook) {
    const Hook h = hook;
    hook = {};
    if (h.action == 1) {
      auto request = std::make_shared<FuzzRequest>(kTypes[h.flags % 4], h.flags);
      requests.push_back(request);
      manager.RequestInActiveSequence(request);
    } else if (h.action >= 2 && !manager.OpenedPopupRequests().empty()) {
      auto request = h.action == 2 ? manager.OpenedPopupRequests().front() : manager.OpenedPopupRequests().back();
      manager.ClosePopup(request, h.flags & 1);
    }
  }

  void Run(Bytes& in) {
    switch (in.Next() % 18) {
      case 0: manager.RequestSinglePopup(New(in)); break;
      case 1: manager.RequestInActiveSequence(New(in)); break;
      case 2: {
        auto parent = Pick(in);
        manager.RequestInSequence(parent ? parent->ParentPopupSequence() : nullptr, New(in));
        break;
      }
      case 3: {
        auto sequence = std::make_shared<app::PopupSequence>();
        sequence->AddRequest(New(in));
        sequence->AddRequest(New(in));
        manager.RequestSequence(sequence);
        break;
      }
      case 4: {
        auto request = Pick(in);
        manager.ClosePopup(request, in.Next() & 1);
        break;
      }
      case 5: {
        auto request = Pick(in);
        manager.RemovePopupRequest(request, in.Next() & 1);
        break;
      }
      case 6: {
        const uint8_t b = in.Next();
        dialogs.Active = b & 1;
        dialogs.Paused = b & 2;
        if (b & 4) {
          dialogs.Changed.Raise();
        } else {
          dialogs.Updated.Raise();
        }
        break;
      }
      case 7: fx.Step(1 + in.Next() % 4); break;
      case 8: {
        const uint8_t b = in.Next();
        if (b % 3 == 0) {
          manager.CloseAllPopups(b & 4);
        } else if (b % 3 == 1) {
          manager.CloseAllOpenPopups(b & 4);
        } else if (auto request = Pick(in)) {
          manager.ClosePopupSequence(request->ParentPopupSequence(), b & 4);
        }
        break;
      }
      case 9: {
        const uint8_t b = in.Next() % 3;
        if (popups::Popup* top = view.TopPopup()) {
          if (b == 0) top->OnCloseClicked();
          if (b == 1) top->OnBackButtonPressed();
        }
        if (b == 2) background.OnBackgroundClicked();
        break;
      }
      case 10:
        if (auto request = Pick(in)) request->Valid = !request->Valid;
        break;
      case 11: shownHook = {1 + in.Next() % 3, in.Next()}; break;
      case 12: hiddenHook = {1 + in.Next() % 3, in.Next()}; break;
      case 13:
        if (popups::Popup* top = view.TopPopup()) top->ClosePopup(in.Next() & 1);
        break;
      case 14: {
        auto request = NewGeneric(in);
        if (in.Next() & 1) {
          manager.RequestInActiveSequence(request);
        } else {
          manager.RequestSinglePopup(request);
        }
        break;
      }
      case 15: {
        auto request = std::make_shared<app::SpinnerPopupRequest>(Text(in.Next()));
        spinners.push_back(request);
        manager.RequestSinglePopup(request);
        break;
      }
      case 16: {
        auto* popup = dynamic_cast<popups::GenericPopup*>(view.TopPopup());
        if (popup == nullptr) break;
        switch (in.Next() % 5) {
          case 0: popup->OnGreenButtonClicked(); break;
          case 1: popup->OnRedButtonClicked(); break;
          case 2: popup->OnGoldButtonClicked(); break;
          case 3: popup->OnCloseClicked(); break;
          case 4: popup->ClosePopup(); break;
        }
        break;
      }
      case 17: {
        const uint8_t b = in.Next();
        const void* requester = &requesters[b % 3];
        if (b & 8) {
          popups::SpinnerManager::PushSpinnerRequest(requester);
        } else {
          popups::SpinnerManager::PopSpinnerRequest(requester);
        }
        break;
      }
    }
  }

  void Check() const {
    const auto& open = manager.OpenedPopupRequests();
    auto isOpen = [&](const std::shared_ptr<app::PopupRequest>& r) {
      return std::find(open.begin(), open.end(), r) != open.end();
    };
    const auto& shown = view.OpenedPopupRequests();
    size_t modal = 0;
    app::HUDRegionFlags hidden;
    for (const auto& request : shown) {
      if (!isOpen(request)) Fail("the view shows a request the queue has closed");
      if (request->ShowModalBackground()) ++modal;
      if (!hud.IsActive(request->HiddenHudRegion())) Fail("a shown request's regions are not hidden");
      hidden.AddFlags(request->HiddenHudRegion().Flags());
    }
    for (const auto& request : open) {
      if (request->PopupType() == kMissing) Fail("a request without a view is left open");
      if (std::find(shown.begin(), shown.end(), request) == shown.end()) Fail("the queue has a request open that no view shows");
    }
    if (hud.ActiveRequestCount() != shown.size()) Fail("the HUD holds a request of a request not shown");
    if (hud.CurrentFlags() != hidden) Fail("the HUD hides other regions than the shown requests'");
    if (background.Popups().size() != modal) Fail("the modal background holds another count than the modal requests");
    const bool fading = background._showTweener->IsPlaying();
    if (background.gameObject().activeSelf() != (modal > 0 || fading)) Fail("the modal background shows wrongly");
    for (const auto& [key, ref] : view.CreatedPopups()) {
      const popups::Popup* popup = ref.get();
      if (popup == nullptr) Fail("a view is gone");
      const bool listed = std::find(shown.begin(), shown.end(), popup->Request()) != shown.end();
      if (popup->IsOpen() && !listed && !popup->IsClosing()) Fail("an open view shows a request it does not list");
      if (popup->LastScreenName() && (!popup->IsOpen() || popup->IsClosing())) Fail("a closed view reports a screen");
      if (popup->IsOpen() && !popup->IsClosing() && popup->IsInFocus() != (popup == view.TopPopup())) {
        Fail("an open view other than the top one is in focus, or the top one is not");
      }
    }
    const popups::Popup* top = view.TopPopup();
    if (top != nullptr && top->IsOpen() && !top->IsClosing() && top->Request() != shown.back()) {
      Fail("the top view shows another request than the last one shown");
    }
    if (indicator.shown != !popups::SpinnerManager::SpinRequesters().empty()) {
      Fail("the busy indicator does not follow its requesters");
    }
    if (fx.logs.Count(host::LogLevel::Exception) != 0) Fail("an exception was logged");
  }
  [[noreturn]] static void Fail(const char* what) {
    host::EngineLog::SetEcho(true);
    host::EngineLog::Error(std::string("popup_view_sequences: ") + what);
    std::abort();
  }

  host::HeadlessHost fx{0.1f};
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  app::testing::FakeDialogManager dialogs;
  app::DialogIntermediary intermediary;
  app::PopupManager manager{intermediary};
  popups::testing::TestPopupModel model;
  popups::HUDRegionUpdater& hud = host::GameObject::Create("HUD").Add<popups::HUDRegionUpdater>();
  host::GameObject& root = host::GameObject::Create("Popups");
  popups::PopupManagerView& view = root.Add<popups::PopupManagerView>();
  popups::ModalBackground& background = host::Instantiate(popups::ModalBackground::SceneTemplate(), &root);
  std::vector<std::shared_ptr<FuzzRequest>> requests;
  std::vector<std::shared_ptr<app::GenericPopupRequest>> generics;
  std::vector<std::shared_ptr<app::SpinnerPopupRequest>> spinners;
  Indicator indicator;
  app::INativeBindings* previousBindings = nullptr;
  int requesters[3] = {};
  Hook shownHook;
  Hook hiddenHook;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
