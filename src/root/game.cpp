#include "root/game.h"

#include <utility>

#include "app/device/device.h"
#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "root/zodurod.h"
#include "app/sdk/firebase_manager.h"
#include "app/telemetry/telemetry.h"
#include "foundation/general/parsing_utility.h"
#include "host/text/culture.h"
#include "persistence/clock/time_storage.h"
#include "persistence/storage/storage_controller.h"

namespace fernwake::root {
using namespace app;

namespace {

constexpr const char* Owner = "Game";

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

  // 1
  _firstVersion = ReadFirstVersion(_storage);
  // 2
  _newGameBuildNumber = records::Read<int32_t>(_storage, NewGameBuildNumberKey, DefaultNewGameBuildNumber, Owner);
  UserProperties::SetNewGameBuildNumber(_newGameBuildNumber);
  // 3
  _tutorialIntermediary = std::make_unique<TutorialIntermediary>(child(TutorialIntermediaryStorageKey));
  // 4
  _dialogIntermediary = std::make_unique<DialogIntermediary>();
  // 5
  _gameRoutineRunner = std::make_unique<foundation::RoutineRunner>(GameRoutineRunnerName);
  // 6
  _properties = std::make_unique<app::Properties>(zodurod.GameServer().PropertyOverrideProviders());
  // 7 to 11: live events framework
  // 12
  _rewardDistributor = std::make_unique<economy::RewardDistributor>(
      child(RewardDistributorStorageKey), _properties->BuildingPropertiesList(), _properties->WalkerPropertiesList());
  // 13 (no event querier until the live events land)
  _timingStorage = child(TimingStorageKey);
  _timing = std::make_unique<foundation::Timing>(persistence::ReadTimingRecord(_timingStorage), nullptr);
  // 14: device integration
  // 15
  _performanceMonitor = std::make_unique<app::PerformanceMonitor>(_properties->PerformanceMonitorProperties());
  // 16
  _antiAliasingPerformanceListener =
      std::make_unique<PerformanceListener>(child(AntiAliasingPerformanceListenerStorageKey), *_timing);
  _performanceMonitor->RegisterPerformanceListener(*_antiAliasingPerformanceListener);
  // 17
  _criticalProcesses = std::make_unique<app::CriticalProcesses>();
  // 18
  _popupManager = std::make_unique<app::PopupManager>(*_dialogIntermediary, &FirebaseManager::MessagingPopupRequest());
  // 19 (the user key is the friend code)
  _gameEventSequenceManager = std::make_unique<app::GameEventSequenceManager>(
      child(GameEventSequenceManagerStorageKey), *_timing, _properties->GameEventSequenceProperties(),
      *_gameRoutineRunner, user.UserKey());
  // 20
  _aboutYouData = std::make_unique<app::AboutYouData>(child(AboutYouDataStorageKey), *_gameEventSequenceManager, user);
  // 21
  _gameStats = std::make_unique<economy::GameStats>(
      child(GameStatsStorageKey),
      economy::CurrencyAnalyticsSettings::From(user, _properties->AnalyticsProperties()),
      economy::CardRecords::From(*_properties));
  // 22
  _gameState = std::make_unique<economy::GameState>(
      child(GameStateStorageKey), _properties->MultiplierProperties(), *_popupManager, *_gameRoutineRunner,
      _properties->GameStateProperties(), *_gameEventSequenceManager, *_gameStats, _properties->BalanceCurrencies());
  // 23 to 27: backend, device integration, islands, buildings, live events
  // 28
  _persistencePopups = std::make_unique<app::PersistencePopups>(*_popupManager);
  _storageWarningHandler = std::make_unique<persistence::StorageWarningHandler>(*_persistencePopups, storageController);
  // 29 to 35: device integration, ads
  _absentVideoAds3Budget = std::make_unique<AbsentVideoAdsManager>();
  // 36
  _startingCurrenciesManager = std::make_unique<economy::StartingCurrenciesManager>(
      child(StartingCurrenciesManagerStorageKey), *_gameState, *_absentVideoAds3Budget, *_gameEventSequenceManager,
      _properties->StartingCurrenciesProperties(), device.LocalAbTestManager());
  if (!_startingCurrenciesManager->HasCollectedAllCurrencies()) {
    _popupManager->RequestSinglePopup(std::make_shared<StartingCurrenciesPopupRequest>());
  }
  // 37 to 58: later subsystems; 45 and 56 join with 57
  // 59
  _engagementTracker = std::make_unique<app::EngagementTracker>(*_gameRoutineRunner);
  // 60 to 64: later subsystems
  // 65
  _updateCheckManager = std::make_unique<app::UpdateCheckManager>(child(UpdateCheckManagerStorageKey),
                                                                  *_gameRoutineRunner, *_criticalProcesses,
                                                                  *_popupManager);
  // 66 to 69: later subsystems; 67 joins with 57
  // 70
  _networkStateTracker = std::make_unique<app::NetworkStateTracker>(*_gameRoutineRunner, *_gameState);
  // 71
  _sessionLengthTracker = std::make_unique<economy::SessionLengthTracker>(*_gameStats);
  // 72 to 76: later subsystems

