/*
 * Separates the game code that reports something from the code that sends it. Each group of
 * reports comes as a pair: a pure virtual interface, and a class of static functions with matching
 * signatures for the game to call. Each facade has its own Install, so one group can get another
 * implementation while the rest keep theirs. TelemetryRecorder derives from all the interfaces, so
 * a single object can stand behind every facade, and it describes a call as a TelemetryCall whose
 * arguments are texts. Data flows outward, except for the user key that ExceptionReporter returns
 * and the routine that AdjustManager hands back.
 */
#pragma once
// The telemetry the shell sends: analytics events, user properties, attribution, error-report
// metadata, the exception reporter and the screen-view stack. The
// analytics subsystem implements these interfaces and installs its implementations; until it
// does, one recorder stands behind every facade: it writes each call to the engine log and keeps
// it, so tests can read what was sent. Telemetry never changes what the game does.
//
// Main thread only, like every caller.

#include <cstddef>
#include <deque>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/currency/currency.h"
#include "app/shop/store_purchase.h"
#include "foundation/text/enum_types.h"
#include "host/routines/routine.h"

namespace fernwake::app {

// A declaration is enough because this header only takes the type by reference; code that builds a
// DeviceInfo or reads its members needs the full definition. The functions named DeviceInfo
// further down hide the class name inside their own classes, which is why their parameter is
// spelled app::DeviceInfo. Dropping the qualifier there would make the name mean the function.
class DeviceInfo;

// The functions are all pure virtual, so a class that leaves one out stays abstract and cannot be
// created or installed. Arguments passed by reference belong to the caller and may be temporaries:
// an implementation that sends later, or on another thread, has to copy what it needs before it
// returns.
class IAnalytics {
 public:
  // Virtual, so that deleting an implementation through a pointer to its interface runs the
  // implementation's own destructor. The other interfaces here do the same.
  virtual ~IAnalytics() = default;
  virtual void DeviceUUID(const std::string& id) = 0;                         // event "device_uuid"
  virtual void UUID(const std::string& id) = 0;                               // event "uuid"
  virtual void DeviceInfo(const app::DeviceInfo& info) = 0;                   // event "device_info"
  virtual void SendAndroidInstallReferrerEvent(const std::string& referrer) = 0;  // "android_set_install_referrer"
  // The unit is milliseconds, while SetTrackedTimeUserProperties takes seconds and LevelUp takes
  // minutes. All three are plain integers, so a value in the wrong unit compiles without a word.
  virtual void Engagement(int64_t milliseconds) = 0;                          // event "tq_engagement"

