/*
 * Gives the game's scoped int32_t enumerations one shared definition each, and a compile-time
 * table of names and values to go with it. A table is an EnumInfo specialization written by a
 * macro: EnumName walks it to print a value and TryParseEnum walks it to read one. Its IsFlags
 * constant decides whether EnumName may split a number into several names and whether the | and &
 * operators at the end exist for that type. Each enumerator is written twice, in its enum and in
 * its table, so the two have to change together. The macros are undefined after the last table, so
 * a new table goes before that point.
 */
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

// Plain numbering, not flags, from -1 up to 24 without gaps. Zero is a real currency: TryParseEnum
// sets its output to 0 before it reads the text, so a failed parse leaves Cash in the variable and
// not Unknown. Callers must look at the returned bool; the value alone can't tell "Cash" from
// unreadable text.
enum class CurrencyType : int32_t {
  Unknown = -1, Cash = 0, Gold = 1, XP = 2, LevelUp = 3, Crane = 4, Building = 5, Appeal = 6, BasicToken = 7,
  // The three foods sit next to each other at 10, 11 and 12, in the order vegetables, meat, fish.
  // EventTimeGroupType lists its food profits in the same order from 0, so the two runs differ by
  // a constant 10; inserting a currency between them would end that match.
  ExploreToken = 8, WildToken = 9, FoodVegetables = 10, FoodMeat = 11, FoodFish = 12, Card = 13, PurpleGem = 14,
  CardDust = 15, GreenGem = 16, OrangeGem = 17, Shovel = 18, Water = 19, Ticket = 20, ZovUzidEventPoint = 21,
  ZovUzidEventPremiumBoost = 22, ZuderAdazuvEventPoint = 23, ZuderAdazuvEventPremiumUnlock = 24,
};

// Flags: the four sides of a grid cell and their unions.
enum class Direction : int32_t {
  // Each side owns one bit: NE 1, SE 2, SW 4, NW 8. Going up one bit moves to the neighbouring
  // side, and NW wraps round to NE. The two-sided names are sums of these, for example SE_NE = 2 +
  // 1 = 3. SW_NE (4 + 1 = 5) and NW_SE (8 + 2 = 10) are the pairs of facing sides; the other four
  // pairs meet at a corner.
  None = 0, NE = 1, SE = 2, SW = 4, NW = 8, SE_NE = 3, SW_NE = 5, SE_SW = 6, NW_NE = 9, NW_SE = 10, NW_SW = 12,
  // The unions of three sides are 15 less the bit of the side that is absent: NW_SE_NE = 15 - 4 =
  // 11 lacks SW. With these, each number from 0 to 15 has a name of its own, so EnumName finds an
  // exact match for any combination of sides and never has to join names with commas.
  SW_SE_NE = 7, NW_SE_NE = 11, NW_SW_NE = 13, NW_SW_SE = 14, NW_SW_SE_NE = 15,
};

// Flags.
enum class SurfaceType : int32_t {
  // One bit per surface, which lets a single value describe both one cell and a set of allowed
  // surfaces. A combination without its own name is printed by its parts in table order: for 24,
  // EnumName takes Rock (16), then Sand (8), reaches 0 and returns "Sand, Rock". TryParseEnum
  // reads that text back to 8 | 16 = 24.
  None = 0, Grass = 1, Beach = 2, Water = 4, Sand = 8, Rock = 16, Mud = 32, Snow = 64, Plaza = 128,
  // The masks are written as numbers, so a new surface bit has to be added to them by hand. 127 is
  // the sum of the bits from Grass to Snow and leaves out only Plaza (128); note that it includes
  // Water. 251 is 255 - 4, all surfaces but Water. With Contains, AnyPlayerBuildable holds Water
  // (127 & 4 = 4) but not Plaza (127 & 128 = 0).
  AnyPlayerBuildable = 127, AnyTypeOfLand = 251, All = 255,
};

// Not flags, and 0 is a real kind: a default or a failed TryParseEnum reads as Pedestrian. To test
// which roads a walker may use, the number has to go through ToRoadType first, since
// WalkerType::Car (1) and RoadType::Path (1) share a number without being related.
enum class WalkerType : int32_t { Pedestrian = 0, Car = 1, Boat = 2 };

// Flags.
enum class BuildingType : int32_t {
  // One bit for each concrete building kind, from 1 up to MovieTheater at 512. A single building
  // is meant to be compared by one bit, while filters can hold several. Because these are bits, a
  // new kind takes the next power of two, 1024, and not the next number.
  None = 0, Decoration = 1, Habitat = 2, EmployeeLounge = 4, FoodStorage = 8, Commercial = 16,
  SpecialDecoration = 32, TrashCan = 64, BreedingCenter = 128, WaterStorage = 256, MovieTheater = 512,
  // Group masks over the bits above. AllSpecialFacilities is 4 + 8 + 64 + 128 + 256 + 512 = 972,
  // and AllDecorations is 1 + 32 = 33. The three groups share no bit, and together with Habitat
  // they give 16 + 972 + 33 + 2 = 1023, which is AllBuildings. A new kind must be added to its
  // group and to AllBuildings, or mask tests will pass over it. AllFacilities equals Commercial,
  // so both names parse to 16, and EnumName prints "Commercial", the earlier entry.
  AllFacilities = 16, AllSpecialFacilities = 972, AllDecorations = 33, AllBuildings = 1023,
};

// A plain list, so its numbers must not be combined as bits: 3 is Lantern and not Tree with Bush.
// Plaza is also a SurfaceType, with value 128 there and 9 here; the scoped enums keep the two from
// being mixed without a cast.
enum class DecorationType : int32_t {
  Miscellaneous = 0, Tree = 1, Bush = 2, Lantern = 3, Bench = 4, Park = 5, Fountain = 6, Flower = 7, Statue = 8,
  Plaza = 9, Sign = 10, Lake = 11,
};

// Has the same names and numbers as VisualRarity, and one more value, Special, than AnimalRarity.
// Code that handles building rarities therefore needs a fourth case that animal code has no use
// for.
enum class BuildingRarity : int32_t { Common = 0, Rare = 1, Legendary = 2, Special = 3 };
// Shares the words Arctic, African, Jungle and SeaLife with AreaTheme, but mostly under other
// numbers: Arctic is 1 here and 4 there, African is 3 here and 1 there. Converting between the two
// has to go by name or by a switch, because a cast would turn Arctic into African.
enum class ZooEntranceStyleType : int32_t { Default = 0, Arctic = 1, Oriental = 2, African = 3, Jungle = 4, SeaLife = 5 };
// Starts at 0, whereas Gender below has Male at 1 and Female at 2. A cast from one to the other
// shifts the meaning: AnimalGender::Male would become Gender::None, and AnimalGender::Female would
// become Gender::Male. ToLocalizedString has a separate overload for each.
enum class AnimalGender : int32_t { Male = 0, Female = 1 };
// Zero is Baby, so a missing age can't be told from a baby by the value;
// AnimalAgeGenderLocalization takes the age as an optional for that case.
enum class AnimalAge : int32_t { Baby = 0, Adult = 1 };
// The three numbers match the first three of VisualRarity and BuildingRarity, so the order Common,
// Rare, Legendary holds across all of them.
enum class AnimalRarity : int32_t { Common = 0, Rare = 1, Legendary = 2 };
// Decoration is 0, which makes it the value left behind by a failed parse. The animal itself
// counts as one of the objects, under 4, so a loop over this type covers more than the placed
// items.
enum class HabitatObjectType : int32_t { Decoration = 0, SleepingHut = 1, Toy = 2, FoodTray = 3, Animal = 4 };
// Distinguishes two kinds of absence: NotProvided at -1 and None at 0. ToLocalizedString takes
// this type wrapped in an optional, which adds a third, so a caller has to decide which of them it
// passes on.
enum class Gender : int32_t { NotProvided = -1, None = 0, Male = 1, Female = 2 };
// Several values may stand for one character in different pictures: 1 and 2 are both Ilvena. The
// numbers therefore don't line up with DialogCharacterType, where 2 is Veskar, although 1 and 3
// name the same characters in both types.
enum class TutorialCharacterType : int32_t { Unknown = 0, IlvenaDefault = 1, IlvenaCircle = 2, CorvelDefault = 3 };
// One value per character. Each of the two character types has its own ToCharacterName overload,
// so the static type of the argument picks which meaning a number like 2 gets.
enum class DialogCharacterType : int32_t { None = 0, Ilvena = 1, Veskar = 2, Corvel = 3 };
// The common scale that ToVisualRarity maps both animal and building rarities onto. It needs as
// many levels as the larger of the two, which is why Special is present although no animal rarity
// matches it.
enum class VisualRarity : int32_t { Common = 0, Rare = 1, Legendary = 2, Special = 3 };
// None is -1 and not 0, so a zero-initialised style is a green rectangle. A field that should mean
// "no style" has to be set to None explicitly.
enum class ButtonStyleType : int32_t {
  None = -1, RectangleGreen = 0, RectangleRed = 1, RectangleGold = 2, RectangleBlue = 3, RectangleGrey = 4,
  // The rectangle styles don't form one run: the side tabs take 5 and 6, and Beige and Purple
  // follow at 7 and 8. A range check such as "up to RectangleGrey" would miss the last two.
  SideTabSelected = 5, SideTabDeselected = 6, RectangleBeige = 7, RectanglePurple = 8,
};
enum class LevelupBuildingType : int32_t {
  // All is simply the seventh value and no mask, unlike the "All" names of BuildingType. Contains
  // accepts any enum, so Contains(All, Habitat) would compile here but give false, since 6 & 1 is
  // 0. Compare with All directly. FamilyMember has no building bit behind it, which is why
  // ToLevelupType takes a separate isFamilyMember argument.
  None = 0, Habitat = 1, FamilyMember = 2, SpecialFacility = 3, Facility = 4, Decoration = 5, All = 6,
};
// Only chooses the heading's wording; ToLocalizedString has an overload that turns it into text.
enum class RewardHeaderTitleType : int32_t { Default = 0, Congratulations = 1 };
// There is no "none" value: 0 is CollectAppeal. ToLocalizedString is documented to throw
// EnumNotSupportedError, so a new action needs its translation added together with the enumerator.
enum class ActionType : int32_t { CollectAppeal = 0, CollectProfit = 1, BuildDecorations = 2, FeedAnimals = 3, WaterFlowers = 4 };
enum class BoostType : int32_t {
  // Unknown is 0, so an unreadable boost name ends as Unknown. The two description functions throw
  // for a boost without a description, so values should be checked before being passed to them.
  Unknown = 0, CollectProfit = 1, MilestonesEventMultipliedEventCurrency = 2, MilestonesEventWalkersEventCurrency = 3,
};

