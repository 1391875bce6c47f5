/*
 * Turns things that happen in the game into named events with a parameter map and passes them to
 * LogEvent, which converts the values separately for each sink. The helpers at the top hold those
 * two conversions and the parameter sets that several events share. Currency events first look up
 * the text of their reason in one of two constant tables. Two routes go round LogEvent: the device
 * ids are also stored as user properties, and a confirmed purchase is handed straight to the
 * in-house pipeline. No method keeps state between calls, so events leave in the order in which
 * the methods are called.
 */
#include "analytics/facade/analytics.h"

#include <array>
#include <type_traits>

#include "analytics/facade/text_limit.h"
#include "analytics/orvik/orvik_analytics.h"
#include "app/device/device_info.h"
#include "app/sdk/firebase_manager.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/log.h"
#include "host/loop/device_facts.h"

namespace fernwake::analytics {
namespace {

using foundation::CurrenciesEarnedReason;
using foundation::CurrenciesSpentReason;
using host::sdk::EventParameter;

// Merges several lambdas into one callable, so that std::visit can choose by the type of the
// stored value. The using declaration puts the call operators of the bases into one overload set;
// without it, the call would be ambiguous between the bases.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas, which C++17 does not do by itself for an
// aggregate.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// Byte length is tested first because UTF-8 text never has more UTF-16 units than bytes, so a text
// of up to 100 bytes needs no count. A text of 60 two-byte characters has 120 bytes but only 60
// units; it fails the first test, passes the second and goes out whole.
std::string ServiceText(std::string text) {
  if (text.size() <= Analytics::MaxParameterValueLength) return text;
  const std::size_t length = Utf16Length(text);
  if (length <= Analytics::MaxParameterValueLength) return text;
  // The length reported here is the one before the cut, in UTF-16 units and not in bytes.
  host::EngineLog::Warning("[Analytics]: ValueParameter string value too long! Max length " +
                           std::to_string(Analytics::MaxParameterValueLength) + ", current length " +
                           std::to_string(length) + ".");
  return std::string(CutToUtf16Units(text, Analytics::MaxParameterValueLength));
}

// The stored type decides the form: an int64_t of 7 stays the number 7, while an int32_t of 7
// becomes the text "7". Changing a parameter between the two widths therefore changes what the
// service receives. An empty value is sent as the text "null" and not left out. Decimals,
// enumeration names and strings can exceed the limit, so they pass through ServiceText.
EventParameter ToServiceParameter(const std::string& name, const AnalyticsValue& value) {
  return std::visit(
      Overloaded{
          [&](std::monostate) { return EventParameter{name, std::string("null")}; },
          [&](bool v) { return EventParameter{name, std::string(v ? "true" : "false")}; },
          [&](double v) { return EventParameter{name, v}; },
          [&](int64_t v) { return EventParameter{name, v}; },
          [&](int32_t v) { return EventParameter{name, std::to_string(v)}; },
          [&](const foundation::decimal& v) { return EventParameter{name, ServiceText(v.ToString())}; },
          [&](const AnalyticsValue::Enumeration& v) { return EventParameter{name, ServiceText(v.name)}; },
          [&](const std::string& v) { return EventParameter{name, ServiceText(v)}; },
      },
      value.Value());
}

// An empty value becomes a default OrvikValue and an enumeration goes as its name. The remaining
// types reach the generic lambda unchanged; the two specific lambdas win over it because a
// non-template is preferred when both match equally well. No text is shortened on this route.
OrvikValue ToOrvikValue(const AnalyticsValue& value) {
  return std::visit(Overloaded{
                        [](std::monostate) { return OrvikValue(); },
                        [](const AnalyticsValue::Enumeration& v) { return OrvikValue(v.name); },
                        [](const auto& v) -> OrvikValue { return OrvikValue(v); },
                    },
                    value.Value());
}

// Both reason tables share this lookup. The table must contain E::Unknown, because at() throws on
// a missing key and this is the last resort. A spent reason of ContentPack, for example, has no
// entry, so the error is logged and "unknown" is returned. The enumName argument is used only in
// that log line.
template <class E>
std::string_view ItemText(const std::map<E, std::string_view>& table, E reason, const char* enumName) {
  if (auto it = table.find(reason); it != table.end()) return it->second;
  host::EngineLog::Error(std::string("Unknown ") + enumName + ": " + foundation::EnumExtensions::EnumName(reason) +
                         ". Will send '" + std::string(foundation::EnumExtensions::EnumName(E::Unknown)) +
                         "' to firebase!");
  return table.at(E::Unknown);
}

// Parameters shared by the tutorial events that carry progress values. The sequence is cast to its
// number, so renumbering the enumeration would change the meaning of data already collected, while
// the type is handed over as the enumeration value itself.
AnalyticsParams TutorialSet(foundation::TutorialType type, foundation::TutorialSequenceType sequence, int32_t number,
                            int32_t delta, int32_t absolute) {
  return AnalyticsParams{{"type", type},
                         {"sequence_number", static_cast<int32_t>(sequence)},
                         {"tutorial_number", number},
                         {"delta", delta},
                         {"abs_value", absolute}};
}

// These texts are what gets reported, so they are spelled out here and do not follow a renamed
// enumerator. A value outside the three cases gives "Unknown".
std::string DeviceTypeName(host::DeviceType type) {
  switch (type) {
    case host::DeviceType::Handheld: return "Handheld";
    case host::DeviceType::Console: return "Console";
    case host::DeviceType::Desktop: return "Desktop";
    default: return "Unknown";
  }
}

// The type of the argument picks the kind of AnalyticsValue, and with it the form the service
// gets: pass an int64_t for a number, since an int32_t arrives there as text.
AnalyticsParams Single(const char* name, AnalyticsValue value) { return AnalyticsParams{{name, std::move(value)}}; }

// The type comes in as a string but is wrapped as an enumeration name, so both conversions treat
// it like a real enumeration value.
AnalyticsParams EventSet(const std::string& identifier, const std::string& eventType) {
  return AnalyticsParams{{"event_id", identifier}, {"event_type", AnalyticsValue::EnumerationNamed(eventType)}};
}

// Prices stay the texts the caller passed, so neither sink gets a numeric price from the deal
// events.
AnalyticsParams DealSet(const std::string& deal, const std::string& price, const std::string& originalPrice) {
  return AnalyticsParams{{"id", deal}, {"iap", price}, {"iap_full_price", originalPrice}};
}

}  // namespace

// ---- the two sinks --------------------------------------------------------------------------------

std::vector<EventParameter> Analytics::ToServiceParameters(const AnalyticsParams& parameters) {
  std::vector<EventParameter> out;
  // One output entry is made for each parameter, so the final size is known before the loop.
  out.reserve(parameters.size());
  for (const auto& [name, value] : parameters) out.push_back(ToServiceParameter(name, value));
  return out;
}

void Analytics::LogEvent(const std::string& eventName, const AnalyticsParams* parameters, bool sendToFirebase,
                         bool sendToOrvik) {
  // Stands in for a null map, so an event without parameters is still sent, with an empty set. It
  // is static and constant, so later calls reuse it.
  static const AnalyticsParams empty;
  const AnalyticsParams& params = parameters ? *parameters : empty;
  // The two sinks are tested independently, and a missing service does not hold back the in-house
  // event. Nothing here stores or repeats an event, so one logged while a sink is unavailable is
  // lost for that sink. The conversion runs inside the test, so warnings about long texts appear
  // only when the service is really being sent to.
  if (sendToFirebase && app::FirebaseManager::IsAvailable()) {
    app::FirebaseManager::Analytics().LogEvent(eventName, ToServiceParameters(params));
  }
  if (sendToOrvik && OrvikAnalytics::IsAvailable()) {
    // A copy, so that what the caller changes later does not reach the queued event.
    OrvikParams copy;
    copy.reserve(params.size());
    // The values are taken from the original parameters and not from the service's form, so a text
    // of 250 units is passed on here at full length even though the service gets 100.
    for (const auto& [name, value] : params) copy.emplace(name, ToOrvikValue(value));
    OrvikAnalytics::LogEvent(eventName, copy);
  }
}

// With thresholds 5, 10, 20 and 30, a change from 5 to 20 sends the events for 10 and 20: 5 had
// already been reached and 30 has not been. A falling value sends nothing, because no threshold
// can lie above the old value and at or below a smaller new one. No record is kept of what was
// sent, so a value that drops and rises again sends the same events again.
void Analytics::LogEventsWhenPassingThreshold(
    const std::vector<std::pair<int64_t, std::string>>& conversionDictionary, int64_t oldValue, int64_t newValue) {
  if (oldValue == newValue) return;
  for (const auto& [threshold, name] : conversionDictionary) {
    // Reaching a threshold exactly counts as passing it, and starting from it does not. Two
    // consecutive changes that share a boundary value therefore do not both report it.
    if (oldValue < threshold && threshold <= newValue) LogEvent(name);
  }
}

// ---- reason texts ---------------------------------------------------------------------------------

const std::map<CurrenciesSpentReason, std::string_view>& Analytics::SpendItems() {
  using R = CurrenciesSpentReason;
  // ContentPack and ZuderAdazuvEvent have no text of their own.
  static const std::map<R, std::string_view> table = {
      {R::Unknown, "unknown"},
      {R::SpeedupUpgrade, "speedup_upgrade"},
      {R::SpeedupBuild, "speedup_build"},
      {R::SpeedupAirship, "speedup_airship"},
      {R::SpeedupDemolish, "speedup_demolish"},
      {R::GoldBuilding, "gold_building"},
      {R::GoldBuildingInstant, "instant_construction"},
      {R::CashBuilding, "cash_building"},
      {R::CashBuildingInstant, "instant_construction"},
      {R::Expansion, "expansion"},
      {R::CashExchange, "cash_exchange"},
      {R::CraneHire, "crane_hired"},
      {R::BuildingUpgrade, "building_upgrade"},
      {R::BuildingUpgradeInstant, "immediate_upgrade"},
      {R::IslandUnlock, "unlock_island"},
      {R::CurrencyConversion, "currency_conversion"},
      {R::BuildingWarehouse, "building_warehouse_slot"},
      {R::OneTimeOffer, "one_time_offer"},
      {R::WheelOfFortune, "wheel_of_fortune"},
      {R::SpecialQuest, "special_quest"},
      {R::AirshipSend, "airship_send"},
      {R::PresentsEvent, "presents_event"},
      {R::CurrenciesTrader, "currencies_trader"},
      {R::CurrencyExchangeEvent, "currency_exchange_event"},
      {R::CheatMenu, "cheat_menu"},
      {R::UnitTest, "unit_test"},
      {R::MultiplyCashProfit, "multiply_cash_profit"},
      {R::CollectAllProfit, "collect_all_profit"},
      {R::SpecialReward, "special_reward"},
      {R::WeeklyChallengeSkip, "weekly_challenge_skip"},
      {R::BuildingPack, "building_pack"},
      {R::FeedMode, "feed_mode"},
      {R::HabitatObjectPurchase, "habitat_object_purchase"},
      {R::HabitatUnlockAnimal, "habitat_unlock_animal"},
      {R::BasicCardPack, "card_pack_basic"},
      {R::ExploreCardPack, "card_pack_explore"},
      {R::WildCardPack, "card_pack_wild"},
      {R::CurrencyDeal, "currency_deal"},
      {R::HabitatBuyAnimalSlot, "habitat_buy_animal_slot"},
      {R::ReplenishPower, "replenish_power"},
      {R::WaterMode, "water_mode"},
      {R::Breeding, "breeding"},
      {R::SellCard, "sell_card"},
      {R::GiftShopPurchaseGift, "gift_shop_purchase_gift"},
      {R::ZovUzidEvent, "zoo_fair_event"},
      {R::BuyableMilestone, "buyable_milestone"},
      {R::SkipMilestone, "skip_milestone"},
  };
  // The static table is built on the first call, and its views point at string literals, so the
  // returned reference and texts stay valid afterwards. Texts need not be unique:
  // GoldBuildingInstant and CashBuildingInstant both give "instant_construction" and cannot be
  // told apart by item name.
  return table;
}

// Kept apart from the spending table because the same member name can have a different text:
// BuildingUpgrade is "upgrade" here and "building_upgrade" there. Several texts also differ from
// their member names, such as "balloon" for WalkerBalloon, so they cannot be derived from the
// enumeration.
const std::map<CurrenciesEarnedReason, std::string_view>& Analytics::EarnItems() {
  using R = CurrenciesEarnedReason;
  // PreRegistrationReward, CardPackBonus and ContentPack have no text of their own.
  static const std::map<R, std::string_view> table = {
      {R::Unknown, "unknown"},
      {R::CurrencyConversion, "currency_conversion"},
      {R::LevelUp, "level_up"},
      {R::WalkerBalloon, "balloon"},
      {R::BuildingConstruction, "building_construction"},
      {R::BuildingUpgrade, "upgrade"},
      {R::BuildingCollect, "building_collect"},
      {R::ExpansionChest, "expansion_chest"},
      {R::DailyBonus, "daily_bonus"},
      {R::CheatMenu, "cheat_menu"},
      {R::Quest, "quest_reward"},
      {R::SpecialDeal, "special_deal"},
      {R::WheelOfFortune, "wheel_of_fortune"},
      {R::FriendIslandVisiting, "friend_island_visiting"},
      {R::IAP, "iap"},
      {R::FriendGift, "friend_gift"},
      {R::TutorialGift, "tutorial_gift"},
      {R::FlyingStartDeal, "flying_start_deal"},
      {R::StartingCurrencies, "starting_currencies"},
      {R::PresentsEvent, "presents_event"},
      {R::CurrenciesTrader, "currencies_trader"},
      {R::TemporaryGoldSubscription, "temporary_gold_subscription"},
      {R::CurrencyExchangeEvent, "currency_exchange_event"},
      {R::UnitTest, "unit_test"},
      {R::VIP, "vip"},
      {R::CollectAllProfit, "collect_all_profit"},
      {R::LevelUpCurrency, "level_up_currency"},
      {R::ServerGift, "server_gift"},
      {R::FacebookLink, "facebook_link"},
      {R::WeeklyChallengesEventWeek, "weekly_challenges_event_week"},
      {R::WeeklyChallengesEventChallenge, "weekly_challenges_event_challenge"},
      {R::DeepLink, "deep_link"},
      {R::HUDVideoButton, "hud_video_button"},
      {R::TARNEntranceCollect, "zoo_entrance_collect"},
      {R::ComeBackNotification, "come_back_notification"},
      {R::MiceManiaEvent, "mice_mania_event"},
      {R::FacilityCollect, "facility_collect"},
      {R::CurrencyDeal, "currency_deal"},
      {R::WaterFlowers, "water_flowers"},
      {R::FreeCardPack, "card_pack_free"},
      {R::BasicCardPack, "card_pack_basic"},
      {R::ExploreCardPack, "card_pack_explore"},
      {R::WildCardPack, "card_pack_wild"},
      {R::TrashPickUp, "trash_collected"},
      {R::TrashCan, "trash_can_emptied"},
      {R::UnlockSlot, "slot_unlocked"},
      {R::VisitorQuest, "visitor_quest"},
      {R::AppealLevelUp, "appeal_level_up"},
      {R::StoryChapter, "story_chapter"},
      {R::StoryChapterTask, "story_chapter_task"},
      {R::StoryChapterTaskQuest, "story_chapter_task_quest"},
      {R::ChallengeCardPack, "card_pack_challenge"},
      {R::BuildHabitatObject, "build_habitat_object"},
      {R::BreedingRefund, "breeding_refund"},
      {R::SellCard, "sell_card"},
      {R::MovieTheater, "movie_theater"},
      {R::GiftShop, "gift_shop"},
      {R::ZovUzidEvent, "zoo_fair_event"},
      {R::LiveOpsEvent, "live_ops_event"},
      {R::BuyableMilestone, "buyable_milestone"},
      {R::MilestonesEventTaskQuest, "milestones_event_task_quest"},
      {R::ZuderAdazuvEvent, "grand_safari_event"},
      {R::SkipMilestone, "skip_milestone"},
  };
  return table;
}

// The view refers to a literal in the table, so callers may keep it without copying the text.
std::string_view Analytics::SpendItemText(CurrenciesSpentReason reason) {
  return ItemText(SpendItems(), reason, "CurrenciesSpentReason");
}
std::string_view Analytics::EarnItemText(CurrenciesEarnedReason reason) {
  return ItemText(EarnItems(), reason, "CurrenciesEarnedReason");
}

// ---- device and engagement ------------------------------------------------------------------------

void Analytics::DeviceUUID(const std::string& id) {
  // The two flags keep the event away from the in-house pipeline, which gets the id as a user
  // property on the next line instead.
  LogEvent("device_uuid", Single("id", id), true, false);
  OrvikAnalytics::SetUserProperty(OrvikUserPropertyType::Device, "device_uuid", OrvikValue(id));
}
void Analytics::UUID(const std::string& id) {
  LogEvent("uuid", Single("id", id), true, false);
  OrvikAnalytics::SetUserProperty(OrvikUserPropertyType::Device, "uuid", OrvikValue(id));
}
void Analytics::DeviceInfo(const app::DeviceInfo& info) {
  // The device type goes through DeviceTypeName and is marked as an enumeration name. The
  // resolution is joined into one text, width first, so a screen of 1080 by 2400 becomes
  // "1080x2400".
  const AnalyticsParams params{
      {"device_model", info.DeviceModel},
      {"device_name", info.DeviceName},
      {"device_type", AnalyticsValue::EnumerationNamed(DeviceTypeName(info.DeviceType))},
      {"graphics_device_id", info.GraphicsDeviceID},
      {"graphics_device_name", info.GraphicsDeviceName},
      {"graphics_memory_size", info.GraphicsMemorySize},
      {"processor_type", info.ProcessorType},
      {"system_memory_size", info.SystemMemorySize},
      {"resolution", std::to_string(info.ScreenWidth) + "x" + std::to_string(info.ScreenHeight)},
  };
  LogEvent("device_info", params, true, false);
}
void Analytics::SendAndroidInstallReferrerEvent(const std::string& referrer) {
  // Finds the first and last characters that are not white space, so that only the ends are
  // trimmed and inner spaces remain. For two spaces, "utm=a" and a line break, first is 2 and last
  // is 6, which gives a length of 6 - 2 + 1 = 5.
  const auto first = referrer.find_first_not_of(" \t\n\r\f\v");
  const auto last = referrer.find_last_not_of(" \t\n\r\f\v");
  // An empty or all-blank referrer has no such character, so first is npos and the event is sent
  // with an empty value. The test must come before substr, which throws when the start lies beyond
  // the end of the text.
  LogEvent("android_set_install_referrer",
           Single("value", first == std::string::npos ? std::string() : referrer.substr(first, last - first + 1)));
}
// The duration is an int64_t, so the service receives it as a number.
void Analytics::Engagement(int64_t milliseconds) { LogEvent("tq_engagement", Single("value", milliseconds)); }

// ---- levels and currencies ------------------------------------------------------------------------

void Analytics::LevelUp(int32_t newLevel, int64_t totalMinutesPlayed) {
  // One level-up yields two events, and the play time is only in the second. LevelStats can also
  // be called alone, which reports the statistics without claiming a new level.
  LogEvent("level_up", Single("level", newLevel));
  LevelStats(newLevel, totalMinutesPlayed);
}
void Analytics::LevelStats(int32_t level, int64_t minutesPlayed) {
  // The level is an int32_t and the minutes are an int64_t, so the service gets level 12 as the
  // text "12" and 90 minutes as the number 90.
  LogEvent("level_stats", AnalyticsParams{{"level", level}, {"minutes_played", minutesPlayed}});
}

void Analytics::EarnVirtualCurrency(const std::string& currency, CurrenciesEarnedReason reason, int64_t amount,
                                    int64_t currentTotal, bool toFirebase, bool toOrvik) {
  // Leaves before the reason is looked up, so a zero amount with an unlisted reason logs no error
  // either. A negative amount is not filtered out and is sent with its sign.
  if (amount == 0) return;
  // The name is read on each call because it may be empty at one time and present at another. Both
  // sinks then get the same name, whichever source it came from.
  std::string name = app::FirebaseManager::Analytics().EventEarnVirtualCurrency();
  if (name.empty()) name = FallbackEarnVirtualCurrency;
  const AnalyticsParams params{{"virtual_currency_name", currency},
                               {"value", amount},
                               {"item_name", EarnItemText(reason)},
                               {"total", currentTotal}};
  LogEvent(name, params, toFirebase, toOrvik);
}

void Analytics::SpendVirtualCurrency(const std::string& currency, CurrenciesSpentReason reason, int64_t amount,
                                     bool toFirebase) {
  // As with earning, only an amount of exactly zero is dropped. Callers decide the sign, since the
  // amount is sent as given.
  if (amount == 0) return;
  std::string name = app::FirebaseManager::Analytics().EventSpendVirtualCurrency();
  if (name.empty()) name = FallbackSpendVirtualCurrency;
  // Unlike the earning event, this one has no "total", so the balance after spending cannot be
  // read from it.
  const AnalyticsParams params{{"virtual_currency_name", currency},
                               {"value", amount},
                               {"item_name", SpendItemText(reason)}};
  LogEvent(name, params, toFirebase, true);
}

// ---- tutorials ------------------------------------------------------------------------------------

void Analytics::TutorialStarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                int32_t number, int32_t delta, int32_t absolute) {
  AnalyticsParams params = TutorialSet(type, sequence, number, delta, absolute);
  // The start takes number 0 in the same parameter that TutorialStepReached fills with its step,
  // so both events can be ordered by one key. Emplace does not replace an existing key, so
  // TutorialSet must not start to supply this one itself.
  params.emplace("tutorial_event_number", int32_t{0});
  LogEvent("tutorial_begin", params);
}
void Analytics::TutorialRestarted(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                  int32_t number, int32_t delta, int32_t absolute) {
  LogEvent("tutorial_restart", TutorialSet(type, sequence, number, delta, absolute));
}
void Analytics::TutorialStepReached(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                    int32_t number, int32_t step, int32_t delta, int32_t absolute) {
  AnalyticsParams params = TutorialSet(type, sequence, number, delta, absolute);
  // The step is sent under two keys: this one is shared with "tutorial_begin", while "step"
  // appears in this event alone. Both must take the same value.
  params.emplace("tutorial_event_number", step);
  params.emplace("step", step);
  LogEvent("tutorial_step_reached", params);
}
void Analytics::TutorialFinished(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                 int32_t number, int32_t delta, int32_t absolute) {
  LogEvent("tutorial_complete", TutorialSet(type, sequence, number, delta, absolute));
}
void Analytics::TutorialStopped(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                                int32_t number, int32_t delta, int32_t absolute) {
  LogEvent("tutorial_stopped", TutorialSet(type, sequence, number, delta, absolute));
}
void Analytics::TutorialQuit(foundation::TutorialType type, foundation::TutorialSequenceType sequence,
                             int32_t number) {
  // Built by hand instead of with TutorialSet because the caller has no delta or absolute value to
  // give. Adding a common parameter to TutorialSet does not add it here.
  LogEvent("tutorial_quit", AnalyticsParams{{"type", type},
                                            {"sequence_number", static_cast<int32_t>(sequence)},
                                            {"tutorial_number", number}});
}

