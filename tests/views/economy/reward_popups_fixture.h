#pragma once
// The park the reward popups' tests run in: the economy popup scene over a small balance (a 1 × 1
// bench, a 2 × 4 fountain, a dinosaur with its card and an exclusive habitat, a triceratops card whose
// animal has no habitat, a visitor), the game's reward queue, and doubles for what later
// subsystems bring: the VIP manager, the building and walker images, the rewarded-interstitial
// budget.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ads/ads_manager.h"
#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "economy/rewards/reward_distributor.h"
#include "economy_popup_fixture.h"
#include "support/minimal_balance.h"
#include "ui/ports/buildings.h"
#include "ui/ports/recording_building_image.h"
#include "ui/ports/shop.h"
#include "ui/ports/walkers.h"

namespace fernwake::views::testing {
using namespace economy;

class FakeVIP final : public ui::VIPGameManager {
 public:
  bool IsVIP() const override { return vip; }
  bool VIPEnabled() const override { return enabled; }
  bool vip = false;
  bool enabled = false;
};

using ui::testing::RecordingBuildingImage;

class RecordingWalkerImage final : public ui::WalkerImage {
 public:
  void Initialize(const app::WalkerProperties& record) override { walker = &record; }
  const app::WalkerProperties* walker = nullptr;
};

// Ready as the test sets; a shown ad reports `watched` at once, or waits for Finish.
class ScriptedInterstitialBudget final : public app::RewardedInterstitialAdsManager {
 public:
  bool ready = true;
  bool watched = true;
  bool answerLater = false;
  int32_t countdown = 3;
  int shown = 0;
  foundation::VideoSource lastSource = foundation::VideoSource::Unknown;
  AdWatchedDelegate pending;

  bool IsReady() const override { return ready; }
  bool CanShowAd() const override { return true; }
  void ShowAd(AdWatchedDelegate callback, foundation::VideoSource source, foundation::SecondarySource) override {
    ++shown;
    lastSource = source;
    if (answerLater) {
      pending = std::move(callback);
      return;
    }
    if (callback) callback(watched);
  }
  float RemainingSecondsUntilNextVideo() const override { return 0; }
  int32_t CountdownSeconds() const override { return countdown; }
  void Finish(bool success) {
    auto callback = std::move(pending);
    if (callback) callback(success);
  }
};

// A species with its breeding records and its card; with a habitat of the given availability
// unless that is empty.
inline std::string Species(const std::string& key, const std::string& animal, const std::string& rarity,
                           const std::string& habitatAvailability = {}) {
  std::string text =
      fernwake::testing::SpeciesRecordText(key, animal, rarity) + fernwake::testing::CardRecordText(key, animal);
  if (!habitatAvailability.empty()) {
    const std::string h = key + "Habitat.";
    text += h + "type = habitat\n" + h + "blocksX = 4\n" + h + "blocksY = 4\n" + h + "surface = Grass\n" + h +
            "constructionDurationSeconds = 0\n" + h + "demolishDurationSeconds = 0\n" + h + "stringReference = " + key +
            "_habitat\n" + h + "buildingRarity = " + rarity + "\n" + h + "availability = " + habitatAvailability +
            "\n" + h + "animalType = " + animal + "\n" + h + "needsType = FoodMeat\n" + h +
            "speciesStringReference = " + key + "\n" + h + "animalPrefabIdentifier = " + key + "_prefab\n";
  }
  return text;
}

inline std::string RewardPopupsBalance() {
  return fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
         "fountain.type = decoration\nfountain.blocksX = 2\nfountain.blocksY = 4\nfountain.surface = Grass\n"
         "fountain.constructionDurationSeconds = 0\nfountain.demolishDurationSeconds = 0\n"
         "fountain.stringReference = fountain\nfountain.buildingRarity = Rare\nfountain.availability = Nowhere\n" +
         Species("rex", "TyrannosaurusRex", "Legendary", "Nowhere") + Species("tri", "Triceratops", "Rare") +
         fernwake::testing::WalkerRecordText("visitor") + "visitor.stringReference = walker_visitor\n";
}

class RewardPopupsTest : public EconomyPopupTest {
 protected:
  RewardPopupsTest() {
    fx.model.Balance = &properties;
    fx.model.Rewards = &distributor;
  }
  ~RewardPopupsTest() override {
    fx.model.Rewards = nullptr;
    fx.model.VIP = nullptr;
  }

  // The view made for P, none before its first request.
  template <class P>
  P* View() const {
    auto it = fx.view.CreatedPopups().find(std::string(P::Type.Key()));
    return it == fx.view.CreatedPopups().end() ? nullptr : dynamic_cast<P*>(it->second.get());
  }
  const app::TARNBuildingProperties* Building(const std::string& key) const {
    return properties.BuildingPropertiesList().GetBuildingProperties(key);
  }
  const app::WalkerProperties* Walker(const std::string& key) const {
    return properties.WalkerPropertiesList().GetWalkerProperties(
        [&](const app::WalkerProperties& w) { return w.BaseKey() == key; });
  }
  // The currencies of the rewards queued with the reward queue, from the given place on.
  std::vector<std::string> Queued(size_t from = 0) const {
    std::vector<std::string> texts;
    const auto& pending = distributor.PendingRewards();
    for (size_t i = from; i < pending.size(); ++i) texts.push_back(pending[i].Reward().Currencies().ToString());
    return texts;
  }

  app::Properties properties{app::PropertiesFileParser::ParsePropertyFileFormat(RewardPopupsBalance()), "test"};
  RewardDistributor distributor{persistence::StorageDictionary(), properties.BuildingPropertiesList(),
                                properties.WalkerPropertiesList()};
  FakeVIP vip;
};

}  // namespace fernwake::views::testing
