/*
 * Pins the enum helpers: flag tests, parsing and naming, direction turns, conversions between
 * enums, and the localized texts made from enum values. The plain tests compare returned values
 * and captured logs. The fixture tests compare a debug rendering of each LocalizedString, so the
 * chosen key, count and arguments show without a translation. The last test does translate,
 * against the shipped English table, and passes if no error is logged. Helpers differ in how they
 * treat an unsupported value (fallback, logged message or exception), and a change to one must
 * keep its own way.
 */
#include "foundation/text/enum_extensions.h"

#include <gtest/gtest.h>

#include "foundation/text/localization.h"
#include "localization_fixture.h"

namespace fernwake::foundation::testing {
namespace {

namespace EE = EnumExtensions;
using host::LogLevel;

TEST(EnumExtensionsTest, FlagTests) {
  EXPECT_TRUE(EE::Contains(BuildingType::AllSpecialFacilities, BuildingType::EmployeeLounge | BuildingType::FoodStorage));
  // None is a special case: a bare mask test, (value & 0) == 0, would say that any set contains
  // it, but here a non-empty set does not. None does contain None.
  EXPECT_FALSE(EE::Contains(BuildingType::AllSpecialFacilities, BuildingType::None));
  EXPECT_TRUE(EE::Contains(BuildingType::None, BuildingType::None));
  // Contains needs all the asked flags, so EmployeeLounge being in the group does not make up for
  // Habitat being outside it. HasOverlap, given the same arguments, is satisfied by the one shared
  // flag.
  EXPECT_FALSE(EE::Contains(BuildingType::AllSpecialFacilities, BuildingType::EmployeeLounge | BuildingType::Habitat));
  EXPECT_TRUE(EE::HasOverlap(BuildingType::AllSpecialFacilities, BuildingType::EmployeeLounge | BuildingType::Habitat));
  EXPECT_FALSE(EE::HasOverlap(SurfaceType::AnyPlayerBuildable, SurfaceType::Plaza));
  EXPECT_TRUE(EE::Contains(SurfaceType::All, SurfaceType::AnyTypeOfLand));
}

TEST(EnumExtensionsTest, ParsingAndNames) {
  CurrencyType currency = CurrencyType::Cash;
  // Names match whatever their case. A number is accepted as text too, with surrounding white
  // space and a minus sign: " 13 " becomes Card and "-1" becomes Unknown.
  EXPECT_TRUE(EE::TryParseEnum("gold", currency));
  EXPECT_EQ(currency, CurrencyType::Gold);
  EXPECT_TRUE(EE::TryParseEnum(" 13 ", currency));
  EXPECT_EQ(currency, CurrencyType::Card);
  EXPECT_TRUE(EE::TryParseEnum("-1", currency));
  EXPECT_EQ(currency, CurrencyType::Unknown);
  SurfaceType surface = SurfaceType::None;
  // Comma-separated names are trimmed one by one and joined with OR, so the two names set two
  // flags.
  EXPECT_TRUE(EE::TryParseEnum("Grass, beach", surface));
  EXPECT_EQ(surface, SurfaceType::Grass | SurfaceType::Beach);
  // Unicode white space (no-break and ideographic spaces) is trimmed as ASCII space is.
  EXPECT_TRUE(EE::TryParseEnum("\u00A0Grass,\u3000beach\u2003", surface));
  EXPECT_EQ(surface, SurfaceType::Grass | SurfaceType::Beach);
  // A failed parse still writes its output: the previous value is replaced by zero, so a caller
  // cannot keep a default in the variable. "golden" shows that a matching beginning is not enough,
  // "12x" that a number must fill the whole text, and "99999999999" is larger than 32 bits can
  // hold.
  for (const char* bad : {"", "golden", "Grass,", "12x", "99999999999"}) {
    currency = CurrencyType::Gold;
    EXPECT_FALSE(EE::TryParseEnum(bad, currency)) << bad;
    EXPECT_EQ(static_cast<int>(currency), 0) << bad;
  }
  EXPECT_EQ(EE::EnumName(SurfaceType::Grass | SurfaceType::Beach), "Grass, Beach");
  // A value that has no name is written as its number.
  EXPECT_EQ(EE::EnumName(static_cast<SurfaceType>(256)), "256");
  // A combination with a name of its own yields that name, "SW_NE", instead of the comma list that
  // Grass and Beach give.
  EXPECT_EQ(EE::EnumName(Direction::NE | Direction::SW), "SW_NE");
  EXPECT_EQ(EE::EnumName(static_cast<WalkerType>(7)), "7");
}

TEST(EnumExtensionsTest, DirectionTurns) {
  // The rows follow the compass clockwise: NE, SE, SW, NW and back to NE. Next moves one step
  // along that ring, Previous one step back, and the opposite is two steps away: from NE, Next
  // gives SE and Next again gives SW.
  struct Case {
    Direction d, opposite, next, previous;
  } cases[] = {
      {Direction::NE, Direction::SW, Direction::SE, Direction::NW},
      {Direction::SE, Direction::NW, Direction::SW, Direction::NE},
      {Direction::SW, Direction::NE, Direction::NW, Direction::SE},
      {Direction::NW, Direction::SE, Direction::NE, Direction::SW},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EE::Opposite(c.d), c.opposite);
    EXPECT_EQ(EE::Next(c.d), c.next);
    EXPECT_EQ(EE::Previous(c.d), c.previous);
    EXPECT_TRUE(EE::IsOpposite(c.d, c.opposite));
    EXPECT_FALSE(EE::IsOpposite(c.d, c.next));
  }
  host::LogCapture log;
  // None is a valid input for Opposite and gives None without a warning. Next and Previous also
  // give None for it, but they log a missing case.
  EXPECT_EQ(EE::Opposite(Direction::None), Direction::None);
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  EXPECT_EQ(EE::Next(Direction::None), Direction::None);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing Next case for 'None'"));
  // A combined direction cannot be turned. Each of the three helpers returns None for it and logs
  // a warning with the combination's own name.
  EXPECT_EQ(EE::Previous(Direction::NE | Direction::SE), Direction::None);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing Previous case for 'SE_NE'"));
  EXPECT_EQ(EE::Opposite(Direction::NE | Direction::SE), Direction::None);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "Missing Opposite case for 'SE_NE'"));
}

