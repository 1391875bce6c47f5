#include "root/game.h"

#include <utility>

#include "app/device/device.h"
#include "app/device/record_reads.h"
#include "app/popups/reward_popup_requests.h"
#include "root/zodurod.h"
#include "app/sdk/firebase_manager.h"
#include "app/telemetry/telemetry.h"
#include "foundation/general/parsing_utility.h"
#include "host/core/log.h"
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

  // The versions first: the analytics user property of the new-game build is set before any
  // manager can send an event.
  _firstVersion = ReadFirstVersion(_storage);
  _newGameBuildNumber = records::Read<int32_t>(_storage, NewGameBuildNumberKey, DefaultNewGameBuildNumber, Owner);
  UserProperties::SetNewGameBuildNumber(_newGameBuildNumber);
  // The stand-ins for the tutorial and dialog managers, which are built late: every manager
  // before them holds these instead.
  _tutorialIntermediary = std::make_unique<TutorialIntermediary>(child(TutorialIntermediaryStorageKey));
  _dialogIntermediary = std::make_unique<DialogIntermediary>();
  // The routine runner and the balance data (with the servers' overrides): nearly every manager
  // after this takes one or both.
  _gameRoutineRunner = std::make_unique<foundation::RoutineRunner>(GameRoutineRunnerName);
  _properties = std::make_unique<app::Properties>(zodurod.GameServer().PropertyOverrideProviders());
  // Here the live events join (EventDirector, EventRoster, EventQuerier, the live-ops client and
  // the event product consumer): the timing below asks the querier.
  // The reward queue, restored before anything can queue a reward.
  _rewardDistributor = std::make_unique<economy::RewardDistributor>(
      child(RewardDistributorStorageKey), _properties->BuildingPropertiesList(), _properties->WalkerPropertiesList());
  // The game clock (no event querier until the live events land): the performance listener, the
  // step log and every timed manager after it read it.
  _timingStorage = child(TimingStorageKey);
  _timing = std::make_unique<foundation::Timing>(persistence::ReadTimingRecord(_timingStorage), nullptr);
  // Here the DailyFirstAppOpenTracker joins (device integration).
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
  // Here the SocialLoginManager and DeepLinkingManager join (backend, device integration).
  // The crane pool. No store exists until the shop lands: the pool reads one that has not been
  // initialised, so no crane product is offered.
  host::EngineLog::Log("[Game]: No store exists in this build; no store product is offered.");
  _uninitializedStore = std::make_unique<island::UninitializedIAPStore>();
  _craneManager = std::make_unique<island::CraneManager>(child(CraneManagerStorageKey), *_timing, *_popupManager,
                                                         *_gameEventSequenceManager, device.LocalAbTestManager(),
                                                         *_properties, *_uninitializedStore);
  // The delivery helicopter's pool.
  _helicopterManager = std::make_unique<buildings::HelicopterManager>(child(HelicopterManagerStorageKey), *_timing);
  // Here the action-based event reward spawner joins (live events).
  // The storage warnings, shown through the popup queue.
  _persistencePopups = std::make_unique<app::PersistencePopups>(*_popupManager);
  _storageWarningHandler = std::make_unique<persistence::StorageWarningHandler>(*_persistencePopups, storageController);
  // Here the LocalNotificationManager, the AdProviderPool and the ad budgets join (device
  // integration, ads); until then the third video budget is the absent one, which the starting
  // currencies below need.
  _absentVideoAds3Budget = std::make_unique<AbsentVideoAdsManager>();
  // The starting currencies, on the game state and the video budget; a new game that has not
  // collected them asks for their popup now.
  _startingCurrenciesManager = std::make_unique<economy::StartingCurrenciesManager>(
      child(StartingCurrenciesManagerStorageKey), *_gameState, *_absentVideoAds3Budget, *_gameEventSequenceManager,
      _properties->StartingCurrenciesProperties(), device.LocalAbTestManager());
  if (!_startingCurrenciesManager->HasCollectedAllCurrencies()) {
    _popupManager->RequestSinglePopup(std::make_shared<StartingCurrenciesPopupRequest>());
  }
  // Here the MovieTheaterManager, GiftShopManager, the grid tiles and the BuildingWarehouseManager
  // join (ads, buildings).
  // The expansion prices, before the islands that buy land.
  _expansionCostManager = std::make_unique<island::ExpansionRequirementManager>(
      child(ExpansionCostManagerStorageKey), _properties->ExpansionRequirementProperties());
  // Here the later subsystems join, from the VIPGameManager to the DeviceAnalytics (the islands,
  // shop, cards, dialogs, quests, ...); the DailyBonusManager and ServerGifts join with the
  // SpecialRewardDistributor, which needs the islands.
  // The engagement tracker, on the routine runner.
  _engagementTracker = std::make_unique<app::EngagementTracker>(*_gameRoutineRunner);
  // Here the BreedingManager, SpecialDealsManager, ZooEntranceStylesManager, TutorialManager and
  // RatingRequester join.
  // The update check, once the critical processes and the popup queue exist.
  _updateCheckManager = std::make_unique<app::UpdateCheckManager>(child(UpdateCheckManagerStorageKey),
                                                                  *_gameRoutineRunner, *_criticalProcesses,
                                                                  *_popupManager);
  // Here the notification permission requester, the PreRegistrationManager (with the
  // SpecialRewardDistributor) and the product consumers join.
  // The online and offline time, credited to the game state.
  _networkStateTracker = std::make_unique<app::NetworkStateTracker>(*_gameRoutineRunner, *_gameState);
  // The session length, into the statistics.
  _sessionLengthTracker = std::make_unique<economy::SessionLengthTracker>(*_gameStats);
  // Here the GameplayModeManager joins (buildings).
  // The feedback sender, on the popup queue and the routine runner.
  _feedbackSubmitter = std::make_unique<app::FeedbackSubmitter>(*_popupManager, *_gameRoutineRunner);
  // Here the HUDVideoButtonManager, CrossPromoPopupScheduler and BoostsManager join.

  // Once every manager exists: the live events get their dependencies and are initialised here
  // when they land. Then a pull that finished before the game existed is acted on too.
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
  // 6
  _storage.Set(ExpansionCostManagerStorageKey, _expansionCostManager->Serialize());
  _storage.Set(CraneManagerStorageKey, _craneManager->Serialize());
  _storage.Set(HelicopterManagerStorageKey, _helicopterManager->Serialize());
  //   BuildingWarehouseManager,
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
