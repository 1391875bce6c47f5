/*
 * Translates the game's enum values into other enums, flag sets, keys and localized texts. The
 * functions keep no state; most are a switch whose texts are built by Plain, Plural or a format
 * whose arguments are localized strings themselves. What happens to a value without a case differs
 * by function: some log and return a fallback, some quietly return a neutral or literal text, and
 * some throw through NotSupported. Check which one applies before adding an enum value or calling
 * with unchecked input.
 */
#include "foundation/text/enum_extensions.h"

#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/text/ascii.h"

namespace fernwake::foundation::EnumExtensions {
namespace {

using L = Localization;

LocalizedString Plain(const char* key) { return L::Key(key); }
// The count serves only to choose the word form: 2 asks for the plural, 1 for the singular. It is
// not shown as a quantity by this helper.
LocalizedString Plural(const char* key, bool plural) { return L::PluralKey(key, plural ? 2 : 1); }

std::string Lower(std::string_view text) { return host::ToLowerAscii(text); }

// Being noreturn, it can stand as the last statement of a function that returns a value, as the
// rarity overloads below do.
template <class E>
[[noreturn]] void NotSupported(const char* type, E value) {
  throw EnumNotSupportedError(std::string(type) + " " + EnumName(value) + " not supported");
}

// An enum variable can hold a number that has no named value. This scan of the value table finds
// such numbers before a cast or a numeric switch would let them through.
template <class E>
bool IsDefined(E value) {
  for (const auto& entry : EnumInfo<E>::Values) {
    if (entry.second == value) return true;
  }
  return false;
}

}  // namespace

// None is its own opposite and passes without a warning, whereas Next and Previous log a warning
// for it.
Direction Opposite(Direction direction) {
  switch (direction) {
    case Direction::NE: return Direction::SW;
    case Direction::SE: return Direction::NW;
    case Direction::SW: return Direction::NE;
    case Direction::NW: return Direction::SE;
    case Direction::None: return Direction::None;
    default: break;
  }
  host::EngineLog::Warning("Missing Opposite case for '" + EnumName(direction) + "'");
  return Direction::None;
}

// True for None with None. A direction that Opposite does not know is also turned into None, so it
// counts as opposite to None, after a warning.
bool IsOpposite(Direction a, Direction b) { return b == Opposite(a); }

// Steps around the ring NE, SE, SW, NW and back to NE, so four steps return to the start. Previous
// walks the same ring the other way: Next(NE) is SE and Previous(SE) is NE. Keep the two in step
// when changing either.
Direction Next(Direction direction) {
  switch (direction) {
    case Direction::NE: return Direction::SE;
    case Direction::SE: return Direction::SW;
    case Direction::SW: return Direction::NW;
    case Direction::NW: return Direction::NE;
    default: break;
  }
  host::EngineLog::Warning("Missing Next case for '" + EnumName(direction) + "'");
  return Direction::None;
}

Direction Previous(Direction direction) {
  switch (direction) {
    case Direction::NE: return Direction::NW;
    case Direction::SE: return Direction::NE;
    case Direction::SW: return Direction::SE;
    case Direction::NW: return Direction::SW;
    default: break;
  }
  host::EngineLog::Warning("Missing Previous case for '" + EnumName(direction) + "'");
  return Direction::None;
}

// Matches the exact, case-sensitive value name first and tries the suffix rule only afterwards, so
// a value whose own name ends in "Card" is still found as itself.
CurrencyType ToCurrencyType(std::string_view name) {
  for (const auto& [valueName, value] : EnumInfo<CurrencyType>::Values) {
    if (value != CurrencyType::Unknown && valueName == name) return value;
  }
  // A name such as "LionCard", if it is no value name, becomes Card through its last four
  // characters. The size test must come first: for a shorter name the unsigned subtraction would
  // wrap and substr would throw.
  if (name.size() >= 4 && name.substr(name.size() - 4) == "Card") return CurrencyType::Card;
  return CurrencyType::Unknown;
}

// Not a full inverse of ToCurrencyType: Card gives "Invalid", which does not lead back to Card.
// The accepted range includes both 0 and 24, so a currency numbered above 24 reads "Invalid" until
// the bound is raised.
std::string ToCurrencyString(CurrencyType type) {
  int32_t v = static_cast<int32_t>(type);
  if (v < 0 || v > 24 || type == CurrencyType::Card) return "Invalid";
  return EnumName(type);
}

// Rare and Special share the blue style, so the rarity cannot be told back from the style. A value
// outside the four cases is logged and gets the green one.
ButtonStyleType ToShopButtonStyle(BuildingRarity rarity) {
  switch (rarity) {
    case BuildingRarity::Common: return ButtonStyleType::RectangleGreen;
    case BuildingRarity::Rare: return ButtonStyleType::RectangleBlue;
    case BuildingRarity::Legendary: return ButtonStyleType::RectangleGold;
    case BuildingRarity::Special: return ButtonStyleType::RectangleBlue;
  }
  host::EngineLog::Error("Cannot convert BuildingRarity to ButtonStyleType: " + EnumName(rarity));
  return ButtonStyleType::RectangleGreen;
}

// The key is the enum's number, not its name: renaming a walker type leaves the key alone, while
// renumbering changes it.
std::string ToGameStatsKey(WalkerType type) { return std::to_string(static_cast<int32_t>(type)); }

// The result can be a set of flags: a pedestrian gets three road types joined in one value, so
// test it by flag and not by equality.
RoadType ToRoadType(WalkerType type) {
  switch (type) {
    case WalkerType::Pedestrian: return RoadType::Path | RoadType::StonePath | RoadType::WoodPath;
    case WalkerType::Car: return RoadType::Asphalt;
    case WalkerType::Boat: return RoadType::Canal;
  }
  host::EngineLog::Error("Cannot convert WalkerType to RoadType: " + EnumName(type));
  return RoadType::Path;
}

bool IsFacilityBuilding(BuildingType type) { return Contains(BuildingType::AllFacilities, type); }
bool IsSpecialFacilityBuilding(BuildingType type) { return Contains(BuildingType::AllSpecialFacilities, type); }
bool IsDecoration(BuildingType type) { return Contains(BuildingType::AllDecorations, type); }

// The first overlap wins, so the order of the tests matters for a type that touches several
// groups. A type that touches none, for instance one outside these groups, comes back unchanged.
BuildingType ToBuildingTypeGroup(BuildingType type) {
  if (HasOverlap(type, BuildingType::Commercial)) return BuildingType::AllFacilities;
  if (HasOverlap(type, BuildingType::AllSpecialFacilities)) return BuildingType::AllSpecialFacilities;
  if (HasOverlap(type, BuildingType::AllDecorations)) return BuildingType::AllDecorations;
  return type;
}

// The family flag is decided before the type is looked at. After that the whole value is compared,
// not its overlap with a group, so a type that shares only part of a group's flags gives None.
LevelupBuildingType ToLevelupType(BuildingType type, bool isFamilyMember) {
  if (isFamilyMember) return LevelupBuildingType::FamilyMember;
  switch (static_cast<int32_t>(type)) {
    case static_cast<int32_t>(BuildingType::Habitat): return LevelupBuildingType::Habitat;
    case static_cast<int32_t>(BuildingType::Commercial): return LevelupBuildingType::Facility;
    case static_cast<int32_t>(BuildingType::AllSpecialFacilities): return LevelupBuildingType::SpecialFacility;
    case static_cast<int32_t>(BuildingType::AllDecorations): return LevelupBuildingType::Decoration;
    default: return LevelupBuildingType::None;
  }
}

// The number is carried over as it is, so both enums must keep the same numbering for the same
// rarity. The check comes first so that an undefined number throws instead of becoming an
// undefined VisualRarity.
VisualRarity ToVisualRarity(AnimalRarity rarity) {
  if (!IsDefined(rarity)) NotSupported("AnimalRarity", rarity);
  return static_cast<VisualRarity>(static_cast<int32_t>(rarity));
}

VisualRarity ToVisualRarity(BuildingRarity rarity) {
  if (!IsDefined(rarity)) NotSupported("BuildingRarity", rarity);
  return static_cast<VisualRarity>(static_cast<int32_t>(rarity));
}

// The plural flag affects only the entries built with Plural; the others have one fixed key. A
// type without a case shows the text of ToCurrencyString as a literal, so it is not looked up as a
// key.
LocalizedString ToLocalization(CurrencyType type, bool plural) {
  switch (type) {
    case CurrencyType::Cash: return Plain("iap.tab.cash");
    case CurrencyType::Gold: return Plain("gold_capital");
    case CurrencyType::XP: return Plain("experience");
    case CurrencyType::LevelUp: return Plural("level_up", plural);
    case CurrencyType::Crane: return Plural("tool", plural);
    case CurrencyType::Building: return Plain("buildings");
    case CurrencyType::Appeal: return Plain("stat.appeal");
    case CurrencyType::BasicToken: return Plural("basic_token", plural);
    case CurrencyType::ExploreToken: return Plural("explore_token", plural);
    case CurrencyType::WildToken: return Plural("wild_token", plural);
    case CurrencyType::FoodVegetables: return Plain("vegetables");
    case CurrencyType::FoodMeat: return Plain("meat");
    case CurrencyType::FoodFish: return Plain("fish");
    case CurrencyType::Card: return Plural("card", plural);
    case CurrencyType::PurpleGem: return Plural("purple_gem", plural);
    case CurrencyType::CardDust: return Plain("card_dust");
    case CurrencyType::GreenGem: return Plural("green_gem", plural);
    case CurrencyType::OrangeGem: return Plural("orange_gem", plural);
    case CurrencyType::Shovel: return Plural("shovel", plural);
    case CurrencyType::Water: return Plain("water");
    case CurrencyType::Ticket: return Plural("ticket", plural);
    case CurrencyType::ZovUzidEventPoint: return Plain("fossil$n");
    case CurrencyType::ZovUzidEventPremiumBoost: return Plain("longer_fiesta_boosts");
    case CurrencyType::ZuderAdazuvEventPoint: return Plain("bone$n");
    case CurrencyType::ZuderAdazuvEventPremiumUnlock: return Plain("refresh_tasks_instantly");
    default: return L::Literal(ToCurrencyString(type));
  }
}

// A type without a case gives the empty localized string and logs nothing, unlike ToLocalization,
// which falls back to the type's name.
LocalizedString ToLocalizedTooltipString(CurrencyType type) {
  auto format = [](const char* key, LocalizedStrings args) { return L::Format(L::Key(key), std::move(args)); };
  switch (type) {
    case CurrencyType::Cash:
    case CurrencyType::Gold: return Plain("buy_items_from_shop_more");
    case CurrencyType::Crane: return Plain("build_upgrade_expand");
    case CurrencyType::BasicToken: return format("open_a_0", {Plain("basic_pack")});
    case CurrencyType::ExploreToken: return format("open_a_0", {Plain("rare_pack")});
    case CurrencyType::WildToken: return format("open_a_0", {Plain("legendary_pack")});
    case CurrencyType::FoodVegetables:
    case CurrencyType::FoodMeat:
    case CurrencyType::FoodFish: return Plain("feed_dinosaurs_that_require_food_type");
    case CurrencyType::PurpleGem:
      // Arguments are listed by position, and the first is a format of its own: the card amount
      // text is filled with the legendary rarity name, and that result goes in ahead of the rarity
      // and the breeding centre.
      return format("buy_0_breed_1_in_2_dinosaurs",
                    {format("cardpack_card_amount_single", {Plain("rarity.legendary")}), Plain("rarity.legendary"),
                     Plain("breeding-center")});
    case CurrencyType::CardDust: return format("buy_any_type_of_0", {Plain("card$n")});
    case CurrencyType::GreenGem: return format("breed_0_in_1_dinosaur", {Plain("rarity.common"), Plain("breeding-center")});
    case CurrencyType::OrangeGem: return format("breed_0_in_1_dinosaur", {Plain("rarity.rare"), Plain("breeding-center")});
    case CurrencyType::Shovel: return Plain("expand_your_park");
    case CurrencyType::Water: return Plain("quest_water_flowers");
    case CurrencyType::Ticket: return format("play_at_the_0", {Plain("gift_shop")});
    case CurrencyType::ZovUzidEventPremiumBoost: return format("activated_x_last_twice_as_long", {Plain("fiesta_boost$n")});
    case CurrencyType::ZuderAdazuvEventPremiumUnlock: return Plain("tasks_will_refresh_instantly");
    default: return L::EmptyLocalizedString();
  }
}

// The key is derived from the value's name: one called Sand would ask for "surfacetype_sand".
// Renaming a surface type therefore needs a matching change to its translation key.
LocalizedString ToLocalizedString(SurfaceType type) { return L::Key("surfacetype_" + Lower(EnumName(type))); }

// Types without a case are given the general word for a decoration, in the requested form, instead
// of an error.
LocalizedString ToLocalization(DecorationType type, bool plural) {
  switch (type) {
    case DecorationType::Tree: return Plural("tree", plural);
    case DecorationType::Bush: return Plural("bush", plural);
    case DecorationType::Lantern: return Plural("lantern", plural);
    case DecorationType::Bench: return Plural("bench", plural);
    case DecorationType::Park: return Plural("park", plural);
    case DecorationType::Fountain: return Plural("fountain", plural);
    case DecorationType::Flower: return Plural("flower", plural);
    case DecorationType::Statue: return Plural("statue", plural);
    case DecorationType::Plaza: return Plural("plaza", plural);
    case DecorationType::Sign: return Plural("sign", plural);
    default: return Plural("decoration", plural);
  }
}

// Tested in order, so a type that overlaps several groups takes the first match, with habitats
// last. The fallback is the bare enum name, which ignores the plural flag.
LocalizedString ToLocalizedString(BuildingType type, bool plural) {
  if (HasOverlap(type, BuildingType::Commercial)) return Plural("facility", plural);
  if (HasOverlap(type, BuildingType::AllSpecialFacilities)) return Plural("special_facility", plural);
  if (HasOverlap(type, BuildingType::AllDecorations)) return Plural("decoration", plural);
  if (HasOverlap(type, BuildingType::Habitat)) return Plural("habitat", plural);
  return L::Literal(EnumName(type));
}

LocalizedString ToLocalizedString(HabitatObjectType type) {
  switch (type) {
    case HabitatObjectType::Decoration: return Plain("decoration$1");
    case HabitatObjectType::SleepingHut: return Plain("shed$1");
    case HabitatObjectType::Toy: return Plain("toy$1");
    default: return L::Literal(EnumName(type));
  }
}

LocalizedString ToLocalizedString(AnimalGender gender) {
  switch (gender) {
    case AnimalGender::Male: return Plain("male");
    case AnimalGender::Female: return Plain("female");
  }
  return Plain("unknown");
}

// Tells two cases apart: no gender at all reads "unknown", while a gender that is present but
// neither male nor female reads "gender_other".
LocalizedString ToLocalizedString(std::optional<Gender> gender) {
  if (!gender) return Plain("unknown");
  switch (*gender) {
    case Gender::Male: return Plain("male");
    case Gender::Female: return Plain("female");
    default: return Plain("gender_other");
  }
}

// The gender picks a set of three keys and byAge picks one of them: female with baby gives
// "baby_female_x", male without an age gives "male_x". With neither known, or with a value outside
// the named ones, the result is null, so callers must test it.
LocalizedString AnimalAgeGenderLocalization(std::optional<AnimalAge> age, std::optional<AnimalGender> gender) {
  auto byAge = [&](const char* none, const char* adult, const char* baby) -> LocalizedString {
    if (!age) return none ? Plain(none) : nullptr;
    if (*age == AnimalAge::Adult) return Plain(adult);
    if (*age == AnimalAge::Baby) return Plain(baby);
    return nullptr;
  };
  // Comparing an empty optional with a value is false, so a missing gender passes both tests and
  // is handled by the third.
  if (gender == AnimalGender::Male) return byAge("male_x", "adult_male_x", "baby_male_x");
  if (gender == AnimalGender::Female) return byAge("female_x", "adult_female_x", "baby_female_x");
  if (!gender) return byAge(nullptr, "adult_x", "baby_x");
  return nullptr;
}

LocalizedString ToCharacterName(TutorialCharacterType type) {
  if (type == TutorialCharacterType::IlvenaDefault) return Plain("character_dureve");
  return L::Key("");
}

// Characters without a case get the empty localized string and no log line.
LocalizedString ToCharacterName(DialogCharacterType type) {
  switch (type) {
    case DialogCharacterType::Ilvena: return Plain("character_ilvena");
    case DialogCharacterType::Veskar: return Plain("veskar");
    case DialogCharacterType::Corvel: return Plain("character_corvel");
    default: return L::EmptyLocalizedString();
  }
}

namespace {
// Works on the bare number so that BuildingRarity and VisualRarity can share it. Everything except
// 0, 1 and 2 reads as special, which is why both callers check IsDefined first: an undefined 7
// would otherwise pass for a special rarity.
LocalizedString RarityKey(int32_t v) {
  switch (v) {
    case 0: return Plain("rarity.common");
    case 1: return Plain("rarity.rare");
    case 2: return Plain("rarity.legendary");
    default: return Plain("rarity.special");
  }
}
}  // namespace

LocalizedString ToLocalizedString(BuildingRarity rarity) {
  if (!IsDefined(rarity)) NotSupported("BuildingRarity", rarity);
  return RarityKey(static_cast<int32_t>(rarity));
}

LocalizedString ToLocalizedString(VisualRarity rarity) {
  if (!IsDefined(rarity)) NotSupported("VisualRarity", rarity);
  return RarityKey(static_cast<int32_t>(rarity));
}

// Puts the given text into a rarity phrase instead of naming the rarity alone. An undefined rarity
// leaves the switch and throws.
LocalizedString ToLocalizedString(AnimalRarity rarity, LocalizedString value) {
  switch (rarity) {
    case AnimalRarity::Common: return L::Format(L::Key("common_x"), {std::move(value)});
    case AnimalRarity::Rare: return L::Format(L::Key("rare_x"), {std::move(value)});
    case AnimalRarity::Legendary: return L::Format(L::Key("legendary_x"), {std::move(value)});
  }
  NotSupported("AnimalRarity", rarity);
}

LocalizedString ToLocalizedString(BuildingRarity rarity, LocalizedString value) {
  switch (rarity) {
    case BuildingRarity::Common: return L::Format(L::Key("common_x"), {std::move(value)});
    case BuildingRarity::Rare: return L::Format(L::Key("rare_x"), {std::move(value)});
    case BuildingRarity::Legendary: return L::Format(L::Key("legendary_x"), {std::move(value)});
    case BuildingRarity::Special: return L::Format(L::Key("rarity.special"), {std::move(value)});
  }
  NotSupported("BuildingRarity", rarity);
}

// An unknown style throws std::out_of_range, not the error that NotSupported raises for the
// rarities, so a handler has to allow for both.
LocalizedString ToLocalizedString(ZooEntranceStyleType style) {
  switch (style) {
    case ZooEntranceStyleType::Default: return Plain("default");
    case ZooEntranceStyleType::Arctic: return Plain("arctic");
    case ZooEntranceStyleType::Oriental: return Plain("oriental");
    case ZooEntranceStyleType::African: return Plain("african");
    case ZooEntranceStyleType::Jungle: return Plain("jungle");
    case ZooEntranceStyleType::SeaLife: return Plain("sea_life");
  }
  throw std::out_of_range("style");
}

// Any type other than Congratulations gets the exclamation title, including one added later.
LocalizedString ToLocalizedString(RewardHeaderTitleType type) {
  return type == RewardHeaderTitleType::Congratulations ? Plain("reward_congratulations") : Plain("reward_exclamation");
}

// The collect and build actions fill a shared phrase with a localized noun; feeding and watering
// have complete sentences of their own. An action without a case throws.
LocalizedString ToLocalizedString(ActionType type) {
  switch (type) {
    case ActionType::CollectAppeal: return L::Format(L::Key("collect_x"), {Plain("stat.appeal")});
    case ActionType::CollectProfit: return L::Format(L::Key("collect_x"), {Plain("profit")});
    case ActionType::BuildDecorations: return L::Format(L::Key("build_x"), {Plain("decoration$n")});
    case ActionType::FeedAnimals: return Plain("quest_feed_dinosaurs");
    case ActionType::WaterFlowers: return Plain("quest_water_flowers");
  }
  NotSupported("ActionType", type);
}

// Returns the phrase with no arguments filled in; that is left to the caller. A boost type without
// a case throws, here and in GetAvailableDescriptionFormat, so a new one needs an entry in both.
LocalizedString GetActiveDescriptionFormat(BoostType type) {
  switch (type) {
    case BoostType::MilestonesEventMultipliedEventCurrency: return Plain("during_this_0_you_earn_double_1");
    case BoostType::MilestonesEventWalkersEventCurrency: return Plain("during_this_0_you_earn_1_from_walkers_park");
    default: NotSupported("BoostType", type);
  }
}

LocalizedString GetAvailableDescriptionFormat(BoostType type) {
  switch (type) {
    case BoostType::MilestonesEventMultipliedEventCurrency: return Plain("activate_this_0_to_temporarily_earn_double_1");
    case BoostType::MilestonesEventWalkersEventCurrency:
      return Plain("activate_this_0_to_temporarily_earn_1_from_walkers_park");
    default: NotSupported("BoostType", type);
  }
}

}  // namespace fernwake::foundation::EnumExtensions