  // The statistics' reports: a change of a counter is sent as its delta and its new absolute value.
  virtual void LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) = 0;
  // The amount and the total are neighbouring 64-bit integers, and the two flags are neighbouring
  // bools, so a swapped pair still compiles. No parameter has a default: each caller states both
  // flags itself.
  virtual void EarnVirtualCurrency(const std::string& currency, foundation::CurrenciesEarnedReason reason, int64_t amount,
                                   int64_t currentTotal, bool toFirebase, bool toOrvik) = 0;
  // Narrower than the earning report: it carries no running total and only one flag. Its reason is
  // a different enum type, so an earning reason cannot be passed here by mistake if both are
  // scoped enums.
  virtual void SpendVirtualCurrency(const std::string& currency, foundation::CurrenciesSpentReason reason, int64_t amount,
                                    bool toFirebase) = 0;
  // A counter that goes from 4 to 5 is reported with delta 1 and absolute 5. Since absolute is the
  // value after the change, the counter has to be updated before this is called, or the new value
  // computed first.
  virtual void QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute) = 0;
  // Besides the counter pair this carries the quest's target and its reward. The target is 64 bits
  // wide while the counters are 32, so narrowing it on the way to a sender could lose large
  // values.
  virtual void QuestCompleted(const std::string& quest, int64_t target, const Currency& reward, int32_t delta,
                              int32_t absolute) = 0;
  virtual void QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute) = 0;
  // event "story_chapter_task_quest_completed" with "story_chapter_task_quest"
  virtual void StoryChapterTaskQuestCompleted(const std::string& quest) = 0;
  virtual void TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                               int32_t number, int32_t delta, int32_t absolute) = 0;
  virtual void TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                 int32_t number, int32_t delta, int32_t absolute) = 0;
  // Four 32-bit integers stand in a row: tutorial number, step, delta, absolute. The compiler
  // cannot tell them apart. A call ending in 3, 2, 1, 7 means tutorial 3, step 2, and a counter
  // that rose by 1 to 7.
  virtual void TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                   int32_t number, int32_t step, int32_t delta, int32_t absolute) = 0;
  virtual void TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                int32_t number, int32_t delta, int32_t absolute) = 0;
  // Stopped and quit are separate reports: this one belongs to a counter and carries its delta and
  // new value, while TutorialQuit has neither.
  virtual void TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                               int32_t number, int32_t delta, int32_t absolute) = 0;
  // event "tutorial_quit" with "type" (the type's name), "sequence_number" and "tutorial_number"
  virtual void TutorialQuit(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                            int32_t number) = 0;
  // events "event_started" and "event_completed" with the event's identifier and its type's name
  virtual void EventStarted(const std::string& identifier, const std::string& eventType) = 0;
  virtual void EventCompleted(const std::string& identifier, const std::string& eventType) = 0;
  // event "in_app_purchase", once a bought product was handed over
  virtual void IAPPaymentConfirmed(const StorePurchase& purchase) = 0;
  // events "hud_countdown_timer_show" and "hud_countdown_timer_clicked", without parameters
  virtual void HUDVideoButtonShown() = 0;
  virtual void HUDVideoButtonClicked() = 0;
  // "login" with the sign-in kind's member name, then "login_havrel" with it and the account id
  virtual void HavrelLogin(const std::string& method, const std::string& masterAccountId) = 0;
  virtual void GameCenterLogin(const std::string& id) = 0;       // "login_gamecenter", "id"
  virtual void GooglePlayGamesLogin(const std::string& id) = 0;  // "login_googleplaygames", "id"
};

// The ad events the ad statistics report (delta, new absolute value and, where known, the source).
class IAdAnalyticsEvents {
 public:
  // Ad reports are an interface of their own, so they can be redirected or recorded without
  // touching the general analytics events.
  virtual ~IAdAnalyticsEvents() = default;
  // The video, rewarded interstitial and app open ad reports share this one parameter list. The
  // function name alone tells the format and the outcome apart, so a copied call that keeps the
  // old name compiles and counts for the wrong ad.
  virtual void VideoOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void VideoWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void VideoCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void RewardedInterstitialOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void RewardedInterstitialWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void RewardedInterstitialCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void AppOpenAdOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void AppOpenAdWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  virtual void AppOpenAdCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) = 0;
  // The two plain interstitial reports have no source parameter, unlike the other counted ad
  // reports.
  virtual void InterstitialOpened(int32_t delta, int32_t absolute) = 0;
  // The only ad report that also takes an old value. It follows delta and absolute as a third
  // 32-bit integer, so the order has to be kept by hand.
  virtual void InterstitialWatched(int32_t delta, int32_t absolute, int32_t oldValue) = 0;
  // A shown ad's revenue, in millionths of the currency; the ad type by its member name.
  virtual void AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                              foundation::VideoSource source, foundation::SecondarySource secondarySource,
                              const std::string& adType) = 0;
  // Five strings follow the value, in the order currency, ad unit, adapter, ad source, ad type.
  // Here the ad source is a text, whereas the revenue report above takes the source as an enum
  // value.
  virtual void AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                           const std::string& adapter, const std::string& adSource, const std::string& adType) = 0;
  // Success and failure share this report, so a receiver has to look at the flag before it reads
  // anything into the message.
  virtual void AdLoadedEvent(bool success, const std::string& message) = 0;
  virtual void AdmobSmartSegmentationPredication() = 0;
};

// The story campaign's events, each with one parameter holding the identifier.
class IStoryChapterAnalytics {
 public:
  virtual ~IStoryChapterAnalytics() = default;
  virtual void StoryChapterStarted(const std::string& chapter) = 0;       // "story_chapter_started", "story_chapter"
  virtual void StoryChapterCompleted(const std::string& chapter) = 0;     // "story_chapter_completed"
  virtual void StoryChapterTaskStarted(const std::string& task) = 0;      // "story_chapter_task_started", "story_chapter_task"
  virtual void StoryChapterTaskCompleted(const std::string& task) = 0;    // "story_chapter_task_completed"
  // Only the start of a task quest is reported through this interface; its completion is
  // StoryChapterTaskQuestCompleted in IAnalytics. An implementation that wants both ends of a
  // quest has to be installed behind both facades.
  virtual void StoryChapterTaskQuestStarted(const std::string& quest) = 0;  // "story_chapter_task_quest_started"
};

