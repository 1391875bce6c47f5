/*
 * Offers the game static calls for analytics, ad events, user properties, attribution, log
 * metadata, exception reports and screen views. A reporting call asks Current for the
 * implementation installed for its interface and forwards its arguments unchanged. Where none is
 * installed, the shared TelemetryRecorder answers: it turns the arguments into texts, and Record
 * logs the call and keeps it in a bounded list that Texts reads back. Each interface has its own
 * slot, so they can be replaced one by one, and the calls work before anything has been installed.
 */
#include "app/telemetry/telemetry.h"

#include <utility>

#include "app/device/device_info.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"

namespace fernwake::app {

namespace {

// The template gives every interface type its own static pointer, so installing one implementation
// leaves the others alone. It is returned by reference so that Swap can write to it. The pointer
// does not own its object.
template <class I>
I*& Slot() {
  static I* installed = nullptr;
  return installed;
}

// Looked up again on every call, so an Install takes effect with the next report. A null slot
// falls back to the recorder, and the cast compiles only while TelemetryRecorder is related to the
// interface, so each interface used here must stay among its bases.
template <class I>
I& Current() {
  I* installed = Slot<I>();
  return installed ? *installed : static_cast<I&>(TelemetryRecorder::Default());
}

// Returns the pointer that was installed before, or null when the recorder was answering. A caller
// can hand that value back later to restore the earlier state; passing null puts the recorder
// back. The installed object must live until it has been swapped out.
template <class I>
I* Swap(I* implementation) {
  return std::exchange(Slot<I>(), implementation);
}

// The co_return makes this a coroutine with an empty body: a routine that finishes without waiting
// for anything.
host::Routine NoWork() { co_return; }

std::string Text(int32_t value) { return std::to_string(value); }
std::string Text(int64_t value) { return std::to_string(value); }
// Without this overload a bool would be promoted to int and recorded as "1" or "0".
std::string Text(bool value) { return value ? "true" : "false"; }
// Limited to enums, so that other types keep to the overloads above. Enum arguments are recorded
// by name rather than by number, which keeps the recorded texts readable when the numbers change.
template <class E>
  requires std::is_enum_v<E>
std::string Text(E value) {
  return foundation::EnumExtensions::EnumName(value);
}

}  // namespace

// The static methods of Analytics hold no state and do no checks; what happens to a report is up
// to the implementation. A new event needs a method in the interface, the forwarding here and a
// recording in TelemetryRecorder.
void Analytics::DeviceUUID(const std::string& id) { Current<IAnalytics>().DeviceUUID(id); }
// Both parameters are strings, so the compiler does not notice when they are swapped: the
// identifier comes first, then the event type.
void Analytics::EventStarted(const std::string& identifier, const std::string& eventType) {
  Current<IAnalytics>().EventStarted(identifier, eventType);
}
void Analytics::EventCompleted(const std::string& identifier, const std::string& eventType) {
  Current<IAnalytics>().EventCompleted(identifier, eventType);
}
void Analytics::HUDVideoButtonShown() { Current<IAnalytics>().HUDVideoButtonShown(); }
void Analytics::HUDVideoButtonClicked() { Current<IAnalytics>().HUDVideoButtonClicked(); }
void Analytics::HavrelLogin(const std::string& method, const std::string& masterAccountId) {
  Current<IAnalytics>().HavrelLogin(method, masterAccountId);
}
void Analytics::GameCenterLogin(const std::string& id) { Current<IAnalytics>().GameCenterLogin(id); }
void Analytics::GooglePlayGamesLogin(const std::string& id) { Current<IAnalytics>().GooglePlayGamesLogin(id); }
void Analytics::UUID(const std::string& id) { Current<IAnalytics>().UUID(id); }
void Analytics::DeviceInfo(const app::DeviceInfo& info) { Current<IAnalytics>().DeviceInfo(info); }
void Analytics::SendAndroidInstallReferrerEvent(const std::string& referrer) {
  Current<IAnalytics>().SendAndroidInstallReferrerEvent(referrer);
}
void Analytics::Engagement(int64_t milliseconds) { Current<IAnalytics>().Engagement(milliseconds); }
// The Analytics version takes the minutes played as well. AdjustManager::LevelUp is a separate
// report to a separate interface, and neither calls the other.
void Analytics::LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) {
  Current<IAnalytics>().LevelUp(newLevel, totalMinutesPlayed);
}
// The two flags are handed on like any other argument. Nothing is filtered here, so an
// implementation has to obey them itself.
void Analytics::EarnVirtualCurrency(const std::string& currency, foundation::CurrenciesEarnedReason reason,
                                    int64_t amount, int64_t currentTotal, bool toFirebase, bool toOrvik) {
  Current<IAnalytics>().EarnVirtualCurrency(currency, reason, amount, currentTotal, toFirebase, toOrvik);
}
void Analytics::SpendVirtualCurrency(const std::string& currency, foundation::CurrenciesSpentReason reason,
                                     int64_t amount, bool toFirebase) {
  Current<IAnalytics>().SpendVirtualCurrency(currency, reason, amount, toFirebase);
}
void Analytics::QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().QuestAccepted(quest, delta, absolute);
}
// The reward is passed by reference for the length of the call. An implementation that reports
// later has to copy what it needs; the recorder turns it into text at once.
void Analytics::QuestCompleted(const std::string& quest, int64_t target, const Currency& reward, int32_t delta,
                               int32_t absolute) {
  Current<IAnalytics>().QuestCompleted(quest, target, reward, delta, absolute);
}
void Analytics::QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().QuestRewardClaimed(quest, delta, absolute);
}
// This completion goes through IAnalytics, while StoryChapterTaskQuestStarted goes through
// IStoryChapterAnalytics. To catch both ends of a quest, implementations for both interfaces have
// to be installed.
void Analytics::StoryChapterTaskQuestCompleted(const std::string& quest) {
  Current<IAnalytics>().StoryChapterTaskQuestCompleted(quest);
}
// The tutorial reports share the order type, sequence, number, delta, absolute.
// TutorialStepReached puts the step after the number, and TutorialQuit ends with the number. The
// trailing values are all int32, so a wrong order still compiles.
void Analytics::TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                int32_t number, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().TutorialStarted(type, sequence, number, delta, absolute);
}
void Analytics::TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                  int32_t number, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().TutorialRestarted(type, sequence, number, delta, absolute);
}
void Analytics::TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                    int32_t number, int32_t step, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().TutorialStepReached(type, sequence, number, step, delta, absolute);
}
void Analytics::TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                 int32_t number, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().TutorialFinished(type, sequence, number, delta, absolute);
}
void Analytics::TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                int32_t number, int32_t delta, int32_t absolute) {
  Current<IAnalytics>().TutorialStopped(type, sequence, number, delta, absolute);
}
void Analytics::TutorialQuit(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                             int32_t number) {
  Current<IAnalytics>().TutorialQuit(type, sequence, number);
}
void Analytics::IAPPaymentConfirmed(const StorePurchase& purchase) { Current<IAnalytics>().IAPPaymentConfirmed(purchase); }
// Replaces the IAnalytics implementation alone; the ad, story, deal and other facades keep theirs.
IAnalytics* Analytics::Install(IAnalytics* implementation) { return Swap(implementation); }

