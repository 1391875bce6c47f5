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
//
// Then the breeding popups over one habitat with a son to breed and a center of two slots, on the
// shipped balance: the overview, the option list, the breed popup and the explanation requested
// over arbitrary slot states (free, breeding, finished either way, suspended center); their
// buttons pressed; breedings ending with any roll; spends that succeed at once, or fail and are
// answered later (with the missing money bought, or not) while the popups are closed, dropped and
// opened again. After every step:
// - every spend for breeding belongs to a start that it paid with the increases it counts (the
//   start price once, each increase at one of its two prices), to an increase of a running
//   breeding, or was given back whole in the same answer;
// - the son's base chance rose at most once per failed roll.
//
// Then the story chapter popup over a chapter of three tasks on fed animals, with the campaign's end
// dialogs played by the dialog manager and shown by the scene's dialog view: the popup requested
// and closed, its close button, back key and background pressed, the animals fed (tasks completed),
// tasks and the chapter asked to complete from outside, the reward popups collected (once or twice),
// continued, dismissed or dropped, everything closed, the dialogs tapped on, frames. After every
// step:
// - no task or chapter completes (pays) more than once;
// - island input is off only while a dialog plays unpaused: no close leaves a request behind.
//
// Then the running game on its game scene over the shipped balance, with one of the habitat
// tutorials (the first animal, the first item, the first breeding, the first feeding) running
// with its view: habitat, family member, feed mode and breeding popups requested, closed and
// dropped, the tutorial's taps answered, the screen tapped, back pressed, frames. While no
// tutorial runs, and once the tutorial has ended, no tutorial holds an input-disable or HUD hide
// request; nothing logs an exception.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/native/native_bindings.h"
#include "app/popups/reward_popup_requests.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "buildings/modules/helicopter_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/timing.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/breeding_popup_requests.h"
#include "host/math/random.h"
#include "host/storage/resources.h"
#include "foundation/time/trusted_clock.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/properties.h"
#include "views/habitats/breeding/breed_popup.h"
#include "views/habitats/breeding/breeding_center_overview_popup.h"
#include "views/habitats/breeding/breeding_selection_popup.h"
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
#include "app/popups/feature_popup_requests.h"
#include "app/device/user.h"
#include "app/profile/about_you_data.h"
#include "app/telemetry/telemetry.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "island/input/input_disable_request_handler.h"
#include "quests/story_chapters_manager.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "views/quests/story_chapter_popup.h"
#include "views/tutorials/dialog_manager_view.h"
// Doubles shared with the tests.
#include "../tests/app/popups/popup_test_support.h"
#include "../tests/habitats/breeding/one_baby_park.h"
#include "../tests/popups/test_popup_model.h"
#include "../tests/quests/shipped_quest_world.h"
#include "../tests/support/shipped_services.h"
#include "../tests/support/tutorial_managers.h"
#include "fuzz_bytes.h"
#include "game_scene_world.h"
#include "buildings/builder/building_builder.h"
#include "buildings/tarn_building.h"
#include "app/popups/hud_popup_requests.h"
#include "habitats/habitat_add_family_member_popup_request.h"
#include "habitats/habitat_animal_slot.h"
#include "host/loop/screen.h"
#include "island/island.h"
#include "root/game.h"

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


// ---- breeding popups

namespace habitats = fernwake::habitats;
namespace views = fernwake::views;
using fernwake::persistence::StorageDictionary;

const app::Properties& ShippedProperties() {
  static const app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(*host::Resources::LoadText("fern.objects.properties")),
      "Resources"};
  return properties;
}

// The rolls the input gives, in turn; then the last one again.
class FuzzRolls final : public host::RandomSource {
 public:
  FuzzRolls(int first, int second) : _rolls{first, second} {}
  int Range(int min, int max) override {
    const int roll = _rolls[std::min<size_t>(_next++, 1)];
    return max <= min ? min : std::clamp(roll, min, max - 1);
  }
  float Range(float min, float) override { return min; }
  float Value() override { return 0; }

 private:
  int _rolls[2];
  size_t _next = 0;
};