// The special deals' events, each with the deal's identifier, price and original price identifiers.
class ISpecialDealAnalytics {
 public:
  virtual ~ISpecialDealAnalytics() = default;
  // The three strings are identifiers, not amounts, and come in the order deal, price, original
  // price. Swapping the last two compiles and would report the deal the wrong way round.
  virtual void SpecialDealStarted(const std::string& deal, const std::string& price, const std::string& originalPrice) = 0;    // "special_deal_started"
  virtual void SpecialDealExpired(const std::string& deal, const std::string& price, const std::string& originalPrice) = 0;    // "special_deal_expired"
  virtual void SpecialDealPurchased(const std::string& deal, const std::string& price, const std::string& originalPrice) = 0;  // "special_deal_purchased"
};

// "content_pack_purchased": a pack bought with game currency (the variant's key and the price paid)
// or as a store product (its game product name).
class IContentPackAnalytics {
 public:
  virtual ~IContentPackAnalytics() = default;
  // The two overloads are told apart by their argument count: identifier and cost for a purchase
  // with game currency, a single product name for a store purchase. A class that overrides just
  // one of them hides the other from calls made through that class, and stays abstract.
  virtual void ContentPackPurchased(const std::string& identifier, const Currency& cost) = 0;
  virtual void ContentPackPurchased(const std::string& iap) = 0;
};

// The milestone events' progress, their gold pass and their task quests: "event_milestone_completed",
// "event_milestone_reached", "gold_pass_purchased" and "event_milestones_event_task_quest_started",
// "…_completed" and "…_reward_claimed".
class IMilestonesEventAnalytics {
 public:
  virtual ~IMilestonesEventAnalytics() = default;
  virtual void EventMilestoneCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                       const std::string& milestone, bool lastChance) = 0;
  // The purchased count is 32 bits wide and the gold amount 64, but integers convert implicitly,
  // so the types do not guard against passing them in the wrong order.
  virtual void EventMilestoneReached(const std::string& eventIdentifier, const std::string& eventType,
                                     const std::string& milestone, int32_t purchasedCount, int64_t goldAmount) = 0;
  // The event identifier comes second here, after the product, while the other functions of this
  // interface take it first. Both are strings, so the usual order would compile and swap them.
  virtual void GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier) = 0;
  virtual void EventMilestonesEventTaskQuestStarted(const std::string& eventIdentifier, const std::string& eventType,
                                                    const std::string& quest) = 0;
  virtual void EventMilestonesEventTaskQuestCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                                      const std::string& quest) = 0;
  virtual void EventMilestonesEventTaskQuestRewardClaimed(const std::string& eventIdentifier,
                                                          const std::string& eventType, const std::string& quest) = 0;
};

// These calls set lasting values rather than report single happenings. ForceSetAllUserProperties
// passes no values, so an implementation needs its own way to get at the current ones, for
// instance by remembering what each setter was last given.
class IUserProperties {
 public:
  virtual ~IUserProperties() = default;
  // The value goes out as the install id, not as an account id; the account ids have their own
  // setters below. Adjust receives an install id through IAdjustManager::SetInstallId, which is a
  // different facade.
  virtual void SetUserId(const std::string& id) = 0;          // "install_id"
  virtual void SetTavrinId(const std::string& key) = 0;       // "tavrin_id"
  virtual void SetHavrelId(const std::string& id) = 0;        // "havrel_id"
  virtual void SetSaveGuid(const std::string& guid) = 0;      // "savegame_id"
  virtual void SetAdjustId(const std::string& id) = 0;        // "adjust_id"
  // A yes-or-no value under its own property, separate from SetCheaterFlag, which passes on a
  // number. Setting one says nothing about the other.
  virtual void SetCheaterDeveloperUser(bool developer) = 0;   // "developer"
  virtual void SetAdvertisersID(const std::string& id) = 0;   // "advertising_id"
  virtual void SetVendorID(const std::string& id) = 0;        // "vendor_id"
  // The game API's cheater value.
  virtual void SetCheaterFlag(int32_t cheaterFlag) = 0;
  // The A/B server's groups: the first under "abgroup_mab", the second and third under
  // "abgroup_mab_1" and "abgroup_mab_2"; more are logged as an error and not tracked.
  virtual void SetMABAbGroupUserProperty(const std::string& abGroups) = 0;
  // The two level setters take the same type and differ only in name; each feeds its own property.
  // Both take the level itself, not a change of it.
  virtual void SetLevel(int32_t level) = 0;      // "level"
  virtual void SetZooLevel(int32_t level) = 0;   // "zoo_level"
  // "time_online" and "time_offline", whole seconds.
  virtual void SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds) = 0;
  // "new_game_build_number": the build that started the running game.
  virtual void SetNewGameBuildNumber(int32_t buildNumber) = 0;
  // Sends every user property again (back from the background).
  virtual void ForceSetAllUserProperties() = 0;
};

