/*
 * Turns gameplay calls into steps of the active sequence and drives closed sequences through a
 * one-at-a-time upload loop. The Log methods all end in LogEvent, and MinutePlayed moves a
 * sequence that is old enough to the back of the outbox. ProcessOutbox offers the front one: at
 * load, after a close, after a success and when a countdown ends. An answer either erases the
 * front and goes on or starts BackOffRoutine. The in-flight flag and the seconds left gate
 * ProcessOutbox, so both must be up to date before it is called.
 */
#include "app/analytics/game_event_sequence_manager.h"

#include <algorithm>
#include <limits>

#include "foundation/routines/routine_runner.h"
#include "foundation/text/json_tool.h"
#include "foundation/time/timing.h"
#include "foundation/time/trusted_clock.h"
#include "host/core/log.h"

namespace fernwake::app {

using game_event_sequence_detail::ReadNodes;
using game_event_sequence_detail::ReadOr;
using persistence::StorageDictionary;
using P = GameEventSequenceParameter;

namespace {

// Integers must pass through here, because GameEventSequenceParameter has no integer constructor
// and a bare int would convert to bool: an age of 30 would be logged as "True" instead of "30".
std::string Digits(int64_t value) { return std::to_string(value); }

}  // namespace

GameEventSequenceProperties GameEventSequenceProperties::FromRoot(const IPropertyDictionary& root) {
  return root.GetNestedPropertyDictionary(GroupKey, [](const IPropertyDictionary& group) {
    // Filled by position, so the order must match the field order of the struct. Both are int32_t,
    // and swapping them would still compile.
    return GameEventSequenceProperties{group.GetProperty<int32_t>("sendIntervalGameTimeMinutes"),
                                       group.GetProperty<int32_t>("totalSequenceCap")};
  });
}

// Restores the state in dependency order: the count decides whether an active sequence exists, and
// the outbox and back-off must be loaded before either branch at the end uses them. A form built
// in here is raised before anyone can have subscribed to UploadFormBuiltEvent.
GameEventSequenceManager::GameEventSequenceManager(StorageDictionary storage, const foundation::Timing& timing,
                                                   GameEventSequenceProperties properties,
                                                   foundation::RoutineRunner& routineRunner, std::string friendCode,
                                                   IStepLogUploader* uploader)
    : _storage(std::move(storage)),
      _timing(timing),
      _properties(properties),
      _routineRunner(routineRunner),
      _friendCode(std::move(friendCode)),
      _uploader(uploader) {
  _totalSequenceCount = ReadOr<int32_t>(_storage, TotalSequenceCountKey, 0);
  // At or above the cap a saved active sequence is not read, for example when the balance now has
  // a lower cap than the saved count; the next Serialize then removes its node.
  if (_totalSequenceCount < _properties.TotalSequenceCap) {
    try {
      _activeSequence.emplace(_storage.GetStorageDict(ActiveSequenceKey));
    } catch (const persistence::StorageError& error) {
      host::EngineLog::Error(std::string("[GameEventSequenceManager] Damaged \"") + ActiveSequenceKey +
                             "\" read as a new sequence: " + error.what());
      // The damaged value has to go first, or the second read would meet it again and throw out of
      // the constructor.
      _storage.Remove(ActiveSequenceKey);
      _activeSequence.emplace(_storage.GetStorageDict(ActiveSequenceKey));
    }
  }
  for (StorageDictionary& node : ReadNodes(_storage, PendingOutboxKey)) _pendingSequenceOutbox.emplace_back(std::move(node));
  _backoffTimeLeftSeconds = ReadOr<double>(_storage, BackOffTimeLeftSecondsKey, 0.0);
  _lastBackOffTime = ReadOr<double>(_storage, LastBackOffTimeSecondsKey, 0.0);

  // A back-off resumes with the seconds that were left at the save, and its routine hands the
  // outbox over when it ends, so only one of the two branches may run.
  if (_backoffTimeLeftSeconds > 0) {
    StartBackOff();
  } else if (!_pendingSequenceOutbox.empty()) {
    ProcessOutbox();
  }
}

GameEventSequenceManager::~GameEventSequenceManager() {
  // A running upload is not cancelled here; its answer finds _alive expired and returns.
  if (_backOffRoutine) _routineRunner.StopRoutine(*_backOffRoutine);
}

void GameEventSequenceManager::LogEvent(std::string_view stepName, std::vector<GameEventSequenceParameter> parameters) {
  if (!_activeSequence) return;
  // Both times are read at the moment of the call. The step takes the unscaled game time, while
  // the closing stamp in MinutePlayed takes GameTime.
  _activeSequence->AddStep(GameEventSequenceStep(std::string(stepName), std::move(parameters),
                                                 foundation::TrustedClock::UtcNow(), _timing.UnscaledGameTime()));
}

// Puts the island and the cell's two coordinates ahead of the step's own parameters, so every step
// logged through here starts with the same three keys in the same order.
void GameEventSequenceManager::LogCellStep(std::string_view stepName, foundation::GridIndex cell, foundation::IslandId islandId,
                                           std::vector<GameEventSequenceParameter> more) {
  std::vector<P> parameters{P("island", islandId), P("pos_u", Digits(cell.u)), P("pos_v", Digits(cell.v))};
  for (auto& parameter : more) parameters.push_back(std::move(parameter));
  LogEvent(stepName, std::move(parameters));
}

void GameEventSequenceManager::LogBuildingUpgrade(foundation::GridIndex cell, foundation::IslandId islandId, bool instant) {
  LogCellStep("building_upgrade", cell, islandId, {P("instant", instant)});
}
void GameEventSequenceManager::LogBuildingUnlock(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("building_unlock", cell, islandId);
}
void GameEventSequenceManager::LogDemolishBuilding(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("building_demolish", cell, islandId);
}
void GameEventSequenceManager::LogMoveBuildingToWarehouse(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("building_to_warehouse", cell, islandId);
}
void GameEventSequenceManager::LogRoadBuilt(foundation::GridIndex cell, foundation::IslandId islandId,
                                            foundation::RoadType roadType) {
  LogCellStep("road_built", cell, islandId, {P("road_type", roadType)});
}
void GameEventSequenceManager::LogRoadRemoved(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("road_removed", cell, islandId);
}
void GameEventSequenceManager::LogExpansionBought(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("expansion_bought", cell, islandId);
}
// An island has no cell, so this goes straight to LogEvent and the step carries no "pos_u" or
// "pos_v".
void GameEventSequenceManager::LogUnlockIsland(foundation::IslandId islandId, bool instant) {
  LogEvent("island_unlocked", {P("island", islandId), P("instant", instant)});
}
void GameEventSequenceManager::LogDoubleReward(foundation::VideoSource rewardType) {
  LogEvent("double_reward", {P("double_reward_type", rewardType)});
}
void GameEventSequenceManager::LogQuestCompleted(std::string_view identifier) {
  LogEvent("quest_completed", {P("quest_name", std::string(identifier))});
}
void GameEventSequenceManager::LogQuestCollected(std::string_view identifier) {
  LogEvent("quest_collected", {P("quest_name", std::string(identifier))});
}
// Earned and spent steps share the keys "from_currency" and "currency_amount"; only the step name
// and the reason key tell them apart.
void GameEventSequenceManager::LogCurrencyEarned(const Currency& currency,
                                                 foundation::CurrenciesEarnedReason earnedReason) {
  LogEvent("currency_earned", {P("from_currency", currency.ToCurrencyType()),
                               P("currency_amount", foundation::decimal(currency.Value())),
                               P("currency_earned_reason", earnedReason)});
}
void GameEventSequenceManager::LogCurrencySpent(const Currency& currency, foundation::CurrenciesSpentReason spentReason) {
  LogEvent("currency_spent", {P("from_currency", currency.ToCurrencyType()),
                              P("currency_amount", foundation::decimal(currency.Value())),
                              P("currency_spent_reason", spentReason)});
}
void GameEventSequenceManager::LogCraneBoughtOrHired(bool hired) {
  // Both literals decay to const char*, which has a constructor of its own; without that overload
  // the pointer would convert to bool and be logged as "True".
  LogEvent("crane_bought_or_hired", {P("bought_or_hired", hired ? "hired" : "bought")});
}
void GameEventSequenceManager::LogCranesAcquired(int32_t amount) {
  LogEvent("cranes_acquired", {P("crane_count", Digits(amount))});
}
void GameEventSequenceManager::LogBuildingBuilt(foundation::GridIndex cell, std::string_view buildingName, foundation::IslandId islandId,
                                                bool instant) {
  LogCellStep("building_built", cell, islandId, {P("building_name", std::string(buildingName)), P("instant", instant)});
}
void GameEventSequenceManager::LogProfitCollected(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("profit_collected", cell, islandId);
}
void GameEventSequenceManager::LogMoveBuilding(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("building_moved", cell, islandId);
}
void GameEventSequenceManager::LogMoveBuildingFromWarehouse(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("building_from_warehouse", cell, islandId);
}
void GameEventSequenceManager::LogCurrencyConversionSpeedup(foundation::GridIndex cell, foundation::IslandId islandId) {
  LogCellStep("currencyconversion_speedup", cell, islandId);
}
void GameEventSequenceManager::LogCurrencyConversionStarted(foundation::GridIndex cell, foundation::IslandId islandId,
                                                            foundation::CurrencyType fromCurrency,
                                                            foundation::CurrencyType toCurrency) {
  LogCellStep("currencyconversion_started", cell, islandId, {P("from_currency", fromCurrency), P("to_currency", toCurrency)});
}
void GameEventSequenceManager::LogSendAirship(foundation::IslandId toIsland) {
  LogEvent("airship_sent_to_island", {P("to_island", toIsland)});
}
void GameEventSequenceManager::LogIAP(std::string_view productIdentifier) {
  LogEvent("iap_purchased", {P("iap_name", std::string(productIdentifier))});
}
void GameEventSequenceManager::LogKeyDealPurchase(std::string_view buildingName) {
  LogEvent("keydeal_purchased", {P("building_name", std::string(buildingName))});
}
void GameEventSequenceManager::LogFriendRequestSent(bool suggested) {
  LogEvent("friend_request_sent", {P("suggested", suggested)});
}
void GameEventSequenceManager::LogGenderSet(foundation::Gender gender) { LogEvent("gender_set", {P("gender", gender)}); }
void GameEventSequenceManager::LogAgeSet(int32_t age) { LogEvent("age_set", {P("age", Digits(age))}); }
void GameEventSequenceManager::LogNewsletterSubscribed(bool success) {
  LogEvent("newsletter_subscribed", {P("subscribe_success", success)});
}

void GameEventSequenceManager::MinutePlayed() {
  if (!_activeSequence) return;
  const int32_t age = _activeSequence->AgeInMinutes();
  // Stays at the maximum, since incrementing a signed integer past it is undefined.
  _activeSequence->SetAgeInMinutes(age == std::numeric_limits<int32_t>::max() ? age : age + 1);
  // With an interval of 10 the tenth minute closes the sequence. An age loaded above a since
  // lowered interval closes on the next minute, and an interval of 0 or less closes one every
  // minute.
  if (_activeSequence->AgeInMinutes() < _properties.SequenceSendIntervalMinutes) return;

  _activeSequence->Stamp(foundation::TrustedClock::UtcNow().ToBinary(), _timing.GameTime());
  _pendingSequenceOutbox.push_back(std::move(*_activeSequence));
  // Moving out of an optional leaves it engaged, so it is emptied explicitly; LogEvent and
  // MinutePlayed test it to know whether anything is collected.
  _activeSequence.reset();
  ++_totalSequenceCount;
  // The count only grows, so a successful upload frees no room. With a cap of 3 the third close
  // makes it 3 and no further sequence starts. Empty gives the new sequence a node of its own, as
  // the closed one keeps the node it was read from.
  if (_totalSequenceCount < _properties.TotalSequenceCap) _activeSequence.emplace(GameEventSequence::Empty());
  if (!_backOffRoutine) ProcessOutbox();
}

void GameEventSequenceManager::ProcessOutbox() {
  // While an upload runs its answer goes on; handing the first sequence over again would send it twice.
  if (_uploadInFlight || _backoffTimeLeftSeconds > 0 || _pendingSequenceOutbox.empty()) return;
  // The front stays in the outbox until OnUploadSucceeded erases it. The in-flight flag is not
  // saved, so a sequence whose upload was cut off by the end of the game is offered again after
  // the next load.
  std::optional<std::string> json = foundation::JsonTool::Encode(_pendingSequenceOutbox.front().ToJson());
  GameEventSequenceUploadForm form{json.value_or(std::string()), _friendCode,
                                   Digits(foundation::TrustedClock::UtcNow().ToBinary())};
  UploadFormBuiltEvent.Raise(form);
  // Without an uploader nothing is marked in flight, so later calls build a form for the same
  // front sequence again.
  if (_uploader == nullptr) return;
  // Set before Send, because an uploader may answer from inside the call and OnUploadAnswer would
  // ignore an answer that is not awaited yet.
  _uploadInFlight = true;
  const uint64_t upload = ++_upload;
  std::weak_ptr<const int> alive = _alive;
  _uploader->Send(form, [this, alive, upload](bool success, const std::string& error) {
    // Must come before any use of this, which dangles once the manager is destroyed.
    if (alive.expired()) return;
    OnUploadAnswer(upload, success, error);
  });
}

void GameEventSequenceManager::OnUploadAnswer(uint64_t upload, bool success, const std::string& error) {
  // The flag catches a second answer when nothing is running; the number catches one that arrives
  // after the next upload began, such as a repeated answer of upload 1 while upload 2 is awaited.
  if (!_uploadInFlight || upload != _upload) {
    host::EngineLog::Warning("[GameEventSequenceManager] An answer of an upload that is not awaited is ignored.");
    return;
  }
  if (success) {
    OnUploadSucceeded();
  } else {
    OnUploadFailed(error);
  }
}

void GameEventSequenceManager::OnUploadFailed(std::string_view error) {
  _uploadInFlight = false;
  host::EngineLog::Warning("GameEventSequence WebRequest failed with error: " + std::string(error) + ".");
  // A countdown that already runs keeps its time, and the back-off does not grow for this failure.
  if (_backOffRoutine) return;
  // Zero means no failure since the last success. Failures in a row wait 6, 36, 1296 and then 3600
  // seconds, as 1296 squared exceeds the maximum. The last value is saved, so the growth continues
  // across a load.
  const double next = _lastBackOffTime == 0 ? InitialBackOffTimeSeconds
                                            : std::min(_lastBackOffTime * _lastBackOffTime, MaxBackOffTimeSeconds);
  _backoffTimeLeftSeconds = next;
  _lastBackOffTime = next;
  StartBackOff();
}

void GameEventSequenceManager::OnUploadSucceeded() {
  _uploadInFlight = false;
  if (_backOffRoutine) {
    _routineRunner.StopRoutine(*_backOffRoutine);
    _backOffRoutine.reset();
  }
  // New sequences are only appended at the back, so the front is still the one that was sent.
  if (!_pendingSequenceOutbox.empty()) _pendingSequenceOutbox.erase(_pendingSequenceOutbox.begin());
  // Cleared before ProcessOutbox, which returns at once while seconds are left.
  _backoffTimeLeftSeconds = 0;
  _lastBackOffTime = 0;
  if (!_pendingSequenceOutbox.empty()) ProcessOutbox();
}

// Expects _backoffTimeLeftSeconds to be set already, as the countdown takes its length from it.
void GameEventSequenceManager::StartBackOff() {
  _backOffRoutine = BackOffRoutine();
  _routineRunner.StartRoutine(*_backOffRoutine);
}

host::Routine GameEventSequenceManager::BackOffRoutine() {
  while (_backoffTimeLeftSeconds > 0) {
    co_yield host::Seconds{1.0};
    // Counts down in the saved field itself, so a save at any moment holds the remaining wait. A
    // fractional rest rounds up to whole waits: 2.5 takes three and ends at -0.5, which counts as
    // over.
    _backoffTimeLeftSeconds -= 1;
  }
  // Cleared before ProcessOutbox: if the uploader fails the upload from inside Send,
  // OnUploadFailed would otherwise see a running countdown and start no new one.
  _backOffRoutine.reset();
  ProcessOutbox();
}

StorageDictionary GameEventSequenceManager::Serialize() const {
  // The copy is a view of the same node, so this const method writes into the save tree.
  StorageDictionary storage = _storage;
  if (_activeSequence) {
    storage.Set(ActiveSequenceKey, _activeSequence->Serialize());
  } else {
    // A node left here would still hold a sequence that already moved to the outbox, and a later
    // balance with a higher cap would load it again as the active one.
    storage.Remove(ActiveSequenceKey);
  }
  storage.Set(PendingOutboxKey, _pendingSequenceOutbox,
              [](const GameEventSequence& sequence) { return sequence.Serialize(); });
  storage.Set(TotalSequenceCountKey, _totalSequenceCount);
  storage.Set(BackOffTimeLeftSecondsKey, _backoffTimeLeftSeconds);
  storage.Set(LastBackOffTimeSecondsKey, _lastBackOffTime);
  return storage;
}

}  // namespace fernwake::app
