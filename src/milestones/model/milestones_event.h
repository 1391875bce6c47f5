/*
 * Builds its milestones and modules in Setup, which a new event reaches from Initialize and a
 * restored one from ResolveDependencies, and starts them in Initialize once the wallet exists.
 * From then on milestone changes go through OnMilestoneStateChanged, which reports them, raises
 * them to listeners and expires the event when all are completed. Expiry may offer a last purchase
 * and then tries to end; ending hands out rewards before Clear takes everything down. The raw
 * pointer lists refer to objects held in the owning members, so the two must change together.
 */
#pragma once
// The running event behind the two pass events. While it runs, the player earns its points into a
// wallet of its own; every milestone is a target of points with a free and a gold-pass reward, and
// the gold pass (a store product) makes the gold-pass rewards collectable. At the end it offers the
// next milestones for gold, then hands out every unlocked reward left uncollected.
//
// Generic over the kind's specs and its properties record; each kind supplies its currencies, its
// default tab and how it parses the properties text its specs carry. Properties that cannot be
// parsed leave the event without milestones: it cancels itself at Initialize and keeps no wallet.
//
// Saved in the event's node: "Milstones" (spelled so), "IsGoldPassPurchased", "IsTutorialFinished",
// "MilestonePurchasedCount", and the nodes of its boosts and tasks modules (a node is kept as it was
// while its module does not exist).

#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/popups/popup_manager.h"
#include "app/popups/reward_popup_requests.h"
#include "app/telemetry/telemetry.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/state/game_state.h"
#include "events/conditions/condition_checkers.h"
#include "events/model/event_base.h"
#include "events/texts/event_utils.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "milestones/model/milestones_event_boosts_module.h"
#include "milestones/model/milestones_event_milestone.h"
#include "milestones/model/milestones_event_modules.h"
#include "milestones/popups/milestones_event_popup_requests.h"
#include "milestones/ports/milestones_events.h"
#include "milestones/tasks/milestones_event_tasks_module.h"

namespace fernwake::milestones {

// A base only: a concrete kind has to supply its currencies and its parser. Callbacks that can run
// late hold a weak handle from MilestonesLifetime beside `this` and must test it before they touch
// the event.
template <class TSpecs, class TProps>
class MilestonesEvent : public events::EventBaseOf<TSpecs>, public IMilestonesEvent, public walkers::IWalkerMilestonesEvent {
  using Base = events::EventBaseOf<TSpecs>;

 public:
  using Dependencies = events::EventBase::Dependencies;
  using EventState = events::EventState;
  using MilestoneState = MilestonesEventMilestoneState;
  // These strings are the saved format. Under a changed name old saves read as if the value were
  // missing: milestones would start over and flags would take their defaults.
  static constexpr const char* MilestonesKey = "Milstones";
  static constexpr const char* IsGoldPassPurchasedKey = "IsGoldPassPurchased";
  static constexpr const char* IsTutorialFinishedKey = "IsTutorialFinished";
  static constexpr const char* MilestonePurchasedCountKey = "MilestonePurchasedCount";
  static constexpr const char* BoostsModuleKey = "BoostsModule";
  static constexpr const char* TasksModuleKey = "TasksModule";

  // Handlers that capture `this` come off the milestones before the members go. After Clear the
  // list is empty and this does nothing.
  ~MilestonesEvent() override { ReleaseMilestones(); }

