/*
 * Turns a quest record into two things: the goal text shown for it, and a progressor that follows
 * the game counter the quest is about. One table holds a row per quest type, or two where the
 * record's details choose between counters. GetQuestProgressor gathers the record's details, picks
 * the first row that fits, checks that the record has what the row reads, then builds the text and
 * the progressor from it. That order matters, because the row functions dereference optional
 * details and pointers without checking them. HasStatistic asks the same table only whether a type
 * is known.
 */
#include "quests/quest_types.h"

#include <string>
#include <vector>

#include "foundation/general/game_utilities.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/format.h"
#include "foundation/text/localization.h"
#include "app/device/record_reads.h"
#include "host/core/log.h"

namespace fernwake::quests {

namespace {

namespace EE = foundation::EnumExtensions;
using foundation::AnimalAge;
using foundation::BuildingType;
using foundation::CurrencyType;
using foundation::Localization;
using foundation::LocalizedString;
using Q = foundation::QuestType;

// What a row reads of the record.
struct Details {
  // Held by reference, so a Details lives no longer than the record it was built from;
  // GetQuestProgressor makes one on its stack for a single call.
  const app::QuestProperties& record;
  // The building of the building details, else the habitat of the animal details.
  const app::TARNBuildingProperties* building;
  // The habitat of the animal details.
  const app::HabitatBuildingProperties* habitat;
  // Empty when the record has no currency details. Rows that dereference it name a currency need,
  // so Has has tested it before they run.
  std::optional<CurrencyType> currency;
  economy::GameStats& stats;
  economy::GameState& state;

