/*
 * Builds the balance groups from a key tree and then lets the tree go. The constructor that takes
 * providers loads the tree and its source name, and two delegating steps hand both to the
 * constructor that does the building. There a group is made from the whole tree, from the node
 * Group finds for its base key, or from groups built before it. Since the initialisers follow the
 * member declarations, moving a member in the class changes what is ready when; a group must stand
 * below everything its initialiser reads.
 */
#include "app/properties/properties.h"

#include "app/records/grid_tile_properties.h"

namespace fernwake::app {

// LoadProperties returns the tree but hands the source name back through a reference, so both are
// gathered in one object first. Passing them straight to a constructor as two arguments would
// leave open whether the name is read before or after the load has set it. An error thrown by the
// load passes through before any member is built.
Properties::Loaded Properties::Load(PropertiesFileParser::Providers providers) {
  Loaded loaded;
  loaded.tree = PropertiesFileParser::LoadProperties(providers, false, loaded.source);
  return loaded;
}

// Delegates to the private constructor, because an initialiser list has no place for a local that
// receives the two results of one load.
Properties::Properties(PropertiesFileParser::Providers providers) : Properties(Load(providers)) {}

// Moves both parts out of its own Loaded; the tree has a single owner at each step, ending in
// _tree.
Properties::Properties(Loaded loaded) : Properties(std::move(loaded.tree), std::move(loaded.source)) {}

// The initialisers run in member order, which is the build order.
Properties::Properties(std::unique_ptr<PropertyDictionary> tree, std::string propertiesSource)
    : _tree(std::move(tree)),
      _propertiesSource(std::move(propertiesSource)),
      _multiplierProperties(Group(app::MultiplierProperties::PropertiesBaseKey)),
      _buildingPropertiesList(*_tree, _multiplierProperties),
      _dailyBonusProperties(Group(app::DailyBonusProperties::PropertiesBaseKey)),
      _gameStateProperties(*_tree),
      _questsManagerProperties(*_tree, _buildingPropertiesList),
      _walkerBalloonSpawnerProperties(*_tree),
      _islandPropertiesList(*_tree),
      _adMobManagerProperties(static_cast<const app::IPropertyDictionaryRoot&>(*_tree)),
      _expansionRequirementProperties(*_tree),
      _featureFlagProperties(Group(app::FeatureFlagProperties::PropertiesBaseKey)),
      _interstitialAdsProperties(Group(app::InterstitialAdsProperties::PropertiesBaseKey)),
      _newsletterProperties(Group(app::NewsletterProperties::PropertiesBaseKey)),
      _videoAds1Properties(Group(app::VideoAdsProperties::VideoAds1PropertiesBaseKey)),
      _videoAds2Properties(Group(app::VideoAdsProperties::VideoAds2PropertiesBaseKey)),
      _videoAds3Properties(Group(app::VideoAdsProperties::VideoAds3PropertiesBaseKey)),
      _rewardedInterstitialProperties(
          Group(app::RewardedInterstitialAdsProperties::RewardedInterstitialPropertiesBaseKey)),
      _appOpenAdsProperties(Group(app::VideoAdsProperties::AppOpenAdsPropertiesBaseKey)),
      _startingCurrenciesProperties(Group(app::StartingCurrenciesProperties::PropertiesBaseKey),
                                    Group(app::StartingGoldAbTestProperties::PropertiesBaseKey)),
      _gameEventSequenceProperties(GameEventSequenceProperties::FromRoot(*_tree)),
      _performanceMonitorProperties(Group(app::PerformanceMonitorProperties::PropertiesBaseKey)),
      _iosDeviceProperties(Group(app::IOSDeviceProperties::PropertiesBaseKey)),
      _ratingRequesterProperties(Group(app::RatingRequesterProperties::PropertiesBaseKey)),
      _dailyFirstAppOpenTrackerProperties(Group(app::DailyFirstAppOpenTrackerProperties::PropertiesBaseKey)),
      _photoModeProperties(Group(app::PhotoModeProperties::PropertiesBaseKey)),
      _comeBackNotificationProperties(Group(app::ComeBackNotificationProperties::PropertiesBaseKey),
                                      _buildingPropertiesList),
      _splashScreenTriggerProperties(Group(app::SplashScreenTriggerProperties::PropertiesBaseKey)),
      _walkerPropertiesList(*_tree),
      _nativeSharingButtonProperties(Group(app::NativeSharingButtonProperties::PropertiesBaseKey)),
      _sessionRestarterProperties(Group(app::SessionRestarterProperties::PropertiesBaseKey)),
      _startingCranesAbTestProperties(Group(app::StartingCranesAbTestProperties::PropertiesBaseKey)),
      _welcomeSceneSocialButtonsProperties(Group(app::WelcomeSceneSocialButtonsProperties::PropertiesBaseKey)),
      _goldCostBucketsProperties(Group(app::GoldCostBucketsProperties::PropertiesBaseKey), _multiplierProperties),
      _cardPackManagerProperties(*_tree),
      _breedingManagerProperties(Group(app::BreedingManagerProperties::PropertiesBaseKey)),
      _cashIapsProperties(static_cast<const IPropertyDictionaryRoot&>(*_tree), app::CurrencyIapsProperties::CashPropertiesBaseKey),
      _goldIapsProperties(static_cast<const IPropertyDictionaryRoot&>(*_tree), app::CurrencyIapsProperties::GoldPropertiesBaseKey),
      _combiDealIapsProperties(static_cast<const IPropertyDictionaryRoot&>(*_tree)),
      _specialDealsManagerProperties(Group(app::SpecialDealsManagerProperties::PropertiesBaseKey),
                                     _buildingPropertiesList),
      _movieTheaterManagerProperties(Group(app::MovieTheaterManagerProperties::PropertiesBaseKey)),
      _zooEntranceStylesProperties(Group(app::ZooEntranceStylesProperties::PropertiesBaseKey)),
      _craneManagerProperties(Group(app::CraneManagerProperties::PropertiesBaseKey)),
      _allEventsProperties(Group(app::AllEventsProperties::PropertiesBaseKey)),
      _crossPromoProperties(Group(app::CrossPromoProperties::PropertiesBaseKey)),
      _nameSuggestionProperties(Group(app::NameSuggestionProperties::PropertiesBaseKey)),
      _allDeepLinkingRewardProperties(DeepLinkRewardProperties::CreateAll(*_tree, _buildingPropertiesList)),
      _allDeepLinkingContentPackProperties(DeepLinkContentPackProperties::CreateAll(*_tree)),
      _allAnimalProperties(AnimalProperties::CreateAll(*_tree)),
      _allHabitatObjectProperties(HabitatObjectProperties::CreateAll(*_tree)),
      _allCardProperties(CardProperties::CreateAll(*_tree)),
      _allCurrencyDealProperties(CurrencyDealProperties::CreateAll(*_tree)),
      _analyticsProperties(Group(app::AnalyticsProperties::PropertiesBaseKey)),
      _balanceCurrencies(CreateBalanceCurrencies(_allCardProperties)),
      _trashManagerProperties(Group(app::TrashManagerProperties::PropertiesBaseKey)),
      _visitorQuestManagerProperties(Group(app::VisitorQuestManagerProperties::PropertiesBaseKey)),
      _giftShopManagerProperties(Group(app::GiftShopManagerProperties::PropertiesBaseKey)),
      _storyChaptersProperties(*_tree, _buildingPropertiesList),
      _hudVideoButtonProperties(Group(app::HUDVideoButtonProperties::PropertiesBaseKey)),
      _contentPacksProperties(*_tree, _buildingPropertiesList, _walkerPropertiesList),
      _weatherManagerProperties(Group(app::WeatherManagerProperties::PropertiesBaseKey)) {
  // Every group holds its own values; the tree is not needed any more.
  _tree.reset();
}

// Usable only from the initialiser list, after _tree is set and before the constructor body
// releases it; a later call throws. The multipliers are the first group built and come through
// here, so a null tree passed to the public constructor ends in this error before any initialiser
// dereferences it.
const IPropertyDictionary& Properties::Group(std::string_view baseKey) const {
  if (!_tree) throw PropertyError("Properties: no balance tree to build from");
  return records_detail::RootNode(*_tree, baseKey);
}

// Reads only its argument, so it does not depend on members that are still to be built. The caller
// must pass finished cards, which holds because _allCardProperties is declared above
// _balanceCurrencies. Two cards with the keys a and b give one entry, Card with the list a, b.
Properties::BalanceCurrencyMap Properties::CreateBalanceCurrencies(const std::vector<CardProperties>& cards) {
  std::vector<std::string> cardNames;
  cardNames.reserve(cards.size());
  for (const CardProperties& card : cards) cardNames.push_back(card.BaseKey());
  BalanceCurrencyMap currencies;
  // Inserted for an empty card list too, so the Card entry is then present with no names in it.
  currencies.insert({foundation::CurrencyCategory::Card, std::move(cardNames)});
  return currencies;
}

// Looks in the content packs alone; _allEventsProperties is not asked. The record found is not
// handed out, only whether the lookup gave one.
bool Properties::HasEventProperties(std::string_view fullBaseKey) const {
  return _contentPacksProperties.GetProperties(fullBaseKey) != nullptr;
}

}  // namespace fernwake::app