  // ---- IMilestonesEvent
  const std::string& EventIdentifier() const override { return this->Identifier(); }
  std::string EventTypeName() const override { return TypeName(); }
  EventState State() const override { return events::EventBase::State(); }
  events::RequestableAsset* EventAsset() const override { return Base::EventAsset(); }
  const MilestonesEventProperties* EventProperties() const override { return _eventProperties.get(); }
  const TProps* KindProperties() const { return _eventProperties.get(); }
  // Answers ZovUzidDefault for either kind while there is no record; EventType tells the kind even
  // then.
  milestones::MilestonesEventType MilestonesEventType() const override {
    return _eventProperties ? _eventProperties->MilestonesEventType() : milestones::MilestonesEventType::ZovUzidDefault;
  }
  app::Currency MilestonesEventCurrency() const override { return BalanceOf(PointCurrencyName()); }
  app::Currency MilestonesEventPremiumUnlockCurrency() const override { return BalanceOf(PremiumCurrencyName()); }
  std::string MilestonesEventPremiumUnlockCurrencyKey() const override { return PremiumCurrencyName(); }
  // The factor of this event's running multiplier boost; 1 without one.
  int32_t MilestonesEventCurrencyMultiplier() const override {
    return _boostsModule ? _boostsModule->template GetMultiplier<economy::MilestonesEventMultipliedEventCurrencyBoost>()
                         : 1;
  }
  // A copy of the list, in the record's order. The pointers hold until a later Setup drops a
  // milestone or the event is destroyed.
  std::vector<MilestonesEventMilestone*> Milestones() const override { return _milestones; }
  MilestonesEventActionBasedEventRewardsModule* ActionBasedEventRewardsModule() const override {
    return _actionBasedModule.get();
  }
  MilestonesEventBoostsModule* BoostsModule() const override { return _boostsModule.get(); }
  // The same module where the walkers' non-const overload below would be chosen.
  MilestonesEventBoostsModule* EventBoostsModule() const { return _boostsModule.get(); }
  // walkers::IWalkerMilestonesEvent (the event balloons)
  walkers::IMilestonesEventBoostsModule* BoostsModule() override { return _boostsModule.get(); }
  MilestonesEventTasksModule* TasksModule() const override { return _tasksModule.get(); }
  bool IsGoldPassPurchased() const override { return _isGoldPassPurchased; }
  bool IsTutorialFinished() const override { return _isTutorialFinished; }
  bool IsRewardsTabOpened() const override { return _isRewardsTabOpened; }
  MilestonesEventTab SelectedTab() const override { return _selectedTab; }
  int32_t MilestonePurchasedCount() const { return _milestonePurchasedCount; }
  // Asks the last milestone alone; with no milestones the answer is false.
  bool LastMilestoneUnlocked() const override {
    return !_milestones.empty() && _milestones.back()->State() != MilestoneState::Locked;
  }
  void SetTutorialFinished() override { _isTutorialFinished = true; }
  void SetRewardsTabOpened() override { _isRewardsTabOpened = true; }
  void SetSelectedTab(MilestonesEventTab tab) override { _selectedTab = tab; }
  // The flag is set before the event is raised, so listeners that ask IsGoldPassPurchased already
  // see the purchase.
  void SetGoldPassPurchased() override {
    _isGoldPassPurchased = true;
    this->GoldPassPurchasedEvent.Raise(*this);
  }
  // True does not promise an asset: EventAsset can be null, which CreateWallet allows for as well.
  std::pair<bool, events::RequestableAsset*> IsEventCurrency(foundation::CurrencyType type) const override {
    const auto& currencies = this->EventCurrencies();
    if (std::find(currencies.begin(), currencies.end(), type) != currencies.end()) return {true, EventAsset()};
    return {false, nullptr};
  }
  std::function<bool()> HasPurchasedGoldPassCheck() const {
    // Handed to popups that may outlive the event: a gone event counts as bought, so its popup
    // is no longer valid.
    std::weak_ptr<const void> alive = this->MilestonesLifetime();
    return [this, alive] { return alive.expired() || _isGoldPassPurchased; };
  }

  // A snapshot with one entry per milestone, in the order of Milestones, so the two can be matched
  // by index.
  std::vector<tutorials::MilestoneRewardsState> MilestoneRewardsStates() const override {
    std::vector<tutorials::MilestoneRewardsState> states;
    for (const MilestonesEventMilestone* milestone : _milestones)
      states.push_back({milestone->ClaimedAnyReward(), milestone->FreePassReward().IsCollected(),
                        milestone->FreePassReward().CanCollectReward()});
    return states;
  }
  // Asked of the organizer, which knows the kind's info steps; the asker's page and queue flags
  // go with the request.
  void RequestInfoPopup(const tutorials::MilestonesEventInfoPopupRequestData& data) override {
    // The organizer finds the page and the flags by a dynamic_cast to this type. Any other type
    // would leave it with no page and its own defaults, enqueue true and first in queue false.
    MilestonesEventInfoPopupRequestData typed;
    typed.PopupSequence = data.popupSequence;
    typed.ContentType = data.contentType;
    typed.Enqueue = data.enqueue;
    typed.FirstInQueue = data.firstInQueue;
    this->RequestEventInfoPopup(typed);
  }

  // The check goes with the request, so one that has waited in the sequence can still find that
  // the pass was bought meanwhile or that the event is gone.
  void OpenGoldPassPopup() override {
    if (_isGoldPassPurchased || _popupManager == nullptr || !_eventProperties) return;
    _popupManager->RequestInActiveSequence(std::make_shared<tutorials::GoldPassPopupRequest>(
        this, _eventProperties, EventAsset(), HasPurchasedGoldPassCheck(), false));
  }

  // ---- EventBase
  bool CanEarnEventCurrencyOfType(foundation::CurrencyType type) const override {
    // Points stop counting when the last milestone leaves Locked, and without milestones they do
    // not count at all. With three milestones, the first two reached and the third Locked, the
    // base's answer decides; once the third is Pending the answer is false.
    return Base::CanEarnEventCurrencyOfType(type) && !_milestones.empty() &&
           _milestones.back()->State() == MilestoneState::Locked;
  }