TEST(EnumExtensionsTest, Conversions) {
  EXPECT_EQ(EE::ToCurrencyType("Gold"), CurrencyType::Gold);
  EXPECT_EQ(EE::ToCurrencyType("ZuderAdazuvEventPremiumUnlock"), CurrencyType::ZuderAdazuvEventPremiumUnlock);
  // The conversion from text is not the reverse of the one to text: "TRexCard" is read as Card,
  // yet Card is written as "Invalid" below.
  EXPECT_EQ(EE::ToCurrencyType("TRexCard"), CurrencyType::Card);
  // Unlike TryParseEnum, which takes "gold", this conversion minds the case, so "cash" is Unknown.
  EXPECT_EQ(EE::ToCurrencyType("cash"), CurrencyType::Unknown);
  EXPECT_EQ(EE::ToCurrencyType("Unknown"), CurrencyType::Unknown);
  EXPECT_EQ(EE::ToCurrencyString(CurrencyType::Card), "Invalid");
  EXPECT_EQ(EE::ToCurrencyString(CurrencyType::Ticket), "Ticket");
  EXPECT_EQ(EE::ToCurrencyString(CurrencyType::Unknown), "Invalid");
  EXPECT_EQ(EE::ToCurrencyString(static_cast<CurrencyType>(25)), "Invalid");

  EXPECT_EQ(EE::ToShopButtonStyle(BuildingRarity::Common), ButtonStyleType::RectangleGreen);
  EXPECT_EQ(EE::ToShopButtonStyle(BuildingRarity::Rare), ButtonStyleType::RectangleBlue);
  EXPECT_EQ(EE::ToShopButtonStyle(BuildingRarity::Legendary), ButtonStyleType::RectangleGold);
  EXPECT_EQ(EE::ToShopButtonStyle(BuildingRarity::Special), ButtonStyleType::RectangleBlue);
  host::LogCapture log;
  // The fallback for an unsupported rarity is the same green as for Common, so the logged error is
  // what tells the two apart.
  EXPECT_EQ(EE::ToShopButtonStyle(static_cast<BuildingRarity>(9)), ButtonStyleType::RectangleGreen);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "Cannot convert BuildingRarity to ButtonStyleType: 9"));

  // The key is the enum's number as text, not its name, so renumbering WalkerType would change the
  // keys.
  EXPECT_EQ(EE::ToGameStatsKey(WalkerType::Boat), "2");
  EXPECT_TRUE(EE::IsFacilityBuilding(BuildingType::Commercial));
  EXPECT_FALSE(EE::IsFacilityBuilding(BuildingType::None));
  EXPECT_TRUE(EE::IsSpecialFacilityBuilding(BuildingType::MovieTheater));
  EXPECT_TRUE(EE::IsDecoration(BuildingType::SpecialDecoration));
  EXPECT_FALSE(EE::IsDecoration(BuildingType::Habitat));

  // With flags from both groups set, the facility group wins over the special facility group;
  // TrashCan alone falls into the latter. A type outside the groups, such as Habitat, comes back
  // unchanged.
  EXPECT_EQ(EE::ToBuildingTypeGroup(BuildingType::Commercial | BuildingType::TrashCan), BuildingType::AllFacilities);
  EXPECT_EQ(EE::ToBuildingTypeGroup(BuildingType::TrashCan), BuildingType::AllSpecialFacilities);
  EXPECT_EQ(EE::ToBuildingTypeGroup(BuildingType::Decoration), BuildingType::AllDecorations);
  EXPECT_EQ(EE::ToBuildingTypeGroup(BuildingType::Habitat), BuildingType::Habitat);

  // The flag splits habitats in two: true gives FamilyMember and false gives Habitat.
  EXPECT_EQ(EE::ToLevelupType(BuildingType::Habitat, true), LevelupBuildingType::FamilyMember);
  EXPECT_EQ(EE::ToLevelupType(BuildingType::Habitat, false), LevelupBuildingType::Habitat);
  EXPECT_EQ(EE::ToLevelupType(BuildingType::Commercial, false), LevelupBuildingType::Facility);
  EXPECT_EQ(EE::ToLevelupType(BuildingType::AllSpecialFacilities, false), LevelupBuildingType::SpecialFacility);
  EXPECT_EQ(EE::ToLevelupType(BuildingType::AllDecorations, false), LevelupBuildingType::Decoration);
  // EmployeeLounge is one of AllSpecialFacilities, yet passed by itself it gives None, while the
  // whole group gives SpecialFacility. Commercial needs no such grouping to be recognised as a
  // Facility.
  EXPECT_EQ(EE::ToLevelupType(BuildingType::EmployeeLounge, false), LevelupBuildingType::None);

  EXPECT_EQ(EE::ToVisualRarity(AnimalRarity::Legendary), VisualRarity::Legendary);
  EXPECT_EQ(EE::ToVisualRarity(BuildingRarity::Special), VisualRarity::Special);
  EXPECT_THROW(EE::ToVisualRarity(static_cast<AnimalRarity>(3)), EnumNotSupportedError);
  // Caught by hand instead of with EXPECT_THROW because the message is checked as well: it holds
  // the enum's type name and the number. FAIL() is reached if nothing is thrown.
  try {
    EE::ToVisualRarity(static_cast<BuildingRarity>(4));
    FAIL();
  } catch (const EnumNotSupportedError& e) {
    EXPECT_STREQ(e.what(), "BuildingRarity 4 not supported");
  }
}

