/*
 * Owns the finished balance groups and gives read access to them. The public methods are const and
 * the accessors hand out const references into the object, so a reference is good only as long as
 * its Properties. The number above an accessor is the row of its member among the groups below: 27
 * is the walker list, the twenty-seventh group member. That member order is more than layout,
 * since C++ initialises in declaration order whatever the initialiser list says, and later groups
 * read earlier ones. The tree is declared ahead of the groups for the same reason.
 */
#pragma once
// The root of all balance data of a running game, built once per game (a session restart or a new
// game builds a new one, which is when server overrides that arrived since take effect).
//
// Members stand in build order, one per balance group; a group that needs an earlier one gets it
// (the multipliers go to the building list and the speed-up prices, the building and walker lists
// to the content packs). A group whose class does not exist yet is a one-line comment at its
// position. Any failure (missing resource, duplicate key, missing group or required key,
// unparsable value) ends the build with its PropertyError; there is no partial Properties.
//
// Adding a group: declare its member and accessor at its row, initialise it in the constructor's
// list at the same position, and add its lines to data/fern.objects.properties and to the minimal
// balance of tests/support.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/properties/properties_file_parser.h"
#include "app/properties/property_dictionary.h"
#include "app/records/admob_ads_properties.h"
#include "app/records/cross_promo_properties.h"
#include "app/records/animal_properties.h"
#include "app/records/balance_groups.h"
#include "app/records/building_properties_list.h"
#include "app/records/card_pack_properties.h"
#include "app/records/card_properties.h"
#include "app/records/content_pack_properties.h"
#include "app/records/currency_deal_properties.h"
#include "app/records/daily_bonus_properties.h"
#include "app/records/deep_link_properties.h"
#include "app/records/expansion_properties.h"
#include "app/records/feature_flag_properties.h"
#include "app/records/game_state_properties.h"
#include "app/records/gift_shop_manager_properties.h"
#include "app/records/gold_cost_buckets.h"
#include "app/records/hud_video_button_properties.h"
#include "app/records/iap_properties.h"
#include "app/records/interstitial_ads_properties.h"
#include "app/records/island_properties.h"
#include "app/records/movie_theater_manager_properties.h"
#include "app/records/multiplier_properties.h"
#include "app/records/name_suggestion_properties.h"
#include "app/records/notification_balance_properties.h"
#include "app/records/quest_properties.h"
#include "app/records/rating_requester_properties.h"
#include "app/records/rewarded_interstitial_ads_properties.h"
#include "app/records/special_deal_properties.h"
#include "app/records/story_chapter_properties.h"
#include "app/records/video_ads_properties.h"
#include "app/records/visitor_quest_properties.h"
#include "app/records/walker_balloon_properties.h"
#include "app/records/walker_properties.h"
#include "app/records/zoo_entrance_style_properties.h"
#include "app/startingcurrencies/starting_currencies_properties.h"
#include "foundation/collections/ordered_map.h"
#include "foundation/text/enum_types.h"

namespace fernwake::app {

// Many accessors bear the name of the type they return. Inside the class that name then means the
// method, so the types are written with app:: in front; dropping it breaks the build at such a
// name. Types without a namesake accessor, such as CardProperties, can stand without it.
class Properties {
 public:
  using BalanceCurrencyMap = OrderedMap<foundation::CurrencyCategory, std::vector<std::string>>;

  // The balance file among the resources with the providers' overrides, in provider order.
  explicit Properties(PropertiesFileParser::Providers providers);
  // The groups of an already loaded tree (the tree is released once they are built).
  Properties(std::unique_ptr<PropertyDictionary> tree, std::string propertiesSource);
  // No copies, and since declaring these also keeps the compiler from adding move operations, no
  // moves either. The object stays where it was built, and with it the targets of the references
  // its accessors gave out.
  Properties(const Properties&) = delete;
  Properties& operator=(const Properties&) = delete;

  // Where the balance text came from: "Resources".
  const std::string& PropertiesSource() const { return _propertiesSource; }