  // A pass delivered in the event's last seconds, or delivered again at start-up after it expired,
  // is still taken while the event has not ended.
  bool ShouldConsumeProduct(const std::string& productId) const override {
    // The pass's product name is part of the record, so without one nothing can be matched.
    if (!_eventProperties) return false;
    const std::string& passProduct = _eventProperties->GoldPassProperties().IAPGameProductName();
    host::EngineLog::Log("[MilestonesEvent] " + productId + " / " + passProduct);
    if (productId != passProduct) return false;
    const bool running = State() == EventState::Active || State() == EventState::Expired;
    if (running && !_isGoldPassPurchased) return true;
    // A foreign product has already left above without an error, so both messages concern this
    // event's own pass. An owned pass is reported as owned even when the event is not running
    // either.
    if (_isGoldPassPurchased)
      host::EngineLog::Error("Can't consume product '" + productId + "' because the Gold Pass for event " +
                             this->Identifier() + " is already purchased.");
    else
      host::EngineLog::Error("Can't consume product '" + productId + "' because event " + this->Identifier() +
                             " isn't active.");
    return false;
  }

  // Nothing is granted by this call itself: the pass is set in the callback given to the gift box
  // popup, and until that runs IsGoldPassPurchased stays false.
  void ConsumeProduct(const std::string& productId, const std::function<void(bool)>& onConsumed) override {
    if (_popupManager == nullptr) return;
    std::weak_ptr<const void> alive = this->MilestonesLifetime();
    _popupManager->RequestInActiveSequence(std::make_shared<app::GiftBoxRewardPopupRequest>(
        foundation::GiftBoxType::PurpleYellow,
        [this, alive, productId, onConsumed] {
          // The callback can run after the event is destroyed, so `this` is touched only while the
          // lifetime handle holds.
          if (!alive.expired()) {
            SetGoldPassPurchased();
            app::MilestonesEventAnalytics::GoldPassPurchased(productId, this->Identifier());
          }
          if (onConsumed) onConsumed(true);
        },
        nullptr, false, false, app::GiftBoxCustomRewardType::GoldPass, nullptr, false));
  }

  // The restored event's way into Setup. Its constructor leaves _pendingSetup empty, so this has
  // to come before Initialize, which would otherwise find no record and cancel a running event.
  void ResolveDependencies(const Dependencies& dependencies) override {
    Base::ResolveDependencies(dependencies);
    Setup(dependencies);
  }

  // The order matters: late setup, then the wallet, the milestones, the base and last the modules.
  // The wallet goes before the milestones because initializing them can already change their state
  // and raise events.
  void Initialize() override {
    if (_pendingSetup) {
      // Copied out first: Setup takes a reference, and reset() destroys what the optional holds.
      const Dependencies dependencies = *_pendingSetup;
      _pendingSetup.reset();
      Setup(dependencies);
    }
    if (!_eventProperties) {
      // Nothing to run without properties: no wallet, no milestones.
      if (State() == EventState::Active || State() == EventState::Expired) {
        host::EngineLog::Error("[MilestonesEvent] '" + this->Identifier() + "' has no readable properties (" +
                               _parseError + "); the event is cancelled");
        // _wasRunning is still false here, so OnCancelled has nothing to hand out and only clears.
        this->Cancel();
      } else {
        // An event that has not started, or is already over, can take the base step without a
        // record.
        Base::Initialize();
      }
      return;
    }
    if (State() == EventState::Active || State() == EventState::Expired) {
      // Marks that this object has run the event with a readable record; OnCancelled hands out
      // rewards only then.
      _wasRunning = true;
      CreateWallet();
      // Walks a copy: a change to Completed can expire and end the event, and Clear then empties
      // _milestones in the middle of the loop. The objects themselves live on in
      // _retiredMilestones.
      for (MilestonesEventMilestone* milestone : std::vector<MilestonesEventMilestone*>(_milestones)) {
        // The handlers are attached after Initialize, so a change made inside it reaches none of
        // them. Comparing the states makes up for that: if Initialize turns a Locked milestone
        // Pending, it is reported here once. Subscribing earlier as well would report it twice.
        const MilestoneState before = milestone->State();
        milestone->Initialize();
        Subscribe(*milestone);
        if (milestone->State() != before) OnMilestoneStateChanged(*milestone);
      }
    }
    Base::Initialize();
    // The state is asked anew, because the steps above can have ended the event. The check for
    // completion is needed for a restored event whose milestones were all completed before: no
    // further change would come to trigger it.
    if (State() == EventState::Active) {
      for (MilestonesEventModule* module : _activeModules) module->Activate();
      AllCompletedCheck();
    } else if (State() == EventState::Ended || State() == EventState::Cancelled) {
      // Does nothing when Clear has already removed the wallet or this object never created one.
      RemoveWallet();
    }
  }

