#include "root/game.h"

#include <utility>

#include "ads/core/admob_manager.h"
#include "app/device/device.h"
#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "backend/popups/account_popup_requests.h"
#include "buildings/builder/building_builder.h"
#include "buildings/builder/building_move_requests.h"
#include "root/tutorial_catalogue.h"
#include "root/zodurod.h"
#include "app/sdk/firebase_manager.h"
#include "app/telemetry/telemetry.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/log.h"
#include "host/text/culture.h"
#include "foundation/time/trusted_clock.h"
#include "persistence/clock/time_storage.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::root {
using namespace app;

namespace {

constexpr const char* Owner = "Game";

Game::AdProviderGroups& TestGroupsSlot() {
  static Game::AdProviderGroups groups;
  return groups;
}

Game::AdProviderGroups TestGroups() { return TestGroupsSlot(); }

VRNGameVersion ReadFirstVersion(const persistence::StorageDictionary& storage) {
  if (auto stored = records::OptionalChild(storage, Game::FirstVersionKey, Owner)) return VRNGameVersion(*stored);
  return VRNGameVersion::GetCurrentVersion();
}

}  // namespace

Game::Game(persistence::StorageDictionary storage, Device& device, Zodurod& zodurod,
           const std::vector<island::IslandSetup>& islandSetups, persistence::StorageController& storageController)
    : _storage(std::move(storage)), _webService(zodurod.GameServer().WebService()), _islandSetups(islandSetups) {
  User& user = device.User();
  auto child = [this](const char* key) { return records::Child(_storage, key, Owner); };

  // The versions first: the analytics user property of the new-game build is set before any
  // manager can send an event.
  _firstVersion = ReadFirstVersion(_storage);
  _newGameBuildNumber = records::Read<int32_t>(_storage, NewGameBuildNumberKey, DefaultNewGameBuildNumber, Owner);
  UserProperties::SetNewGameBuildNumber(_newGameBuildNumber);
  // The stand-ins for the tutorial and dialog managers, which are built late: every manager
  // before them holds these instead.
  _tutorialIntermediary = std::make_unique<app::TutorialIntermediary>(child(TutorialIntermediaryStorageKey));
  _dialogIntermediary = std::make_unique<app::DialogIntermediary>();
  // The routine runner and the balance data (with the servers' overrides): nearly every manager
  // after this takes one or both.
  _gameRoutineRunner = std::make_unique<foundation::RoutineRunner>(GameRoutineRunnerName);
  _properties = std::make_unique<app::Properties>(zodurod.GameServer().PropertyOverrideProviders());
  // The live events, restored before any event logic runs: the running events, then the
  // organizers (of the kinds this build runs). They get their services and start once every
  // manager exists. The querier follows both from here; the store's catalogue reaches it once the
  // store exists. The live-ops client asks for the feed at once; its answer arrives on a later
  // step of the runner, when the roster has its services.
  events::RegisterMultiplierEventKinds();
  events::RegisterContentPackEventKind();
  events::RegisterStoreSaleEventKinds();
  milestones::RegisterPassEventKinds();
  _eventDirector = std::make_unique<events::LiveEventDirector>(child(EventDirectorStorageKey));
  _eventRoster = std::make_unique<events::LiveEventRoster>(child(EventRosterStorageKey));
  _eventQuerier = std::make_unique<events::EventQuerier>(*_eventDirector, *_eventRoster);
  _liveOpsEventsWebManager = std::make_unique<events::LiveOpsEventsWebManager>(
      user, *_eventRoster, *_gameRoutineRunner, *_properties, events::MakeLiveOpsSource());
  // A bought gold pass goes to the first running event that takes it; last among the consumers.
  _eventProductConsumer = std::make_unique<events::EventProductConsumer>(*_eventRoster);
  // The reward queue, restored before anything can queue a reward.
  _rewardDistributor = std::make_unique<economy::RewardDistributor>(
      child(RewardDistributorStorageKey), _properties->BuildingPropertiesList(), _properties->WalkerPropertiesList());
  // The game clock, over the querier: the performance listener, the step log and every timed
  // manager after it read it.
  _timingStorage = child(TimingStorageKey);
  _timing = std::make_unique<foundation::Timing>(persistence::ReadTimingRecord(_timingStorage), _eventQuerier.get());
  // The player's daily first app opens, which time the notifications.
  _dailyFirstAppOpenTracker = std::make_unique<device::notifications::DailyFirstAppOpenTracker>(
      child(DailyFirstAppOpenTrackerStorageKey), _properties->DailyFirstAppOpenTrackerProperties());
  // The performance monitor, and its anti-aliasing listener on the game clock, registered at once.
  _performanceMonitor = std::make_unique<app::PerformanceMonitor>(_properties->PerformanceMonitorProperties());
  _antiAliasingPerformanceListener =
      std::make_unique<PerformanceListener>(child(AntiAliasingPerformanceListenerStorageKey), *_timing);
  _performanceMonitor->RegisterPerformanceListener(*_antiAliasingPerformanceListener);
  // The critical processes and the popup queue (over the dialog stand-in), before the first
  // manager that can ask for a popup.
  _criticalProcesses = std::make_unique<app::CriticalProcesses>();
  _popupManager = std::make_unique<app::PopupManager>(*_dialogIntermediary, &FirebaseManager::MessagingPopupRequest());
  // The gameplay step log (the user key is the friend code), then what logs into it: the
  // player's facts, the statistics, and the money and levels, which also feed the statistics.
  _gameEventSequenceManager = std::make_unique<app::GameEventSequenceManager>(
      child(GameEventSequenceManagerStorageKey), *_timing, _properties->GameEventSequenceProperties(),
      *_gameRoutineRunner, user.UserKey());
  _aboutYouData = std::make_unique<app::AboutYouData>(child(AboutYouDataStorageKey), *_gameEventSequenceManager, user);
  _gameStats = std::make_unique<economy::GameStats>(
      child(GameStatsStorageKey),
      economy::CurrencyAnalyticsSettings::From(user, _properties->AnalyticsProperties()),
      economy::CardRecords::From(*_properties));
  _gameState = std::make_unique<economy::GameState>(
      child(GameStateStorageKey), _properties->MultiplierProperties(), *_popupManager, *_gameRoutineRunner,
      _properties->GameStateProperties(), *_gameEventSequenceManager, *_gameStats, _properties->BalanceCurrencies());
  _socialLoginManager = std::make_unique<backend::SocialLoginManager>(
      *_popupManager, device.Settings(), zodurod.GameServer().SocialServicesManager(), zodurod.GameServer().HavrelServer(),
      [](std::function<void(bool)> closeAction) {
        return std::make_shared<backend::HavrelLoginPopupRequest>(std::move(closeAction));
      });
  _socialLoginManagerPort = std::make_unique<root::SocialLoginManagerPort>(*_socialLoginManager);
  _havrelServerPort = std::make_unique<root::HavrelServerPort>(zodurod.GameServer().HavrelServer());
  // The links that open the app: the launch link is
  // handled now, its popups wait for the game scene; a collected reward code is saved at once (the
  // saver joins with the purchase flow below, before any popup can be collected).
  _deepLinkingManager = std::make_unique<device::DeepLinkingManager>(
      child(DeepLinkingManagerStorageKey), *_popupManager, *_gameState, *_properties, [this] { SaveRewardNow(); });
  // The store's catalogue: the resource price points, then the game API's when it answers, with the
  // billing stand-in's prices over them. The crane pool offers its products.
  _iapStore = std::make_unique<shop::IAPStore>(child(IAPStoreStorageKey), &zodurod.GameServer().PricePoints());
  _iapStore->Initialize();
  _storeWatchers = std::make_unique<root::StoreWatchers>(*_iapStore);
  _craneManager = std::make_unique<island::CraneManager>(child(CraneManagerStorageKey), *_timing, *_popupManager,
                                                         *_gameEventSequenceManager, device.LocalAbTestManager(),
                                                         *_properties, *_iapStore);
  // The delivery helicopter's pool.
  _helicopterManager = std::make_unique<buildings::HelicopterManager>(child(HelicopterManagerStorageKey), *_timing);
  // The rewards player actions spawn for the running milestone events; no kind registers entries
  // yet, so none spawns.
  _actionBasedEventRewardSpawner = std::make_unique<milestones::ActionBasedEventRewardSpawner>(*_gameState, *_eventRoster);
  // The storage warnings, shown through the popup queue.
  _persistencePopups = std::make_unique<app::PersistencePopups>(*_popupManager);
  _storageWarningHandler = std::make_unique<persistence::StorageWarningHandler>(*_persistencePopups, storageController);
  // The local notifications with the game's channels; every provider of the park registers here.
  _localNotificationManager = std::make_unique<device::notifications::LocalNotificationManager>(
      child(LocalNotificationManagerStorageKey), device.Settings());
  // The ad provider pool over the ads SDK's manager (its one group; tests may give theirs) and the
  // three rewarded-video budgets over it, on their own nodes.
  _adAudio = std::make_unique<root::AudioManagerAdAudio>();
  AdProviderGroups adProviderGroups = TestGroups();
  if (adProviderGroups.empty())
    adProviderGroups.push_back(
        std::make_shared<ads::AdMobManager>(*_gameRoutineRunner, user, _properties->AdMobManagerProperties()));
  _adProviderPool =
      std::make_unique<ads::AdProviderPool>(*_gameRoutineRunner, *_criticalProcesses, std::move(adProviderGroups));
  _videoAds1Manager = std::make_unique<ads::VideoAds1Manager>(
      child(ads::VideoAds1Manager::StorageKey), *_adProviderPool, *_criticalProcesses, *_gameRoutineRunner,
      _properties->VideoAds1Properties(), *_gameStats, *_gameState, *_popupManager, *_adAudio);
  _videoAds2Manager = std::make_unique<ads::VideoAds2Manager>(
      child(ads::VideoAds2Manager::StorageKey), *_adProviderPool, *_criticalProcesses, *_gameRoutineRunner,
      _properties->VideoAds2Properties(), *_gameStats, *_gameState, *_popupManager, *_adAudio);
  _videoAds3Manager = std::make_unique<ads::VideoAds3Manager>(
      child(ads::VideoAds3Manager::StorageKey), *_adProviderPool, *_criticalProcesses, *_gameRoutineRunner,
      _properties->VideoAds3Properties(), *_gameStats, *_gameState, *_popupManager, *_adAudio);
  // The rewarded interstitials of the reward popups, and the app-open ads shown on a return to the
  // front.
  _rewardedInterstitialAdsManager = std::make_shared<ads::RewardedInterstitialAdsManager>(
      child(ads::RewardedInterstitialAdsManager::StorageKey), *_adProviderPool, *_criticalProcesses,
      *_gameRoutineRunner, _properties->RewardedInterstitialProperties(), *_gameStats, *_gameState, *_adAudio);
  _appOpenAdsManager = std::make_unique<ads::AppOpenAdsManager>(
      child(ads::AppOpenAdsManager::StorageKey), *_adProviderPool, *_criticalProcesses, *_gameRoutineRunner,
      _properties->AppOpenAdsProperties(), *_gameStats, *_gameState, *_adAudio);
  // The starting currencies, on the game state and the video budget; a new game that has not
  // collected them asks for their popup now.
  _startingCurrenciesManager = std::make_unique<economy::StartingCurrenciesManager>(
      child(StartingCurrenciesManagerStorageKey), *_gameState, *_videoAds3Manager, *_gameEventSequenceManager,
      _properties->StartingCurrenciesProperties(), device.LocalAbTestManager());
  if (!_startingCurrenciesManager->HasCollectedAllCurrencies()) {
    _popupManager->RequestSinglePopup(std::make_shared<StartingCurrenciesPopupRequest>());
  }
  // The movie theater's chains of video rewards on the third budget; each collected reward is saved
  // at once (the saver joins with the purchase flow below, before any popup can be collected).
  _movieTheaterManager = std::make_unique<ads::MovieTheaterManager>(
      child(ads::MovieTheaterManager::StorageKey), _properties->MovieTheaterManagerProperties(), *_videoAds3Manager,
      *_popupManager, *_gameRoutineRunner, *_properties, [this] { SaveRewardNow(); });
  // The gift shop's rounds, with draws of their own and a save asked for as soon as a ticket is
  // spent or a reward collected.
  _giftShopRandom = std::make_unique<foundation::SystemRandomProvider>(
      static_cast<int32_t>(foundation::TrustedClock::UtcNow().Ticks() & 0x7fffffff));
  _giftShopSaver = std::make_unique<StorageGameSaver>(storageController);
  _giftShopManager = std::make_unique<ads::GiftShopManager>(
      _properties->GiftShopManagerProperties(), child(ads::GiftShopManager::StorageKey), *_gameState, *_popupManager,
      *_properties, *_gameStats, *_giftShopRandom, _giftShopSaver.get());
  // What every tile draws its collaborators from, and the factory that makes the tiles over it
  // (habitats through their own maker). Stored event rewards are rebuilt against the roster by the
  // spawner: one of an event that is not active, or unknown, is dropped. The gift shop's video
  // budget is the first.
  _gridTileDependencies = std::make_unique<buildings::GridTileDependencies>(buildings::GridTileDependencies{
      .PopupManager = *_popupManager,
      .RoutineRunner = *_gameRoutineRunner,
      .GameState = *_gameState,
      .GameStats = *_gameStats,
      .Timing = *_timing,
      .CraneManager = *_craneManager,
      .HelicopterManager = *_helicopterManager,
      .GameEventSequenceManager = *_gameEventSequenceManager,
      .GoldCostBucketsProperties = _properties->GoldCostBucketsProperties(),
      .AllAnimalProperties = &_properties->AllAnimalProperties(),
      .AllHabitatObjectProperties = &_properties->AllHabitatObjectProperties(),
      .AllCardProperties = &_properties->AllCardProperties(),
      .TrashManagerProperties = &_properties->TrashManagerProperties(),
      .TutorialIntermediary = _tutorialIntermediary.get(),
      .LocalNotificationManager = _localNotificationManager.get(),
      .MovieTheaterManager = _movieTheaterManager.get(),
      .FeatureFlagProperties = &_properties->FeatureFlagProperties(),
      .AllEventsProperties = &_properties->AllEventsProperties(),
      .EventQuerier = _eventQuerier.get(),
      .VideoAdsManager = _videoAds1Manager.get(),
      .ActionBasedEventRewardSpawner = _actionBasedEventRewardSpawner.get(),
      .EventRoster = _actionBasedEventRewardSpawner.get(),
      .GiftShopManager = _giftShopManager.get(),
  });
  // A long press on a placed building opens move mode on its island's builder.
  _buildingMoveRequests = std::make_unique<buildings::BuildingMoveRequests>(*_popupManager);
  _gridTileDependencies->MoveRequests = _buildingMoveRequests.get();
  _habitatBuildingMaker = std::make_unique<habitats::HabitatBuildingMaker>();
  _gridTileFactory = std::make_unique<buildings::GridTileFactory>(*_gridTileDependencies, _habitatBuildingMaker.get());
  _expansionChestRewards = std::make_unique<buildings::ExpansionChestRewards>();
  // The buildings the player owns but has not placed, rebuilt through the factory.
  _buildingWarehouseManager = std::make_unique<buildings::BuildingWarehouseManager>(
      child(BuildingWarehouseManagerStorageKey), _properties->BuildingPropertiesList(), *_gridTileFactory);
  // The expansion prices, before the islands that buy land.
  _expansionCostManager = std::make_unique<island::ExpansionRequirementManager>(
      child(ExpansionCostManagerStorageKey), _properties->ExpansionRequirementProperties());
  // The VIP perk, which sets the VIP clock's scale at once, and the currency shop over the store;
  // its bundles follow the director's store sales and event currencies.
  _vipGameManager = std::make_unique<shop::VIPGameManager>(*_timing);
  _vipGameManagerPort = std::make_unique<StoreVIPGameManager>(*_vipGameManager);
  _shopEvents = std::make_unique<events::DirectorShopEvents>(*_eventDirector);
  _shopManager = std::make_unique<shop::ShopManager>(*_iapStore, *_popupManager, *_properties, *_shopEvents);
  _shopManagerPort = std::make_unique<StoreShopManager>(*_shopManager);
  // The daily bonus: it queues its rewards, which the special reward distributor below hands out.
  _playerLevel = std::make_unique<economy::GameStatePlayerLevel>(*_gameState);
  _dailyBonusManager = std::make_unique<economy::DailyBonusManager>(
      child(DailyBonusManagerStorageKey), *_properties, *_playerLevel, *_popupManager, *_gameStats, *_gameRoutineRunner);
  // The islands, each on its own child of the game root, and the shop's building bookkeeping.
  std::vector<const island::IslandSetup*> setups;
  setups.reserve(_islandSetups.size());
  for (const island::IslandSetup& setup : _islandSetups) setups.push_back(&setup);
  // The walkers' island services: each island builds its roads grid and distance fields with them.
  _walkerServicesFactory = std::make_unique<walkers::WalkerServicesFactory>();
  // No roster for the event balloons: no milestone event runs, so no event balloon is made.
  _walkerServicesFactory->SetGameServices({*_timing, *_tutorialIntermediary, *_gameRoutineRunner, _gameState.get(),
                                           &_properties->FeatureFlagProperties(),
                                           &_properties->TrashManagerProperties(), _gameStats.get(),
                                           _popupManager.get(), _gameEventSequenceManager.get(), _properties.get(),
                                           _localNotificationManager.get(), _eventRoster.get()});
  island::IslandServices islandServices{*_properties,
                                        *_gridTileFactory,
                                        *_gameState,
                                        *_gameStats,
                                        *_craneManager,
                                        *_expansionCostManager,
                                        *_gameEventSequenceManager,
                                        *_popupManager,
                                        *_timing,
                                        *_gameRoutineRunner,
                                        _localNotificationManager.get(),
                                        _eventQuerier.get(),
                                        _expansionChestRewards.get(),
                                        {},
                                        {},
                                        _walkerServicesFactory.get()};
  // Each island's build and move mode, which places from and stores into the warehouse.
  islandServices.makeBuildingBuilder = [warehouse = _buildingWarehouseManager.get()](island::Island& island) {
    return std::make_unique<buildings::BuildingBuilder>(island, *warehouse);
  };
  _islandsManager = std::make_unique<island::IslandsManager>(child(IslandsManagerStorageKey), _storage, setups,
                                                             islandServices, *_performanceMonitor);
  _buildingsManager = std::make_unique<island::BuildingsManager>(
      child(BuildingsManagerStorageKey), *_gameState, *_islandsManager, *_buildingWarehouseManager, *_properties);
  // The interstitials after popups; they hear of store purchases once the purchase flow exists.
  _storePurchaseEvents = std::make_unique<StorePurchaseEvents>();
  _interstitialAdsManager = std::make_unique<ads::InterstitialAdsManager>(
      child(ads::InterstitialAdsManager::StorageKey), *_gameState, *_popupManager, *_adProviderPool,
      *_criticalProcesses, *_storePurchaseEvents, _properties->InterstitialAdsProperties(), *_gameStats, *_adAudio);
  // The card packs; a token pack asks for a save at once, so the spend and the pack land together.
  _cardPackManager = std::make_unique<cards::CardPackManager>(
      child(cards::CardPackManager::StorageKey), _properties->CardPackManagerProperties(),
      _properties->BuildingPropertiesList(), _properties->AllCardProperties(), _properties->AllAnimalProperties(),
      cards::CardPackManager::Services{.gameState = *_gameState,
                                       .gameStats = *_gameStats,
                                       .routineRunner = *_gameRoutineRunner,
                                       .popupManager = *_popupManager,
                                       .videoAdsManager = *_videoAds1Manager,
                                       .rewardDistributor = *_rewardDistributor,
                                       .store = _iapStore.get(),
                                       .notifications = _localNotificationManager.get(),
                                       .saveNow = [this] {
                                         if (_gameSaver) _gameSaver->SaveNow();
                                       }});
  // The player's cards, one per card record; the HUD cards badge counts the new ones.
  _cardsManager = std::make_unique<cards::CardsManager>(child(cards::CardsManager::StorageKey), *_gameState,
                                                        *_gameStats, _properties->AllCardProperties(),
                                                        _properties->AllAnimalProperties());
  // The character dialogs; nothing starts one until the story chapters join.
  _dialogSettingsSource = std::make_unique<ui::DialogSettingsAssetSource>();
  _dialogManager = std::make_unique<tutorials::DialogManager>(*_popupManager, *_tutorialIntermediary, *_aboutYouData,
                                                              *_dialogSettingsSource);
  _dialogIntermediary->SetDialogManager(_dialogManager.get());
  LogDialogAssets();
  // The quest factory, with the third rewarded-video budget and the gift shop. The daily quests'
  // targets and draws come from a random source of their own, so the engine's sequence that the
  // scenery follows stays as it was.
  _questRandom = std::make_unique<foundation::SystemRandomProvider>(
      static_cast<int32_t>(foundation::TrustedClock::UtcNow().Ticks() % 2147483647));
  _questFactory = std::make_unique<quests::QuestFactory>(
      *_gameState, *_gameStats, *_gameEventSequenceManager, *_videoAds3Manager, *_islandsManager,
      *_gameRoutineRunner, *_popupManager, _properties->BuildingPropertiesList(), *_buildingWarehouseManager,
      *_tutorialIntermediary, _giftShopManager.get(), _questRandom.get());
  // The daily and ongoing quests; a full points pot opens a Challenge card pack.
  _questsManager = std::make_unique<quests::QuestsManager>(child(quests::QuestsManager::StorageKey), *_gameStats,
                                                           *_gameRoutineRunner, *_questFactory, *_cardPackManager,
                                                           _properties->QuestsManagerProperties(), _questRandom.get());
  // The story campaign; no chapter starts before the tutorial manager says the introduction is
  // finished.
  _storyChaptersManager = std::make_unique<quests::StoryChaptersManager>(
      child(quests::StoryChaptersManager::StorageKey), _properties->StoryChaptersProperties(), *_questFactory,
      *_gameState, *_popupManager, *_properties, *_tutorialIntermediary, *_dialogManager);
  // The come-back rewards; a collection is saved at once (the saver joins with the purchase flow
  // below, before any popup can be collected).
  _comeBackNotificationsManager = std::make_unique<device::notifications::ComeBackNotificationsManager>(
      *_localNotificationManager, child(ComeBackNotificationsManagerStorageKey),
      _properties->ComeBackNotificationProperties(), *_properties, _properties->FeatureFlagProperties(), *_gameStats,
      *_popupManager, *_dailyFirstAppOpenTracker, [this] { SaveRewardNow(); });
  // Server gifts, shown in the receive-reward popup, which queues them with the distributor.
  _serverGifts = std::make_unique<app::ServerGifts>(child(ServerGiftsStorageKey), _webService, *_popupManager,
                                                    *_properties);
  // The special currencies of rewards become cranes, levels and warehouse buildings, and the reward
  // queue is handed out from now on: what the bonus, the gifts and the pre-registration queue pays.
  _specialRewardDistributor = std::make_unique<economy::SpecialRewardDistributor>(
      *_gameState, *_craneManager, *_rewardDistributor, *_buildingWarehouseManager, *_islandsManager);
  // The device check's record; the check itself runs only on the other mobile platform.
  _deviceAnalytics = std::make_unique<analytics::DeviceAnalytics>(child(analytics::DeviceAnalytics::StorageKey),
                                                                  _properties->IOSDeviceProperties());
  // The engagement tracker, on the routine runner.
  _engagementTracker = std::make_unique<app::EngagementTracker>(*_gameRoutineRunner);
  // The breeding center's slots, over the park of every island and the warehouse; its reminder
  // goes to the notifications.
  _breedingPark = std::make_unique<habitats::IslandsBreedingPark>(*_islandsManager, *_buildingWarehouseManager);
  _breedingManager = std::make_unique<habitats::BreedingManager>(
      child(BreedingManagerStorageKey), _properties->BreedingManagerProperties(), *_gameState, *_gameStats,
      _breedingPark.get(), *_timing, _properties->GoldCostBucketsProperties(), _properties->AllAnimalProperties(),
      *_gameRoutineRunner, _localNotificationManager.get());
  // The timed special deals: none starts before the initial tutorial has finished.
  _specialDealsManager = std::make_unique<shop::SpecialDealsManager>(
      child(shop::SpecialDealsManager::StorageKey), *_gameRoutineRunner, *_properties, *_popupManager, *_playerLevel,
      *_tutorialIntermediary);
  _specialDealsManagerPort = std::make_unique<StoreSpecialDealsManager>(*_specialDealsManager);
  // The entrance's styles, shown on the current island's entrance; none is sold, so the store is
  // not among its arguments.
  _zooEntranceStylesManager = std::make_unique<buildings::ZooEntranceStylesManager>(
      child(ZooEntranceStylesManagerStorageKey), _properties->ZooEntranceStylesProperties(), *_islandsManager);
  // The tutorials; a new game starts the introduction here, and the intermediary answers for the
  // manager from now on.
  _tutorialEventDirector = std::make_unique<events::TutorialEventDirector>(*_eventDirector);
  const tutorials::TutorialCatalogue tutorialCatalogue =
      GameTutorialCatalogue(*_aboutYouData, *_gameState, *_storyChaptersManager, *_breedingManager,
                            *_tutorialEventDirector);
  host::EngineLog::Log(DescribeTutorialCatalogue(tutorialCatalogue));
  _tutorialManager = std::make_unique<tutorials::TutorialManager>(
      child(std::string(tutorials::TutorialManager::StorageKey).c_str()),
      tutorials::TutorialManagerServices{_properties->FeatureFlagProperties(), *_interstitialAdsManager, *_islandsManager,
                                         *_popupManager, *_gameStats, *_gameState, *_dialogManager,
                                         *_breedingManager, *_tutorialEventDirector},
      tutorialCatalogue);
  _tutorialManagerPopupsPort = std::make_unique<root::TutorialManagerPopupsPort>(*_tutorialManager);
  _tutorialIntermediary->SetTutorialManager(&_tutorialManager->Intermediary());
  // The rating question, qualified by the game API's server properties.
  _ratingRequester = std::make_unique<device::RatingRequester>(
      child(RatingRequesterStorageKey), _webService, *_popupManager, *_gameState, _properties->FeatureFlagProperties(),
      _properties->RatingRequesterProperties(), *_tutorialIntermediary);
  // The update check, once the critical processes and the popup queue exist.
  _updateCheckManager = std::make_unique<app::UpdateCheckManager>(child(UpdateCheckManagerStorageKey),
                                                                  *_gameRoutineRunner, *_criticalProcesses,
                                                                  *_popupManager);
  // The game's own question before the platform's notification prompt, asked at a free card pack.
  _localNotificationPermissionRequester = std::make_unique<device::notifications::LocalNotificationPermissionRequester>(
      child(LocalNotificationPermissionRequesterStorageKey), *_localNotificationManager, *_popupManager,
      *_dailyBonusManager, *_cardPackManager);
  // The pre-registration reward, claimed through the receive-reward popup.
  _preRegistrationManager = std::make_unique<economy::PreRegistrationManager>(
      child(PreRegistrationRewardStorageKey), *_properties, *_popupManager);
  // Content packs bought in the store, granted through the gift box and the receive-reward popup.
  _contentPackProductConsumer = std::make_unique<events::ContentPackProductConsumer>(*_properties, *_popupManager);
  // Every bought product goes to the first of these that takes it; the purchase flow confirms a
  // purchase to billing only once the save that records its grant is written.
  _productConsumers = std::make_unique<shop::ProductConsumers>(std::vector<economy::IProductConsumer*>{
      _cardPackManager.get(),
      _shopManager.get(),
      _specialDealsManager.get(),
      _craneManager.get(),
      _contentPackProductConsumer.get(),
      _preRegistrationManager.get(),
      _eventProductConsumer.get(),
  });
  _gameSaver = std::make_unique<StorageGameSaver>(storageController);
  _purchaseHandler = std::make_unique<shop::PurchaseHandler>(*_iapStore, *_productConsumers, *_gameStats, *_gameSaver);
  _gameSaver->Watch(*_purchaseHandler);
  _storePurchaseEvents->Watch(*_purchaseHandler);
  _storePurchases = std::make_unique<StorePurchases>(*_purchaseHandler);
  // The online and offline time, credited to the game state.
  _networkStateTracker = std::make_unique<app::NetworkStateTracker>(*_gameRoutineRunner, *_gameState);
  // The session length, into the statistics.
  _sessionLengthTracker = std::make_unique<economy::SessionLengthTracker>(*_gameStats);
  // The active gameplay mode, following the current island's build mode.
  _gameplayModeManager = std::make_unique<buildings::GameplayModeManager>(*_islandsManager);
  // The feedback sender, on the popup queue and the routine runner.
  _feedbackSubmitter = std::make_unique<app::FeedbackSubmitter>(*_popupManager, *_gameRoutineRunner);
  // The HUD video button's offers on the first budget, each collected reward saved at once. The
  // cross-promotion popup's scheduler, on the
  // server's package and the time since the current scene loaded.
  _hudVideoButtonManager = std::make_unique<ads::HUDVideoButtonManager>(
      child(ads::HUDVideoButtonManager::StorageKey), _properties->HUDVideoButtonProperties(),
      ads::HUDVideoButtonOffer::Services{*_videoAds1Manager, *_popupManager, *_properties, [this] { SaveRewardNow(); }},
      *_gameState, *_gameRoutineRunner, _properties->FeatureFlagProperties());
  _sceneLoadClock = std::make_unique<ads::SceneLoadClock>();
  _crossPromoPopupScheduler = std::make_unique<ads::CrossPromoPopupScheduler>(
      child(CrossPromoStorageKey), *_popupManager, *_gameState, &zodurod.GameServer().CrossPromo(),
      _properties->CrossPromoProperties(), *_tutorialIntermediary,
      [clock = _sceneLoadClock.get()] { return clock->TimeSinceLevelLoad(); });
  // The running boosts, restored last: a boost's action reaches the current island's facilities.
  _boostsManager = std::make_unique<economy::BoostsManager>(child(BoostsManagerStorageKey), *_gameRoutineRunner,
                                                            *_islandsManager, *_eventRoster);

  // Once every manager exists: the live events get their services, the director's first; then
  // the organizers re-bind to their restored events before those events start their own timers.
  // The content comes from the CDN's client when the program has one; offline, none comes.
  events::RequestableAssets* requestableAssets = zodurod.RequestableAssets();
  if (requestableAssets == nullptr) {
    _requestableAssets = std::make_unique<UnavailableRequestableAssets>();
    requestableAssets = _requestableAssets.get();
  }
  _remoteCurrencyArt = std::make_unique<RemoteCurrencyArt>();
  _eventDirector->ResolveDependencies(events::EventDirector::EventDependencies{
      .RoutineRunner = _gameRoutineRunner.get(),
      .RequestableAssets = requestableAssets,
      .PopupManager = _popupManager.get(),
      .GameState = _gameState.get(),
      .GameStats = _gameStats.get(),
      .BuildingWarehouseManager = _buildingWarehouseManager.get(),
      .Properties = _properties.get(),
      .IslandsManager = _islandsManager.get(),
      .Store = _iapStore.get(),
      .ActionBasedEventRewardSpawner = _actionBasedEventRewardSpawner.get(),
      .BoostsManager = _boostsManager.get(),
      .EventVideoAdsManager = _videoAds1Manager.get(),
      .RewardDistributor = _rewardDistributor.get(),
      .RemoteCurrencyArt = _remoteCurrencyArt.get(),
      .QuestFactory = _questFactory.get(),
  });
  _eventRoster->ResolveDependencies(events::EventOrganizerDependencies{
      .EventDirector = _eventDirector.get(),
      .EventRoster = _eventRoster.get(),
      .RoutineRunner = _gameRoutineRunner.get(),
      .TutorialIntermediary = _tutorialIntermediary.get(),
      .PopupManager = _popupManager.get(),
      .GameState = _gameState.get(),
      .GameStats = _gameStats.get(),
      .RequestableAssets = requestableAssets,
      .NotificationManager = _localNotificationManager.get(),
      .AllEventsProperties = &_properties->AllEventsProperties(),
      .IslandsManager = _islandsManager.get(),
      .FeatureFlagProperties = &_properties->FeatureFlagProperties(),
      .BuildingPropertiesList = &_properties->BuildingPropertiesList(),
      .NotificationTiming = _dailyFirstAppOpenTracker.get(),
  });
  _eventRoster->Initialize();
  _eventDirector->Initialize();
  _eventQuerier->Initialize(_iapStore.get());
  // A pull that finished before the game existed is acted on too.
  _pullRequestSubscription = host::EventSubscription<const WebService::PropertyMap&>(
      _webService.PullRequestCompletedEvent, {this, &Game::OnPullRequestCompleted});
  OnPullRequestCompleted(_webService.Properties());
}