  // Second phase. Steps 1 to 4 wire the live events, which have not landed.
  // 5: a pull that finished before the game existed is acted on too.
  _pullRequestSubscription = host::EventSubscription<const WebService::PropertyMap&>(
      _webService.PullRequestCompletedEvent, {this, &Game::OnPullRequestCompleted});
  OnPullRequestCompleted(_webService.Properties());
}

Game::~Game() = default;

void Game::OnPullRequestCompleted(const WebService::PropertyMap& serverProperties) {
  auto found = serverProperties.find(UpdateAvailableServerKey);
  if (found == serverProperties.end()) return;
  bool updateAvailable = false;
  if (foundation::ParsingUtility::TryParseBool(host::Cultures::Trim(found->second), updateAvailable) &&
      updateAvailable) {
    _gameState->ShowUpdate();
  }
}

void Game::Serialize() {
  // 1
  _storage.Set(FirstVersionKey, _firstVersion.Serialize());
  _storage.Set(NewGameBuildNumberKey, _newGameBuildNumber);
  // 2 LocalNotificationManager
  // 3 VideoAds1Manager, VideoAds2Manager, VideoAds3Manager, RewardedInterstitialManager,
  //   AppOpenAdsManager, InterstitialAdsManager
  // 4 CrossPromoPopupScheduler
  // 5, with the reward queue right after the statistics: it is kept with the game, or every reward
  //   queued and not yet handed out would be lost at the next start
  _storage.Set(TimingStorageKey, persistence::WriteTimingRecord(_timing->Serialize(), _timingStorage));
  _storage.Set(GameStateStorageKey, _gameState->Serialize());
  _storage.Set(GameStatsStorageKey, _gameStats->Serialize());
  _storage.Set(RewardDistributorStorageKey, _rewardDistributor->Serialize());
  //   HUDVideoButtonManager under "HUDVideoManager"
  // 6 ExpansionCostManager, CraneManager, HelicopterManager, BuildingWarehouseManager,
  //   BuildingsManager, CardPackManager, CardsManager, IslandsManager, VIPGameManager, ServerGifts,
  //   DailyBonusManager, QuestsManager, StoryChaptersManager, SpecialDealsManager,
  //   ZooEntranceStylesManager
  _storage.Set(AntiAliasingPerformanceListenerStorageKey, _antiAliasingPerformanceListener->Serialize());
  //   ComeBackNotificationsManager, RatingRequester
  _storage.Set(AboutYouDataStorageKey, _aboutYouData->Serialize());
  _storage.Set(StartingCurrenciesManagerStorageKey, _startingCurrenciesManager->Serialize());
  _storage.Set(GameEventSequenceManagerStorageKey, _gameEventSequenceManager->Serialize());
  //   DeviceAnalytics
  _storage.Set(UpdateCheckManagerStorageKey, _updateCheckManager->Serialize());
  //   LocalNotificationPermissionRequester
  _storage.Set(TutorialIntermediaryStorageKey, _tutorialIntermediary->Serialize());
  //   DailyFirstAppOpenTracker, BreedingManager, MovieTheaterManager, PreRegistrationManager,
  //   GiftShopManager, DeepLinkingManager
  // 7 EventRoster under "EventRoster", then EventDirector under "EventDirector"
  // 8 BoostsManager
}

void Game::ApplicationPaused(bool paused) {
  // 1 AdProviderPool.ApplicationPaused
  if (paused) {
    // 2
    _engagementTracker->SendEngagementEvent();
    //   LocalNotificationManager.TryScheduleNotifications
  } else {
    // 3
    _engagementTracker->ResetLastEventSentTime();
    //   LocalNotificationManager.CancelNotifications, ComeBackNotificationsManager.GiveEarnedRewards
  }
  // 4
  _networkStateTracker->ApplicationPause(paused);
}

void Game::ApplicationQuit() {
  _engagementTracker->SendEngagementEvent();
  // LocalNotificationManager.TryScheduleNotifications
  _networkStateTracker->ApplicationQuit();
}

void Game::Release() {
  if (_released) return;
  _released = true;
  // 1: every routine of the game stops
  _gameRoutineRunner->Release();
  // 2 ServerGifts, AdProviderPool, RatingRequester, InterstitialAdsManager, AppOpenAdsManager,
  //   IslandsManager
  _gameEventSequenceManager->Release();
  //   VIPGameManager
  _updateCheckManager->Release();
  _storageWarningHandler->Release();
  //   CardPackManager, ShopManager, GameplayModeManager, MovieTheaterManager,
  //   ZooEntranceStylesManager, EventDirector, EventRoster, DailyBonusManager,
  //   CrossPromoPopupScheduler
  _timing->Release();
  //   SocialLoginManager, DeepLinkingManager
  // 3
  _pullRequestSubscription.Reset();
}

}  // namespace fernwake::root