// Attribution reports. LevelUp exists here as well as in IAnalytics, but with the level as its
// only argument. The different parameter lists let one class, such as the recorder, override both
// as overloads.
class IAdjustManager {
 public:
  virtual ~IAdjustManager() = default;
  virtual void SetInstallId(const std::string& installId) = 0;
  // Waits for the attribution id and data, then sets the matching user properties.
  virtual host::Routine SetAdjustUserPropertiesRoutine() = 0;
  virtual void LevelUp(int32_t level) = 0;
  // Takes a store product and its transaction id, where IAnalytics::IAPPaymentConfirmed takes a
  // whole StorePurchase. The two reports are separate steps of a purchase, one for its validation
  // and one for the handover of the product.
  virtual void IAPValidated(const FERNStoreProduct& product, const std::string& transactionId) = 0;
  // A shown ad's revenue, in millionths of the currency.
  virtual void AdMobVideoAdRevenue(int64_t value, const std::string& currency) = 0;
};

// Keys and values are both strings, so numbers and flags have to be turned into text by the
// caller, and a swapped pair is not caught by the compiler.
class ILogMetadata {
 public:
  virtual ~ILogMetadata() = default;
  // One metadata entry attached to error reports.
  virtual void SetUserMetadata(const std::string& key, const std::string& value) = 0;
};

// Exceptions arrive as a reference to std::exception, so catching by reference and passing that on
// keeps the derived type and its message. The reference need not outlive the caller's handler;
// whatever is needed later has to be copied out during the call.
class IExceptionReporter {
 public:
  virtual ~IExceptionReporter() = default;
  // Logs the warning "Handled exception occured: {0}" and reports "Handled exception: " and the
  // message; the app goes on.
  virtual void ReportExceptionWithoutExit(const std::exception& exception) = 0;
  // The user key the error reporter keeps; empty when unknown.
  virtual std::string UserKey() = 0;
  // The game API's user id (decimal) and user key (none when the answer had none) for error reports.
  virtual void SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey) = 0;
  // The install referrer for error reports.
  virtual void SetReferrer(const std::string& referrer) = 0;
};

// The names form a stack. With "Zoo" and then "Shop" on it, updating from "Shop" to "Quests"
// leaves "Zoo" and "Quests". An update without an old name is simply a push.
class IScreenView {
 public:
  virtual ~IScreenView() = default;
  virtual void PushScreenView(const std::string& name) = 0;
  // Pop names the view that is leaving instead of relying on whatever is on top, so callers have
  // to use the same text they pushed.
  virtual void PopScreenView(const std::string& name) = 0;
  // Takes the old name off the screen stack (when there is one) and pushes the new one.
  virtual void UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName) = 0;
};