// ---- quests and story chapters --------------------------------------------------------------------

void Analytics::QuestAccepted(const std::string& quest, int32_t delta, int32_t absolute) {
  LogEvent("quest_accepted", AnalyticsParams{{"quest", quest}, {"delta", delta}, {"abs_value", absolute}});
}
void Analytics::QuestCompleted(const std::string& quest, int64_t target, const app::Currency& /*reward*/,
                               int32_t delta, int32_t absolute) {
  // The completion event does not contain the target. It appears only in the achievement id below,
  // where quest "feed" with target 10 gives "feed_10", so the same quest with another target
  // counts as a different achievement.
  LogEvent("quest_completed", AnalyticsParams{{"quest", quest}, {"delta", delta}, {"abs_value", absolute}});
  LogEvent("unlock_achievement", Single("achievement_id", quest + "_" + std::to_string(target)));
}
void Analytics::QuestRewardClaimed(const std::string& quest, int32_t delta, int32_t absolute) {
  LogEvent("quest_reward_claimed", AnalyticsParams{{"quest", quest}, {"delta", delta}, {"abs_value", absolute}});
}
// Chapters, their tasks and the quests of those tasks each use their own parameter key. The events
// carry only their own identifier, so a quest event does not say which task or chapter it belongs
// to.
void Analytics::StoryChapterStarted(const std::string& chapter) {
  LogEvent("story_chapter_started", Single("story_chapter", chapter));
}
void Analytics::StoryChapterCompleted(const std::string& chapter) {
  LogEvent("story_chapter_completed", Single("story_chapter", chapter));
}
void Analytics::StoryChapterTaskStarted(const std::string& task) {
  LogEvent("story_chapter_task_started", Single("story_chapter_task", task));
}
void Analytics::StoryChapterTaskCompleted(const std::string& task) {
  LogEvent("story_chapter_task_completed", Single("story_chapter_task", task));
}
void Analytics::StoryChapterTaskQuestStarted(const std::string& quest) {
  LogEvent("story_chapter_task_quest_started", Single("story_chapter_task_quest", quest));
}
void Analytics::StoryChapterTaskQuestCompleted(const std::string& quest) {
  LogEvent("story_chapter_task_quest_completed", Single("story_chapter_task_quest", quest));
}

