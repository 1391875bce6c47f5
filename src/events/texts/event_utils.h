#pragma once
// The texts every event view and model names an event with: its title and description from the
// event's downloaded content, with built-in keys where the content is missing or not yet loaded;
// its currencies' names; multiplier texts; and the comparison of balance key lists for the specs.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "events/ports/requestable_assets.h"
#include "foundation/text/localized_string.h"
#include "foundation/time/event_query.h"
#include "foundation/values/decimal.h"

namespace fernwake::events {

class EventBase;
class EventOrganizer;

namespace EventUtils {

// The built-in title of each kind that has one; the sales have none.
const std::map<foundation::EventType, std::function<foundation::LocalizedString()>>& DefaultEventTitles();

// The kind's built-in title; the empty text, with an error logged, for a kind without one.
foundation::LocalizedString GetDefaultEventTitle(foundation::EventType type);
// The content's "Title", else the built-in title.
foundation::LocalizedString GetEventTitle(const LoadedAsset* asset, foundation::EventType type);
foundation::LocalizedString GetEventTitle(EventOrganizer& organizer);
foundation::LocalizedString GetEventTitle(EventBase& event);
// The content's "Description" with its placeholders filled by its parameters (each shown as
// written); without content the built-in title stands in, and so it does, with a warning, for
// content without a "Description".
foundation::LocalizedString GetEventDescription(const LoadedAsset* asset, foundation::EventType type);
foundation::LocalizedString GetEventDescription(EventBase& event);
// The content's name of the currency, else the currency type's plural name.
foundation::LocalizedString GetCurrencyName(EventBase& event, const app::Currency& currency);
// "Xtimes" with the multiplier, without trailing zeroes.
foundation::LocalizedString GetMultiplierText(const foundation::decimal& multiplier, int32_t decimals);
// The discount of a multiplier kind as a negative whole percentage (0.8 shows -20); the key "sale"
// for every other kind.
foundation::LocalizedString GetDiscountPercentageText(const EventBase& event);
// Equal counts and equal strings at every index.
bool CompareProperties(const std::vector<std::string>& a, const std::vector<std::string>& b);

}  // namespace EventUtils
}  // namespace fernwake::events
