#pragma once
// One 8 × 8 block of an island's land. It starts locked, becomes buyable once an open neighbour
// holds buildable land, is paid for with cash and shovels (then opens after a timer on the
// Expansion clock, holding one crane meanwhile), with gold, or with the instant gold price, and
// finally opens by a tap on its buy sign. While buyable or opening it carries the buy sign and,
// when its setup says so, a treasure chest.
//
// Prices follow the expansion record the purchase count selects, the share of the block that is
// land, the balance multipliers and the gold-cost counter; a running Emergency Expansions event
// discounts the cash and shovel prices and the timer.
//
// Saved on the block's own node: "UniqueIdentifier", "State", "UnlockUpspeedableProcess" (the
// timer, when there is one), and at once as they change "BuySignIndex", "ChestIndex" ("U", "V")
// and "PlacedChest". The node comes from the save: an unknown state reads as Locked and a block
// saved as opening without its timer is waiting for its tap, both logged.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/processes/upspeedable_process.h"
#include "app/records/gold_cost_buckets.h"
#include "app/records/grid_tile_properties.h"
#include "app/records/multiplier_properties.h"
#include "economy/prices/modifiable_currency.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/grid/grid_coordinates.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/time/event_query.h"
#include "foundation/time/timing.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "host/core/lifetime.h"
#include "host/routines/routine.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island_setup.h"
#include "island/isometric_grid.h"
#include "island/ports/expansion_tiles.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::island {

// Stored as its number.
enum class ExpansionBlockUnlockState : int32_t { Locked = 0, CanUnlock = 1, Unlocking = 2, WaitingToFinish = 3, Unlocked = 4 };

// The services every block of an island shares; each must outlive the blocks. The builder may be
// none (no sign or chest is placed then), and so may the event querier (no discount applies).
struct ExpansionBlockServices {
  const app::MultiplierProperties& Multipliers;
  IsometricGrid& Grid;
  ExpansionRequirementManager& Requirements;
  IBuildingBuilder* Builder;
  economy::GameStats& GameStats;
  app::GameEventSequenceManager& Steps;
  const app::ExpansionSignProperties& SignProperties;
  const app::ExpansionChestProperties& ChestProperties;
  app::PopupManager& PopupManager;
  const foundation::Timing& Timing;
  economy::GameState& GameState;
  const app::GoldCostBucketsProperties& GoldCostBuckets;
  CraneManager& Cranes;
  foundation::RoutineRunner& Runner;
  foundation::EventQuerier* EventQuerier;
};

class ExpansionBlock {
 public:
  static constexpr const char* UniqueIdentifierKey = "UniqueIdentifier";
  static constexpr const char* StateKey = "State";
  static constexpr const char* UnlockUpspeedableProcessKey = "UnlockUpspeedableProcess";
  static constexpr const char* BuySignIndexKey = "BuySignIndex";
  static constexpr const char* ChestIndexKey = "ChestIndex";
  static constexpr const char* PlacedChestKey = "PlacedChest";
  static constexpr const char* AlreadyUnlockingMessage = "Block already unlocked or unlocking";

  using DiscountType = foundation::EmergencyExpansionsDiscountType;
  using BlockHandler = host::Event<ExpansionBlock&>;

  ExpansionBlock(persistence::StorageDictionary storage, const ExpansionBlockServices& services,
                 const IslandSetupExpansion& entry, foundation::GridIndex origin, foundation::GridSize size,
                 foundation::IslandId islandId);
  ~ExpansionBlock();
  ExpansionBlock(const ExpansionBlock&) = delete;
  ExpansionBlock& operator=(const ExpansionBlock&) = delete;

  // ---- prices (computed on first use, again by CheckCost when the purchase count moved). A popup
  // that shows a price may lock it.
  economy::ModifiableCurrency& CashPrice();
  economy::ModifiableCurrency& GoldPrice();
  economy::ModifiableCurrency& ShovelPrice();
  const app::Currency& InstantUnlockGoldPrice() const { return _instantUnlockGoldPrice; }
  int32_t AppealLevelRequired() const { return _appealLevelRequired; }
  // The base duration after a running TimerDuration discount, read fresh each time.
  int32_t UnlockTimeSeconds();
  void CheckCost();