// ---- live events ----------------------------------------------------------------------------------

void Analytics::EventStarted(const std::string& identifier, const std::string& eventType) {
  LogEvent("event_started", EventSet(identifier, eventType));
}
void Analytics::EventCompleted(const std::string& identifier, const std::string& eventType) {
  LogEvent("event_completed", EventSet(identifier, eventType));
}
void Analytics::EventMilestoneReached(const std::string& identifier, const std::string& eventType,
                                      const std::string& milestone, int32_t purchasedCount, int64_t goldAmount) {
  AnalyticsParams params = EventSet(identifier, eventType);
  params.emplace("milestone", milestone);
  // The count is an int32_t and the gold an int64_t, so a count of 3 reaches the service as the
  // text "3" and 500 gold as the number 500. The in-house pipeline gets both without that
  // conversion.
  params.emplace("purchased_count", purchasedCount);
  params.emplace("gold_amount", goldAmount);
  LogEvent("event_milestone_reached", params);
}
void Analytics::EventMilestoneCompleted(const std::string& identifier, const std::string& eventType,
                                        const std::string& milestone, bool lastChance) {
  AnalyticsParams params = EventSet(identifier, eventType);
  params.emplace("milestone", milestone);
  // The service receives this flag as the text "true" or "false", not as a number.
  params.emplace("last_chance", lastChance);
  LogEvent("event_milestone_completed", params);
}
void Analytics::EventMilestonesEventTaskQuestStarted(const std::string& identifier, const std::string& eventType,
                                                     const std::string& quest) {
  // The started, completed and claimed events of a task quest carry the same parameters and differ
  // only in name. A change to one set must be made in all three methods to keep them comparable.
  AnalyticsParams params = EventSet(identifier, eventType);
  params.emplace("milestones_event_task_quest", quest);
  LogEvent("event_milestones_event_task_quest_started", params);
}
void Analytics::EventMilestonesEventTaskQuestCompleted(const std::string& identifier, const std::string& eventType,
                                                       const std::string& quest) {
  AnalyticsParams params = EventSet(identifier, eventType);
  params.emplace("milestones_event_task_quest", quest);
  LogEvent("event_milestones_event_task_quest_completed", params);
}
void Analytics::EventMilestonesEventTaskQuestRewardClaimed(const std::string& identifier,
                                                           const std::string& eventType, const std::string& quest) {
  AnalyticsParams params = EventSet(identifier, eventType);
  params.emplace("milestones_event_task_quest", quest);
  LogEvent("event_milestones_event_task_quest_reward_claimed", params);
}