  // 1
  const app::MultiplierProperties& MultiplierProperties() const { return _multiplierProperties; }
  // 2
  const app::BuildingPropertiesList& BuildingPropertiesList() const { return _buildingPropertiesList; }
  // 3
  const app::DailyBonusProperties& DailyBonusProperties() const { return _dailyBonusProperties; }
  // 4
  const app::GameStateProperties& GameStateProperties() const { return _gameStateProperties; }
  // 5
  const app::QuestsManagerProperties& QuestsManagerProperties() const { return _questsManagerProperties; }
  // 6
  const app::WalkerBalloonSpawnerProperties& WalkerBalloonSpawnerProperties() const {
    return _walkerBalloonSpawnerProperties;
  }
  // 7
  const app::IslandPropertiesList& IslandPropertiesList() const { return _islandPropertiesList; }
  // 8
  const app::AdMobManagerProperties& AdMobManagerProperties() const { return _adMobManagerProperties; }
  // 9
  const app::ExpansionRequirementProperties& ExpansionRequirementProperties() const {
    return _expansionRequirementProperties;
  }
  // 10
  const app::FeatureFlagProperties& FeatureFlagProperties() const { return _featureFlagProperties; }
  // 11
  const app::InterstitialAdsProperties& InterstitialAdsProperties() const { return _interstitialAdsProperties; }
  // 12
  const app::NewsletterProperties& NewsletterProperties() const { return _newsletterProperties; }
  // 13-15
  const app::VideoAdsProperties& VideoAds1Properties() const { return _videoAds1Properties; }
  // Returns the same type as its two neighbours and AppOpenAdsProperties, so the compiler does not
  // notice when a caller picks the wrong one.
  const app::VideoAdsProperties& VideoAds2Properties() const { return _videoAds2Properties; }
  const app::VideoAdsProperties& VideoAds3Properties() const { return _videoAds3Properties; }
  // 16
  const app::RewardedInterstitialAdsProperties& RewardedInterstitialProperties() const {
    return _rewardedInterstitialProperties;
  }
  // 17
  const app::VideoAdsProperties& AppOpenAdsProperties() const { return _appOpenAdsProperties; }
  // 18
  const app::StartingCurrenciesProperties& StartingCurrenciesProperties() const {
    return _startingCurrenciesProperties;
  }
  // 19
  const app::GameEventSequenceProperties& GameEventSequenceProperties() const { return _gameEventSequenceProperties; }
  // 20
  const app::PerformanceMonitorProperties& PerformanceMonitorProperties() const {
    return _performanceMonitorProperties;
  }
  // 21
  const app::IOSDeviceProperties& IOSDeviceProperties() const { return _iosDeviceProperties; }
  // 22
  const app::RatingRequesterProperties& RatingRequesterProperties() const { return _ratingRequesterProperties; }
  // 23
  const app::DailyFirstAppOpenTrackerProperties& DailyFirstAppOpenTrackerProperties() const {
    return _dailyFirstAppOpenTrackerProperties;
  }
  // 24
  const app::PhotoModeProperties& PhotoModeProperties() const { return _photoModeProperties; }
  // 25
  const app::ComeBackNotificationProperties& ComeBackNotificationProperties() const {
    return _comeBackNotificationProperties;
  }
  // 26
  const app::SplashScreenTriggerProperties& SplashScreenTriggerProperties() const {
    return _splashScreenTriggerProperties;
  }
  // 27
  const app::WalkerPropertiesList& WalkerPropertiesList() const { return _walkerPropertiesList; }
  // 28
  const app::NativeSharingButtonProperties& NativeSharingButtonProperties() const {
    return _nativeSharingButtonProperties;
  }
  // 29
  const app::SessionRestarterProperties& SessionRestarterProperties() const { return _sessionRestarterProperties; }
  // 30
  const app::StartingCranesAbTestProperties& StartingCranesAbTestProperties() const {
    return _startingCranesAbTestProperties;
  }
  // 31
  const app::WelcomeSceneSocialButtonsProperties& WelcomeSceneSocialButtonsProperties() const {
    return _welcomeSceneSocialButtonsProperties;
  }
  // 32
  const app::GoldCostBucketsProperties& GoldCostBucketsProperties() const { return _goldCostBucketsProperties; }
  // 33
  const app::CardPackManagerProperties& CardPackManagerProperties() const { return _cardPackManagerProperties; }
  // 34
  const app::BreedingManagerProperties& BreedingManagerProperties() const { return _breedingManagerProperties; }
  // 35
  const app::CurrencyIapsProperties& CashIapsProperties() const { return _cashIapsProperties; }
  // 36
  const app::CurrencyIapsProperties& GoldIapsProperties() const { return _goldIapsProperties; }
  // 37
  const app::CombiDealIapsProperties& CombiDealIapsProperties() const { return _combiDealIapsProperties; }
  // 38
  const app::SpecialDealsManagerProperties& SpecialDealsManagerProperties() const {
    return _specialDealsManagerProperties;
  }
  // 39
  const app::MovieTheaterManagerProperties& MovieTheaterManagerProperties() const {
    return _movieTheaterManagerProperties;
  }
  // 40
  const app::ZooEntranceStylesProperties& ZooEntranceStylesProperties() const { return _zooEntranceStylesProperties; }
  // 41
  const app::CraneManagerProperties& CraneManagerProperties() const { return _craneManagerProperties; }
  // 42
  const app::AllEventsProperties& AllEventsProperties() const { return _allEventsProperties; }
  // 43
  const app::CrossPromoProperties& CrossPromoProperties() const { return _crossPromoProperties; }
  // 44
  const app::NameSuggestionProperties& NameSuggestionProperties() const { return _nameSuggestionProperties; }
  // 45
  const std::vector<DeepLinkRewardProperties>& AllDeepLinkingRewardProperties() const {
    return _allDeepLinkingRewardProperties;
  }
  // 46
  const std::vector<DeepLinkContentPackProperties>& AllDeepLinkingContentPackProperties() const {
    return _allDeepLinkingContentPackProperties;
  }
  // 47
  const std::vector<AnimalProperties>& AllAnimalProperties() const { return _allAnimalProperties; }
  // 48
  const std::vector<HabitatObjectProperties>& AllHabitatObjectProperties() const {
    return _allHabitatObjectProperties;
  }
  // 49
  const std::vector<CardProperties>& AllCardProperties() const { return _allCardProperties; }
  // 50
  const std::vector<CurrencyDealProperties>& AllCurrencyDealProperties() const { return _allCurrencyDealProperties; }
  // 51
  const app::AnalyticsProperties& AnalyticsProperties() const { return _analyticsProperties; }
  // 52 One entry: Card, the base keys of the card records in card order.
  const BalanceCurrencyMap& BalanceCurrencies() const { return _balanceCurrencies; }
  // 53
  const app::TrashManagerProperties& TrashManagerProperties() const { return _trashManagerProperties; }
  // 54
  const app::VisitorQuestManagerProperties& VisitorQuestManagerProperties() const {
    return _visitorQuestManagerProperties;
  }
  // 55
  const app::GiftShopManagerProperties& GiftShopManagerProperties() const { return _giftShopManagerProperties; }
  // 56
  const app::StoryChaptersProperties& StoryChaptersProperties() const { return _storyChaptersProperties; }
  // 57
  const app::HUDVideoButtonProperties& HUDVideoButtonProperties() const { return _hudVideoButtonProperties; }
  // 58
  const app::ContentPacksProperties& ContentPacksProperties() const { return _contentPacksProperties; }
  // 59
  const app::WeatherManagerProperties& WeatherManagerProperties() const { return _weatherManagerProperties; }

