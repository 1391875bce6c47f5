#pragma once
// What a crane manager is built from besides the clocks, the popup queue and the step log: a
// balance (the minimal one with the crane lines given), the local A/B tests and a store that
// offers the products a test gives it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/abtests/local_ab_test_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "island/ports/store.h"
#include "support/minimal_balance.h"

namespace fernwake::island::testing {

class ScriptedStore final : public IAPStore {
 public:
  std::vector<app::FERNStoreProduct> AvailableProducts() const override { return available; }
  std::optional<app::FERNStoreProduct> FindProduct(const ProductPredicate& predicate,
                                                   bool includeUnavailableProducts) const override {
    for (const auto& product : available)
      if (predicate(product)) return product;
    if (includeUnavailableProducts)
      for (const auto& product : unavailable)
        if (predicate(product)) return product;
    return std::nullopt;
  }

  std::vector<app::FERNStoreProduct> available;
  std::vector<app::FERNStoreProduct> unavailable;
};

inline app::FERNStoreProduct CraneProduct(std::string gameProductName, int32_t craneCount) {
  app::FERNStoreProduct product;
  product.ProductId = "com.fernwake." + gameProductName;
  product.Category = app::StoreProductCategory::Cranes;
  product.GameProductName = std::move(gameProductName);
  product.Title = product.GameProductName;
  product.CraneCount = craneCount;
  return product;
}

// The minimal balance with its crane lines replaced: the starting cranes of the A/B test (long
// closed, so every player has its one value), the purchase limit and products, and the hire price.
inline std::string CraneBalance(int32_t startingCranes, int32_t purchaseLimit, const std::string& craneIAPs,
                                const std::string& hireCost = "Gold,25") {
  std::string text = fernwake::testing::WithoutKeys(fernwake::testing::MinimalBalanceText(), "craneManager.");
  text = fernwake::testing::WithoutKeys(text, "startingCranesAbTest.");
  return text + "startingCranesAbTest.testId = 7\nstartingCranesAbTest.startDate = 2026-01-01\n" +
         "startingCranesAbTest.endDate = 2026-01-01\nstartingCranesAbTest.abValues = [" +
         std::to_string(startingCranes) + "]\n" + "craneManager.cranePurchaseLimit = " +
         std::to_string(purchaseLimit) + "\ncraneManager.craneIAPs = [" + craneIAPs +
         "]\ncraneManager.hireCraneCost = " + hireCost + "\n";
}

struct CranePoolParts {
  explicit CranePoolParts(const std::string& balance = CraneBalance(2, 3, "crane_pack_1, crane_pack_2"))
      : properties(app::PropertiesFileParser::ParsePropertyFileFormat(balance), "Resources") {}

  app::Properties properties;
  app::LocalAbTestManager abTests{persistence::StorageDictionary{}};
  ScriptedStore store;
};

}  // namespace fernwake::island::testing
