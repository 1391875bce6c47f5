/*
 * Builds balance text for tests as lines of "key = value". One constant holds a complete small
 * balance, and the record functions produce extra entries under a key the caller chooses. Each
 * result ends its last line with a newline, so texts can be joined with + and no key runs into the
 * one before. WithoutKeys works the other way and takes entries out of a finished text, for
 * instance before a test appends its own. Nothing is parsed or checked here: arguments go into the
 * text as given, so a malformed value first shows when the text is read.
 */
#include "minimal_balance.h"

namespace fernwake::testing {

namespace {

// Grouped as the balance root builds them.
constexpr std::string_view kMinimalBalance = R"(# smallest valid balance
multipliers.none = 1

ExpansionChest.blocksX = 1
ExpansionChest.blocksY = 1
ExpansionChest.surface = Grass
BuySign.blocksX = 1
BuySign.blocksY = 1
BuySign.surface = Grass
zooEntrance.blocksX = 1
zooEntrance.blocksY = 1
zooEntrance.surface = Grass
zooEntranceExtension.blocksX = 1
zooEntranceExtension.blocksY = 1
zooEntranceExtension.surface = Grass

expansion01.type = expansion
expansion01.cashCost = 50000
expansion01.shovelCost = 1
expansion01.appealLevelRequired = 0
expansion01.unlockTimeSeconds = 60

dailyBonus.unlockLevel = 1
dailyBonus.randomDailyRewards = [Cash,100]
dailyBonus.daySevenRewardTotal = 1

ongoingQuestsManager.uncollectedQuestsTutorial = Default
ongoingQuestsManager.uncollectedQuestsPulse = false
ongoingQuestsManager.pointsRequiredForReward = 1
allDailyQuestsQuest.questType = AllDailyQuests
allDailyQuestsQuest.randomTargets = [1]
allDailyQuestsQuest.randomRewards = [Cash,1]
questGroupFirst.type = questGroup
questGroupFirst.identifiers = []

featureFlags.cashBuildingsForGoldAfterMaxEnabled = false
featureFlags.aboutYouPopupsModalBackgroundClickableEnabled = false
featureFlags.aboutYouPopupsCloseButtonEnabled = false
featureFlags.vipEnabled = false
featureFlags.hudBarsAlternativeCalculation = false
featureFlags.hudBarsCompactView = false
featureFlags.hudBarsEnableTooltips = false
featureFlags.buildingPropertyPreviewInShop = false
featureFlags.showConsentPopupAfterTutorial = false
featureFlags.hudVideoEnabled = false
featureFlags.comeBackRewardNotificationsEnabled = false
featureFlags.nativeSharingButtonsEnabled = false
featureFlags.sessionRestarterEnabled = false
featureFlags.trashEnabled = false
featureFlags.speedupWithVideoButtonEnabled = false
featureFlags.movieTheaterEnabled = false
featureFlags.giftShopEnabled = false
featureFlags.dailyBonusEnabled = false
featureFlags.weatherEnabled = false
featureFlags.contentPackRewardExclusiveBannerEnabled = false
featureFlags.skipInitialTutorialEnabled = false
featureFlags.saleBannerForRegularBundlesEnabled = false
featureFlags.giftShopGrayscaleEnabled = false

newsletter.reward = []
videoAds1.unlockSeconds = 0
videoAds1.timeoutSeconds = 0
videoAds1.timespanDurationHours = 24
videoAds1.maxVideosPerTimespan = 5
videoAds1.level = 1
videoAds2.unlockSeconds = 0
videoAds2.timeoutSeconds = 0
videoAds2.timespanDurationHours = 24
videoAds2.maxVideosPerTimespan = 5
videoAds2.level = 1
videoAds3.unlockSeconds = 0
videoAds3.timeoutSeconds = 0
videoAds3.timespanDurationHours = 24
videoAds3.maxVideosPerTimespan = 5
videoAds3.level = 1
appOpenAds.unlockSeconds = 0
appOpenAds.timeoutSeconds = 0
appOpenAds.timespanDurationHours = 24
appOpenAds.maxVideosPerTimespan = 5
appOpenAds.level = 1
rewardedInterstitialAds.unlockSeconds = 0
rewardedInterstitialAds.timeoutSeconds = 0
rewardedInterstitialAds.timespanDurationHours = 24
rewardedInterstitialAds.maxVideosPerTimespan = 5
rewardedInterstitialAds.level = 1
rewardedInterstitialAds.countdownSeconds = 0
interstitialAds.ingameIntervalSeconds = 0
interstitialAds.ingameMinutesPlayed = 0
interstitialAds.secondsToFirst = 0
interstitialAds.levelAmount = 1
interstitialAds.levelMinutesPlayed = 0
interstitialAds.maxPerSession = 0
interstitialAds.cooldownAfterIapSeconds = 0
interstitialAds.level = 1
giftShopManager.unlockLevel = 1
giftShopManager.giftCost = Ticket,1
giftShopManager.adWatchCooldownTimeSeconds = 0
giftShopManager.isAdButtonEnabled = false
admobVideos.enabled = false
admobVideos.cacheSize = 1
admobVideos.playstoreAdId = standin-video-1
admobVideos.iosAdId = standin-video-ios-1
admobRewardedInterstitial.enabled = false
admobRewardedInterstitial.cacheSize = 1
admobRewardedInterstitial.playstoreAdId = standin-rewarded-interstitial-1
admobRewardedInterstitial.iosAdId = standin-rewarded-interstitial-ios-1
admobAppOpenAds.enabled = false
admobAppOpenAds.cacheSize = 1
admobAppOpenAds.playstoreAdId = standin-app-open-1
admobAppOpenAds.iosAdId = standin-app-open-ios-1
admobInterstitials.enabled = false
admobInterstitials.cacheSize = 1
admobInterstitials.playstorePayerAdId = standin-interstitial-payer-1
admobInterstitials.playstoreNonPayerAdId = standin-interstitial-nonpayer-1
admobInterstitials.iosPayerAdId = standin-interstitial-payer-ios-1
admobInterstitials.iosNonPayerAdId = standin-interstitial-nonpayer-ios-1
admobInterstitials.smartSegmentationEnabled = false
gameEventSequence.sendIntervalGameTimeMinutes = 1
gameEventSequence.totalSequenceCap = 1
performanceMonitor.minimumAcceptableFrameRate = 1
performanceMonitor.rollingAverageFrameRateSeconds = 1
performanceMonitor.featureDisabledCooldownSeconds = 1
IOSDevice.iPads = []
IOSDevice.HighEndDevice = []
dailyFirstAppOpenTracker.stackSize = 1
ratingRequester.minimumLevel = 0
ratingRequester.minimumSessionLengthSeconds = 0
ratingRequester.delayAfterRatingDays = 0
ratingRequester.useInAppReview = false
photoMode.isEnabled = false
photoMode.downloadURL =
photoMode.shareText =
comeBackNotification.notificationMode = Default
splashScreen.showAfterReturnFromBackgroundSeconds = 1
nativeSharingButtons.cardPackButtonIsEnabled = false
sessionRestarter.restartAfterReturnFromBackgroundSeconds = 1
socialButtons.buttons = []
speedupGoldCost.buildingConstruction = []
speedupGoldCost.buildingDemolish = []
speedupGoldCost.buildingUpgrade = []
speedupGoldCost.buildingProfit = []
speedupGoldCost.airship = []
speedupGoldCost.expansionUnlock = []
startingCurrencies.cashValue = 0
startingCurrencies.doubleWithVideoActiveInCountries = []
startingGoldAbTest.testId = 0
startingGoldAbTest.startDate = 2026-01-01
startingGoldAbTest.endDate = 2026-01-01
startingGoldAbTest.abValues = [0]
startingCranesAbTest.testId = 0
startingCranesAbTest.startDate = 2026-01-01
startingCranesAbTest.endDate = 2026-01-01
startingCranesAbTest.abValues = [0]
craneManager.cranePurchaseLimit = 0
craneManager.craneIAPs = []
craneManager.hireCraneCost = Gold,1
allEvents.festivalTerrainUnlockLevel = 1
allEvents.eventCalendarDaysLimit = 1
allEvents.notificationMode = Mean
allEvents.notificationTimeSubtractSeconds = 1800
crossPromo.timeBetweenPopupSeconds = 0
crossPromo.timeSinceBeginLevelSeconds = 0
crossPromo.minimumLevel = 0
nameSuggestions.Any.maleNames = []
nameSuggestions.Any.femaleNames = []
nameSuggestions.Any.sonNames = []
nameSuggestions.Any.daughterNames = []
analytics.virtualCurrencyEventParticipantsPercentage = 0
walkerBalloons.maxBalloons = 1
walkerBalloons.minSpawnDelay = 1
walkerBalloons.maxSpawnDelay = 1
trashManager.trashPickUpReward = Cash,1
storyChapters.chapter1.type = storyChapter
storyChapters.chapter1.titleStringReference = chapter
storyChapters.chapter1.enabled = true
trashManager.unlockLevel = 1
trashManager.maxRoadTrashedPercentage = 0
visitorQuestManager.unlockLevel = 1
movieTheaterManager.rewardsChainsPerDay = 1
hudVideoButton.availableIntervalMinutes = 30
hudVideoButton.availableDurationSeconds = 120
hudVideoButton.showAfterSeconds = 60
movieTheaterManager.chain.type = milestoneRewardsChain
movieTheaterManager.chain.enabled = true
movieTheaterManager.chain.weight = 1
movieTheaterManager.chain.milestoneRewards = [Cash,1]
hudVideoButton.Cash.type = hudVideoButtonReward
hudVideoButton.Cash.minimumAmount = 1
hudVideoButton.Cash.maximumAmount = 2
hudVideoButton.Cash.weight = 1
hudVideoButton.Cash.enabled = true
visitorQuestManager.maxQuestsPerDay = 1
visitorQuestManager.minDelayTime = 1
visitorQuestManager.maxDelayTime = 1
visitorQuestManager.questTimeSeconds = 1
visitorQuestManager.targetableBuildingType = Habitat
visitorQuestManager.reward.type = visitorQuestReward
visitorQuestManager.reward.randomRewards = [Cash,1]
weatherManager.unlockLevel = 1
cardPacks.freeCardPackRefreshTimerHours = 4
cardPacks.skipRefreshTimeLevel = 1
cardPacks.maxHigherBuildingLevel = 0
cardPacks.currencySorting = []
cardPacks.buildingSorting = []
cardPacks.scrollableRewardsSorting = []
cardPacks.hasCardCountViews = false
cardPacks.cardCountType = BottomLeftRows
cardPacks.hasRewardedInterstitial = false
cardPacks.hasCardCarousel = false
breedingManager.breedingSlotStartCount = 1
specialDeals.durationInMinutesBetweenSpecialDeals = 720
breedingManager.breedingSlotCashUnlockCost = []
breedingManager.breedingSlotGoldUnlockCost = []
breedingManager.breedingBaseChanceMaximum = 1
zooEntranceStyles.default.type = zooEntranceStyle
zooEntranceStyles.default.style = Default
contentPacks.contentSorting = []
)";

}  // namespace