Game::~Game() {
  // Row 48's port listens to the purchase flow of row 69, which goes first.
  if (_storePurchaseEvents) _storePurchaseEvents->Release();
  // The intermediary outlives the tutorial manager, which it must not answer for once gone.
  if (_tutorialIntermediary) _tutorialIntermediary->SetTutorialManager(nullptr);
  // The intermediary is built first and outlives the dialog manager.
  if (_dialogIntermediary) _dialogIntermediary->SetDialogManager(nullptr);
}

void Game::LogDialogAssets() {
  const ui::DialogSettingsAssetCollection* dialogs = ui::DialogSettingsAssetCollection::Instance();
  if (dialogs == nullptr) {
    host::EngineLog::Warning("[Game]: No dialog assets are registered; every dialog ends at once.");
    return;
  }
  std::string names;
  for (const auto& entry : dialogs->Assets()) names.append(names.empty() ? "" : ", ").append(entry.Key());
  host::EngineLog::Log("[Game]: Loaded " + std::to_string(dialogs->Assets().size()) + " dialog assets (" + names + ").");
}

void Game::OnPullRequestCompleted(const WebService::PropertyMap& serverProperties) {
  auto found = serverProperties.find(UpdateAvailableServerKey);
  if (found == serverProperties.end()) return;
  bool updateAvailable = false;
  if (foundation::ParsingUtility::TryParseBool(host::Cultures::Trim(found->second), updateAvailable) &&
      updateAvailable) {
    _gameState->ShowUpdate();
  }
}

