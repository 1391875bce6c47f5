#pragma once
// The composition root of a running game. `Model::StartGame` builds one on the game root of the
// save; its constructor builds every manager in one fixed order, each on its own child of the game
// root where it keeps state, and hands it the collaborators built before it. The game is then the
// registry through which the scene bootstrappers reach the managers, and it forwards the save, the
// pause, the quit and the release to them in fixed orders. It has no update loop of its own: the
// managers run on its routine runner and on events.
//
// Members stand in the order of the construction table, so they are destroyed in reverse and no
// manager outlives one it holds. A row whose subsystem has not landed is a one-line comment at its
// position. The constructor does not catch: a manager that throws leaves the members built so far
// to be destroyed, and their subscriptions with them.

#include <cstdint>
#include <memory>
#include <vector>

#include "ads/crosspromo/cross_promo.h"
#include "analytics/facade/device_analytics.h"
#include "ads/core/ad_provider_pool.h"
#include "ads/core/app_open_ads_manager.h"
#include "ads/core/interstitial_ads_manager.h"
#include "ads/rewarded/gift_shop_manager.h"
#include "ads/rewarded/rewarded_interstitial_ads_manager.h"
#include "ads/core/video_ads_managers.h"
#include "ads/rewarded/hud_video_button_manager.h"
#include "ads/rewarded/movie_theater_manager.h"
#include "app/ads/ads_manager.h"
#include "root/ad_ports.h"
#include "root/interstitial_ports.h"
#include "app/analytics/game_event_sequence_manager.h"
#include "app/feedback/feedback_submitter.h"
#include "app/performance/performance_monitor.h"
#include "app/popups/persistence_popups.h"
#include "app/popups/popup_manager.h"
#include "app/profile/about_you_data.h"
#include "app/properties/properties.h"
#include "app/services/critical_processes.h"
#include "app/services/engagement_tracker.h"
#include "app/services/network_state_tracker.h"
#include "app/tutorial/dialog_intermediary.h"
#include "app/tutorial/tutorial_intermediary.h"
#include "app/update/update_check_manager.h"
#include "app/version/vrn_game_version.h"
#include "cards/card_pack_manager.h"
#include "device/notifications/come_back_notifications_manager.h"
#include "device/notifications/daily_first_app_open_tracker.h"
#include "device/notifications/local_notification_manager.h"
#include "device/notifications/notification_permission_requester.h"
#include "device/deeplinks/deep_linking_manager.h"
#include "device/rating/rating_requester.h"
#include "cards/cards_manager.h"
#include "quests/quest_factory.h"
#include "quests/quests_manager.h"
#include "quests/story_chapters_manager.h"
#include "root/backend_ports.h"
#include "root/tutorial_manager_popups_port.h"
#include "tutorials/dialogs/dialog_manager.h"
#include "tutorials/ports/interstitial_ads_manager.h"
#include "tutorials/tutorial_manager.h"
#include "ui/collections/dialog_settings_collection.h"
#include "app/gifts/server_gifts.h"
#include "app/web/web_service.h"
#include "buildings/expansion_chest.h"
#include "buildings/grid_tile_dependencies.h"
#include "buildings/grid_tile_factory.h"
#include "buildings/builder/building_move_requests.h"
#include "buildings/modes/gameplay_mode_manager.h"
#include "buildings/modules/helicopter_manager.h"
#include "buildings/styles/zoo_entrance_styles_manager.h"
#include "buildings/warehouse/building_warehouse_manager.h"
#include "economy/boosts/boosts_manager.h"
#include "economy/dailybonus/daily_bonus_manager.h"
#include "economy/dailybonus/game_state_player_level.h"
#include "economy/preregistration/pre_registration_manager.h"
#include "economy/rewards/reward_distributor.h"
#include "economy/rewards/special_reward_distributor.h"
#include "economy/session/session_length_tracker.h"
#include "economy/startingcurrencies/starting_currencies_manager.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "events/director/director_shop_events.h"
#include "events/director/event_director.h"
#include "events/director/event_roster.h"
#include "milestones/kinds/pass_events.h"
#include "milestones/rewards/action_based_event_rewards.h"
#include "root/milestones_ports.h"
#include "events/director/tutorial_event_director.h"
#include "events/feed/live_ops_events_web_manager.h"
#include "events/kinds/content_pack_event.h"
#include "events/director/event_product_consumer.h"
#include "events/kinds/store_sale_events.h"
#include "events/feed/live_ops_settings.h"
#include "events/queries/event_querier.h"
#include "foundation/routines/routine_runner.h"
#include "habitats/breeding/breeding_manager.h"
#include "habitats/breeding/islands_breeding_park.h"
#include "habitats/habitat_building_maker.h"
#include "foundation/time/timing.h"
#include "host/core/event_subscription.h"
#include "island/buildings_manager.h"
#include "island/cranes/crane_manager.h"
#include "island/expansions/expansion_requirement_manager.h"
#include "island/island_setup.h"
#include "island/islands_manager.h"
#include "island/ports/store.h"
#include "persistence/storage/save_warning_handler.h"
#include "persistence/storage/storage_dictionary.h"
#include "root/absent_services.h"
#include "root/store_ports.h"
#include "shop/iap_store.h"
#include "shop/product_consumers.h"
#include "shop/special_deals_manager.h"
#include "shop/purchase_handler.h"
#include "walkers/walker_services_factory.h"

