/*
 * Answers breeding's questions about the park by wrapping habitats and breeding centers in small
 * views and handing out pointers to them. The finders ask the islands manager, and FindHabitat
 * also the warehouse, then reuse the view that already stands for the building or make one. Each
 * finder first drops the views whose building is gone, so a pointer from an earlier query may
 * dangle once its building has died. Holders therefore keep the view's Lifetime and check it
 * before they read. Island events reach listeners as one plain notice without details.
 */
#include "habitats/breeding/islands_breeding_park.h"

#include <algorithm>

namespace fernwake::habitats {

// Most getters forward straight to the building without a check, so a caller must find Lifetime
// unexpired before using them; Building and Shows test it themselves.
class IslandsBreedingPark::HabitatView final : public IBreedingHabitat {
 public:
  explicit HabitatView(HabitatBuilding& habitat) : _habitat(habitat), _alive(habitat.Lifetime()) {}

  // The address alone is not enough: a new building can be allocated where a destroyed one stood,
  // and the old view's reference would then match it.
  bool Shows(const HabitatBuilding& habitat) const { return &_habitat == &habitat && !Expired(); }
  bool Expired() const { return _alive.expired(); }

  island::BuildingState State() const override { return _habitat.State(); }
  const app::UpspeedableProcessBase* ConstructionUpspeedableProcess() const override {
    return _habitat.ConstructionUpspeedableProcess();
  }
  // Called through the interface so that name lookup finds its AnimalSlots rather than one that
  // HabitatBuilding may declare itself.
  std::vector<island::IHabitatAnimalSlot*> AnimalSlots() const override {
    return static_cast<const island::IHabitatBuilding&>(_habitat).AnimalSlots();
  }
  const std::string& UniqueIdentifier() const override { return _habitat.UniqueIdentifier(); }
  foundation::AnimalType AnimalType() const override { return _habitat.AnimalType(); }
  HabitatAnimalSlot* TryGetHabitatAnimal(foundation::AnimalAge age, foundation::AnimalGender gender) const override {
    return _habitat.TryGetHabitatAnimal(age, gender);
  }
  bool CanBreedAnimal(foundation::AnimalGender gender) const override { return _habitat.CanBreedAnimal(gender); }
  HabitatBuilding* Building() const override { return Expired() ? nullptr : &_habitat; }
  std::weak_ptr<const void> Lifetime() const override { return _alive; }

 private:
  HabitatBuilding& _habitat;
  std::weak_ptr<const void> _alive;
};

// Unlike the habitat view this one holds state: the last suspension status it told, so that
// repeated pushes from the center can be filtered.
class IslandsBreedingPark::CenterView final : public IBreedingCenter {
 public:
  explicit CenterView(buildings::BreedingCenterBuilding& center)
      : _center(center), _alive(center.Lifetime()), _suspended(center.IsSuspended()) {
    // The callback captures this, which stays valid because the park holds each view through a
    // unique_ptr: growth of the vector moves the pointer, not the view.
    _statusUpdated = host::EventSubscription<>::WhileAlive(_alive, center.SuspensionStatusUpdatedEvent,
                                                           [this] { OnSuspensionStatusUpdated(); });
  }

  bool Shows(const buildings::BreedingCenterBuilding& center) const { return &_center == &center && !Expired(); }
  bool Expired() const { return _alive.expired(); }

  // Once the center is gone this reads as not suspended, and HasBuildingView as false, without
  // touching the dead reference.
  bool IsSuspended() const override { return !Expired() && _center.IsSuspended(); }
  bool HasBuildingView() const override { return !Expired() && _center.BuildingView() != nullptr; }
  host::Event<>& SuspensionChangedEvent() override { return _suspensionChanged; }
  std::weak_ptr<const void> Lifetime() const override { return _alive; }

 private:
  // The status is pushed on every state or module change; only a real change is told.
  void OnSuspensionStatusUpdated() {
    const bool suspended = _center.IsSuspended();
    if (suspended == _suspended) return;
    // Stored before the event is raised, so a listener that triggers another push does not get the
    // same change twice. With false stored, the pushes false, true, true raise one event, at the
    // first true.
    _suspended = suspended;
    _suspensionChanged.Raise();
  }

