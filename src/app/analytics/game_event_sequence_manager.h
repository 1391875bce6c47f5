#pragma once
// The gameplay step log: steps (a building upgraded, a road built, currencies earned ...) are
// collected into a sequence; after a configured number of minutes of play the sequence is closed,
// stamped and put into an outbox of pending sequences, oldest first, under a saved back-off. Only a
// configured number of sequences is ever collected per game. Everything but the countdown routine
// is saved with the game.
//
// The first pending sequence's upload form goes to the uploader port when one is given (the game
// gives none: no endpoint exists, and the outbox stays saved, bounded by the cap); one upload runs
// at a time, and an answer that arrives late or twice is ignored with a warning. UploadFormBuiltEvent
// shows every form built; OnUploadFailed and OnUploadSucceeded are what an upload reports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/game_event_sequence.h"
#include "app/analytics/ports/step_log_uploader.h"
#include "app/currency/currency.h"
#include "app/properties/property_dictionary.h"
#include "foundation/grid/grid_coordinates.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::foundation {
class RoutineRunner;
class Timing;
}  // namespace fernwake::foundation

namespace fernwake::app {

// The balance group "gameEventSequence"; both keys are required.
struct GameEventSequenceProperties {
  static constexpr const char* GroupKey = "gameEventSequence";
  // Reads the group of the balance root.
  static GameEventSequenceProperties FromRoot(const IPropertyDictionary& root);

  // "sendIntervalGameTimeMinutes"
  int32_t SequenceSendIntervalMinutes = 0;
  // "totalSequenceCap"
  int32_t TotalSequenceCap = 0;
};

// The form an upload of the first pending sequence sends, fields in this order.
struct GameEventSequenceUploadForm {
  // "file": the sequence's JSON as UTF-8 bytes.
  std::string File;
  // "friendcode"
  std::string FriendCode;
  // "sentStamp": the trusted UTC time of building the form, its 64-bit binary form in digits.
  std::string SentStamp;
};

class GameEventSequenceManager {
 public:
  static constexpr double InitialBackOffTimeSeconds = 6.0;
  static constexpr double MaxBackOffTimeSeconds = 3600.0;
  static constexpr const char* ActiveSequenceKey = "ActiveSequence";
  static constexpr const char* PendingOutboxKey = "PendingOutbox";
  static constexpr const char* TotalSequenceCountKey = "TotalSequenceCount";
  static constexpr const char* BackOffTimeLeftSecondsKey = "BackOffTimeLeftSeconds";
  static constexpr const char* LastBackOffTimeSecondsKey = "LastBackOffTimeSeconds";

  GameEventSequenceManager(persistence::StorageDictionary storage, const foundation::Timing& timing,
                           GameEventSequenceProperties properties, foundation::RoutineRunner& routineRunner,
                           std::string friendCode, IStepLogUploader* uploader = nullptr);
  // Stops the countdown: it would outlive the manager otherwise.
  ~GameEventSequenceManager();
  GameEventSequenceManager(const GameEventSequenceManager&) = delete;
  GameEventSequenceManager& operator=(const GameEventSequenceManager&) = delete;

  // Appends a step to the active sequence; nothing once no sequence is collected.
  void LogEvent(std::string_view stepName, std::vector<GameEventSequenceParameter> parameters = {});

