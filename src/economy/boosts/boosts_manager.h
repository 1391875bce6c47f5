#pragma once
// The running boosts of the game: starts them from parameters, drops them as they end, tells
// listeners of both, and saves and restores them under "ActiveBoosts".
//
// The boost list comes from the player's save: a node that yields no boost (an unknown or damaged
// type) is skipped with a logged error and the rest are restored.

#include <memory>
#include <string_view>
#include <vector>

#include "economy/boosts/boost.h"
#include "economy/boosts/boost_parameters.h"
#include "economy/boosts/boost_ports.h"
#include "foundation/routines/routine_runner.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::economy {

class BoostsManager {
 public:
  static constexpr const char* StorageKey = "BoostsManager";
  static constexpr const char* ActiveBoostsKey = "ActiveBoosts";

  BoostsManager(persistence::StorageDictionary storage, foundation::RoutineRunner& routineRunner,
                IIslandFacilities& islandsManager, IEventRoster& eventRoster);
  ~BoostsManager();
  BoostsManager(const BoostsManager&) = delete;
  BoostsManager& operator=(const BoostsManager&) = delete;

  const std::vector<std::shared_ptr<IBoost>>& ActiveBoosts() const { return _activeBoosts; }

  // False when no boost is made of these parameters, or the new boost ended at once.
  bool TryStartBoost(const BoostParameters& parameters);
  bool IsBoostActiveForEvent(std::string_view eventIdentifier) const;

  template <class T>
  std::vector<T*> GetBoostsOfType() const {
    std::vector<T*> out;
    for (const auto& boost : _activeBoosts)
      if (auto t = dynamic_cast<T*>(boost.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* FindBoostOfType() const {
    for (const auto& boost : _activeBoosts)
      if (auto t = dynamic_cast<T*>(boost.get())) return t;
    return nullptr;
  }
  template <class T>
  bool TryGetBoostOfType(T*& boost) const {
    boost = FindBoostOfType<T>();
    return boost != nullptr;
  }
  template <class T>
  T* FindEventBoostOfType(std::string_view eventIdentifier) const {
    for (const auto& boost : _activeBoosts) {
      auto t = dynamic_cast<T*>(boost.get());
      if (t && t->EventIdentifier() == eventIdentifier) return t;
    }
    return nullptr;
  }

  void Serialize();

  host::Event<IBoost&> BoostStartedEvent;
  host::Event<IBoost&> BoostEndedEvent;
  // Expires with the manager: the HUD's views, which follow its events, may outlive it.
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  BoostDependencies Dependencies() const { return {_routineRunner, _islandsManager, _eventRoster}; }
  BoostEndCallback EndHandler() {
    return [this](IBoost& boost) { OnBoostEnded(boost); };
  }
  void OnBoostEnded(IBoost& boost);

  persistence::StorageDictionary _storage;
  foundation::RoutineRunner& _routineRunner;
  IIslandFacilities& _islandsManager;
  IEventRoster& _eventRoster;
  std::vector<std::shared_ptr<IBoost>> _activeBoosts;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::economy
