/*
 * Runs the two boost strips of the HUD and the buttons in them. The first strip adds the boosts
 * already active, then follows the manager's started and ended events, adding or dropping buttons
 * and sorting them again. A boost button binds its countdown to the boost's process and runs a
 * routine that redraws its ring. The second strip rebuilds its pooled buttons from the event
 * roster when an organizer becomes active or leaves, or when a boosts module reports a change in
 * availability.
 */
#include "views/hud/hud_boost_buttons.h"

#include <algorithm>
#include <string>

#include "app/popups/event_boost_popup_requests.h"
#include "foundation/scene/component_extensions.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"
#include "milestones/model/milestones_event_boosts_module.h"
#include "ui/audio/audio_manager.h"
#include "ui/ports/content.h"

namespace fernwake::views {

namespace {

// The organizer of an event boost, as the live events serve it.
ui::EventOrganizer* OrganizerOf(const economy::IEventBoost& boost) {
  return dynamic_cast<ui::EventOrganizer*>(boost.EventOrganizer());
}

}  // namespace

// RoutineActionButtonBaseView

void RoutineActionButtonBaseView::OnPointerClick(host::PointerData&) {
  ui::AudioManager::PlayClip(ui::Clip::ButtonClick, false, 1.0f, 0.0f);
  OnClicked();
}

void RoutineActionButtonBaseView::Initialize(foundation::IRoutineAction* routineAction,
                                             std::weak_ptr<const void> ownerLifetime) {
  _shownAction.Bind(routineAction, std::move(ownerLifetime));
  // The countdown is handed the guard, not the action itself, so its pointer stays good after the
  // owner is destroyed. With no action, or an owner already gone, Target is null and the countdown
  // gets none.
  if (_routineActionView) _routineActionView->Show(_shownAction.Target() != nullptr ? &_shownAction : nullptr, true);
}

void RoutineActionButtonBaseView::OnDestroy() {
  // The countdown lets go first, since it points at the guard, which is a member of this button
  // and dies with it. Unbinding then cuts the guard from the real action.
  if (_routineActionView) _routineActionView->Deinit();
  _shownAction.Unbind();
}

void RoutineActionButtonBaseView::Deinitialize() {
  if (_routineActionView) _routineActionView->Hide(true);
  _shownAction.Unbind();
}

// BoostButtonView

void BoostButtonView::Initialize(app::PopupManager& popupManager, economy::IBoost& boost) {
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  // The boost must already be owned by a shared_ptr, or weak_from_this gives an empty pointer. It
  // is set before UpdateVisuals, which starts the ring only while this pointer is live.
  _boost = boost.weak_from_this();
  RoutineActionButtonBaseView::Initialize(&boost.Process(), std::weak_ptr<const economy::IBoost>(_boost));
  // OnEnable may have run before a boost was set and started nothing, so the ring is started from
  // here as well.
  UpdateVisuals();
}

void BoostButtonView::OnClicked() {
  // The lock keeps the boost alive for the whole call, even if the action ends it and its manager
  // lets it go.
  if (std::shared_ptr<economy::IBoost> boost = LockedBoost()) boost->ExecuteAction();
}

void BoostButtonView::OnEnable() { UpdateVisuals(); }

void BoostButtonView::OnDisable() { UpdateVisuals(); }

void BoostButtonView::UpdateVisuals() {
  if (!_boost.expired() && gameObject().activeInHierarchy() && isActiveAndEnabled()) {
    // A ring that is already running is left alone, so a second call never starts another routine
    // on the same image.
    if (_animateFillerRoutine) return;
    _animateFillerRoutine = AnimatedFillerRoutine();
    host::Routine routine = *_animateFillerRoutine;
    StartRoutine(routine);
    return;
  }
  if (_animateFillerRoutine) StopRoutine(*_animateFillerRoutine);
  _animateFillerRoutine.reset();
}

// Redraws the ring about every tenth of a second. It ends when the boost has gone or its process
// no longer has an end time, and UpdateVisuals stops it from outside.
host::Routine BoostButtonView::AnimatedFillerRoutine() {
  auto hasTimes = [this] {
    std::shared_ptr<economy::IBoost> boost = LockedBoost();
    return boost && boost->Process().StartTime() && boost->Process().EndTime();
  };
  // A process without both times gets one frame to receive them. If they are still missing, total
  // stays 0, the loop is skipped and the ring is emptied.
  if (!hasTimes()) co_yield host::NextFrame{};
  double total = 0;
  // The duration is measured once, while the end time is read again on each pass. A boost from
  // 12:00 to 12:30 gives 1800 seconds; at 12:15 there are 900 left, so the share is 0.5.
  if (std::shared_ptr<economy::IBoost> boost = LockedBoost(); boost && hasTimes())
    total = (*boost->Process().EndTime() - *boost->Process().StartTime()).TotalSeconds();
  while (total > 0) {
    std::shared_ptr<economy::IBoost> boost = LockedBoost();
    if (!boost) break;
    std::optional<foundation::DateTime> end = boost->Process().EndTime();
    if (!end) break;
    const float share = static_cast<float>((*end - foundation::TrustedClock::UtcNow()).TotalSeconds() / total);
    if (host::Image* fill = _fillImage.get()) {
      fill->SetFillAmount(share);
      fill->SetColor(_fillerGradient.Evaluate(share));
    }
    // The strong pointer must go before the wait: a local of a suspended coroutine lives on in its
    // frame and would keep the boost alive after its owner dropped it.
    boost.reset();
    co_yield host::Seconds{0.1};
  }
  if (host::Image* fill = _fillImage.get()) fill->SetFillAmount(0);
  // With the member cleared, a later UpdateVisuals can start a new ring instead of taking this
  // finished one for a running one.
  _animateFillerRoutine.reset();
}

// EventBoostButtonView

void EventBoostButtonView::Initialize(app::PopupManager& popupManager, economy::IBoost& boost) {
  if (_image) {
    // The boost's event asset is its organizer's, which the live events serve as content.
    auto* eventBoost = dynamic_cast<economy::IEventBoost*>(&boost);
    ui::EventOrganizer* organizer = eventBoost != nullptr ? OrganizerOf(*eventBoost) : nullptr;
    _image->Initialize(organizer != nullptr ? organizer->EventAsset() : nullptr,
                       ui::RequestableAssetEventUtilities::GetBoostIcon(boost.BoostType()));
  }
  BoostButtonView::Initialize(popupManager, boost);
}

void EventBoostButtonView::OnClicked() {
  std::shared_ptr<economy::IBoost> boost = LockedBoost();
  auto* eventBoost = dynamic_cast<economy::IEventBoost*>(boost.get());
  if (eventBoost == nullptr) return;
  ui::EventOrganizer* organizer = OrganizerOf(*eventBoost);
  if (organizer == nullptr || organizer->Event() == nullptr) return;
  app::PopupManager* popupManager = PopupManager();
  if (popupManager == nullptr) return;
  // The aliasing constructor gives a pointer to the event boost that shares ownership with the
  // locked boost. Held weakly, it lets the popup request refer to the boost without keeping it
  // alive.
  std::weak_ptr<economy::IEventBoost> held = std::shared_ptr<economy::IEventBoost>(boost, eventBoost);
  popupManager->RequestInActiveSequence(std::make_shared<app::EventBoostActivePopupRequest>(std::move(held)));
}

void EventBoostButtonView::OnDestroy() {
  if (_image) _image->Deinitialize();
  BoostButtonView::OnDestroy();
}

// HUDBoostsButtonsView

void HUDBoostsButtonsView::Initialize(app::PopupManager& popupManager, economy::BoostsManager& boostsManager) {
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  _boostsManager = host::LifetimePtr<economy::BoostsManager>(boostsManager);
  // Boosts already active are added by hand, since the subscriptions below bring only later
  // events. One sort then serves the whole batch.
  for (const std::shared_ptr<economy::IBoost>& boost : boostsManager.ActiveBoosts())
    if (boost) AddBoostButton(*boost);
  SortBoostButtons();
  using Subscription = host::EventSubscription<economy::IBoost&>;
  _boostStarted = Subscription::WhileAlive(boostsManager.Lifetime(), boostsManager.BoostStartedEvent,
                                           {this, &HUDBoostsButtonsView::TryAddOrRemoveBoostButton});
  _boostEnded = Subscription::WhileAlive(boostsManager.Lifetime(), boostsManager.BoostEndedEvent,
                                         {this, &HUDBoostsButtonsView::TryAddOrRemoveBoostButton});
}

// Serves the started and the ended event alike: the process's running state decides, not which
// event came.
void HUDBoostsButtonsView::TryAddOrRemoveBoostButton(economy::IBoost& boost) {
  if (boost.Process().IsRunning()) {
    for (const auto& view : _boostButtonViews)
      if (view && view->Boost() == &boost) return;
    AddBoostButton(boost);
  } else {
    // Sweeps the whole list rather than looking for this one boost, so buttons whose boost has
    // gone or stopped without an event are dropped too.
    std::erase_if(_boostButtonViews, [](const host::Ref<BoostButtonView>& view) {
      if (!view) return true;
      economy::IBoost* shown = view->Boost();
      if (shown != nullptr && shown->Process().IsRunning()) return false;
      // Let go of the countdown now, while the boost is alive: it may be gone by the time the
      // object's destruction runs at the end of the frame.
      view->Deinitialize();
      view->gameObject().SetActive(false);
      host::Destroy(view->gameObject());
      return true;
    });
  }
  SortBoostButtons();
}

void HUDBoostsButtonsView::AddBoostButton(economy::IBoost& boost) {
  const foundation::BoostType type = boost.BoostType();
  // A record without a template is passed over, so a later record of the same type can still
  // match.
  auto record = std::find_if(_boostButtons.begin(), _boostButtons.end(),
                             [type](const BoostButton& b) { return b.BoostType == type && b.Button; });
  if (record == _boostButtons.end()) {
    host::EngineLog::Error("Missing BoostButton for BoostType '" + foundation::EnumExtensions::EnumName(type) + "'");
    return;
  }
  app::PopupManager* popupManager = _popupManager.get();
  if (popupManager == nullptr) return;
  BoostButtonView& view = foundation::ComponentExtensions::InstantiateTemplate(*record->Button, this);
  view.Initialize(*popupManager, boost);
  _boostButtonViews.emplace_back(view);
}

void HUDBoostsButtonsView::SortBoostButtons() {
  // Running boosts come first, then the shorter time left. A view or boost that has gone gets 1,
  // so it sorts behind the running ones and takes no visible place from them. Four running boosts
  // with 90, 30, 600 and 45 seconds left end as 30, 45, 90, 600, and the last is hidden.
  struct Key {
    int running;
    double remaining;
  };
  auto key = [](const host::Ref<BoostButtonView>& view) {
    economy::IBoost* boost = view ? view->Boost() : nullptr;
    if (boost == nullptr) return Key{1, 0};
    return Key{boost->Process().IsRunning() ? 0 : 1, boost->Process().RemainingTimeSeconds()};
  };
  std::stable_sort(_boostButtonViews.begin(), _boostButtonViews.end(), [&](const auto& a, const auto& b) {
    const Key ka = key(a), kb = key(b);
    return ka.running != kb.running ? ka.running < kb.running : ka.remaining < kb.remaining;
  });
  for (size_t i = 0; i < _boostButtonViews.size(); ++i) {
    BoostButtonView* view = _boostButtonViews[i].get();
    if (view == nullptr) continue;
    view->gameObject().SetActive(static_cast<int>(i) < MaxButtonsVisible);
    // Moving each object to the end in list order leaves the siblings in that same order, hidden
    // ones included.
    view->gameObject().transform().SetAsLastSibling();
  }
}

void HUDBoostsButtonsView::OnDestroy() {
  _boostStarted.Reset();
  _boostEnded.Reset();
  _boostsManager.reset();
  _popupManager.reset();
  HUDRegionElement::OnDestroy();
}

// AvailableEventBoostButtonView

void AvailableEventBoostButtonView::Initialize(app::PopupManager& popupManager, milestones::IMilestonesEvent& milestonesEvent) {
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  _milestonesEvent = host::LifetimePtr<milestones::IMilestonesEvent>(milestonesEvent, milestonesEvent.MilestonesLifetime());
  milestones::MilestonesEventBoostsModule* module = milestonesEvent.BoostsModule();
  // The type is read once and kept for the popup request, so the popup is asked for the same boost
  // as the picture. Without a module it is Unknown.
  _boostType = module != nullptr ? module->CurrentAvailableBoostType() : foundation::BoostType::Unknown;
  if (_image)
    _image->Initialize(milestonesEvent.EventAsset(), ui::RequestableAssetEventUtilities::GetBoostHUDButton(_boostType));
}

void AvailableEventBoostButtonView::OnClicked() {
  app::PopupManager* popupManager = _popupManager.get();
  if (popupManager == nullptr || !_milestonesEvent) return;
  popupManager->RequestInActiveSequence(
      std::make_shared<app::EventBoostAvailablePopupRequest>(_boostType, _milestonesEvent));
}

void AvailableEventBoostButtonView::Deinitialize() {
  if (_image) _image->Deinitialize();
}

void AvailableEventBoostButtonView::OnDestroy() { Deinitialize(); }

// HUDAvailableEventBoostsButtonsView

void HUDAvailableEventBoostsButtonsView::Initialize(ui::EventRoster& eventRoster, app::PopupManager& popupManager) {
  _eventRoster = host::LifetimePtr<ui::EventRoster>(eventRoster);
  _popupManager = host::LifetimePtr<app::PopupManager>(popupManager);
  using Subscription = host::EventSubscription<economy::IEventOrganizer&>;
  _organizerAdded = Subscription::WhileAlive(eventRoster.Lifetime(), eventRoster.EventOrganizerAddedEvent(),
                                             {this, &HUDAvailableEventBoostsButtonsView::OnOrganizerAdded});
  _organizerRemoved = Subscription::WhileAlive(eventRoster.Lifetime(), eventRoster.EventOrganizerRemovedEvent(),
                                               {this, &HUDAvailableEventBoostsButtonsView::OnOrganizerRemoved});
  _organizerStateChanged =
      Subscription::WhileAlive(eventRoster.Lifetime(), eventRoster.EventOrganizerStateChangedEvent(),
                               {this, &HUDAvailableEventBoostsButtonsView::OnOrganizerStateChanged});
  // The subscriptions report later changes only, so the modules of events already active are
  // followed here. Events in another state are picked up when their organizer announces Active.
  for (ui::EventOrganizer* organizer : eventRoster.FindEventOrganizers([](const ui::EventOrganizer&) { return true; })) {
    if (organizer == nullptr) continue;
    auto* milestonesEvent = dynamic_cast<milestones::IMilestonesEvent*>(organizer->Event());
    if (milestonesEvent != nullptr && milestonesEvent->State() == ui::EventState::Active && milestonesEvent->BoostsModule())
      SubscribeModule(*milestonesEvent->BoostsModule());
  }
  UpdateVisuals();
}

milestones::MilestonesEventBoostsModule* HUDAvailableEventBoostsButtonsView::BoostsModuleOf(
    const economy::IEventOrganizer& organizer) {
  auto* served = dynamic_cast<const ui::EventOrganizer*>(&organizer);
  auto* milestonesEvent = served != nullptr ? dynamic_cast<milestones::IMilestonesEvent*>(served->Event()) : nullptr;
  return milestonesEvent != nullptr ? milestonesEvent->BoostsModule() : nullptr;
}

void HUDAvailableEventBoostsButtonsView::SubscribeModule(milestones::MilestonesEventBoostsModule& module) {
  // A dead module's place may be taken by a new one at the same address: drop the dead first.
  std::erase_if(_moduleSubscriptions, [](const ModuleSubscription& s) { return s.Lifetime.expired(); });
  // Should an organizer announce Active again, this test keeps the repeat from adding a second
  // subscription and with it a second rebuild per change.
  for (const ModuleSubscription& s : _moduleSubscriptions)
    if (s.Module == &module) return;
  _moduleSubscriptions.push_back(ModuleSubscription{
      &module, module.Lifetime(),
      host::EventSubscription<>::WhileAlive(module.Lifetime(), module.AvailabilityChangedEvent,
                                            {this, &HUDAvailableEventBoostsButtonsView::UpdateVisuals})});
}

void HUDAvailableEventBoostsButtonsView::UnsubscribeModule(const milestones::MilestonesEventBoostsModule& module) {
  std::erase_if(_moduleSubscriptions,
                [&](const ModuleSubscription& s) { return s.Module == &module || s.Lifetime.expired(); });
}

void HUDAvailableEventBoostsButtonsView::OnOrganizerAdded(economy::IEventOrganizer& organizer) {
  OnOrganizerStateChanged(organizer);
}

void HUDAvailableEventBoostsButtonsView::OnOrganizerStateChanged(economy::IEventOrganizer& organizer) {
  if (organizer.State() != economy::EventOrganizerState::Active) return;
  if (milestones::MilestonesEventBoostsModule* module = BoostsModuleOf(organizer)) SubscribeModule(*module);
  UpdateVisuals();
}

void HUDAvailableEventBoostsButtonsView::OnOrganizerRemoved(economy::IEventOrganizer& organizer) {
  if (milestones::MilestonesEventBoostsModule* module = BoostsModuleOf(organizer)) UnsubscribeModule(*module);
  // The roster may still list it while it announces its leaving.
  UpdateVisuals(&organizer);
}

void HUDAvailableEventBoostsButtonsView::UpdateVisuals() { UpdateVisuals(nullptr); }

void HUDAvailableEventBoostsButtonsView::UpdateVisuals(const economy::IEventOrganizer* leaving) {
  AvailableEventBoostButtonViewObjectPool* pool = _availableEventBoostButtonViewObjectPool.get();
  if (pool == nullptr) return;
  // The old buttons go back before the roster and popup manager are checked, so a missing manager
  // leaves an empty strip rather than stale buttons.
  pool->PushAll();
  _shownButtons.clear();
  ui::EventRoster* roster = _eventRoster.get();
  app::PopupManager* popupManager = _popupManager.get();
  if (roster == nullptr || popupManager == nullptr) return;
  for (ui::EventOrganizer* organizer : roster->FindEventOrganizers([](const ui::EventOrganizer&) { return true; })) {
    if (organizer == nullptr || organizer == leaving) continue;
    auto* milestonesEvent = dynamic_cast<milestones::IMilestonesEvent*>(organizer->Event());
    if (milestonesEvent == nullptr) continue;
    milestones::MilestonesEventBoostsModule* module = milestonesEvent->BoostsModule();
    if (module == nullptr || !module->CanStartBoost()) continue;
    AvailableEventBoostButtonView& button = pool->Pop(_boostButtonViewParent.get());
    // The pool may hand its buttons out in another order than before, so each is moved to the end
    // to follow roster order.
    button.gameObject().transform().SetAsLastSibling();
    button.Initialize(*popupManager, *milestonesEvent);
    _shownButtons.emplace_back(button);
  }
}

void HUDAvailableEventBoostsButtonsView::OnDestroy() {
  // The module handlers lead to UpdateVisuals, so they are dropped, like the roster's, before the
  // pointers it reads are reset.
  _moduleSubscriptions.clear();
  _organizerAdded.Reset();
  _organizerRemoved.Reset();
  _organizerStateChanged.Reset();
  _eventRoster.reset();
  _popupManager.reset();
  HUDRegionElement::OnDestroy();
}

}  // namespace fernwake::views