  buildings::BreedingCenterBuilding& _center;
  std::weak_ptr<const void> _alive;
  bool _suspended;
  host::Event<> _suspensionChanged;
  host::EventSubscription<> _statusUpdated;
};

IslandsBreedingPark::IslandsBreedingPark(island::IslandsManager& islands, buildings::BuildingWarehouseManager& warehouse)
    : _islands(islands), _warehouse(warehouse) {
  // The building and the island id are dropped here: a listener learns only that something changed
  // and has to query the park again.
  _added = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>::WhileAlive(
      islands.Lifetime(), islands.BuildingAddedEvent,
      [this](island::IslandBuilding&, foundation::IslandId) { OnBuildingsChanged(); });
  _removed = host::EventSubscription<island::IslandBuilding&, foundation::IslandId>::WhileAlive(
      islands.Lifetime(), islands.BuildingRemovedEvent,
      [this](island::IslandBuilding&, foundation::IslandId) { OnBuildingsChanged(); });
  _islandChanged = host::EventSubscription<island::Island*>::WhileAlive(
      islands.Lifetime(), islands.IslandChangedEvent, [this](island::Island*) { OnBuildingsChanged(); });
}

IslandsBreedingPark::~IslandsBreedingPark() = default;

void IslandsBreedingPark::DropExpiredViews() {
  // Only views of buildings that are gone: a holder of any other view may still read it.
  std::erase_if(_habitatViews, [](const std::unique_ptr<HabitatView>& view) { return view->Expired(); });
  std::erase_if(_centerViews, [](const std::unique_ptr<CenterView>& view) { return view->Expired(); });
}

// Gives the same view for the same living building, so pointers handed out by separate queries can
// be compared.
IBreedingHabitat& IslandsBreedingPark::ViewOf(HabitatBuilding& habitat) {
  for (const auto& view : _habitatViews)
    if (view->Shows(habitat)) return *view;
  return *_habitatViews.emplace_back(std::make_unique<HabitatView>(habitat));
}

IBreedingCenter* IslandsBreedingPark::FindBreedingCenter() {
  DropExpiredViews();
  island::Island* island = _islands.CurrentIsland();
  if (island == nullptr) return nullptr;
  const std::vector<buildings::BreedingCenterBuilding*> centers =
      island->FindBuildingsOfType<buildings::BreedingCenterBuilding>();
  if (centers.empty()) return nullptr;
  // Only the first center found on the island counts; any further ones get no view here.
  for (const auto& view : _centerViews)
    if (view->Shows(*centers.front())) return view.get();
  return _centerViews.emplace_back(std::make_unique<CenterView>(*centers.front())).get();
}

std::vector<IBreedingHabitat*> IslandsBreedingPark::CurrentIslandHabitats() {
  DropExpiredViews();
  std::vector<IBreedingHabitat*> habitats;
  if (island::Island* island = _islands.CurrentIsland()) {
    for (HabitatBuilding* habitat : island->FindBuildingsOfType<HabitatBuilding>()) habitats.push_back(&ViewOf(*habitat));
  }
  return habitats;
}

// Placed buildings are searched before stored ones, across all islands and not just the current
// one. Null means that neither place holds the identifier now.
IBreedingHabitat* IslandsBreedingPark::FindHabitat(std::string_view uniqueIdentifier) {
  DropExpiredViews();
  for (HabitatBuilding* habitat : _islands.FindAllBuildingsOfType<HabitatBuilding>())
    if (habitat->UniqueIdentifier() == uniqueIdentifier) return &ViewOf(*habitat);
  for (const auto& slot : _warehouse.Slots()) {
    // The cast gives null for a slot without a building as well as for a building of another kind,
    // so both are passed over.
    auto* habitat = dynamic_cast<HabitatBuilding*>(slot->Building());
    if (habitat != nullptr && habitat->UniqueIdentifier() == uniqueIdentifier) return &ViewOf(*habitat);
  }
  return nullptr;
}

}  // namespace fernwake::habitats