struct BreedingWorld {
  BreedingWorld() {
    app::FPSLimiter::ResetForTesting();
    intermediary.SetDialogManager(&dialogs);
    gameState.EarnLevels(5);
    const app::HabitatBuildingProperties* record = nullptr;
    for (const auto* building : properties.BuildingPropertiesList().AllBuildings())
      if (building->BaseKey() == "triceratopsHabitat") record = dynamic_cast<const app::HabitatBuildingProperties*>(building);
    const app::AnimalProperties* species = nullptr;
    for (const auto& animal : properties.AllAnimalProperties())
      if (record && animal.AnimalType() == record->AnimalType()) species = &animal;
    if (record == nullptr || species == nullptr) Fail("the shipped balance has no triceratops habitat");
    for (const auto& level : record->LevelPropertiesList()) {
      if (level.AnimalAge() != foundation::AnimalAge::Baby) continue;
      park.habitat.son = std::make_unique<habitats::HabitatAnimalSlot>(
          StorageDictionary{}, timing, gameState, stats, runner, helicopters, properties.GoldCostBucketsProperties(),
          *record, level, *species, manager);
      break;
    }
    if (!park.habitat.son) Fail("the triceratops habitat has no baby");
    breeding = std::make_unique<habitats::BreedingManager>(
        StorageDictionary{}, properties.BreedingManagerProperties(), gameState, stats, &park, timing,
        properties.GoldCostBucketsProperties(), properties.AllAnimalProperties(), runner, nullptr);
    gameState.EarnCurrencies(app::Currency::CashCurrency(1000000), foundation::CurrenciesEarnedReason::UnitTest);
    breeding->UnlockBreedingSlot(true);
    breedingProperties = breeding->GetBreedingProperties(park.habitat.AnimalType(), foundation::AnimalGender::Male);
    if (breedingProperties == nullptr) Fail("no breeding record");
    // Spent down again: from here the fuzz decides what the player has.
    gameState.SpendCurrencies(app::Currency::CashCurrency(gameState.Balance().GetValue("Cash")),
                              foundation::CurrenciesSpentReason::UnitTest);
    gameState.SpendCurrencies(app::Currency::GoldCurrency(gameState.Balance().GetValue("Gold")),
                              foundation::CurrenciesSpentReason::UnitTest);
    lastBase = park.habitat.son->BaseBreedingChance();
    spentSubscription = host::EventSubscription<const app::Currencies&>(
        gameState.CurrenciesSpentEvent, [this](const app::Currencies& spent) { spends.push_back({spent}); });
    earnedSubscription = host::EventSubscription<const app::Currencies&, foundation::CurrenciesEarnedReason>(
        gameState.CurrenciesEarnedEvent, [this](const app::Currencies& earned, foundation::CurrenciesEarnedReason reason) {
          if (reason != foundation::CurrenciesEarnedReason::BreedingRefund) return;
          if (spends.empty() || spends.back().kind != Kind::Unknown || !(spends.back().paid == earned))
            Fail("a refund gives back other than the spend it answers");
          spends.back().kind = Kind::Refunded;
        });
    for (habitats::BreedingSlot* slot : breeding->BreedingSlots()) Watch(*slot);
    getMoreSubscription = host::EventSubscription<std::shared_ptr<app::PopupRequest>>(
        manager.PopupOpenedEvent, [this](std::shared_ptr<app::PopupRequest> request) {
          if (auto getMore = std::dynamic_pointer_cast<app::GetMoreCurrencyIAPPopupRequest>(request))
            waiting.push_back({getMore->PurchasePrice, getMore->PurchaseCallback});
        });
    model.Manager = &manager;
    model.Game = &gameState;
    model.GameTiming = &timing;
    model.Balance = &properties;
    model.Breeding = breeding.get();
    background._canvas->worldCamera = &camera;
    view._modalBackground = &background;
    view._popupTemplates = {views::BreedingCenterOverviewPopup::Template(), views::BreedingSelectionPopup::Template(),
                            views::BreedPopup::Template(), views::BreedingInfoPopup::Template(),
                            popups::GenericPopup::Template()};
    view.Initialize(manager, model, popups::PopupViewModel(&camera, &hud, nullptr));
  }
  ~BreedingWorld() { intermediary.SetDialogManager(nullptr); }

  enum class Kind { Unknown, Start, Increase, Refunded };
  struct Spend {
    app::Currencies paid;
    Kind kind = Kind::Unknown;
  };
  struct Waiting {
    app::Currencies price;
    app::PurchaseCallback answer;
  };

