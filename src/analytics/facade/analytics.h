#pragma once
// The analytics events of the game. `LogEvent` sends one event to two sinks: the analytics
// service (through FirebaseManager, its values converted to what the service takes: 64-bit
// integers and doubles as numbers, everything else as a text of at most 100 UTF-16 units) and the
// in-house pipeline (OrvikAnalytics, the values as they are). Around it stand the typed events of
// the catalogue, each building its name and parameters, and the texts of the currency reasons.
// A sink that is not available is skipped silently.
//
// Main thread only; the tables are built once and only read.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analytics/facade/analytics_value.h"
#include "app/telemetry/telemetry.h"
#include "foundation/text/enum_types.h"
#include "host/sdk/analytics_service.h"

namespace fernwake::analytics {

class Analytics final : public app::IAnalytics,
                        public app::IStoryChapterAnalytics,
                        public app::ISpecialDealAnalytics,
                        public app::IContentPackAnalytics {
 public:
  static constexpr std::size_t MaxParameterValueLength = 100;
  // The currency events' names while the service is not available, whose own names are then
  // empty: the in-house pipeline gets the names the service would have given.
  static constexpr std::string_view FallbackEarnVirtualCurrency = "earn_virtual_currency";
  static constexpr std::string_view FallbackSpendVirtualCurrency = "spend_virtual_currency";
  static constexpr std::string_view InAppPurchaseEvent = "in_app_purchase";
  static constexpr std::string_view UnknownReasonText = "unknown";

  // An absent map is an empty one.
  static void LogEvent(const std::string& eventName, const AnalyticsParams* parameters = nullptr,
                       bool sendToFirebase = true, bool sendToOrvik = true);
  static void LogEvent(const std::string& eventName, const AnalyticsParams& parameters, bool sendToFirebase = true,
                       bool sendToOrvik = true) {
    LogEvent(eventName, &parameters, sendToFirebase, sendToOrvik);
  }
  // The service's form of the parameters, in map order; a text cut to its limit logs a warning.
  static std::vector<host::sdk::EventParameter> ToServiceParameters(const AnalyticsParams& parameters);

  // Every pair whose threshold t has oldValue < t <= newValue sends its event, in array order.
  static void LogEventsWhenPassingThreshold(const std::vector<std::pair<int64_t, std::string>>& conversionDictionary,
                                            int64_t oldValue, int64_t newValue);

  // The reasons' texts; a reason without one logs an error and gives "unknown".
  static const std::map<foundation::CurrenciesSpentReason, std::string_view>& SpendItems();
  static const std::map<foundation::CurrenciesEarnedReason, std::string_view>& EarnItems();
  static std::string_view SpendItemText(foundation::CurrenciesSpentReason reason);
  static std::string_view EarnItemText(foundation::CurrenciesEarnedReason reason);

  // The service only, then the in-house device property of the same name.
  void DeviceUUID(const std::string& id) override;
  void UUID(const std::string& id) override;
  // The service only.
  void DeviceInfo(const app::DeviceInfo& info) override;
  void SendAndroidInstallReferrerEvent(const std::string& referrer) override;
  void Engagement(int64_t milliseconds) override;

  // "level_up", then "level_stats".
  void LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) override;
  void LevelStats(int32_t level, int64_t minutesPlayed);
  // Nothing for an amount of 0.
  void EarnVirtualCurrency(const std::string& currency, foundation::CurrenciesEarnedReason reason, int64_t amount,
                           int64_t currentTotal, bool toFirebase, bool toOrvik) override;
  // To the service by the flag, to the in-house pipeline always; nothing for an amount of 0.
  void SpendVirtualCurrency(const std::string& currency, foundation::CurrenciesSpentReason reason, int64_t amount,
                            bool toFirebase) override;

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

  void QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute) override;
  // "quest_completed", then "unlock_achievement" with "<quest>_<target>"; the reward is not sent.
  void QuestCompleted(const std::string& quest, int64_t target, const app::Currency& reward, int32_t delta,
                      int32_t absolute) override;
  void QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute) override;

  void StoryChapterStarted(const std::string& chapter) override;
  void StoryChapterCompleted(const std::string& chapter) override;
  void StoryChapterTaskStarted(const std::string& task) override;
  void StoryChapterTaskCompleted(const std::string& task) override;
  void StoryChapterTaskQuestStarted(const std::string& quest) override;
  void StoryChapterTaskQuestCompleted(const std::string& quest) override;

  // The event type travels as its member name.
  void EventStarted(const std::string& identifier, const std::string& eventType) override;
  void EventCompleted(const std::string& identifier, const std::string& eventType) override;
  void EventMilestoneReached(const std::string& identifier, const std::string& eventType, const std::string& milestone,
                             int32_t purchasedCount, int64_t goldAmount);
  void EventMilestoneCompleted(const std::string& identifier, const std::string& eventType,
                               const std::string& milestone, bool lastChance);
  void EventMilestonesEventTaskQuestStarted(const std::string& identifier, const std::string& eventType,
                                            const std::string& quest);
  void EventMilestonesEventTaskQuestCompleted(const std::string& identifier, const std::string& eventType,
                                              const std::string& quest);
  void EventMilestonesEventTaskQuestRewardClaimed(const std::string& identifier, const std::string& eventType,
                                                  const std::string& quest);

  void SpecialDealStarted(const std::string& deal, const std::string& price, const std::string& originalPrice) override;
  void SpecialDealExpired(const std::string& deal, const std::string& price, const std::string& originalPrice) override;
  void SpecialDealPurchased(const std::string& deal, const std::string& price,
                            const std::string& originalPrice) override;
  // Bought with game currency, or as a store product.
  void ContentPackPurchased(const std::string& identifier, const app::Currency& cost) override;
  void ContentPackPurchased(const std::string& iap) override;
  void GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier);

  void AgeSet(int64_t age);
  void GenderSet(foundation::Gender gender);
  void PresentOffer(const std::string& id);
  void ConsentChanged(bool hasConsent);
  void HUDVideoButtonShown() override;
  void HUDVideoButtonClicked() override;
  // The reward is not sent.
  void DeepLinkRewardClaimed(const std::string& deepLinkId);
  // "login" with the sign-in kind's member name, then "login_havrel".
  void HavrelLogin(const std::string& method, const std::string& masterAccountId) override;
  void GameCenterLogin(const std::string& id) override;
  void GooglePlayGamesLogin(const std::string& id) override;

  // "in_app_purchase" to the in-house pipeline only, the product's own properties after the ten
  // fixed ones; a property named like one of those is left out with a warning.
  void IAPPaymentConfirmed(const app::StorePurchase& purchase) override;
};

}  // namespace fernwake::analytics