// The facades the game calls. Install returns the previous implementation; nullptr puts the
// recorder back.
class Analytics {
 public:
  // A new report has to be added in several places: the interface, the facade, and the recorder's
  // declaration and definition. Forgetting the recorder makes it abstract, so the compiler
  // complains where one is created. Forgetting the facade compiles, but leaves game code without a
  // way to call it.
  static void DeviceUUID(const std::string& id);
  static void UUID(const std::string& id);
  static void DeviceInfo(const app::DeviceInfo& info);
  static void SendAndroidInstallReferrerEvent(const std::string& referrer);
  static void Engagement(int64_t milliseconds);
  static void LevelUp(int32_t newLevel, int64_t totalMinutesPlayed);
  static void EarnVirtualCurrency(const std::string& currency, foundation::CurrenciesEarnedReason reason, int64_t amount,
                                  int64_t currentTotal, bool toFirebase, bool toOrvik);
  static void SpendVirtualCurrency(const std::string& currency, foundation::CurrenciesSpentReason reason, int64_t amount,
                                   bool toFirebase);
  static void QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute);
  static void QuestCompleted(const std::string& quest, int64_t target, const Currency& reward, int32_t delta,
                             int32_t absolute);
  static void QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute);
  static void StoryChapterTaskQuestCompleted(const std::string& quest);
  static void TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                              int32_t delta, int32_t absolute);
  static void TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                int32_t number, int32_t delta, int32_t absolute);
  static void TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                  int32_t number, int32_t step, int32_t delta, int32_t absolute);
  static void TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                               int32_t delta, int32_t absolute);
  static void TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                              int32_t delta, int32_t absolute);
  static void TutorialQuit(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number);
  static void EventStarted(const std::string& identifier, const std::string& eventType);
  static void EventCompleted(const std::string& identifier, const std::string& eventType);
  static void IAPPaymentConfirmed(const StorePurchase& purchase);
  static void HUDVideoButtonShown();
  static void HUDVideoButtonClicked();
  static void HavrelLogin(const std::string& method, const std::string& masterAccountId);
  static void GameCenterLogin(const std::string& id);
  static void GooglePlayGamesLogin(const std::string& id);
  // To replace the implementation for a while, keep the returned pointer and pass it to Install
  // again afterwards. The parameter is a plain pointer and later calls go through it, so the
  // object has to stay alive until something else is installed.
  static IAnalytics* Install(IAnalytics* implementation);
};

class AdAnalyticsEvents {
 public:
  static void VideoOpened(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void VideoWatched(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void VideoCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void RewardedInterstitialOpened(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void RewardedInterstitialWatched(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void RewardedInterstitialCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void AppOpenAdOpened(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void AppOpenAdWatched(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void AppOpenAdCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source);
  static void InterstitialOpened(int32_t delta, int32_t absolute);
  static void InterstitialWatched(int32_t delta, int32_t absolute, int32_t oldValue);
  // The revenue is a whole number of millionths: 1500000 in a currency means 1.50 of it, and 2500
  // means 0.0025. Passing 1.5 directly would be cut to 1 by the integer conversion and reported as
  // a millionth.
  static void AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                             foundation::VideoSource source, foundation::SecondarySource secondarySource,
                             const std::string& adType);
  static void AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                          const std::string& adapter, const std::string& adSource, const std::string& adType);
  static void AdLoadedEvent(bool success, const std::string& message);
  static void AdmobSmartSegmentationPredication();
  // Affects the ad reports only. An object that implements further interfaces has to be passed to
  // each matching Install as well.
  static IAdAnalyticsEvents* Install(IAdAnalyticsEvents* implementation);
};

class StoryChapterAnalytics {
 public:
  static void StoryChapterStarted(const std::string& chapter);
  static void StoryChapterCompleted(const std::string& chapter);
  static void StoryChapterTaskStarted(const std::string& task);
  static void StoryChapterTaskCompleted(const std::string& task);
  static void StoryChapterTaskQuestStarted(const std::string& quest);
  static IStoryChapterAnalytics* Install(IStoryChapterAnalytics* implementation);
};

class SpecialDealAnalytics {
 public:
  static void SpecialDealStarted(const std::string& deal, const std::string& price, const std::string& originalPrice);
  static void SpecialDealExpired(const std::string& deal, const std::string& price, const std::string& originalPrice);
  static void SpecialDealPurchased(const std::string& deal, const std::string& price, const std::string& originalPrice);
  static ISpecialDealAnalytics* Install(ISpecialDealAnalytics* implementation);
};

class ContentPackAnalytics {
 public:
  // A string literal converts to std::string in either overload, so the presence of a cost is what
  // marks the purchase as paid with game currency.
  static void ContentPackPurchased(const std::string& identifier, const Currency& cost);
  static void ContentPackPurchased(const std::string& iap);
  static IContentPackAnalytics* Install(IContentPackAnalytics* implementation);
};

class MilestonesEventAnalytics {
 public:
  static void EventMilestoneCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                      const std::string& milestone, bool lastChance);
  static void EventMilestoneReached(const std::string& eventIdentifier, const std::string& eventType,
                                    const std::string& milestone, int32_t purchasedCount, int64_t goldAmount);
  // Product first, event second, as in the interface and unlike the neighbouring functions.
  static void GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier);
  static void EventMilestonesEventTaskQuestStarted(const std::string& eventIdentifier, const std::string& eventType,
                                                   const std::string& quest);
  static void EventMilestonesEventTaskQuestCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                                     const std::string& quest);
  static void EventMilestonesEventTaskQuestRewardClaimed(const std::string& eventIdentifier,
                                                         const std::string& eventType, const std::string& quest);
  static IMilestonesEventAnalytics* Install(IMilestonesEventAnalytics* implementation);
};