  // Lets go of handlers and modules but leaves the wallet and its points; removing those belongs
  // to Clear.
  void Release() override {
    ReleaseMilestones();
    for (MilestonesEventModule* module : _activeModules) module->Release();
    DropAssetSubscription();
    Base::Release();
  }

  persistence::StorageDictionary Serialize() override {
    persistence::StorageDictionary storage = Base::Serialize();
    // Only the current list is written, not the retired milestones, so a cleared event saves an
    // empty list.
    storage.Set(MilestonesKey, _milestones,
                [](MilestonesEventMilestone* milestone) { return milestone->Serialize(); });
    storage.Set(IsGoldPassPurchasedKey, _isGoldPassPurchased);
    storage.Set(IsTutorialFinishedKey, _isTutorialFinished);
    storage.Set(MilestonePurchasedCountKey, _milestonePurchasedCount);
    // A live module writes its own node. Without one, the node read at load goes back only while
    // the record is missing; a readable record that has no boosts removes it.
    if (_boostsModule)
      storage.Set(BoostsModuleKey, _boostsModule->Serialize());
    else if (_boostsStorage && !_eventProperties)
      storage.Set(BoostsModuleKey, *_boostsStorage);  // unread: kept for a later build that reads the text
    else
      storage.Remove(BoostsModuleKey);
    // Unlike the boosts, the tasks node is also kept beside a readable record, because CanBuild
    // can refuse the module although the record has tasks.
    if (_tasksModule)
      storage.Set(TasksModuleKey, _tasksModule->Serialize());
    else if (_tasksStorage)
      storage.Set(TasksModuleKey, *_tasksStorage);
    else
      storage.Remove(TasksModuleKey);
    return storage;
  }

 protected:
  MilestonesEvent(double durationInSeconds, TSpecs specs, const Dependencies& dependencies)
      : Base(durationInSeconds, std::move(specs), dependencies), _pendingSetup(dependencies) {
    // The kind's parts cannot be asked for while it is being built: setup waits for Initialize,
    // which the director runs right after.
    _isTutorialFinished = false;
  }
  // Reads only what needs no dependencies; the milestones wait in _restoredMilestones until Setup
  // matches them to the record. Failures are caught key by key, so one unreadable value does not
  // cost the others.
  explicit MilestonesEvent(persistence::StorageDictionary storage) : Base(std::move(storage)) {
    const std::string owner = "[MilestonesEvent] '" + this->Identifier() + "'";
    // All or nothing: if the third of five nodes throws, the two already built are dropped too.
    try {
      for (persistence::StorageDictionary& node : this->_storage.GetStorageDicts(MilestonesKey))
        _restoredMilestones.push_back(std::make_unique<MilestonesEventMilestone>(std::move(node)));
    } catch (const std::exception& error) {
      host::EngineLog::Error(owner + ": \"" + MilestonesKey + "\" " + error.what() + "; its milestones start over");
      _restoredMilestones.clear();
    }
    _isGoldPassPurchased = Read<bool>(IsGoldPassPurchasedKey, false, owner);
    // A save without this flag counts as finished, while a new event starts with false.
    _isTutorialFinished = Read<bool>(IsTutorialFinishedKey, true, owner);
    _milestonePurchasedCount = Read<int32_t>(MilestonePurchasedCountKey, 0, owner);
    _boostsStorage = Child(BoostsModuleKey, owner);
    _tasksStorage = Child(TasksModuleKey, owner);
  }

  // New specs are accepted at any time, but this class does not act on them: the parsed record
  // stays in use until the next Setup.
  bool CanUpdateSpecs(const TSpecs&) const override { return true; }
  void OnSpecsUpdated(const TSpecs&) override {}
  void OnExpiring() override {}

  // The last-chance offer of the milestones at the first locked target, then the end.
  void OnExpired() override {
    // The first Locked milestone in list order sets both the price and the target of the offer.
    MilestonesEventMilestone* firstLocked = nullptr;
    for (MilestonesEventMilestone* milestone : _milestones)
      if (milestone->State() == MilestoneState::Locked) {
        firstLocked = milestone;
        break;
      }
    // With no milestone locked the price is the invalid currency and no offer is made.
    const app::Currency price = firstLocked ? firstLocked->LastChanceCost() : app::Currency::Invalid();
    if (firstLocked != nullptr && price.IsValid() && _popupManager != nullptr) {
      // Milestones can share a target, and the offer covers all of those at once. With targets 10,
      // 20, 20, 30 and only the first reached, the second and third qualify if they have something
      // to unlock; the fourth does not.
      std::vector<MilestonesEventMilestone*> buyable;
      for (MilestonesEventMilestone* milestone : _milestones)
        if (milestone->MilestoneTarget() == firstLocked->MilestoneTarget() && milestone->HasUnlockableReward())
          buyable.push_back(milestone);
      if (!buyable.empty()) {
        // The last amount is the shortfall: with a target of 20 and 14 points owned, the popup is
        // given 6.
        _popupManager->RequestInActiveSequence(std::make_shared<MilestonesEventEndPopupRequest>(
            std::move(buyable), host::LifetimePtr<IMilestonesEvent>(*this, this->MilestonesLifetime()), price,
            app::Currency(PointCurrencyName(),
                          firstLocked->MilestoneTarget() - firstLocked->OwnedMilestoneCurrencyAmount())));
      }
    }
    // Runs with or without an offer. The popup conditions Setup added to TryEndConditions bear on
    // this call, so the offer has to be requested before it.
    this->TryEndEvent();
  }