namespace fernwake::persistence {
class StorageController;
}

namespace fernwake::app {
class Device;
}  // namespace fernwake::app

namespace fernwake::root {
using namespace app;

class Zodurod;

class Game {
 public:
  static constexpr const char* FirstVersionKey = "FirstVersion";
  static constexpr const char* NewGameBuildNumberKey = "NewGameBuildNumber";
  // The build whose games were started before the number was saved.
  static constexpr int32_t DefaultNewGameBuildNumber = 102283;
  static constexpr const char* GameRoutineRunnerName = "GameRoutineRunner";
  static constexpr const char* TutorialIntermediaryStorageKey = "TutorialIntermediary";
  static constexpr const char* CrossPromoStorageKey = "CrossPromo";
  static constexpr const char* RewardDistributorStorageKey = "RewardDistributor";
  static constexpr const char* EventDirectorStorageKey = "EventDirector";
  static constexpr const char* EventRosterStorageKey = "EventRoster";
  static constexpr const char* TimingStorageKey = "Timing";
  static constexpr const char* AntiAliasingPerformanceListenerStorageKey = "AntiAliasingPerformanceListener";
  static constexpr const char* GameEventSequenceManagerStorageKey = "GameEventSequenceManager";
  static constexpr const char* AboutYouDataStorageKey = "AboutYouData";
  static constexpr const char* GameStatsStorageKey = "GameStats";
  static constexpr const char* GameStateStorageKey = "GameState";
  static constexpr const char* IAPStoreStorageKey = shop::IAPStore::StorageKey;
  static constexpr const char* CraneManagerStorageKey = "CraneManager";
  static constexpr const char* HelicopterManagerStorageKey = "HelicopterManager";
  static constexpr const char* StartingCurrenciesManagerStorageKey = "StartingCurrenciesManagerStorageKey";
  static constexpr const char* ExpansionCostManagerStorageKey = "ExpansionCostManager";
  static constexpr const char* BuildingWarehouseManagerStorageKey = "BuildingWarehouseManager";
  static constexpr const char* DailyBonusManagerStorageKey = "DailyBonusManager";
  static constexpr const char* IslandsManagerStorageKey = "IslandsManager";
  static constexpr const char* BuildingsManagerStorageKey = "BuildingsManager";
  static constexpr const char* ServerGiftsStorageKey = "ServerGifts";
  static constexpr const char* PreRegistrationRewardStorageKey = "PreRegistrationRewardStorageKey";
  static constexpr const char* BoostsManagerStorageKey = "BoostsManager";
  static constexpr const char* BreedingManagerStorageKey = "BreedingManager";
  static constexpr const char* ZooEntranceStylesManagerStorageKey = "ZooEntranceStylesManager";
  static constexpr const char* UpdateCheckManagerStorageKey = "UpdateCheckManager";
  static constexpr const char* DailyFirstAppOpenTrackerStorageKey = "DailyFirstAppOpenTracker";
  static constexpr const char* LocalNotificationManagerStorageKey = "LocalNotificationManager";
  static constexpr const char* ComeBackNotificationsManagerStorageKey = "ComeBackNotificationStorage";
  static constexpr const char* LocalNotificationPermissionRequesterStorageKey = "LocalNotificationPermissionRequester";
  static constexpr const char* DeepLinkingManagerStorageKey = "DeepLinkingManager";
  static constexpr const char* RatingRequesterStorageKey = "RatingRequester";
  // The server property that tells that a newer version is out.
  static constexpr const char* UpdateAvailableServerKey = "update_available";