void Game::SetAdProviderGroupsForTesting(AdProviderGroups groups) { TestGroupsSlot() = std::move(groups); }

void Game::DeliverPendingPurchases() { _purchaseHandler->DeliverPendingPurchases(); }

void Game::Serialize() {
  // 1
  _storage.Set(FirstVersionKey, _firstVersion.Serialize());
  _storage.Set(NewGameBuildNumberKey, _newGameBuildNumber);
  // 2
  _storage.Set(LocalNotificationManagerStorageKey, _localNotificationManager->Serialize());
  // 3
  _storage.Set(ads::VideoAds1Manager::StorageKey, _videoAds1Manager->Serialize());
  _storage.Set(ads::VideoAds2Manager::StorageKey, _videoAds2Manager->Serialize());
  _storage.Set(ads::VideoAds3Manager::StorageKey, _videoAds3Manager->Serialize());
  _storage.Set(ads::RewardedInterstitialAdsManager::StorageKey, _rewardedInterstitialAdsManager->Serialize());
  _storage.Set(ads::AppOpenAdsManager::StorageKey, _appOpenAdsManager->Serialize());
  _storage.Set(ads::InterstitialAdsManager::StorageKey, _interstitialAdsManager->Serialize());
  // 4
  _storage.Set(CrossPromoStorageKey, _crossPromoPopupScheduler->Serialize());
  // 5, with the reward queue right after the statistics: it is kept with the game, or every reward
  //   queued and not yet handed out would be lost at the next start
  _storage.Set(TimingStorageKey, persistence::WriteTimingRecord(_timing->Serialize(), _timingStorage));
  _storage.Set(GameStateStorageKey, _gameState->Serialize());
  _storage.Set(GameStatsStorageKey, _gameStats->Serialize());
  _storage.Set(RewardDistributorStorageKey, _rewardDistributor->Serialize());
  _storage.Set(ads::HUDVideoButtonManager::StorageKey, _hudVideoButtonManager->Serialize());
  // 6
  _storage.Set(ExpansionCostManagerStorageKey, _expansionCostManager->Serialize());
  _storage.Set(IAPStoreStorageKey, _iapStore->Serialize());
  _storage.Set(CraneManagerStorageKey, _craneManager->Serialize());
  _storage.Set(HelicopterManagerStorageKey, _helicopterManager->Serialize());
  //   BuildingWarehouseManager
  _storage.Set(BuildingWarehouseManagerStorageKey, _buildingWarehouseManager->Serialize());
  _buildingsManager->Serialize();
  _cardPackManager->Serialize();
  _cardsManager->Serialize();
  _islandsManager->Serialize();
  //   VIPGameManager
  _storage.Set(ServerGiftsStorageKey, _serverGifts->Serialize());
  _storage.Set(DailyBonusManagerStorageKey, _dailyBonusManager->Serialize());
  _storage.Set(quests::QuestsManager::StorageKey, _questsManager->Serialize());
  _storyChaptersManager->Serialize();
  _storage.Set(shop::SpecialDealsManager::StorageKey, _specialDealsManager->Serialize());
  _storage.Set(ZooEntranceStylesManagerStorageKey, _zooEntranceStylesManager->Serialize());
  _storage.Set(AntiAliasingPerformanceListenerStorageKey, _antiAliasingPerformanceListener->Serialize());
  _storage.Set(ComeBackNotificationsManagerStorageKey, _comeBackNotificationsManager->Serialize());
  _storage.Set(RatingRequesterStorageKey, _ratingRequester->Serialize());
  _storage.Set(AboutYouDataStorageKey, _aboutYouData->Serialize());
  _storage.Set(StartingCurrenciesManagerStorageKey, _startingCurrenciesManager->Serialize());
  _storage.Set(GameEventSequenceManagerStorageKey, _gameEventSequenceManager->Serialize());
  _storage.Set(analytics::DeviceAnalytics::StorageKey, _deviceAnalytics->Serialize());
  _storage.Set(UpdateCheckManagerStorageKey, _updateCheckManager->Serialize());
  _storage.Set(LocalNotificationPermissionRequesterStorageKey, _localNotificationPermissionRequester->Serialize());
  _storage.Set(TutorialIntermediaryStorageKey, _tutorialIntermediary->Serialize());
  _storage.Set(DailyFirstAppOpenTrackerStorageKey, _dailyFirstAppOpenTracker->Serialize());
  _breedingManager->Serialize();
  _storage.Set(ads::MovieTheaterManager::StorageKey, _movieTheaterManager->Serialize());
  _storage.Set(PreRegistrationRewardStorageKey, _preRegistrationManager->Serialize());
  _storage.Set(ads::GiftShopManager::StorageKey, _giftShopManager->Serialize());
  _storage.Set(DeepLinkingManagerStorageKey, _deepLinkingManager->Serialize());
  // 7
  _storage.Set(EventRosterStorageKey, _eventRoster->Serialize());
  _storage.Set(EventDirectorStorageKey, _eventDirector->Serialize());
  // 8
  _boostsManager->Serialize();
}