// Reasons, sources and tutorial kinds shared by the economy, the popups, the ads and the step log.

// Why currencies were earned; stored in pending rewards and reported by its number.
enum class CurrenciesEarnedReason : int32_t {
  // Since rewards already stored hold these numbers, an existing entry must keep its value, and a
  // new reason takes the next free number, 66. Inserting one in the middle would make a stored 10,
  // Quest, read back as another reason. The same words appear in CurrenciesSpentReason under
  // mostly different numbers, so a number means nothing without knowing which of the two lists it
  // came from.
  Unknown = 0, CurrencyConversion = 1, LevelUp = 2, WalkerBalloon = 3, BuildingConstruction = 4, BuildingUpgrade = 5,
  BuildingCollect = 6, ExpansionChest = 7, DailyBonus = 8, CheatMenu = 9, Quest = 10, SpecialDeal = 11,
  WheelOfFortune = 12, FriendIslandVisiting = 13, IAP = 14, FriendGift = 15, TutorialGift = 16, FlyingStartDeal = 17,
  StartingCurrencies = 18, PresentsEvent = 19, CurrenciesTrader = 20, TemporaryGoldSubscription = 21,
  CurrencyExchangeEvent = 22, UnitTest = 23, VIP = 24, CollectAllProfit = 25, LevelUpCurrency = 26, ServerGift = 27,
  FacebookLink = 28, WeeklyChallengesEventWeek = 29, WeeklyChallengesEventChallenge = 30, DeepLink = 31,
  HUDVideoButton = 32, TARNEntranceCollect = 33, ComeBackNotification = 34, MiceManiaEvent = 35, FacilityCollect = 36,
  // A currency deal is 37 here and also 37 in CurrenciesSpentReason. That match is an exception:
  // CheatMenu is 9 when earned and 24 when spent, and WheelOfFortune is 12 and 18. Code must not
  // cast one reason to the other on the strength of it.
  CurrencyDeal = 37, WaterFlowers = 38, FreeCardPack = 39, BasicCardPack = 40, ExploreCardPack = 41,
  WildCardPack = 42, TrashPickUp = 43, TrashCan = 44, UnlockSlot = 45, VisitorQuest = 46, AppealLevelUp = 47,
  StoryChapter = 48, StoryChapterTask = 49, StoryChapterTaskQuest = 50, ChallengeCardPack = 51,
  BuildHabitatObject = 52, BreedingRefund = 53, SellCard = 54, MovieTheater = 55, GiftShop = 56,
  PreRegistrationReward = 57, ZovUzidEvent = 58, LiveOpsEvent = 59, BuyableMilestone = 60,
  MilestonesEventTaskQuest = 61, CardPackBonus = 62, ContentPack = 63, ZuderAdazuvEvent = 64, SkipMilestone = 65,
};
// Why currencies were spent; reported by its number.
enum class CurrenciesSpentReason : int32_t {
  // Reported numbers have to keep their meaning, so new reasons are added at the end, from 49 on.
  // Kinds that exist in a normal and an instant form have two neighbouring entries, for example
  // GoldBuilding 5 and GoldBuildingInstant 6, so a report can tell them apart without further
  // data.
  Unknown = 0, SpeedupUpgrade = 1, SpeedupBuild = 2, SpeedupAirship = 3, SpeedupDemolish = 4, GoldBuilding = 5,
  GoldBuildingInstant = 6, CashBuilding = 7, CashBuildingInstant = 8, Expansion = 9, CashExchange = 10,
  CraneHire = 11, BuildingUpgrade = 12, BuildingUpgradeInstant = 13, IslandUnlock = 14, CurrencyConversion = 15,
  BuildingWarehouse = 16, OneTimeOffer = 17, WheelOfFortune = 18, SpecialQuest = 19, AirshipSend = 20,
  PresentsEvent = 21, CurrenciesTrader = 22, CurrencyExchangeEvent = 23, CheatMenu = 24, UnitTest = 25,
  MultiplyCashProfit = 26, CollectAllProfit = 27, SpecialReward = 28, WeeklyChallengeSkip = 29, BuildingPack = 30,
  FeedMode = 31, HabitatObjectPurchase = 32, HabitatUnlockAnimal = 33, BasicCardPack = 34, ExploreCardPack = 35,
  WildCardPack = 36, CurrencyDeal = 37, HabitatBuyAnimalSlot = 38, ReplenishPower = 39, WaterMode = 40, Breeding = 41,
  SellCard = 42, GiftShopPurchaseGift = 43, ZovUzidEvent = 44, BuyableMilestone = 45, ContentPack = 46,
  ZuderAdazuvEvent = 47, SkipMilestone = 48,
};
// What an ad view is for (6 and 10 are not used).
enum class VideoSource : int32_t {
  // Numbers without an enumerator still pass through the helpers. TryParseEnum checks a number
  // only against the range of int32_t, so "6" succeeds and yields a value with no name, and
  // EnumName then prints it as "6". A switch over this type needs a default branch for that.
  Unknown = 0, CheatMenu = 1, Interstitial = 2, CurrencyConversionSpeedup = 3, SpeedupTimerButton = 4, GiftShop = 5,
  DoubleDailyReward = 7, DoubleOngoingQuestReward = 8, DoubleDailyQuestReward = 9, DoubleStartingCurrencies = 11,
  MultiplyCashProfit = 12, CollectAllProfit = 13, DoubleWeeklyChallengeReward = 14,
  WeeklyChallengeSpeedupCooldown = 15, HUDVideoButton = 16, OpenFreeCardPack = 17, BonusFreeCardPackReward = 18,
  AppOpen = 19, MovieTheater = 20, EventBoost = 21, MilestonesEventTaskQuest = 22,
};
// The kind of object an ad view served.
enum class SecondarySource : int32_t {
  // Adds what kind of object is concerned to a VideoSource, which by itself names only the
  // occasion. Unknown at 0 is the value to expect when no object kind was given.
  Unknown = 0, Building = 1, Expansion = 2, HabitatAnimal = 3, HabitatItem = 4, Breeding = 5,
};
// Why a building entered the warehouse (8 to 12 are not assigned).
enum class WarehouseSource : int32_t {
  // The numbering jumps from 7 to 13, so the values can't serve as indexes into a packed array. A
  // new source continues from 26. Names shared with VideoSource may differ in number:
  // HUDVideoButton is 14 here and 16 there, while MovieTheater happens to be 20 in both.
  Unknown = 0, Island = 1, CardPack = 2, Levelup = 3, LandmarkShop = 4, OneTimeOffer = 5, Gift = 6, CheatMenu = 7,
  DeepLink = 13, HUDVideoButton = 14, ComeBackNotification = 15, StoryChapter = 16, StoryChapterTask = 17, IAP = 18,
  SpecialDeal = 19, MovieTheater = 20, GiftShop = 21, DailyBonus = 22, ZovUzidEvent = 23, ZuderAdazuvEvent = 24,
  ContentPack = 25,
};
// How the player came by a building; saved with each building and warehouse slot.
enum class BuildingObtainSource : int32_t {
  // Because the value is part of the save data, existing entries have to keep both name and
  // number, and new ones go after DeepLink. CardPack is 6 here but 2 in WarehouseSource: one type
  // tells how the player got the building, the other why it went into the warehouse, and the two
  // must be stored apart.
  Unknown = 0, Console = 1, Initial = 2, ShopPurchase = 3, GoldPurchaseExtra = 4, Reward = 5, CardPack = 6,
  RoadBuilder = 7, DeepLink = 8,
};
// The look of a gift box.
enum class GiftBoxType : int32_t {
  // The order of the two colours in a name matters: YellowBlue is 4 and BlueYellow is 5, and they
  // are different boxes. Bordeaux likewise comes first in one name and second in another.
  BordeauxYellow = 0, GreenBordeaux = 1, PurpleYellow = 2, WhiteRed = 3, YellowBlue = 4, BlueYellow = 5,
};
// Stored and sent as its number; a tutorial's save node is named by it.
enum class TutorialType : int32_t {
  // Both halves of an entry are tied to stored data: the number is stored and sent, and the name
  // labels the save node. Renaming an enumerator is therefore as much a change of format as
  // renumbering it. New tutorials go at the end, from 28, whatever place they take in play.
  None = 0, Introduction = 1, BuildFirstHabitat = 2, AddFirstHabitatAnimal = 3, BuildFirstFoodStorage = 4,
  BuildFirstEmployeeLounge = 5, BuildFirstFacility = 6, HighlightZooEntrance = 7, AddFirstHabitatItem = 8,
  HighlightBreedingRequirements = 9, BreedFirstAnimal = 10, HighlightStoryChapterTaskCompleted = 11,
  MoveFirstHabitat = 12, FeedFirstAnimal = 13, CollectFirstAppeal = 14, ZovUzidEvent = 15,
  BuildHabitatIntroduction = 16, BuildFirstFoodStorageIntroduction = 17, BuildFirstEmployeeLoungeIntroduction = 18,
  BuildFacilityIntroduction = 19, BuildFacilitiesEpilogue = 20, CollectFirstFood = 21, Outro = 22,
  BuildHabitatRoad = 23, BuildFoodRoad = 24, BuildEmployeeRoad = 25, BuildFacilityRoad = 26, ZuderAdazuvEvent = 27,
};
// The sequence a tutorial belongs to.
enum class TutorialSequenceType : int32_t {
  // The numbers agree with TutorialType only up to AddFirstHabitatItem, 8 in both.
  // HighlightBreedingRequirements, 9 there, has no sequence of its own, so from there on they
  // drift apart: BreedFirstAnimal is 10 and its sequence 9, Outro is 22 and its sequence 14. Going
  // from a tutorial to its sequence needs an explicit mapping, not a cast.
  None = 0, IntroductionSequence = 1, BuildFirstHabitatSequence = 2, AddFirstHabitatAnimalSequence = 3,
  BuildFirstFoodStorageSequence = 4, BuildFirstEmployeeLoungeSequence = 5, BuildFirstFacilitySequence = 6,
  HighlightZooEntranceSequence = 7, AddFirstHabitatItemSequence = 8, BreedFirstAnimalSequence = 9,
  HighlightStoryChapterTaskCompletedSequence = 10, MoveFirstHabitatSequence = 11, FeedFirstAnimalSequence = 12,
  ZovUzidEventSequence = 13, OutroSequence = 14, CollectFirstFoodSequence = 15, ZuderAdazuvEventSequence = 16,
};

