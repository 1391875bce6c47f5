#include "app/analytics/game_event_sequence.h"

namespace fernwake::app {

using foundation::DateTime;
using foundation::JsonArray;
using foundation::JsonObject;
using foundation::JsonValue;
using game_event_sequence_detail::ReadNodes;
using game_event_sequence_detail::ReadOr;
using persistence::StorageDictionary;

namespace game_event_sequence_detail {

std::vector<StorageDictionary> ReadNodes(StorageDictionary& storage, std::string_view key) {
  try {
    return storage.GetStorageDicts(key);
  } catch (const persistence::StorageError& error) {
    host::EngineLog::Error("[GameEventSequenceManager] Damaged \"" + std::string(key) + "\" read as empty: " +
                           error.what());
    return {};
  }
}

}  // namespace game_event_sequence_detail

// ---- parameter ----

GameEventSequenceParameter::GameEventSequenceParameter(const StorageDictionary& storage)
    : _parameterName(ReadOr<std::string>(storage, ParameterNameKey, std::string())),
      _parameterValueString(ReadOr<std::string>(storage, ParameterValueStringKey, std::string())) {}

StorageDictionary GameEventSequenceParameter::Serialize() const {
  // The outbox holds thousands of these, written again on every save.
  StorageDictionary storage(persistence::SaveMap::MakeShared(2));
  storage.Set(ParameterNameKey, _parameterName);
  storage.Set(ParameterValueStringKey, _parameterValueString);
  return storage;
}

JsonValue GameEventSequenceParameter::ToJson() const {
  JsonObject object;
  object.insert_or_assign("_parameterName", JsonValue(_parameterName));
  object.insert_or_assign("_parameterValueString", JsonValue(_parameterValueString));
  return JsonValue(std::move(object));
}

// ---- step ----

namespace {

DateTime ReadDateTime(const StorageDictionary& storage, std::string_view key) {
  const int64_t binary = ReadOr<int64_t>(storage, key, 0);
  if (auto date = DateTime::TryFromBinary(binary)) return *date;
  host::EngineLog::Error("[GameEventSequenceManager] Damaged \"" + std::string(key) + "\" read as its default: " +
                         std::to_string(binary) + " is no date-time");
  return DateTime::FromBinary(0);
}

}  // namespace

GameEventSequenceStep::GameEventSequenceStep(StorageDictionary storage)
    : _eventName(ReadOr<std::string>(storage, EventNameKey, std::string())),
      _eventUTCTime(ReadDateTime(storage, EventUTCTimeKey)),
      _eventGameTime(ReadOr<double>(storage, EventGameTimeKey, 0.0)) {
  for (const StorageDictionary& node : ReadNodes(storage, EventParametersKey)) _parameters.emplace_back(node);
}

StorageDictionary GameEventSequenceStep::Serialize() const {
  StorageDictionary storage(persistence::SaveMap::MakeShared(4));
  storage.Set(EventNameKey, _eventName);
  storage.Set(EventParametersKey, _parameters);
  storage.Set(EventUTCTimeKey, static_cast<int64_t>(_eventUTCTime.ToBinary()));
  storage.Set(EventGameTimeKey, _eventGameTime);
  return storage;
}

JsonValue GameEventSequenceStep::ToJson() const {
  JsonArray parameters;
  for (const auto& parameter : _parameters) parameters.push_back(parameter.ToJson());
  JsonObject object;
  object.insert_or_assign("_eventName", JsonValue(_eventName));
  object.insert_or_assign("_parameters", JsonValue(std::move(parameters)));
  object.insert_or_assign("_eventUTCTime", JsonValue(static_cast<int64_t>(_eventUTCTime.ToBinary())));
  object.insert_or_assign("_eventGameTime", JsonValue(_eventGameTime));
  return JsonValue(std::move(object));
}

// ---- sequence ----

GameEventSequence::GameEventSequence(StorageDictionary storage)
    : _storage(std::move(storage)),
      _ageInMinutes(ReadOr<int32_t>(_storage, AgeInMinutesKey, 0)),
      _timestampUTC(ReadOr<int64_t>(_storage, EndTimeStampUTCKey, 0)),
      _timestampGameTime(ReadOr<double>(_storage, EndTimeGameTimeKey, 0.0)) {
  for (StorageDictionary& node : ReadNodes(_storage, SequenceStepsKey)) _sequenceSteps.emplace_back(std::move(node));
}

StorageDictionary GameEventSequence::Serialize() const {
  StorageDictionary storage = _storage;
  storage.Set(SequenceStepsKey, _sequenceSteps);
  storage.Set(AgeInMinutesKey, _ageInMinutes);
  storage.Set(EndTimeStampUTCKey, _timestampUTC);
  storage.Set(EndTimeGameTimeKey, _timestampGameTime);
  return storage;
}

JsonValue GameEventSequence::ToJson() const {
  JsonArray steps;
  for (const auto& step : _sequenceSteps) steps.push_back(step.ToJson());
  JsonObject object;
  object.insert_or_assign("_sequenceSteps", JsonValue(std::move(steps)));
  object.insert_or_assign("_timestampUTC", JsonValue(_timestampUTC));
  object.insert_or_assign("_gameTime", JsonValue(_timestampGameTime));
  return JsonValue(std::move(object));
}

}  // namespace fernwake::app