  void Watch(habitats::BreedingSlot& slot) {
    slotSubscriptions.emplace_back(slot.OnBreedingStartedEvent, [this, &slot] { OnStarted(slot); });
    slotSubscriptions.emplace_back(slot.OnBreedingChanceChangedEvent, [this, &slot] {
      if (!slot.IsInProgress()) return;
      // An increase of a running breeding: paid at once, at one of the two prices.
      Spend* last = spends.empty() ? nullptr : &spends.back();
      if (last == nullptr || last->kind != Kind::Unknown) Fail("a running breeding's chance rose without a payment");
      if (!(last->paid == app::Currencies{breedingProperties->ImproveCostOne()}) &&
          !(last->paid == app::Currencies{breedingProperties->ImproveCostTwo()}))
        Fail("an increase of a running breeding paid another price");
      last->kind = Kind::Increase;
    });
    routineSubscriptions.emplace_back(slot.OnBreedingRoutineEndedEvent, [this](habitats::BreedingSlot& ended) {
      if (!ended.BredSuccessfully()) ++failedRolls;
    });
  }
  void OnStarted(habitats::BreedingSlot& slot) {
    Spend* last = spends.empty() ? nullptr : &spends.back();
    if (last == nullptr || last->kind != Kind::Unknown) Fail("a breeding started without its payment");
    last->kind = Kind::Start;
    // The start price once, and every increase the chance counts at one of its two prices.
    const app::Currency start = breedingProperties->StartCost();
    const float step = breedingProperties->ChanceIncreaseStep();
    const float base = slot.GetBaseBreedingChance().value_or(0.0f);
    const int increases = slot.SuccessChance() >= 1.0f ? -1 : static_cast<int>(std::lround((slot.SuccessChance() - base) / step));
    const int64_t startPaid = last->paid.GetValue(start.Name());
    const int64_t onePrice = breedingProperties->ImproveCostOne().Value(), twoPrice = breedingProperties->ImproveCostTwo().Value();
    const int64_t increasesPaid = last->paid.GetValue(breedingProperties->ImproveCostOne().Name());
    if (start.Name() == breedingProperties->ImproveCostOne().Name()) Fail("the shipped start and increase share a currency");
    if (startPaid != start.Value()) Fail("a start paid another start price");
    if (increases >= 0 && (increasesPaid < increases * onePrice || increasesPaid > increases * twoPrice))
      Fail("a start paid for other increases than its chance counts");
  }

  habitats::BreedingSlot* PickSlot(FuzzBytes& in) {
    const auto slots = breeding->BreedingSlots();
    return slots.empty() ? nullptr : slots[in.Next() % slots.size()];
  }
  template <class P>
  P* TopOf() const {
    auto* top = dynamic_cast<P*>(view.TopPopup());
    return top != nullptr && top->IsOpen() && !top->IsClosing() ? top : nullptr;
  }

  void Run(FuzzBytes& in) {
    switch (in.Next() % 16) {
      case 0: manager.RequestSinglePopup(std::make_shared<fernwake::buildings::BreedingCenterOverviewPopupRequest>()); break;
      case 1:
        if (habitats::BreedingSlot* slot = PickSlot(in))
          manager.RequestInActiveSequence(std::make_shared<habitats::BreedingSelectionPopupRequest>(*slot));
        break;
      case 2:
        if (habitats::BreedingSlot* slot = PickSlot(in)) {
          if (in.Next() & 1) {
            manager.RequestInActiveSequence(std::make_shared<habitats::BreedPopupRequest>(*slot, nullptr));
          } else {
            manager.RequestInActiveSequence(std::make_shared<habitats::BreedPopupRequest>(
                park.habitat, foundation::AnimalGender::Male, foundation::AnimalRarity::Common, *slot, nullptr));
          }
        }
        break;
      case 3: manager.RequestInActiveSequence(std::make_shared<habitats::BreedingInfoPopupRequest>()); break;
      case 4:
        if (auto* breed = TopOf<views::BreedPopup>()) {
          switch (in.Next() % 4) {
            case 0: breed->OnChanceButtonOneClicked(); break;
            case 1: breed->OnChanceButtonTwoClicked(); break;
            case 2: breed->OnStartClicked(); break;
            case 3: breed->OnResultsClicked(); break;
          }
        }
        break;
      case 5:
        if (auto* overview = TopOf<views::BreedingCenterOverviewPopup>()) {
          const auto& slotViews = overview->SlotViews();
          if (!slotViews.empty()) {
            views::BreedingSlotView* slotView = slotViews[in.Next() % slotViews.size()].get();
            if (slotView != nullptr) {
              if (in.Next() & 1) {
                slotView->OnFrameClicked();
              } else {
                slotView->OnStartClicked();
              }
            }
          }
        }
        break;
      case 6:
        if (auto* selection = TopOf<views::BreedingSelectionPopup>()) {
          if (in.Next() & 1) {
            selection->OnActionClicked();
          } else {
            selection->OnInfoClicked();
          }
        }
        break;
      case 7: {
        // Money arrives.
        const uint8_t b = in.Next();
        gameState.EarnCurrencies(b & 1 ? app::Currency::GoldCurrency(b % 16) : app::Currency::CashCurrency(b * 10),
                                 foundation::CurrenciesEarnedReason::UnitTest);
        break;
      }
      case 8: {
        // A waiting spend is answered: the missing money bought and spent, or not.
        if (waiting.empty()) break;
        const size_t at = in.Next() % waiting.size();
        Waiting answer = waiting[at];
        waiting.erase(waiting.begin() + static_cast<std::ptrdiff_t>(at));
        if (in.Next() & 1) {
          gameState.EarnCurrencies(answer.price, foundation::CurrenciesEarnedReason::UnitTest);
          gameState.SpendCurrencies(answer.price, foundation::CurrenciesSpentReason::Breeding, answer.answer);
        } else if (answer.answer) {
          answer.answer(false, std::nullopt, std::nullopt);
        }
        break;
      }
      case 9: {
        // Breedings end, with any roll.
        FuzzRolls rolls(1 + in.Next() % 100, 1 + in.Next() % 100);
        host::Random::SetGlobalForTesting(&rolls);
        clock.Advance(static_cast<double>(in.Next()) * 30.0);
        fx.Step();
        host::Random::SetGlobalForTesting(nullptr);
        break;
      }
      case 10: {
        const uint8_t b = in.Next();
        if (b % 3 == 0) {
          manager.CloseAllPopups(b & 4);
        } else if (popups::Popup* top = view.TopPopup()) {
          top->ClosePopup(b & 4);
        }
        break;
      }
      case 11: park.center.suspended = !park.center.suspended; park.center.changed.Raise(); break;
      case 12: park.habitat.lost = !park.habitat.lost; break;
      case 13: fx.Step(1 + in.Next() % 4); break;
      case 14:
        if (popups::Popup* top = view.TopPopup()) {
          if (in.Next() & 1) {
            top->OnBackButtonPressed();
          } else {
            background.OnBackgroundClicked();
          }
        }
        break;
      case 15:
        if (habitats::BreedingSlot* slot = PickSlot(in)) {
          // The result is revealed or its step completed by the family (the baby bought).
          if (slot->HasFinishedBreeding()) slot->OnBreedingAttemptRevealed();
        }
        break;
    }
  }