// What a quest counts; numbers missing from the list have no value.
enum class QuestType : int32_t {
  // Zero is BuildHabitat, a real quest, and Unknown is -1. After a failed TryParseEnum the
  // variable holds BuildHabitat, so the returned bool decides whether the quest type was
  // understood.
  Unknown = -1, BuildHabitat = 0, BuildFacility = 1, BuildDecoration = 2, NumSpecialDecorations = 3, NumPaths = 4,
  NumUniqueAnimals = 5, NumRareAnimals = 6, NumLegendaryAnimals = 7, TotalAnimals = 8, BuyExpansions = 9,
  CollectProfit = 10, CollectAppeal = 11, UpgradeFacilities = 12, AddFamilyMember = 13, UpgradeFacilityMaximum = 14,
  // 19 is skipped between BuyHabitatToy and BuyHabitatDecoration. TryParseEnum still accepts the
  // text "19" as a number, and EnumName gives "19" back, so code that switches on the type has to
  // cope with an unnamed value.
  NumCompleteFamilies = 15, PlayDaysStreak = 16, FeedAnimals = 17, BuyHabitatToy = 18, BuyHabitatDecoration = 20,
  NumCompletedHabitats = 21, EmptyTrashcan = 22, NumAnimalBabies = 23, CommonCardToCardDust = 24,
  RareCardToCardDust = 25, LegendaryCardToCardDust = 26, WaterFlowers = 27, ReplenishPower = 28, CollectMeat = 29,
  CollectFish = 30, CollectVegetables = 31, CollectEntranceProfit = 32, BuildSpecificBuilding = 33,
  AllDailyQuests = 34, PlayMinutes = 35, BuildingUpgrade = 36, BuildingConstruct = 37, GoldBuildingsBuild = 38,
  Speedup = 39, SpendGold = 40, PlaySessions = 41, PlayFiveMinuteSessions = 42, FeedSpecificAnimal = 43,
  AddSpecificFamilyMember = 44, ConnectRoadToSpecificBuilding = 45, ProvideEmployeesToSpecificBuilding = 46,
  CollectTotalCurrency = 47, AddHabitatObjectToSpecificHabitat = 48, CollectProfitFromSpecificBuilding = 49,
  CollectProfitFromSpecificBuildingType = 50, CollectTotalProfitFromSpecificBuildingType = 51, ReachAppealLevel = 52,
  UpgradeSpecificBuilding = 53, HaveTotalHabitatsWithAllItems = 54, HaveTotalDecorationsOfType = 55,
  MoveSpecificBuilding = 56, HaveTotalHabitatsWithAllFamilyMembers = 57, BreedSpecificFamilyMember = 58,
  // The second gap starts after 62: the next value is 72. Keep the numbers as they are, and don't
  // loop from the first to the last value expecting each to exist; walk
  // EnumInfo<QuestType>::Values, which holds only the named ones.
  IncreaseBreedingChance = 59, GuideVisitors = 60, BreedFamilyMember = 61, BreedSpecificFamilyMemberGender = 62,
  BuildDecorationOfType = 72, BuildRareDecoration = 73, BuildRareFacility = 74, CollectCommonCards = 75,
  CollectRareCards = 76, OpenFreePack = 77, PlayInGiftShop = 78, SellCommonCards = 79, SellRareCards = 80,
  SpendTotalCurrency = 81,
};
// Where a new quest's progress starts: Zero counts from the statistic's zero (the progress starts
// at its current value), Current from its current value (the progress starts at 0).
enum class QuestProgressOriginType : int32_t { Zero = 0, Current = 1 };

// The look of a text; None leaves the current look unchanged.
enum class TextStyleType : int32_t {
  // None is -1, so a zero-initialised style is BlackDefault and would change the look of the text.
  // Leaving a text as it is takes an explicit None.
  None = -1, BlackDefault = 0, BrownDefault = 1, RedDefault = 2, BlueDefault = 3, BrownDarkDefault = 4,
  GreenDarkDefault = 5, BrownLightDefault = 6, BlackShSt = 7, BeigeShSt = 8, GreenShSt = 9, OrangeShSt = 10,
  RedShSt = 11, GreenGr = 12, RedGr = 13, BrownGr = 14, GoldGr = 15, BlueGr = 16, DarkBrownGr = 17, GreyGr = 18,
  DarkBeigeGr = 19, GreenSh = 20, BrownSh = 21, GoldSh = 22, BlueSh = 23, BordeauxSh = 24, SilverSp = 25,
  // The styles ending in Default aren't one run: they take 0 to 6 and then 26, 28 and 31. New
  // styles are added at the end and keep the older numbers in place, so a group of styles has to
  // be tested value by value and not by a range.
  BeigeLightDefault = 26, GoldSp = 27, TurquoiseDefault = 28, TurquoiseDarkGr = 29, TurquoiseDarkGr02 = 30,
  YellowDefault = 31,
};

// The names of an enumeration's values in declaration order, and whether it is a set of flags.
template <class E>
struct EnumInfo;

// Writes the EnumInfo specialization for one enumeration. The primary template is only declared,
// so calling EnumName or TryParseEnum for an enum without a table fails to compile and doesn't go
// wrong at run time. Static constexpr members are implicitly inline, which lets the header be
// included in many sources. The entries arrive through __VA_ARGS__ since their number varies.
// FLAGS must be true only if the values are meant as bits; otherwise EnumName would print an
// unnamed number as a list of unrelated names.
#define FERNWAKE_ENUM_INFO(E, FLAGS, ...)                               \
  template <>                                                           \
  struct EnumInfo<E> {                                                  \
    static constexpr bool IsFlags = FLAGS;                              \
    static constexpr std::pair<std::string_view, E> Values[] = {__VA_ARGS__}; \
  };

// Makes one table entry from a single spelling: #N turns the enumerator into text and E::N takes
// its value, so the two can't differ and a misspelt name doesn't compile. FW_V(Direction, NE)
// gives the pair "NE" and Direction::NE. The string_view points at a string literal, which lives
// as long as the program, so nobody owns or frees it. Renaming an enumerator changes the text that
// is parsed and printed, which matters wherever that text is stored or used as a key.
#define FW_V(E, N) std::pair<std::string_view, E>{#N, E::N}