  // The accessors below return the record's own optionals. Age, Gender and Level fold two kinds of
  // absence into one empty result: the record has no such details at all, or the details leave
  // that value unset.
  const std::optional<app::QuestBuildingProperties>& BuildingDetails() const { return record.QuestBuildingProperties(); }
  const std::optional<app::QuestAnimalProperties>& AnimalDetails() const { return record.QuestAnimalProperties(); }
  std::optional<AnimalAge> Age() const { return AnimalDetails() ? AnimalDetails()->AnimalAge() : std::nullopt; }
  std::optional<foundation::AnimalGender> Gender() const {
    return AnimalDetails() ? AnimalDetails()->AnimalGender() : std::nullopt;
  }
  // Empty and 0 both count as no level for WithLevel, which asks for at least 1. Only rows guarded
  // by WithLevel may dereference this.
  std::optional<int32_t> Level() const { return BuildingDetails() ? BuildingDetails()->UpgradeLevel() : std::nullopt; }
  // The enum name, which is the key a currency total is looked up by. It is empty without a
  // currency, so rows that use it require Need::Currency or a need that includes it.
  std::string CurrencyName() const { return currency ? EE::EnumName(*currency) : std::string(); }
  economy::BuildingStats& Buildings() const { return stats.Buildings(); }
};

// One of the three counter kinds; the currency names the amount followed in a currency total.
struct Statistic {
  // Exactly one of the three pointers is set, since the helpers below each fill one and leave the
  // others null. GetQuestProgressor relies on this: it tests the first two and takes the third
  // without a test. The pointers do not own the counters, which belong to the game statistics or
  // the game state.
  economy::TrackedPropertyReadOnly<int32_t>* intProperty = nullptr;
  economy::TrackedPropertyReadOnly<int64_t>* longProperty = nullptr;
  economy::TrackedPropertyReadOnly<app::Currencies>* currenciesProperty = nullptr;
  // Filled only by Amount. A currency total holds amounts for many currencies, so the pointer
  // alone would not say which one the quest follows.
  std::string currency;
};
// The braces fill the members by position, so these three helpers must change together with the
// order of the members in Statistic.
Statistic Int(economy::TrackedPropertyReadOnly<int32_t>& p) { return {&p, nullptr, nullptr, {}}; }
Statistic Long(economy::TrackedPropertyReadOnly<int64_t>& p) { return {nullptr, &p, nullptr, {}}; }
Statistic Amount(economy::TrackedPropertyReadOnly<app::Currencies>& p, std::string currency) {
  return {nullptr, nullptr, &p, std::move(currency)};
}
// For the building counters that are reached by a string key. The compiler cannot check such a
// key, so its spelling in the table must match the name the building statistics use.
Statistic Counter(const Details& d, std::string_view key) { return Int(d.Buildings().GetCounter(key)); }

// ---- goal text parameters
using Params = std::vector<QuestLocalization>;
QuestLocalization Key(const char* key) { return QuestLocalization(Localization::Key(key)); }
// Formats one text into another at once, so the result does not vary with the goal's amount. For
// example "rare_x" with "buildings" yields one fixed parameter; use Plural where the wording
// depends on the number.
QuestLocalization KeyWith(const char* key, const char* with) {
  return QuestLocalization(Localization::Format(Localization::Key(key), {Localization::Key(with)}));
}
// The text is chosen later, when the amount is known. The lambda keeps only the pointer to the
// key, so the key must outlive the description; the table passes string literals, which live as
// long as the program.
QuestLocalization Plural(const char* key) {
  return QuestLocalization(
      QuestLocalization::Pluralisable([key](int64_t amount) { return Localization::PluralKey(key, amount); }));
}
// A parameter built with no text, name or currency of its own. Rows place it where the number
// itself belongs in the sentence, as in "reach_x_y", whose parameters are the appeal level text
// and then the number.
QuestLocalization Number() { return QuestLocalization(); }
QuestLocalization CurrencyName(CurrencyType type) { return QuestLocalization(type); }
// Dereferences the currency without a test, so a row that uses it must name one of the needs that
// include the currency.
QuestLocalization RecordCurrency(const Details& d) { return QuestLocalization(*d.currency); }
// Captures the building pointer and not the Details, which is gone once GetQuestProgressor returns
// while the description lives on. The building's properties must therefore outlive the
// description. An amount of 1 asks for the singular name; 0, 2 and more ask for the plural.
QuestLocalization TypeName(const Details& d) {
  const app::TARNBuildingProperties* building = d.building;
  return QuestLocalization(QuestLocalization::Pluralisable(
      [building](int64_t amount) { return building->LocalizedTypeName(amount != 1); }));
}
// Unlike TypeName, this name is read now and stays the same for every amount. It fits texts in
// which the building is named and not counted, such as "collect_x_from_y".
QuestLocalization BuildingName(const Details& d) { return QuestLocalization(d.building->LocalizedName()); }
QuestLocalization HabitatName(const Details& d) { return QuestLocalization(d.habitat->LocalizedName()); }
// Age and gender may each be empty here, but the habitat must be present. The rows using this text
// need AnimalTypeAndHabitat, and their condition ensures that at least one of age and gender is
// given.
QuestLocalization FullName(const Details& d) { return QuestLocalization(d.habitat->LocalizedFullName(d.Age(), d.Gender())); }
QuestLocalization BuildingTypeName(BuildingType type) { return QuestLocalization(EE::ToLocalizedString(type, true)); }
QuestLocalization RecordBuildingType(const Details& d) { return BuildingTypeName(*d.BuildingDetails()->BuildingType()); }
QuestLocalization DecorationTypeName(const Details& d) {
  return QuestLocalization(EE::ToLocalization(*d.BuildingDetails()->DecorationType(), true));
}
// Formats the word for animals into the phrase for the age and gender. It takes the two values
// directly instead of a Details, because the gender breeding row passes a fixed Baby age with the
// record's gender.
QuestLocalization AgeGenderPhrase(std::optional<AnimalAge> age, std::optional<foundation::AnimalGender> gender) {
  LocalizedString phrase = EE::AnimalAgeGenderLocalization(age, gender);
  // Neither an age nor a gender has no phrase of its own: just the animals.
  if (!phrase) return Key("animals");
  return QuestLocalization(Localization::Format(phrase, {Localization::Key("animals")}));
}
// Dereferences the level, so it belongs only in rows guarded by WithLevel. A level of 3 becomes
// "level_x" formatted with 3.
QuestLocalization LevelPhrase(const Details& d) {
  return QuestLocalization(Localization::Format(Localization::Key("level_x"), {Localization::Integer(*d.Level())}));
}
QuestLocalization GameTitle() { return QuestLocalization(foundation::VRNUtilities::GameTitleLocalization()); }
// Falls back to the general word for items in three cases: the record has no building details, the
// details name no object type, or the type has no text. The tests are needed because its row asks
// only for a building, and a building can come from the record without building details being
// present.
QuestLocalization HabitatObjectTypeName(const Details& d) {
  const auto type = d.BuildingDetails() ? d.BuildingDetails()->HabitatObjectType() : std::nullopt;
  if (type) {
    if (LocalizedString text = EE::ToLocalizedString(*type)) return QuestLocalization(text);
  }
  return Key("items");
}

// ---- what a row needs of the record
enum class Need {
  // For rows that read only general counters, or whose condition has already proved the value they
  // read. The levelled UpgradeFacilities row is such a case: WithLevel has tested the level before
  // Has is called.
  Nothing,
  Building,                  // the building
  // Stricter than Building: both the details and the building they lead to must be there. The two
  // kinds of UpgradeSpecificBuilding row use it.
  BuildingDetailsAndBuilding,  // the building details and their building
  DecorationType,            // building details with a decoration type
  // The species selects the counter and the habitat supplies the name in the text, so a record
  // with only one of them cannot be served.
  AnimalTypeAndHabitat,      // animal details with a species, and its habitat
  Habitat,                   // the habitat of the animal details
  // Asks for no habitat, since the row that uses it counts babies of a gender across all species
  // and builds its text from the age and gender alone.
  AnimalGender,              // animal details with a gender
  Currency,                  // the currency details
  CurrencyAndBuilding,       // the currency and the building
  CurrencyAndBuildingType,   // the currency and building details with a building type
};

// Guards the unchecked dereferences in the row functions, so it must pass before a row's statistic
// or parameters are called. When a row starts to read another detail, its need has to cover that
// detail as well; otherwise a record without it leads to a null pointer or an empty optional being
// dereferenced.
bool Has(Need need, const Details& d) {
  // There is no default branch, so a compiler that warns about unhandled enum values can point out
  // a new need that has no case here.
  switch (need) {
    case Need::Nothing: return true;
    case Need::Building: return d.building != nullptr;
    case Need::BuildingDetailsAndBuilding: return d.BuildingDetails() && d.building != nullptr;
    case Need::DecorationType: return d.BuildingDetails() && d.BuildingDetails()->DecorationType().has_value();
    case Need::AnimalTypeAndHabitat:
      // The order of the tests matters: AnimalDetails must be known to exist before its species is
      // read. The cases for decoration type, gender and building type rely on the same short
      // circuit.
      return d.AnimalDetails() && d.AnimalDetails()->AnimalType().has_value() && d.habitat != nullptr;
    case Need::Habitat: return d.habitat != nullptr;
    case Need::AnimalGender: return d.AnimalDetails() && d.AnimalDetails()->AnimalGender().has_value();
    case Need::Currency: return d.currency.has_value();
    case Need::CurrencyAndBuilding: return d.currency.has_value() && d.building != nullptr;
    case Need::CurrencyAndBuildingType:
      return d.currency.has_value() && d.BuildingDetails() && d.BuildingDetails()->BuildingType().has_value();
  }
  // Reached only by a value outside the enum; the row is then refused instead of being run
  // unchecked.
  return false;
}

// These messages end in a colon and a space because the record's identifier is appended when they
// are logged.
constexpr const char* kEBuilding = "Cannot determine building for quest: ";
constexpr const char* kEAnimal = "Cannot determine animal for quest: ";
constexpr const char* kEGender = "Cannot determine animal gender for quest: ";
constexpr const char* kECurrency = "Cannot determine currency for quest: ";
// Also used by the rows that need a building type instead of a building, so this message can mean
// that the currency, the building or the building type is absent.
constexpr const char* kECurrencyBuilding = "Cannot determine currency & building for quest: ";
constexpr const char* kEDecoration = "Cannot determine decoration type for quest: ";

// Conditions that choose between two rows of one type.
bool WithLevel(const Details& d) { return d.Level().has_value() && *d.Level() >= 1; }
// Either value is enough. A record with only a gender set takes the specific row, and the empty
// age is passed on to the counter lookup as it is.
bool WithAgeOrGender(const Details& d) { return d.Age().has_value() || d.Gender().has_value(); }

// One line of the table: which records it serves, what it needs of them, which counter it follows
// and how its goal text is made. The functions are plain pointers, so the lambdas in the table
// cannot capture anything and must take everything from the Details they are given.
struct Row {
  // Not unique in the table. When a type has two rows, the one with a condition must come first,
  // because the search stops at the first match and an unconditional row would hide any row of its
  // type after it.
  Q type;
  // When set, the row applies only to records it accepts; otherwise the next row of the type.
  bool (*when)(const Details&);
  // Checked after the row is chosen, not while searching. A record that lacks a needed detail is
  // an error and does not fall through to the next row of the type.
  Need needs;
  // May be null only where needs is Nothing. For any other need it is turned into a string when
  // the check fails, and a null pointer there would be undefined behaviour.
  const char* error;
  // Called only after Has has accepted the record. It must return a Statistic with one pointer
  // set, which the Int, Long, Amount and Counter helpers ensure.
  Statistic (*statistic)(const Details&);
  // The goal text's key, formatted with the text of the second key when there is one.
  const char* key;
  // Null in rows with a single key. BuildRareDecoration uses both: "build_x" is formatted with the
  // text of "rare_x", and the plural for decorations is passed separately as a parameter.
  const char* keyWith;
  // An empty list is valid and is used by texts that take no parameters, such as
  // "speed_ups_executed". Otherwise the order of the entries is the order in which the text refers
  // to them.
  Params (*parameters)(const Details&);
};

// clang-format off
const Row kRows[] = {
  // Building and expansion counts
  {Q::BuildHabitat, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfHabitatBuildingsBuilt"); }, "x_in_park", nullptr, [](const Details&) { return Params{Plural("habitat")}; }},
  {Q::BuildFacility, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfFacilityBuildingsBuilt"); }, "x_in_park", nullptr, [](const Details&) { return Params{Plural("facility")}; }},
  {Q::BuildDecoration, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfDecorationBuildingsBuilt"); }, "x_in_park", nullptr, [](const Details&) { return Params{Plural("decoration")}; }},
  {Q::BuildingConstruct, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.Buildings().NumberOfBuildingsBuilt()); }, "x_in_park", nullptr, [](const Details&) { return Params{Key("buildings")}; }},
  {Q::GoldBuildingsBuild, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.Buildings().TotalNumberOfRareBuildingsBuilt()); }, "x_in_park", nullptr, [](const Details&) { return Params{KeyWith("rare_x", "buildings")}; }},
  {Q::BuildRareDecoration, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfRareDecorationBuildingsBuilt"); }, "build_x", "rare_x", [](const Details&) { return Params{Plural("decoration")}; }},
  {Q::BuildRareFacility, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfRareFacilityBuildingsBuilt"); }, "build_x", "rare_x", [](const Details&) { return Params{Plural("facility")}; }},
  {Q::BuildSpecificBuilding, nullptr, Need::Building, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetBuildingCountProperty(d.building->BaseKey())); }, "x_in_park", nullptr, [](const Details& d) { return Params{TypeName(d)}; }},
  {Q::BuildDecorationOfType, nullptr, Need::DecorationType, kEDecoration, [](const Details& d) { return Int(d.Buildings().GetBuildingCountPerDecorationTypeProperty(*d.BuildingDetails()->DecorationType())); }, "build_x", nullptr, [](const Details& d) { return Params{DecorationTypeName(d)}; }},
  {Q::HaveTotalDecorationsOfType, nullptr, Need::DecorationType, kEDecoration, [](const Details& d) { return Int(d.Buildings().GetBuildingCountPerDecorationTypeProperty(*d.BuildingDetails()->DecorationType())); }, "x_in_park", nullptr, [](const Details& d) { return Params{DecorationTypeName(d)}; }},
  {Q::BuyExpansions, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.Islands().NumberOfExpansionsPurchased()); }, "buy_x", nullptr, [](const Details&) { return Params{Key("shop_expansions")}; }},
  // Upgrades, moves, roads, staff and speed-ups
  {Q::UpgradeFacilities, WithLevel, Need::Nothing, nullptr, [](const Details& d) { return Int(d.Buildings().GetBuildingTypeCountPerUpgradeLevel(BuildingType::Commercial, *d.Level())); }, "upgrade_x_to_y", nullptr, [](const Details& d) { return Params{BuildingTypeName(BuildingType::Commercial), LevelPhrase(d)}; }},
  {Q::UpgradeFacilities, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfUpgrades"); }, "warehouse.upgrade_building_name", nullptr, [](const Details&) { return Params{Plural("facility")}; }},
  {Q::UpgradeFacilityMaximum, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfMaxLevelFacilityUpgrades"); }, "max_upgraded_x_in_park", nullptr, [](const Details&) { return Params{Plural("facility")}; }},
  {Q::BuildingUpgrade, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfUpgrades"); }, "upgrades_executed", nullptr, [](const Details&) { return Params{}; }},
  {Q::UpgradeSpecificBuilding, WithLevel, Need::BuildingDetailsAndBuilding, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetSpecificBuildingCountPerUpgradeLevel(d.building->BaseKey(), *d.Level())); }, "upgrade_x_to_y", nullptr, [](const Details& d) { return Params{BuildingName(d), LevelPhrase(d)}; }},
  {Q::UpgradeSpecificBuilding, nullptr, Need::BuildingDetailsAndBuilding, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetUpgradeCountPerBuilding(d.building->BaseKey())); }, "warehouse.upgrade_building_name", nullptr, [](const Details& d) { return Params{TypeName(d)}; }},
  {Q::MoveSpecificBuilding, nullptr, Need::Building, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetMoveCountPerBuilding(d.building->BaseKey())); }, "move_x", nullptr, [](const Details& d) { return Params{TypeName(d)}; }},
  {Q::ConnectRoadToSpecificBuilding, nullptr, Need::Building, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetBuildingConnectedToRoadCountProperty(d.building->BaseKey())); }, "x_has_y", nullptr, [](const Details& d) { return Params{TypeName(d), Key("path$1")}; }},
  {Q::ProvideEmployeesToSpecificBuilding, nullptr, Need::Building, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetBuildingProvidedWithEmployeesCountProperty(d.building->BaseKey())); }, "x_has_y", nullptr, [](const Details& d) { return Params{TypeName(d), Key("employees")}; }},
  {Q::Speedup, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.CurrenciesSpent().SpeedupsExecuted()); }, "speed_ups_executed", nullptr, [](const Details&) { return Params{}; }},
  // Collecting, spending and appeal
  {Q::CollectProfit, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesCashProfitCollected"); }, "collect_x", nullptr, [](const Details&) { return Params{CurrencyName(CurrencyType::Cash)}; }},
  {Q::CollectAppeal, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesAppealCollected"); }, "collect_x", nullptr, [](const Details&) { return Params{CurrencyName(CurrencyType::Appeal)}; }},
  {Q::CollectMeat, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesMeatCollected"); }, "collect_x", nullptr, [](const Details&) { return Params{CurrencyName(CurrencyType::FoodMeat)}; }},
  {Q::CollectFish, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesFishCollected"); }, "collect_x", nullptr, [](const Details&) { return Params{CurrencyName(CurrencyType::FoodFish)}; }},
  {Q::CollectVegetables, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesVegetablesCollected"); }, "collect_x", nullptr, [](const Details&) { return Params{CurrencyName(CurrencyType::FoodVegetables)}; }},
  {Q::CollectEntranceProfit, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesEntranceMaxProfitCollected"); }, "collect_full_registers", nullptr, [](const Details&) { return Params{}; }},
  {Q::CollectTotalCurrency, nullptr, Need::Currency, kECurrency, [](const Details& d) { return Amount(d.stats.CurrenciesEarned().TotalCurrenciesEarned(), d.CurrencyName()); }, "collect_x", nullptr, [](const Details& d) { return Params{RecordCurrency(d)}; }},
  {Q::CollectProfitFromSpecificBuilding, nullptr, Need::CurrencyAndBuilding, kECurrencyBuilding, [](const Details& d) { return Int(d.stats.CurrenciesEarned().GetTimesCurrenciesEarned(d.building->BaseKey(), *d.currency)); }, "collect_x_from_y", nullptr, [](const Details& d) { return Params{RecordCurrency(d), BuildingName(d)}; }},
  {Q::CollectProfitFromSpecificBuildingType, nullptr, Need::CurrencyAndBuildingType, kECurrencyBuilding, [](const Details& d) { return Int(d.stats.CurrenciesEarned().GetTimesCurrenciesEarned(*d.BuildingDetails()->BuildingType(), *d.currency)); }, "collect_x_from_y", nullptr, [](const Details& d) { return Params{RecordCurrency(d), RecordBuildingType(d)}; }},
  {Q::CollectTotalProfitFromSpecificBuildingType, nullptr, Need::CurrencyAndBuildingType, kECurrencyBuilding, [](const Details& d) { return Amount(d.stats.CurrenciesEarned().GetTotalCurrenciesEarned(*d.BuildingDetails()->BuildingType()), d.CurrencyName()); }, "collect_x_y_from_z", nullptr, [](const Details& d) { return Params{Number(), RecordCurrency(d), RecordBuildingType(d)}; }},
  {Q::SpendGold, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Amount(d.stats.CurrenciesSpent().TotalCurrenciesSpent(), "Gold"); }, "spend_x", nullptr, [](const Details&) { return Params{CurrencyName(CurrencyType::Gold)}; }},
  {Q::SpendTotalCurrency, nullptr, Need::Currency, kECurrency, [](const Details& d) { return Amount(d.stats.CurrenciesSpent().TotalCurrenciesSpent(), d.CurrencyName()); }, "spend_x", nullptr, [](const Details& d) { return Params{RecordCurrency(d)}; }},
  {Q::ReachAppealLevel, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.state.ZooLevelTracker()); }, "reach_x_y", nullptr, [](const Details&) { return Params{Key("appeal_level"), Number()}; }},
  // Animals, habitats and breeding
  {Q::AddFamilyMember, WithAgeOrGender, Need::Nothing, nullptr, [](const Details& d) { return Int(d.Buildings().GetSpecificFamilyMemberCountProperty(std::nullopt, d.Age(), d.Gender())); }, "x_in_park", nullptr, [](const Details& d) { return Params{AgeGenderPhrase(d.Age(), d.Gender())}; }},
  {Q::AddFamilyMember, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesFamilyMemberAdded"); }, "x_in_park", nullptr, [](const Details&) { return Params{Key("dinosaurs")}; }},
  {Q::AddSpecificFamilyMember, WithAgeOrGender, Need::AnimalTypeAndHabitat, kEAnimal, [](const Details& d) { return Int(d.Buildings().GetSpecificFamilyMemberCountProperty(d.AnimalDetails()->AnimalType(), d.Age(), d.Gender())); }, "add_x_to_y", nullptr, [](const Details& d) { return Params{FullName(d), Plural("habitat")}; }},
  {Q::AddSpecificFamilyMember, nullptr, Need::AnimalTypeAndHabitat, kEAnimal, [](const Details& d) { return Int(d.Buildings().GetSpecificFamilyMemberCountProperty(d.AnimalDetails()->AnimalType())); }, "add_x_to_y", nullptr, [](const Details& d) { return Params{HabitatName(d), Plural("habitat")}; }},
  {Q::FeedAnimals, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesAnimalsFed"); }, "quest_feed_dinosaurs", nullptr, [](const Details&) { return Params{}; }},
  {Q::FeedSpecificAnimal, nullptr, Need::Habitat, kEAnimal, [](const Details& d) { return Int(d.Buildings().GetAnimalFeedCountProperty(d.habitat->AnimalType())); }, "feed_x", nullptr, [](const Details& d) { return Params{HabitatName(d)}; }},
  {Q::BuyHabitatToy, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesHabitatToyAdded"); }, "add_x_to_y", nullptr, [](const Details&) { return Params{Plural("toy"), Plural("habitat")}; }},
  {Q::BuyHabitatDecoration, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesHabitatDecorationAdded"); }, "add_x_to_y", nullptr, [](const Details&) { return Params{Plural("decoration"), Plural("habitat")}; }},
  {Q::AddHabitatObjectToSpecificHabitat, nullptr, Need::Building, kEBuilding, [](const Details& d) { return Int(d.Buildings().GetBuildingHabitatObjectCountProperty(d.building->BaseKey(), d.BuildingDetails() ? d.BuildingDetails()->HabitatObjectType() : std::nullopt)); }, "add_x_to_y", nullptr, [](const Details& d) { return Params{HabitatObjectTypeName(d), TypeName(d)}; }},
  {Q::HaveTotalHabitatsWithAllItems, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "HabitatCountWithAllItems"); }, "x_with_all_y_in_park", nullptr, [](const Details&) { return Params{Plural("habitat"), Key("items")}; }},
  {Q::HaveTotalHabitatsWithAllFamilyMembers, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "HabitatCountWithAllFamilyMembers"); }, "x_with_all_y_in_park", nullptr, [](const Details&) { return Params{Plural("habitat"), Key("dinosaurs")}; }},
  {Q::BreedFamilyMember, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesBreedingSuccessful"); }, "breed_x", nullptr, [](const Details&) { return Params{KeyWith("baby_x", "animals")}; }},
  {Q::BreedSpecificFamilyMember, WithAgeOrGender, Need::AnimalTypeAndHabitat, kEAnimal, [](const Details& d) { return Int(d.Buildings().GetSpecificFamilyMemberBreedCountProperty(d.AnimalDetails()->AnimalType(), d.Age(), d.Gender())); }, "breed_x", nullptr, [](const Details& d) { return Params{FullName(d)}; }},
  {Q::BreedSpecificFamilyMember, nullptr, Need::AnimalTypeAndHabitat, kEAnimal, [](const Details& d) { return Int(d.Buildings().GetSpecificFamilyMemberBreedCountProperty(d.AnimalDetails()->AnimalType())); }, "breed_x", nullptr, [](const Details& d) { return Params{HabitatName(d)}; }},
  {Q::BreedSpecificFamilyMemberGender, nullptr, Need::AnimalGender, kEGender, [](const Details& d) { return Int(d.Buildings().GetSpecificFamilyMemberBreedCountProperty(std::nullopt, AnimalAge::Baby, d.Gender())); }, "breed_x", nullptr, [](const Details& d) { return Params{AgeGenderPhrase(AnimalAge::Baby, d.Gender())}; }},
  {Q::IncreaseBreedingChance, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesBreedingChanceIncreased"); }, "increase_breeding_chance", nullptr, [](const Details&) { return Params{}; }},
  // Park care, play time and cards
  {Q::EmptyTrashcan, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesTrashCanEmptied"); }, "quest_empty_trash_cans", nullptr, [](const Details&) { return Params{}; }},
  {Q::WaterFlowers, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesSpecialDecorationsRestored"); }, "quest_water_flowers", nullptr, [](const Details&) { return Params{}; }},
  {Q::ReplenishPower, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesPowerReplenished"); }, "replenish_power", nullptr, [](const Details&) { return Params{}; }},
  {Q::GuideVisitors, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfVisitorsGuided"); }, "guide_visitors_successfully", nullptr, [](const Details&) { return Params{}; }},
  {Q::PlayInGiftShop, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Counter(d, "NumberOfTimesPlayedInGiftShop"); }, "play_in_x", nullptr, [](const Details&) { return Params{Key("gift_shop")}; }},
  {Q::PlayDaysStreak, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.DaysPlayedStreak()); }, "reward_play_days_streak", nullptr, [](const Details&) { return Params{Number()}; }},
  {Q::PlayMinutes, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Long(d.state.TotalMinutesPlayed()); }, "spend_x_minutes_in_y", nullptr, [](const Details&) { return Params{Number(), GameTitle()}; }},
  {Q::PlaySessions, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.NumberOfTimesPlayed()); }, "play_x", nullptr, [](const Details&) { return Params{GameTitle()}; }},
  {Q::PlayFiveMinuteSessions, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Long(d.state.TotalFiveMinuteSessions()); }, "play_x_for_5_minutes", nullptr, [](const Details&) { return Params{GameTitle()}; }},
  {Q::AllDailyQuests, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.Quests().DailyQuestsCompletedToday()); }, "complete_all_daily_quests", nullptr, [](const Details&) { return Params{}; }},
  {Q::CollectCommonCards, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.CurrenciesEarned().NumberOfCommonCardsEarned()); }, "collect_x", nullptr, [](const Details&) { return Params{KeyWith("common_x", "card$n")}; }},
  {Q::CollectRareCards, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.CurrenciesEarned().NumberOfRareCardsEarned()); }, "collect_x", nullptr, [](const Details&) { return Params{KeyWith("rare_x", "card$n")}; }},
  {Q::OpenFreePack, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.CardPacks().NumberOfFreeCardPacksOpened()); }, "open_x", nullptr, [](const Details&) { return Params{Key("free_pack")}; }},
  {Q::SellCommonCards, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.Cards().NumberOfCommonCardsSold()); }, "sell_x", nullptr, [](const Details&) { return Params{KeyWith("common_x", "card$n")}; }},
  {Q::SellRareCards, nullptr, Need::Nothing, nullptr, [](const Details& d) { return Int(d.stats.Cards().NumberOfRareCardsSold()); }, "sell_x", nullptr, [](const Details&) { return Params{KeyWith("rare_x", "card$n")}; }},
};
// clang-format on