  void Check() {
    for (const Spend& spend : spends)
      if (spend.kind == Kind::Unknown) Fail("something was paid for breeding without a start or a running breeding");
    spends.clear();
    const float base = park.habitat.son->BaseBreedingChance();
    if (base > lastBase) ++raises;
    lastBase = base;
    if (raises > failedRolls) Fail("the base chance rose more often than rolls failed");
    if (fx.logs.Count(host::LogLevel::Exception) != 0) Fail("an exception was logged");
  }
  [[noreturn]] static void Fail(const char* what) {
    host::EngineLog::SetEcho(true);
    host::EngineLog::Error(std::string("popup_view_sequences (breeding): ") + what);
    std::abort();
  }

  host::HeadlessHost fx{0.1f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  const app::Properties& properties = ShippedProperties();
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  foundation::Timing timing{foundation::TimingRecord{}, nullptr};
  app::GameEventSequenceManager steps{StorageDictionary{}, timing, app::GameEventSequenceProperties{10, 3}, runner, "FUZZ"};
  app::testing::FakeDialogManager dialogs;
  app::DialogIntermediary intermediary;
  app::PopupManager manager{intermediary};
  fernwake::economy::GameStats stats{StorageDictionary{}, fernwake::economy::CurrencyAnalyticsSettings{},
                                     fernwake::economy::CardRecords::From(properties)};
  fernwake::economy::GameState gameState{StorageDictionary{}, properties.MultiplierProperties(), manager, runner,
                                         properties.GameStateProperties(), steps, stats, fernwake::economy::BalanceCurrencies{}};
  fernwake::buildings::HelicopterManager helicopters{StorageDictionary{}, timing};
  habitats::testing::OneBabyPark park;
  std::unique_ptr<habitats::BreedingManager> breeding;
  const app::AnimalBreedingProperties* breedingProperties = nullptr;
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  popups::testing::TestPopupModel model;
  popups::HUDRegionUpdater& hud = host::GameObject::Create("HUD").Add<popups::HUDRegionUpdater>();
  host::GameObject& root = host::GameObject::Create("Popups");
  popups::PopupManagerView& view = root.Add<popups::PopupManagerView>();
  popups::ModalBackground& background = host::Instantiate(popups::ModalBackground::SceneTemplate(), &root);

  std::vector<Spend> spends;
  std::vector<Waiting> waiting;
  int failedRolls = 0;
  int raises = 0;
  float lastBase = 0;
  host::EventSubscription<const app::Currencies&> spentSubscription;
  host::EventSubscription<const app::Currencies&, foundation::CurrenciesEarnedReason> earnedSubscription;
  host::EventSubscription<std::shared_ptr<app::PopupRequest>> getMoreSubscription;
  std::vector<host::EventSubscription<>> slotSubscriptions;
  std::vector<host::EventSubscription<habitats::BreedingSlot&>> routineSubscriptions;
};

// ---- the story chapter popup

// One end dialog of two lines for every task.
class StoryDialogs final : public fernwake::tutorials::IDialogSettingsSource {
 public:
  StoryDialogs() {
    using fernwake::tutorials::DialogCharacterData;
    using fernwake::tutorials::DialogLineSettings;
    std::vector<DialogLineSettings> lines;
    for (int i = 0; i < 2; ++i) {
      lines.emplace_back(DialogCharacterData(foundation::DialogCharacterType::Ilvena),
                         DialogCharacterData(foundation::DialogCharacterType::None),
                         DialogLineSettings::TalkingCharacterType::Main,
                         i == 0 ? fernwake::tutorials::DialogVisualisationType::Full
                                : fernwake::tutorials::DialogVisualisationType::Ring,
                         "dialog_continue", std::vector<fernwake::tutorials::DialogParameterData>{}, "dialog_continue",
                         false);
    }
    _settings = std::make_shared<const fernwake::tutorials::DialogSettings>(
        fernwake::tutorials::DialogSettings::DialogCinematicModeType::Bars, std::move(lines));
  }
  std::shared_ptr<const fernwake::tutorials::DialogSettings> FindDialogSettings(std::string_view id) const override {
    return id == "end" ? _settings : nullptr;
  }