// The table's order counts when two entries share a value, because EnumName returns the first
// match. IsFlags false affects printing and the operators but not parsing: TryParseEnum combines a
// comma list for any type, so "Gold, XP" becomes 1 | 2 = 3, which is LevelUp. Names are matched
// without regard to ASCII case, so two enumerators must not differ by case alone.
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
FERNWAKE_ENUM_INFO(TextStyleType, false, FW_V(TextStyleType, None), FW_V(TextStyleType, BlackDefault),
                   FW_V(TextStyleType, BrownDefault), FW_V(TextStyleType, RedDefault),
                   FW_V(TextStyleType, BlueDefault), FW_V(TextStyleType, BrownDarkDefault),
                   FW_V(TextStyleType, GreenDarkDefault), FW_V(TextStyleType, BrownLightDefault),
                   FW_V(TextStyleType, BlackShSt), FW_V(TextStyleType, BeigeShSt),
                   FW_V(TextStyleType, GreenShSt), FW_V(TextStyleType, OrangeShSt),
                   FW_V(TextStyleType, RedShSt), FW_V(TextStyleType, GreenGr), FW_V(TextStyleType, RedGr),
                   FW_V(TextStyleType, BrownGr), FW_V(TextStyleType, GoldGr), FW_V(TextStyleType, BlueGr),
                   FW_V(TextStyleType, DarkBrownGr), FW_V(TextStyleType, GreyGr),
                   FW_V(TextStyleType, DarkBeigeGr), FW_V(TextStyleType, GreenSh),
                   FW_V(TextStyleType, BrownSh), FW_V(TextStyleType, GoldSh), FW_V(TextStyleType, BlueSh),
                   FW_V(TextStyleType, BordeauxSh), FW_V(TextStyleType, SilverSp),
                   FW_V(TextStyleType, BeigeLightDefault), FW_V(TextStyleType, GoldSp),
                   FW_V(TextStyleType, TurquoiseDefault), FW_V(TextStyleType, TurquoiseDarkGr),
                   FW_V(TextStyleType, TurquoiseDarkGr02), FW_V(TextStyleType, YellowDefault))
FERNWAKE_ENUM_INFO(Direction, true, FW_V(Direction, None), FW_V(Direction, NE), FW_V(Direction, SE), FW_V(Direction, SW),
                   FW_V(Direction, NW), FW_V(Direction, SE_NE), FW_V(Direction, SW_NE), FW_V(Direction, SE_SW),
                   FW_V(Direction, NW_NE), FW_V(Direction, NW_SE), FW_V(Direction, NW_SW), FW_V(Direction, SW_SE_NE),
                   FW_V(Direction, NW_SE_NE), FW_V(Direction, NW_SW_NE), FW_V(Direction, NW_SW_SE),
                   FW_V(Direction, NW_SW_SE_NE))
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
                   FW_V(TutorialCharacterType, IlvenaDefault), FW_V(TutorialCharacterType, IlvenaCircle),
                   FW_V(TutorialCharacterType, CorvelDefault))
FERNWAKE_ENUM_INFO(DialogCharacterType, false, FW_V(DialogCharacterType, None), FW_V(DialogCharacterType, Ilvena),
                   FW_V(DialogCharacterType, Veskar), FW_V(DialogCharacterType, Corvel))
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

// ---- Balance records: grid tiles, buildings, animals, islands, walkers, cards, multipliers ----
// Flags: the road layers of a cell, single or as their named unions.
enum class RoadType : int32_t {
  // A cell can have several road layers at once, one bit for each of the five materials: 1, 2, 4,
  // 8 and 16. A named union is the sum of its two layers, for example WoodOverStonePath = 4 + 2 =
  // 6. The bits record only which layers are there; which one is on top is told by the name and
  // isn't stored separately.
  None = 0, Path = 1, StonePath = 2, WoodPath = 4, Asphalt = 8, Canal = 16, StoneOverPath = 3, WoodOverPath = 5,
  WoodOverStonePath = 6, AsphaltOverPath = 9, StoneOverAsphalt = 10, WoodOverAsphalt = 12, PathOverCanal = 17,
  // All ten pairs of the five layers have a name, but sets of three or four don't. EnumName builds
  // those from the largest fitting names: for 7 it takes WoodOverStonePath (6), then Path (1), and
  // returns "Path, WoodOverStonePath" in table order, which parses back to 1 | 6 = 7. AllPaths is
  // 31 and includes Canal; a sixth layer would need the bit 32 and a new AllPaths of 63.
  StoneOverCanal = 18, WoodOverCanal = 20, AsphaltOverCanal = 24, AllPaths = 31,
};
// Flags: where a building kind can be obtained.
enum class BuildingAvailability : int32_t { Nowhere = 0, Shop = 1, CardPack = 2, DailyBonus = 4, All = 7 };
// Flying is 0, so there is no value for "no fence type"; an unset field can't be told from a
// flying habitat's.
enum class HabitatFenceType : int32_t { Flying = 0, Land = 1, Aquatic = 2 };
// Limited and Unlimited are exclusive choices and not bits, although 0, 1 and 2 look like them.
// Compare for equality; the | operator isn't available for this type.
enum class BuildingPowerType : int32_t { None = 0, Limited = 1, Unlimited = 2 };
// The names overlap with ZooEntranceStyleType, but only SeaLife has the same number, 5, in both.
// Neutral is the zero value and so what a failed parse leaves.
enum class AreaTheme : int32_t { Neutral = 0, African = 1, Asian = 2, Jungle = 3, Arctic = 4, SeaLife = 5 };
// The name is the key of the island's save node.
enum class IslandId : int32_t { None = -1, Island01 = 0, Count = 1 };
// The names also key the species nodes of name suggestions and per-species statistics.
enum class AnimalType : int32_t {
  // The names are used as keys, so a species keeps its spelling once data exists for it, and a new
  // one goes after Titanoboa with 68. The numbers follow no alphabetical order; a sorted list for
  // display has to be sorted by the shown text. None at 0 is an entry of the table too, so code
  // that walks Values to visit the species has to skip it.
  None = 0, Parasaurolophus = 1, Triceratops = 2, Protoceratops = 3, Iguanodon = 4, Polacanthus = 5, Gallimimus = 6,
  Tuojiangosaurus = 7, Styracosaurus = 8, Ouranosaurus = 9, Dimorphodon = 10, Compsognathus = 11, Oviraptor = 12,
  Pachycephalosaurus = 13, Tarbosaurus = 14, Camarasaurus = 15, Baryonyx = 16, Dilophosaurus = 17,
  Ichthyosaurus = 18, Anomalocaris = 19, Sarcosuchus = 20, Pteranodon = 21, Leedsichthys = 22, Trilobite = 23,
  Dimetrodon = 24, Stegoceras = 25, Onchopristis = 26, Ammonite = 27, Kronosaurus = 28, Archaeopteryx = 29,
  Brachyceratops = 30, Xenacanthus = 31, Nodosaurus = 32, Archelon = 33, Spinosaurus = 34, Styxosaurus = 35,
  Torosaurus = 36, Scaphognathus = 37, Kentrosaurus = 38, Plesiosaurus = 39, Dunkleosteus = 40, Troodon = 41,
  Argentinosaurus = 42, Euoplocephalus = 43, Carnotaurus = 44, Cameroceras = 45, Rhamphorhynchus = 46,
  Indosuchus = 47, Medusaceratops = 48, Helicoprion = 49, Brachiosaurus = 50, Stegosaurus = 51, Velociraptor = 52,
  Quetzalcoatlus = 53, TyrannosaurusRex = 54, Megalodon = 55, Mosasaurus = 56, Ankylosaurus = 57, Utahraptor = 58,
  Tylosaurus = 59, Giganotosaurus = 60, Thalassodromeus = 61, Diplocaulus = 62, Edmontosaurus = 63, Allosaurus = 64,
  WoollyMammoth = 65, Smilodon = 66, Titanoboa = 67,
};
// Flags: the content packs that unlock a walker kind.
enum class WalkerUnlockType : int32_t { None = 0, WinterContentPack = 1, OrientalContentPack = 2, SeaContentPack = 4 };
// Has only an off and an on state at present. It isn't registered as flags, so a further value can
// be the plain next number, but combining values with | would not compile.
enum class WalkerAvailability : int32_t { None = 0, Island = 1 };
// Visitor is 0, which makes it the group of a zero-initialised value; there is no entry for "no
// group".
enum class AgentTaskGroupType : int32_t { Visitor = 0, Maintenance = 1, Feeder = 2 };
// Price and reward multipliers of the balance; each is read under its name with a lower-case first letter.
enum class MultiplierType : int32_t {
  // The enumerator's spelling is half of the link to the balance: HabitatConstructionCashCost is
  // looked up as "habitatConstructionCashCost" and BuildingXP as "buildingXP". Renaming one here
  // without the balance key breaks that link, while the compiler sees nothing wrong. The number
  // has no part in the lookup.
  None = 0, BuildingXP = 1, HabitatConstructionCashCost = 2, HabitatConstructionGoldCost = 3,
  HabitatConstructionInstantGoldCost = 4, SpecialFacilityConstructionCashCost = 5,
  SpecialFacilityConstructionGoldCost = 6, SpecialFacilityConstructionInstantGoldCost = 7,
  SpecialFacilityUpgradeCashCost = 8, SpecialFacilityUpgradeInstantGoldCost = 9, FacilityConstructionCashCost = 10,
  FacilityConstructionGoldCost = 11, FacilityConstructionInstantGoldCost = 12, FacilityUpgradeCashCost = 13,
  FacilityUpgradeInstantGoldCost = 14, FacilityProfit = 15, SpecialDecorationConstructionCashCost = 16,
  // The families aren't symmetrical. Facilities and special facilities have cash, gold and instant
  // gold multipliers for construction and two more for upgrades; both decoration families have
  // only cash and gold for construction. Code that picks a multiplier by building kind and action
  // must not assume that each combination exists. FacilityProfit stands alone between the upgrade
  // costs and the decoration costs.
  SpecialDecorationConstructionGoldCost = 17, DecorationConstructionCashCost = 18,
  DecorationConstructionGoldCost = 19, BuildingUpgradeBasicTokenReward = 20, BuildingUpgradeExploreTokenReward = 21,
  ExpansionCashCost = 22, ExpansionShovelCost = 23, ExpansionGoldCost = 24, ExpansionInstantGoldCost = 25,
  LevelUpCashReward = 26, UpspeedGoldCost = 27,
};
enum class BuildingAction : int32_t {
  // The instant form follows its normal form directly: 0 and 1 for construction, 2 and 3 for an
  // upgrade. CollectProfit ends the list and has no instant form.
  StartConstruction = 0, StartConstructionInstant = 1, StartUpgrade = 2, StartUpgradeInstant = 3, CollectProfit = 4,
};
enum class RewardType : int32_t {
  // Rewards are tied to other moments than BuildingAction: completing a construction or an upgrade
  // is listed here, starting a construction and collecting profit aren't. The shared words have
  // different numbers, too: starting an upgrade is 1 here and 2 there, its instant form 2 here and
  // 3 there. A cast between the two would pick the wrong reward.
  BuildingCompleteConstruction = 0, BuildingStartUpgrade = 1, BuildingStartUpgradeInstant = 2,
  BuildingCompleteUpgrade = 3,
};
// The clocks of timed processes that a live event may speed up: the food storages' profit by food,
// and land expansions.
enum class EventTimeGroupType : int32_t {
  // None is -1, so the value 0 already means the vegetable profit clock. The food entries run in
  // the same order as FoodVegetables, FoodMeat and FoodFish of CurrencyType, ten lower: 1 goes
  // with 11. Expansion breaks the pattern, as 3 + 10 = 13 would be Card, so any conversion has to
  // treat it apart.
  None = -1, FoodStorageVegetablesProfit = 0, FoodStorageMeatProfit = 1, FoodStorageFishProfit = 2, Expansion = 3,
};
// These are parts of one entrance and are numbered on their own; they aren't BuildingType bits, so
// the two types can't be tested against each other.
enum class SpecialBuildingType : int32_t { ZooEntrance = 0, ZooEntranceExtension = 1, ZooEntrancePlaza = 2 };
// Card is 0 in this type but 13 in CurrencyType. Since a failed TryParseEnum leaves 0, unreadable
// text would look like Card and not Unknown unless the result is checked.
enum class CurrencyCategory : int32_t { Unknown = -1, Card = 0 };
// Which wallet holds a currency: the game's own, or the wallet of one milestone event.
enum class WalletType : int32_t { GameState = 0, ZovUzidEvent = 1, ZuderAdazuvEvent = 2 };
// Basic, Explore and Wild are the paid packs; Free opens on a timer; Challenge comes from quests.
enum class CardPackType : int32_t { Free = 0, Basic = 1, Explore = 2, Wild = 3, Challenge = 4 };
// AlwaysAvailable is the zero value, so a card without an explicit setting counts as available;
// Exclusive has to be stated.
enum class AnimalCardAvailabilityType : int32_t { AlwaysAvailable = 0, Exclusive = 1 };
// Whether a currency deal buys its profit or sells its cost away; only the button style differs.
enum class CurrencyDealOptionType : int32_t { Buy = 0, Sell = 1 };
// The art and contents of a content pack; read from the balance by name.
enum class ContentPackType : int32_t {
  // With names as the link to the balance, the spelling must match it and the numbers are free of
  // that tie. An unreadable name leaves 0, which is the real pack MammothMania, so the parse
  // result has to be checked before the value is used.
  MammothMania = 0, PrehistoricPower = 1, SneakySwamp = 2, DeadlyDesert = 3, AnkylosaurusPack = 4,
  // From 4 on, a pack is named after an AnimalType with "Pack" added, but the numbers are
  // unrelated: AnkylosaurusPack is 4 and Ankylosaurus is 57. The first four packs name no species
  // exactly, so cutting off the ending isn't a general way to find the animal.
  BrachiosaurusPack = 5, DiplocaulusPack = 6, EdmontosaurusPack = 7, GiganotosaurusPack = 8, MegalodonPack = 9,
  MosasaurusPack = 10, QuetzalcoatlusPack = 11, StegosaurusPack = 12, ThalassodromeusPack = 13, TylosaurusPack = 14,
  TyrannosaurusRexPack = 15, UtahraptorPack = 16, VelociraptorPack = 17,
};
// The social-page buttons of the title screen, listed by name in the balance.
enum class WelcomeSceneSocialButtonType : int32_t { YouTube = 0, Instagram = 1, Facebook = 2, Discord = 3 };