  // The device, the zodurod record, the island setups and the storage controller must outlive the
  // game.
  Game(persistence::StorageDictionary storage, Device& device, Zodurod& zodurod,
       const std::vector<island::IslandSetup>& islandSetups, persistence::StorageController& storageController);
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  const VRNGameVersion& FirstVersion() const { return _firstVersion; }
  // Every island's authored setup, kept for the islands manager (row 46).
  const std::vector<island::IslandSetup>& IslandSetups() const { return _islandSetups; }
  int32_t NewGameBuildNumber() const { return _newGameBuildNumber; }
  foundation::RoutineRunner& GameRoutineRunner() { return *_gameRoutineRunner; }
  const app::Properties& Properties() const { return *_properties; }
  economy::RewardDistributor& RewardDistributor() { return *_rewardDistributor; }
  foundation::Timing& Timing() { return *_timing; }
  device::notifications::DailyFirstAppOpenTracker& DailyFirstAppOpenTracker() { return *_dailyFirstAppOpenTracker; }
  app::PerformanceMonitor& PerformanceMonitor() { return *_performanceMonitor; }
  PerformanceListener& AntiAliasingPerformanceListener() { return *_antiAliasingPerformanceListener; }
  app::CriticalProcesses& CriticalProcesses() { return *_criticalProcesses; }
  app::PopupManager& PopupManager() { return *_popupManager; }
  app::GameEventSequenceManager& GameEventSequenceManager() { return *_gameEventSequenceManager; }
  app::AboutYouData& AboutYouData() { return *_aboutYouData; }
  app::TutorialIntermediary& TutorialIntermediary() { return *_tutorialIntermediary; }
  ads::CrossPromoPopupScheduler& CrossPromoPopupScheduler() { return *_crossPromoPopupScheduler; }
  app::DialogIntermediary& DialogIntermediary() { return *_dialogIntermediary; }
  tutorials::DialogManager& DialogManager() { return *_dialogManager; }
  quests::QuestFactory& QuestFactory() { return *_questFactory; }
  quests::QuestsManager& QuestsManager() { return *_questsManager; }
  quests::StoryChaptersManager& StoryChaptersManager() { return *_storyChaptersManager; }
  device::notifications::ComeBackNotificationsManager& ComeBackNotificationsManager() {
    return *_comeBackNotificationsManager;
  }
  tutorials::TutorialManager& TutorialManager() { return *_tutorialManager; }
  root::TutorialManagerPopupsPort& TutorialManagerPopupsPort() { return *_tutorialManagerPopupsPort; }
  device::RatingRequester& RatingRequester() { return *_ratingRequester; }
  economy::GameStats& GameStats() { return *_gameStats; }
  economy::GameState& GameState() { return *_gameState; }
  backend::SocialLoginManager& SocialLoginManager() { return *_socialLoginManager; }
  ui::ISocialLoginManager& SocialLoginManagerPort() { return *_socialLoginManagerPort; }
  ui::IHavrelServer& HavrelServerPort() { return *_havrelServerPort; }
  device::DeepLinkingManager& DeepLinkingManager() { return *_deepLinkingManager; }
  // The store's catalogue over the billing stand-in, with its watchers for the views.
  shop::IAPStore& IAPStore() { return *_iapStore; }
  ui::IAPStoreWatchers& StoreWatchers() { return *_storeWatchers; }
  island::CraneManager& CraneManager() { return *_craneManager; }
  buildings::GridTileFactory& GridTileFactory() { return *_gridTileFactory; }
  buildings::HelicopterManager& HelicopterManager() { return *_helicopterManager; }
  persistence::StorageWarningHandler& StorageWarningHandler() { return *_storageWarningHandler; }
  // The popups persistence asks for (save warnings, cloud conflicts), shown by the popup manager.
  app::PersistencePopups& PersistencePopups() { return *_persistencePopups; }
  economy::StartingCurrenciesManager& StartingCurrenciesManager() { return *_startingCurrenciesManager; }
  island::ExpansionRequirementManager& ExpansionCostManager() { return *_expansionCostManager; }
  // The scheduled and the running live events; no feed schedules any yet, and the querier
  // answers that none runs.
  events::LiveEventRoster& EventRoster() { return *_eventRoster; }
  events::LiveEventDirector& EventDirector() { return *_eventDirector; }
  foundation::EventQuerier& EventQuerier() { return *_eventQuerier; }
  device::notifications::LocalNotificationManager& LocalNotificationManager() { return *_localNotificationManager; }
  economy::DailyBonusManager& DailyBonusManager() { return *_dailyBonusManager; }
  buildings::BuildingWarehouseManager& BuildingWarehouseManager() { return *_buildingWarehouseManager; }
  island::IslandsManager& IslandsManager() { return *_islandsManager; }
  island::BuildingsManager& BuildingsManager() { return *_buildingsManager; }
  app::ServerGifts& ServerGifts() { return *_serverGifts; }
  economy::SpecialRewardDistributor& SpecialRewardDistributor() { return *_specialRewardDistributor; }
  analytics::DeviceAnalytics& DeviceAnalytics() { return *_deviceAnalytics; }
  habitats::BreedingManager& BreedingManager() { return *_breedingManager; }
  economy::PreRegistrationManager& PreRegistrationManager() { return *_preRegistrationManager; }
  shop::ProductConsumers& ProductConsumers() { return *_productConsumers; }
  cards::CardPackManager& CardPackManager() { return *_cardPackManager; }
  cards::CardsManager& CardsManager() { return *_cardsManager; }
  // The VIP perk (it applies: the VIP clock runs at 2.0) and the currency shop's bundles.
  shop::VIPGameManager& VIPGameManager() { return *_vipGameManager; }
  ui::VIPGameManager& VIPGameManagerPort() { return *_vipGameManagerPort; }
  shop::ShopManager& ShopManager() { return *_shopManager; }
  ui::ShopManager& ShopManagerPort() { return *_shopManagerPort; }
  shop::SpecialDealsManager& SpecialDealsManager() { return *_specialDealsManager; }
  ui::ISpecialDealsManager& SpecialDealsManagerPort() { return *_specialDealsManagerPort; }
  // The purchase flow the buy buttons start.
  shop::PurchaseHandler& StorePurchaseHandler() { return *_purchaseHandler; }
  ui::PurchaseHandler& PurchaseHandler() { return *_storePurchases; }
  buildings::GameplayModeManager& GameplayModeManager() { return *_gameplayModeManager; }
  economy::BoostsManager& BoostsManager() { return *_boostsManager; }
  buildings::ZooEntranceStylesManager& ZooEntranceStylesManager() { return *_zooEntranceStylesManager; }
  app::EngagementTracker& EngagementTracker() { return *_engagementTracker; }
  app::UpdateCheckManager& UpdateCheckManager() { return *_updateCheckManager; }
  device::notifications::LocalNotificationPermissionRequester& LocalNotificationPermissionRequester() {
    return *_localNotificationPermissionRequester;
  }
  app::NetworkStateTracker& NetworkStateTracker() { return *_networkStateTracker; }
  economy::SessionLengthTracker& SessionLengthTracker() { return *_sessionLengthTracker; }
  app::FeedbackSubmitter& FeedbackSubmitter() { return *_feedbackSubmitter; }
  ads::AdProviderPool& AdProviderPool() { return *_adProviderPool; }
  ads::VideoAds1Manager& VideoAds1Manager() { return *_videoAds1Manager; }
  ads::VideoAds2Manager& VideoAds2Manager() { return *_videoAds2Manager; }
  ads::VideoAds3Manager& VideoAds3Manager() { return *_videoAds3Manager; }
  // Shared: the popup requests of the rewarded interstitials carry it.
  const std::shared_ptr<ads::RewardedInterstitialAdsManager>& RewardedInterstitialAdsManager() const {
    return _rewardedInterstitialAdsManager;
  }
  ads::AppOpenAdsManager& AppOpenAdsManager() { return *_appOpenAdsManager; }
  ads::GiftShopManager& GiftShopManager() { return *_giftShopManager; }
  ads::InterstitialAdsManager& InterstitialAdsManager() { return *_interstitialAdsManager; }
  ads::MovieTheaterManager& MovieTheaterManager() { return *_movieTheaterManager; }
  ads::HUDVideoButtonManager& HUDVideoButtonManager() { return *_hudVideoButtonManager; }