  // The hand-out goes first: Clear empties _milestones, and nothing would be left to sum.
  void OnEnded() override {
    HandOutUnclaimedRewards();
    Clear();
  }

  // A cancelled running event hands out what it unlocked first: gold-pass rewards may have been
  // bought with money.
  void OnCancelled() override {
    if (_wasRunning) HandOutUnclaimedRewards();
    Clear();
  }

  virtual MilestonesEventTab DefaultTab() const { return MilestonesEventTab::Rewards; }
  // Setup puts both types into _eventCurrencies, while balances are looked up by the names in the
  // record. A kind has to keep the types here and the names there in agreement.
  virtual foundation::CurrencyType PremiumUnlockCurrencyType() const = 0;
  virtual foundation::CurrencyType EventCurrencyType() const = 0;
  // The kind's record from the specs' properties text; none, with the reason in `error`, when the
  // text cannot be read.
  virtual std::shared_ptr<const TProps> ParseEventProperties(const Dependencies& dependencies, std::string& error) = 0;

 private:
  // A value that cannot be read is logged and gives the same fallback as a missing one.
  template <class T>
  T Read(const char* key, T fallback, const std::string& owner) {
    try {
      return this->_storage.template Get<T>(key, fallback);
    } catch (const std::exception& error) {
      host::EngineLog::Error(owner + ": \"" + key + "\" " + error.what() + "; it reads as its default");
      return fallback;
    }
  }
  // No node stands for both a missing and an unreadable one. The unreadable one is logged, and
  // Serialize then has no copy to put back.
  std::optional<persistence::StorageDictionary> Child(const char* key, const std::string& owner) {
    std::optional<persistence::StorageDictionary> node;
    try {
      if (this->_storage.TryGetStorageDict(key, node)) return node;
    } catch (const std::exception& error) {
      host::EngineLog::Error(owner + ": \"" + key + "\" " + error.what() + "; it is dropped");
    }
    return std::nullopt;
  }

  std::string TypeName() const { return foundation::EnumExtensions::EnumName(this->EventType()); }
  std::string PointCurrencyName() const { return _eventProperties ? _eventProperties->MilestoneCurrency() : std::string(); }
  std::string PremiumCurrencyName() const {
    return _eventProperties ? _eventProperties->PremiumUnlockCurrency() : std::string();
  }
  // No game state (not set up yet) or an empty name (no record) gives an amount of 0 without a
  // lookup.
  app::Currency BalanceOf(const std::string& name) const {
    if (_gameState == nullptr || name.empty()) return app::Currency(name, 0);
    return app::Currency(name, _gameState->Balance().GetValue(name));
  }