// Gives each caller its own string to append to. The constant behind it is constexpr, so it is
// ready even when a test file calls this while initialising its own global constants, as the
// special deals test does.
std::string MinimalBalanceText() { return std::string(kMinimalBalance); }

// Holds the multiplier and the four buildings that also open the minimal balance, with the same
// values, and nothing else. A change to one of these records there has to be repeated here if the
// two are to stay equal.
std::string RequiredBuildingRecordsText() {
  return "multipliers.none = 1\n"
         "ExpansionChest.blocksX = 1\nExpansionChest.blocksY = 1\nExpansionChest.surface = Grass\n"
         "BuySign.blocksX = 1\nBuySign.blocksY = 1\nBuySign.surface = Grass\n"
         "zooEntrance.blocksX = 1\nzooEntrance.blocksY = 1\nzooEntrance.surface = Grass\n"
         "zooEntranceExtension.blocksX = 1\nzooEntranceExtension.blocksY = 1\nzooEntranceExtension.surface = Grass\n";
}

// The decoration covers one block, takes no time to build or demolish and names itself as its
// string reference. A call with "bench" starts with "bench.type = decoration" and also contains
// "bench.stringReference = bench".
std::string DecorationRecordText(std::string_view key) {
  // A std::string is needed here because the chain of + below starts with it; the other record
  // functions copy their key for the same reason.
  const std::string k(key);
  return k + ".type = decoration\n" + k + ".blocksX = 1\n" + k + ".blocksY = 1\n" + k + ".surface = Grass\n" + k +
         ".constructionDurationSeconds = 0\n" + k + ".demolishDurationSeconds = 0\n" + k + ".stringReference = " + k +
         "\n" + k + ".buildingRarity = Common\n" + k + ".availability = Shop\n";
}

