/*
 * Turns one JSON record of the feed into typed organizer specs and then checks those specs against
 * the balance. Parse reads the members through small typed readers, and the first reader that
 * finds a problem throws a RecordError, which TryParse logs and turns into false. Shared members
 * are gathered into a Common before the switch on the event type reads what belongs to one kind. A
 * cancelled record leaves Parse early with a type but no specs, and Validate lets it through. The
 * kinds' extra checks sit in one process-wide list that must be filled before Validate is to apply
 * them.
 */
#include "events/feed/live_ops_event_parser.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/properties/properties.h"
#include "events/feed/event_identifiers.h"
#include "events/organizers/requestable_asset_event_organizer.h"
#include "foundation/text/enum_types.h"
#include "foundation/text/json_vrn.h"
#include "host/core/log.h"

namespace fernwake::events {
namespace {

using foundation::JsonArray;
using foundation::JsonObject;
using foundation::JsonValue;

// A record that cannot be used; the message is what goes to the log.
struct RecordError {
  // Not derived from std::exception, so a catch of that type lets it pass; TryParse is where it is
  // caught.
  std::string message;
};

// Text comes back bare, without quotes; anything else is serialized. The placeholder matters
// because this runs while an error message is being built: an exception from the serializer would
// otherwise replace the RecordError that was about to be thrown.
std::string ValueText(const JsonValue& value) {
  if (const std::string* text = value.Get<std::string>()) return *text;
  try {
    return foundation::vrn::Json::Serialize(value);
  } catch (const std::exception&) {
    return "<too deep>";
  }
}

// One "key: value" line for each member, so an id of 7 appears as "id: 7". An empty record gives
// empty text.
std::string Members(const JsonObject& record) {
  std::string lines;
  for (const auto& [key, value] : record) {
    if (!lines.empty()) lines += "\n";
    lines += key + ": " + ValueText(value);
  }
  return lines;
}

// Callers pass whether the lookup found the member, so a member holding null is reported as
// "Invalid" and an absent one as "Missing". Because it never returns, readers can use the checked
// pointer right after calling it.
[[noreturn]] void Fail(const JsonObject& record, bool present, std::string_view key, std::string_view reason = {}) {
  throw RecordError{std::string(present ? "Invalid" : "Missing") + " key '" + std::string(key) + "': " +
                    std::string(reason) + "\n" + Members(record)};
}

// The pointer leads into the record and lives no longer than it. A member holding null still gives
// a pointer; only an absent member gives nullptr, so readers test for both.
const JsonValue* Find(const JsonObject& record, std::string_view key) {
  auto found = record.find(std::string(key));
  return found == record.end() ? nullptr : &found->second;
}

// A whole number, given as an integer or as a floating-point value without a fraction.
std::optional<int64_t> AsInteger(const JsonValue& value) {
  // 3 and 3.0 both give 3; 3.5 and the text "3" give nothing.
  if (const int64_t* i = value.Get<int64_t>()) return *i;
  if (const double* d = value.Get<double>()) {
    // 2^63 itself is out of range; every double below it in magnitude converts exactly.
    if (std::isfinite(*d) && std::trunc(*d) == *d && std::fabs(*d) < 9223372036854775808.0)
      return static_cast<int64_t>(*d);
  }
  return std::nullopt;
}

// Absent, null and non-whole values all fail the record; there is no default.
int64_t ReadLong(const JsonObject& record, std::string_view key) {
  const JsonValue* value = Find(record, key);
  if (value == nullptr || value->IsNull()) Fail(record, value != nullptr, key);
  auto number = AsInteger(*value);
  if (!number) Fail(record, true, key);
  return *number;
}

int32_t ReadInt(const JsonObject& record, std::string_view key, std::optional<int32_t> fallback = std::nullopt) {
  // The fallback covers an absent member only. A member that is present but null goes on to
  // ReadLong and fails there.
  if (fallback && Find(record, key) == nullptr) return *fallback;
  const int64_t number = ReadLong(record, key);
  // Wider values would wrap into some other count.
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    Fail(record, true, key);
  return static_cast<int32_t>(number);
}

// Numbers and booleans are not converted to text. Blank text is accepted; where it matters the
// caller uses RequireText or IsBlank.
std::string ReadString(const JsonObject& record, std::string_view key) {
  const JsonValue* value = Find(record, key);
  if (value == nullptr || value->IsNull()) Fail(record, value != nullptr, key);
  const std::string* text = value->Get<std::string>();
  if (text == nullptr) Fail(record, true, key);
  return *text;
}

// Absent and null both become empty text, but a member of another type still fails the record.
std::string ReadOptionalString(const JsonObject& record, std::string_view key) {
  const JsonValue* value = Find(record, key);
  if (value == nullptr || value->IsNull()) return {};
  const std::string* text = value->Get<std::string>();
  if (text == nullptr) Fail(record, true, key);
  return *text;
}

// Takes JSON true or false only; 1 or the text "true" fails the record.
bool ReadBool(const JsonObject& record, std::string_view key) {
  const JsonValue* value = Find(record, key);
  if (value == nullptr || value->IsNull()) Fail(record, value != nullptr, key);
  const bool* flag = value->Get<bool>();
  if (flag == nullptr) Fail(record, true, key);
  return *flag;
}

bool IsBlank(const std::string& text) { return foundation::JsonTrimWhiteSpace(text).empty(); }

// Present and not blank; null counts as blank.
void RequireText(const JsonObject& record, std::string_view key) {
  // Three outcomes with their own messages: absent is "Missing", null or blank text gets the
  // message below without the record's members, and any other type is "Invalid". The text itself
  // is not returned or parsed.
  const JsonValue* value = Find(record, key);
  if (value == nullptr) Fail(record, false, key);
  if (value->IsNull() || (value->Get<std::string>() != nullptr && IsBlank(*value->Get<std::string>())))
    throw RecordError{std::string(key) + " cannot be null, empty or just whitespace(s)."};
  if (value->Get<std::string>() == nullptr) Fail(record, true, key);
}

// By member name, case included, or by the member's number.
template <class E>
E ReadEnum(const JsonObject& record, std::string_view key) {
  // A number has to arrive as text, "2" for instance, since ReadString refuses a JSON number.
  // Names are tried first, then the text is parsed as a number made of signs, digits, spaces and
  // tabs only.
  const std::string text = ReadString(record, key);
  for (const auto& [name, value] : foundation::EnumInfo<E>::Values)
    if (name == text) return value;
  int32_t number = 0;
  if (!text.empty() && foundation::JsonParseInt32(text, number) &&
      text.find_first_not_of("+-0123456789 \t") == std::string::npos)
    return static_cast<E>(number);
  Fail(record, true, key, "Enum Value '" + text + "' does not exist");
}

// A finite factor above 0 that the decimal holds without becoming 0: 0 stops a clock (its speed
// is 1 / factor), a negative one turns prices negative.
foundation::decimal ReadMultiplier(const JsonObject& record, std::string_view key) {
  const JsonValue* value = Find(record, key);
  if (value == nullptr || value->IsNull()) Fail(record, value != nullptr, key);
  double number = 0;
  if (const double* d = value->Get<double>())
    number = *d;
  else if (const int64_t* i = value->Get<int64_t>())
    number = static_cast<double>(*i);
  else
    Fail(record, true, key);
  // Infinities, NaN, zero and negative values stop here, before the decimal conversion.
  if (!std::isfinite(number) || number <= 0) Fail(record, true, key);
  try {
    foundation::decimal multiplier = foundation::decimal::FromDouble(number);
    // A double above 0 can be too small for the decimal and turn into 0, so the sign is tested
    // again after the conversion. The RecordError thrown here passes the overflow handler below,
    // which takes only values too large for the decimal.
    if (multiplier.IsZero() || multiplier.IsNegative()) Fail(record, true, key);
    return multiplier;
  } catch (const std::overflow_error&) {
    Fail(record, true, key);
  }
}

// An absent member, a value that is not an array, or a single item that is not text fails the
// whole record, so no partial list gets out. An empty array is accepted and gives an empty list.
std::vector<std::string> ReadProperties(const JsonObject& record, const std::string& identifier) {
  const JsonValue* value = Find(record, "properties");
  const JsonArray* list = value != nullptr ? value->Get<JsonArray>() : nullptr;
  std::vector<std::string> properties;
  bool ok = list != nullptr;
  if (ok) {
    for (const JsonValue& item : *list) {
      const std::string* text = item.Get<std::string>();
      if (text == nullptr) {
        ok = false;
        break;
      }
      properties.push_back(*text);
    }
  }
  if (!ok) throw RecordError{"Failed to retrieve Event properties for event: " + identifier};
  return properties;
}

// Month first, whatever the machine's locale: 9 March 2024, 07:05:00 gives "03/09/2024 07:05:00".
// These 19 characters and the terminator fit the buffer.
std::string InvariantDate(const foundation::DateTime& date) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d:%02d", date.Month(), date.Day(), date.Year(), date.Hour(),
                date.Minute(), date.Second());
  return text;
}

