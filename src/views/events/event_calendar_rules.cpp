/*
 * Reduces an organizer to plain facts, decides from them whether the calendar lists it, and turns
 * the listed items into a display order. FactsOf feeds IsListed, while ProcessOf picks the timer
 * an item counts down. Arrange works on indexes alone and leaves the entries untouched, so the
 * caller applies the result. Nothing here keeps state between calls.
 */
#include "views/events/event_calendar_rules.h"

#include <algorithm>
#include <set>

namespace fernwake::views::EventCalendar {

using foundation::EventType;
using ui::EventOrganizerState;

bool IsExcludedEventType(EventType type) {
  return type == EventType::ContentPack || type == EventType::CurrencyIAPSale || type == EventType::SingleIAPSale;
}

ListingFacts FactsOf(const ui::EventOrganizer& organizer) {
  ListingFacts facts;
  facts.Type = organizer.EventType();
  facts.OrganizerState = organizer.State();
  if (const ui::EventBase* event = organizer.Event()) facts.EventState = event->State();
  if (const auto* timed = dynamic_cast<const ui::ITimeBasedEventOrganizer*>(&organizer)) {
    facts.TimeBased = true;
    if (const foundation::IRoutineAction* start = timed->EventStartProcess()) facts.StartEndTime = start->EndTime();
  }
  return facts;
}

// The limit is inclusive: a start timer ending exactly at dateLimit is still listed. An active
// organizer without an event fails, because an empty EventState equals neither state.
bool IsListed(const ListingFacts& facts, foundation::DateTime dateLimit) {
  if (IsExcludedEventType(facts.Type)) return false;
  if (facts.OrganizerState == EventOrganizerState::Active)
    return facts.EventState == ui::EventState::Active || facts.EventState == ui::EventState::Expired;
  if (facts.OrganizerState == EventOrganizerState::PreStart)
    return facts.TimeBased && facts.StartEndTime && *facts.StartEndTime <= dateLimit;
  return false;
}

// The result is a borrowed pointer and may be null even for a listed organizer, for instance when
// its running event has no process.
foundation::IRoutineAction* ProcessOf(const ui::EventOrganizer& organizer) {
  switch (organizer.State()) {
    case EventOrganizerState::Active: {
      const ui::EventBase* event = organizer.Event();
      return event != nullptr ? event->EventProcess() : nullptr;
    }
    case EventOrganizerState::PreStart: {
      const auto* timed = dynamic_cast<const ui::ITimeBasedEventOrganizer*>(&organizer);
      return timed != nullptr ? timed->EventStartProcess() : nullptr;
    }
    default:
      return nullptr;
  }
}

// For example, entries 0 (upcoming, 50 s), 1 (running, 300 s) and 2 (running, 120 s) give Order
// {2, 1, 0}. If 1 and 2 share a key, Shown is {true, false, true}.
Arrangement Arrange(const std::vector<SortEntry>& entries) {
  Arrangement arrangement;
  arrangement.Order.resize(entries.size());
  for (size_t i = 0; i < entries.size(); ++i) arrangement.Order[i] = i;
  // Stable, with the roster's place as the last key: equal items never swap from one sort to the
  // next, so the item that shows for a shared content key is always the same one.
  std::stable_sort(arrangement.Order.begin(), arrangement.Order.end(), [&](size_t a, size_t b) {
    const SortEntry& x = entries[a];
    const SortEntry& y = entries[b];
    if (x.HasOrganizer != y.HasOrganizer) return x.HasOrganizer;
    if (x.Active != y.Active) return x.Active;
    if (x.RemainingSeconds != y.RemainingSeconds) return x.RemainingSeconds < y.RemainingSeconds;
    return x.RosterIndex < y.RosterIndex;
  });
  arrangement.Shown.assign(entries.size(), false);
  std::set<std::string> seen;
  for (size_t index : arrangement.Order) {
    const SortEntry& entry = entries[index];
    if (!entry.HasOrganizer) continue;
    // Walking in sorted order makes the first holder of a key win. Shown is indexed by entry, not
    // by position in Order.
    arrangement.Shown[index] = entry.AssetKey.empty() || seen.insert(entry.AssetKey).second;
  }
  return arrangement;
}

}  // namespace fernwake::views::EventCalendar