const Row* FindRow(Q type, const Details* details) {
  // The order of the table decides. UpgradeFacilities with level 3 matches its first row and
  // follows the count of commercial buildings for level 3; with no level or level 0, WithLevel
  // refuses that row and the search goes on to the second, which follows the number of upgrades.
  for (const Row& row : kRows) {
    if (row.type != type) continue;
    // Without details the condition is ignored and the first row of the type is returned, which is
    // enough to tell whether the type is known. With details, row.when is tested for null before
    // it is called, as most rows have no condition.
    if (details == nullptr || row.when == nullptr || row.when(*details)) return &row;
  }
  // Each type that has a conditional row also has an unconditional one after it, so in the present
  // table this means that the type has no row at all, whatever the record's details are.
  return nullptr;
}

// T is the counter's value type and P the progressor class made for it. The present value arrives
// as 64 bits for both kinds, so an int32_t counter is widened at the call and the start is worked
// out in one width.
template <class T, class P>
std::unique_ptr<QuestProgressor> Track(const persistence::StorageDictionary& storage,
                                       economy::TrackedPropertyReadOnly<T>& property, int64_t present,
                                       foundation::QuestProgressOriginType origin) {
  return std::make_unique<P>(storage, property, QuestTypes::StartProgress(origin, present), present);
}

}  // namespace

