#pragma once
// The game's enumerations that the enum helpers work on, with the value names the helpers parse and
// print. They belong to the game's later parts (economy, island, buildings, animals, walkers,
// tutorials, presentation, events); they are declared here, below all of them, so that these helpers
// and every part above can share one definition.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>
#include <utility>

namespace fernwake::foundation {

enum class CurrencyType : int32_t {
  Unknown = -1, Cash = 0, Gold = 1, XP = 2, LevelUp = 3, Crane = 4, Building = 5, Appeal = 6, BasicToken = 7,
  ExploreToken = 8, WildToken = 9, FoodVegetables = 10, FoodMeat = 11, FoodFish = 12, Card = 13, PurpleGem = 14,
  CardDust = 15, GreenGem = 16, OrangeGem = 17, Shovel = 18, Water = 19, Ticket = 20, ZovUzidEventPoint = 21,
  ZovUzidEventPremiumBoost = 22, ZuderAdazuvEventPoint = 23, ZuderAdazuvEventPremiumUnlock = 24,
};

// Flags.
enum class Direction : int32_t { None = 0, NE = 1, SE = 2, SW = 4, NW = 8 };

// Flags.
enum class SurfaceType : int32_t {
  None = 0, Grass = 1, Beach = 2, Water = 4, Sand = 8, Rock = 16, Mud = 32, Snow = 64, Plaza = 128,
  AnyPlayerBuildable = 127, AnyTypeOfLand = 251, All = 255,
};

enum class WalkerType : int32_t { Pedestrian = 0, Car = 1, Boat = 2 };

// Flags.
enum class BuildingType : int32_t {
  None = 0, Decoration = 1, Habitat = 2, EmployeeLounge = 4, FoodStorage = 8, Commercial = 16,
  SpecialDecoration = 32, TrashCan = 64, BreedingCenter = 128, WaterStorage = 256, MovieTheater = 512,
  AllFacilities = 16, AllSpecialFacilities = 972, AllDecorations = 33, AllBuildings = 1023,
};

enum class DecorationType : int32_t {
  Miscellaneous = 0, Tree = 1, Bush = 2, Lantern = 3, Bench = 4, Park = 5, Fountain = 6, Flower = 7, Statue = 8,
  Plaza = 9, Sign = 10, Lake = 11,
};

enum class BuildingRarity : int32_t { Common = 0, Rare = 1, Legendary = 2, Special = 3 };
enum class ZooEntranceStyleType : int32_t { Default = 0, Arctic = 1, Oriental = 2, African = 3, Jungle = 4, SeaLife = 5 };
enum class AnimalGender : int32_t { Male = 0, Female = 1 };
enum class AnimalAge : int32_t { Baby = 0, Adult = 1 };
enum class AnimalRarity : int32_t { Common = 0, Rare = 1, Legendary = 2 };
enum class HabitatObjectType : int32_t { Decoration = 0, SleepingHut = 1, Toy = 2, FoodTray = 3, Animal = 4 };
enum class Gender : int32_t { NotProvided = -1, None = 0, Male = 1, Female = 2 };
enum class TutorialCharacterType : int32_t { Unknown = 0, DureveDefault = 1, DureveCircle = 2, DavidDefault = 3 };
enum class DialogCharacterType : int32_t { None = 0, Dureve = 1, James = 2, David = 3 };
enum class VisualRarity : int32_t { Common = 0, Rare = 1, Legendary = 2, Special = 3 };
enum class ButtonStyleType : int32_t {
  None = -1, RectangleGreen = 0, RectangleRed = 1, RectangleGold = 2, RectangleBlue = 3, RectangleGrey = 4,
  SideTabSelected = 5, SideTabDeselected = 6, RectangleBeige = 7, RectanglePurple = 8,
};
enum class LevelupBuildingType : int32_t {
  None = 0, Habitat = 1, FamilyMember = 2, SpecialFacility = 3, Facility = 4, Decoration = 5, All = 6,
};
enum class RewardHeaderTitleType : int32_t { Default = 0, Congratulations = 1 };
enum class ActionType : int32_t { CollectAppeal = 0, CollectProfit = 1, BuildDecorations = 2, FeedAnimals = 3, WaterFlowers = 4 };
enum class BoostType : int32_t {
  Unknown = 0, CollectProfit = 1, MilestonesEventMultipliedEventCurrency = 2, MilestonesEventWalkersEventCurrency = 3,
};

// The names of an enumeration's values in declaration order, and whether it is a set of flags.
template <class E>
struct EnumInfo;

#define FERNWAKE_ENUM_INFO(E, FLAGS, ...)                               \
  template <>                                                           \
  struct EnumInfo<E> {                                                  \
    static constexpr bool IsFlags = FLAGS;                              \
    static constexpr std::pair<std::string_view, E> Values[] = {__VA_ARGS__}; \
  };

#define FW_V(E, N) std::pair<std::string_view, E>{#N, E::N}

FERNWAKE_ENUM_INFO(CurrencyType, false, FW_V(CurrencyType, Unknown), FW_V(CurrencyType, Cash), FW_V(CurrencyType, Gold),
                   FW_V(CurrencyType, XP), FW_V(CurrencyType, LevelUp), FW_V(CurrencyType, Crane),
                   FW_V(CurrencyType, Building), FW_V(CurrencyType, Appeal), FW_V(CurrencyType, BasicToken),
                   FW_V(CurrencyType, ExploreToken), FW_V(CurrencyType, WildToken), FW_V(CurrencyType, FoodVegetables),
                   FW_V(CurrencyType, FoodMeat), FW_V(CurrencyType, FoodFish), FW_V(CurrencyType, Card),
                   FW_V(CurrencyType, PurpleGem), FW_V(CurrencyType, CardDust), FW_V(CurrencyType, GreenGem),
                   FW_V(CurrencyType, OrangeGem), FW_V(CurrencyType, Shovel), FW_V(CurrencyType, Water),
                   FW_V(CurrencyType, Ticket), FW_V(CurrencyType, ZovUzidEventPoint),
                   FW_V(CurrencyType, ZovUzidEventPremiumBoost), FW_V(CurrencyType, ZuderAdazuvEventPoint),
                   FW_V(CurrencyType, ZuderAdazuvEventPremiumUnlock))
FERNWAKE_ENUM_INFO(Direction, true, FW_V(Direction, None), FW_V(Direction, NE), FW_V(Direction, SE), FW_V(Direction, SW),
                   FW_V(Direction, NW))
FERNWAKE_ENUM_INFO(SurfaceType, true, FW_V(SurfaceType, None), FW_V(SurfaceType, Grass), FW_V(SurfaceType, Beach),
                   FW_V(SurfaceType, Water), FW_V(SurfaceType, Sand), FW_V(SurfaceType, Rock), FW_V(SurfaceType, Mud),
                   FW_V(SurfaceType, Snow), FW_V(SurfaceType, Plaza), FW_V(SurfaceType, AnyPlayerBuildable),
                   FW_V(SurfaceType, AnyTypeOfLand), FW_V(SurfaceType, All))
FERNWAKE_ENUM_INFO(WalkerType, false, FW_V(WalkerType, Pedestrian), FW_V(WalkerType, Car), FW_V(WalkerType, Boat))
FERNWAKE_ENUM_INFO(BuildingType, true, FW_V(BuildingType, None), FW_V(BuildingType, Decoration),
                   FW_V(BuildingType, Habitat), FW_V(BuildingType, EmployeeLounge), FW_V(BuildingType, FoodStorage),
                   FW_V(BuildingType, Commercial), FW_V(BuildingType, SpecialDecoration), FW_V(BuildingType, TrashCan),
                   FW_V(BuildingType, BreedingCenter), FW_V(BuildingType, WaterStorage),
                   FW_V(BuildingType, MovieTheater), FW_V(BuildingType, AllFacilities),
                   FW_V(BuildingType, AllSpecialFacilities), FW_V(BuildingType, AllDecorations),
                   FW_V(BuildingType, AllBuildings))
FERNWAKE_ENUM_INFO(DecorationType, false, FW_V(DecorationType, Miscellaneous), FW_V(DecorationType, Tree),
                   FW_V(DecorationType, Bush), FW_V(DecorationType, Lantern), FW_V(DecorationType, Bench),
                   FW_V(DecorationType, Park), FW_V(DecorationType, Fountain), FW_V(DecorationType, Flower),
                   FW_V(DecorationType, Statue), FW_V(DecorationType, Plaza), FW_V(DecorationType, Sign),
                   FW_V(DecorationType, Lake))
FERNWAKE_ENUM_INFO(BuildingRarity, false, FW_V(BuildingRarity, Common), FW_V(BuildingRarity, Rare),
                   FW_V(BuildingRarity, Legendary), FW_V(BuildingRarity, Special))
FERNWAKE_ENUM_INFO(ZooEntranceStyleType, false, FW_V(ZooEntranceStyleType, Default), FW_V(ZooEntranceStyleType, Arctic),
                   FW_V(ZooEntranceStyleType, Oriental), FW_V(ZooEntranceStyleType, African),
                   FW_V(ZooEntranceStyleType, Jungle), FW_V(ZooEntranceStyleType, SeaLife))
FERNWAKE_ENUM_INFO(AnimalGender, false, FW_V(AnimalGender, Male), FW_V(AnimalGender, Female))
FERNWAKE_ENUM_INFO(AnimalAge, false, FW_V(AnimalAge, Baby), FW_V(AnimalAge, Adult))
FERNWAKE_ENUM_INFO(AnimalRarity, false, FW_V(AnimalRarity, Common), FW_V(AnimalRarity, Rare),
                   FW_V(AnimalRarity, Legendary))
FERNWAKE_ENUM_INFO(HabitatObjectType, false, FW_V(HabitatObjectType, Decoration), FW_V(HabitatObjectType, SleepingHut),
                   FW_V(HabitatObjectType, Toy), FW_V(HabitatObjectType, FoodTray), FW_V(HabitatObjectType, Animal))
FERNWAKE_ENUM_INFO(Gender, false, FW_V(Gender, NotProvided), FW_V(Gender, None), FW_V(Gender, Male), FW_V(Gender, Female))
FERNWAKE_ENUM_INFO(TutorialCharacterType, false, FW_V(TutorialCharacterType, Unknown),
                   FW_V(TutorialCharacterType, DureveDefault), FW_V(TutorialCharacterType, DureveCircle),
                   FW_V(TutorialCharacterType, DavidDefault))
FERNWAKE_ENUM_INFO(DialogCharacterType, false, FW_V(DialogCharacterType, None), FW_V(DialogCharacterType, Dureve),
                   FW_V(DialogCharacterType, James), FW_V(DialogCharacterType, David))
FERNWAKE_ENUM_INFO(VisualRarity, false, FW_V(VisualRarity, Common), FW_V(VisualRarity, Rare),
                   FW_V(VisualRarity, Legendary), FW_V(VisualRarity, Special))
FERNWAKE_ENUM_INFO(ButtonStyleType, false, FW_V(ButtonStyleType, None), FW_V(ButtonStyleType, RectangleGreen),
                   FW_V(ButtonStyleType, RectangleRed), FW_V(ButtonStyleType, RectangleGold),
                   FW_V(ButtonStyleType, RectangleBlue), FW_V(ButtonStyleType, RectangleGrey),
                   FW_V(ButtonStyleType, SideTabSelected), FW_V(ButtonStyleType, SideTabDeselected),
                   FW_V(ButtonStyleType, RectangleBeige), FW_V(ButtonStyleType, RectanglePurple))
FERNWAKE_ENUM_INFO(LevelupBuildingType, false, FW_V(LevelupBuildingType, None), FW_V(LevelupBuildingType, Habitat),
                   FW_V(LevelupBuildingType, FamilyMember), FW_V(LevelupBuildingType, SpecialFacility),
                   FW_V(LevelupBuildingType, Facility), FW_V(LevelupBuildingType, Decoration),
                   FW_V(LevelupBuildingType, All))
FERNWAKE_ENUM_INFO(RewardHeaderTitleType, false, FW_V(RewardHeaderTitleType, Default),
                   FW_V(RewardHeaderTitleType, Congratulations))
FERNWAKE_ENUM_INFO(ActionType, false, FW_V(ActionType, CollectAppeal), FW_V(ActionType, CollectProfit),
                   FW_V(ActionType, BuildDecorations), FW_V(ActionType, FeedAnimals), FW_V(ActionType, WaterFlowers))
FERNWAKE_ENUM_INFO(BoostType, false, FW_V(BoostType, Unknown), FW_V(BoostType, CollectProfit),
                   FW_V(BoostType, MilestonesEventMultipliedEventCurrency),
                   FW_V(BoostType, MilestonesEventWalkersEventCurrency))

#undef FW_V
#undef FERNWAKE_ENUM_INFO

// Bit operations for the flag enumerations.
template <class E>
  requires(std::is_enum_v<E> && EnumInfo<E>::IsFlags)
constexpr E operator|(E a, E b) {
  using U = std::underlying_type_t<E>;
  return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
template <class E>
  requires(std::is_enum_v<E> && EnumInfo<E>::IsFlags)
constexpr E operator&(E a, E b) {
  using U = std::underlying_type_t<E>;
  return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

}  // namespace fernwake::foundation
