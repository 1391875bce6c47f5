#pragma once
// What a quest counts with: a progressor holds the progress and, for the tracked kinds, follows
// one statistic of GameStats or GameState. A restored progressor catches up on what the statistic
// gained or lost while the quest was not listening; progress goes down when the statistic does.
//
// The subscription to the statistic is scoped: Release and the destructor both let it go, so a
// statistic never calls into a dropped quest.

#include <cstdint>
#include <string>
#include <string_view>

#include "app/currency/currency.h"
#include "economy/tracked/counter_math.h"
#include "economy/tracked/tracked_property.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::quests {

class QuestProgressor {
 public:
  static constexpr std::string_view ProgressKey = "Progress";

  // The stored "Progress", else startProgress.
  QuestProgressor(const persistence::StorageDictionary& storage, int64_t startProgress);
  virtual ~QuestProgressor() = default;
  QuestProgressor(const QuestProgressor&) = delete;
  QuestProgressor& operator=(const QuestProgressor&) = delete;

  // Lets go of what the progressor follows; nothing in the base.
  virtual void Release() {}
  // A new dictionary holding "Progress".
  virtual persistence::StorageDictionary Serialize() const;

  int64_t Progress() const { return _progress; }
  // A different value is stored and raises ProgressChangedEvent (old, new).
  void SetProgress(int64_t progress);

  host::Event<int64_t, int64_t> ProgressChangedEvent;

 private:
  int64_t _progress;
};

namespace progressor_detail {
int64_t ReadLong(const persistence::StorageDictionary& storage, std::string_view key, int64_t defaultValue);
}

// Follows one tracked statistic of value type T; ParseValue turns its value into a number.
template <class T>
class TrackedPropertyProgressor : public QuestProgressor {
 public:
  static constexpr std::string_view LastStateValueKey = "LastStateValue";

  // currentStateValue is ParseValue of the statistic now; the progress catches up from the stored
  // "LastStateValue" (else currentStateValue) to it.
  TrackedPropertyProgressor(const persistence::StorageDictionary& storage,
                            economy::TrackedPropertyReadOnly<T>& property, int64_t startProgress,
                            int64_t currentStateValue)
      : QuestProgressor(storage, startProgress),
        _property(&property),
        _lastStateValue(progressor_detail::ReadLong(storage, LastStateValueKey, currentStateValue)),
        _subscription(property.ValueChangedEvent,
                      typename Subscription::Handler(this, &TrackedPropertyProgressor::OnValueChanged)) {
    UpdateProgress(_lastStateValue, currentStateValue);
  }

  void Release() override {
    _subscription.Reset();
    _property = nullptr;
    QuestProgressor::Release();
  }

  persistence::StorageDictionary Serialize() const override {
    persistence::StorageDictionary storage = QuestProgressor::Serialize();
    storage.Set(LastStateValueKey, _lastStateValue);
    return storage;
  }

  // The statistic's value as a number.
  virtual int64_t ParseValue(const T& value) const = 0;

  int64_t LastStateValue() const { return _lastStateValue; }

 private:
  using Subscription = host::EventSubscription<const T&, const T&>;

  void OnValueChanged(const T& oldValue, const T& newValue) { UpdateProgress(ParseValue(oldValue), ParseValue(newValue)); }
  // Arbitrary stored values must not overflow: the sum wraps like the stored long it is.
  void UpdateProgress(int64_t oldValue, int64_t newValue) {
    SetProgress(economy::WrappingAdd(Progress(), economy::WrappingSubtract(newValue, oldValue)));
    _lastStateValue = newValue;
  }

  economy::TrackedPropertyReadOnly<T>* _property;
  int64_t _lastStateValue;
  Subscription _subscription;
};

class TrackedIntPropertyProgressor final : public TrackedPropertyProgressor<int32_t> {
 public:
  TrackedIntPropertyProgressor(const persistence::StorageDictionary& storage,
                               economy::TrackedPropertyReadOnly<int32_t>& property, int64_t startProgress,
                               int64_t currentStateValue)
      : TrackedPropertyProgressor(storage, property, startProgress, currentStateValue) {}
  int64_t ParseValue(const int32_t& value) const override { return value; }
};

class TrackedLongPropertyProgressor final : public TrackedPropertyProgressor<int64_t> {
 public:
  TrackedLongPropertyProgressor(const persistence::StorageDictionary& storage,
                                economy::TrackedPropertyReadOnly<int64_t>& property, int64_t startProgress,
                                int64_t currentStateValue)
      : TrackedPropertyProgressor(storage, property, startProgress, currentStateValue) {}
  int64_t ParseValue(const int64_t& value) const override { return value; }
};

// The amount of one currency in a tracked currency total.
class TrackedCurrenciesPropertyProgressor final : public TrackedPropertyProgressor<app::Currencies> {
 public:
  TrackedCurrenciesPropertyProgressor(const persistence::StorageDictionary& storage,
                                      economy::TrackedPropertyReadOnly<app::Currencies>& property,
                                      int64_t startProgress, int64_t currentStateValue, std::string currencyType)
      : TrackedPropertyProgressor(storage, property, startProgress, currentStateValue),
        _currencyType(std::move(currencyType)) {}
  int64_t ParseValue(const app::Currencies& value) const override { return value.GetValue(_currencyType); }

 private:
  std::string _currencyType;
};

}  // namespace fernwake::quests