// Defines two functions for one event, the static forwarding and the recorder's method, so their
// parameters and the recorded name cannot drift apart. The # operator turns NAME into the
// operation text: VideoOpened(2, 10, source) is recorded as "AdAnalyticsEvents.VideoOpened" with
// "2", "10" and the name of the source.
#define FERNWAKE_AD_EVENT(NAME)                                                                   \
  void AdAnalyticsEvents::NAME(int32_t delta, int32_t absolute, foundation::VideoSource source) { \
    Current<IAdAnalyticsEvents>().NAME(delta, absolute, source);                                  \
  }                                                                                               \
  void TelemetryRecorder::NAME(int32_t delta, int32_t absolute, foundation::VideoSource source) { \
    Record("AdAnalyticsEvents", #NAME, {Text(delta), Text(absolute), Text(source)});              \
  }
// Only events with exactly the parameters delta, absolute and source fit the macro; the
// interstitial events take others and are written out by hand. The lines need no semicolon because
// each expands to complete function definitions.
FERNWAKE_AD_EVENT(VideoOpened)
FERNWAKE_AD_EVENT(VideoWatched)
FERNWAKE_AD_EVENT(VideoCanceled)
FERNWAKE_AD_EVENT(RewardedInterstitialOpened)
FERNWAKE_AD_EVENT(RewardedInterstitialWatched)
FERNWAKE_AD_EVENT(RewardedInterstitialCanceled)
FERNWAKE_AD_EVENT(AppOpenAdOpened)
FERNWAKE_AD_EVENT(AppOpenAdWatched)
FERNWAKE_AD_EVENT(AppOpenAdCanceled)
#undef FERNWAKE_AD_EVENT
void AdAnalyticsEvents::InterstitialOpened(int32_t delta, int32_t absolute) {
  Current<IAdAnalyticsEvents>().InterstitialOpened(delta, absolute);
}
// Unlike the macro's events this one has no video source; its third value is a plain number, so it
// is easily confused with the other two.
void AdAnalyticsEvents::InterstitialWatched(int32_t delta, int32_t absolute, int32_t oldValue) {
  Current<IAdAnalyticsEvents>().InterstitialWatched(delta, absolute, oldValue);
}
// Takes the sources as enums, while AdmobAdPaid below takes the ad unit, adapter and ad source as
// strings. The two are independent reports, and calling one does not send the other. The amount is
// forwarded without conversion.
void AdAnalyticsEvents::AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                                       foundation::VideoSource source, foundation::SecondarySource secondarySource,
                                       const std::string& adType) {
  Current<IAdAnalyticsEvents>().AdmobAdRevenue(revenue, currency, precision, source, secondarySource, adType);
}
void AdAnalyticsEvents::AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                                    const std::string& adapter, const std::string& adSource,
                                    const std::string& adType) {
  Current<IAdAnalyticsEvents>().AdmobAdPaid(adValue, currency, adUnitId, adapter, adSource, adType);
}
void AdAnalyticsEvents::AdLoadedEvent(bool success, const std::string& message) {
  Current<IAdAnalyticsEvents>().AdLoadedEvent(success, message);
}
void AdAnalyticsEvents::AdmobSmartSegmentationPredication() {
  Current<IAdAnalyticsEvents>().AdmobSmartSegmentationPredication();
}
// Covers the macro's events as well, since they look up the same slot.
IAdAnalyticsEvents* AdAnalyticsEvents::Install(IAdAnalyticsEvents* implementation) { return Swap(implementation); }

