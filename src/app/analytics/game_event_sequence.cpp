#include "app/analytics/game_event_sequence.h"

#include <bit>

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
  // Sized once: a park's step log holds thousands of steps, each regrowing its list twice otherwise.
  const std::vector<StorageDictionary> nodes = ReadNodes(storage, EventParametersKey);
  _parameters.reserve(nodes.size());
  for (const StorageDictionary& node : nodes) _parameters.emplace_back(node);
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

namespace {

using persistence::SaveMap;
using persistence::SaveValue;

const SaveValue kNoValue;

// Whether two texts are equal. The outbox is checked text by text on every save: keys and event
// names are short, and compare in a few word loads instead of a call.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && persistence::save_detail::SameKeyBytes(a.data(), b.data(), a.size());
}

// The value of the map's i-th entry when that entry's key is `key`, else no value.
const SaveValue& ValueAt(const SaveMap& map, size_t i, std::string_view key) {
  const auto& entry = *map.nth(i);
  return SameText(entry.first, key) ? entry.second : kNoValue;
}

bool IsText(const SaveValue& value, const std::string& text) {
  return value.Kind() == persistence::SaveKind::String && SameText(value.TextView(), text);
}

// Whether the node holds exactly what the step's Serialize writes, in its order and kinds.
bool IsWrittenForm(const SaveMap& node, const GameEventSequenceStep& step) {
  using S = GameEventSequenceStep;
  using P = GameEventSequenceParameter;
  if (node.size() != 4 || !IsText(ValueAt(node, 0, S::EventNameKey), step.EventName())) return false;
  const persistence::SaveList* parameters = ValueAt(node, 1, S::EventParametersKey).AsList();
  if (!parameters || parameters->items.size() != step.Parameters().size()) return false;
  for (size_t i = 0; i < step.Parameters().size(); ++i) {
    const GameEventSequenceParameter& parameter = step.Parameters()[i];
    const SaveMap* stored = parameters->items[i].AsMap();
    if (!stored || stored->size() != 2 || !IsText(ValueAt(*stored, 0, P::ParameterNameKey), parameter.ParameterName()) ||
        !IsText(ValueAt(*stored, 1, P::ParameterValueStringKey), parameter.ParameterValueString()))
      return false;
  }
  const int64_t* utc = ValueAt(node, 2, S::EventUTCTimeKey).If<int64_t>();
  const double* gameTime = ValueAt(node, 3, S::EventGameTimeKey).If<double>();
  // The game time by its bits, which are what a save writes.
  return utc && *utc == static_cast<int64_t>(step.EventUTCTime().ToBinary()) && gameTime &&
         std::bit_cast<uint64_t>(*gameTime) == std::bit_cast<uint64_t>(step.EventGameTime());
}

}  // namespace

GameEventSequence::GameEventSequence(StorageDictionary storage)
    : _storage(std::move(storage)),
      _ageInMinutes(ReadOr<int32_t>(_storage, AgeInMinutesKey, 0)),
      _timestampUTC(ReadOr<int64_t>(_storage, EndTimeStampUTCKey, 0)),
      _timestampGameTime(ReadOr<double>(_storage, EndTimeGameTimeKey, 0.0)) {
  std::vector<StorageDictionary> nodes = ReadNodes(_storage, SequenceStepsKey);
  _sequenceSteps.reserve(nodes.size());
  for (StorageDictionary& node : nodes) _sequenceSteps.emplace_back(std::move(node));
}

StorageDictionary GameEventSequence::Serialize() const {
  StorageDictionary storage = _storage;
  // Steps are only ever appended and never change, and the outbox holds thousands of them: a step
  // whose node from the last save (or the load) still holds exactly what it would write keeps that
  // node. Any other node, edited or damaged, is written afresh.
  const SaveMap& node = *storage.InternalDictionary();
  const auto found = node.find(SequenceStepsKey);
  const persistence::SaveList* before = found == node.end() ? nullptr : found->second.AsList();
  auto steps = std::make_shared<persistence::SaveList>();
  steps->items.reserve(_sequenceSteps.size());
  for (size_t i = 0; i < _sequenceSteps.size(); ++i) {
    const SaveValue::MapPtr* kept = before && i < before->items.size() ? before->items[i].MapHandle() : nullptr;
    if (kept && IsWrittenForm(**kept, _sequenceSteps[i])) {
      steps->items.push_back(SaveValue(*kept));
    } else {
      steps->items.push_back(SaveValue(_sequenceSteps[i].Serialize().InternalDictionary()));
    }
  }
  storage.InternalDictionary()->insert_or_assign(std::string_view(SequenceStepsKey), SaveValue(std::move(steps)));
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
