#pragma once
// The gameplay step log's records: a named value, a step, and a sequence of steps, each on a save
// node of its own. Reading never throws: a damaged value reads as its default with a logged error,
// and the next Serialize writes the default back over it.

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/json_value.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "host/core/log.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class GameEventSequenceParameter {
 public:
  static constexpr const char* ParameterNameKey = "ParameterName";
  static constexpr const char* ParameterValueStringKey = "ParameterValueString";

  GameEventSequenceParameter(std::string name, std::string value)
      : _parameterName(std::move(name)), _parameterValueString(std::move(value)) {}
  GameEventSequenceParameter(std::string name, const char* value)
      : GameEventSequenceParameter(std::move(name), std::string(value)) {}
  // The number in the culture-independent form: plain digits, "-" for negatives.
  GameEventSequenceParameter(std::string name, const foundation::decimal& value)
      : GameEventSequenceParameter(std::move(name), value.ToString()) {}
  // "True" or "False".
  GameEventSequenceParameter(std::string name, bool value)
      : GameEventSequenceParameter(std::move(name), std::string(value ? "True" : "False")) {}
  // The member name.
  template <class E>
    requires std::is_enum_v<E>
  GameEventSequenceParameter(std::string name, E value)
      : GameEventSequenceParameter(std::move(name), foundation::EnumExtensions::EnumName(value)) {}
  explicit GameEventSequenceParameter(const persistence::StorageDictionary& storage);

  const std::string& ParameterName() const { return _parameterName; }
  const std::string& ParameterValueString() const { return _parameterValueString; }

  persistence::StorageDictionary Serialize() const;
  foundation::JsonValue ToJson() const;

 private:
  std::string _parameterName;
  std::string _parameterValueString;
};

class GameEventSequenceStep {
 public:
  static constexpr const char* EventNameKey = "EventName";
  static constexpr const char* EventParametersKey = "EventParameters";
  static constexpr const char* EventUTCTimeKey = "EventUTCTime";
  static constexpr const char* EventGameTimeKey = "EventGameTime";

  GameEventSequenceStep(std::string eventName, std::vector<GameEventSequenceParameter> parameters,
                        foundation::DateTime eventUTCTime, double eventGameTime)
      : _eventName(std::move(eventName)),
        _parameters(std::move(parameters)),
        _eventUTCTime(eventUTCTime),
        _eventGameTime(eventGameTime) {}
  explicit GameEventSequenceStep(persistence::StorageDictionary storage);

  const std::string& EventName() const { return _eventName; }
  const std::vector<GameEventSequenceParameter>& Parameters() const { return _parameters; }
  foundation::DateTime EventUTCTime() const { return _eventUTCTime; }
  double EventGameTime() const { return _eventGameTime; }

  persistence::StorageDictionary Serialize() const;
  foundation::JsonValue ToJson() const;

 private:
  std::string _eventName;
  std::vector<GameEventSequenceParameter> _parameters;
  foundation::DateTime _eventUTCTime;
  double _eventGameTime = 0;
};

class GameEventSequence {
 public:
  static constexpr const char* SequenceStepsKey = "SequenceSteps";
  static constexpr const char* AgeInMinutesKey = "GameTimeAgeInMinutes";
  static constexpr const char* EndTimeStampUTCKey = "EndTimeStampUTC";
  static constexpr const char* EndTimeGameTimeKey = "EndTimeGameTime";

  // Reads its node; missing keys are an empty list, 0 and 0.
  explicit GameEventSequence(persistence::StorageDictionary storage);
  // A new sequence on a new empty node.
  static GameEventSequence Empty() { return GameEventSequence(persistence::StorageDictionary()); }

  const std::vector<GameEventSequenceStep>& Steps() const { return _sequenceSteps; }
  void AddStep(GameEventSequenceStep step) { _sequenceSteps.push_back(std::move(step)); }
  int32_t AgeInMinutes() const { return _ageInMinutes; }
  void SetAgeInMinutes(int32_t minutes) { _ageInMinutes = minutes; }
  // The closing stamp: the trusted UTC time in its binary form and the game time.
  void Stamp(int64_t timestampUTC, double gameTime) {
    _timestampUTC = timestampUTC;
    _timestampGameTime = gameTime;
  }
  int64_t TimestampUTC() const { return _timestampUTC; }
  double TimestampGameTime() const { return _timestampGameTime; }

  // Writes into its own node (views share the node, so this changes the save tree).
  persistence::StorageDictionary Serialize() const;
  // The upload form: "_sequenceSteps", "_timestampUTC", "_gameTime".
  foundation::JsonValue ToJson() const;

 private:
  persistence::StorageDictionary _storage;
  std::vector<GameEventSequenceStep> _sequenceSteps;
  int32_t _ageInMinutes = 0;
  int64_t _timestampUTC = 0;
  double _timestampGameTime = 0;
};

namespace game_event_sequence_detail {

// The value at key, or the default (with the error logged) when it is stored as another kind.
template <class T>
T ReadOr(const persistence::StorageDictionary& storage, std::string_view key, T defaultValue) {
  try {
    return storage.Get<T>(key, defaultValue);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error("[GameEventSequenceManager] Damaged \"" + std::string(key) + "\" read as its default: " +
                           error.what());
    return defaultValue;
  }
}

// The child nodes of the list at key; a damaged list reads as empty (logged).
std::vector<persistence::StorageDictionary> ReadNodes(persistence::StorageDictionary& storage, std::string_view key);

}  // namespace game_event_sequence_detail

}  // namespace fernwake::app