// IsFlags is true here, which opens the | and & operators to road layers and lets EnumName split
// unnamed sets. The unions must be in the table as well as the single layers: EnumName looks for
// an exact entry first, so 3 prints as "StoneOverPath" and not as "Path, StonePath".
FERNWAKE_ENUM_INFO(RoadType, true, FW_V(RoadType, None), FW_V(RoadType, Path), FW_V(RoadType, StonePath),
                   FW_V(RoadType, WoodPath), FW_V(RoadType, Asphalt), FW_V(RoadType, Canal),
                   FW_V(RoadType, StoneOverPath), FW_V(RoadType, WoodOverPath), FW_V(RoadType, WoodOverStonePath),
                   FW_V(RoadType, AsphaltOverPath), FW_V(RoadType, StoneOverAsphalt), FW_V(RoadType, WoodOverAsphalt),
                   FW_V(RoadType, PathOverCanal), FW_V(RoadType, StoneOverCanal), FW_V(RoadType, WoodOverCanal),
                   FW_V(RoadType, AsphaltOverCanal), FW_V(RoadType, AllPaths))
FERNWAKE_ENUM_INFO(BuildingAvailability, true, FW_V(BuildingAvailability, Nowhere), FW_V(BuildingAvailability, Shop),
                   FW_V(BuildingAvailability, CardPack), FW_V(BuildingAvailability, DailyBonus),
                   FW_V(BuildingAvailability, All))
FERNWAKE_ENUM_INFO(HabitatFenceType, false, FW_V(HabitatFenceType, Flying), FW_V(HabitatFenceType, Land),
                   FW_V(HabitatFenceType, Aquatic))
FERNWAKE_ENUM_INFO(BuildingPowerType, false, FW_V(BuildingPowerType, None), FW_V(BuildingPowerType, Limited),
                   FW_V(BuildingPowerType, Unlimited))
FERNWAKE_ENUM_INFO(AreaTheme, false, FW_V(AreaTheme, Neutral), FW_V(AreaTheme, African), FW_V(AreaTheme, Asian),
                   FW_V(AreaTheme, Jungle), FW_V(AreaTheme, Arctic), FW_V(AreaTheme, SeaLife))
FERNWAKE_ENUM_INFO(IslandId, false, FW_V(IslandId, None), FW_V(IslandId, Island01), FW_V(IslandId, Count))
FERNWAKE_ENUM_INFO(AnimalType, false, FW_V(AnimalType, None), FW_V(AnimalType, Parasaurolophus),
                   FW_V(AnimalType, Triceratops), FW_V(AnimalType, Protoceratops), FW_V(AnimalType, Iguanodon),
                   FW_V(AnimalType, Polacanthus), FW_V(AnimalType, Gallimimus), FW_V(AnimalType, Tuojiangosaurus),
                   FW_V(AnimalType, Styracosaurus), FW_V(AnimalType, Ouranosaurus), FW_V(AnimalType, Dimorphodon),
                   FW_V(AnimalType, Compsognathus), FW_V(AnimalType, Oviraptor), FW_V(AnimalType, Pachycephalosaurus),
                   FW_V(AnimalType, Tarbosaurus), FW_V(AnimalType, Camarasaurus), FW_V(AnimalType, Baryonyx),
                   FW_V(AnimalType, Dilophosaurus), FW_V(AnimalType, Ichthyosaurus), FW_V(AnimalType, Anomalocaris),
                   FW_V(AnimalType, Sarcosuchus), FW_V(AnimalType, Pteranodon), FW_V(AnimalType, Leedsichthys),
                   FW_V(AnimalType, Trilobite), FW_V(AnimalType, Dimetrodon), FW_V(AnimalType, Stegoceras),
                   FW_V(AnimalType, Onchopristis), FW_V(AnimalType, Ammonite), FW_V(AnimalType, Kronosaurus),
                   FW_V(AnimalType, Archaeopteryx), FW_V(AnimalType, Brachyceratops), FW_V(AnimalType, Xenacanthus),
                   FW_V(AnimalType, Nodosaurus), FW_V(AnimalType, Archelon), FW_V(AnimalType, Spinosaurus),
                   FW_V(AnimalType, Styxosaurus), FW_V(AnimalType, Torosaurus), FW_V(AnimalType, Scaphognathus),
                   FW_V(AnimalType, Kentrosaurus), FW_V(AnimalType, Plesiosaurus), FW_V(AnimalType, Dunkleosteus),
                   FW_V(AnimalType, Troodon), FW_V(AnimalType, Argentinosaurus), FW_V(AnimalType, Euoplocephalus),
                   FW_V(AnimalType, Carnotaurus), FW_V(AnimalType, Cameroceras), FW_V(AnimalType, Rhamphorhynchus),
                   FW_V(AnimalType, Indosuchus), FW_V(AnimalType, Medusaceratops), FW_V(AnimalType, Helicoprion),
                   FW_V(AnimalType, Brachiosaurus), FW_V(AnimalType, Stegosaurus), FW_V(AnimalType, Velociraptor),
                   FW_V(AnimalType, Quetzalcoatlus), FW_V(AnimalType, TyrannosaurusRex), FW_V(AnimalType, Megalodon),
                   FW_V(AnimalType, Mosasaurus), FW_V(AnimalType, Ankylosaurus), FW_V(AnimalType, Utahraptor),
                   FW_V(AnimalType, Tylosaurus), FW_V(AnimalType, Giganotosaurus), FW_V(AnimalType, Thalassodromeus),
                   FW_V(AnimalType, Diplocaulus), FW_V(AnimalType, Edmontosaurus), FW_V(AnimalType, Allosaurus),
                   FW_V(AnimalType, WoollyMammoth), FW_V(AnimalType, Smilodon), FW_V(AnimalType, Titanoboa))