class UserProperties {
 public:
  // Each setter mirrors the one in IUserProperties. The identifiers are all plain strings, so only
  // the function name decides which property a value ends up in.
  static void SetUserId(const std::string& id);
  static void SetTavrinId(const std::string& key);
  static void SetHavrelId(const std::string& id);
  static void SetSaveGuid(const std::string& guid);
  static void SetAdjustId(const std::string& id);
  static void SetCheaterDeveloperUser(bool developer);
  static void SetAdvertisersID(const std::string& id);
  static void SetVendorID(const std::string& id);
  static void SetCheaterFlag(int32_t cheaterFlag);
  static void SetMABAbGroupUserProperty(const std::string& abGroups);
  static void SetLevel(int32_t level);
  static void SetZooLevel(int32_t level);
  static void SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds);
  static void SetNewGameBuildNumber(int32_t buildNumber);
  // Meant for the return from the background, and no substitute for the setters: it has no
  // arguments and so cannot bring in a new value.
  static void ForceSetAllUserProperties();
  static IUserProperties* Install(IUserProperties* implementation);
};

class AdjustManager {
 public:
  static void SetInstallId(const std::string& installId);
  // Hands back a routine instead of a finished result, since the attribution id and data may not
  // be there yet. The user properties must not be taken as set merely because this function has
  // returned.
  static host::Routine SetAdjustUserPropertiesRoutine();
  // Shares its name with Analytics::LevelUp but leaves out the minutes played. The two facades are
  // installed separately.
  static void LevelUp(int32_t level);
  static void IAPValidated(const FERNStoreProduct& product, const std::string& transactionId);
  static void AdMobVideoAdRevenue(int64_t value, const std::string& currency);
  static IAdjustManager* Install(IAdjustManager* implementation);
};

class LogMetadata {
 public:
  static void SetUserMetadata(const std::string& key, const std::string& value);
  static ILogMetadata* Install(ILogMetadata* implementation);
};

class ExceptionReporter {
 public:
  static void ReportExceptionWithoutExit(const std::exception& exception);
  // The only facade function that gives the caller a text to use. An empty result means that the
  // key is unknown, and that is what the recorder returns, so callers have to handle it.
  static std::string UserKey();
  // An absent key is passed as an empty optional, not as an empty string; the two are different
  // values here.
  static void SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey);
  static void SetReferrer(const std::string& referrer);
  static IExceptionReporter* Install(IExceptionReporter* implementation);
};

class ScreenView {
 public:
  static void PushScreenView(const std::string& name);
  static void PopScreenView(const std::string& name);
  static void UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName);
  static IScreenView* Install(IScreenView* implementation);
};

// One call that reached the recorder.
struct TelemetryCall {
  // Needed because the operation alone is ambiguous: LevelUp, for one, exists in both Analytics
  // and AdjustManager. Facade and operation are both strings and the struct can be filled with
  // braces, so changing the order of these members would silently swap their meaning in such
  // initializers.
  std::string facade;     // "Analytics"
  std::string operation;  // "DeviceUUID"
  // Holds texts in place of the original types, so the number 5 and the string "5" look the same
  // once recorded. The order of the entries counts when calls are compared.
  std::vector<std::string> arguments;
  // "Analytics.DeviceUUID(abc)", as the log line shows it after the prefix.
  std::string ToString() const;
  // Compares facade, operation and arguments member by member, so a test can check a whole call at
  // once. The same operation with the same arguments on another facade is not equal.
  bool operator==(const TelemetryCall&) const = default;
};