  // Can run more than once, as each ResolveDependencies leads here. Milestones are matched to the
  // new record by identifier and keep their progress; modules that already exist are left in
  // place.
  void Setup(const Dependencies& dependencies) {
    _gameState = dependencies.GameState;
    _popupManager = dependencies.PopupManager;
    _properties = dependencies.Properties;
    _rewardDistributor = dependencies.RewardDistributor;
    _remoteCurrencyArt = dependencies.RemoteCurrencyArt;
    // Null when the dependency is absent or of another type; the action-based module is built all
    // the same.
    _spawner = dynamic_cast<ActionBasedEventRewardSpawner*>(dependencies.ActionBasedEventRewardSpawner);
    this->_eventCurrencies = {EventCurrencyType(), PremiumUnlockCurrencyType()};
    _parseError.clear();
    _eventProperties = ParseEventProperties(dependencies, _parseError);
    // Milestones from the save and from an earlier Setup go into one pool. Those that no record
    // claims stay in it and are destroyed when Setup returns.
    std::vector<std::unique_ptr<MilestonesEventMilestone>> previous = std::move(_restoredMilestones);
    for (auto& owned : _ownedMilestones) previous.push_back(std::move(owned));
    _ownedMilestones.clear();
    _milestones.clear();
    if (_eventProperties) {
      for (const MilestonesEventMilestoneProperties& record : _eventProperties->Milestones()) {
        // The setup carries raw pointers to the record and to this entry of it, so the record has
        // to live as long as the milestones use them.
        MilestonesEventMilestone::Setup setup{_gameState,
                                              _popupManager,
                                              _properties,
                                              _eventProperties.get(),
                                              &record,
                                              HasPurchasedGoldPassCheck(),
                                              this->_eventCurrencies,
                                              [this](MilestonesEventMilestone& milestone) { OpenSkipPopup(milestone); }};
        // A claimed milestone leaves a null behind in the pool, hence the test before Identifier
        // is called. Should two entries share an identifier, the first takes the saved milestone
        // and the second gets a new one.
        auto found = std::find_if(previous.begin(), previous.end(), [&record](const auto& milestone) {
          return milestone && milestone->Identifier() == record.Identifier();
        });
        std::unique_ptr<MilestonesEventMilestone> milestone;
        if (found != previous.end()) {
          milestone = std::move(*found);
          milestone->ResolveDependencies(setup);
        } else {
          milestone = std::make_unique<MilestonesEventMilestone>(setup);
        }
        _milestones.push_back(milestone.get());
        _ownedMilestones.push_back(std::move(milestone));
      }
      // The test for an existing module keeps a repeated Setup from building and listing it twice.
      // This module starts from empty storage, and Serialize writes no node for it.
      if (!_eventProperties->ActionBasedRewards().empty() && !_actionBasedModule) {
        _actionBasedModule = std::make_unique<MilestonesEventActionBasedEventRewardsModule>(
            persistence::StorageDictionary(), *this, *_eventProperties, _spawner);
        _activeModules.push_back(_actionBasedModule.get());
      }
      const MilestonesEventBoostsProperties* boosts = _eventProperties->MilestonesEventBoostsProperties();
      // Built from the node read at load, or from an empty one if there was none.
      if (boosts != nullptr && !boosts->Boosts().empty() && !_boostsModule) {
        _boostsModule = std::make_unique<MilestonesEventBoostsModule>(
            _boostsStorage.value_or(persistence::StorageDictionary()), *this, static_cast<events::IEventBase&>(*this),
            *_eventProperties, dependencies);
        _activeModules.push_back(_boostsModule.get());
      }
      // The tasks draw their quests with the game's quest factory; without one the event has none.
      if (_eventProperties->HasMilestonesEventTasksProperties() && !_tasksModule &&
          MilestonesEventTasksModule::CanBuild(dependencies)) {
        _tasksModule = std::make_unique<MilestonesEventTasksModule>(
            _tasksStorage.value_or(persistence::StorageDictionary()), *this, *_eventProperties, dependencies);
        _activeModules.push_back(_tasksModule.get());
      }
    }
    // Both popups count for the end: the event's own and the last-chance offer requested by
    // OnExpired.
    if (_popupManager != nullptr) {
      this->TryEndConditions().AddCondition(
          events::MakeCondition<events::PopupClosedConditionChecker<tutorials::MilestonesEventPopupRequest>>(*_popupManager));
      this->TryEndConditions().AddCondition(
          events::MakeCondition<events::PopupClosedConditionChecker<MilestonesEventEndPopupRequest>>(*_popupManager));
    }
    // DefaultTab is virtual and cannot be asked of the kind during construction, so the member's
    // initial value holds only until here. A repeated Setup puts the tab back to the default.
    _selectedTab = DefaultTab();
  }

  // Handlers are keyed by this event and a name instead of a stored token; the names have to match
  // those in Unsubscribe.
  void Subscribe(MilestonesEventMilestone& milestone) {
    milestone.StateChangedEvent.Subscribe(host::Delegate<void(MilestonesEventMilestone&)>::Keyed(
        this, "changed", [this](MilestonesEventMilestone& changed) { OnMilestoneStateChanged(changed); }));
    milestone.StateRefreshedEvent.Subscribe(host::Delegate<void(MilestonesEventMilestone&)>::Keyed(
        this, "refreshed",
        [this](MilestonesEventMilestone& refreshed) {
          this->MilestoneStateRefreshedEvent.Raise(*this, refreshed);
          this->MilestoneRefreshedEvent.Raise();
        }));
  }
  // The callables are null because only the key, owner and name, is needed to find the handler.
  void Unsubscribe(MilestonesEventMilestone& milestone) {
    milestone.StateChangedEvent.Unsubscribe(host::Delegate<void(MilestonesEventMilestone&)>::Keyed(this, "changed", nullptr));
    milestone.StateRefreshedEvent.Unsubscribe(
        host::Delegate<void(MilestonesEventMilestone&)>::Keyed(this, "refreshed", nullptr));
  }