FERNWAKE_ENUM_INFO(WalkerUnlockType, true, FW_V(WalkerUnlockType, None), FW_V(WalkerUnlockType, WinterContentPack),
                   FW_V(WalkerUnlockType, OrientalContentPack), FW_V(WalkerUnlockType, SeaContentPack))
FERNWAKE_ENUM_INFO(WalkerAvailability, false, FW_V(WalkerAvailability, None), FW_V(WalkerAvailability, Island))
FERNWAKE_ENUM_INFO(AgentTaskGroupType, false, FW_V(AgentTaskGroupType, Visitor), FW_V(AgentTaskGroupType, Maintenance),
                   FW_V(AgentTaskGroupType, Feeder))
FERNWAKE_ENUM_INFO(MultiplierType, false, FW_V(MultiplierType, None), FW_V(MultiplierType, BuildingXP),
                   FW_V(MultiplierType, HabitatConstructionCashCost), FW_V(MultiplierType, HabitatConstructionGoldCost),
                   FW_V(MultiplierType, HabitatConstructionInstantGoldCost),
                   FW_V(MultiplierType, SpecialFacilityConstructionCashCost),
                   FW_V(MultiplierType, SpecialFacilityConstructionGoldCost),
                   FW_V(MultiplierType, SpecialFacilityConstructionInstantGoldCost),
                   FW_V(MultiplierType, SpecialFacilityUpgradeCashCost),
                   FW_V(MultiplierType, SpecialFacilityUpgradeInstantGoldCost),
                   FW_V(MultiplierType, FacilityConstructionCashCost),
                   FW_V(MultiplierType, FacilityConstructionGoldCost),
                   FW_V(MultiplierType, FacilityConstructionInstantGoldCost),
                   FW_V(MultiplierType, FacilityUpgradeCashCost), FW_V(MultiplierType, FacilityUpgradeInstantGoldCost),
                   FW_V(MultiplierType, FacilityProfit), FW_V(MultiplierType, SpecialDecorationConstructionCashCost),
                   FW_V(MultiplierType, SpecialDecorationConstructionGoldCost),
                   FW_V(MultiplierType, DecorationConstructionCashCost),
                   FW_V(MultiplierType, DecorationConstructionGoldCost),
                   FW_V(MultiplierType, BuildingUpgradeBasicTokenReward),
                   FW_V(MultiplierType, BuildingUpgradeExploreTokenReward), FW_V(MultiplierType, ExpansionCashCost),
                   FW_V(MultiplierType, ExpansionShovelCost), FW_V(MultiplierType, ExpansionGoldCost),
                   FW_V(MultiplierType, ExpansionInstantGoldCost), FW_V(MultiplierType, LevelUpCashReward),
                   FW_V(MultiplierType, UpspeedGoldCost))
FERNWAKE_ENUM_INFO(BuildingAction, false, FW_V(BuildingAction, StartConstruction),
                   FW_V(BuildingAction, StartConstructionInstant), FW_V(BuildingAction, StartUpgrade),
                   FW_V(BuildingAction, StartUpgradeInstant), FW_V(BuildingAction, CollectProfit))
FERNWAKE_ENUM_INFO(RewardType, false, FW_V(RewardType, BuildingCompleteConstruction),
                   FW_V(RewardType, BuildingStartUpgrade), FW_V(RewardType, BuildingStartUpgradeInstant),
                   FW_V(RewardType, BuildingCompleteUpgrade))
FERNWAKE_ENUM_INFO(EventTimeGroupType, false, FW_V(EventTimeGroupType, None),
                   FW_V(EventTimeGroupType, FoodStorageVegetablesProfit), FW_V(EventTimeGroupType, FoodStorageMeatProfit),
                   FW_V(EventTimeGroupType, FoodStorageFishProfit), FW_V(EventTimeGroupType, Expansion))
FERNWAKE_ENUM_INFO(SpecialBuildingType, false, FW_V(SpecialBuildingType, ZooEntrance),
                   FW_V(SpecialBuildingType, ZooEntranceExtension), FW_V(SpecialBuildingType, ZooEntrancePlaza))
FERNWAKE_ENUM_INFO(CurrencyCategory, false, FW_V(CurrencyCategory, Unknown), FW_V(CurrencyCategory, Card))
FERNWAKE_ENUM_INFO(WalletType, false, FW_V(WalletType, GameState), FW_V(WalletType, ZovUzidEvent),
                   FW_V(WalletType, ZuderAdazuvEvent))
FERNWAKE_ENUM_INFO(CardPackType, false, FW_V(CardPackType, Free), FW_V(CardPackType, Basic),
                   FW_V(CardPackType, Explore), FW_V(CardPackType, Wild), FW_V(CardPackType, Challenge))
FERNWAKE_ENUM_INFO(AnimalCardAvailabilityType, false, FW_V(AnimalCardAvailabilityType, AlwaysAvailable),
                   FW_V(AnimalCardAvailabilityType, Exclusive))
FERNWAKE_ENUM_INFO(CurrencyDealOptionType, false, FW_V(CurrencyDealOptionType, Buy), FW_V(CurrencyDealOptionType, Sell))
FERNWAKE_ENUM_INFO(ContentPackType, false, FW_V(ContentPackType, MammothMania), FW_V(ContentPackType, PrehistoricPower),
                   FW_V(ContentPackType, SneakySwamp), FW_V(ContentPackType, DeadlyDesert),
                   FW_V(ContentPackType, AnkylosaurusPack), FW_V(ContentPackType, BrachiosaurusPack),
                   FW_V(ContentPackType, DiplocaulusPack), FW_V(ContentPackType, EdmontosaurusPack),
                   FW_V(ContentPackType, GiganotosaurusPack), FW_V(ContentPackType, MegalodonPack),
                   FW_V(ContentPackType, MosasaurusPack), FW_V(ContentPackType, QuetzalcoatlusPack),
                   FW_V(ContentPackType, StegosaurusPack), FW_V(ContentPackType, ThalassodromeusPack),
                   FW_V(ContentPackType, TylosaurusPack), FW_V(ContentPackType, TyrannosaurusRexPack),
                   FW_V(ContentPackType, UtahraptorPack), FW_V(ContentPackType, VelociraptorPack))
FERNWAKE_ENUM_INFO(WelcomeSceneSocialButtonType, false, FW_V(WelcomeSceneSocialButtonType, YouTube),
                   FW_V(WelcomeSceneSocialButtonType, Instagram), FW_V(WelcomeSceneSocialButtonType, Facebook),
                   FW_V(WelcomeSceneSocialButtonType, Discord))