void Game::ApplicationPaused(bool paused) {
  // 1
  _adProviderPool->ApplicationPaused(paused);
  if (paused) {
    // 2
    _engagementTracker->SendEngagementEvent();
    _localNotificationManager->TryScheduleNotifications();
  } else {
    // 3
    _engagementTracker->ResetLastEventSentTime();
    _localNotificationManager->CancelNotifications();
    _comeBackNotificationsManager->GiveEarnedRewards();
  }
  // 4
  _networkStateTracker->ApplicationPause(paused);
}

void Game::ApplicationQuit() {
  _engagementTracker->SendEngagementEvent();
  _localNotificationManager->TryScheduleNotifications();
  _networkStateTracker->ApplicationQuit();
}

void Game::SaveRewardNow() {
  if (_gameSaver && !_released) _gameSaver->SaveNow();
}

void Game::Release() {
  if (_released) return;
  _released = true;
  // 1: every routine of the game stops
  _gameRoutineRunner->Release();
  // 2
  _serverGifts->Release();
  _adProviderPool->Release();
  _ratingRequester->Release();
  _interstitialAdsManager->Release();
  _appOpenAdsManager->Release();
  _islandsManager->Release();
  _gameEventSequenceManager->Release();
  _vipGameManager->Release();
  _updateCheckManager->Release();
  _storageWarningHandler->Release();
  _cardPackManager->Release();
  _shopManager->Release();
  _shopEvents->Release();
  _gameplayModeManager->Release();
  _movieTheaterManager->Release();
  _zooEntranceStylesManager->Release();
  // The queries let go of the director and the roster before those release their elements.
  _eventQuerier->Release();
  _eventDirector->Release();
  _eventRoster->Release();
  _dailyBonusManager->Release();
  _specialDealsManager->Release();
  _hudVideoButtonManager->Release();
  _crossPromoPopupScheduler->Release();
  _timing->Release();
  _socialLoginManager->Release();
  _deepLinkingManager->Release();
  //   then the breeding slots' routines and events, which would otherwise outlive the islands they
  //   watch
  _breedingManager->Release();
  // 3
  _pullRequestSubscription.Reset();
  _gameSaver->Release();
  _storePurchaseEvents->Release();
}

}  // namespace fernwake::root