  // Whether a content pack has that full base key.
  bool HasEventProperties(std::string_view fullBaseKey) const;

 private:
  // Carries the two results of one load from Load to the delegating constructor. It can be moved
  // but not copied, as the tree has a single owner.
  struct Loaded {
    std::unique_ptr<PropertyDictionary> tree;
    std::string source;
  };
  // Static because it runs while the arguments of the delegated constructor are evaluated, before
  // any member exists.
  static Loaded Load(PropertiesFileParser::Providers providers);
  // Takes Loaded by value so that both parts can be moved on to the building constructor.
  explicit Properties(Loaded loaded);

  // Finds the node of a base key in _tree, and throws PropertyError when there is no tree. The
  // result is meant for the initialiser it is passed to, not for keeping, as the tree is released
  // at the end of the build.
  const IPropertyDictionary& Group(std::string_view baseKey) const;
  static BalanceCurrencyMap CreateBalanceCurrencies(const std::vector<CardProperties>& cards);

  // Only while the groups are built.
  std::unique_ptr<PropertyDictionary> _tree;
  // Kept after the tree is gone, for PropertiesSource.
  std::string _propertiesSource;

  // First group, as the building list and the gold cost buckets are built from it. Its initialiser
  // is also the first to call Group, which checks for a null tree; the next one dereferences _tree
  // directly, so this one must stay ahead.
  app::MultiplierProperties _multiplierProperties;
  // Read by the initialisers of the quests, the come-back notification, the special deals, the
  // deep link rewards, the story chapters and the content packs. It must stay below the
  // multipliers and above all of these.
  app::BuildingPropertiesList _buildingPropertiesList;
  app::DailyBonusProperties _dailyBonusProperties;
  // Built from the whole tree and not from the node of one base key, as are the other groups whose
  // initialiser gets *_tree.
  app::GameStateProperties _gameStateProperties;
  app::QuestsManagerProperties _questsManagerProperties;
  app::WalkerBalloonSpawnerProperties _walkerBalloonSpawnerProperties;
  app::IslandPropertiesList _islandPropertiesList;
  // The initialiser casts the tree to its root interface, so this group is built through
  // IPropertyDictionaryRoot and not the concrete PropertyDictionary. The cash, gold and combi deal
  // groups do the same.
  app::AdMobManagerProperties _adMobManagerProperties;
  app::ExpansionRequirementProperties _expansionRequirementProperties;
  app::FeatureFlagProperties _featureFlagProperties;
  app::InterstitialAdsProperties _interstitialAdsProperties;
  app::NewsletterProperties _newsletterProperties;
  // Rows 13 to 15 and 17 are one type built four times, each from its own base key. Exchanging two
  // of those keys in the initialiser list would still compile, so check key against member when
  // editing there.
  app::VideoAdsProperties _videoAds1Properties;
  app::VideoAdsProperties _videoAds2Properties;
  app::VideoAdsProperties _videoAds3Properties;
  app::RewardedInterstitialAdsProperties _rewardedInterstitialProperties;
  app::VideoAdsProperties _appOpenAdsProperties;
  // Built from two nodes of the tree, its own and that of StartingGoldAbTestProperties, which has
  // no member or accessor of its own here.
  app::StartingCurrenciesProperties _startingCurrenciesProperties;
  // Made by the static FromRoot, which gets the whole tree, instead of by a direct constructor
  // call.
  app::GameEventSequenceProperties _gameEventSequenceProperties;
  app::PerformanceMonitorProperties _performanceMonitorProperties;
  app::IOSDeviceProperties _iosDeviceProperties;
  app::RatingRequesterProperties _ratingRequesterProperties;
  app::DailyFirstAppOpenTrackerProperties _dailyFirstAppOpenTrackerProperties;
  app::PhotoModeProperties _photoModeProperties;
  // Takes its own node and the building list, so it cannot move above row 2.
  app::ComeBackNotificationProperties _comeBackNotificationProperties;
  app::SplashScreenTriggerProperties _splashScreenTriggerProperties;
  // The content packs at row 58 are built from this list and from the building list, so both must
  // come before them.
  app::WalkerPropertiesList _walkerPropertiesList;
  app::NativeSharingButtonProperties _nativeSharingButtonProperties;
  app::SessionRestarterProperties _sessionRestarterProperties;
  app::StartingCranesAbTestProperties _startingCranesAbTestProperties;
  app::WelcomeSceneSocialButtonsProperties _welcomeSceneSocialButtonsProperties;
  // Takes the multipliers of row 1 besides its own node.
  app::GoldCostBucketsProperties _goldCostBucketsProperties;
  app::CardPackManagerProperties _cardPackManagerProperties;
  app::BreedingManagerProperties _breedingManagerProperties;
  // Rows 35 and 36 share a type and are told apart by the base key given next to the tree, one for
  // cash and one for gold.
  app::CurrencyIapsProperties _cashIapsProperties;
  app::CurrencyIapsProperties _goldIapsProperties;
  app::CombiDealIapsProperties _combiDealIapsProperties;
  // Built from its own node together with the building list.
  app::SpecialDealsManagerProperties _specialDealsManagerProperties;
  app::MovieTheaterManagerProperties _movieTheaterManagerProperties;
  app::ZooEntranceStylesProperties _zooEntranceStylesProperties;
  app::CraneManagerProperties _craneManagerProperties;
  app::AllEventsProperties _allEventsProperties;
  app::CrossPromoProperties _crossPromoProperties;
  app::NameSuggestionProperties _nameSuggestionProperties;
  // Rows 45 to 50 are vectors made by the CreateAll of their record type, which gets the whole
  // tree. This one gets the building list as well.
  std::vector<DeepLinkRewardProperties> _allDeepLinkingRewardProperties;
  std::vector<DeepLinkContentPackProperties> _allDeepLinkingContentPackProperties;
  std::vector<AnimalProperties> _allAnimalProperties;
  std::vector<HabitatObjectProperties> _allHabitatObjectProperties;
  // Must stay above _balanceCurrencies, which is derived from these records and would otherwise
  // read a vector that is not yet constructed.
  std::vector<CardProperties> _allCardProperties;
  std::vector<CurrencyDealProperties> _allCurrencyDealProperties;
  app::AnalyticsProperties _analyticsProperties;
  // The one row computed from another member alone and not from the tree. It holds its own list of
  // the card keys, in the order of _allCardProperties.
  BalanceCurrencyMap _balanceCurrencies;
  app::TrashManagerProperties _trashManagerProperties;
  app::VisitorQuestManagerProperties _visitorQuestManagerProperties;
  app::GiftShopManagerProperties _giftShopManagerProperties;
  // Takes the whole tree and the building list.
  app::StoryChaptersProperties _storyChaptersProperties;
  app::HUDVideoButtonProperties _hudVideoButtonProperties;
  // Built from the tree and two earlier lists, buildings and walkers. HasEventProperties looks its
  // keys up here.
  app::ContentPacksProperties _contentPacksProperties;
  // Last group. Once it is built the constructor body runs and releases the tree, so a further
  // group has to be built in the initialiser list and not in code that runs after that release.
  app::WeatherManagerProperties _weatherManagerProperties;
};

}  // namespace fernwake::app