// Sets up one English culture with an empty text table. That is enough here, since the tests look
// at how a string is composed and not at its translation.
class EnumTextTest : public LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // The last field of the culture entry is the resource path of its table, so it must match the
    // name set on the next statement.
    SetResource("Localization/Cultures", CultureXml({{"English", "en-US", "T/English"}}));
    SetResource("T/English", "");
  }
  static std::string Debug(const LocalizedString& value) { return DebugTextOf(value); }
};

TEST_F(EnumTextTest, CurrencyTexts) {
  // A plural shows up in one of two ways. Keys with a Count get 1 or 2, as for LevelUp and Card;
  // the others render the same for both, as Cash does. Unknown has no key at all and becomes a
  // literal.
  struct Case {
    CurrencyType type;
    const char* singular;
    const char* plural;
  } cases[] = {
      {CurrencyType::Cash, "[KeyString=iap.tab.cash]", "[KeyString=iap.tab.cash]"},
      {CurrencyType::LevelUp, "[KeyString=level_up,Count=1]", "[KeyString=level_up,Count=2]"},
      {CurrencyType::Card, "[KeyString=card,Count=1]", "[KeyString=card,Count=2]"},
      {CurrencyType::ZovUzidEventPoint, "[KeyString=fossil$n]", "[KeyString=fossil$n]"},
      {CurrencyType::ZuderAdazuvEventPoint, "[KeyString=bone$n]", "[KeyString=bone$n]"},
      {CurrencyType::Unknown, "[Literal=Invalid]", "[Literal=Invalid]"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Debug(EE::ToLocalization(c.type, false)), c.singular);
    EXPECT_EQ(Debug(EE::ToLocalization(c.type, true)), c.plural);
  }
  // Format strings nest. The outer one has three arguments parted by semicolons, and the first is
  // itself a format string that takes the legendary rarity as its argument.
  EXPECT_EQ(Debug(EE::ToLocalizedTooltipString(CurrencyType::PurpleGem)),
            "[FormatString=[KeyString=buy_0_breed_1_in_2_dinosaurs],Args=[[FormatString=[KeyString=cardpack_card_amount_single],"
            "Args=[[KeyString=rarity.legendary]]];[KeyString=rarity.legendary];[KeyString=breeding-center]]]");
  EXPECT_EQ(Debug(EE::ToLocalizedTooltipString(CurrencyType::WildToken)),
            "[FormatString=[KeyString=open_a_0],Args=[[KeyString=legendary_pack]]]");
  EXPECT_EQ(Debug(EE::ToLocalizedTooltipString(CurrencyType::Gold)), "[KeyString=buy_items_from_shop_more]");
  // These currencies have no tooltip. The check accepts a null string and an empty one alike, so
  // callers must be ready for either.
  for (CurrencyType none : {CurrencyType::XP, CurrencyType::Card, CurrencyType::ZovUzidEventPoint, CurrencyType::Unknown}) {
    EXPECT_TRUE(Localization::IsNullOrEmpty(EE::ToLocalizedTooltipString(none)));
  }
}