 private:
  std::shared_ptr<const fernwake::tutorials::DialogSettings> _settings;
};

std::string StoryChapterText() {
  std::string text =
      "storyChapters.f1.type = storyChapter\nstoryChapters.f1.enabled = true\n"
      "storyChapters.f1.titleStringReference = chapter_title\nstoryChapters.f1.currencyRewards = [Gold,5]\n"
      "storyChapters.f1.giftBoxType = GreenBordeaux\n";
  for (int t = 1; t <= 3; ++t) {
    const std::string task = "storyChapters.f1.t" + std::to_string(t);
    text += task + ".type = storyChapterTask\n" + task + ".enabled = true\n" + task + ".taskGiver = Ilvena\n" + task +
            ".highlightStoryChapterButton = false\n" + task + ".descriptionStringReference = task_text\n" + task +
            ".endDialogIdentifier = end\n" + task + ".currencyRewards = " + (t == 2 ? "[]" : "[Cash,300]") + "\n";
    for (int q = 1; q <= t; ++q) {
      const std::string quest = task + ".q" + std::to_string(q);
      text += quest + ".type = storyChapterTaskQuest\n" + quest + ".enabled = true\n" + quest +
              ".questType = FeedAnimals\n" + quest + ".target = " + std::to_string(q) + "\n";
    }
  }
  return text;
}

struct StoryWorld {
  StoryWorld() {
    app::FPSLimiter::ResetForTesting();
    app::TelemetryRecorder::Default().Clear();
    world.intermediary.SetDialogManager(&dialogManager);
    model.Manager = &world.popups;
    model.Balance = &world.properties;
    model.StoryChapters = &chapters;
    background._canvas->worldCamera = &camera;
    view._modalBackground = &background;
    view._popupTemplates = {views::StoryChapterPopup::Template()};
    view.Initialize(world.popups, model, popups::PopupViewModel(&camera, &hud, nullptr, &input));
    dialogView.Initialize(dialogManager, &input, &hud, &view);
    world.tutorials.SetTutorialManager(&introduction);
    world.popups.PopupOpenedEvent.Subscribe([this](const app::PopupManager::RequestPtr& r) { opened.push_back(r); });
  }
  ~StoryWorld() {
    world.popups.CloseAllPopups(true);
    world.tutorials.SetTutorialManager(nullptr);
    world.intermediary.SetDialogManager(nullptr);
  }

  app::PopupManager::RequestPtr Pick(FuzzBytes& in) {
    if (opened.empty()) return nullptr;
    return opened[in.Next() % opened.size()];
  }