// ---- offers and purchases -------------------------------------------------------------------------

void Analytics::SpecialDealStarted(const std::string& deal, const std::string& price,
                                   const std::string& originalPrice) {
  LogEvent("special_deal_started", DealSet(deal, price, originalPrice));
}
void Analytics::SpecialDealExpired(const std::string& deal, const std::string& price,
                                   const std::string& originalPrice) {
  LogEvent("special_deal_expired", DealSet(deal, price, originalPrice));
}
void Analytics::SpecialDealPurchased(const std::string& deal, const std::string& price,
                                     const std::string& originalPrice) {
  LogEvent("special_deal_purchased", DealSet(deal, price, originalPrice));
}
void Analytics::ContentPackPurchased(const std::string& identifier, const app::Currency& cost) {
  // Shares its event name with the overload below. The two kinds of purchase are told apart by
  // their parameters: this one has "id", a currency name and a value, the other has only "iap".
  LogEvent("content_pack_purchased",
           AnalyticsParams{{"id", identifier}, {"virtual_currency_name", cost.Name()}, {"value", cost.Value()}});
}
void Analytics::ContentPackPurchased(const std::string& iap) { LogEvent("content_pack_purchased", Single("iap", iap)); }
void Analytics::GoldPassPurchased(const std::string& iap, const std::string& eventIdentifier) {
  LogEvent("gold_pass_purchased", AnalyticsParams{{"iap", iap}, {"event_id", eventIdentifier}});
}