  // "island" is the island id's member name, "road_type" the road type's.
  void LogBuildingUpgrade(foundation::GridIndex cell, foundation::IslandId islandId, bool instant);
  void LogBuildingUnlock(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogDemolishBuilding(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogMoveBuildingToWarehouse(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogRoadBuilt(foundation::GridIndex cell, foundation::IslandId islandId, foundation::RoadType roadType);
  void LogRoadRemoved(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogExpansionBought(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogUnlockIsland(foundation::IslandId islandId, bool instant);
  void LogDoubleReward(foundation::VideoSource rewardType);
  void LogQuestCompleted(std::string_view identifier);
  void LogQuestCollected(std::string_view identifier);
  // One step per currency of the earn or spend: "from_currency", "currency_amount" and the reason.
  void LogCurrencyEarned(const Currency& currency, foundation::CurrenciesEarnedReason earnedReason);
  void LogCurrencySpent(const Currency& currency, foundation::CurrenciesSpentReason spentReason);
  void LogCraneBoughtOrHired(bool hired);
  void LogCranesAcquired(int32_t amount);
  // The building's balance key.
  void LogBuildingBuilt(foundation::GridIndex cell, std::string_view buildingName, foundation::IslandId islandId, bool instant);
  void LogProfitCollected(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogMoveBuilding(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogMoveBuildingFromWarehouse(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogCurrencyConversionSpeedup(foundation::GridIndex cell, foundation::IslandId islandId);
  void LogCurrencyConversionStarted(foundation::GridIndex cell, foundation::IslandId islandId, foundation::CurrencyType fromCurrency,
                                    foundation::CurrencyType toCurrency);
  void LogSendAirship(foundation::IslandId toIsland);
  void LogIAP(std::string_view productIdentifier);
  void LogKeyDealPurchase(std::string_view buildingName);
  void LogFriendRequestSent(bool suggested);
  void LogGenderSet(foundation::Gender gender);
  void LogAgeSet(int32_t age);
  void LogNewsletterSubscribed(bool success);

  // One minute of play: ages the active sequence and closes it once it is old enough.
  void MinutePlayed();

  // What an upload of the first pending sequence reports. A failure (logged) backs off 6 s, then
  // the square of the last back-off, at most an hour; a success drops the sequence and goes on.
  void OnUploadFailed(std::string_view error);
  void OnUploadSucceeded();

  persistence::StorageDictionary Serialize() const;
  // Does nothing: the countdown ends with the game's routine runner.
  void Release() {}

  const std::optional<GameEventSequence>& ActiveSequence() const { return _activeSequence; }
  const std::vector<GameEventSequence>& PendingOutbox() const { return _pendingSequenceOutbox; }
  int32_t TotalSequenceCount() const { return _totalSequenceCount; }
  double BackOffTimeLeftSeconds() const { return _backoffTimeLeftSeconds; }
  double LastBackOffTimeSeconds() const { return _lastBackOffTime; }
  bool IsBackingOff() const { return _backOffRoutine.has_value(); }
  // An upload was handed to the uploader and has not answered.
  bool IsUploading() const { return _uploadInFlight; }

  // Raised with each form built for the first pending sequence.
  host::Event<const GameEventSequenceUploadForm&> UploadFormBuiltEvent;

 private:
  void LogCellStep(std::string_view stepName, foundation::GridIndex cell, foundation::IslandId islandId,
                   std::vector<GameEventSequenceParameter> more = {});
  void ProcessOutbox();
  void StartBackOff();
  void OnUploadAnswer(uint64_t upload, bool success, const std::string& error);
  host::Routine BackOffRoutine();

  persistence::StorageDictionary _storage;
  const foundation::Timing& _timing;
  GameEventSequenceProperties _properties;
  foundation::RoutineRunner& _routineRunner;
  std::string _friendCode;
  std::optional<GameEventSequence> _activeSequence;
  std::vector<GameEventSequence> _pendingSequenceOutbox;
  int32_t _totalSequenceCount = 0;
  double _backoffTimeLeftSeconds = 0;
  double _lastBackOffTime = 0;
  std::optional<host::Routine> _backOffRoutine;
  IStepLogUploader* _uploader;
  // The upload handed over last, and whether its answer is still awaited.
  uint64_t _upload = 0;
  bool _uploadInFlight = false;
  // An answer may come after the manager is gone.
  std::shared_ptr<const int> _alive = std::make_shared<const int>(0);
};

}  // namespace fernwake::app