  void Run(FuzzBytes& in) {
    switch (in.Next() % 12) {
      case 0: chapters.OpenStoryChapterPopup(); break;
      case 1: world.popups.RequestSinglePopup(std::make_shared<app::StoryChapterPopupRequest>(in.Next() & 1)); break;
      case 2: world.stats.Buildings().AnimalsFed(); break;
      case 3:
        if (fernwake::quests::StoryChapter* chapter = chapters.ActiveChapter()) {
          if (in.Next() & 1) {
            chapter->TryCompleteActiveTask({});
          } else {
            chapter->TryCompleteChapter({});
          }
        }
        break;
      case 4:
        if (auto request = Pick(in)) {
          if (auto* reward = dynamic_cast<app::ReceiveRewardPopupRequest*>(request.get())) {
            if (reward->OnCollect) {
              reward->OnCollect(reward->Reward);
              if (in.Next() & 1) reward->OnCollect(reward->Reward);
            }
          } else if (auto* box = dynamic_cast<app::GiftBoxRewardPopupRequest*>(request.get())) {
            if (box->OnContinueCallback) box->OnContinueCallback();
          }
        }
        break;
      case 5:
        // Dismissed without a collect, or dropped from the queue.
        if (auto request = Pick(in)) {
          if (in.Next() & 1) {
            world.popups.ClosePopup(request, in.Next() & 1);
          } else {
            world.popups.RemovePopupRequest(request, in.Next() & 1);
          }
        }
        break;
      case 6:
        if (popups::Popup* top = view.TopPopup()) {
          switch (in.Next() % 3) {
            case 0: top->OnCloseClicked(); break;
            case 1: top->OnBackButtonPressed(); break;
            default: background.OnBackgroundClicked(); break;
          }
        }
        break;
      case 7: world.popups.CloseAllPopups(in.Next() & 1); break;
      case 8:
        if (views::BaseDialogView* line = dialogView.CurrentDialogView()) line->OnContinueClicked();
        break;
      case 9: fx.Step(1 + in.Next() % 8); break;
      case 10: fx.Step(10 + in.Next() % 20); break;
      default: opened.erase(opened.begin(), opened.begin() + static_cast<std::ptrdiff_t>(opened.size() / 2)); break;
    }
  }

  void Check() {
    std::map<std::string, int> completed;
    for (const std::string& call : app::TelemetryRecorder::Default().Texts("StoryChapterAnalytics")) {
      if (call.find("Completed(") != std::string::npos && ++completed[call] > 1) Fail("a task or chapter paid twice");
    }
    const bool dialogPlays = dialogManager.HasActiveDialog() && !dialogManager.IsActiveDialogPaused();
    if (!dialogPlays && !input.OpenRequests().empty()) Fail("island input stays off with no dialog playing");
    if (fx.logs.Count(host::LogLevel::Exception) != 0) Fail("an exception was logged");
  }
  [[noreturn]] static void Fail(const char* what) {
    host::EngineLog::SetEcho(true);
    host::EngineLog::Error(std::string("popup_view_sequences (story): ") + what);
    std::abort();
  }

  host::HeadlessHost fx{0.1f};
  foundation::ManualTrustedClock clock{foundation::DateTime(2026, 12, 1, 12, 0, 0, foundation::DateTimeKind::Utc)};
  foundation::ScopedTrustedClock clockScope{clock};
  fernwake::quests::testing::ShippedQuestWorld world{"FUZZ"};
  std::unique_ptr<app::PropertyDictionary> balance = app::PropertiesFileParser::ParsePropertyFileFormat(StoryChapterText());
  app::StoryChaptersProperties story{static_cast<const app::IPropertyDictionaryRoot&>(*balance),
                                     world.properties.BuildingPropertiesList()};
  app::User user{StorageDictionary{}};
  app::AboutYouData aboutYou{StorageDictionary{}, world.steps, user};
  StoryDialogs dialogSettings;
  fernwake::tutorials::DialogManager dialogManager{world.popups, world.tutorials, aboutYou, dialogSettings};
  fernwake::testing::FinishedTutorials introduction;
  fernwake::quests::StoryChaptersManager chapters{StorageDictionary{}, story, *world.factory, world.gameState,
                                                  world.popups, world.properties, world.tutorials, dialogManager};
  host::Camera& camera = host::GameObject::Create("UICamera").Add<host::Camera>();
  popups::testing::TestPopupModel model;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  popups::HUDRegionUpdater& hud = canvas.Add<popups::HUDRegionUpdater>();
  fernwake::island::InputDisableRequestHandler& input =
      host::GameObject::Create("InputDisableRequestHandler").Add<fernwake::island::InputDisableRequestHandler>();
  host::GameObject& root = host::GameObject::Create("Popups");
  popups::PopupManagerView& view = root.Add<popups::PopupManagerView>();
  popups::ModalBackground& background = host::Instantiate(popups::ModalBackground::SceneTemplate(), &root);
  views::DialogManagerView& dialogView = views::DialogManagerView::Build(canvas);
  std::vector<app::PopupManager::RequestPtr> opened;
};

// The habitat tutorials on the running game (shipped balance, campaign and starting park), each
// with its view: the input picks one of the four and the save leaves it open, at level 2, with the
// money and cards it needs and, but for the first animal's tutorial, an animal in the park's
// habitat (for breeding also its decoration, a breeding center and level 10). The tutorial begins
// as the game starts it, or is started when its story does not lead there in this save; the first
// breeding's run still ends as it begins here (no shipped habitat has a father's slot: the family
// takes a habitat's first level record as the empty habitat, and the balance authors the father
// there), so its inputs cover the breeding popups around a run that could not start. Then arbitrary habitat, family member,
// breeding and feed popups are requested, closed and dropped, the tutorial's taps are answered,
// the screen tapped, back pressed and time passes. While no tutorial runs, and once the tutorial
// has ended at the close, no tutorial keeps an input-disable or HUD hide request; nothing logs an
// exception.
struct TutorialPopupsWorld {
  using TutorialType = foundation::TutorialType;
  static constexpr TutorialType kTypes[] = {TutorialType::AddFirstHabitatAnimal, TutorialType::AddFirstHabitatItem,
                                            TutorialType::BreedFirstAnimal, TutorialType::FeedFirstAnimal};