void Analytics::IAPPaymentConfirmed(const app::StorePurchase& purchase) {
  // The position in this array ties each name to a value below, for example fixed[4] to the euro
  // price. Reordering the names without the matching lines would send values under the wrong
  // names.
  static constexpr std::array<std::string_view, 10> fixed = {
      "iap_identifier", "iap_transaction_id", "iap_dollar_price", "iap_price",          "iap_euro_price",
      "iap_currency_code", "iap_title",       "iap_description",  "iap_store_position", "iap_receipt"};
  const app::FERNStoreProduct& product = purchase.Product;
  OrvikParams params;
  params.emplace(fixed[0], product.Identifier());
  params.emplace(fixed[1], purchase.TransactionId);
  params.emplace(fixed[2], product.DollarPrice);
  params.emplace(fixed[3], product.Price);
  params.emplace(fixed[4], product.EuroPrice);
  params.emplace(fixed[5], product.CurrencyCode);
  params.emplace(fixed[6], product.Title);
  params.emplace(fixed[7], product.Description);
  params.emplace(fixed[8], product.StorePosition);
  // The event does not go through the service conversion, so a receipt longer than 100 units is
  // not shortened.
  params.emplace(fixed[9], purchase.Receipt);
  // Runs after the ten fixed values are in place, because the name test looks into the same map.
  // Done earlier, it would find no clash and a custom property could take one of those names.
  for (const auto& [key, value] : product.CustomProperties) {
    // The ten fixed values are what the dashboards count; a property may not replace one.
    if (params.count(key) != 0) {
      // Only the clashing property is skipped; the others and the purchase event itself are still
      // sent. For example, a custom "iap_price" leaves the product's own price in place.
      host::EngineLog::Warning("[Analytics]: The custom property '" + key + "' of '" + product.Identifier() +
                               "' has the name of a purchase value and is not sent.");
      continue;
    }
    params.emplace(key, value);
  }
  OrvikAnalytics::LogEvent(std::string(InAppPurchaseEvent), params);
}