void StoryChapterAnalytics::StoryChapterStarted(const std::string& chapter) {
  Current<IStoryChapterAnalytics>().StoryChapterStarted(chapter);
}
void StoryChapterAnalytics::StoryChapterCompleted(const std::string& chapter) {
  Current<IStoryChapterAnalytics>().StoryChapterCompleted(chapter);
}
void StoryChapterAnalytics::StoryChapterTaskStarted(const std::string& task) {
  Current<IStoryChapterAnalytics>().StoryChapterTaskStarted(task);
}
void StoryChapterAnalytics::StoryChapterTaskCompleted(const std::string& task) {
  Current<IStoryChapterAnalytics>().StoryChapterTaskCompleted(task);
}
// Counterpart of Analytics::StoryChapterTaskQuestCompleted, which is sent through the other
// interface.
void StoryChapterAnalytics::StoryChapterTaskQuestStarted(const std::string& quest) {
  Current<IStoryChapterAnalytics>().StoryChapterTaskQuestStarted(quest);
}
// The prices are finished texts and are not parsed or formatted on the way. The three deal events
// share the order deal, price, original price.
void SpecialDealAnalytics::SpecialDealStarted(const std::string& deal, const std::string& price,
                                              const std::string& originalPrice) {
  Current<ISpecialDealAnalytics>().SpecialDealStarted(deal, price, originalPrice);
}
void SpecialDealAnalytics::SpecialDealExpired(const std::string& deal, const std::string& price,
                                              const std::string& originalPrice) {
  Current<ISpecialDealAnalytics>().SpecialDealExpired(deal, price, originalPrice);
}
void SpecialDealAnalytics::SpecialDealPurchased(const std::string& deal, const std::string& price,
                                                const std::string& originalPrice) {
  Current<ISpecialDealAnalytics>().SpecialDealPurchased(deal, price, originalPrice);
}
ISpecialDealAnalytics* SpecialDealAnalytics::Install(ISpecialDealAnalytics* implementation) {
  return Swap(implementation);
}

// The two overloads tell the kinds of purchase apart: this one carries the cost in a game
// currency, the one below just the text of an in-app purchase. The number of arguments picks the
// overload.
void ContentPackAnalytics::ContentPackPurchased(const std::string& identifier, const Currency& cost) {
  Current<IContentPackAnalytics>().ContentPackPurchased(identifier, cost);
}
void ContentPackAnalytics::ContentPackPurchased(const std::string& iap) {
  Current<IContentPackAnalytics>().ContentPackPurchased(iap);
}
IContentPackAnalytics* ContentPackAnalytics::Install(IContentPackAnalytics* implementation) {
  return Swap(implementation);
}

// In the milestone events the event identifier comes first and the event type second, followed by
// the milestone or quest. All are strings, so keeping this order is left to the caller.
void MilestonesEventAnalytics::EventMilestoneCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                                       const std::string& milestone, bool lastChance) {
  Current<IMilestonesEventAnalytics>().EventMilestoneCompleted(eventIdentifier, eventType, milestone, lastChance);
}
void MilestonesEventAnalytics::EventMilestoneReached(const std::string& eventIdentifier, const std::string& eventType,
                                                     const std::string& milestone, int32_t purchasedCount,
                                                     int64_t goldAmount) {
  Current<IMilestonesEventAnalytics>().EventMilestoneReached(eventIdentifier, eventType, milestone, purchasedCount,
                                                             goldAmount);
}
// The order differs from the other events of this facade: the purchase comes first and the event
// identifier last.
void MilestonesEventAnalytics::GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier) {
  Current<IMilestonesEventAnalytics>().GoldPassPurchased(iap, eventIdentifier);
}
void MilestonesEventAnalytics::EventMilestonesEventTaskQuestStarted(const std::string& eventIdentifier,
                                                                   const std::string& eventType,
                                                                   const std::string& quest) {
  Current<IMilestonesEventAnalytics>().EventMilestonesEventTaskQuestStarted(eventIdentifier, eventType, quest);
}
void MilestonesEventAnalytics::EventMilestonesEventTaskQuestCompleted(const std::string& eventIdentifier,
                                                                     const std::string& eventType,
                                                                     const std::string& quest) {
  Current<IMilestonesEventAnalytics>().EventMilestonesEventTaskQuestCompleted(eventIdentifier, eventType, quest);
}
void MilestonesEventAnalytics::EventMilestonesEventTaskQuestRewardClaimed(const std::string& eventIdentifier,
                                                                         const std::string& eventType,
                                                                         const std::string& quest) {
  Current<IMilestonesEventAnalytics>().EventMilestonesEventTaskQuestRewardClaimed(eventIdentifier, eventType, quest);
}
IMilestonesEventAnalytics* MilestonesEventAnalytics::Install(IMilestonesEventAnalytics* implementation) {
  return Swap(implementation);
}