// All three trash delays are 0 and the walker is enabled, so the key and the unlock type are what
// tells one record from another.
std::string WalkerRecordText(std::string_view key, std::string_view unlockType) {
  const std::string k(key);
  std::string text = k + ".type = walker\n" + k + ".walkerType = Pedestrian\n" + k + ".enabled = true\n" + k +
                     ".spawnTrashMinDelay = 0\n" + k + ".spawnTrashMaxDelay = 0\n" + k + ".spawnTrashAfterDelay = 0\n";
  // An empty unlock type leaves the line out altogether instead of writing a key without a value,
  // so a test can cover a walker that has no such entry.
  if (!unlockType.empty()) text += k + ".unlockType = " + std::string(unlockType) + "\n";
  return text;
}

// Drops each line whose first characters after leading blanks are `keyPrefix`, wherever it stands
// in the text. With "trashManager." the three trashManager lines of the minimal balance go
// although they are not adjacent, while "featureFlags.trashEnabled" stays because the prefix is
// not at its start. The match is case-sensitive and does not stop at a dot: "videoAds" removes the
// entries of videoAds1, videoAds2 and videoAds3 alike.
std::string WithoutKeys(std::string_view text, std::string_view keyPrefix) {
  std::string kept;
  // The result is at most one character longer than the input, namely the newline given to an
  // unterminated last line.
  kept.reserve(text.size());
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // Lets a last line without a newline be handled like the others.
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const size_t first = line.find_first_not_of(" \t");
    // Blank lines are kept, and the first half of the test must come first, because substr would
    // throw for a position of npos. An empty prefix matches each line that is not blank.
    if (first == std::string_view::npos || !line.substr(first).starts_with(keyPrefix)) {
      kept.append(line);
      kept.push_back('\n');
    }
    // Steps over the newline. After an unterminated last line this lands one past the size, which
    // ends the loop.
    start = end + 1;
  }
  return kept;
}