// Seconds since 1970 read in the record's kind of time, as a UTC moment; beyond the calendar's
// range the record is refused rather than wrapped.
foundation::DateTime ReadDate(const JsonObject& record, std::string_view key, foundation::DateTimeKind kind) {
  const int64_t seconds = ReadLong(record, key);
  constexpr int64_t perSecond = foundation::TimeSpan::TicksPerSecond;
  // Both bounds are divided toward zero, so they lie inside the calendar's range. Testing the
  // seconds against them first keeps the multiplication and addition below from overflowing.
  constexpr int64_t lowest = (foundation::DateTime::MinTicks - foundation::DateTime::UnixEpochTicks) / perSecond;
  constexpr int64_t highest = (foundation::DateTime::MaxTicks - foundation::DateTime::UnixEpochTicks) / perSecond;
  if (seconds < lowest || seconds > highest) Fail(record, true, key);
  // 86400 seconds becomes 2 January 1970, 00:00:00 in the given kind; the conversion to UTC
  // follows.
  const foundation::DateTime date(foundation::DateTime::UnixEpochTicks + seconds * perSecond, kind);
  return date.ToUniversalTime();
}

// For errors between dates, where no single key is at fault: the message carries the record's
// number, as in "[LiveOpsEvent-42] ", and not its members.
[[noreturn]] void DateError(int64_t id, const std::string& text) {
  throw RecordError{"[LiveOpsEvent-" + std::to_string(id) + "] " + text};
}