IStoryChapterAnalytics* StoryChapterAnalytics::Install(IStoryChapterAnalytics* implementation) {
  return Swap(implementation);
}

// These setters keep nothing here. A value set before an implementation is installed went to the
// one active at that time and is not repeated to the new one.
void UserProperties::SetUserId(const std::string& id) { Current<IUserProperties>().SetUserId(id); }
void UserProperties::SetTavrinId(const std::string& key) { Current<IUserProperties>().SetTavrinId(key); }
void UserProperties::SetHavrelId(const std::string& id) { Current<IUserProperties>().SetHavrelId(id); }
void UserProperties::SetSaveGuid(const std::string& guid) { Current<IUserProperties>().SetSaveGuid(guid); }
void UserProperties::SetAdjustId(const std::string& id) { Current<IUserProperties>().SetAdjustId(id); }
void UserProperties::SetCheaterDeveloperUser(bool developer) {
  Current<IUserProperties>().SetCheaterDeveloperUser(developer);
}
void UserProperties::SetAdvertisersID(const std::string& id) { Current<IUserProperties>().SetAdvertisersID(id); }
void UserProperties::SetVendorID(const std::string& id) { Current<IUserProperties>().SetVendorID(id); }
void UserProperties::SetCheaterFlag(int32_t cheaterFlag) { Current<IUserProperties>().SetCheaterFlag(cheaterFlag); }
void UserProperties::SetLevel(int32_t level) { Current<IUserProperties>().SetLevel(level); }
void UserProperties::SetZooLevel(int32_t level) { Current<IUserProperties>().SetZooLevel(level); }
// Both values are int64 seconds, online before offline, so swapped arguments would compile
// unnoticed.
void UserProperties::SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds) {
  Current<IUserProperties>().SetTrackedTimeUserProperties(onlineSeconds, offlineSeconds);
}
void UserProperties::SetMABAbGroupUserProperty(const std::string& abGroups) {
  Current<IUserProperties>().SetMABAbGroupUserProperty(abGroups);
}
void UserProperties::SetNewGameBuildNumber(int32_t buildNumber) {
  Current<IUserProperties>().SetNewGameBuildNumber(buildNumber);
}
void UserProperties::ForceSetAllUserProperties() { Current<IUserProperties>().ForceSetAllUserProperties(); }
IUserProperties* UserProperties::Install(IUserProperties* implementation) { return Swap(implementation); }

void AdjustManager::SetInstallId(const std::string& installId) { Current<IAdjustManager>().SetInstallId(installId); }
// A plain function, not a coroutine: the implementation is chosen when this is called, not when
// the routine runs. An Install in between does not redirect a routine already handed out.
host::Routine AdjustManager::SetAdjustUserPropertiesRoutine() {
  return Current<IAdjustManager>().SetAdjustUserPropertiesRoutine();
}
void AdjustManager::LevelUp(int32_t level) { Current<IAdjustManager>().LevelUp(level); }
// The product is forwarded by reference. An implementation that works on it after returning has to
// take its own copy.
void AdjustManager::IAPValidated(const FERNStoreProduct& product, const std::string& transactionId) {
  Current<IAdjustManager>().IAPValidated(product, transactionId);
}
void AdjustManager::AdMobVideoAdRevenue(int64_t value, const std::string& currency) {
  Current<IAdjustManager>().AdMobVideoAdRevenue(value, currency);
}
IAdjustManager* AdjustManager::Install(IAdjustManager* implementation) { return Swap(implementation); }

void LogMetadata::SetUserMetadata(const std::string& key, const std::string& value) {
  Current<ILogMetadata>().SetUserMetadata(key, value);
}
ILogMetadata* LogMetadata::Install(ILogMetadata* implementation) { return Swap(implementation); }

void ExceptionReporter::ReportExceptionWithoutExit(const std::exception& exception) {
  Current<IExceptionReporter>().ReportExceptionWithoutExit(exception);
}
// Asks the implementation for a value instead of reporting one, so the answer changes with what is
// installed.
std::string ExceptionReporter::UserKey() { return Current<IExceptionReporter>().UserKey(); }
// An empty optional means that there is no user key, which an implementation can tell from a key
// with an empty text. UserProperties::SetTavrinId is a separate call to another interface.
void ExceptionReporter::SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey) {
  Current<IExceptionReporter>().SetTavrinUserId(userId, userKey);
}
void ExceptionReporter::SetReferrer(const std::string& referrer) { Current<IExceptionReporter>().SetReferrer(referrer); }
IExceptionReporter* ExceptionReporter::Install(IExceptionReporter* implementation) { return Swap(implementation); }

void ScreenView::PushScreenView(const std::string& name) { Current<IScreenView>().PushScreenView(name); }
void ScreenView::PopScreenView(const std::string& name) { Current<IScreenView>().PopScreenView(name); }
// The old name is optional, so a caller without an earlier name can pass none instead of an empty
// text.
void ScreenView::UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName) {
  Current<IScreenView>().UpdateScreenView(oldName, newName);
}
IScreenView* ScreenView::Install(IScreenView* implementation) { return Swap(implementation); }

