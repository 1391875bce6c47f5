/*
 * Runs one expansion block from locked to unlocked: it prices the block, takes payment, runs the
 * opening timer and keeps the sign and chest that stand on it. UpdateBlock makes the block
 * buyable, TryUnlock pays and calls StartUnlocking, and UnlockRoutine waits for the timer and
 * leaves the block waiting for a tap, which ends in Unlock. State, timer, routine and the crane
 * booked under the block's identifier must change together, so a block outside Unlocking holds no
 * timer. Prices are cached and follow the position in the requirements list. Tiles are remembered
 * only by grid index and looked up again on each use.
 */
#include "island/expansions/expansion_block.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <utility>
#include <vector>

#include "app/device/record_reads.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/math/guid.h"
#include "host/math/random.h"
#include "island/requests/expansion_popup_requests.h"

namespace fernwake::island {

using foundation::decimal;
using foundation::GridIndex;
using UnlockState = ExpansionBlockUnlockState;

namespace {

constexpr const char* Owner = "ExpansionBlock";
// The floor applies before the multiplier and the rounding, so a multiplier below 1 can still
// bring the final price under it.
constexpr int64_t MinimumCashCost = 50000;

// A missing node gives no index, while a node lacking a coordinate gives -1 for it, which TileAt
// then rejects as out of bounds.
std::optional<GridIndex> ReadIndex(const persistence::StorageDictionary& node, const char* key) {
  const auto child = app::records::OptionalChild(node, key, Owner);
  if (!child) return std::nullopt;
  return GridIndex(app::records::Read<int32_t>(*child, GridIndex::UKey, -1, Owner),
                   app::records::Read<int32_t>(*child, GridIndex::VKey, -1, Owner));
}

// An amount too large for 64 bits is logged and pinned to the nearest limit instead of letting the
// exception escape into price computation.
int64_t ToAmount(const decimal& value) {
  try {
    return value.ToInt64();
  } catch (const std::overflow_error&) {
    host::EngineLog::Error(std::string(Owner) + ": price " + value.ToString() + " is beyond any amount.");
    return value.IsNegative() ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
  }
}

const char* StateName(UnlockState state) {
  switch (state) {
    case UnlockState::Locked: return "Locked";
    case UnlockState::CanUnlock: return "CanUnlock";
    case UnlockState::Unlocking: return "Unlocking";
    case UnlockState::WaitingToFinish: return "WaitingToFinish";
    case UnlockState::Unlocked: return "Unlocked";
  }
  return "Locked";
}

// The cash price keeps three significant digits, the last one 0 or 5.
int64_t RoundCashPrice(const decimal& c) {
  // The logarithm below needs a positive number, so free or negative prices end here.
  if (c <= decimal(0)) return 0;
  // Finds the power of ten of the third digit. For 123456 the logarithm floors to 5, giving
  // exponent 3 and a step of 5000.
  const double exponent = std::floor(std::log10(c.ToDouble())) - 2;
  const decimal step = decimal::FromDouble(5 * std::pow(10.0, exponent));
  // Always rounds up to a whole step: 123456 / 5000 is 24.69, so 25 steps give 125000.
  return ToAmount(step * decimal::Ceiling(c / step));
}

}  // namespace

ExpansionBlock::ExpansionBlock(persistence::StorageDictionary storage, const ExpansionBlockServices& services,
                               const IslandSetupExpansion& entry, GridIndex origin, foundation::GridSize size,
                               foundation::IslandId islandId)
    : _storage(std::move(storage)),
      _services(services),
      _u(entry.Index.x),
      _v(entry.Index.y),
      _origin(origin),
      _size(size),
      _initiallyUnlocked(entry.InitiallyUnlocked),
      _automaticUnlock(entry.AutomaticallyUnlocked),
      _shouldPlaceChest(entry.HasExpansionChest && !entry.InitiallyUnlocked),
      _sceneryAmount(entry.SceneryItemCount),
      _islandId(islandId) {
  // Without a querier the queries stay null, which EventMultiplier reads as a multiplier of 1.
  if (auto* querier = _services.EventQuerier) {
    for (DiscountType type : {DiscountType::TimerDuration, DiscountType::ShovelCost, DiscountType::CashCost})
      _eventQueries[static_cast<size_t>(type)] = querier->GetEmergencyExpansionsEventByDiscountType(type);
    _anyActiveEventQuery = querier->GetActiveEventQuery(foundation::EventType::EmergencyExpansions);
  }
  _uid = app::records::ReadText(_storage, UniqueIdentifierKey, "", Owner);
  // The identifier is also the key of the block's crane job, so it has to survive saving; a new
  // one is made only when none was stored.
  if (_uid.empty()) _uid = host::NewGuid();
  if (const auto timer = app::records::OptionalChild(_storage, UnlockUpspeedableProcessKey, Owner)) {
    // The restored timer runs on the Expansion time group, the same one StartUnlocking uses, so
    // its saved times keep their meaning.
    _process = std::make_shared<app::CustomUpspeedableProcess>(*timer, _services.Timing, _services.GameState,
                                                               _services.GoldCostBuckets.ExpansionUnlockBuckets(),
                                                               ExpansionTimeGroup());
  }
  const int32_t stored = app::records::Read<int32_t>(_storage, StateKey, 0, Owner);
  // The range is checked before the cast, so a damaged save cannot produce a state outside the
  // enum.
  if (stored < static_cast<int32_t>(UnlockState::Locked) || stored > static_cast<int32_t>(UnlockState::Unlocked)) {
    host::EngineLog::Error(ToString() + ": unknown state " + std::to_string(stored) + ", read as Locked.");
  } else {
    _state = static_cast<UnlockState>(stored);
  }
  // State and timer are read separately and may disagree. The two branches restore the rule that a
  // timer exists exactly while the block is Unlocking.
  if (_state == UnlockState::Unlocking && !_process) {
    // Nothing would ever end the opening: the block waits for its tap instead.
    host::EngineLog::Error(ToString() + ": saved as Unlocking without its timer, now WaitingToFinish.");
    _state = UnlockState::WaitingToFinish;
    // The opening counts as over, so the crane booked for it is released here; no routine will run
    // to do it.
    _services.Cranes.FinishTracking(_uid);
  } else if (_state != UnlockState::Unlocking && _process) {
    host::EngineLog::Error(ToString() + ": a timer saved outside Unlocking is dropped.");
    _process.reset();
  }
  const foundation::GridSize gridSize = _services.Grid.Size();
  for (int32_t u = _origin.u; u < _origin.u + _size.u; ++u) {
    for (int32_t v = _origin.v; v < _origin.v + _size.v; ++v) {
      // Cells off the grid or without a surface are left out. Their share lowers the prices, and
      // neither sign nor chest is tried there.
      if (u < 0 || v < 0 || u >= gridSize.u || v >= gridSize.v) continue;
      if (_services.Grid.GetSurfaceType(u, v) == foundation::SurfaceType::None) continue;
      _availableIndices.emplace_back(u, v);
    }
  }
  _availableElements = static_cast<int32_t>(_availableIndices.size());
  // Resumes the wait for a saved opening, after the state and timer have been reconciled.
  if (_process) StartUnlockRoutine();
}

ExpansionBlock::~ExpansionBlock() {
  // The routine works on this object's members, so it must not be resumed after the block is gone.
  if (_unlockRoutine) _services.Runner.StopRoutine(*_unlockRoutine);
}

const foundation::IBaseTimeGroup* ExpansionBlock::ExpansionTimeGroup() const {
  return _services.Timing.GetEventTimeGroup(foundation::DeltaTimeType::Game, foundation::EventTimeGroupType::Expansion);
}

// ---- prices

std::shared_ptr<foundation::IEventQuery<foundation::EmergencyExpansionsEvent>> ExpansionBlock::EmergencyExpansionsEventQuery(
    DiscountType type) const {
  const auto index = static_cast<size_t>(type);
  // A type beyond the array gets null rather than an access past its end.
  return index < _eventQueries.size() ? _eventQueries[index] : nullptr;
}

// The running event is asked on each call, so the multiplier returns to 1 as soon as no event is
// active.
decimal ExpansionBlock::EventMultiplier(DiscountType type) const {
  const auto& query = _eventQueries[static_cast<size_t>(type)];
  const auto* event = query ? query->ActiveEvent() : nullptr;
  return event ? event->Specs().GetMultiplier(type) : decimal(1);
}

void ExpansionBlock::ComputePrices() {
  using foundation::MultiplierType;
  const auto& requirements = _services.Requirements;
  // Remembers which list position these prices belong to; CheckCost compares it to see whether
  // they are out of date.
  _positionInRequirementsList = requirements.CurrentPosition();
  const app::ExpansionProperties* record = requirements.GetExpansionProperties();
  const int64_t cashCost = record ? record->CashCost() : 0;
  const int32_t shovelCost = record ? record->ShovelCost() : 0;
  const auto& m = _services.Multipliers;
  // The usable share of the block scales its prices: 48 usable cells of 64 give 0.75. The area is
  // multiplied in 64 bits.
  const decimal f = decimal(_availableElements) / decimal(int64_t{_size.u} * _size.v);

  // With a share of 0.75, a listed cost of 100000 becomes 75000, while 40000 becomes 30000 and is
  // lifted to the floor of 50000. The multiplier comes after that.
  const decimal c = std::max(decimal(MinimumCashCost), decimal(cashCost) * f) * m.GetMultiplier(MultiplierType::ExpansionCashCost);
  const int64_t cash = RoundCashPrice(c);

  // Each counter step is worth 5 gold: counter 0 gives 25 and counter 4 gives 45. From -3
  // downwards the result stays at 10.
  const int64_t counterCost = std::max<int64_t>(10, 5 * int64_t{requirements.GoldCostCounter()} + 25);
  // Dividing by 5, rounding up and multiplying back gives a multiple of 5. At counter 4, share
  // 0.75 and multiplier 1, 33.75 becomes 7 fives, or 35.
  const int64_t gold = 5 * ToAmount(decimal::Ceiling(f * decimal(counterCost) *
                                                      m.GetMultiplier(MultiplierType::ExpansionGoldCost) / decimal(5)));
  // Rounds up to whole shovels: 5 shovels at a share of 0.75 and multiplier 1 make 3.75, so the
  // price is 4.
  const int64_t shovel =
      ToAmount(decimal::Ceiling(decimal(shovelCost) * m.GetMultiplier(MultiplierType::ExpansionShovelCost) * f));

  // Event discounts are attached to the price as effectors rather than multiplied in. Cash and
  // shovels get one when there is a querier; gold gets none.
  auto discount = [this](DiscountType type) {
    economy::ModifiableCurrency::Effectors effectors;
    if (_services.EventQuerier)
      effectors.push_back(
          std::make_unique<economy::ExpansionDiscountCurrencyModificationEffector>(*_services.EventQuerier, type));
    return effectors;
  };
  _cashPrice.emplace(app::Currency::CashCurrency(cash), discount(DiscountType::CashCost));
  _goldPrice.emplace(app::Currency::GoldCurrency(gold), economy::ModifiableCurrency::Effectors{});
  _shovelPrice.emplace(app::Currency::ShovelCurrency(shovel), discount(DiscountType::ShovelCost));

  _appealLevelRequired = record ? record->AppealLevelRequired() : 0;
  // Must be set before UnlockTimeSeconds is called below: without a base time that method calls
  // ComputePrices, and the two would recurse without end.
  _baseUnlockSeconds = record ? record->UnlockTimeSeconds() : 0;
  // Based on the time after any event discount, so a shorter opening is also cheaper to skip. The
  // share of usable cells is applied afterwards.
  const int64_t g = _services.GoldCostBuckets.ExpansionUnlockBuckets().GetGoldCostForSeconds(
      UnlockTimeSeconds(), MultiplierType::ExpansionInstantGoldCost);
  _instantUnlockGoldPrice = app::Currency::GoldCurrency(ToAmount(decimal::Ceiling(decimal(g) * f)));
}

economy::ModifiableCurrency& ExpansionBlock::CashPrice() {
  // Computes the whole set of prices on first use. It does not notice a moved requirements
  // position; CheckCost does that.
  if (!_cashPrice) ComputePrices();
  return *_cashPrice;
}

economy::ModifiableCurrency& ExpansionBlock::GoldPrice() {
  if (!_goldPrice) ComputePrices();
  return *_goldPrice;
}

economy::ModifiableCurrency& ExpansionBlock::ShovelPrice() {
  if (!_shovelPrice) ComputePrices();
  return *_shovelPrice;
}

int32_t ExpansionBlock::UnlockTimeSeconds() {
  if (!_baseUnlockSeconds) ComputePrices();
  // Only the base time is cached; the event multiplier is applied on each call. A base of 3601
  // seconds at 0.5 gives 1800.5, rounded up to 1801.
  const decimal seconds = decimal::Ceiling(decimal(*_baseUnlockSeconds) * EventMultiplier(DiscountType::TimerDuration));
  return static_cast<int32_t>(std::clamp<int64_t>(ToAmount(seconds), std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

void ExpansionBlock::CheckCost() {
  // Recomputes when the requirements have moved on since the last time, for example after another
  // block was bought.
  if (!_cashPrice || _positionInRequirementsList != _services.Requirements.CurrentPosition()) ComputePrices();
}

// ---- state

void ExpansionBlock::UpdateBlock(bool areNeighboursUnlocked) {
  // Only a Locked block advances here, so repeated calls do not raise the event again or disturb
  // an opening under way.
  if (_state == UnlockState::Locked && (areNeighboursUnlocked || _initiallyUnlocked)) {
    _state = UnlockState::CanUnlock;
    CanUnlockChangedEvent.Raise(*this, true);
    // These blocks open without payment, timer or crane: Unlock is called straight from CanUnlock.
    if (_automaticUnlock || _initiallyUnlocked) Unlock();
  }
  // Done in every state, so a sign or chest that found no room earlier gets another try at each
  // update.
  UpdateBuySign();
  UpdateChest();
}

// The result tells whether the press was used: false for locked and unlocked blocks, which have
// nothing to offer.
bool ExpansionBlock::OnPressed(const std::shared_ptr<app::PopupSequence>& sequence) {
  switch (_state) {
    case UnlockState::WaitingToFinish:
      Unlock();
      return true;
    case UnlockState::Unlocking:
      if (!_process) return false;
      _services.PopupManager.RequestInSequence(sequence, std::make_shared<SpeedupExpansionPopupRequest>(_process));
      return true;
    case UnlockState::CanUnlock:
      OpenBuyExpansionPopup(sequence);
      return true;
    default:
      return false;
  }
}

void ExpansionBlock::OpenBuyExpansionPopup(const std::shared_ptr<app::PopupSequence>& sequence) {
  if (_state != UnlockState::CanUnlock) return;
  // Brings the prices up to date before the popup is built on this block.
  CheckCost();
  // The popup gets the block's lifetime along with the reference, as it can stay open longer than
  // the block exists.
  auto request = std::make_shared<BuyExpansionPopupRequest>(*this, Lifetime());
  if (sequence) {
    _services.PopupManager.RequestInSequence(sequence, std::move(request));
  } else {
    _services.PopupManager.RequestInActiveSequence(std::move(request));
  }
}

// Both conditions are needed to keep a block from being paid for twice; it is tested on request,
// on the crane answer and again at the start.
bool ExpansionBlock::CanStartUnlocking() const { return _state == UnlockState::CanUnlock && !_process; }

void ExpansionBlock::TryUnlock(const app::Currencies& toSpend, bool instant,
                               const std::shared_ptr<app::PopupSequence>& parentSequence,
                               std::function<void()> unlockSuccessful) {
  if (!CanStartUnlocking()) {
    host::EngineLog::Warning(std::string(AlreadyUnlockingMessage) + ": " + ToString());
    return;
  }
  // Holds everything that must wait for a crane. It takes copies of the currencies and flags,
  // because it may run long after this call has returned.
  auto action = [this, alive = Lifetime(), toSpend, instant,
                 unlockSuccessful = std::move(unlockSuccessful)](const app::Currency& hireCost) {
    if (alive.expired()) return;
    // The crane popup may answer late, after another payment started the block.
    if (!CanStartUnlocking()) {
      host::EngineLog::Warning(std::string(AlreadyUnlockingMessage) + ": " + ToString());
      return;
    }
    economy::GameState::SpendList spendList{{foundation::CurrenciesSpentReason::Expansion, toSpend}};
    // An invalid currency means a crane was free or bought, so only a valid, positive cost is
    // added to the bill.
    const bool hired = hireCost.IsValid() && hireCost.Value() > 0;
    if (hired) spendList.emplace_back(foundation::CurrenciesSpentReason::CraneHire, app::Currencies{hireCost});
    // Block and hire are paid in one call, and a failed payment returns before any state has
    // changed.
    if (!_services.GameState.SpendCurrencies(spendList, 0, false)) return;
    if (!StartUnlocking(toSpend, instant)) {
      host::EngineLog::Error(ToString() + ": refused after payment; the currencies are given back.");
      // Gives back both parts of the payment, so a refused start costs the player nothing.
      _services.GameState.EarnCurrencies(toSpend, foundation::CurrenciesEarnedReason::Unknown);
      if (hired) _services.GameState.EarnCurrencies(hireCost, foundation::CurrenciesEarnedReason::Unknown);
      return;
    }
    if (unlockSuccessful) unlockSuccessful();
  };
  if (instant) {
    // An instant opening occupies no crane, so the check is skipped and the action runs before
    // TryUnlock returns.
    action(app::Currency::Invalid());
  } else {
    // Asks for 1 crane, matching the 1 that StartUnlocking books. No cancel action is passed:
    // declining leaves the block buyable and nothing spent.
    _services.Cranes.CheckCraneAvailable(std::move(action), nullptr, 1, parentSequence);
  }
}

bool ExpansionBlock::StartUnlocking(const app::Currencies& spent, bool instant) {
  // Only a buyable block starts: a block waiting for its tap has been paid for already.
  if (!CanStartUnlocking()) {
    host::EngineLog::Warning(std::string(AlreadyUnlockingMessage) + ": " + ToString());
    return false;
  }
  _services.Requirements.OnExpansionPurchased();
  // The state changes before any event or log call, so a listener that tries to start the block
  // again is refused.
  _state = UnlockState::Unlocking;
  CanUnlockChangedEvent.Raise(*this, false);
  _services.Steps.LogExpansionBought(_origin, _islandId);
  _services.GameStats.Islands().ExpansionsPurchased(spent);
  // Paying with gold raises the counter and any other payment lowers it, which moves the base of
  // later gold prices by 5 per step.
  if (spent.GetValue("Gold") > 0) {
    _services.Requirements.IncrementGoldCostCounter();
  } else {
    _services.Requirements.DecrementGoldCostCounter();
  }
  // Goes straight to Unlocked: no timer is made, no crane is booked and StartUnlockingEvent is not
  // raised.
  if (instant) {
    Unlock();
    return true;
  }
  _process = std::make_shared<app::CustomUpspeedableProcess>(
      _services.Timing, _services.GameState, _services.GoldCostBuckets.ExpansionUnlockBuckets(), UnlockTimeSeconds(),
      foundation::CurrenciesSpentReason::Expansion, ExpansionTimeGroup());
  StartUnlockRoutine();
  // The end time was measured on the Expansion group, so the job is booked on that clock; on
  // another one the crane would be freed at the wrong moment.
  _services.Cranes.StartTracking(_uid, _process->EndTime(), 1, JobClock::Expansion);
  StartUnlockingEvent.Raise(*this);
  return true;
}

void ExpansionBlock::StartUnlockRoutine() {
  // At most one routine may wait for the block, so an earlier one is stopped before its handle is
  // overwritten.
  if (_unlockRoutine) _services.Runner.StopRoutine(*_unlockRoutine);
  _unlockRoutine = UnlockRoutine(_process);
  _services.Runner.StartRoutine(*_unlockRoutine);
}

host::Routine ExpansionBlock::UnlockRoutine(std::shared_ptr<app::UpspeedableProcessBase> process) {
  // Sleeps until the process ends. The routine holds its own pointer to it, so the process stays
  // alive even when the block lets go.
  co_yield std::static_pointer_cast<host::WaitObject>(process);
  // If the block has dropped or replaced the timer meanwhile, this routine is stale and must not
  // change the state.
  if (_process != process) co_return;
  _state = UnlockState::WaitingToFinish;
  // Needed even though the job's time has usually passed: the pool keeps the entry until it is
  // ended, and a sped-up opening frees its crane early.
  _services.Cranes.FinishTracking(_uid);
  WaitingToFinishEvent.Raise(*this);
  _process.reset();
  _unlockRoutine.reset();
}

void ExpansionBlock::Unlock() {
  if (_process) {
    // A timer with time left is cancelled; one that has run out needs no cancelling.
    if (_process->TimeLeft() > 0) _process->Cancel();
    // Only a block with a timer still has a crane booked; after the routine has finished, the
    // crane is already back.
    _services.Cranes.FinishTracking(_uid);
  }
  if (_unlockRoutine) {
    // Stopped so that it cannot later put an unlocked block back to WaitingToFinish.
    _services.Runner.StopRoutine(*_unlockRoutine);
    _unlockRoutine.reset();
  }
  _process.reset();
  _state = UnlockState::Unlocked;
  UnlockedEvent.Raise(*this);
  // The state is now Unlocked, so this call removes the sign. A chest is left standing.
  UpdateBuySign();
}

// ---- tiles

bool ExpansionBlock::CarriesTiles() const {
  // The sign stands through these three states, and a chest may be placed only in them.
  return _state == UnlockState::CanUnlock || _state == UnlockState::Unlocking || _state == UnlockState::WaitingToFinish;
}

void ExpansionBlock::StoreIndex(const char* key, const IGridObject* tile) {
  // No tile means the key is removed, so a stale index does not linger in the save.
  if (!tile) {
    _storage.Remove(key);
    return;
  }
  persistence::StorageDictionary index;
  index.Set(GridIndex::UKey, tile->Area().Index.u);
  index.Set(GridIndex::VKey, tile->Area().Index.v);
  _storage.Set(key, index);
}

template <class T>
T* ExpansionBlock::TileAt(const char* key) {
  // The saved index is only a hint. The grid decides what stands there now, and a tile of another
  // type counts as none.
  const std::optional<GridIndex> index = ReadIndex(_storage, key);
  if (!index || !_services.Grid.IsWithinBounds(*index)) return nullptr;
  T* tile = dynamic_cast<T*>(_services.Grid.FindGridObject(*index));
  // Writes back what was found: the tile's own index, or no key when the tile is gone.
  StoreIndex(key, tile);
  return tile;
}

IslandExpansionSign* ExpansionBlock::BuySign() { return TileAt<IslandExpansionSign>(BuySignIndexKey); }

IslandExpansionChest* ExpansionBlock::Chest() { return TileAt<IslandExpansionChest>(ChestIndexKey); }

// Stays true after the chest itself has gone, which keeps UpdateChest from placing a second one.
bool ExpansionBlock::PlacedChest() const { return app::records::Read<bool>(_storage, PlacedChestKey, false, Owner); }

bool ExpansionBlock::TryPlaceTile(const app::SpecialGridTileProperties& properties, GridIndex index,
                                  IGridObject*& tile) {
  tile = nullptr;
  const foundation::GridSize size = properties.Size();
  // Scenery gives way only where the tile will stand: a cell it cannot take (off the grid, the
  // wrong surface, a tile other than scenery) leaves every piece in place, or each load would clear
  // saved scenery for a tile that never comes and grow new pieces in its stead.
  if (!_services.Grid.IsWithinBounds(foundation::GridArea(index, size))) return false;
  std::vector<IslandScenery*> inTheWay;
  // A tile reaches from its index towards lower coordinates: size 2 at u = 5 covers 5 and 4.
  for (int32_t u = index.u; u > index.u - size.u; --u) {
    for (int32_t v = index.v; v > index.v - size.v; --v) {
      if (!_services.Grid.IsBuildable(u, v, properties.SurfaceType())) return false;
      IGridObject* object = _services.Grid.FindGridObject(u, v);
      if (!object) continue;
      auto* scenery = dynamic_cast<IslandScenery*>(object);
      if (!scenery) return false;
      // Scenery larger than one cell turns up several times, but must be destroyed only once.
      if (std::find(inTheWay.begin(), inTheWay.end(), scenery) == inTheWay.end()) inTheWay.push_back(scenery);
    }
  }
  // Runs only after every cell has passed, so a refusal above has destroyed nothing.
  for (IslandScenery* scenery : inTheWay) scenery->Destroy(0.0f);
  // Needs a builder; both callers check for one first. Success also requires that a tile was
  // really handed back.
  return _services.Builder->TryBuildSpecialGridTile(properties, index, false, tile) && tile;
}

void ExpansionBlock::UpdateBuySign() {
  if (!CarriesTiles()) {
    // Looked up through the grid, so a sign that is already gone is simply skipped.
    if (IslandExpansionSign* sign = BuySign()) sign->Destroy();
    _storage.Remove(BuySignIndexKey);
    return;
  }
  if (BuySign() || !_services.Builder || _availableIndices.empty()) return;
  // Sorts a copy, leaving the block's own list in grid order.
  std::vector<GridIndex> cells = _availableIndices;
  int32_t minU = cells[0].u, maxU = cells[0].u, minV = cells[0].v, maxV = cells[0].v;
  for (const GridIndex& cell : cells) {
    minU = std::min(minU, cell.u), maxU = std::max(maxU, cell.u);
    minV = std::min(minV, cell.v), maxV = std::max(maxV, cell.v);
  }
  // The centre of the usable cells, not of the whole block. Halves round down: cells 8 to 15 give
  // 8 + 7 / 2 = 11.
  const int64_t centreU = minU + (maxU - minU) / 2, centreV = minV + (maxV - minV) / 2;
  // The squared distance orders cells just as the true one would, with no square root.
  auto distance = [&](const GridIndex& cell) {
    return (cell.u - centreU) * (cell.u - centreU) + (cell.v - centreV) * (cell.v - centreV);
  };
  std::sort(cells.begin(), cells.end(), [&](const GridIndex& a, const GridIndex& b) { return distance(a) < distance(b); });
  // The cell nearest the centre that accepts the sign wins. If none does, the block stays without
  // a sign until the next update.
  for (const GridIndex& cell : cells) {
    IGridObject* tile = nullptr;
    if (TryPlaceTile(_services.SignProperties, cell, tile)) {
      StoreIndex(BuySignIndexKey, tile);
      return;
    }
  }
}

void ExpansionBlock::UpdateChest() {
  // The flag rules out a chest placed before, and the lookup covers one that stands there without
  // the flag.
  if (!_shouldPlaceChest || !CarriesTiles() || PlacedChest() || Chest() || !_services.Builder) return;
  std::vector<GridIndex> cells = _availableIndices;
  // Shuffles from the back, swapping each cell with one at or before it. This relies on Range
  // excluding its upper bound, since index i lies outside the part being shuffled.
  for (size_t i = cells.size(); i > 1; --i)
    std::swap(cells[i - 1], cells[static_cast<size_t>(host::Random::Range(0, static_cast<int>(i)))]);
  for (const GridIndex& cell : cells) {
    IGridObject* tile = nullptr;
    if (!TryPlaceTile(_services.ChestProperties, cell, tile)) continue;
    StoreIndex(ChestIndexKey, tile);
    // Set only after a chest was built, so a block with no room for it tries again at the next
    // update.
    _storage.Set(PlacedChestKey, true);
    if (auto* chest = dynamic_cast<IslandExpansionChest*>(tile)) chest->TryEvaluateIsland();
    return;
  }
}

// ---- queries

bool ExpansionBlock::IsAvailableIndex(GridIndex index) const {
  // Tests block and grid bounds before asking for the surface, so the grid is not queried for a
  // cell outside it. The surface is read afresh, not from the list made at construction.
  return index.u >= _origin.u && index.u < _origin.u + _size.u && index.v >= _origin.v &&
         index.v < _origin.v + _size.v && _services.Grid.IsWithinBounds(index) &&
         _services.Grid.GetSurfaceType(index) != foundation::SurfaceType::None;
}

bool ExpansionBlock::ContainsSurfaceType(foundation::SurfaceType set) const {
  for (int32_t u = _origin.u; u < _origin.u + _size.u; ++u) {
    for (int32_t v = _origin.v; v < _origin.v + _size.v; ++v) {
      // One matching cell settles the answer, so the scan stops there.
      if (foundation::EnumExtensions::Contains(set, _services.Grid.GetSurfaceType(u, v))) return true;
    }
  }
  return false;
}

int32_t ExpansionBlock::NumberOfUsedElements() const {
  int32_t used = 0;
  for (int32_t u = _origin.u; u < _origin.u + _size.u; ++u) {
    for (int32_t v = _origin.v; v < _origin.v + _size.v; ++v) {
      // Counts covered cells, not objects: an object over 2 by 2 cells of the block adds 4.
      if (_services.Grid.ContainsGridObject(u, v)) ++used;
    }
  }
  return used;
}

persistence::StorageDictionary ExpansionBlock::Serialize() {
  if (_process) {
    _storage.Set(UnlockUpspeedableProcessKey, _process->Serialize());
  } else {
    // An old timer left in the node would contradict the saved state at the next load, where it
    // would be logged and dropped.
    _storage.Remove(UnlockUpspeedableProcessKey);
  }
  _storage.Set(StateKey, static_cast<int32_t>(_state));
  _storage.Set(UniqueIdentifierKey, _uid);
  // The sign and chest entries are already in the node, as they are written whenever a tile is
  // placed or looked up.
  return _storage;
}

std::string ExpansionBlock::ToString() const {
  return "[ExpansionBlock: U=" + std::to_string(_u) + ", V=" + std::to_string(_v) + ", Origin=" + _origin.ToString() +
         ", Size=" + _size.ToString() + ", State=" + StateName(_state) + "]";
}

}  // namespace fernwake::island