  // Reached from the milestones' own event and, for changes made during their Initialize, directly
  // from Initialize.
  void OnMilestoneStateChanged(MilestonesEventMilestone& milestone) {
    if (milestone.State() == MilestoneState::Completed) {
      app::MilestonesEventAnalytics::EventMilestoneCompleted(this->Identifier(), TypeName(), milestone.Identifier(),
                                                             State() == EventState::Expired);
    } else if (milestone.State() == MilestoneState::Pending) {
      // Counted before the report, so the number sent includes this milestone. With 2 bought
      // earlier, a third bought skip sends 3 and its cost; a milestone reached by points leaves
      // the count as it is and sends a cost of 0.
      if (milestone.HasBoughtSkip()) ++_milestonePurchasedCount;
      app::MilestonesEventAnalytics::EventMilestoneReached(
          this->Identifier(), TypeName(), milestone.Identifier(), _milestonePurchasedCount,
          milestone.HasBoughtSkip() ? milestone.SkipCost().Value() : 0);
    }
    this->MilestoneStateChangedEvent.Raise(*this, milestone);
    // Has to come last: it can expire and end the event, and Clear then empties the milestone
    // list.
    AllCompletedCheck();
  }

  // Every milestone completed (also with none): the event expires before its timer.
  void AllCompletedCheck() {
    for (MilestonesEventMilestone* milestone : _milestones)
      if (milestone->State() != MilestoneState::Completed) return;
    this->TryExpireEvent();
  }

  // The uncollected rewards of unlocked milestones, queued for hand-out at once (the queue is
  // saved, so a quit before the popup loses nothing); the popup only shows them.
  void HandOutUnclaimedRewards() {
    if (!_eventProperties) return;
    app::Reward sum;
    // Pending alone counts: Locked milestones were not reached, and Completed ones are done.
    for (MilestonesEventMilestone* milestone : _milestones)
      if (milestone->State() == MilestoneState::Pending) sum = sum + milestone->AddUnclaimedRewards();
    if (sum.IsEmpty()) return;
    // Passed to the popup inverted, so that either the distributor or the popup gives the reward,
    // not both.
    const bool queued = _rewardDistributor != nullptr;
    if (queued)
      _rewardDistributor->AddPendingReward(sum, _eventProperties->WarehouseSource(),
                                           _eventProperties->CurrenciesRewardEarnedReason(),
                                           foundation::BuildingObtainSource::Reward);
    // Comes after the queueing, so once the distributor has the reward, a missing popup manager
    // costs only the display.
    if (_popupManager == nullptr || _properties == nullptr) return;
    foundation::LocalizedString subtitle = foundation::Localization::Format(
        foundation::Localization::Key("event_x_ended_collect_rewards"), {events::EventUtils::GetEventTitle(*this)});
    _popupManager->RequestInActiveSequence(std::make_shared<app::ReceiveRewardPopupRequest>(
        sum, _eventProperties->CurrenciesRewardEarnedReason(), _eventProperties->WarehouseSource(), *_properties, false,
        nullptr, !queued, foundation::RewardHeaderTitleType::Default,
        subtitle ? std::optional<std::string>(subtitle->Translate()) : std::nullopt));
  }

  // The modules clear while the milestones are still listed, and ReleaseMilestones needs the list
  // before it is emptied. The wallet goes last.
  void Clear() {
    for (MilestonesEventModule* module : _activeModules) module->Clear();
    ReleaseMilestones();
    _milestones.clear();
    // The clear may run from inside a milestone's own event (its last collect completes the
    // event): the milestones stay alive, released, until the event goes.
    for (auto& milestone : _ownedMilestones) _retiredMilestones.push_back(std::move(milestone));
    _ownedMilestones.clear();
    RemoveWallet();
  }

  // Leaves the list as it is and is called from Release, Clear and the destructor, so one
  // milestone can be unsubscribed and released more than once.
  void ReleaseMilestones() {
    for (MilestonesEventMilestone* milestone : _milestones) {
      Unsubscribe(*milestone);
      milestone->Release();
    }
  }

  // The callback each milestone gets in Setup. Where skipping would unlock nothing, the gold pass
  // is offered instead.
  void OpenSkipPopup(MilestonesEventMilestone& milestone) {
    if (!milestone.HasUnlockableReward()) {
      OpenGoldPassPopup();
      return;
    }
    if (_popupManager == nullptr) return;
    _popupManager->RequestInActiveSequence(std::make_shared<MilestonesEventSkipMilestonePopupRequest>(
        host::LifetimePtr<IMilestonesEvent>(*this, this->MilestonesLifetime()), milestone));
  }