// Passing no details makes the answer depend on the type alone. True does not promise a
// progressor: GetQuestProgressor can still refuse a record that lacks a detail its row needs.
bool QuestTypes::HasStatistic(foundation::QuestType type) { return FindRow(type, nullptr) != nullptr; }

// How much of the counter already belongs to the quest when it starts. With a counter at 12, the
// origin Zero gives 12, so everything done before counts; the origin Current gives 0, so only what
// happens from now on does.
int64_t QuestTypes::StartProgress(foundation::QuestProgressOriginType origin, int64_t presentValue) {
  switch (origin) {
    case foundation::QuestProgressOriginType::Zero: return presentValue;
    case foundation::QuestProgressOriginType::Current: return 0;
  }
  // Reached only by a value outside the two named origins. It is logged and then handled like
  // Current, so the quest starts with no progress instead of failing.
  host::EngineLog::Error(foundation::formatting::FormatComposite("Unknown {0}: {1}", {std::string("QuestProgressOriginType"),
                                                                 EE::EnumName(origin)}));
  return 0;
}

// Returns null when no progressor can be made, after logging why; callers must test for it. The
// description is written on every path: the goal text on success, an empty text for an unknown
// type, and no value when the record lacks a needed detail.
std::unique_ptr<QuestProgressor> QuestTypes::GetQuestProgressor(persistence::StorageDictionary& questStorage,
                                                                const app::QuestProperties& record,
                                                                foundation::QuestProgressOriginType origin,
                                                                std::optional<QuestDescription>& description) const {
  // The progressor works on its own child dictionary under "Progressor", so its keys stay apart
  // from the other keys of the quest.
  persistence::StorageDictionary storage = app::records::Child(questStorage, "Progressor", "QuestTypes");
  // The animal and currency details are optional, so each is tested before it is read below. An
  // absent one becomes a null habitat or an empty currency, which is what Has looks for.
  const auto& animal = record.QuestAnimalProperties();
  const auto& currency = record.QuestCurrencyProperties();
  const Details details{record,
                        record.BuildingProperties(),
                        animal ? animal->BuildingProperties() : nullptr,
                        currency ? std::optional<CurrencyType>(currency->CurrencyType()) : std::nullopt,
                        _gameStats,
                        _gameState};

  // The details must be complete at this point, because the conditions of the rows read the level,
  // age and gender through them.
  const Row* row = FindRow(record.QuestType(), &details);
  if (row == nullptr) {
    host::EngineLog::Error(foundation::formatting::FormatComposite("Unkown quest type: {0}", {EE::EnumName(record.QuestType())}));
    // The description gets a value here, though its text is empty and it has no parameters, unlike
    // the next failure, which clears it.
    description = QuestDescription(Localization::EmptyLocalizedString(), {});
    return nullptr;
  }
  // The last test before the row's functions run. It must stay ahead of both the parameters and
  // the statistic call, as both dereference details without checking.
  if (!Has(row->needs, details)) {
    host::EngineLog::Error(std::string(row->error) + record.Identifier());
    // Clears whatever the caller passed in, so a description from an earlier call cannot be taken
    // for this quest's.
    description.reset();
    return nullptr;
  }

  LocalizedString key = Localization::Key(row->key);
  // The second text goes into the first before the row's parameters are made; those are handed to
  // the description separately.
  if (row->keyWith != nullptr) key = Localization::Format(key, {Localization::Key(row->keyWith)});
  description = QuestDescription(std::move(key), row->parameters(details));

  // From here on nothing is refused: the record has passed the check, and the Statistic names one
  // counter that decides which progressor class is built.
  Statistic statistic = row->statistic(details);
  if (statistic.intProperty != nullptr) {
    return Track<int32_t, TrackedIntPropertyProgressor>(storage, *statistic.intProperty, statistic.intProperty->Value(),
                                                        origin);
  }
  if (statistic.longProperty != nullptr) {
    return Track<int64_t, TrackedLongPropertyProgressor>(storage, *statistic.longProperty,
                                                         statistic.longProperty->Value(), origin);
  }
  // The one kind left, so its pointer is used without a test. The amount is read before the
  // currency name is moved into the progressor below; reading it afterwards could look up a name
  // that has been moved away.
  const int64_t present = statistic.currenciesProperty->Value().GetValue(statistic.currency);
  return std::make_unique<TrackedCurrenciesPropertyProgressor>(storage, *statistic.currenciesProperty,
                                                               StartProgress(origin, present), present,
                                                               std::move(statistic.currency));
}

}  // namespace fernwake::quests