TEST_F(EnumTextTest, OtherTexts) {
  // The key is the enum's type name and value name in lower case, joined by an underscore, so
  // renaming the value would call for a new key in the text tables.
  EXPECT_EQ(Debug(EE::ToLocalizedString(SurfaceType::AnyPlayerBuildable)), "[KeyString=surfacetype_anyplayerbuildable]");
  EXPECT_EQ(Debug(EE::ToLocalization(DecorationType::Sign, true)), "[KeyString=sign,Count=2]");
  // Lake has no wording of its own and falls back to the general decoration key, while Sign has
  // one.
  EXPECT_EQ(Debug(EE::ToLocalization(DecorationType::Lake, false)), "[KeyString=decoration,Count=1]");
  // As in ToBuildingTypeGroup, the facility wording wins when both kinds of flag are set.
  EXPECT_EQ(Debug(EE::ToLocalizedString(BuildingType::Commercial | BuildingType::TrashCan, true)), "[KeyString=facility,Count=2]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(BuildingType::BreedingCenter, false)), "[KeyString=special_facility,Count=1]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(BuildingType::Habitat, false)), "[KeyString=habitat,Count=1]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(BuildingType::None, false)), "[Literal=None]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(HabitatObjectType::SleepingHut)), "[KeyString=shed$1]");
  // Without a key the enum's name itself is shown as a literal.
  EXPECT_EQ(Debug(EE::ToLocalizedString(HabitatObjectType::FoodTray)), "[Literal=FoodTray]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(static_cast<AnimalGender>(5))), "[KeyString=unknown]");
  // An absent gender and Gender::NotProvided are different cases: the first reads as unknown, the
  // second as other.
  EXPECT_EQ(Debug(EE::ToLocalizedString(std::optional<Gender>())), "[KeyString=unknown]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(std::optional<Gender>(Gender::NotProvided))), "[KeyString=gender_other]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(std::optional<Gender>(Gender::Female))), "[KeyString=female]");

  // Either part may be absent, and the key is built from those present: Adult with Male gives
  // adult_male_x, Adult alone gives adult_x. With neither part, or with an age outside the enum
  // even beside a valid gender, the result is a null string, rendered as "null".
  struct AgeGender {
    std::optional<AnimalAge> age;
    std::optional<AnimalGender> gender;
    const char* text;
  } wordings[] = {
      {std::nullopt, AnimalGender::Male, "[KeyString=male_x]"},
      {AnimalAge::Adult, AnimalGender::Male, "[KeyString=adult_male_x]"},
      {AnimalAge::Baby, AnimalGender::Female, "[KeyString=baby_female_x]"},
      {AnimalAge::Adult, std::nullopt, "[KeyString=adult_x]"},
      {AnimalAge::Baby, std::nullopt, "[KeyString=baby_x]"},
      {std::nullopt, std::nullopt, "null"},
      {static_cast<AnimalAge>(7), AnimalGender::Male, "null"},
  };
  for (const AgeGender& w : wordings) EXPECT_EQ(Debug(EE::AnimalAgeGenderLocalization(w.age, w.gender)), w.text);

  EXPECT_EQ(Debug(EE::ToCharacterName(TutorialCharacterType::IlvenaDefault)), "[KeyString=character_dureve]");
  EXPECT_EQ(Debug(EE::ToCharacterName(TutorialCharacterType::CorvelDefault)), "[KeyString=]");
  EXPECT_EQ(Debug(EE::ToCharacterName(DialogCharacterType::Veskar)), "[KeyString=veskar]");
  EXPECT_TRUE(Localization::IsNullOrEmpty(EE::ToCharacterName(DialogCharacterType::None)));

  EXPECT_EQ(Debug(EE::ToLocalizedString(VisualRarity::Special)), "[KeyString=rarity.special]");
  EXPECT_THROW(EE::ToLocalizedString(static_cast<VisualRarity>(4)), EnumNotSupportedError);
  auto name = Localization::Literal("Rex");
  // The name is passed as an argument and not glued on, so each translation can decide where it
  // stands.
  EXPECT_EQ(Debug(EE::ToLocalizedString(AnimalRarity::Rare, name)), "[FormatString=[KeyString=rare_x],Args=[[Literal=Rex]]]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(BuildingRarity::Special, name)),
            "[FormatString=[KeyString=rarity.special],Args=[[Literal=Rex]]]");
  EXPECT_THROW(EE::ToLocalizedString(static_cast<AnimalRarity>(3), name), EnumNotSupportedError);
  EXPECT_EQ(Debug(EE::ToLocalizedString(ZooEntranceStyleType::SeaLife)), "[KeyString=sea_life]");
  // This helper signals an unsupported value with std::out_of_range, where its neighbours throw
  // EnumNotSupportedError.
  EXPECT_THROW(EE::ToLocalizedString(static_cast<ZooEntranceStyleType>(6)), std::out_of_range);
  EXPECT_EQ(Debug(EE::ToLocalizedString(RewardHeaderTitleType::Default)), "[KeyString=reward_exclamation]");
  EXPECT_EQ(Debug(EE::ToLocalizedString(ActionType::BuildDecorations)),
            "[FormatString=[KeyString=build_x],Args=[[KeyString=decoration$n]]]");
  EXPECT_THROW(EE::ToLocalizedString(static_cast<ActionType>(5)), EnumNotSupportedError);
  EXPECT_EQ(Debug(EE::GetActiveDescriptionFormat(BoostType::MilestonesEventWalkersEventCurrency)),
            "[KeyString=during_this_0_you_earn_1_from_walkers_park]");
  EXPECT_EQ(Debug(EE::GetAvailableDescriptionFormat(BoostType::MilestonesEventMultipliedEventCurrency)),
            "[KeyString=activate_this_0_to_temporarily_earn_double_1]");
  // CollectProfit is a named value, not a number cast to the enum: belonging to BoostType is not
  // enough to have a description format.
  EXPECT_THROW(EE::GetActiveDescriptionFormat(BoostType::CollectProfit), EnumNotSupportedError);
}

