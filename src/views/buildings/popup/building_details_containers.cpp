/*
 * Turns a building's modules into the rows, labels and icons of its popup. Each container is
 * driven by Show, which stores or reads the building, fills the stat rows and registers each with
 * the stats container before showing it; Hide undoes this. The facility container refreshes
 * through UpdateVisuals when power or a food event changes, and the trash can container when its
 * collected count changes, while the lounge container fills its rows once per Show. Authored
 * references may be empty, so each is tested before use and an absent row is simply left out.
 */
#include "views/buildings/popup/building_details_containers.h"

#include <string>

#include "app/popups/hud_popup_requests.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "foundation/values/decimal.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/ports/live_events.h"
#include "views/buildings/popup/building_stat_rows.h"

namespace fernwake::views {

using foundation::BuildingPowerType;
using foundation::CurrencyType;
using foundation::Localization;
using foundation::LocalizedString;

namespace {

// Empty entries in an authored list are skipped, so one unassigned slot does not stop the rest
// from switching.
void SetActive(const std::vector<host::Ref<host::GameObject>>& objects, bool active) {
  for (const host::Ref<host::GameObject>& object : objects) {
    if (object) object->SetActive(active);
  }
}

std::shared_ptr<host::Sprite> MediumSprite(CurrencyType type) {
  return ui::CurrencySpriteAssetCollection::GetCurrencySprite(type, ui::CurrencySpriteSize::Medium);
}

LocalizedString Number(int64_t value) { return Localization::Integer(value); }

// Only the three food currencies map to a food type. Any other currency gives nullopt, which
// UpdateEventBadge takes as no badge to show.
std::optional<foundation::MunchingMadnessFoodType> FoodTypeOf(CurrencyType type) {
  switch (type) {
    case CurrencyType::FoodVegetables: return foundation::MunchingMadnessFoodType::FoodVegetables;
    case CurrencyType::FoodMeat: return foundation::MunchingMadnessFoodType::FoodMeat;
    case CurrencyType::FoodFish: return foundation::MunchingMadnessFoodType::FoodFish;
    default: return std::nullopt;
  }
}

}  // namespace

// Call this between hiding and showing the stats container, as the callers here do. The row is
// filled before it is registered, and it carries no upgrade value, only the reward as its current
// value. A null row means none was authored and is ignored.
void RegisterUpgradeRewardRow(BuildingStat* row, const buildings::UpgradeBuildingModule& module,
                              BuildingStatsContainer& container) {
  if (row == nullptr) return;
  const app::Currency reward = module.UpgradeReward();
  if (!reward.IsValid() || module.IsMaxLevel()) return;
  statrows::Single(*row, std::nullopt, Number(reward.Value()), MediumSprite(reward.ToCurrencyType()));
  container.RegisterStat(*row);
}

// ---- FacilityDetailsContainer ----

void FacilityDetailsContainer::Initialize(foundation::EventQuerier* eventQuerier) {
  // Without a querier the query slots stay null; subscribing, unsubscribing and the badge each
  // test for that, so the container still works with no badge.
  if (eventQuerier == nullptr) return;
  using Food = foundation::MunchingMadnessFoodType;
  // The order matters: UpdateEventBadge finds a query at the food type's numeric value minus one,
  // so this list must follow the enum's values. A reordered list would show one food's event on
  // another food's facility.
  const Food foods[] = {Food::FoodVegetables, Food::FoodMeat, Food::FoodFish};
  for (size_t i = 0; i < _foodQueries.size(); ++i) _foodQueries[i] = eventQuerier->GetMunchingMadnessEventByFoodType(foods[i]);
}

void FacilityDetailsContainer::Show(buildings::FacilityBuilding& building, app::PopupManager& popupManager,
                                    std::shared_ptr<app::PopupSequence> sequence, economy::GameState& gameState) {
  // The click subscription is made on the first Show and kept through Hide; OnDestroy ends it.
  // Testing Active keeps a later Show from adding a second one, which would request the shop twice
  // per click.
  if (!_shopClick.Active() && _shopButton) {
    _shopClick = host::EventSubscription<>::WhileAlive(*_shopButton, _shopButton->onClick,
                                                       {this, &FacilityDetailsContainer::OnShopClicked});
  }
  _building = host::LifetimePtr<buildings::FacilityBuilding>(building);
  _popupManager = &popupManager;
  // The manager is held as a raw pointer, so its lifetime token is kept beside it and tested for
  // expiry before the pointer is used.
  _popupManagerLifetime = popupManager.Lifetime();
  _sequence = sequence;
  _gameState = &gameState;
  gameObject().SetActive(true);
  if (_statsContainer) _statsContainer->Initialize();
  // Runs only after the building, manager, sequence and game state are stored, because it reads
  // all of them.
  UpdateVisuals();
  _powerChanged = host::EventSubscription<>::WhileAlive(building.Lifetime(), building.GetPowerModule().PowerChangedEvent,
                                                        {this, &FacilityDetailsContainer::OnPowerChanged});
  // The flag lets Show run again without a Hide between and still leave one handler on each query.
  if (!_queriesSubscribed) {
    for (const std::shared_ptr<FoodQuery>& query : _foodQueries) {
      if (query) query->SubscribeActiveEventChanged({this, &FacilityDetailsContainer::OnActiveFoodEventChanged});
    }
    _queriesSubscribed = true;
  }
}

// The handler pair must match the one given in Show. Clearing the flag makes a repeated call
// harmless, as when OnDestroy follows Hide.
void FacilityDetailsContainer::UnsubscribeQueries() {
  if (!_queriesSubscribed) return;
  for (const std::shared_ptr<FoodQuery>& query : _foodQueries) {
    if (query) query->UnsubscribeActiveEventChanged({this, &FacilityDetailsContainer::OnActiveFoodEventChanged});
  }
  _queriesSubscribed = false;
}

// The shop click is left out on purpose of this answer: it outlasts Hide, so a hidden container
// can report false while still holding it.
bool FacilityDetailsContainer::HoldsSubscriptions() const { return _powerChanged.Active() || _queriesSubscribed; }

void FacilityDetailsContainer::OnActiveFoodEventChanged(const foundation::EventBase*) { UpdateVisuals(); }

// Rebuilds the whole display from the building's present state, so any event can call it without
// saying what changed. With no building, after Hide or once the building is gone, it returns and
// leaves the display as it was.
void FacilityDetailsContainer::UpdateVisuals() {
  buildings::FacilityBuilding* building = _building.get();
  if (building == nullptr) return;
  buildings::UpgradeBuildingModule& upgrade = building->UpgradeModule();
  buildings::PowerModule& power = building->GetPowerModule();
  buildings::FacilityProfitBuildingModule& profit = building->ProfitModule();
  const app::FacilityBuildingProperties& record = building->FacilityBuildingProperties();

  const bool hasEmployees = building->EmployeesModule().HasEmployees();
  const bool hasPower = !power.IsSuspended();
  // At most one group shows, and missing employees win over missing power. A facility with neither
  // shows only the no-employees objects; one with employees but suspended power shows only the
  // no-power objects.
  SetActive(_employeesObjects, hasEmployees && hasPower);
  SetActive(_noEmployeesObjects, !hasEmployees);
  SetActive(_noPowerObjects, hasEmployees && !hasPower);

  BuildingStatsContainer* stats = _statsContainer.get();
  if (stats != nullptr) stats->Hide();
  // Hidden up front because UpdateEventBadge only ever shows it: each early return there relies on
  // the badge being off already.
  if (_profitTimerEventBadge) _profitTimerEventBadge->Hide();

  if (!hasEmployees && _descriptionText) {
    _descriptionText->SetLocalizedString(
        Localization::Format(Localization::Key("no_employees_description"), {Localization::Key("employee_lounge")}));
  }

  const bool canUpgrade = upgrade.CanUpgrade();
  const BuildingPowerType powerType = power.PowerType();
  // The power row depends on the building having a power type, not on employees, so an unstaffed
  // facility still shows it.
  if (powerType != BuildingPowerType::None && _powerStat && stats != nullptr) {
    BuildingStat& row = *_powerStat;
    statrows::List(row, statrows::UpgradeAmount(power.BonusPowerNextLevel()).text, nullptr, false,
                   {Number(power.CurrentPower()), Number(power.MaxPower())});
    // The two infinity icons exclude each other through IsMaxLevel. Below the last level the sign
    // can stand only on the upgrade side, when the next level brings unlimited power; at the last
    // level it can stand only on the current side.
    row.SetUpgradeValueIcon(power.PowerTypeNextLevel() == BuildingPowerType::Unlimited && !power.IsMaxLevel()
                                ? BuildingStat::IconType::InfinitValueNextLevel
                                : BuildingStat::IconType::None);
    row.SetCurrentValueIcon(powerType == BuildingPowerType::Unlimited && power.IsMaxLevel()
                                ? BuildingStat::IconType::InfinitValueCurrent
                                : BuildingStat::IconType::None,
                            false);
    stats->RegisterStat(row);
  }
  if (_powerLevelUpText) {
    _powerLevelUpText->SetLocalizedString(Localization::Format(
        Localization::Key("upgrade_building_level_0_endless_power"), {Localization::Integer(upgrade.MaxLevel())}));
  }
  if (powerType != BuildingPowerType::None && _powerView && _gameState != nullptr) {
    _powerView->Initialize(power, building->Lifetime(), *_gameState);
  }

  // These rows need employees but not power, so a suspended facility still lists its profit, time
  // and stacks.
  if (hasEmployees && stats != nullptr) {
    if (BuildingStat* row = _profitStat.get()) {
      const int64_t extra = profit.ExtraBaseProfitNextLevel();
      // When no upgrade is possible the empty Amount leaves the row with its current value alone,
      // whatever the module reports for the next level.
      const statrows::Amount amount = canUpgrade ? statrows::UpgradeAmount(extra) : statrows::Amount{};
      statrows::Single(*row, amount.text, Number(profit.CurrentBaseProfit()), MediumSprite(profit.MainProfitCurrencyType()),
                       Localization::Key("produces"), amount.negative);
      stats->RegisterStat(*row);
    }
    if (BuildingStat* row = _timeUntilProfitStat.get()) {
      const double extraSeconds = profit.ExtraProfitIntervalNextLevel();
      std::optional<LocalizedString> upgradeValue;
      // A time step is shown as it is, without a plus sign.
      if (extraSeconds != 0 && canUpgrade) {
        upgradeValue = Localization::TimeSpan(foundation::TimeSpan::FromSeconds(extraSeconds), true);
      }
      // A full facility shows the word for full in place of a countdown.
      const LocalizedString current = profit.IsFull()
                                          ? Localization::Key("full")
                                          : Localization::ShortTimeSpan(foundation::TimeSpan::FromSeconds(profit.TimeUntilProfit()));
      std::optional<LocalizedString> name;
      // The kind is told from the type of its properties record. Food storage gets the harvest
      // label; other facilities pass no name.
      if (dynamic_cast<const app::FoodStorageBuildingProperties*>(&record) != nullptr) {
        name = Localization::Key("time_until_harvest_label");
      }
      // The last argument is fixed to true, where the neighbouring rows pass the amount's negative
      // flag, so this row is handled alike whichever sign the time step has.
      statrows::Single(*row, std::move(upgradeValue), current, nullptr, std::move(name), true);
      UpdateEventBadge(*building);
      stats->RegisterStat(*row);
    }
    // Left out for facilities whose record never raises the stack count.
    if (BuildingStat* row = _maxStacksStat.get(); row != nullptr && record.HasIncreasedStackAmount()) {
      const statrows::Amount amount =
          canUpgrade ? statrows::UpgradeAmount(profit.ExtraProfitStacksNextLevel()) : statrows::Amount{};
      statrows::Single(*row, amount.text, Number(profit.ProfitMaxStacks()), nullptr, std::nullopt, amount.negative);
      stats->RegisterStat(*row);
    }
    // The sequence is held weakly, so lock may hand on null if it has already ended.
    if (_upgradeStylesView && _popupManager != nullptr && !_popupManagerLifetime.expired()) {
      _upgradeStylesView->Show(record, upgrade, *_popupManager, _sequence.lock());
    }
    if (_profitTimerView) _profitTimerView->StartTimer(profit.TimeGroup(), profit.ProfitAtTime());
    // Reached only with employees present, so the row can carry a fixed checkmark instead of
    // testing again.
    if (BuildingStat* row = _employeesStat.get()) {
      statrows::Single(*row, std::nullopt, Localization::Key("available_employees"), nullptr, Localization::Key("stat.needs"));
      row->SetCurrentValueIcon(BuildingStat::IconType::Checkmark, true);
      stats->RegisterStat(*row);
    }
  } else if (_upgradeStylesView) {
    // Also reached when employees are present but there is no stats container, since the branch
    // above needs both.
    _upgradeStylesView->Hide();
  }

  // The reward row is registered last and without regard to employees. Show comes after every
  // registration, so the container has its full set of rows by then.
  if (stats != nullptr) {
    RegisterUpgradeRewardRow(_upgradeRewardStat.get(), upgrade, *stats);
    stats->Show();
  }

  if (_subtitleText) {
    LocalizedString subtitle;
    if (hasEmployees && hasPower) {
      // The next level is the current one plus one: a facility at level 3 reads as an upgrade to
      // level 4. At the last level the maximum text takes its place.
      subtitle = upgrade.IsMaxLevel() ? Localization::Key("maximum_level")
                                      : Localization::Format(Localization::Key("upgrade_to_level_0"),
                                                             {Localization::Integer(upgrade.Level() + 1)});
    }
    // Without employees or power the subtitle stays empty, and its object is switched off rather
    // than left showing the previous text.
    const bool shown = !Localization::IsNullOrEmpty(subtitle);
    _subtitleText->gameObject().SetActive(shown);
    if (shown) _subtitleText->SetLocalizedString(subtitle);
  }
}

// Shows the badge only for a food-producing facility whose own food has an active event; any
// missing piece ends the method with the badge still hidden by UpdateVisuals.
void FacilityDetailsContainer::UpdateEventBadge(buildings::FacilityBuilding& building) {
  ui::widgets::EventBadge* badge = _profitTimerEventBadge.get();
  if (badge == nullptr) return;
  const std::optional<foundation::MunchingMadnessFoodType> food =
      FoodTypeOf(building.ProfitModule().MainProfitCurrencyType());
  if (!food) return;
  // Food type values start at one and the slots at zero, so a food of value 2 reads slot 1.
  const std::shared_ptr<FoodQuery>& query = _foodQueries[static_cast<size_t>(*food) - 1];
  const foundation::MunchingMadnessEvent* active = query ? query->ActiveEvent() : nullptr;
  if (active == nullptr) return;
  // The badge shows the event's own art: only an event of the live-events framework has it.
  const auto* shown = dynamic_cast<const ui::EventBase*>(active);
  if (shown == nullptr) return;
  // The badge takes a whole number: a multiplier of 2.2 is rounded to 2 before it becomes a float.
  const foundation::decimal multiplier = foundation::decimal::Round(active->Specs().GetMultiplier(*food));
  badge->Show(*shown, EventBadgeImageKey, static_cast<float>(multiplier.ToInt32()));
}

void FacilityDetailsContainer::OnShopClicked() {
  if (_popupManager == nullptr || _popupManagerLifetime.expired()) return;
  // The request goes in before the popups close. If closing leads to Hide, the sequence is dropped
  // there, and a later request would have lost it.
  _popupManager->RequestInSequence(_sequence.lock(),
                                   std::make_shared<app::ShopPopupRequest>(foundation::BuildingType::EmployeeLounge));
  _popupManager->CloseAllOpenPopups(false);
}

// Subscriptions end first, so no power or food event can refresh the views while they are being
// taken down. The popup manager and shop click are kept for the next Show.
void FacilityDetailsContainer::Hide() {
  _powerChanged.Reset();
  UnsubscribeQueries();
  if (_profitTimerView) _profitTimerView->StopTimer();
  if (_powerView) _powerView->Deinitialize();
  if (_statsContainer) _statsContainer->Hide();
  _building.reset();
  _gameState = nullptr;
  _sequence.reset();
  gameObject().SetActive(false);
  if (_upgradeStylesView) _upgradeStylesView->Hide();
}

// Covers destruction without a prior Hide, and is the one place the shop click ends.
void FacilityDetailsContainer::OnDestroy() {
  _powerChanged.Reset();
  UnsubscribeQueries();
  _shopClick.Reset();
}

// ---- EmployeeLoungeDetailsContainer ----

void EmployeeLoungeDetailsContainer::Show(buildings::EmployeeLoungeBuilding& building, app::PopupManager& popupManager,
                                          std::shared_ptr<app::PopupSequence> sequence) {
  // Nothing of the building is stored and no event is followed, so the rows keep the values read
  // here until the next Show.
  gameObject().SetActive(true);
  BuildingStatsContainer* stats = _statsContainer.get();
  if (stats != nullptr) stats->Hide();
  buildings::EmployeeProvisioningBuildingModule& provisioning = building.EmployeeProvisioningModule();
  if (stats != nullptr) {
    if (BuildingStat* row = _providesStat.get()) {
      statrows::Single(*row, std::nullopt, Localization::Key("employees"));
      stats->RegisterStat(*row);
    }
    if (BuildingStat* row = _rangeStat.get()) {
      statrows::Single(*row, statrows::UpgradeAmount(provisioning.ExtraRangeNextLevel(), true).text,
                       Number(provisioning.EmployeeRange()));
      stats->RegisterStat(*row);
    }
    RegisterUpgradeRewardRow(_upgradeRewardStat.get(), building.UpgradeModule(), *stats);
  }
  if (_upgradeStylesView) {
    // The sequence is moved because this is its last use in the method.
    _upgradeStylesView->Show(building.EmployeeLoungeProperties(), building.UpgradeModule(), popupManager,
                             std::move(sequence));
  }
  if (stats != nullptr) {
    stats->Initialize();
    stats->Show();
  }
}

void EmployeeLoungeDetailsContainer::Hide() {
  if (_statsContainer) _statsContainer->Hide();
  gameObject().SetActive(false);
  if (_upgradeStylesView) _upgradeStylesView->Hide();
}

// ---- TrashCanDetailsContainer ----

void TrashCanDetailsContainer::Show(buildings::TrashCanBuilding& building, app::PopupManager& popupManager,
                                    std::shared_ptr<app::PopupSequence> sequence) {
  gameObject().SetActive(true);
  // Stored before UpdateVisuals runs, which reads the building from here and would otherwise
  // return at once.
  _building = host::LifetimePtr<buildings::TrashCanBuilding>(building);
  // One subscription, whatever showed before.
  _trashCollected.Reset();
  _trashCollected = host::EventSubscription<>::WhileAlive(
      building.Lifetime(), building.TrashCollectorModule().TrashCollectedCountUpdatedEvent,
      {this, &TrashCanDetailsContainer::UpdateVisuals});
  if (_upgradeStylesView) {
    // Shown here and not in UpdateVisuals, so a change in the collected count rebuilds the stat
    // rows without showing the upgrade and styles view again.
    _upgradeStylesView->Show(building.BuildingProperties(), building.UpgradeModule(), popupManager, std::move(sequence));
  }
  UpdateVisuals();
}

// Serves both Show and the collected-count event. The rows are rebuilt in full each time, since
// the count appears in the capacity row.
void TrashCanDetailsContainer::UpdateVisuals() {
  buildings::TrashCanBuilding* building = _building.get();
  BuildingStatsContainer* stats = _statsContainer.get();
  if (building == nullptr || stats == nullptr) return;
  stats->Hide();
  const buildings::TrashCollectorBuildingModule& trash = building->TrashCollectorModule();
  if (BuildingStat* row = _capacityStat.get()) {
    // The current value joins count and capacity: 7 pieces in a can that holds 20 read as 7/20,
    // while the upgrade value covers capacity alone.
    statrows::Single(*row, statrows::UpgradeAmount(trash.ExtraCapacityNextLevel(), true).text,
                     Localization::Format(Localization::Literal("{0}/{1}"),
                                          {Number(trash.TrashCollectedCount()), Number(trash.Capacity())}));
    stats->RegisterStat(*row);
  }
  if (BuildingStat* row = _rangeStat.get()) {
    statrows::Single(*row, statrows::UpgradeAmount(trash.ExtraRangeNextLevel(), true).text, Number(trash.Range()));
    stats->RegisterStat(*row);
  }
  if (BuildingStat* row = _xpStat.get()) {
    statrows::Single(*row, statrows::UpgradeAmount(trash.XPPerTrashNextLevel(), true).text, Number(trash.XPPerTrash()),
                     nullptr, Localization::Key("xp_per_trash"));
    stats->RegisterStat(*row);
  }
  if (BuildingStat* row = _appealStat.get()) {
    statrows::Single(*row, statrows::UpgradeAmount(trash.ExtraAppealWhenFullNextLevel(), true).text,
                     Number(trash.AppealWhenFull()));
    stats->RegisterStat(*row);
  }
  RegisterUpgradeRewardRow(_upgradeRewardStat.get(), building->UpgradeModule(), *stats);
  stats->Initialize();
  stats->Show();
}

// The subscription ends before the building is released, so no count change arrives in between; a
// direct UpdateVisuals call afterwards finds no building and returns.
void TrashCanDetailsContainer::Hide() {
  _trashCollected.Reset();
  _building.reset();
  if (_statsContainer) _statsContainer->Hide();
  gameObject().SetActive(false);
  if (_upgradeStylesView) _upgradeStylesView->Hide();
}

}  // namespace fernwake::views