// The sink behind every facade until the analytics subsystem installs its own: each call goes to
// the engine log as "[<facade>]: <operation>(<arguments>)" and into a list of the latest calls.
class TelemetryRecorder final : public IAnalytics,
                                public IAdAnalyticsEvents,
                                public IStoryChapterAnalytics,
                                public ISpecialDealAnalytics,
                                public IContentPackAnalytics,
                                public IMilestonesEventAnalytics,
                                public IUserProperties,
                                public IAdjustManager,
                                public ILogMetadata,
                                public IExceptionReporter,
                                public IScreenView {
 public:
  // The oldest calls are dropped beyond this many, so a long session keeps its memory.
  static constexpr size_t MaxKeptCalls = 1024;

  // Returns a reference to a shared recorder, so its calls may stem from several facades and from
  // earlier tests. A test that wants a list of its own can create another recorder, which has a
  // public default constructor, and pass it to the Install functions it cares about; it converts
  // to each interface pointer by itself.
  static TelemetryRecorder& Default();

  void DeviceUUID(const std::string& id) override;
  void UUID(const std::string& id) override;
  void DeviceInfo(const app::DeviceInfo& info) override;
  void SendAndroidInstallReferrerEvent(const std::string& referrer) override;
  void Engagement(int64_t milliseconds) override;
  // Overrides the two-argument LevelUp of IAnalytics. The one-argument LevelUp further down
  // belongs to IAdjustManager, so removing either leaves the class abstract.
  void LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) override;
  void EarnVirtualCurrency(const std::string& currency, foundation::CurrenciesEarnedReason reason, int64_t amount,
                           int64_t currentTotal, bool toFirebase, bool toOrvik) override;
  void SpendVirtualCurrency(const std::string& currency, foundation::CurrenciesSpentReason reason, int64_t amount,
                            bool toFirebase) override;
  void QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute) override;
  void EventStarted(const std::string& identifier, const std::string& eventType) override;
  void EventCompleted(const std::string& identifier, const std::string& eventType) override;
  // The product's identifier and the transaction id.
  void IAPPaymentConfirmed(const StorePurchase& purchase) override;
  void HUDVideoButtonShown() override;
  void HUDVideoButtonClicked() override;
  void HavrelLogin(const std::string& method, const std::string& masterAccountId) override;
  void GameCenterLogin(const std::string& id) override;
  void GooglePlayGamesLogin(const std::string& id) override;
  void QuestCompleted(const std::string& quest, int64_t target, const Currency& reward, int32_t delta,
                      int32_t absolute) override;
  void QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute) override;
  void StoryChapterTaskQuestCompleted(const std::string& quest) override;
  void TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                       int32_t delta, int32_t absolute) override;
  void TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                         int32_t delta, int32_t absolute) override;
  void TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                           int32_t step, int32_t delta, int32_t absolute) override;
  void TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                        int32_t delta, int32_t absolute) override;
  void TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                       int32_t delta, int32_t absolute) override;
  void TutorialQuit(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                    int32_t number) override;
  void VideoOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void VideoWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void VideoCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void RewardedInterstitialOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void RewardedInterstitialWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void RewardedInterstitialCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void AppOpenAdOpened(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void AppOpenAdWatched(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void AppOpenAdCanceled(int32_t delta, int32_t absolute, foundation::VideoSource source) override;
  void InterstitialOpened(int32_t delta, int32_t absolute) override;
  void InterstitialWatched(int32_t delta, int32_t absolute, int32_t oldValue) override;
  void AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                      foundation::VideoSource source, foundation::SecondarySource secondarySource,
                      const std::string& adType) override;
  void AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                   const std::string& adapter, const std::string& adSource, const std::string& adType) override;
  void AdLoadedEvent(bool success, const std::string& message) override;
  void AdmobSmartSegmentationPredication() override;
  void StoryChapterStarted(const std::string& chapter) override;
  void StoryChapterCompleted(const std::string& chapter) override;
  void StoryChapterTaskStarted(const std::string& task) override;
  void StoryChapterTaskCompleted(const std::string& task) override;
  void StoryChapterTaskQuestStarted(const std::string& quest) override;
  void SpecialDealStarted(const std::string& deal, const std::string& price, const std::string& originalPrice) override;
  void SpecialDealExpired(const std::string& deal, const std::string& price, const std::string& originalPrice) override;
  void SpecialDealPurchased(const std::string& deal, const std::string& price,
                            const std::string& originalPrice) override;
  void ContentPackPurchased(const std::string& identifier, const Currency& cost) override;
  void ContentPackPurchased(const std::string& iap) override;
  void EventMilestoneCompleted(const std::string& eventIdentifier, const std::string& eventType,
                               const std::string& milestone, bool lastChance) override;
  void EventMilestoneReached(const std::string& eventIdentifier, const std::string& eventType,
                             const std::string& milestone, int32_t purchasedCount, int64_t goldAmount) override;
  void GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier) override;
  // The three task quest events name their parameters: "event_id=…", "event_type=…",
  // "milestones_event_task_quest=…".
  void EventMilestonesEventTaskQuestStarted(const std::string& eventIdentifier, const std::string& eventType,
                                            const std::string& quest) override;
  void EventMilestonesEventTaskQuestCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                              const std::string& quest) override;
  void EventMilestonesEventTaskQuestRewardClaimed(const std::string& eventIdentifier, const std::string& eventType,
                                                  const std::string& quest) override;
  void SetUserId(const std::string& id) override;
  void SetTavrinId(const std::string& key) override;
  void SetHavrelId(const std::string& id) override;
  void SetSaveGuid(const std::string& guid) override;
  void SetAdjustId(const std::string& id) override;
  void SetCheaterDeveloperUser(bool developer) override;
  void SetAdvertisersID(const std::string& id) override;
  void SetVendorID(const std::string& id) override;
  void SetCheaterFlag(int32_t cheaterFlag) override;
  void SetMABAbGroupUserProperty(const std::string& abGroups) override;
  void SetLevel(int32_t level) override;
  void SetZooLevel(int32_t level) override;
  void SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds) override;
  void SetNewGameBuildNumber(int32_t buildNumber) override;
  void ForceSetAllUserProperties() override;
  void SetInstallId(const std::string& installId) override;
  host::Routine SetAdjustUserPropertiesRoutine() override;
  // With one argument this overload is chosen, with two the one from IAnalytics. In the list of
  // calls the two can be told apart by their facade.
  void LevelUp(int32_t level) override;
  void IAPValidated(const FERNStoreProduct& product, const std::string& transactionId) override;
  void AdMobVideoAdRevenue(int64_t value, const std::string& currency) override;
  void SetUserMetadata(const std::string& key, const std::string& value) override;
  void ReportExceptionWithoutExit(const std::exception& exception) override;
  // Answers with an empty text, which the interface defines as an unknown key. It does not touch
  // the list, so asking for the key leaves no trace in Calls or Texts.
  std::string UserKey() override { return std::string(); }
  // A missing key shows as "(none)".
  void SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey) override;
  void SetReferrer(const std::string& referrer) override;
  void PushScreenView(const std::string& name) override;
  void PopScreenView(const std::string& name) override;
  // A missing old name shows as "(none)".
  void UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName) override;

  // Oldest first, and a reference to the live list, not a copy. Further telemetry can add to it or
  // drop entries from its front, and Clear empties it, so iterators must not be held across such
  // calls. Copy the deque, or use Texts, to keep a snapshot.
  const std::deque<TelemetryCall>& Calls() const { return _calls; }
  // The calls as texts, oldest first; only those of one facade when a name is given.
  std::vector<std::string> Texts(std::string_view facade = {}) const;
  // Empties only the kept list. Lines already in the engine log remain, and the installed
  // implementations do not change, so a test can call this between two steps to see just the calls
  // of the second.
  void Clear() { _calls.clear(); }

 private:
  // Takes its strings and the vector by value, so callers can build them in place and they can be
  // moved into the stored entry. There is no lock in this class: calls from a second thread would
  // race on the list.
  void Record(std::string facade, std::string operation, std::vector<std::string> arguments);

  // One list for all the facades, which keeps the order of calls across them; separate lists would
  // lose it. A deque can grow at the back and drop its oldest entry at the front without shifting
  // the others, which suits a list with an upper limit.
  std::deque<TelemetryCall> _calls;
};

}  // namespace fernwake::app
