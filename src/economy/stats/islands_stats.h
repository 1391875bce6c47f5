#pragma once
// Land expansions bought, islands unlocked and walker balloons tapped (per walker type).

#include <memory>

#include "app/currency/currency.h"
#include "economy/stats/base_stats.h"
#include "foundation/text/enum_types.h"

namespace fernwake::economy {

class IslandsStats final : public BaseStats {
 public:
  static constexpr std::string_view StorageKey = "IslandsStats";

  explicit IslandsStats(persistence::StorageDictionary storage);

  // One purchase; with Gold and with Cash counted apart when their amount in the spent set is above 0.
  void ExpansionsPurchased(const app::Currencies& spent);
  void IslandUnlocked();
  // Only the per-type entry rises; the total keeps its stored value.
  void WalkerBalloonTapped(foundation::WalkerType type);
  TrackedPropertyReadOnly<int32_t>& GetWalkerBalloonTapCountProperty(foundation::WalkerType type);

  TrackedPropertyReadOnly<int32_t>& NumberOfExpansionsPurchased() { return *_expansionsPurchased; }
  TrackedPropertyReadOnly<int32_t>& NumberOfIslandsUnlocked() { return *_islandsUnlocked; }
  TrackedPropertyReadOnly<int32_t>& WalkerBalloonsTappedCount() { return *_walkerBalloonsTapped; }
  int32_t NumberOfExpansionsPurchasedWithGold() const { return _expansionsWithGold; }
  int32_t NumberOfExpansionsPurchasedWithCash() const { return _expansionsWithCash; }

  persistence::StorageDictionary Serialize() const override;

 private:
  std::unique_ptr<TrackedIntProperty> _expansionsPurchased;
  int32_t _expansionsWithGold;
  int32_t _expansionsWithCash;
  std::unique_ptr<TrackedIntProperty> _islandsUnlocked;
  std::unique_ptr<TrackedIntProperty> _walkerBalloonsTapped;
  TrackedDictionaryIntProperty _walkerBalloonsTappedPerSource;
};

}  // namespace fernwake::economy