// Gives "facade.operation(arguments)", for example "ScreenView.PushScreenView(shop)". Record cuts
// the facade and the dot off the front of this text, so a change to the start of the format has to
// be made there too. Arguments are joined as they are, without quotes or escaping.
std::string TelemetryCall::ToString() const {
  std::string text = facade + "." + operation + "(";
  for (size_t i = 0; i < arguments.size(); ++i) {
    // The separator goes before every argument but the first, so a call without arguments ends in
    // "()".
    if (i) text += ", ";
    text += arguments[i];
  }
  return text + ")";
}

// One recorder serves all interfaces that have nothing installed, so its list holds their calls in
// the order in which they were made. It is built on first use and can therefore take reports
// during start-up.
TelemetryRecorder& TelemetryRecorder::Default() {
  static TelemetryRecorder recorder;
  return recorder;
}

// Every recorded call ends up here. A call to PushScreenView with "shop" is logged as
// "[ScreenView]: PushScreenView(shop)"; the extra 1 in the cut skips the dot after the facade.
void TelemetryRecorder::Record(std::string facade, std::string operation, std::vector<std::string> arguments) {
  TelemetryCall call{std::move(facade), std::move(operation), std::move(arguments)};
  // The text without its "<facade>." start, which the prefix shows.
  host::EngineLog::Log("[" + call.facade + "]: " + call.ToString().substr(call.facade.size() + 1));
  // The oldest call is dropped before the new one is added, so the list never grows beyond
  // MaxKeptCalls. Once it is full, early calls are missing from Texts, though they were logged.
  if (_calls.size() == MaxKeptCalls) _calls.pop_front();
  // Moved last, because the log line above still reads the call.
  _calls.push_back(std::move(call));
}

// Returns copies, oldest first. An empty facade selects every call; otherwise the name must match
// exactly, case included, so "Analytics" does not bring up "AdAnalyticsEvents".
std::vector<std::string> TelemetryRecorder::Texts(std::string_view facade) const {
  std::vector<std::string> texts;
  for (const TelemetryCall& call : _calls) {
    if (facade.empty() || call.facade == facade) texts.push_back(call.ToString());
  }
  return texts;
}