// What the kinds have in common, all times in UTC. Without preStartDate there is no pre-start
// announcement, and preStartKey then stays empty.
struct Common {
  std::string identifier;
  std::string assetKey;
  int32_t minDaysPlayed = 0;
  int32_t unlockLevel = 1;
  std::optional<foundation::DateTime> preStartDate;
  foundation::DateTime startDate;
  foundation::DateTime endDate;
  std::string preStartKey;
  std::string startKey;
};

// T is deduced from the specs passed in, so each case of the switch names its specs type once. The
// identifier and asset key are not passed on from common here; they travel inside eventSpecs.
template <class T>
std::unique_ptr<IEventOrganizerSpecs> Build(const Common& common, T eventSpecs) {
  return std::make_unique<RequestableAssetEventOrganizerSpecs<T>>(
      std::move(eventSpecs), common.minDaysPlayed, common.unlockLevel, common.preStartDate, common.startDate,
      common.endDate, common.preStartKey, common.startKey);
}

// The match is exact, case included. A name without an entry gives nothing, which Parse reports as
// an error of the record.
std::optional<foundation::EventType> EventTypeFor(const std::string& name) {
  using foundation::EventType;
  static const std::pair<const char*, EventType> mapping[] = {
      {"EmergencyExpansionsEvent", EventType::EmergencyExpansions}, {"ContentPackEvent", EventType::ContentPack},
      {"MunchingMadnessEvent", EventType::MunchingMadness},         {"ZovUzidEvent", EventType::ZovUzid},
      {"ZuderAdazuvEvent", EventType::ZuderAdazuv},                 {"SingleIAPSaleEvent", EventType::SingleIAPSale},
      {"CurrencyIAPSaleEvent", EventType::CurrencyIAPSale},
  };
  for (const auto& [text, type] : mapping)
    if (name == text) return type;
  return std::nullopt;
}

