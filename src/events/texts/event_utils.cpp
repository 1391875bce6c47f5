/*
 * Picks the texts an event is shown with: titles, descriptions and currency names come from the
 * downloaded content first, and a built-in localization text answers when the content or the
 * wanted entry is absent. The overloads taking an organizer or an event fetch the content and the
 * kind, then hand both to the overload that decides. Apart from the constant title table nothing
 * is kept between calls, so a text asked for before the content has arrived must be asked for
 * again afterwards.
 */
#include "events/texts/event_utils.h"

#include <exception>

#include "events/model/event_base.h"
#include "events/ports/live_events.h"
#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"

namespace fernwake::events::EventUtils {
namespace {

using foundation::Localization;
using foundation::LocalizedString;

// The returned pointer owns the content. Callers pass its raw pointer into a nested call, which is
// sound because the temporary lives until that whole expression ends.
std::shared_ptr<const LoadedAsset> Loaded(RequestableAsset* asset) { return asset != nullptr ? asset->LoadAsset() : nullptr; }

}  // namespace

const std::map<foundation::EventType, std::function<LocalizedString()>>& DefaultEventTitles() {
  using foundation::EventType;
  // Holds functions rather than finished texts, so a title is made at each request and not once,
  // when the table is first built.
  static const std::map<EventType, std::function<LocalizedString()>> titles = {
      {EventType::EmergencyExpansions, [] { return Localization::Key("emergency_expansions"); }},
      {EventType::ContentPack, [] { return Localization::Key("exclusive_content"); }},
      {EventType::MunchingMadness, [] { return Localization::Key("munching_madness"); }},
      {EventType::ZovUzid, [] { return Localization::Key("fossil_fiesta"); }},
      {EventType::ZuderAdazuv, [] { return Localization::Key("event6_subtitle"); }},
  };
  return titles;
}

LocalizedString GetDefaultEventTitle(foundation::EventType type) {
  const auto& titles = DefaultEventTitles();
  auto found = titles.find(type);
  if (found == titles.end()) {
    host::EngineLog::Error("Missing DefaultEventTitles record for EventType '" + foundation::EnumExtensions::EnumName(type) + "'");
    return Localization::EmptyLocalizedString();
  }
  return found->second();
}

LocalizedString GetEventTitle(const LoadedAsset* asset, foundation::EventType type) {
  // A title that tests false falls through to the built-in one, just like absent content.
  if (asset != nullptr)
    if (LocalizedString title = asset->GetText("Title")) return title;
  return GetDefaultEventTitle(type);
}

LocalizedString GetEventTitle(EventOrganizer& organizer) {
  return GetEventTitle(Loaded(organizer.EventAsset()).get(), organizer.EventType());
}

LocalizedString GetEventTitle(EventBase& event) { return GetEventTitle(Loaded(event.EventAsset()).get(), event.EventType()); }

LocalizedString GetEventDescription(const LoadedAsset* asset, foundation::EventType type) {
  if (asset == nullptr) return GetDefaultEventTitle(type);
  std::optional<TextMetaData> description = asset->GetTextMetaData("Description");
  if (!description) {
    host::EngineLog::Warning("EventUtils: the content of EventType '" + foundation::EnumExtensions::EnumName(type) +
                             "' has no Description; the title stands in");
    return GetDefaultEventTitle(type);
  }
  foundation::LocalizedStrings parameters;
  parameters.reserve(description->Parameters.size());
  for (const std::string& parameter : description->Parameters) parameters.push_back(Localization::Literal(parameter));
  return Localization::Format(description->Text, std::move(parameters));
}

LocalizedString GetEventDescription(EventBase& event) {
  return GetEventDescription(Loaded(event.EventAsset()).get(), event.EventType());
}

LocalizedString GetCurrencyName(EventBase& event, const app::Currency& currency) {
  // Declared in the condition, the asset stays held while its text is read.
  if (auto asset = Loaded(event.EventAsset()))
    if (LocalizedString name = asset->GetText(RequestableAssetEventUtilities::GetCurrencyNameKey(currency.Name())))
      return name;
  return foundation::EnumExtensions::ToLocalization(currency.ToCurrencyType(), true);
}

LocalizedString GetMultiplierText(const foundation::decimal& multiplier, int32_t decimals) {
  return Localization::Format(Localization::Key("Xtimes"), {Localization::Float(multiplier, decimals, false)});
}

LocalizedString GetDiscountPercentageText(const EventBase& event) {
  auto* specs = dynamic_cast<const MultiplierEventSpecs*>(&event.BaseSpecs());
  if (specs == nullptr) return Localization::Key("sale");
  // A multiplier of 0.75 gives -(1 - 0.75) = -0.25, shown as -25 percent; one above 1 comes out
  // positive, so 1.5 gives 50.
  return Localization::Percentage(-(1.0f - static_cast<float>(specs->MultiplierValue().ToDouble())), 0);
}

bool CompareProperties(const std::vector<std::string>& a, const std::vector<std::string>& b) { return a == b; }

}  // namespace fernwake::events::EventUtils
