#pragma once
// What the island's icons read of the walkers subsystem and of the online services. The classes of
// the same name without the I implement them when their subsystems land (VisitorQuestManager in
// src/walkers/, RequestableAssetEventUtilities in src/online/); until then no icon asks for a
// visitor quest or an event balloon.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "host/core/event.h"
#include "host/core/lifetime.h"

namespace fernwake::island {

// A running visitor quest; what it holds is the walkers subsystem's.
class IVisitorQuest {
 public:
  virtual ~IVisitorQuest() = default;
};

class IVisitorQuestManager {
 public:
  virtual ~IVisitorQuestManager() = default;
  // The player level at which visitor quests unlock.
  virtual int32_t UnlockLevel() const = 0;
  // Today's quests (trusted clock, UTC) have reached the daily maximum.
  virtual bool HasReachedQuestLimit() const = 0;
  // The running visitor quest, or none.
  virtual const IVisitorQuest* ActiveVisitorQuest() const = 0;
  // Raised after the active quest changed.
  host::Event<> ActiveVisitorQuestChangedEvent;
  std::weak_ptr<const void> Lifetime() const { return _lifetime.Get(); }

 private:
  host::LifetimeToken _lifetime;
};

class IRequestableAssetEventUtilities {
 public:
  virtual ~IRequestableAssetEventUtilities() = default;
  // The image key of a currency's balloon in an event's downloadable asset.
  virtual std::string GetCurrencyBalloonKey(std::string_view currencyName) const = 0;
};

}  // namespace fernwake::island