  void CreateWallet() {
    if (_gameState == nullptr || !_eventProperties) return;
    _gameState->CreateWallet(_eventProperties->WalletType(), this->Identifier());
    // RemoveWallet acts only when this is set. It comes before the art below, which may be missing
    // without affecting the wallet.
    _hasWallet = true;
    events::RequestableAsset* asset = EventAsset();
    if (asset == nullptr || _remoteCurrencyArt == nullptr) return;
    // Art that is already downloaded is registered at once; otherwise it waits for the download. A
    // token of 0 means no subscription, which keeps a second call from adding another.
    if (asset->Downloaded()) {
      RegisterRemoteCurrencies(*asset);
    } else if (_assetToken == 0) {
      _assetToken = asset->AssetDownloadedEvent.Subscribe(host::Delegate<void(events::RequestableAsset&)>::Keyed(
          this, "asset", [this](events::RequestableAsset& downloaded) { RegisterRemoteCurrencies(downloaded); }));
      _subscribedAsset = asset;
    }
  }
  // Ends the subscription even when the asset gives nothing to load, so a download is tried once.
  void RegisterRemoteCurrencies(events::RequestableAsset& asset) {
    if (std::shared_ptr<const events::LoadedAsset> loaded = asset.LoadAsset()) {
      _remoteCurrencyArt->TryAddRemoteCurrency(PremiumUnlockCurrencyType(), *loaded);
      _remoteCurrencyArt->TryAddRemoteCurrency(EventCurrencyType(), *loaded);
    }
    DropAssetSubscription();
  }
  void DropAssetSubscription() {
    // A subscribed asset that is no longer the event's current one may be gone, so its pointer is
    // compared and forgotten but not followed.
    if (_subscribedAsset != nullptr && _subscribedAsset == EventAsset())
      _subscribedAsset->AssetDownloadedEvent.Unsubscribe(_assetToken);
    _subscribedAsset = nullptr;
    _assetToken = 0;
  }
  void RemoveWallet() {
    DropAssetSubscription();
    // The asset subscription is dropped before this test, so it ends even where there is no wallet
    // to remove.
    if (!_hasWallet || _gameState == nullptr || !_eventProperties) return;
    // Cleared before the removal, so a repeated call stops at the test above.
    _hasWallet = false;
    _gameState->RemoveWallet(_eventProperties->WalletType(), this->Identifier());
    if (_remoteCurrencyArt != nullptr) _remoteCurrencyArt->RemoveRemoteCurrency(PremiumCurrencyName());
  }

  // Carries a new event's dependencies from its constructor to Initialize; empty for a restored
  // event.
  std::optional<Dependencies> _pendingSetup;
  // Declared before the milestones and modules, which are given pointers or references into it.
  // Members are destroyed in reverse order, so the record outlives them.
  std::shared_ptr<const TProps> _eventProperties;
  std::string _parseError;
  std::vector<std::unique_ptr<MilestonesEventMilestone>> _restoredMilestones;
  std::vector<std::unique_ptr<MilestonesEventMilestone>> _ownedMilestones;
  std::vector<std::unique_ptr<MilestonesEventMilestone>> _retiredMilestones;
  // The milestones of _ownedMilestones in the same order, without ownership; Setup and Clear
  // change both lists together.
  std::vector<MilestonesEventMilestone*> _milestones;
  bool _isGoldPassPurchased = false;
  bool _isTutorialFinished = true;
  // Not saved, like the selected tab: both start over when the event is restored.
  bool _isRewardsTabOpened = false;
  MilestonesEventTab _selectedTab = MilestonesEventTab::Rewards;
  int32_t _milestonePurchasedCount = 0;
  std::unique_ptr<MilestonesEventActionBasedEventRewardsModule> _actionBasedModule;
  std::unique_ptr<MilestonesEventBoostsModule> _boostsModule;
  std::unique_ptr<MilestonesEventTasksModule> _tasksModule;
  // The modules above in the order they were built, which is also the order in which they are
  // activated, released and cleared.
  std::vector<MilestonesEventModule*> _activeModules;
  // The nodes as read at load. They stay after a module is built from them, but Serialize then
  // asks the module instead.
  std::optional<persistence::StorageDictionary> _boostsStorage;
  std::optional<persistence::StorageDictionary> _tasksStorage;
  economy::GameState* _gameState = nullptr;
  app::PopupManager* _popupManager = nullptr;
  const app::Properties* _properties = nullptr;
  economy::RewardDistributor* _rewardDistributor = nullptr;
  IRemoteCurrencyArt* _remoteCurrencyArt = nullptr;
  ActionBasedEventRewardSpawner* _spawner = nullptr;
  events::RequestableAsset* _subscribedAsset = nullptr;
  uint64_t _assetToken = 0;
  bool _hasWallet = false;
  bool _wasRunning = false;
};

}  // namespace fernwake::milestones