  explicit TutorialPopupsWorld(uint8_t choice)
      : type(kTypes[choice % std::size(kTypes)]),
        session(false, type == TutorialType::BreedFirstAnimal ? TutorialType::None : type,
                type == TutorialType::BreedFirstAnimal ? 10 : 2) {
    fernwake::root::Game& game = Game();
    game.GameState().EarnCurrencies(app::Currencies::Parse("[TriceratopsCard,5,Gold,50,Cash,5000]"),
                                    foundation::CurrenciesEarnedReason::CheatMenu);
    fernwake::habitats::HabitatBuilding* habitat = Habitat();
    if (habitat != nullptr && type != TutorialType::AddFirstHabitatAnimal) {
      // The first adult arrived.
      const auto& slots = habitat->UpgradeModule().HabitatAnimalSlots();
      if (!slots.empty() && slots.front()->CurrentState() != fernwake::habitats::HabitatAnimalSlot::State::Unlocked) {
        slots.front()->UnlockSlot("Rex", nullptr, nullptr, true);
        slots.front()->Deliver();
        slots.front()->Unlock();
      }
    }
    if (type == TutorialType::BreedFirstAnimal) {
      // Breeding wants the habitat's decoration too.
      if (fernwake::habitats::HabitatBaseObject* decoration =
              habitat != nullptr ? habitat->TryGetHabitatObject(fernwake::habitats::HabitatObjectType::Decoration) : nullptr;
          decoration != nullptr && !decoration->Unlocked()) {
        decoration->Unlock(nullptr, nullptr, true);
        decoration->Deliver();
        decoration->Unlock();
      }
      PlaceBreedingCenter();
    }
    game.PopupManager().CloseAllPopups(true);
    session.Frames(2);
    fernwake::tutorials::TutorialManager& manager = game.TutorialManager();
    manager.TryStartTutorial(type);
    fernwake::tutorials::Tutorial* tutorial = manager.GetTutorial(type);
    if (tutorial != nullptr && !manager.HasActiveTutorial() && !tutorial->IsCompleted()) manager.StartTutorial(*tutorial);
    session.Frames(2);
  }

  fernwake::root::Game& Game() const {
    fernwake::root::Game* game = session.Game();
    if (game == nullptr) Fail("the game scene did not come up");
    return *game;
  }
  fernwake::habitats::HabitatBuilding* Habitat() const {
    fernwake::island::Island* park = Game().IslandsManager().CurrentIsland();
    return park != nullptr ? park->FindBuilding<fernwake::habitats::HabitatBuilding>() : nullptr;
  }
  // A finished breeding center near the park's habitat, as the player builds it.
  void PlaceBreedingCenter() {
    fernwake::island::Island* park = Game().IslandsManager().CurrentIsland();
    const app::TARNBuildingProperties* record =
        Game().Properties().BuildingPropertiesList().GetBuildingProperties("breedingCenter");
    auto* builder = park != nullptr ? dynamic_cast<fernwake::buildings::BuildingBuilder*>(park->BuildingBuilder()) : nullptr;
    if (record == nullptr || builder == nullptr) return;
    const foundation::GridIndex at = builder->FindOpenIndex({74, 104}, record->Size(), record->SurfaceType());
    park->BuyBuilding(*record, at, false, app::Currency::Invalid(), true, foundation::BuildingObtainSource::Unknown,
                      [](fernwake::island::IslandBuilding* placed) {
                        auto* building = dynamic_cast<fernwake::buildings::TARNBuilding*>(placed);
                        if (building != nullptr && building->State() != fernwake::island::BuildingState::Normal)
                          building->FinishConstruction();
                      });
  }
  fernwake::habitats::BreedingSlot* PickSlot(uint8_t arg) const {
    const std::vector<fernwake::habitats::BreedingSlot*> slots = Game().BreedingManager().BreedingSlots();
    return slots.empty() ? nullptr : slots[arg % slots.size()];
  }