  // The ad provider groups of the games built from now on, in place of the ads SDK's manager
  // (tests; empty puts the manager back).
  using AdProviderGroups = std::vector<std::shared_ptr<ads::IAdProviderGroup>>;
  static void SetAdProviderGroupsForTesting(AdProviderGroups groups);

  // The web service's pull result: "update_available" read as True (any letter case, white space
  // around allowed) asks the game state for the update popup; anything else, or no key, does not.
  void OnPullRequestCompleted(const WebService::PropertyMap& serverProperties);

  // Purchases the billing service holds unconfirmed are delivered again; called once the game is in
  // place and its saves reach it.
  void DeliverPendingPurchases();

  // Every manager that keeps state stores it under its key of the game root.
  void Serialize();
  void ApplicationPaused(bool paused);
  void ApplicationQuit();
  // Stops the game's routines and its listening; the object is not used again. A second call does
  // nothing.
  void Release();

 private:
  void LogDialogAssets();
  // A collected video reward is written at once, so a kill right after cannot pay it again.
  void SaveRewardNow();
  persistence::StorageDictionary _storage;
  app::WebService& _webService;
  const std::vector<island::IslandSetup>& _islandSetups;

  // 1
  VRNGameVersion _firstVersion;
  // 2
  int32_t _newGameBuildNumber = DefaultNewGameBuildNumber;
  // 3
  std::unique_ptr<app::TutorialIntermediary> _tutorialIntermediary;
  // 4
  std::unique_ptr<app::DialogIntermediary> _dialogIntermediary;
  // 5
  std::unique_ptr<foundation::RoutineRunner> _gameRoutineRunner;
  // 6
  std::unique_ptr<app::Properties> _properties;
  // 7
  std::unique_ptr<events::LiveEventDirector> _eventDirector;
  // 8
  std::unique_ptr<events::LiveEventRoster> _eventRoster;
  // The events' content when the program has no CDN: none can be downloaded.
  std::unique_ptr<UnavailableRequestableAssets> _requestableAssets;
  // Where the milestone events register the currency art of their content.
  std::unique_ptr<RemoteCurrencyArt> _remoteCurrencyArt;
  // 9
  std::unique_ptr<events::EventQuerier> _eventQuerier;
  // 10
  std::unique_ptr<events::LiveOpsEventsWebManager> _liveOpsEventsWebManager;
  // 11
  std::unique_ptr<events::EventProductConsumer> _eventProductConsumer;
  // 12
  std::unique_ptr<economy::RewardDistributor> _rewardDistributor;
  // 13
  persistence::StorageDictionary _timingStorage;
  std::unique_ptr<foundation::Timing> _timing;
  // 14
  std::unique_ptr<device::notifications::DailyFirstAppOpenTracker> _dailyFirstAppOpenTracker;
  // 15
  std::unique_ptr<app::PerformanceMonitor> _performanceMonitor;
  // 16
  std::unique_ptr<PerformanceListener> _antiAliasingPerformanceListener;
  // 17
  std::unique_ptr<app::CriticalProcesses> _criticalProcesses;
  // 18
  std::unique_ptr<app::PopupManager> _popupManager;
  // 19
  std::unique_ptr<app::GameEventSequenceManager> _gameEventSequenceManager;
  // 20
  std::unique_ptr<app::AboutYouData> _aboutYouData;
  // 21
  std::unique_ptr<economy::GameStats> _gameStats;
  // 22
  std::unique_ptr<economy::GameState> _gameState;
  // 23, with the views' ports of it and of the backend server
  std::unique_ptr<backend::SocialLoginManager> _socialLoginManager;
  std::unique_ptr<root::SocialLoginManagerPort> _socialLoginManagerPort;
  std::unique_ptr<root::HavrelServerPort> _havrelServerPort;
  // 24, its reward codes saved at once when collected
  std::unique_ptr<device::DeepLinkingManager> _deepLinkingManager;
  // 25, with the store's watchers the views create
  std::unique_ptr<shop::IAPStore> _iapStore;
  std::unique_ptr<root::StoreWatchers> _storeWatchers;
  std::unique_ptr<island::CraneManager> _craneManager;
  // 26
  std::unique_ptr<buildings::HelicopterManager> _helicopterManager;
  // 27, which also rebuilds the buildings' stored rewards against the roster
  std::unique_ptr<milestones::ActionBasedEventRewardSpawner> _actionBasedEventRewardSpawner;
  // 28 (the popups it asks for go to the popup manager)
  std::unique_ptr<app::PersistencePopups> _persistencePopups;
  std::unique_ptr<persistence::StorageWarningHandler> _storageWarningHandler;
  // 29
  std::unique_ptr<device::notifications::LocalNotificationManager> _localNotificationManager;
  // 30, with no provider group until the ads SDK's manager joins; the budgets mute the sound
  //    through the audio manager
  std::unique_ptr<root::AudioManagerAdAudio> _adAudio;
  std::unique_ptr<ads::AdProviderPool> _adProviderPool;
  // 31
  std::unique_ptr<ads::VideoAds1Manager> _videoAds1Manager;
  // 32
  std::unique_ptr<ads::VideoAds2Manager> _videoAds2Manager;
  // 33
  std::unique_ptr<ads::VideoAds3Manager> _videoAds3Manager;
  // 34
  std::shared_ptr<ads::RewardedInterstitialAdsManager> _rewardedInterstitialAdsManager;
  // 35
  std::unique_ptr<ads::AppOpenAdsManager> _appOpenAdsManager;
  // 36
  std::unique_ptr<economy::StartingCurrenciesManager> _startingCurrenciesManager;
  // 37, on the third video budget
  std::unique_ptr<ads::MovieTheaterManager> _movieTheaterManager;
  // 38, drawing from its own seeded source and saving at once through its own saver
  std::unique_ptr<foundation::SystemRandomProvider> _giftShopRandom;
  std::unique_ptr<StorageGameSaver> _giftShopSaver;
  std::unique_ptr<ads::GiftShopManager> _giftShopManager;
  // 39 (not exposed; every tile holds it), with the move mode a long press opens
  std::unique_ptr<buildings::GridTileDependencies> _gridTileDependencies;
  std::unique_ptr<buildings::BuildingMoveRequests> _buildingMoveRequests;
  // 40 (not exposed), with the habitats' maker and the chest draw the expansions pay old saves'
  //    unlocked chests with
  std::unique_ptr<habitats::HabitatBuildingMaker> _habitatBuildingMaker;
  std::unique_ptr<buildings::GridTileFactory> _gridTileFactory;
  std::unique_ptr<buildings::ExpansionChestRewards> _expansionChestRewards;
  // 41
  std::unique_ptr<buildings::BuildingWarehouseManager> _buildingWarehouseManager;
  // 42
  std::unique_ptr<island::ExpansionRequirementManager> _expansionCostManager;
  // 43, with its port for the views
  std::unique_ptr<shop::VIPGameManager> _vipGameManager;
  std::unique_ptr<StoreVIPGameManager> _vipGameManagerPort;
  // 44, over the director's store sales and event currencies, with its port for the views
  std::unique_ptr<events::DirectorShopEvents> _shopEvents;
  std::unique_ptr<shop::ShopManager> _shopManager;
  std::unique_ptr<StoreShopManager> _shopManagerPort;
  // 45, reading the player level through the game state
  std::unique_ptr<economy::GameStatePlayerLevel> _playerLevel;
  std::unique_ptr<economy::DailyBonusManager> _dailyBonusManager;
  // 46, after the walkers' island services it hands each island (the roads grid and the distance
  //    fields)
  std::unique_ptr<walkers::WalkerServicesFactory> _walkerServicesFactory;
  std::unique_ptr<island::IslandsManager> _islandsManager;
  // 47
  std::unique_ptr<island::BuildingsManager> _buildingsManager;
  // 48, hearing of the store's grants through the purchase flow of row 69
  std::unique_ptr<StorePurchaseEvents> _storePurchaseEvents;
  std::unique_ptr<ads::InterstitialAdsManager> _interstitialAdsManager;
  // 49, on the first rewarded-video budget and the store
  std::unique_ptr<cards::CardPackManager> _cardPackManager;
  // 50
  std::unique_ptr<cards::CardsManager> _cardsManager;
  // 51, over the dialog assets; set on the dialog intermediary
  std::unique_ptr<ui::DialogSettingsAssetSource> _dialogSettingsSource;
  std::unique_ptr<tutorials::DialogManager> _dialogManager;
  // 52, kept for the quests and story chapters managers, with the draws of the quests' own
  std::unique_ptr<foundation::SystemRandomProvider> _questRandom;
  std::unique_ptr<quests::QuestFactory> _questFactory;
  // 53, whose full points pot opens a Challenge card pack through row 49
  std::unique_ptr<quests::QuestsManager> _questsManager;
  // 54
  std::unique_ptr<quests::StoryChaptersManager> _storyChaptersManager;
  // 55, saving a collection at once
  std::unique_ptr<device::notifications::ComeBackNotificationsManager> _comeBackNotificationsManager;
  // 56
  std::unique_ptr<app::ServerGifts> _serverGifts;
  // 57
  std::unique_ptr<economy::SpecialRewardDistributor> _specialRewardDistributor;
  // 58
  std::unique_ptr<analytics::DeviceAnalytics> _deviceAnalytics;
  // 59
  std::unique_ptr<app::EngagementTracker> _engagementTracker;
  // 60, reading the park through the islands and the warehouse
  std::unique_ptr<habitats::IslandsBreedingPark> _breedingPark;
  std::unique_ptr<habitats::BreedingManager> _breedingManager;
  // 61, over the player's level and the tutorial stand-in
  std::unique_ptr<shop::SpecialDealsManager> _specialDealsManager;
  std::unique_ptr<StoreSpecialDealsManager> _specialDealsManagerPort;
  // 62, without the store: every style is available
  std::unique_ptr<buildings::ZooEntranceStylesManager> _zooEntranceStylesManager;
  // 63, with the running events through the tutorials' relay, and the manager as the popups see it
  std::unique_ptr<events::TutorialEventDirector> _tutorialEventDirector;
  std::unique_ptr<tutorials::TutorialManager> _tutorialManager;
  std::unique_ptr<root::TutorialManagerPopupsPort> _tutorialManagerPopupsPort;
  // 64
  std::unique_ptr<device::RatingRequester> _ratingRequester;
  // 65
  std::unique_ptr<app::UpdateCheckManager> _updateCheckManager;
  // 66
  std::unique_ptr<device::notifications::LocalNotificationPermissionRequester> _localNotificationPermissionRequester;
  // 67
  std::unique_ptr<economy::PreRegistrationManager> _preRegistrationManager;
  // 68 ContentPackProductConsumer: live events framework
  std::unique_ptr<events::ContentPackProductConsumer> _contentPackProductConsumer;
  // 69, with the purchase flow over them and the save it waits for
  std::unique_ptr<shop::ProductConsumers> _productConsumers;
  std::unique_ptr<StorageGameSaver> _gameSaver;
  std::unique_ptr<shop::PurchaseHandler> _purchaseHandler;
  std::unique_ptr<StorePurchases> _storePurchases;
  // 70
  std::unique_ptr<app::NetworkStateTracker> _networkStateTracker;
  // 71
  std::unique_ptr<economy::SessionLengthTracker> _sessionLengthTracker;
  // 72
  std::unique_ptr<buildings::GameplayModeManager> _gameplayModeManager;
  // 73
  std::unique_ptr<app::FeedbackSubmitter> _feedbackSubmitter;
  // 74, on the first video budget
  std::unique_ptr<ads::HUDVideoButtonManager> _hudVideoButtonManager;
  // 75
  std::unique_ptr<ads::SceneLoadClock> _sceneLoadClock;
  std::unique_ptr<ads::CrossPromoPopupScheduler> _crossPromoPopupScheduler;
  // 76
  std::unique_ptr<economy::BoostsManager> _boostsManager;

  // Second phase, step 5.
  host::EventSubscription<const WebService::PropertyMap&> _pullRequestSubscription;
  bool _released = false;
};

}  // namespace fernwake::root