  // ---- state
  void UpdateBlock(bool areNeighboursUnlocked);
  // The tap of the sign, the chest and buyable land: true when it did something.
  bool OnPressed(const std::shared_ptr<app::PopupSequence>& sequence);
  void OpenBuyExpansionPopup(const std::shared_ptr<app::PopupSequence>& sequence);
  // Pays (with any crane hire) and starts opening; unlockSuccessful runs after a start. A block no
  // longer buyable when the payment would be made spends nothing; one refused after payment (a
  // late callback) gets its currencies back, logged.
  void TryUnlock(const app::Currencies& toSpend, bool instant, const std::shared_ptr<app::PopupSequence>& parentSequence,
                 std::function<void()> unlockSuccessful);
  bool StartUnlocking(const app::Currencies& spent, bool instant);
  void Unlock();

  // ---- geometry and tiles
  int32_t U() const { return _u; }
  int32_t V() const { return _v; }
  foundation::GridIndex Origin() const { return _origin; }
  foundation::GridSize Size() const { return _size; }
  foundation::GridArea Area() const {
    return {foundation::GridIndex(_origin.u + _size.u - 1, _origin.v + _size.v - 1), _size};
  }
  int32_t SceneryAmount() const { return _sceneryAmount; }
  const std::vector<foundation::GridIndex>& AvailableIndices() const { return _availableIndices; }
  bool IsAvailableIndex(foundation::GridIndex index) const;
  ExpansionBlockUnlockState State() const { return _state; }
  const std::string& UniqueIdentifier() const { return _uid; }
  const std::shared_ptr<app::UpspeedableProcessBase>& UnlockUpspeedableProcess() const { return _process; }
  const std::shared_ptr<foundation::IEventQuery<foundation::EventBase>>& AnyActiveEventQuery() const {
    return _anyActiveEventQuery;
  }
  // The query of the running discount of that type; none without an event querier.
  std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> EmergencyExpansionsEventQuery(
      DiscountType type) const;
  IslandExpansionSign* BuySign();
  IslandExpansionChest* Chest();
  bool ShouldContainChest() const { return _shouldPlaceChest; }
  bool PlacedChest() const;
  // Whether a cell's surface is a member of the set (a None cell matches only the empty set).
  bool ContainsSurfaceType(foundation::SurfaceType set) const;
  int32_t NumberOfUnlockedElements() const { return _availableElements; }
  int32_t NumberOfUsedElements() const;

  persistence::StorageDictionary Serialize();
  std::string ToString() const;

  BlockHandler StartUnlockingEvent;
  BlockHandler WaitingToFinishEvent;
  BlockHandler UnlockedEvent;
  // (block, canUnlock)
  host::Event<ExpansionBlock&, bool> CanUnlockChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  void ComputePrices();
  foundation::decimal EventMultiplier(DiscountType type) const;
  void StartUnlockRoutine();
  host::Routine UnlockRoutine(std::shared_ptr<app::UpspeedableProcessBase> process);
  bool CanStartUnlocking() const;
  void UpdateBuySign();
  void UpdateChest();
  bool CarriesTiles() const;
  bool TryPlaceTile(const app::SpecialGridTileProperties& properties, foundation::GridIndex index, IGridObject*& tile);
  template <class T>
  T* TileAt(const char* key);
  void StoreIndex(const char* key, const IGridObject* tile);
  const foundation::IBaseTimeGroup* ExpansionTimeGroup() const;

  persistence::StorageDictionary _storage;
  ExpansionBlockServices _services;
  int32_t _u;
  int32_t _v;
  foundation::GridIndex _origin;
  foundation::GridSize _size;
  bool _initiallyUnlocked;
  bool _automaticUnlock;
  bool _shouldPlaceChest;
  int32_t _sceneryAmount;
  foundation::IslandId _islandId;
  std::string _uid;
  std::vector<foundation::GridIndex> _availableIndices;
  int32_t _availableElements = 0;
  ExpansionBlockUnlockState _state = ExpansionBlockUnlockState::Locked;

  std::optional<economy::ModifiableCurrency> _cashPrice;
  std::optional<economy::ModifiableCurrency> _goldPrice;
  std::optional<economy::ModifiableCurrency> _shovelPrice;
  app::Currency _instantUnlockGoldPrice{"", 0};
  int32_t _appealLevelRequired = 0;
  std::optional<int32_t> _baseUnlockSeconds;
  int32_t _positionInRequirementsList = 0;

  std::shared_ptr<app::UpspeedableProcessBase> _process;
  std::optional<host::Routine> _unlockRoutine;
  // By discount type (1 to 3).
  std::array<std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>>, 4> _eventQueries;
  std::shared_ptr<foundation::IEventQuery<foundation::EventBase>> _anyActiveEventQuery;
  host::LifetimeToken _lifetime;
};

}  // namespace fernwake::island
