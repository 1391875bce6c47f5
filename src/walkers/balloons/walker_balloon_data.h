#pragma once
// What decides whether a balloon kind may appear on an island: per group, how many balloons of the
// group show now (not saved); per kind, when a balloon of it was last collected and last shown, on
// the trusted UTC clock (saved).
//
// Saved per kind: "LastCollectTime" and "LastShownTime", date-times in their 64-bit binary form. A
// missing or unreadable time reads as the minimum date (the kind waits for nothing); a local time
// of an older save is converted to UTC; a time later than the trusted now (a damaged value, or a
// clock set back) reads as now, logged, so it cannot hold a kind back for good.

#include <cstdint>

#include "app/records/walker_balloon_properties.h"
#include "foundation/values/date_time.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::walkers {

class WalkerBalloonGroupData {
 public:
  // The record outlives the data.
  explicit WalkerBalloonGroupData(const app::WalkerBalloonGroupProperties& properties) : _properties(properties) {}

  const app::WalkerBalloonGroupProperties& Properties() const { return _properties; }
  int32_t ShownCount() const { return _shownCount; }
  // No limit, or fewer shown than the limit.
  bool IsAvailable() const;
  void Shown() { ++_shownCount; }
  void Hidden() { --_shownCount; }

 private:
  const app::WalkerBalloonGroupProperties& _properties;
  int32_t _shownCount = 0;
};

class WalkerBalloonData final : public persistence::IStorable {
 public:
  static constexpr const char* LastCollectTimeKey = "LastCollectTime";
  static constexpr const char* LastShownTimeKey = "LastShownTime";

  // The group data and the record outlive the data.
  WalkerBalloonData(persistence::StorageDictionary storage, WalkerBalloonGroupData& groupData,
                    const app::WalkerBalloonProperties& properties);

  const app::WalkerBalloonProperties& Properties() const { return _properties; }
  WalkerBalloonGroupData& GroupData() const { return _groupData; }
  foundation::DateTime LastCollectTime() const { return _lastCollectTime; }
  foundation::DateTime LastShownTime() const { return _lastShownTime; }

  // The group is available and both cooldowns have passed on the trusted UTC clock.
  bool IsAvailable() const;
  // Stamps the show time and counts the balloon in its group.
  void Shown();
  void Collected();
  // Takes the balloon out of its group's count.
  void Hidden() { _groupData.Hidden(); }

  persistence::StorageDictionary Serialize() const override;

 private:
  foundation::DateTime ReadTime(const char* key) const;

  mutable persistence::StorageDictionary _storage;
  WalkerBalloonGroupData& _groupData;
  const app::WalkerBalloonProperties& _properties;
  foundation::DateTime _lastCollectTime;
  foundation::DateTime _lastShownTime;
};

}  // namespace fernwake::walkers