// Uses LocalizationTest directly because EnumTextTest puts an empty English table in place, which
// would leave nothing to check.
TEST_F(LocalizationTest, ShippedEnglishHasEveryEnumText) {
  // Every key the helpers can produce reads as words in the shipped English table.
  std::vector<LocalizedString> texts;
  // Walking EnumInfo means that a value added to the enum's list is covered here without touching
  // the test.
  for (const auto& [name, type] : EnumInfo<CurrencyType>::Values) {
    texts.push_back(EE::ToLocalization(type, false));
    texts.push_back(EE::ToLocalization(type, true));
    texts.push_back(EE::ToLocalizedTooltipString(type));
  }
  for (const auto& entry : EnumInfo<SurfaceType>::Values) texts.push_back(EE::ToLocalizedString(entry.second));
  for (const auto& entry : EnumInfo<DecorationType>::Values) texts.push_back(EE::ToLocalization(entry.second, true));
  for (const auto& entry : EnumInfo<BuildingRarity>::Values) texts.push_back(EE::ToLocalizedString(entry.second, Localization::Literal("x")));
  for (const auto& entry : EnumInfo<ZooEntranceStyleType>::Values) texts.push_back(EE::ToLocalizedString(entry.second));
  for (const auto& entry : EnumInfo<ActionType>::Values) texts.push_back(EE::ToLocalizedString(entry.second));
  for (const auto& entry : EnumInfo<TutorialCharacterType>::Values) texts.push_back(EE::ToCharacterName(entry.second));
  for (const auto& entry : EnumInfo<DialogCharacterType>::Values) texts.push_back(EE::ToCharacterName(entry.second));
  for (auto age : {std::optional<AnimalAge>(), std::optional<AnimalAge>(AnimalAge::Adult), std::optional<AnimalAge>(AnimalAge::Baby)}) {
    for (auto gender : {std::optional<AnimalGender>(), std::optional<AnimalGender>(AnimalGender::Male), std::optional<AnimalGender>(AnimalGender::Female)}) {
      // Translate is called below on all collected texts without a null check, so the null result
      // for no age and no gender must be kept out.
      if (auto t = EE::AnimalAgeGenderLocalization(age, gender)) texts.push_back(t);
    }
  }
  // Listed by hand because other boosts, such as CollectProfit, make these helpers throw.
  for (BoostType b : {BoostType::MilestonesEventMultipliedEventCurrency, BoostType::MilestonesEventWalkersEventCurrency}) {
    texts.push_back(EE::GetActiveDescriptionFormat(b));
    texts.push_back(EE::GetAvailableDescriptionFormat(b));
  }
  // The translated text is dropped; what counts is whether looking it up logs an error.
  for (const auto& t : texts) t->Translate();
  // The first error is added to the failure message, and the emptiness test guards the index.
  EXPECT_TRUE(log.Texts(LogLevel::Error).empty()) << (log.Texts(LogLevel::Error).empty() ? "" : log.Texts(LogLevel::Error)[0]);
}

}  // namespace
}  // namespace fernwake::foundation::testing
