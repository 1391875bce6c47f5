#pragma once
// The event calendar's listing rule and its order, apart from the views so that both are tested
// without a UI tree. An organizer is listed when its kind may show and either its event runs
// (Active or Expired) or, waiting to start, its timed start falls within the calendar's days. The
// running events come first, then the least time left; equal keys keep the roster's order, and that
// order decides which item of a shared content key shows: only the first.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "foundation/values/date_time.h"
#include "ui/ports/live_events.h"

namespace fernwake::views::EventCalendar {

// Content packs and store sales never appear: they have offers of their own.
bool IsExcludedEventType(foundation::EventType type);

// What the listing rule reads of an organizer.
struct ListingFacts {
  foundation::EventType Type = foundation::EventType::None;
  ui::EventOrganizerState OrganizerState = ui::EventOrganizerState::Pending;
  // The state of the organizer's event; none without one.
  std::optional<ui::EventState> EventState;
  // Whether the organizer's event starts at a set time.
  bool TimeBased = false;
  // When its start timer ends; none without a start timer or without an end time.
  std::optional<foundation::DateTime> StartEndTime;
};

ListingFacts FactsOf(const ui::EventOrganizer& organizer);
bool IsListed(const ListingFacts& facts, foundation::DateTime dateLimit);
inline bool IsListed(const ui::EventOrganizer& organizer, foundation::DateTime dateLimit) {
  return IsListed(FactsOf(organizer), dateLimit);
}

// The timer an organizer's item counts: a running event's end, a waiting organizer's start; none
// otherwise.
foundation::IRoutineAction* ProcessOf(const ui::EventOrganizer& organizer);

// One item as the order reads it.
struct SortEntry {
  // Without an organizer the item is empty: it sorts last and never shows.
  bool HasOrganizer = true;
  bool Active = false;
  double RemainingSeconds = 0;
  // The organizer's place in the roster.
  size_t RosterIndex = 0;
  // Empty: never hidden as another item's duplicate.
  std::string AssetKey;
};

struct Arrangement {
  // Indexes into the entries, in the order they stand.
  std::vector<size_t> Order;
  // Per entry (by its index): whether it shows.
  std::vector<bool> Shown;
};

// Sorted stably by (running first, time left, roster place); of the items sharing a content key
// only the first shows.
Arrangement Arrange(const std::vector<SortEntry>& entries);

}  // namespace fernwake::views::EventCalendar