  void Run(FuzzBytes& in) {
    app::PopupManager& popups = Game().PopupManager();
    const uint8_t op = in.Next() % 15;
    const uint8_t arg = in.Next();
    fernwake::habitats::HabitatBuilding* habitat = Habitat();
    switch (op) {
      case 0:
        if (habitat != nullptr) habitat->OnPressed();
        break;
      case 1:
        if (habitat != nullptr) {
          const auto& slots = habitat->UpgradeModule().HabitatAnimalSlots();
          if (!slots.empty())
            popups.RequestInActiveSequence(std::make_shared<fernwake::habitats::HabitatAddFamilyMemberPopupRequest>(
                *habitat, *slots[arg % slots.size()], (arg & 0x80) != 0));
        }
        break;
      case 2: popups.RequestSinglePopup(std::make_shared<app::FeedModePopupRequest>()); break;
      case 3: popups.RequestSinglePopup(std::make_shared<fernwake::buildings::BreedingCenterOverviewPopupRequest>()); break;
      case 4:
        if (fernwake::habitats::BreedingSlot* slot = PickSlot(arg))
          popups.RequestInActiveSequence(std::make_shared<fernwake::habitats::BreedingSelectionPopupRequest>(*slot));
        break;
      case 5:
        if (fernwake::habitats::BreedingSlot* slot = PickSlot(arg))
          popups.RequestInActiveSequence(std::make_shared<fernwake::habitats::BreedPopupRequest>(*slot, nullptr));
        break;
      case 6: popups.RequestInActiveSequence(std::make_shared<fernwake::habitats::BreedingInfoPopupRequest>()); break;
      case 7:
        if (auto top = popups.TopPopupRequest()) popups.ClosePopup(top, (arg & 1) != 0);
        break;
      case 8:
        if (auto top = popups.TopPopupRequest()) popups.RemovePopupRequest(top, (arg & 1) != 0);
        break;
      case 9: popups.CloseAllPopups((arg & 1) != 0); break;
      case 10:
      case 11: session.TapWhatTheTutorialShows((arg & 1) != 0); break;
      case 12:
        session.Tap({static_cast<float>(arg) / 255.0f * static_cast<float>(host::Screen::width()),
                     static_cast<float>(in.Next()) / 255.0f * static_cast<float>(host::Screen::height())});
        break;
      case 13: session.Back(); break;
      case 14:
        if (arg & 0x80) session.p.clock.Advance(10.0 * (arg & 0x7f));
        session.Frames(1 + arg % 60);
        break;
    }
  }

  void Check() const {
    fernwake::root::Game& game = Game();
    if (!game.TutorialManager().HasActiveTutorial()) {
      if (const std::string held = fernwake::fuzzing::HeldTutorialRequest(*session.Scene()); !held.empty())
        Fail(held + " is held while no tutorial runs");
    }
    if (session.fx.logs.Count(host::LogLevel::Exception) != 0) Fail("an exception was logged");
  }

  // The tutorial ends (the player's quit, else its stop) and the frames after it run.
  void End() {
    fernwake::tutorials::TutorialManager& manager = Game().TutorialManager();
    manager.QuitTutorial();
    for (int guard = 0; guard < 4 && manager.HasActiveTutorial(); ++guard) manager.StopTutorial(*manager.ActiveTutorial());
    session.Frames(3);
    if (manager.HasActiveTutorial()) return;
    Check();
  }

  [[noreturn]] static void Fail(const std::string& what) {
    host::EngineLog::SetEcho(true);
    host::EngineLog::Error("popup_view_sequences (tutorials): " + what);
    std::abort();
  }

  TutorialType type;
  mutable fernwake::fuzzing::GameSceneSession session;
};

void RunTutorialPopups(const uint8_t* data, size_t size) {
  FuzzBytes in(data, size);
  TutorialPopupsWorld world(in.Next());
  world.Check();
  for (int steps = 0; steps < 40 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  world.End();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  RunFuzzSteps<World>(data, size);
  RunFuzzSteps<BreedingWorld>(data, size);
  RunFuzzSteps<StoryWorld>(data, size);
  RunTutorialPopups(data, size);
  return 0;
}