// Returns nullptr only for a cancelled record; every problem is thrown. eventType is written just
// before each return, so a throw leaves it as it was.
std::unique_ptr<IEventOrganizerSpecs> Parse(const JsonObject& record, foundation::EventType& eventType) {
  using foundation::EventType;
  const int64_t id = ReadLong(record, "id");
  const std::string typeName = ReadString(record, "event_type");
  const bool cancelled = ReadBool(record, "cancelled");
  auto type = EventTypeFor(typeName);
  if (!type) throw RecordError{"Unknown LiveOpsEventTypeToEventTypeMapping key '" + typeName + "'"};
  // Read only to check it; the value is dropped. This and the other checks above the cancelled
  // test apply to cancelled records too.
  ReadLong(record, "minimum_days_played");
  const std::string dateFormat = ReadString(record, "date_format");
  foundation::DateTimeKind kind;
  if (dateFormat == "local")
    kind = foundation::DateTimeKind::Local;
  else if (dateFormat == "UTC")
    kind = foundation::DateTimeKind::Utc;
  else
    throw RecordError{"Unknown DateFormatToDateTimeKindMapping key '" + dateFormat + "'"};
  // The date texts must be there and not blank, but the moments used come from the timestamps
  // beside them.
  RequireText(record, "start_date");
  ReadLong(record, "start_timestamp");
  RequireText(record, "end_date");
  ReadLong(record, "end_timestamp");

  // A cancellation needs no more than this: the order of the dates, the multiplier and the other
  // members of its kind are not looked at.
  if (cancelled) {
    eventType = *type;
    return nullptr;
  }

  Common common;
  common.identifier = EventIdentifiers::CreateFromLiveOpsID(id);
  common.minDaysPlayed = ReadInt(record, "minimum_days_played");
  common.unlockLevel = ReadInt(record, "unlock_level", 1);
  common.startDate = ReadDate(record, "start_timestamp", kind);
  common.endDate = ReadDate(record, "end_timestamp", kind);
  // Compared after both are converted to UTC. Equal dates are refused, so an event lasts at least
  // one second.
  if (common.startDate >= common.endDate)
    DateError(id, "startDate '" + InvariantDate(common.startDate) + "' should be a DateTime prior to endDate '" +
                      InvariantDate(common.endDate) + "'");
  // The announcement date text switches the pre-start part on. If it is absent, null or blank, a
  // timestamp given alone is ignored; if it is there, the timestamp becomes required.
  if (const std::string announcement = ReadOptionalString(record, "announcement_date"); !IsBlank(announcement)) {
    if (Find(record, "announcement_timestamp") == nullptr)
      DateError(id, "Missing 'announcement_timestamp', this is required because 'announcement_date' is present.");
    common.preStartDate = ReadDate(record, "announcement_timestamp", kind);
    common.preStartKey = ReadOptionalString(record, "pre_start_announcement_key");
    // With the check above this keeps pre-start < start < end, each strictly.
    if (*common.preStartDate >= common.startDate)
      DateError(id, "preStartDate '" + InvariantDate(*common.preStartDate) + "' should be a DateTime prior to startDate '" +
                        InvariantDate(common.startDate) + "'");
  }
  common.startKey = ReadOptionalString(record, "announcement_key");
  common.assetKey = ReadOptionalString(record, "event_key");

  std::unique_ptr<IEventOrganizerSpecs> specs;
  // Each case reads only the members its kind needs, so another kind's members may be absent. If
  // several are bad, the log names one of them, since the first throw ends the parse.
  switch (*type) {
    case EventType::EmergencyExpansions:
      specs = Build(common, EmergencyExpansionsEventSpecs(common.identifier, common.assetKey,
                                                          ReadMultiplier(record, "discount_multiplier"),
                                                          ReadEnum<foundation::EmergencyExpansionsDiscountType>(record, "discount_type")));
      break;
    case EventType::MunchingMadness:
      specs = Build(common, MunchingMadnessEventSpecs(common.identifier, common.assetKey, ReadMultiplier(record, "multiplier"),
                                                      ReadEnum<foundation::MunchingMadnessFoodType>(record, "food_type")));
      break;
    case EventType::ContentPack:
      // Only checked to be text here; whether the balance knows the pack is for
      // LiveOpsEventValidator::Validate.
      specs = Build(common, PropertiesEventSpecs(common.identifier, common.assetKey, ReadString(record, "baseKey")));
      break;
    case EventType::ZovUzid:
      specs = Build(common, ZovUzidEventSpecs(common.identifier, common.assetKey, ReadProperties(record, common.identifier)));
      break;
    case EventType::ZuderAdazuv:
      specs = Build(common, ZuderAdazuvEventSpecs(common.identifier, common.assetKey, ReadProperties(record, common.identifier)));
      break;
    case EventType::SingleIAPSale:
      specs = Build(common, SingleIAPSaleEventSpecs(common.identifier, common.assetKey, ReadString(record, "gameProductName"),
                                                    ReadEnum<app::StoreProductSaleType>(record, "eventSaleType")));
      break;
    case EventType::CurrencyIAPSale:
      specs = Build(common, CurrencyIAPSaleEventSpecs(common.identifier, common.assetKey,
                                                      ReadEnum<foundation::CurrencyType>(record, "currencyType"),
                                                      ReadEnum<app::StoreProductSaleType>(record, "eventSaleType")));
      break;
    // Reached when a type is added to the mapping in EventTypeFor without a case here; such a
    // record is refused instead of returning empty specs, which would read as a cancellation.
    default:
      throw RecordError{"Unknown LiveOpsEventTypeToEventTypeMapping key '" + typeName + "'"};
  }
  eventType = *type;
  return specs;
}

}  // namespace

