/*
 * Runs the reward chest from placement to payout. Evaluation on an island finds the block under
 * the chest, and a press then depends on that block's state: an unlocked one leads to a weighted
 * draw, the payment, the collected event and the chest's destruction, while a locked one with a
 * buy sign leads to a popup that passes the purchase to the block. EarnReward shares the draw and
 * the payment but leaves the chest standing.
 */
#include "buildings/expansion_chest.h"

#include <memory>
#include <vector>

#include "app/device/record_reads.h"
#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_sequence.h"
#include "foundation/collections/list_queries.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "island/expansions/expansion_manager.h"
#include "island/island.h"

namespace fernwake::buildings {

using foundation::Localization;

ExpansionChest::ExpansionChest(persistence::StorageDictionary storage, const app::ExpansionChestProperties& properties,
                               const GridTileDependencies& dependencies, foundation::GridIndex index)
    : IslandExpansionChest(std::move(storage), properties, index),
      _chestProperties(properties),
      _dependencies(dependencies) {
  _hasBeenShown = app::records::Read<bool>(Storage(), HasBeenShownKey, false, "ExpansionChest");
}

void ExpansionChest::EvaluateIsland(island::BaseIsland& island) {
  IslandExpansionChest::EvaluateIsland(island);
  // The lookup runs just while no block is held, so later evaluations keep the first one found. An
  // island that is not an island::Island leaves it none.
  if (!_expansionBlock)
    if (auto* full = dynamic_cast<island::Island*>(&island))
      _expansionBlock = full->Expansions().GetBlockForIndex(Area().Index);
  // Raised after every evaluation, even when no block was found, so listeners have to check
  // ExpansionBlock() themselves.
  EvaluatedIslandEvent.Raise();
}

void ExpansionChest::OnRemovedFromIsland(island::BaseIsland& island) {
  IslandExpansionChest::OnRemovedFromIsland(island);
  // Forgetting the block makes the next evaluation look it up afresh, for the index the chest has
  // by then.
  _expansionBlock = nullptr;
}

// Answers false just when no block is known. A locked block without a buy sign still takes the
// press, although nothing happens.
bool ExpansionChest::OnPressed() {
  if (!_expansionBlock) return false;
  if (_expansionBlock->State() == island::ExpansionBlockUnlockState::Unlocked) {
    // Kept when nothing can be paid, so a corrected balance pays it later.
    const app::Currency reward = GenerateReward(_chestProperties);
    if (!reward.IsValid()) return true;
    _dependencies.GameEventSequenceManager.LogEvent(OpenStepName);
    Pay(reward);
    CollectedEvent.Raise(reward, foundation::decimal(1));
    // Destroy comes last because the payment passes this chest on as the source of the flying
    // currencies, and listeners of CollectedEvent may still read it.
    Destroy();
    return true;
  }
  if (_expansionBlock->BuySign()) RequestLockedPopup();
  return true;
}

void ExpansionChest::RequestLockedPopup() {
  auto sequence = std::make_shared<app::PopupSequence>();
  auto request = std::make_shared<app::GenericPopupRequest>(LockedScreenName, false);
  island::ExpansionBlock* block = _expansionBlock;
  // The sequence holds the request and the request holds the button's callback. Capturing the
  // sequence as a shared pointer would close that circle and keep all three alive, so the callback
  // holds it weakly and does nothing once it is gone.
  std::weak_ptr<app::PopupSequence> weakSequence = sequence;
  request->SetTexts(Localization::Key("locked"), Localization::Key("expansion_chest_locked"), nullptr, nullptr);
  // The block outlives the popup: blocks live as long as their island, which outlives its popups.
  request->SetGreenButton(Localization::Key("buy"), nullptr, [block, weakSequence] {
    if (auto held = weakSequence.lock()) block->OnPressed(held);
  });
  request->SetRedCancelButton();
  std::shared_ptr<host::Sprite> icon =
      _dependencies.UISprites ? _dependencies.UISprites->GetUISprite(ExpansionChestUISprite) : nullptr;
  request->SetIcon(std::move(icon), nullptr, true);
  sequence->AddRequest(request);
  _dependencies.PopupManager.RequestSequence(sequence);
}

// Neither logs the open step, raises CollectedEvent nor destroys the chest; a caller that wants
// those has to see to them.
app::Currency ExpansionChest::EarnReward() {
  app::Currency reward = GenerateReward(_chestProperties);
  if (reward.IsValid()) Pay(reward);
  return reward;
}

void ExpansionChest::Pay(const app::Currency& reward) {
  _dependencies.GameState.EarnCurrencies(reward, foundation::CurrenciesEarnedReason::ExpansionChest,
                                         economy::FlyingCurrenciesData(this, 1, 1.0f));
}

app::Currency ExpansionChest::GenerateReward(const app::ExpansionChestProperties& properties,
                                             foundation::IRandomProvider* random) {
  // Only options that weigh something take part: the draw's upper end is inclusive and would
  // otherwise land on a trailing option that weighs nothing.
  std::vector<const app::ExpansionChestRewardProperties*> weighed;
  // With weights 5, 0 and 3 and the third option disabled, just the first is left and is certain
  // to be drawn.
  for (const app::ExpansionChestRewardProperties& option : properties.RewardProperties())
    if (option.Enabled() && option.Weight() > 0) weighed.push_back(&option);
  if (weighed.empty()) {
    host::EngineLog::Error("ExpansionChest: no reward option of '" + properties.BaseKey() +
                           "' is enabled with a weight; nothing is paid and the chest stays.");
    return app::Currency::Invalid();
  }
  const app::ExpansionChestRewardProperties* picked = foundation::PickWeightedRandom(
      weighed, [](const app::ExpansionChestRewardProperties* option) { return option->Weight(); }, random);
  return picked->GetReward();
}

persistence::StorageDictionary ExpansionChest::Serialize() const {
  persistence::StorageDictionary node = IslandExpansionChest::Serialize();
  node.Set(HasBeenShownKey, _hasBeenShown);
  return node;
}

}  // namespace fernwake::buildings