// The first text of each recording is the facade whose static method leads here. Texts filters by
// it, so a misspelled facade would compile but drop out of the filtered list.
void TelemetryRecorder::DeviceUUID(const std::string& id) { Record("Analytics", "DeviceUUID", {id}); }
void TelemetryRecorder::UUID(const std::string& id) { Record("Analytics", "UUID", {id}); }
// The fields arrive as a ready list, so the number and order of the arguments follow FieldTexts
// and not this method.
void TelemetryRecorder::DeviceInfo(const app::DeviceInfo& info) {
  Record("Analytics", "DeviceInfo", info.FieldTexts());
}
void TelemetryRecorder::SendAndroidInstallReferrerEvent(const std::string& referrer) {
  Record("Analytics", "SendAndroidInstallReferrerEvent", {referrer});
}
void TelemetryRecorder::Engagement(int64_t milliseconds) {
  Record("Analytics", "Engagement", {std::to_string(milliseconds)});
}
// Two overloads of LevelUp live in this class because it implements both interfaces. The one with
// the minutes is recorded under "Analytics", the one with the level alone under "AdjustManager".
void TelemetryRecorder::LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) {
  Record("Analytics", "LevelUp", {Text(newLevel), Text(totalMinutesPlayed)});
}
// The flags are recorded as "true" or "false" at the end of the arguments. The recorder keeps the
// call whatever they say.
void TelemetryRecorder::EarnVirtualCurrency(const std::string& currency, foundation::CurrenciesEarnedReason reason,
                                            int64_t amount, int64_t currentTotal, bool toFirebase, bool toOrvik) {
  Record("Analytics", "EarnVirtualCurrency",
         {currency, Text(reason), Text(amount), Text(currentTotal), Text(toFirebase), Text(toOrvik)});
}
void TelemetryRecorder::SpendVirtualCurrency(const std::string& currency, foundation::CurrenciesSpentReason reason,
                                             int64_t amount, bool toFirebase) {
  Record("Analytics", "SpendVirtualCurrency", {currency, Text(reason), Text(amount), Text(toFirebase)});
}
void TelemetryRecorder::EventStarted(const std::string& identifier, const std::string& eventType) {
  Record("Analytics", "EventStarted", {identifier, eventType});
}
void TelemetryRecorder::EventCompleted(const std::string& identifier, const std::string& eventType) {
  Record("Analytics", "EventCompleted", {identifier, eventType});
}
void TelemetryRecorder::HUDVideoButtonShown() { Record("Analytics", "HUDVideoButtonShown", {}); }
void TelemetryRecorder::HUDVideoButtonClicked() { Record("Analytics", "HUDVideoButtonClicked", {}); }
void TelemetryRecorder::HavrelLogin(const std::string& method, const std::string& masterAccountId) {
  Record("Analytics", "HavrelLogin", {method, masterAccountId});
}
void TelemetryRecorder::GameCenterLogin(const std::string& id) { Record("Analytics", "GameCenterLogin", {id}); }
void TelemetryRecorder::GooglePlayGamesLogin(const std::string& id) {
  Record("Analytics", "GooglePlayGamesLogin", {id});
}
// Keeps the product identifier and the transaction id alone. The receipt, the price and the custom
// properties do not reach the log or the list.
void TelemetryRecorder::IAPPaymentConfirmed(const StorePurchase& purchase) {
  Record("Analytics", "IAPPaymentConfirmed", {purchase.Product.Identifier(), purchase.TransactionId});
}
void TelemetryRecorder::QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute) {
  Record("Analytics", "QuestAccepted", {quest, Text(delta), Text(absolute)});
}
// The reward becomes one argument through its own ToString, so the call has five arguments, with
// the reward in third place.
void TelemetryRecorder::QuestCompleted(const std::string& quest, int64_t target, const Currency& reward,
                                       int32_t delta, int32_t absolute) {
  Record("Analytics", "QuestCompleted", {quest, Text(target), reward.ToString(), Text(delta), Text(absolute)});
}
void TelemetryRecorder::QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute) {
  Record("Analytics", "QuestRewardClaimed", {quest, Text(delta), Text(absolute)});
}
// Recorded under "Analytics", matching the facade that sends it. A filter for
// "StoryChapterAnalytics" finds the start of the quest but not this completion.
void TelemetryRecorder::StoryChapterTaskQuestCompleted(const std::string& quest) {
  Record("Analytics", "StoryChapterTaskQuestCompleted", {quest});
}
void TelemetryRecorder::StoryChapterStarted(const std::string& chapter) {
  Record("StoryChapterAnalytics", "StoryChapterStarted", {chapter});
}
void TelemetryRecorder::StoryChapterCompleted(const std::string& chapter) {
  Record("StoryChapterAnalytics", "StoryChapterCompleted", {chapter});
}
void TelemetryRecorder::StoryChapterTaskStarted(const std::string& task) {
  Record("StoryChapterAnalytics", "StoryChapterTaskStarted", {task});
}
void TelemetryRecorder::StoryChapterTaskCompleted(const std::string& task) {
  Record("StoryChapterAnalytics", "StoryChapterTaskCompleted", {task});
}
void TelemetryRecorder::StoryChapterTaskQuestStarted(const std::string& quest) {
  Record("StoryChapterAnalytics", "StoryChapterTaskQuestStarted", {quest});
}
// From here to the milestone events the operation is a lower-case event name and not the method's
// name: the text reads "SpecialDealAnalytics.special_deal_started(...)". A search for the method
// name in the recorded texts finds nothing.
void TelemetryRecorder::SpecialDealStarted(const std::string& deal, const std::string& price,
                                           const std::string& originalPrice) {
  Record("SpecialDealAnalytics", "special_deal_started", {deal, price, originalPrice});
}
void TelemetryRecorder::SpecialDealExpired(const std::string& deal, const std::string& price,
                                           const std::string& originalPrice) {
  Record("SpecialDealAnalytics", "special_deal_expired", {deal, price, originalPrice});
}
void TelemetryRecorder::SpecialDealPurchased(const std::string& deal, const std::string& price,
                                             const std::string& originalPrice) {
  Record("SpecialDealAnalytics", "special_deal_purchased", {deal, price, originalPrice});
}
// The cost is split into its name and its value, which gives three arguments.
void TelemetryRecorder::ContentPackPurchased(const std::string& identifier, const Currency& cost) {
  Record("ContentPackAnalytics", "content_pack_purchased", {identifier, cost.Name(), std::to_string(cost.Value())});
}
// Uses the same operation name as the overload above, so the two purchases differ only in the
// number of arguments: one here, three there.
void TelemetryRecorder::ContentPackPurchased(const std::string& iap) {
  Record("ContentPackAnalytics", "content_pack_purchased", {iap});
}
void TelemetryRecorder::EventMilestoneCompleted(const std::string& eventIdentifier, const std::string& eventType,
                                                const std::string& milestone, bool lastChance) {
  Record("MilestonesEventAnalytics", "event_milestone_completed",
         {eventIdentifier, eventType, milestone, Text(lastChance)});
}
// The count and the Gold amount are the fourth and fifth arguments, after the three texts. Their
// widths differ, int32 and int64, and each picks its own Text overload.
void TelemetryRecorder::EventMilestoneReached(const std::string& eventIdentifier, const std::string& eventType,
                                              const std::string& milestone, int32_t purchasedCount, int64_t goldAmount) {
  Record("MilestonesEventAnalytics", "event_milestone_reached",
         {eventIdentifier, eventType, milestone, Text(purchasedCount), Text(goldAmount)});
}
// Keeps the facade's order, purchase before event identifier.
void TelemetryRecorder::GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier) {
  Record("MilestonesEventAnalytics", "gold_pass_purchased", {iap, eventIdentifier});
}
namespace {
// Builds the shared arguments of the three task quest events in the form "name=value", while the
// other recordings hold bare values. For event "e1" of type "t" and quest "q" it gives
// "event_id=e1", "event_type=t" and "milestones_event_task_quest=q". A change here alters all
// three events.
std::vector<std::string> TaskQuestParameters(const std::string& eventIdentifier, const std::string& eventType,
                                             const std::string& quest) {
  return {"event_id=" + eventIdentifier, "event_type=" + eventType, "milestones_event_task_quest=" + quest};
}
}  // namespace
// Differs from the two methods below in the operation name alone; the arguments come from the same
// helper.
void TelemetryRecorder::EventMilestonesEventTaskQuestStarted(const std::string& eventIdentifier,
                                                             const std::string& eventType, const std::string& quest) {
  Record("MilestonesEventAnalytics", "event_milestones_event_task_quest_started",
         TaskQuestParameters(eventIdentifier, eventType, quest));
}
void TelemetryRecorder::EventMilestonesEventTaskQuestCompleted(const std::string& eventIdentifier,
                                                               const std::string& eventType, const std::string& quest) {
  Record("MilestonesEventAnalytics", "event_milestones_event_task_quest_completed",
         TaskQuestParameters(eventIdentifier, eventType, quest));
}
// Claiming the reward is an event of its own and does not imply that the completion was recorded;
// the recorder does not check the order of the three.
void TelemetryRecorder::EventMilestonesEventTaskQuestRewardClaimed(const std::string& eventIdentifier,
                                                                   const std::string& eventType,
                                                                   const std::string& quest) {
  Record("MilestonesEventAnalytics", "event_milestones_event_task_quest_reward_claimed",
         TaskQuestParameters(eventIdentifier, eventType, quest));
}
// The type and the sequence are recorded by name, the three numbers after them as decimal texts.
void TelemetryRecorder::TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                        int32_t number, int32_t delta, int32_t absolute) {
  Record("Analytics", "TutorialStarted", {Text(type), Text(sequence), Text(number), Text(delta), Text(absolute)});
}
void TelemetryRecorder::TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                          int32_t number, int32_t delta, int32_t absolute) {
  Record("Analytics", "TutorialRestarted", {Text(type), Text(sequence), Text(number), Text(delta), Text(absolute)});
}
// The step is the fourth argument, so delta and absolute move one place back compared with the
// other tutorial events.
void TelemetryRecorder::TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                            int32_t number, int32_t step, int32_t delta, int32_t absolute) {
  Record("Analytics", "TutorialStepReached",
         {Text(type), Text(sequence), Text(number), Text(step), Text(delta), Text(absolute)});
}
void TelemetryRecorder::TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                         int32_t number, int32_t delta, int32_t absolute) {
  Record("Analytics", "TutorialFinished", {Text(type), Text(sequence), Text(number), Text(delta), Text(absolute)});
}
void TelemetryRecorder::TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                        int32_t number, int32_t delta, int32_t absolute) {
  Record("Analytics", "TutorialStopped", {Text(type), Text(sequence), Text(number), Text(delta), Text(absolute)});
}
// The cast records the sequence as its number, whereas the other tutorial events show its name;
// the type is still given by name. Whoever compares the texts of a tutorial's start and its quit
// has to allow for this.
void TelemetryRecorder::TutorialQuit(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                     int32_t number) {
  Record("Analytics", "TutorialQuit", {Text(type), Text(static_cast<int32_t>(sequence)), Text(number)});
}
void TelemetryRecorder::InterstitialOpened(int32_t delta, int32_t absolute) {
  Record("AdAnalyticsEvents", "InterstitialOpened", {Text(delta), Text(absolute)});
}
void TelemetryRecorder::InterstitialWatched(int32_t delta, int32_t absolute, int32_t oldValue) {
  Record("AdAnalyticsEvents", "InterstitialWatched", {Text(delta), Text(absolute), Text(oldValue)});
}
// The amount is written as the integer it came as, without a unit, and the currency follows as a
// separate argument. Both source enums appear by name.
void TelemetryRecorder::AdmobAdRevenue(int64_t revenue, const std::string& currency, const std::string& precision,
                                       foundation::VideoSource source, foundation::SecondarySource secondarySource,
                                       const std::string& adType) {
  Record("AdAnalyticsEvents", "AdmobAdRevenue",
         {Text(revenue), currency, precision, Text(source), Text(secondarySource), adType});
}
void TelemetryRecorder::AdmobAdPaid(int64_t adValue, const std::string& currency, const std::string& adUnitId,
                                    const std::string& adapter, const std::string& adSource,
                                    const std::string& adType) {
  Record("AdAnalyticsEvents", "AdmobAdPaid", {Text(adValue), currency, adUnitId, adapter, adSource, adType});
}
// The outcome is written as "true" or "false" and the message follows unchanged, also when it is
// empty.
void TelemetryRecorder::AdLoadedEvent(bool success, const std::string& message) {
  Record("AdAnalyticsEvents", "AdLoadedEvent", {Text(success), message});
}
void TelemetryRecorder::AdmobSmartSegmentationPredication() {
  Record("AdAnalyticsEvents", "AdmobSmartSegmentationPredication", {});
}
// Recorded under "AdjustManager", so it does not show up among the "AdAnalyticsEvents" texts
// beside AdmobAdRevenue.
void TelemetryRecorder::AdMobVideoAdRevenue(int64_t value, const std::string& currency) {
  Record("AdjustManager", "AdMobVideoAdRevenue", {Text(value), currency});
}
// The overload of IAdjustManager; its single argument sets it apart from the Analytics recording
// of the same name.
void TelemetryRecorder::LevelUp(int32_t level) { Record("AdjustManager", "LevelUp", {Text(level)}); }
// Keeps the same two texts as IAPPaymentConfirmed, product identifier and transaction id, but
// under the other facade, so a purchase reported to both appears twice in the full list.
void TelemetryRecorder::IAPValidated(const FERNStoreProduct& product, const std::string& transactionId) {
  Record("AdjustManager", "IAPValidated", {product.ProductId, transactionId});
}
// The recorder keeps the calls, not the current values: setting a property twice leaves two
// entries, and the later one in the list is the latest value.
void TelemetryRecorder::SetUserId(const std::string& id) { Record("UserProperties", "SetUserId", {id}); }
void TelemetryRecorder::SetTavrinId(const std::string& key) { Record("UserProperties", "SetTavrinId", {key}); }
void TelemetryRecorder::SetHavrelId(const std::string& id) { Record("UserProperties", "SetHavrelId", {id}); }
void TelemetryRecorder::SetSaveGuid(const std::string& guid) { Record("UserProperties", "SetSaveGuid", {guid}); }
void TelemetryRecorder::SetAdjustId(const std::string& id) { Record("UserProperties", "SetAdjustId", {id}); }
void TelemetryRecorder::SetCheaterDeveloperUser(bool developer) {
  Record("UserProperties", "SetCheaterDeveloperUser", {Text(developer)});
}
void TelemetryRecorder::SetAdvertisersID(const std::string& id) {
  Record("UserProperties", "SetAdvertisersID", {id});
}
void TelemetryRecorder::SetVendorID(const std::string& id) { Record("UserProperties", "SetVendorID", {id}); }
void TelemetryRecorder::SetCheaterFlag(int32_t cheaterFlag) {
  Record("UserProperties", "SetCheaterFlag", {std::to_string(cheaterFlag)});
}
void TelemetryRecorder::SetLevel(int32_t level) { Record("UserProperties", "SetLevel", {std::to_string(level)}); }
void TelemetryRecorder::SetZooLevel(int32_t level) {
  Record("UserProperties", "SetZooLevel", {std::to_string(level)});
}
// Two arguments in whole seconds, online first; nothing is added up or converted.
void TelemetryRecorder::SetTrackedTimeUserProperties(int64_t onlineSeconds, int64_t offlineSeconds) {
  Record("UserProperties", "SetTrackedTimeUserProperties", {std::to_string(onlineSeconds), std::to_string(offlineSeconds)});
}
void TelemetryRecorder::SetNewGameBuildNumber(int32_t buildNumber) {
  Record("UserProperties", "SetNewGameBuildNumber", {std::to_string(buildNumber)});
}
// Leaves one entry without arguments. The recorder does not repeat the properties set earlier.
void TelemetryRecorder::ForceSetAllUserProperties() { Record("UserProperties", "ForceSetAllUserProperties", {}); }
void TelemetryRecorder::SetMABAbGroupUserProperty(const std::string& abGroups) {
  Record("UserProperties", "SetMABAbGroupUserProperty", {abGroups});
}
void TelemetryRecorder::SetInstallId(const std::string& installId) {
  Record("AdjustManager", "SetInstallId", {installId});
}
// Records at the moment of the call because this is an ordinary function that hands back NoWork's
// routine. The entry therefore appears even if the caller never runs the routine.
host::Routine TelemetryRecorder::SetAdjustUserPropertiesRoutine() {
  // No attribution service answers here, so there is nothing to wait for.
  Record("AdjustManager", "SetAdjustUserPropertiesRoutine", {});
  return NoWork();
}
void TelemetryRecorder::SetUserMetadata(const std::string& key, const std::string& value) {
  Record("LogMetadata", "SetUserMetadata", {key, value});
}
// Writes two log lines: a warning, then the ordinary line from Record, which also keeps the call.
// The message is copied out of the exception, so nothing refers to it after the return.
void TelemetryRecorder::ReportExceptionWithoutExit(const std::exception& exception) {
  host::EngineLog::Warning("Handled exception occured: " + std::string(exception.what()));
  Record("ExceptionReporter", "ReportExceptionWithoutExit", {"Handled exception: " + std::string(exception.what())});
}
// A missing user key shows as "(none)", while an empty one leaves its place blank, so the two stay
// distinguishable in the text.
void TelemetryRecorder::SetTavrinUserId(const std::string& userId, const std::optional<std::string>& userKey) {
  Record("ExceptionReporter", "SetTavrinUserId", {userId, userKey.value_or("(none)")});
}
void TelemetryRecorder::SetReferrer(const std::string& referrer) {
  Record("ExceptionReporter", "SetReferrer", {referrer});
}
// No stack is kept here: a pop is recorded whether or not a push with the same name came before
// it.
void TelemetryRecorder::PushScreenView(const std::string& name) { Record("ScreenView", "PushScreenView", {name}); }
void TelemetryRecorder::PopScreenView(const std::string& name) { Record("ScreenView", "PopScreenView", {name}); }
// Without an old name the text reads "ScreenView.UpdateScreenView((none), shop)"; the placeholder
// keeps the new name in second place.
void TelemetryRecorder::UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName) {
  Record("ScreenView", "UpdateScreenView", {oldName.value_or("(none)"), newName});
}

}  // namespace fernwake::app