FERNWAKE_ENUM_INFO(CurrenciesEarnedReason, false, FW_V(CurrenciesEarnedReason, Unknown),
                   FW_V(CurrenciesEarnedReason, CurrencyConversion), FW_V(CurrenciesEarnedReason, LevelUp),
                   FW_V(CurrenciesEarnedReason, WalkerBalloon), FW_V(CurrenciesEarnedReason, BuildingConstruction),
                   FW_V(CurrenciesEarnedReason, BuildingUpgrade), FW_V(CurrenciesEarnedReason, BuildingCollect),
                   FW_V(CurrenciesEarnedReason, ExpansionChest), FW_V(CurrenciesEarnedReason, DailyBonus),
                   FW_V(CurrenciesEarnedReason, CheatMenu), FW_V(CurrenciesEarnedReason, Quest),
                   FW_V(CurrenciesEarnedReason, SpecialDeal), FW_V(CurrenciesEarnedReason, WheelOfFortune),
                   FW_V(CurrenciesEarnedReason, FriendIslandVisiting), FW_V(CurrenciesEarnedReason, IAP),
                   FW_V(CurrenciesEarnedReason, FriendGift), FW_V(CurrenciesEarnedReason, TutorialGift),
                   FW_V(CurrenciesEarnedReason, FlyingStartDeal), FW_V(CurrenciesEarnedReason, StartingCurrencies),
                   FW_V(CurrenciesEarnedReason, PresentsEvent), FW_V(CurrenciesEarnedReason, CurrenciesTrader),
                   FW_V(CurrenciesEarnedReason, TemporaryGoldSubscription),
                   FW_V(CurrenciesEarnedReason, CurrencyExchangeEvent), FW_V(CurrenciesEarnedReason, UnitTest),
                   FW_V(CurrenciesEarnedReason, VIP), FW_V(CurrenciesEarnedReason, CollectAllProfit),
                   FW_V(CurrenciesEarnedReason, LevelUpCurrency), FW_V(CurrenciesEarnedReason, ServerGift),
                   FW_V(CurrenciesEarnedReason, FacebookLink),
                   FW_V(CurrenciesEarnedReason, WeeklyChallengesEventWeek),
                   FW_V(CurrenciesEarnedReason, WeeklyChallengesEventChallenge),
                   FW_V(CurrenciesEarnedReason, DeepLink), FW_V(CurrenciesEarnedReason, HUDVideoButton),
                   FW_V(CurrenciesEarnedReason, TARNEntranceCollect),
                   FW_V(CurrenciesEarnedReason, ComeBackNotification), FW_V(CurrenciesEarnedReason, MiceManiaEvent),
                   FW_V(CurrenciesEarnedReason, FacilityCollect), FW_V(CurrenciesEarnedReason, CurrencyDeal),
                   FW_V(CurrenciesEarnedReason, WaterFlowers), FW_V(CurrenciesEarnedReason, FreeCardPack),
                   FW_V(CurrenciesEarnedReason, BasicCardPack), FW_V(CurrenciesEarnedReason, ExploreCardPack),
                   FW_V(CurrenciesEarnedReason, WildCardPack), FW_V(CurrenciesEarnedReason, TrashPickUp),
                   FW_V(CurrenciesEarnedReason, TrashCan), FW_V(CurrenciesEarnedReason, UnlockSlot),
                   FW_V(CurrenciesEarnedReason, VisitorQuest), FW_V(CurrenciesEarnedReason, AppealLevelUp),
                   FW_V(CurrenciesEarnedReason, StoryChapter), FW_V(CurrenciesEarnedReason, StoryChapterTask),
                   FW_V(CurrenciesEarnedReason, StoryChapterTaskQuest),
                   FW_V(CurrenciesEarnedReason, ChallengeCardPack), FW_V(CurrenciesEarnedReason, BuildHabitatObject),
                   FW_V(CurrenciesEarnedReason, BreedingRefund), FW_V(CurrenciesEarnedReason, SellCard),
                   FW_V(CurrenciesEarnedReason, MovieTheater), FW_V(CurrenciesEarnedReason, GiftShop),
                   FW_V(CurrenciesEarnedReason, PreRegistrationReward), FW_V(CurrenciesEarnedReason, ZovUzidEvent),
                   FW_V(CurrenciesEarnedReason, LiveOpsEvent), FW_V(CurrenciesEarnedReason, BuyableMilestone),
                   FW_V(CurrenciesEarnedReason, MilestonesEventTaskQuest),
                   FW_V(CurrenciesEarnedReason, CardPackBonus), FW_V(CurrenciesEarnedReason, ContentPack),
                   FW_V(CurrenciesEarnedReason, ZuderAdazuvEvent), FW_V(CurrenciesEarnedReason, SkipMilestone))
FERNWAKE_ENUM_INFO(CurrenciesSpentReason, false, FW_V(CurrenciesSpentReason, Unknown),
                   FW_V(CurrenciesSpentReason, SpeedupUpgrade), FW_V(CurrenciesSpentReason, SpeedupBuild),
                   FW_V(CurrenciesSpentReason, SpeedupAirship), FW_V(CurrenciesSpentReason, SpeedupDemolish),
                   FW_V(CurrenciesSpentReason, GoldBuilding), FW_V(CurrenciesSpentReason, GoldBuildingInstant),
                   FW_V(CurrenciesSpentReason, CashBuilding), FW_V(CurrenciesSpentReason, CashBuildingInstant),
                   FW_V(CurrenciesSpentReason, Expansion), FW_V(CurrenciesSpentReason, CashExchange),
                   FW_V(CurrenciesSpentReason, CraneHire), FW_V(CurrenciesSpentReason, BuildingUpgrade),
                   FW_V(CurrenciesSpentReason, BuildingUpgradeInstant), FW_V(CurrenciesSpentReason, IslandUnlock),
                   FW_V(CurrenciesSpentReason, CurrencyConversion), FW_V(CurrenciesSpentReason, BuildingWarehouse),
                   FW_V(CurrenciesSpentReason, OneTimeOffer), FW_V(CurrenciesSpentReason, WheelOfFortune),
                   FW_V(CurrenciesSpentReason, SpecialQuest), FW_V(CurrenciesSpentReason, AirshipSend),
                   FW_V(CurrenciesSpentReason, PresentsEvent), FW_V(CurrenciesSpentReason, CurrenciesTrader),
                   FW_V(CurrenciesSpentReason, CurrencyExchangeEvent), FW_V(CurrenciesSpentReason, CheatMenu),
                   FW_V(CurrenciesSpentReason, UnitTest), FW_V(CurrenciesSpentReason, MultiplyCashProfit),
                   FW_V(CurrenciesSpentReason, CollectAllProfit), FW_V(CurrenciesSpentReason, SpecialReward),
                   FW_V(CurrenciesSpentReason, WeeklyChallengeSkip), FW_V(CurrenciesSpentReason, BuildingPack),
                   FW_V(CurrenciesSpentReason, FeedMode), FW_V(CurrenciesSpentReason, HabitatObjectPurchase),
                   FW_V(CurrenciesSpentReason, HabitatUnlockAnimal), FW_V(CurrenciesSpentReason, BasicCardPack),
                   FW_V(CurrenciesSpentReason, ExploreCardPack), FW_V(CurrenciesSpentReason, WildCardPack),
                   FW_V(CurrenciesSpentReason, CurrencyDeal), FW_V(CurrenciesSpentReason, HabitatBuyAnimalSlot),
                   FW_V(CurrenciesSpentReason, ReplenishPower), FW_V(CurrenciesSpentReason, WaterMode),
                   FW_V(CurrenciesSpentReason, Breeding), FW_V(CurrenciesSpentReason, SellCard),
                   FW_V(CurrenciesSpentReason, GiftShopPurchaseGift), FW_V(CurrenciesSpentReason, ZovUzidEvent),
                   FW_V(CurrenciesSpentReason, BuyableMilestone), FW_V(CurrenciesSpentReason, ContentPack),
                   FW_V(CurrenciesSpentReason, ZuderAdazuvEvent), FW_V(CurrenciesSpentReason, SkipMilestone))
FERNWAKE_ENUM_INFO(VideoSource, false, FW_V(VideoSource, Unknown), FW_V(VideoSource, CheatMenu),
                   FW_V(VideoSource, Interstitial), FW_V(VideoSource, CurrencyConversionSpeedup),
                   FW_V(VideoSource, SpeedupTimerButton), FW_V(VideoSource, GiftShop),
                   FW_V(VideoSource, DoubleDailyReward), FW_V(VideoSource, DoubleOngoingQuestReward),
                   FW_V(VideoSource, DoubleDailyQuestReward), FW_V(VideoSource, DoubleStartingCurrencies),
                   FW_V(VideoSource, MultiplyCashProfit), FW_V(VideoSource, CollectAllProfit),
                   FW_V(VideoSource, DoubleWeeklyChallengeReward), FW_V(VideoSource, WeeklyChallengeSpeedupCooldown),
                   FW_V(VideoSource, HUDVideoButton), FW_V(VideoSource, OpenFreeCardPack),
                   FW_V(VideoSource, BonusFreeCardPackReward), FW_V(VideoSource, AppOpen),
                   FW_V(VideoSource, MovieTheater), FW_V(VideoSource, EventBoost),
                   FW_V(VideoSource, MilestonesEventTaskQuest))
FERNWAKE_ENUM_INFO(SecondarySource, false, FW_V(SecondarySource, Unknown), FW_V(SecondarySource, Building),
                   FW_V(SecondarySource, Expansion), FW_V(SecondarySource, HabitatAnimal),
                   FW_V(SecondarySource, HabitatItem), FW_V(SecondarySource, Breeding))
FERNWAKE_ENUM_INFO(WarehouseSource, false, FW_V(WarehouseSource, Unknown), FW_V(WarehouseSource, Island),
                   FW_V(WarehouseSource, CardPack), FW_V(WarehouseSource, Levelup),
                   FW_V(WarehouseSource, LandmarkShop), FW_V(WarehouseSource, OneTimeOffer),
                   FW_V(WarehouseSource, Gift), FW_V(WarehouseSource, CheatMenu), FW_V(WarehouseSource, DeepLink),
                   FW_V(WarehouseSource, HUDVideoButton), FW_V(WarehouseSource, ComeBackNotification),
                   FW_V(WarehouseSource, StoryChapter), FW_V(WarehouseSource, StoryChapterTask),
                   FW_V(WarehouseSource, IAP), FW_V(WarehouseSource, SpecialDeal),
                   FW_V(WarehouseSource, MovieTheater), FW_V(WarehouseSource, GiftShop),
                   FW_V(WarehouseSource, DailyBonus), FW_V(WarehouseSource, ZovUzidEvent),
                   FW_V(WarehouseSource, ZuderAdazuvEvent), FW_V(WarehouseSource, ContentPack))
FERNWAKE_ENUM_INFO(BuildingObtainSource, false, FW_V(BuildingObtainSource, Unknown),
                   FW_V(BuildingObtainSource, Console), FW_V(BuildingObtainSource, Initial),
                   FW_V(BuildingObtainSource, ShopPurchase), FW_V(BuildingObtainSource, GoldPurchaseExtra),
                   FW_V(BuildingObtainSource, Reward), FW_V(BuildingObtainSource, CardPack),
                   FW_V(BuildingObtainSource, RoadBuilder), FW_V(BuildingObtainSource, DeepLink))
