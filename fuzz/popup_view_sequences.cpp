// Drives the popup queue and its view with arbitrary steps: requests of a view type with a
// template, of one with animated open and close, and of one without a template, with every queue
// flag, alone, in the active sequence, in a request's sequence or in a new sequence of two; closes
// and removals (instant or not, of open, queued and gone requests), closing everything, requests
// turning invalid, a character dialog starting, pausing and ending, the top popup's close button,
// back key and modal background, frames, and handlers of the view's events that request or close
// popups from inside a raise; generic requests of arbitrary parts (no button, some or all three,
// with and without actions and a close action that request or close popups, icons with and
// without sprites, empty texts), spinner requests, the generic popup's buttons, and pushes and
// pops of spinner requesters; building popup requests over every building kind of the shipped
// balance (off any island) in arbitrary states, with upgrades, balance changes, staff and power
// changes, button presses, closes and buildings dropped in between. After every step the view
// must agree with the queue:
// - every request the view shows is open in the queue, and a request without a view is never
//   left open;
// - the modal background holds one entry per shown modal request and shows while it holds any;
// - the HUD hides exactly the regions of the shown requests;
// - a view that is open shows a request it lists, or is playing its close animation;
// - every request open in the queue is shown;
// - a view reports a screen name only while it is open and not closing;
// - of the open views, exactly the top one is in focus, and it shows the last request shown;
// - the native busy indicator shows exactly while a spinner requester is pushed;
// - a building popup that is not open follows no building, module or balance, and of its details
//   containers at most one follows a building.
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
#include "buildings/building_popup_request.h"
#include "buildings/employee_lounge_building.h"
#include "buildings/facility_building.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/trash_can_building.h"
#include "habitats/habitat_building.h"
#include "habitats/habitat_building_maker.h"
#include "views/buildings/popup/tarn_building_popup.h"
// Doubles shared with the tests.
#include "../tests/app/popups/popup_test_support.h"
#include "../tests/popups/test_popup_model.h"
#include "../tests/support/shipped_services.h"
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
    view._popupTemplates.push_back(fernwake::views::TARNBuildingPopup::Template());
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
    switch (in.Next() % 19) {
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
      case 18: RunBuildingPopup(in); break;
    }
  }

  // ---- the building popup
  static constexpr const char* kBuildingKeys[] = {"vegetableStore", "burgerStand", "waterTower", "staffLounge",
                                                  "trashBin", "triceratopsHabitat", "breedingCenter", "cinema",
                                                  "parkBench"};
  fernwake::buildings::TARNBuilding* PickBuilding(Bytes& in) {
    if (buildings.empty()) return nullptr;
    return buildings[in.Next() % buildings.size()].get();
  }
  fernwake::views::TARNBuildingPopup* BuildingPopup() const {
    auto it = view.CreatedPopups().find(std::string(fernwake::views::TARNBuildingPopup::Type.Key()));
    return it == view.CreatedPopups().end() ? nullptr
                                            : dynamic_cast<fernwake::views::TARNBuildingPopup*>(it->second.get());
  }
  void RunBuildingPopup(Bytes& in) {
    namespace b = fernwake::buildings;
    if (!ground) {
      ground = std::make_unique<BuildingGround>();
      model.Game = &ground->park.gameState;
      model.GameTiming = &ground->park.timing;
      model.Balance = &ground->park.properties;
    }
    auto& park = ground->park;
    auto& factory = ground->factory;
    const uint8_t step = in.Next();
    switch (step % 8) {
      case 0: {
        if (buildings.size() >= 6) break;
        const auto* record = park.properties.BuildingPropertiesList().GetBuildingProperties(kBuildingKeys[in.Next() % 9]);
        if (record == nullptr) break;
        std::unique_ptr<fernwake::island::IslandBuilding> made =
            factory.DeserializeBuilding({}, *record, {10, 10}, foundation::BuildingObtainSource::ShopPurchase);
        auto* building = dynamic_cast<b::TARNBuilding*>(made.get());
        if (building == nullptr) break;
        made.release();
        buildings.emplace_back(building);
        building->InitializeState();
        const uint8_t state = in.Next() % 4;
        if (state >= 1) building->StartConstructing(state != 1);
        if (state == 3) building->FinishConstruction();
        break;
      }
      case 1: {
        b::TARNBuilding* building = PickBuilding(in);
        if (building == nullptr) break;
        const uint8_t tab = in.Next() % 5;
        auto request = std::make_shared<b::BuildingPopupRequest>(
            *building, building->Lifetime(), building->BuildingProperties(), false,
            tab == 4 ? std::nullopt : std::optional<b::BuildingInfoTab>(static_cast<b::BuildingInfoTab>(tab)));
        if (step & 8) {
          manager.RequestInActiveSequence(request);
        } else {
          manager.RequestSinglePopup(request);
        }
        break;
      }
      case 2: {
        b::TARNBuilding* building = PickBuilding(in);
        b::UpgradeBuildingModule* upgrade = nullptr;
        if (auto* facility = dynamic_cast<b::FacilityBuilding*>(building)) upgrade = &facility->UpgradeModule();
        if (auto* upgradable = dynamic_cast<b::IUpgradableBuilding*>(building)) upgrade = &upgradable->UpgradeModule();
        if (upgrade == nullptr) break;
        if (step & 8) {
          upgrade->UpgradeImmediately(upgrade->InstantUpgradeCost(), [] {});
        } else if (step & 16) {
          upgrade->StartUpgrade(upgrade->TimedUpgradeCost(), nullptr, [] {});
        } else {
          upgrade->FinishWaitingForUpgrade();
        }
        break;
      }
      case 3: {
        const char* names[] = {"Cash", "Gold", "XP", "Card"};
        park.gameState.EarnCurrencies(app::Currency(names[in.Next() % 4], 1 + in.Next() * 40),
                                      foundation::CurrenciesEarnedReason::CheatMenu);
        break;
      }
      case 4:
        if (auto* popup = BuildingPopup(); popup != nullptr && popup->IsOpen()) popup->ClosePopup(step & 8);
        break;
      case 5:
        if (!buildings.empty()) buildings.erase(buildings.begin() + in.Next() % buildings.size());
        break;
      case 6: {
        b::TARNBuilding* building = PickBuilding(in);
        if (auto* facility = dynamic_cast<b::FacilityBuilding*>(building)) {
          if (step & 8) facility->EmployeesModule().AddEmployee();
          if (step & 16) facility->EmployeesModule().RemoveEmployee();
          if (step & 32) facility->GetPowerModule().OnStacksAdded(in.Next());
          if (step & 64) facility->GetPowerModule().Replenish();
        }
        if (auto* habitat = dynamic_cast<fernwake::habitats::HabitatBuilding*>(building)) {
          const auto& slots = habitat->UpgradeModule().HabitatAnimalSlots();
          if (!slots.empty()) slots[in.Next() % slots.size()]->UnlockSlot("Fuzz", [](bool) {}, nullptr, step & 8);
        }
        break;
      }
      case 7: {
        auto* popup = BuildingPopup();
        if (popup == nullptr || !popup->IsOpen()) break;
        switch (in.Next() % 6) {
          case 0: popup->OnMoveButtonClicked(); break;
          case 1: popup->OnWarehouseButtonClicked(); break;
          case 2:
            if (auto* details = popup->GetHabitatDetailsContainer()) {
              if (auto* tabs = details->_familyMembersItemsView->_tabController.get()) {
                tabs->SelectTab(static_cast<b::BuildingInfoTab>(in.Next() % 4));
              }
            }
            break;
          case 3:
            if (auto* details = popup->GetHabitatDetailsContainer()) {
              const auto& slots = details->_familyMembersItemsView->_familyMembersContainer->Slots();
              if (!slots.empty() && slots.front()) slots.front()->OnSlotClicked();
            }
            break;
          case 4:
            if (auto* upgrade = popup->_facilityDetailsContainer->_upgradeStylesView.get()) {
              upgrade->OnInstantUpgradeClicked();
            }
            break;
          case 5: fx.Step(1 + in.Next() % 20); break;
        }
        break;
      }
    }
  }
  void CheckBuildingPopup() const {
    const fernwake::views::TARNBuildingPopup* popup = BuildingPopup();
    if (popup == nullptr) return;
    if (!popup->IsOpen() && popup->HoldsSubscriptions()) Fail("a closed building popup still follows its building");
    int following = 0;
    if (const auto* c = popup->_facilityDetailsContainer.get(); c != nullptr && c->HoldsSubscriptions()) ++following;
    if (const auto* c = popup->_trashCanDetailsContainer.get(); c != nullptr && c->HoldsSubscriptions()) ++following;
    if (const auto* c = popup->_habitatDetailsContainer.get(); c != nullptr && c->HoldsSubscriptions()) ++following;
    if (following > 1) Fail("more than one details container of the building popup follows a building");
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
    CheckBuildingPopup();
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
  // The building popup's ground, made on its first step (reading the shipped balance is slow): the
  // shipped balance's services and buildings off any island.
  struct BuildingGround {
    fernwake::testing::ShippedParkServices park{fernwake::testing::ShippedRoutines::OnEngine, "FUZZ"};
    fernwake::habitats::HabitatBuildingMaker maker;
    fernwake::buildings::GridTileFactory factory{park.dependencies, &maker};
  };
  std::unique_ptr<BuildingGround> ground;
  std::vector<std::unique_ptr<fernwake::buildings::TARNBuilding>> buildings;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