// ---- the rest of the catalogue --------------------------------------------------------------------

void Analytics::AgeSet(int64_t age) { LogEvent("age_set", Single("age", age)); }
void Analytics::GenderSet(foundation::Gender gender) { LogEvent("gender_set", Single("gender", gender)); }
void Analytics::PresentOffer(const std::string& id) { LogEvent("present_offer", Single("item_id", id)); }
void Analytics::ConsentChanged(bool hasConsent) { LogEvent("consent_changed", Single("has_consent", hasConsent)); }
// The event names speak of a countdown timer and not of a video button, so look for these texts in
// the collected data, not for the method names.
void Analytics::HUDVideoButtonShown() { LogEvent("hud_countdown_timer_show"); }
void Analytics::HUDVideoButtonClicked() { LogEvent("hud_countdown_timer_clicked"); }
void Analytics::DeepLinkRewardClaimed(const std::string& deepLinkId) {
  LogEvent("deep_link_reward_claimed", Single("deep_link_identifier", deepLinkId));
}
void Analytics::HavrelLogin(const std::string& method, const std::string& masterAccountId) {
  // The general event carries only the method, and the account id goes only into the second one.
  // Both go to both sinks, so one sign-in produces two events in each available sink.
  LogEvent("login", Single("method", method));
  LogEvent("login_havrel", AnalyticsParams{{"method", method}, {"master_account_id", masterAccountId}});
}
void Analytics::GameCenterLogin(const std::string& id) { LogEvent("login_gamecenter", Single("id", id)); }
void Analytics::GooglePlayGamesLogin(const std::string& id) { LogEvent("login_googleplaygames", Single("id", id)); }

}  // namespace fernwake::analytics
