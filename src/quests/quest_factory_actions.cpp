// The quest factory's choice of "go to" actions per quest type.

#include <memory>
#include <optional>

#include "app/popups/entrance_plaza_popup_requests.h"
#include "app/popups/feature_popup_requests.h"
#include "app/popups/water_mode_popup_request.h"
#include "buildings/breeding_center_building.h"
#include "buildings/breeding_center_overview_popup_request.h"
#include "buildings/building_popup_request.h"
#include "buildings/decoration_building.h"
#include "buildings/facility_building.h"
#include "buildings/modules/upgrade_building_module.h"
#include "buildings/zoo_entrance_plaza_building.h"
#include "habitats/habitat_add_object_popup_request.h"
#include "habitats/habitat_building.h"
#include "island/ports/building_models.h"
#include "island/requests/road_selection_popup_request.h"
#include "island/requests/zoo_entrance_popup_request.h"
#include "quests/quest_actions.h"
#include "quests/quest_factory.h"

namespace fernwake::quests {

namespace F = foundation;
using buildings::TARNBuilding;
using habitats::HabitatBuilding;

namespace {

// One shared bit is enough, so a type that combines several flags matches each of them, and a type
// of zero matches nothing. The shop filters and the profit quests below compare types with ==
// instead.
bool HasType(F::BuildingType types, F::BuildingType type) {
  return (static_cast<int32_t>(types) & static_cast<int32_t>(type)) != 0;
}

// Compares base keys, not addresses, so every building with the record's key matches. A null
// record matches no building, so a predicate that starts with this test rejects everything when
// the quest names none.
bool SameBuilding(const TARNBuilding& building, const app::TARNBuildingProperties* record) {
  return record != nullptr && building.BaseKey() == record->BaseKey();
}

// Null both for a building without an upgrade module and for one whose module is of another class;
// callers test the result before using it.
const buildings::UpgradeBuildingModule* Upgrades(const TARNBuilding& building) {
  return dynamic_cast<const buildings::UpgradeBuildingModule*>(building.BuildingUpgradeModule());
}

// Not at its top level and, with a level named, below it.
bool CanStillUpgradeTo(const TARNBuilding& building, std::optional<int32_t> upgradeLevel) {
  // With a target of 3, a building at level 2 passes and one at level 3 does not, even if its top
  // level is 5. Without a target, any level short of the top passes.
  const buildings::UpgradeBuildingModule* upgrades = Upgrades(building);
  return upgrades != nullptr && !upgrades->IsMaxLevel() && (!upgradeLevel || upgrades->Level() < *upgradeLevel);
}

// Both halves are needed: a habitat whose building state is Normal can still be in the middle of
// unlocking something.
bool IsIdle(const HabitatBuilding& habitat) {
  return habitat.State() == island::BuildingState::Normal && !habitat.IsUnlockingAnything();
}

}  // namespace

// Maps the quest's type to the action that leads the player to where it can be advanced, or to
// null when there is no such place, so callers must expect null. The predicates and callbacks are
// moved into the returned action and can run long after this call, so they capture by value.
std::unique_ptr<IQuestActions> QuestFactory::GetQuestActions(const app::QuestProperties& properties) {
  using Q = F::QuestType;
  // May be null. Several predicates keep this raw pointer, so the record has to outlive the
  // actions built from it.
  const app::TARNBuildingProperties* record = properties.BuildingProperties();
  const auto& details = properties.QuestBuildingProperties();
  const auto& animal = properties.QuestAnimalProperties();
  // A missing block of details or animal data and a missing field within it both end up as nullopt
  // here. The lambdas can then copy these plain values and need no reference into the properties.
  const std::optional<int32_t> upgradeLevel = details ? details->UpgradeLevel() : std::nullopt;
  const std::optional<F::AnimalType> animalType = animal ? animal->AnimalType() : std::nullopt;
  const std::optional<F::AnimalAge> age = animal ? animal->AnimalAge() : std::nullopt;
  const std::optional<F::AnimalGender> gender = animal ? animal->AnimalGender() : std::nullopt;
  // Captured by the actions as pointers: the factory's collaborators outlive every quest.
  app::PopupManager* const popups = &_popupManager;
  // The builder lambdas below capture by reference and may be called only within this function.
  // The callbacks they pass on copy these two pointers instead.
  island::IslandsManager* const islands = &_islandsManager;

  // Island searches over class T, with a building-type fallback, the record's building as
  // fallback (none when the record names none), or no fallback at all.
  const auto byType = [&]<class T>(F::BuildingType type, typename ShowBuildingOnIslandQuestActions<T>::Predicate base,
                                   typename ShowBuildingOnIslandQuestActions<T>::Predicate strict,
                                   typename ShowBuildingOnIslandQuestActions<T>::Action success = {}) {
    return std::unique_ptr<IQuestActions>(std::make_unique<ShowBuildingOnIslandQuestActions<T>>(
        _routineRunner, *popups, _tutorialIntermediary, *islands, &_buildingWarehouseManager, type, std::move(base),
        std::move(strict), std::move(success)));
  };
  const auto byRecord = [&]<class T>(typename ShowBuildingOnIslandQuestActions<T>::Predicate base,
                                     typename ShowBuildingOnIslandQuestActions<T>::Predicate strict,
                                     typename ShowBuildingOnIslandQuestActions<T>::Action success = {}) {
    // Has to come before *record is dereferenced below. This constructor takes neither a warehouse
    // manager nor a building to fall back on.
    if (record == nullptr) {
      return std::unique_ptr<IQuestActions>(std::make_unique<ShowBuildingOnIslandQuestActions<T>>(
          _routineRunner, *popups, _tutorialIntermediary, *islands, std::move(base), std::move(strict),
          std::move(success)));
    }
    return std::unique_ptr<IQuestActions>(std::make_unique<ShowBuildingOnIslandQuestActions<T>>(
        _routineRunner, *popups, _tutorialIntermediary, *islands, &_buildingWarehouseManager, *record, std::move(base),
        std::move(strict), std::move(success)));
  };
  const auto shop = [&](app::BuildingPropertiesList::BuildingPredicate predicate) {
    return std::unique_ptr<IQuestActions>(std::make_unique<ShowShopPopupQuestActions>(
        _routineRunner, *popups, _tutorialIntermediary, _gameState, _buildingPropertiesList, std::move(predicate)));
  };
  // Only the maker is handed over, so a request is built when the action asks for one, not when
  // the quest's actions are chosen.
  const auto popup = [&](ShowPopupQuestActions::RequestMaker make) {
    return std::unique_ptr<IQuestActions>(
        std::make_unique<ShowPopupQuestActions>(_routineRunner, *popups, _tutorialIntermediary, std::move(make)));
  };
  // The habitat's popup on a tab, when it is idle.
  const auto habitatPopup = [popups](buildings::BuildingInfoTab tab) {
    return [popups, tab](HabitatBuilding& habitat) {
      // Checked when the callback runs, on the habitat it is given, because a habitat may have
      // started building or unlocking since the action was created.
      if (!IsIdle(habitat)) return;
      popups->RequestInActiveSequence(std::make_shared<buildings::BuildingPopupRequest>(
          habitat, habitat.Lifetime(), habitat.HabitatProperties(), false, tab));
    };
  };
  // The habitat only serves as the place the search leads to; feed mode itself is requested
  // without it.
  const auto feedMode = [popups](HabitatBuilding&) {
    popups->RequestSinglePopup(std::make_shared<app::FeedModePopupRequest>());
  };
  // Shared by the breeding quests, by the spending of gems and, as a second step, by
  // BreedSpecificFamilyMember. It passes no predicates, so the center's state is tested only in
  // the callback, and a center that is not in the Normal state gets no popup.
  const auto breedingCenter = [&]() {
    return byType.template operator()<buildings::BreedingCenterBuilding>(
        F::BuildingType::BreedingCenter, {}, {}, [popups](buildings::BreedingCenterBuilding& center) {
          if (center.State() == island::BuildingState::Normal) {
            popups->RequestSinglePopup(std::make_shared<buildings::BreedingCenterOverviewPopupRequest>());
          }
        });
  };
  // The type must be equal, not merely share a flag. Without a rarity every rarity passes:
  // Decoration with nullopt accepts all decorations, while Decoration with Rare accepts just the
  // rare ones.
  const auto isShopType = [](F::BuildingType type, std::optional<F::BuildingRarity> rarity) {
    return [type, rarity](const app::TARNBuildingProperties& building) {
      return building.BuildingType() == type && (!rarity || building.BuildingRarity() == *rarity);
    };
  };
  // Looks the entrance up now, on the current island. With no island or no entrance the quest gets
  // no action at all, rather than one that does nothing.
  const auto zooEntrance = [&]() -> std::unique_ptr<IQuestActions> {
    island::Island* current = _islandsManager.CurrentIsland();
    island::IZooEntranceBuilding* entrance = nullptr;
    if (current == nullptr || !current->GetBuildingOfType(entrance) || entrance == nullptr) return nullptr;
    // A weak token does not keep the entrance alive; it only tells the maker whether the raw
    // pointer captured beside it may still be used.
    std::weak_ptr<const void> alive = entrance->Lifetime();
    return popup([entrance, alive]() -> app::PopupManager::RequestPtr {
      // Must precede the dereference: the action can outlive the building, and then there is no
      // request to make.
      if (alive.expired()) return nullptr;
      return std::make_shared<island::ZooEntrancePopupRequest>(*entrance);
    });
  };
  // An empty result equals no currency, so the comparisons below fail for a quest without currency
  // data and it ends up with null.
  const auto currency = [&]() -> std::optional<F::CurrencyType> {
    if (!properties.QuestCurrencyProperties()) return std::nullopt;
    return properties.QuestCurrencyProperties()->CurrencyType();
  };

  switch (properties.QuestType()) {
    case Q::UpgradeFacilities:
      return byType.template operator()<buildings::FacilityBuilding>(
          F::BuildingType::Commercial,
          [upgradeLevel](const buildings::FacilityBuilding& facility) {
            // Type() is tested by flag, so a facility whose type carries more bits than Commercial
            // still counts.
            return HasType(facility.Type(), F::BuildingType::Commercial) && CanStillUpgradeTo(facility, upgradeLevel);
          },
          {});
    case Q::AddFamilyMember:
      return byType.template operator()<HabitatBuilding>(
          F::BuildingType::Habitat,
          [hasAnimal = animal.has_value(), age, gender](const HabitatBuilding& habitat) {
            // With animal data, the family must be able to unlock a member of that age and gender,
            // either of which may be unset. Without it, any family below its top level will do.
            return hasAnimal ? habitat.FamilyModule().CanUnlockAnimal(age, gender) : !habitat.FamilyModule().IsMaxLevel();
          },
          IsIdle, habitatPopup(buildings::BuildingInfoTab::FamilyMembers));
    case Q::FeedAnimals:
      return byType.template operator()<HabitatBuilding>(
          F::BuildingType::Habitat, {},
          [](const HabitatBuilding& habitat) { return !habitat.HabitatNeedsModule().IsFulfilled(); }, feedMode);
    case Q::WaterFlowers:
      return byType.template operator()<buildings::SpecialDecorationBuilding>(
          F::BuildingType::SpecialDecoration, {},
          [](const buildings::SpecialDecorationBuilding& decoration) {
            return decoration.DeteriorationModule().CurrentState() == buildings::SpecialDecorationState::Deteriorated;
          },
          [popups](buildings::SpecialDecorationBuilding&) {
            popups->RequestSinglePopup(std::make_shared<app::WaterModePopupRequest>());
          });
    case Q::BuildingUpgrade:
      // The search runs over the common building class, so facilities and other upgradable
      // buildings match too; Habitat is just the type to fall back on.
      return byType.template operator()<TARNBuilding>(
          F::BuildingType::Habitat,
          [](const TARNBuilding& building) {
            const buildings::UpgradeBuildingModule* upgrades = Upgrades(building);
            return upgrades != nullptr && upgrades->CanUpgrade();
          },
          {});
    case Q::Speedup:
      return byType.template operator()<TARNBuilding>(
          F::BuildingType::Habitat,
          [](const TARNBuilding& building) {
            const buildings::UpgradeBuildingModule* upgrades = Upgrades(building);
            // A building under construction counts even without an upgrade module; the null test
            // guards only the second half.
            return building.State() == island::BuildingState::Constructing ||
                   (upgrades != nullptr && upgrades->UpgradeState() == island::UpgradeState::Upgrading);
          },
          {});
    case Q::FeedSpecificAnimal:
      return byRecord.template operator()<HabitatBuilding>(
          [animalType](const HabitatBuilding& habitat) { return animalType && habitat.AnimalType() == *animalType; }, {},
          feedMode);
    case Q::AddSpecificFamilyMember:
      return byRecord.template operator()<HabitatBuilding>(
          [animalType, age, gender](const HabitatBuilding& habitat) {
            // The order matters: animalType has to be known to hold a value before it is
            // dereferenced, and the family is asked only once the species fits.
            return animalType && habitat.AnimalType() == *animalType && habitat.FamilyModule().CanUnlockAnimal(age, gender);
          },
          IsIdle, habitatPopup(buildings::BuildingInfoTab::FamilyMembers));
    case Q::ConnectRoadToSpecificBuilding:
      return byRecord.template operator()<TARNBuilding>(
          [record](const TARNBuilding& building) {
            // A building with no road module is left out, since it has no road state to ask about.
            return SameBuilding(building, record) && building.RoadModule() != nullptr && !building.RoadModule()->HasRoad();
          },
          {},
          [popups, islands](TARNBuilding&) {
            // Reads the island when the callback runs, not when the action is made, as the player
            // may have moved to another one in between.
            if (island::Island* current = islands->CurrentIsland()) {
              popups->RequestInActiveSequence(std::make_shared<island::RoadSelectionPopupRequest>(current->GetRoadBuilder()));
            }
          });
    case Q::ProvideEmployeesToSpecificBuilding:
      return byRecord.template operator()<buildings::FacilityBuilding>(
          [record](const buildings::FacilityBuilding& facility) {
            // The predicate receives a const facility, while EmployeesModule() is reached through
            // a non-const one. The cast is there only to ask a question; nothing may be changed
            // through it.
            return SameBuilding(facility, record) &&
                   !const_cast<buildings::FacilityBuilding&>(facility).EmployeesModule().HasEmployees();
          },
          {});
    case Q::AddHabitatObjectToSpecificHabitat: {
      const std::optional<F::HabitatObjectType> objectType = details ? details->HabitatObjectType() : std::nullopt;
      // Kept as a local so that the callback below can copy it and add a second request after it.
      auto showItems = habitatPopup(buildings::BuildingInfoTab::Items);
      return byRecord.template operator()<HabitatBuilding>(
          [record, objectType](const HabitatBuilding& habitat) {
            return SameBuilding(habitat, record) && habitat.HabitatObjectsModule().CanUnlockObject(objectType);
          },
          IsIdle,
          [popups, showItems, objectType](HabitatBuilding& habitat) {
            // The Items tab is requested first and the popup for the single object after it, so
            // swapping the two would change the order in which they are requested.
            showItems(habitat);
            // With a family level of 0 the player gets no further than the tab, as no object popup
            // is requested for an empty family.
            if (habitat.FamilyModule().Level() <= 0) return;
            if (habitats::HabitatBaseObject* object = habitat.HabitatObjectsModule().TryGetHabitatObject(objectType)) {
              popups->RequestInActiveSequence(std::make_shared<habitats::HabitatAddObjectPopupRequest>(habitat, *object));
            }
          });
    }
    case Q::CollectProfitFromSpecificBuilding:
    case Q::MoveSpecificBuilding:
      // Neither quest looks at the building's condition: any building with the record's key will
      // do, whether or not it has profit to collect.
      return byRecord.template operator()<TARNBuilding>(
          [record](const TARNBuilding& building) { return SameBuilding(building, record); }, {});
    case Q::CollectProfitFromSpecificBuildingType:
    case Q::CollectTotalProfitFromSpecificBuildingType: {
      const std::optional<F::BuildingType> type = details ? details->BuildingType() : std::nullopt;
      // Without a type there is nothing to search for. This return is also what allows *type to be
      // dereferenced below, including inside the predicate that captures it.
      if (!type) return nullptr;
      return byType.template operator()<TARNBuilding>(
          *type, [type](const TARNBuilding& building) { return building.Type() == *type; },
          [](const TARNBuilding& building) {
            // The named type may belong to a facility or a habitat, and each class has its own
            // profit module, so the class is found by casting. Any other building counts as having
            // no profit waiting.
            if (const auto* facility = dynamic_cast<const buildings::FacilityBuilding*>(&building)) {
              return const_cast<buildings::FacilityBuilding*>(facility)->ProfitModule().HasProfitStacks();
            }
            if (const auto* habitat = dynamic_cast<const HabitatBuilding*>(&building)) {
              return habitat->ProfitModule().HasProfitStacks();
            }
            return false;
          });
    }
    case Q::UpgradeSpecificBuilding:
      return byRecord.template operator()<TARNBuilding>(
          [record, upgradeLevel](const TARNBuilding& building) {
            return SameBuilding(building, record) && CanStillUpgradeTo(building, upgradeLevel);
          },
          {});
    case Q::HaveTotalHabitatsWithAllItems: {
      auto showItems = habitatPopup(buildings::BuildingInfoTab::Items);
      // The record is not compared here: any habitat with an object left to unlock helps a total,
      // and the record is merely the fallback.
      return byRecord.template operator()<HabitatBuilding>(
          [](const HabitatBuilding& habitat) { return habitat.HabitatObjectsModule().HasUnlockableObject(); }, IsIdle,
          [popups, showItems](HabitatBuilding& habitat) {
            showItems(habitat);
            // Fetched when the callback runs, so it reflects what is locked by then. A null object
            // or a family level of 0 leaves the player with just the tab.
            habitats::HabitatBaseObject* locked = habitat.HabitatObjectsModule().GetLockedHabitatObject();
            if (locked != nullptr && habitat.FamilyModule().Level() > 0) {
              popups->RequestInActiveSequence(std::make_shared<habitats::HabitatAddObjectPopupRequest>(habitat, *locked));
            }
          });
    }
    case Q::HaveTotalHabitatsWithAllFamilyMembers:
      return byRecord.template operator()<HabitatBuilding>(
          [](const HabitatBuilding& habitat) { return !habitat.FamilyModule().IsMaxLevel(); }, IsIdle,
          habitatPopup(buildings::BuildingInfoTab::FamilyMembers));
    case Q::BreedSpecificFamilyMember: {
      // Held by a shared_ptr so that the callback capturing it stays copyable, and so that the
      // inner action lives as long as the outer one.
      std::shared_ptr<IQuestActions> center = breedingCenter();
      return byRecord.template operator()<HabitatBuilding>(
          [record, age, gender](const HabitatBuilding& habitat) {
            return SameBuilding(habitat, record) && habitat.FamilyModule().CanUnlockAnimal(age, gender);
          },
          [gender](const HabitatBuilding& habitat) { return gender && habitat.CanBreedAnimal(*gender); },
          [center](HabitatBuilding&) { center->Perform(); });
    }
    case Q::IncreaseBreedingChance:
    case Q::BreedFamilyMember:
    case Q::BreedSpecificFamilyMemberGender: return breedingCenter();
    case Q::GuideVisitors:
      // The three nulls stand for both predicates and the callback: any visitor center will do,
      // and there is no fallback building or warehouse.
      return std::make_unique<ShowBuildingOnIslandQuestActions<buildings::VisitorCenterBuilding>>(
          _routineRunner, *popups, _tutorialIntermediary, *islands, nullptr, nullptr, nullptr);
    case Q::BuildHabitat: return shop(isShopType(F::BuildingType::Habitat, std::nullopt));
    case Q::BuildFacility: return shop(isShopType(F::BuildingType::Commercial, std::nullopt));
    case Q::BuildDecoration: return shop(isShopType(F::BuildingType::Decoration, std::nullopt));
    case Q::BuildRareDecoration: return shop(isShopType(F::BuildingType::Decoration, F::BuildingRarity::Rare));
    case Q::BuildRareFacility: return shop(isShopType(F::BuildingType::Commercial, F::BuildingRarity::Rare));
    case Q::GoldBuildingsBuild:
      // Rarity alone decides, so rare habitats, facilities and decorations all pass, unlike the
      // two rare quests above, which also fix the type.
      return shop([](const app::TARNBuildingProperties& building) {
        return building.BuildingRarity() == F::BuildingRarity::Rare;
      });
    case Q::HaveTotalDecorationsOfType:
    case Q::BuildDecorationOfType: {
      const std::optional<F::DecorationType> decoration = details ? details->DecorationType() : std::nullopt;
      return shop([decoration](const app::TARNBuildingProperties& building) {
        const auto* d = dynamic_cast<const app::BaseDecorationBuildingProperties*>(&building);
        // The cast drops every record that is not a decoration. A quest without a decoration type
        // matches nothing, so its shop filter accepts no building.
        return d != nullptr && decoration && d->DecorationType() == *decoration;
      });
    }
    case Q::BuildSpecificBuilding:
      // Guards the dereference below. This shop action takes the one record itself instead of a
      // predicate over the building list.
      if (record == nullptr) return nullptr;
      return std::make_unique<ShowShopPopupQuestActions>(_routineRunner, *popups, _tutorialIntermediary, _gameState,
                                                         *record);
    case Q::BuyExpansions:
      return std::make_unique<ShowExpansionOnIslandQuestAction>(_routineRunner, *popups, _tutorialIntermediary, *islands);
    case Q::AllDailyQuests: return popup([] { return std::make_shared<app::QuestPopupRequest>(); });
    case Q::ReachAppealLevel: return zooEntrance();
    case Q::CollectTotalCurrency:
      // Appeal is the only currency with a place to go; a quest to collect cash, for instance,
      // falls through to null.
      if (currency() == F::CurrencyType::Appeal) return zooEntrance();
      return nullptr;
    case Q::CollectCommonCards:
    case Q::CollectRareCards:
    case Q::OpenFreePack:
      // Collecting leads to the tab with the packs, while the selling quests below lead to the tab
      // with the collection.
      return popup([] { return std::make_shared<app::CardsPopupRequest>(app::CardsTab::CardPacks); });
    case Q::SellCommonCards:
    case Q::SellRareCards:
      return popup([] { return std::make_shared<app::CardsPopupRequest>(app::CardsTab::Collection); });
    case Q::PlayInGiftShop: {
      // Copies the address into a local so that the maker captures this pointer and not the
      // factory.
      app::BaseVideoAdsManager* videoAds = &_videoAdsManager;
      return popup([videoAds] { return std::make_shared<app::GiftShopPopupRequest>(*videoAds); });
    }
    case Q::SpendTotalCurrency: {
      // Read once and compared several times: cash leads to the commercial shop, the three gem
      // colors to the breeding center, and anything else, including no currency, to null.
      const std::optional<F::CurrencyType> spent = currency();
      if (spent == F::CurrencyType::Cash) {
        return popup([] { return std::make_shared<app::ShopPopupRequest>(F::BuildingType::Commercial, false); });
      }
      if (spent == F::CurrencyType::PurpleGem || spent == F::CurrencyType::GreenGem ||
          spent == F::CurrencyType::OrangeGem) {
        return breedingCenter();
      }
      return nullptr;
    }
    // Quest types without a case above have no action, and a newly added type lands here until it
    // gets one.
    default: return nullptr;
  }
}

}  // namespace fernwake::quests