// The record type is "dinosaur" whatever animal is passed; the animal appears in animalType alone.
// The key names the record and may differ from the animal.
std::string SpeciesRecordText(std::string_view key, std::string_view animal, std::string_view rarity) {
  const std::string k(key);
  std::string text = k + ".type = dinosaur\n" + k + ".animalType = " + std::string(animal) + "\n" + k +
                     ".animalRarity = " + std::string(rarity) + "\n";
  // Both children get the same chances, costs and duration, so a test that needs them to differ
  // has to change the text afterwards. The key "rex" gives one group under "rex.son." and another
  // under "rex.daughter.".
  for (const char* child : {"son", "daughter"}) {
    const std::string b = k + "." + child + ".";
    // The base chance of 0.25 and the step of 0.05 stay below the minimal balance's
    // breedingBaseChanceMaximum of 1, and the two improvements differ in price, 1 and 2 Gold, so
    // they can be told apart.
    text += b + "type = breeding\n" + b + "baseBreedingChance = 0.25\n" + b + "chanceIncreaseStep = 0.05\n" + b +
            "startCost = Cash,100\n" + b + "improveCostOne = Gold,1\n" + b + "improveCostTwo = Gold,2\n" + b +
            "durationInSeconds = 600\n";
  }
  return text;
}

// The record key is derived and not used as given: "lion" produces "lionCard.type" and the string
// reference "lion_card". To pair a card with a species, pass both functions the same animal, since
// the two records share that value and not a key.
std::string CardRecordText(std::string_view key, std::string_view animal) {
  const std::string card = std::string(key) + "Card.";
  return card + "type = card\n" + card + "stringReference = " + std::string(key) + "_card\n" + card +
         "animalType = " + std::string(animal) + "\n" + card + "unlockLevel = 1\n" + card +
         "purchaseCosts = [Gold,10]\n" + card + "sellValue = CardDust,1\n";
}

// Writes the deal first and then one child node per option, in the order of the list. An empty
// list leaves a deal with its type and currency but no options.
std::string CurrencyDealRecordText(std::string_view key, std::string_view currency,
                                   std::initializer_list<CurrencyDealOptionText> options) {
  const std::string deal = std::string(key) + ".";
  std::string text = deal + "type = currencyDeal\n" + deal + "currencyName = " + std::string(currency) + "\n";
  int index = 0;
  for (const CurrencyDealOptionText& option : options) {
    // The index is raised before it is used, so the options are numbered from 1: two entries
    // become "option1." and "option2." under the deal's key.
    const std::string node = deal + "option" + std::to_string(++index) + ".";
    // Cost, profit and deal type are copied in unchanged, so the caller supplies them in the
    // balance's own notation, such as "Gold,1" for a cost.
    text += node + "type = currencyDealOption\n" + node + "cost = " + std::string(option.cost) + "\n" + node +
            "profit = " + std::string(option.profit) + "\n" + node + "dealType = " + std::string(option.dealType) +
            "\n";
  }
  return text;
}

}  // namespace fernwake::testing
