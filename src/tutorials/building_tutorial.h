#pragma once
// The base of the tutorials about one building of the current island (a habitat, a facility, the
// breeding centre, the entrance): the first building of class T in the island's order that the
// subclass's predicate accepts. It is picked while the manager asks CanBegin, held in Building
// while the run lasts, searched again when the island changes or the held building is removed,
// and the run stops (not completed) when no such building is left. Nothing of it is saved.
//
// Begin returns as soon as the run has ended: when the island report of the base's Begin found no
// building it has stopped already, and the manager may have started another tutorial since, which
// a second stop would end. Subclasses call Begin first and return at once when Building is none.
//
// A building picked by CanBegin is held without following its removal until the run begins, so it
// is only used again, or handed to ReleaseBuilding, while it still stands on an island.

#include <type_traits>

#include "foundation/grid/grid_coordinates.h"
#include "host/core/event_subscription.h"
#include "island/island.h"
#include "island/islands_manager.h"
#include "tutorials/tutorial.h"

namespace fernwake::tutorials {

template <class T>
class BuildingTutorial : public Tutorial {
  static_assert(std::is_base_of_v<island::IslandBuilding, T>, "a building tutorial is about a park building");

 public:
  using Tutorial::Tutorial;

  T* Building() const { return _building; }

  // The base's condition and, only when it holds, the search (which picks or drops the building).
  bool CanBegin() override { return Tutorial::CanBegin() && FindBuilding(); }

  void Begin() override {
    Tutorial::Begin();
    if (!IsRunning()) return;
    if (_building == nullptr) Stop();
  }

 protected:
  void SetHeldBuilding(T* building) { Hold(building); }

  void Deinitialize() override {
    if (_building != nullptr) Release();
    _buildingRemoved.Reset();
    Tutorial::Deinitialize();
  }

  void OnIslandChanged(island::Island* island) override {
    _buildingRemoved.Reset();
    if (_building != nullptr) Release();
    Tutorial::OnIslandChanged(island);
    if (!FindBuilding()) {
      Stop();
      return;
    }
    if (island::Island* current = CurrentIsland()) {
      _buildingRemoved = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>(
          current->BuildingRemovedEvent, {this, &BuildingTutorial::OnBuildingRemoved});
    }
  }

  virtual void OnBuildingRemoved(island::IslandBuilding& building, foundation::IslandId) {
    if (_heldTile == nullptr || _heldTile != static_cast<island::GridTile*>(&building)) return;
    Hold(nullptr);
    if (FindBuilding()) {
      StateChangedEvent.Raise();
    } else {
      Stop();
    }
  }

  virtual bool BuildingPredicate(T& building) = 0;
  // The building is let go (it is forgotten right after); a subclass drops what it follows of it.
  virtual void ReleaseBuilding() {}
  // Picks the first accepted building of the current island when none is held.
  virtual void SetBuilding() {
    island::Island* current = IslandsManager().CurrentIsland();
    if (current == nullptr || _building != nullptr) return;
    for (int32_t i = 0; i < current->BuildingCount(); ++i) {
      auto* typed = dynamic_cast<T*>(current->GetBuilding(i));
      if (typed != nullptr && BuildingPredicate(*typed)) {
        Hold(typed);
        return;
      }
    }
  }

  // Searches afresh: the step is shown again on the building found, or the run stops.
  void EvaluateBuilding() {
    Hold(nullptr);
    if (FindBuilding()) {
      StateChangedEvent.Raise();
    } else {
      Stop();
    }
  }

 private:
  void Hold(T* building) {
    _building = building;
    _heldTile = building;
  }
  // The subclass lets go only of a building that still stands on an island; one that left
  // unfollowed (picked by CanBegin) may be gone.
  void Release() {
    if (StandsOnAnIsland()) ReleaseBuilding();
    Hold(nullptr);
  }
  bool StandsOnAnIsland() const {
    for (const auto& island : IslandsManager().Islands())
      if (StandsOn(*island)) return true;
    return false;
  }
  // Compares addresses only: a held building that left the island may be gone.
  bool StandsOn(const island::Island& island) const {
    for (int32_t i = 0; i < island.BuildingCount(); ++i)
      if (island.GetBuilding(i) == _heldTile) return true;
    return false;
  }
  bool FindBuilding() {
    island::Island* current = IslandsManager().CurrentIsland();
    if (current == nullptr) {
      Hold(nullptr);
    } else if (_building != nullptr && (!StandsOn(*current) || !BuildingPredicate(*_building))) {
      Hold(nullptr);
    }
    SetBuilding();
    return _building != nullptr;
  }

  T* _building = nullptr;
  // The held building as the island lists it.
  const island::GridTile* _heldTile = nullptr;
  host::EventSubscription<island::IslandBuilding&, foundation::IslandId> _buildingRemoved;
};

}  // namespace fernwake::tutorials