FERNWAKE_ENUM_INFO(GiftBoxType, false, FW_V(GiftBoxType, BordeauxYellow), FW_V(GiftBoxType, GreenBordeaux),
                   FW_V(GiftBoxType, PurpleYellow), FW_V(GiftBoxType, WhiteRed), FW_V(GiftBoxType, YellowBlue),
                   FW_V(GiftBoxType, BlueYellow))
FERNWAKE_ENUM_INFO(TutorialType, false, FW_V(TutorialType, None), FW_V(TutorialType, Introduction),
                   FW_V(TutorialType, BuildFirstHabitat), FW_V(TutorialType, AddFirstHabitatAnimal),
                   FW_V(TutorialType, BuildFirstFoodStorage), FW_V(TutorialType, BuildFirstEmployeeLounge),
                   FW_V(TutorialType, BuildFirstFacility), FW_V(TutorialType, HighlightZooEntrance),
                   FW_V(TutorialType, AddFirstHabitatItem), FW_V(TutorialType, HighlightBreedingRequirements),
                   FW_V(TutorialType, BreedFirstAnimal), FW_V(TutorialType, HighlightStoryChapterTaskCompleted),
                   FW_V(TutorialType, MoveFirstHabitat), FW_V(TutorialType, FeedFirstAnimal),
                   FW_V(TutorialType, CollectFirstAppeal), FW_V(TutorialType, ZovUzidEvent),
                   FW_V(TutorialType, BuildHabitatIntroduction),
                   FW_V(TutorialType, BuildFirstFoodStorageIntroduction),
                   FW_V(TutorialType, BuildFirstEmployeeLoungeIntroduction),
                   FW_V(TutorialType, BuildFacilityIntroduction), FW_V(TutorialType, BuildFacilitiesEpilogue),
                   FW_V(TutorialType, CollectFirstFood), FW_V(TutorialType, Outro),
                   FW_V(TutorialType, BuildHabitatRoad), FW_V(TutorialType, BuildFoodRoad),
                   FW_V(TutorialType, BuildEmployeeRoad), FW_V(TutorialType, BuildFacilityRoad),
                   FW_V(TutorialType, ZuderAdazuvEvent))
FERNWAKE_ENUM_INFO(TutorialSequenceType, false, FW_V(TutorialSequenceType, None),
                   FW_V(TutorialSequenceType, IntroductionSequence),
                   FW_V(TutorialSequenceType, BuildFirstHabitatSequence),
                   FW_V(TutorialSequenceType, AddFirstHabitatAnimalSequence),
                   FW_V(TutorialSequenceType, BuildFirstFoodStorageSequence),
                   FW_V(TutorialSequenceType, BuildFirstEmployeeLoungeSequence),
                   FW_V(TutorialSequenceType, BuildFirstFacilitySequence),
                   FW_V(TutorialSequenceType, HighlightZooEntranceSequence),
                   FW_V(TutorialSequenceType, AddFirstHabitatItemSequence),
                   FW_V(TutorialSequenceType, BreedFirstAnimalSequence),
                   FW_V(TutorialSequenceType, HighlightStoryChapterTaskCompletedSequence),
                   FW_V(TutorialSequenceType, MoveFirstHabitatSequence),
                   FW_V(TutorialSequenceType, FeedFirstAnimalSequence),
                   FW_V(TutorialSequenceType, ZovUzidEventSequence), FW_V(TutorialSequenceType, OutroSequence),
                   FW_V(TutorialSequenceType, CollectFirstFoodSequence),
                   FW_V(TutorialSequenceType, ZuderAdazuvEventSequence))

FERNWAKE_ENUM_INFO(QuestType, false, FW_V(QuestType, Unknown), FW_V(QuestType, BuildHabitat),
                   FW_V(QuestType, BuildFacility), FW_V(QuestType, BuildDecoration),
                   FW_V(QuestType, NumSpecialDecorations), FW_V(QuestType, NumPaths),
                   FW_V(QuestType, NumUniqueAnimals), FW_V(QuestType, NumRareAnimals),
                   FW_V(QuestType, NumLegendaryAnimals), FW_V(QuestType, TotalAnimals),
                   FW_V(QuestType, BuyExpansions), FW_V(QuestType, CollectProfit), FW_V(QuestType, CollectAppeal),
                   FW_V(QuestType, UpgradeFacilities), FW_V(QuestType, AddFamilyMember),
                   FW_V(QuestType, UpgradeFacilityMaximum), FW_V(QuestType, NumCompleteFamilies),
                   FW_V(QuestType, PlayDaysStreak), FW_V(QuestType, FeedAnimals), FW_V(QuestType, BuyHabitatToy),
                   FW_V(QuestType, BuyHabitatDecoration), FW_V(QuestType, NumCompletedHabitats),
                   FW_V(QuestType, EmptyTrashcan), FW_V(QuestType, NumAnimalBabies),
                   FW_V(QuestType, CommonCardToCardDust), FW_V(QuestType, RareCardToCardDust),
                   FW_V(QuestType, LegendaryCardToCardDust), FW_V(QuestType, WaterFlowers),
                   FW_V(QuestType, ReplenishPower), FW_V(QuestType, CollectMeat), FW_V(QuestType, CollectFish),
                   FW_V(QuestType, CollectVegetables), FW_V(QuestType, CollectEntranceProfit),
                   FW_V(QuestType, BuildSpecificBuilding), FW_V(QuestType, AllDailyQuests),
                   FW_V(QuestType, PlayMinutes), FW_V(QuestType, BuildingUpgrade),
                   FW_V(QuestType, BuildingConstruct), FW_V(QuestType, GoldBuildingsBuild), FW_V(QuestType, Speedup),
                   FW_V(QuestType, SpendGold), FW_V(QuestType, PlaySessions),
                   FW_V(QuestType, PlayFiveMinuteSessions), FW_V(QuestType, FeedSpecificAnimal),
                   FW_V(QuestType, AddSpecificFamilyMember), FW_V(QuestType, ConnectRoadToSpecificBuilding),
                   FW_V(QuestType, ProvideEmployeesToSpecificBuilding), FW_V(QuestType, CollectTotalCurrency),
                   FW_V(QuestType, AddHabitatObjectToSpecificHabitat),
                   FW_V(QuestType, CollectProfitFromSpecificBuilding),
                   FW_V(QuestType, CollectProfitFromSpecificBuildingType),
                   FW_V(QuestType, CollectTotalProfitFromSpecificBuildingType), FW_V(QuestType, ReachAppealLevel),
                   FW_V(QuestType, UpgradeSpecificBuilding), FW_V(QuestType, HaveTotalHabitatsWithAllItems),
                   FW_V(QuestType, HaveTotalDecorationsOfType), FW_V(QuestType, MoveSpecificBuilding),
                   FW_V(QuestType, HaveTotalHabitatsWithAllFamilyMembers),
                   FW_V(QuestType, BreedSpecificFamilyMember), FW_V(QuestType, IncreaseBreedingChance),
                   FW_V(QuestType, GuideVisitors), FW_V(QuestType, BreedFamilyMember),
                   FW_V(QuestType, BreedSpecificFamilyMemberGender), FW_V(QuestType, BuildDecorationOfType),
                   FW_V(QuestType, BuildRareDecoration), FW_V(QuestType, BuildRareFacility),
                   FW_V(QuestType, CollectCommonCards), FW_V(QuestType, CollectRareCards),
                   FW_V(QuestType, OpenFreePack), FW_V(QuestType, PlayInGiftShop), FW_V(QuestType, SellCommonCards),
                   FW_V(QuestType, SellRareCards), FW_V(QuestType, SpendTotalCurrency))
FERNWAKE_ENUM_INFO(QuestProgressOriginType, false, FW_V(QuestProgressOriginType, Zero),
                   FW_V(QuestProgressOriginType, Current))

#undef FW_V
#undef FERNWAKE_ENUM_INFO

// Bit operations for the flag enumerations.
template <class E>
  requires(std::is_enum_v<E> && EnumInfo<E>::IsFlags)
constexpr E operator|(E a, E b) {
  using U = std::underlying_type_t<E>;
  // Scoped enums have no built-in |, so both sides go through the underlying int32_t and back. The
  // result needs no enumerator of its own: the underlying type is fixed, which makes any int32_t a
  // valid value. Example: NE | NW is 1 | 8 = 9, which is NW_NE.
  return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}
// Takes part in overload resolution only for enums whose table says IsFlags, so writing & between
// two WalkerType values is a compile error and not a meaningless number. The is_enum test comes
// first and ends the check for other types before EnumInfo is looked at. An enum without a table
// simply doesn't match. The table has to be declared before the operator is first used for its
// type.
template <class E>
  requires(std::is_enum_v<E> && EnumInfo<E>::IsFlags)
constexpr E operator&(E a, E b) {
  using U = std::underlying_type_t<E>;
  // Gives the common bits as an enum value, not as a bool: NW_SE & SE_SW is 10 & 6 = 2, which is
  // SE. A scoped enum doesn't convert to bool, so a test has to compare the result with the zero
  // value, which is called Nowhere in BuildingAvailability and None in the other flag types.
  // HasOverlap and Contains do such tests directly. There is no ~ here, so clearing a bit takes
  // casts to the underlying type.
  return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

}  // namespace fernwake::foundation