bool LiveOpsEventParser::TryParse(const JsonObject& record, foundation::EventType& eventType,
                                  std::unique_ptr<IEventOrganizerSpecs>& specs) {
  // Cleared first so that a failure leaves no result of an earlier record in the caller's
  // variables. The results are moved over only after Parse has returned.
  eventType = foundation::EventType::None;
  specs.reset();
  try {
    foundation::EventType type = foundation::EventType::None;
    auto parsed = Parse(record, type);
    eventType = type;
    specs = std::move(parsed);
    return true;
  } catch (const RecordError& error) {
    host::EngineLog::Error(error.message);
    return false;
  }
}

// Neither throws nor logs, unlike ReadLong. An id of 12.0 counts as 12; an absent, null or
// fractional one gives nothing.
std::optional<int64_t> LiveOpsEventParser::RecordId(const JsonObject& record) {
  const JsonValue* value = Find(record, "id");
  return value != nullptr ? AsInteger(*value) : std::nullopt;
}

namespace {
std::vector<LiveOpsEventValidator::KindCheck>& KindChecks() {
  // Created at the first call, so a kind can add its check during static initialization, whatever
  // the order of the source files.
  static std::vector<LiveOpsEventValidator::KindCheck> checks;
  return checks;
}
}  // namespace

void LiveOpsEventValidator::AddKindCheck(KindCheck check) {
  auto& checks = KindChecks();
  // Null and repeated checks are ignored, so registering a kind twice does not run its check
  // twice.
  if (check != nullptr && std::find(checks.begin(), checks.end(), check) == checks.end()) checks.push_back(check);
}

void LiveOpsEventValidator::ResetKindChecksForTests() { KindChecks().clear(); }

bool LiveOpsEventValidator::Validate(const IEventOrganizerSpecs* specs, const app::Properties& properties) {
  // No specs means a cancelled record, which has nothing to compare with the balance.
  if (specs == nullptr) return true;
  // Run in the order they were added; the first refusal ends the validation. The built-in pack
  // check below comes last.
  for (KindCheck check : KindChecks())
    if (!check(*specs, properties)) return false;
  // Chosen by the type of the specs, not by an event type: specs that are not PropertiesEventSpecs
  // pass here.
  auto* pack = dynamic_cast<const PropertiesEventSpecs*>(&specs->GetEventSpecs());
  if (pack == nullptr || properties.HasEventProperties(pack->PropertiesBaseKey)) return true;
  host::EngineLog::Error("[" + specs->Identifier() + "] Properties BaseKey '" + pack->PropertiesBaseKey +
                         "' does not exist.");
  return false;
}

}  // namespace fernwake::events
