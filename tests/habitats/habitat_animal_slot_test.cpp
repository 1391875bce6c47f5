/*
 * Builds HabitatAnimalSlot objects from a save node and a level record, pushes them through
 * purchase, timer, delivery, breeding and restore, and checks the derived state, balances,
 * helicopter jobs, events and logs. The state is not set directly: tests change cards, player
 * level, flags or time and read CurrentState back. Time moves with Advance, and a running timer is
 * noticed at the next fx.Step, so the two calls come in that order. Save tests pass one node to
 * two slots in turn and depend on copies of a StorageDictionary sharing their entries. Two tables
 * build a wallet per row.
 */
#include "habitats/habitat_animal_slot.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "habitats/habitat_fixture.h"

namespace fernwake::habitats {
namespace {

using persistence::StorageDictionary;
using State = HabitatAnimalSlot::State;

// Level records of the test habitat.
constexpr size_t Father = 1, Mother = 2, Son = 3, Daughter = 4;

// The callbacks made here capture this and write into the members below, so a slot must not
// outlive its test body.
class HabitatAnimalSlotTest : public testing::HabitatTest {
 protected:
  // The slot works on the fixture's shared gameState and popups, so cards given earlier in a test
  // count for it. Without a node it starts from an empty save.
  std::unique_ptr<HabitatAnimalSlot> Slot(size_t level, StorageDictionary node = {}) {
    const auto& habitat = Habitat();
    return std::make_unique<HabitatAnimalSlot>(std::move(node), timing, gameState, stats, runner, helicopters,
                                               properties.GoldCostBucketsProperties(), habitat,
                                               habitat.LevelPropertiesList().at(level),
                                               Species(habitat.AnimalType()), popups);
  }
  // Records each state change of the slot.
  std::vector<State>& Follow(HabitatAnimalSlot& slot) {
    // The subscription starts after construction, so states settled while loading are not
    // recorded. The returned reference is to the live list: later changes show up in it, and two
    // followed slots would write to the same one.
    slot.StateChangedEvent.Subscribe([this](State state) { changes.push_back(state); });
    return changes;
  }

  std::vector<State> changes;
  // Empty means the callback has not run, which several tests must tell apart from a reported
  // false.
  std::optional<bool> answer;
  std::function<void(bool)> Answer() {
    // A second call overwrites the first, so this shows the last answer and cannot prove that
    // there was just one.
    return [this](bool success) { answer = success; };
  }
};

// One row per rule of the derivation, in its order: each sets only the fields its rule reads, on
// top of whatever would make a later rule hold.
TEST_F(HabitatAnimalSlotTest, TheFirstRuleThatHoldsGivesTheState) {
  struct Case {
    const char* name;
    size_t level;
    int playerLevels;  // levels earned on top of level 1
    int64_t cards;
    // Edits the save before the slot is built, while then acts on the built slot. Delivering and
    // Breeding need the second way, since neither is among the saved keys.
    std::function<void(StorageDictionary&)> stored;
    std::function<void(HabitatAnimalSlot&)> then;
    State expected;
  };
  // The timer ends 600 s after the current game time, so it is still running when the state is
  // read.
  auto future = [this](StorageDictionary& node) {
    StorageDictionary process;
    process.Set("StartTime", timing.GameTime());
    process.Set("EndTime", timing.GameTime() + 600);
    node.Set("UnlockProcess", process);
  };
  // Rows overlap on purpose. The first has the ready flag, a timer, nine cards and a Deliver call
  // all pointing elsewhere, and must still give Unlocked; swapping two rules in the derivation
  // makes the row that names the pair fail.
  const Case cases[] = {
      {"unlocked beats every flag", Father, 0, 9,
       [&](StorageDictionary& n) { n.Set("IsUnlocked", true), n.Set("IsReadyForDelivery", true), future(n); },
       [](HabitatAnimalSlot& s) { s.Deliver(); }, State::Unlocked},
      {"delivering beats ready", Father, 0, 0, [](StorageDictionary& n) { n.Set("IsReadyForDelivery", true); },
       [](HabitatAnimalSlot& s) { s.Deliver(); }, State::Delivering},
      {"ready beats a timer", Father, 0, 0,
       [&](StorageDictionary& n) { n.Set("IsReadyForDelivery", true), future(n); }, nullptr, State::ReadyForDelivery},
      {"a timer beats the level lock", Daughter, 0, 9, future, nullptr, State::Unlocking},
      {"the level lock hides a bred baby with cards", Daughter, 0, 9,
       [](StorageDictionary& n) { n.Set("WasBredSuccessfully", true), n.Set("BabyIsReadyToReveal", true); }, nullptr,
       State::LevelLocked},
      {"a result to reveal beats breeding", Son, 2, 9, [](StorageDictionary& n) { n.Set("BabyIsReadyToReveal", true); },
       [](HabitatAnimalSlot& s) { s.SetBreedingInProgress(); }, State::BreedingReadyToReveal},
      {"a baby being bred", Son, 2, 9, nullptr, [](HabitatAnimalSlot& s) { s.SetBreedingInProgress(); },
       State::Breeding},
      {"breeding an adult means nothing", Father, 0, 1, nullptr,
       [](HabitatAnimalSlot& s) { s.SetBreedingInProgress(); }, State::BuySlot},
      {"an adult without its cards", Mother, 0, 1, nullptr, nullptr, State::NotEnoughCards},
      {"a bred baby with its cards", Son, 2, 3, [](StorageDictionary& n) { n.Set("WasBredSuccessfully", true); },
       nullptr, State::BuySlot},
      {"a baby never bred, cards or not", Son, 2, 9, nullptr, nullptr, State::RequiresBreeding},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fresh stats and state for each row, or cards and levels would add up from row to row. The
    // slot is declared after them and so destroyed before them, while what it was given still
    // exists.
    economy::GameStats caseStats{StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                                 economy::CardRecords::From(properties)};
    economy::GameState caseState{StorageDictionary{}, properties.MultiplierProperties(), popups, runner,
                                 properties.GameStateProperties(), steps, caseStats, properties.BalanceCurrencies()};
    if (c.playerLevels) caseState.EarnLevels(c.playerLevels);
    if (c.cards)
      caseState.EarnCurrencies(app::Currency("TriceratopsCard", c.cards), foundation::CurrenciesEarnedReason::UnitTest);
    StorageDictionary node;
    // Rows pass nullptr where they have nothing to do, and calling an empty std::function throws
    // std::bad_function_call.
    if (c.stored) c.stored(node);
    const auto& habitat = Habitat();
    HabitatAnimalSlot slot(node, timing, caseState, caseStats, runner, helicopters,
                           properties.GoldCostBucketsProperties(), habitat, habitat.LevelPropertiesList().at(c.level),
                           Species(habitat.AnimalType()), popups);
    if (c.then) c.then(slot);
    EXPECT_EQ(slot.CurrentState(), c.expected) << HabitatAnimalSlot::StateName(slot.CurrentState());
  }
}

TEST_F(HabitatAnimalSlotTest, ReachingTheUnlockLevelFiresOneChangeAndMarksTheSlotNew) {
  // Cards and breeding are settled beforehand, which leaves the level as the last open condition.
  // Its fall then leads straight to BuySlot in one change, with no stop at NotEnoughCards or
  // RequiresBreeding.
  GiveCards(9);
  auto slot = Slot(Daughter, [] {
    StorageDictionary node;
    node.Set("WasBredSuccessfully", true);
    return node;
  }());
  auto& seen = Follow(*slot);
  EXPECT_EQ(slot->CurrentState(), State::LevelLocked);
  // Two levels on top of level 1 give 3, still too low for this record; the next two give 5, which
  // is enough.
  gameState.EarnLevels(2);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(slot->IsNew());
  gameState.EarnLevels(2);
  EXPECT_EQ(seen, std::vector<State>{State::BuySlot});
  // The slot was not new while locked, so the mark comes with the change of state and not with
  // loading.
  EXPECT_TRUE(slot->IsNew());
}

TEST_F(HabitatAnimalSlotTest, TheCardBalanceMovesAnAdultBetweenTheBuyStates) {
  auto slot = Slot(Mother);
  auto& seen = Follow(*slot);
  EXPECT_EQ(slot->CurrentState(), State::NotEnoughCards);
  // The Mother costs two cards. With one of two the state is the same as before, so no event may
  // fire although the balance changed; the second card crosses the price.
  GiveCards(1);
  EXPECT_TRUE(seen.empty());
  GiveCards(1);
  EXPECT_EQ(seen, std::vector<State>{State::BuySlot});
}

// The purchase by mode and helicopter: what is spent, what the slot becomes and what the caller
// hears.
TEST_F(HabitatAnimalSlotTest, BuyingByModeAndHelicopter) {
  struct Case {
    const char* name;
    bool instant;
    bool helicopterBusy;
    std::optional<bool> occupiedAnswer;  // the player's answer to the occupied question
    int64_t cardsLeft;
    bool goldSpent;  // the instant price
    State expected;
    // Empty while the question is still open: the caller hears nothing until the player answers.
    std::optional<bool> reported;
  };
  const Case cases[] = {
      {"timed with the helicopter free", false, false, std::nullopt, 0, false, State::Unlocking, true},
      {"timed while the helicopter is busy asks first", false, true, std::nullopt, 2, false, State::BuySlot,
       std::nullopt},
      {"declined", false, true, false, 2, false, State::BuySlot, false},
      {"bought instantly instead", false, true, true, 0, true, State::Delivering, true},
      {"instant", true, false, std::nullopt, 0, true, State::Delivering, true},
      {"instant needs no helicopter", true, true, std::nullopt, 0, true, State::Delivering, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The helicopter pool belongs to the fixture and is shared by the rows, so each row first
    // clears what an earlier timed purchase may have booked, then sets up its own case.
    FreeHelicopter();
    if (c.helicopterBusy) OccupyHelicopter();
    answer.reset();
    // With its own queue, a row cannot find a question left open by the row before it.
    app::PopupManager queue{dialogs};
    economy::GameStats caseStats{StorageDictionary{}, economy::CurrencyAnalyticsSettings{},
                                 economy::CardRecords::From(properties)};
    economy::GameState wallet{StorageDictionary{}, properties.MultiplierProperties(), queue, runner,
                              properties.GameStateProperties(), steps, caseStats, properties.BalanceCurrencies()};
    // Exactly the Mother's price, so a purchase leaves 0 cards and a refusal leaves 2. The 50 gold
    // is more than the instant price needs.
    wallet.EarnCurrencies(app::Currency("TriceratopsCard", 2), foundation::CurrenciesEarnedReason::UnitTest);
    wallet.EarnCurrencies(app::Currency::GoldCurrency(50), foundation::CurrenciesEarnedReason::UnitTest);
    const auto& habitat = Habitat();
    HabitatAnimalSlot slot(StorageDictionary{}, timing, wallet, caseStats, runner, helicopters,
                           properties.GoldCostBucketsProperties(), habitat, habitat.LevelPropertiesList().at(Mother),
                           Species(habitat.AnimalType()), queue);
    ASSERT_EQ(slot.CurrentState(), State::BuySlot);
    // Taken after the gifts and compared as a difference, so gold the wallet may start with does
    // not matter.
    const int64_t gold = wallet.Balance().GetValue("Gold");
    slot.UnlockSlot("Daisy", Answer(), nullptr, c.instant);
    const HelicopterOccupiedPopupRequest* question = OccupiedRequest(queue);
    // The question needs both a busy helicopter and a timed purchase. An instant one books no
    // timer job and goes ahead even when the helicopter is away.
    EXPECT_EQ(question != nullptr, c.helicopterBusy && !c.instant);
    if (question) {
      // The popup has to offer the very price that a yes will charge.
      EXPECT_EQ(question->InstantCost(), slot.UnlockInstantCost());
      EXPECT_EQ(wallet.Balance().GetValue("TriceratopsCard"), 2) << "nothing is spent before the answer";
      // A row without an answer leaves the question open, which is how the checks below see the
      // slot still in BuySlot with both cards unspent.
      if (c.occupiedAnswer) question->OnInstantCallback()(*c.occupiedAnswer);
    }
    EXPECT_EQ(wallet.Balance().GetValue("TriceratopsCard"), c.cardsLeft);
    EXPECT_EQ(gold - wallet.Balance().GetValue("Gold"), c.goldSpent ? slot.UnlockInstantCost().Value() : 0);
    EXPECT_EQ(slot.CurrentState(), c.expected);
    EXPECT_EQ(answer, c.reported);
    // This holds for the declined row and the unanswered one too: the name is kept before the
    // helicopter question is settled, not on payment.
    EXPECT_EQ(slot.AnimalName(), "Daisy");
    if (c.expected == State::Delivering) {
      EXPECT_TRUE(slot.WasUnlockedInstantly());
    }
  }
}

TEST_F(HabitatAnimalSlotTest, TheInstantPriceComesFromTheConstructionBuckets) {
  // 1200 s = 20 minutes: the construction table's 30-minute bucket (7 gold); the upgrade table,
  // which prices the speed-up, is the same in the shipped balance, so the buckets are checked by
  // table, not by value.
  auto slot = Slot(Mother);
  // The 1200 has to match the Mother's unlock time in the test data; change one and the other must
  // follow.
  const int64_t expected = properties.GoldCostBucketsProperties().BuildingConstructionBuckets().GetGoldCostForSeconds(
      1200, foundation::MultiplierType::UpspeedGoldCost);
  EXPECT_EQ(slot->UnlockInstantCost(), app::Currency::GoldCurrency(expected));
}

TEST_F(HabitatAnimalSlotTest, BothPurchasesSpendWithTheUpgradeReason) {
  // One card for the Father and two for the Mother leave one over, so neither purchase can fail
  // for lack of cards.
  GiveCards(4);
  Give(app::Currency::GoldCurrency(50));
  auto timed = Slot(Father);
  auto instant = Slot(Mother);
  // The timed purchase goes first, and the order of the recorded spends below follows from that.
  timed->UnlockSlot("Rocky", Answer(), nullptr, false);
  instant->UnlockSlot("Daisy", Answer(), nullptr, true);
  std::vector<std::string> spends;
  // rfind limited to position 0 can match at the very start alone, so this keeps steps that begin
  // with the prefix and drops those that merely contain it.
  for (const std::string& step : SpendSteps())
    if (step.rfind("currency_spent", 0) == 0) spends.push_back(step);
  // The timed purchase's cards, then the instant purchase's cards and gold.
  ASSERT_EQ(spends.size(), 3u);
  for (const std::string& step : spends) EXPECT_NE(step.find("BuildingUpgrade"), std::string::npos) << step;
}

TEST_F(HabitatAnimalSlotTest, OutsideBuySlotNothingIsBoughtAndTheCallerHearsFalse) {
  auto slot = Slot(Mother);
  slot->UnlockSlot("Daisy", Answer(), nullptr, true);
  // A refusal because of the state reports at once and comes before the name is stored, hence the
  // empty name below.
  EXPECT_EQ(answer, false);
  EXPECT_TRUE(logs.Contains(host::LogLevel::Error, "Cannot unlock HabitatAnimalSlot while it is in the NotEnoughCards state!"));
  EXPECT_EQ(slot->AnimalName(), "");
}

TEST_F(HabitatAnimalSlotTest, ASpendThatCannotBePaidLeavesTheSlotAndTheCallbackAlone) {
  GiveCards(2);
  auto slot = Slot(Mother);
  slot->UnlockSlot("Daisy", Answer(), nullptr, true);  // no gold at all
  EXPECT_EQ(slot->CurrentState(), State::BuySlot);
  EXPECT_EQ(BalanceOf("TriceratopsCard"), 2) << "the cards and the gold go together or not at all";
  // Empty, not false: a failed spend does not call back, unlike a refusal by state or a declined
  // question.
  EXPECT_FALSE(answer.has_value());
}

TEST_F(HabitatAnimalSlotTest, ATimedUnlockHoldsTheHelicopterUntilItsTimerEnds) {
  struct Case {
    const char* name;
    bool speedUp;
    bool instantly;
  } cases[] = {{"timer ends", false, false}, {"paid speed-up", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Father costs one card, so each pass spends what it is given and the next starts level.
    GiveCards(1);
    Give(app::Currency::GoldCurrency(100));
    auto slot = Slot(Father);
    slot->UnlockSlot("Rocky", Answer(), nullptr, false);
    ASSERT_EQ(slot->CurrentState(), State::Unlocking);
    ASSERT_EQ(helicopters.Jobs().size(), 1u);
    // Jobs are keyed by the slot's identifier. The entry is read here, before any step, because
    // the pool drops it once the timer ends.
    const auto& job = helicopters.Jobs().at(slot->UniqueIdentifier());
    // Both must name the same moment on the same game clock, or the helicopter would be free
    // before the slot is ready, or stay booked after it.
    EXPECT_DOUBLE_EQ(job.FinishTime(), slot->UnlockProcess()->EndTime());
    EXPECT_EQ(job.Clock(), island::JobClock::Game);
    EXPECT_DOUBLE_EQ(slot->UnlockProcess()->Duration(), 600);
    EXPECT_EQ(slot->UnlockProcess()->SpeedupReason(), foundation::CurrenciesSpentReason::HabitatUnlockAnimal);
    if (c.speedUp) {
      ASSERT_TRUE(slot->UnlockProcess()->PaidSpeedup());
    } else {
      // At 599 of 600 s a step must change nothing; two more seconds make 601, and the step after
      // the branch finishes the unlock. The paid path shares that step.
      Advance(599);
      fx.Step();
      EXPECT_EQ(slot->CurrentState(), State::Unlocking);
      Advance(2);
    }
    fx.Step();
    EXPECT_EQ(slot->CurrentState(), State::ReadyForDelivery);
    EXPECT_TRUE(helicopters.Jobs().empty());
    EXPECT_EQ(slot->UnlockProcess(), nullptr);
    // A paid speed-up counts as instant although the purchase began as a timed one.
    EXPECT_EQ(slot->WasUnlockedInstantly(), c.instantly);
  }
}

// The delivery flag is not saved: a save taken while the helicopter flies comes back ready for
// delivery, after a timed and after an instant purchase alike.
TEST_F(HabitatAnimalSlotTest, ASaveTakenMidFlightComesBackReadyForDelivery) {
  for (bool instant : {false, true}) {
    SCOPED_TRACE(instant ? "instant" : "timed");
    GiveCards(1);
    Give(app::Currency::GoldCurrency(50));
    // Declared outside the inner block so that it outlives the first slot. Serialize writes into
    // the entries it shares, and the second slot loads them.
    StorageDictionary node;
    {
      auto slot = Slot(Father, node);
      slot->UnlockSlot("Rocky", Answer(), nullptr, instant);
      // An instant purchase goes to Delivering by itself, while the timed one needs its 600 s to
      // pass, a step and then the call to Deliver.
      if (!instant) {
        Advance(601);
        fx.Step();
        slot->Deliver();
      }
      ASSERT_EQ(slot->CurrentState(), State::Delivering);
      slot->Serialize();
    }
    auto restored = Slot(Father, node);
    EXPECT_EQ(restored->CurrentState(), State::ReadyForDelivery);
    // The instant mark is not kept in the save either, so it is false after both kinds of
    // purchase.
    EXPECT_FALSE(restored->WasUnlockedInstantly());
    EXPECT_EQ(restored->AnimalName(), "Rocky");
  }
}

TEST_F(HabitatAnimalSlotTest, ARestoredTimerThatEndedMeanwhileIsReadyOnItsFirstResume) {
  GiveCards(1);
  StorageDictionary node;
  std::string uid;
  {
    auto slot = Slot(Father, node);
    slot->UnlockSlot("Rocky", Answer(), nullptr, false);
    uid = slot->UniqueIdentifier();
    slot->Serialize();
  }
  // Far beyond the 600 s timer. Loading does not compare the end time with the clock: the slot
  // still reads Unlocking until the first step.
  Advance(3600);
  auto restored = Slot(Father, node);
  // The identifier must survive the save, as it is the key that ties the restored slot to the job
  // already in the pool.
  EXPECT_EQ(restored->UniqueIdentifier(), uid);
  EXPECT_EQ(restored->CurrentState(), State::Unlocking);
  EXPECT_EQ(helicopters.Jobs().size(), 1u) << "the pool keeps its own job; nothing is booked twice";
  fx.Step();
  EXPECT_EQ(restored->CurrentState(), State::ReadyForDelivery);
  EXPECT_TRUE(helicopters.Jobs().empty());
}

TEST_F(HabitatAnimalSlotTest, TheArrivalUnlocksOnceAndPaysItsRewardOnce) {
  GiveCards(2);
  Give(app::Currency::GoldCurrency(50));
  auto slot = Slot(Mother);
  std::vector<std::pair<app::Currency, foundation::decimal>> rewards;
  slot->UnlockRewardReceivedEvent.Subscribe(
      [&](const app::Currency& reward, const foundation::decimal& multiplier) { rewards.emplace_back(reward, multiplier); });
  slot->UnlockSlot("Daisy", Answer(), nullptr, true);
  // Read after the purchase and before the arrival, so the difference below is the arrival's
  // reward alone.
  const int64_t xp = BalanceOf("XP");
  slot->Unlock();
  // The repeat is deliberate. It must add nothing: one event, 20 XP and a counter of 1, not two
  // events, 40 and 2.
  slot->Unlock();
  EXPECT_EQ(slot->CurrentState(), State::Unlocked);
  EXPECT_TRUE(slot->IsBought());
  ASSERT_EQ(rewards.size(), 1u);
  EXPECT_EQ(rewards[0].first, app::Currency("XP", 20));
  EXPECT_EQ(rewards[0].second, foundation::decimal(1));
  EXPECT_EQ(BalanceOf("XP") - xp, 20);
  EXPECT_EQ(stats.Buildings().GetCounter("NumberOfTimesFamilyMemberAdded").Value(), 1);
}

TEST_F(HabitatAnimalSlotTest, ABabyIsBredThenRevealedThenBoughtLikeAnAdult) {
  // Level 3 opens the Son's record, and the three cards cover his price, so breeding is all that
  // is missing and a success can end in BuySlot.
  gameState.EarnLevels(2);
  GiveCards(3);
  auto slot = Slot(Son);
  auto& seen = Follow(*slot);
  ASSERT_EQ(slot->CurrentState(), State::RequiresBreeding);
  // A failed attempt: revealed, the baby needs breeding again and keeps its raised chance.
  slot->SetBreedingInProgress();
  // A failure also waits to be revealed. SetBabyIsReadyToReveal(false) marks the result as seen,
  // and only then does the success flag decide between BuySlot and RequiresBreeding.
  slot->BreedingFinished(false);
  slot->SetBaseBreedingChance(0.9f);
  slot->SetBabyIsReadyToReveal(false);
  EXPECT_EQ(slot->CurrentState(), State::RequiresBreeding);
  EXPECT_FLOAT_EQ(slot->BaseBreedingChance(), 0.9f);
  // A success.
  slot->SetBreedingInProgress();
  slot->BreedingFinished(true);
  EXPECT_EQ(slot->CurrentState(), State::BreedingReadyToReveal);
  slot->SetBabyIsReadyToReveal(false);
  // Three changes for each attempt, equal but for the last. The setting of the chance between them
  // adds no event.
  EXPECT_EQ(seen, (std::vector<State>{State::Breeding, State::BreedingReadyToReveal, State::RequiresBreeding,
                                      State::Breeding, State::BreedingReadyToReveal, State::BuySlot}));
  EXPECT_TRUE(slot->WasBredSuccessfully());
  // Two attempts but a count of 1, since the failed one is not counted.
  EXPECT_EQ(stats.Buildings().GetCounter("NumberOfTimesBreedingSuccessful").Value(), 1);
}

TEST_F(HabitatAnimalSlotTest, TheBreedingChanceIsNeverBelowTheSpecies) {
  const float species = Species(foundation::AnimalType::Triceratops)
                            .GetBreedingProperties(foundation::AnimalGender::Female)
                            .BaseBreedingChance();
  auto slot = Slot(Daughter);
  EXPECT_FLOAT_EQ(slot->BaseBreedingChance(), species);
  // Half the species' chance is below the floor and reads back as the species' own value; the
  // later value, 0.25 above it, is kept as given.
  slot->SetBaseBreedingChance(species / 2);
  EXPECT_FLOAT_EQ(slot->BaseBreedingChance(), species);
  slot->SetBaseBreedingChance(species + 0.25f);
  EXPECT_FLOAT_EQ(slot->BaseBreedingChance(), species + 0.25f);
}

TEST_F(HabitatAnimalSlotTest, TheSaveWritesItsKeysInOrderAndDefaultsAnAdultToBred) {
  GiveCards(1);
  auto slot = Slot(Father);
  // A running timer is needed here, because the process key is written only while there is a
  // process.
  slot->UnlockSlot("Rocky", Answer(), nullptr, false);
  const StorageDictionary node = slot->Serialize();
  std::vector<std::string> keys;
  // Collected into a vector and compared by position, so writing the same keys in another order
  // fails as well.
  for (const auto& entry : *node.InternalDictionary()) keys.push_back(entry.first);
  EXPECT_EQ(keys, (std::vector<std::string>{"IsReadyForDelivery", "IsUnlocked", "AnimalName", "UnlockProcess",
                                            "UniqueIdentifier", "IsBought", "IsNew", "WasBredSuccessfully",
                                            "BaseBreedingChance", "BabyIsReadyToReveal"}));
  // The fallback is the opposite of what is expected, so a missing key fails too. The baby's check
  // below does the same with true.
  EXPECT_TRUE(node.Get<bool>("WasBredSuccessfully", false));
  EXPECT_EQ(node.Get<std::string>("UniqueIdentifier", "").size(), 36u);

  auto baby = Slot(Son);
  EXPECT_FALSE(baby->Serialize().Get<bool>("WasBredSuccessfully", true));
  // Once the timer has ended the process key goes.
  Advance(601);
  fx.Step();
  EXPECT_FALSE(slot->Serialize().Contains("UnlockProcess"));
}

TEST_F(HabitatAnimalSlotTest, AWrongKindOfValueReadsAsItsDefault) {
  StorageDictionary node;
  // A string for a flag, a number for a name and a number for a nested dictionary. Each falls back
  // on its own, so the slot loads as an unbought adult without cards.
  node.Set("IsUnlocked", std::string("yes"));
  node.Set("AnimalName", 7);
  node.Set("UnlockProcess", 3);
  auto slot = Slot(Father, node);
  EXPECT_EQ(slot->CurrentState(), State::NotEnoughCards);
  EXPECT_EQ(slot->AnimalName(), "");
  // At least one error for each of the three bad values; the lower bound leaves room for others.
  EXPECT_GE(logs.Count(host::LogLevel::Error), 3u);
}

TEST_F(HabitatAnimalSlotTest, ReleaseStopsTheTimerAndTheBalanceListening) {
  GiveCards(1);
  auto slot = Slot(Father);
  slot->UnlockSlot("Rocky", Answer(), nullptr, false);
  auto other = Slot(Mother);
  auto& seen = Follow(*other);
  slot->Release();
  other->Release();
  // Five cards are more than the Mother's two, and 601 s is past the Father's 600, so without
  // Release both slots would change state here.
  GiveCards(5);
  Advance(601);
  fx.Step();
  EXPECT_EQ(slot->CurrentState(), State::Unlocking);
  EXPECT_TRUE(seen.empty());
  // A slot that goes while its timer runs leaves nothing behind to resume.
  auto gone = Slot(Father, [] { return StorageDictionary{}; }());
  GiveCards(1);
  gone->UnlockSlot("Rex", Answer(), nullptr, false);
  gone.reset();
  Advance(601);
  fx.Step();
}

}  // namespace
}  // namespace fernwake::habitats

namespace fernwake::habitats {
namespace {

// Two questions for one slot (the player asked twice while the helicopter was busy): answering
// both buys the animal once.
TEST_F(HabitatAnimalSlotTest, ASecondInstantAnswerForTheSameSlotBuysNothing) {
  // Enough cards for two purchases at two each, and gold to spare, so the second answer is turned
  // down because of the slot's state and not for lack of funds.
  GiveCards(4);
  Give(app::Currency::GoldCurrency(100));
  OccupyHelicopter();
  std::vector<bool> answers;
  app::PopupManager queue{dialogs};
  const auto& habitat = Habitat();
  HabitatAnimalSlot asked(StorageDictionary{}, timing, gameState, stats, runner, helicopters,
                          properties.GoldCostBucketsProperties(), habitat, habitat.LevelPropertiesList().at(Mother),
                          Species(habitat.AnimalType()), queue);
  std::vector<std::function<void(bool)>> questions;
  for (int i = 0; i < 2; ++i) {
    // The first call merely asks and leaves the slot in BuySlot, which is why the second call can
    // ask again.
    asked.UnlockSlot("Daisy", [&](bool ok) { answers.push_back(ok); }, nullptr, false);
    const HelicopterOccupiedPopupRequest* question = OccupiedRequest(queue);
    ASSERT_NE(question, nullptr);
    // The callback is copied out before the queue is cleared, since the request it comes from
    // belongs to the queue.
    questions.push_back(question->OnInstantCallback());
    queue.ClearAllPopups();
  }
  const int64_t gold = BalanceOf("Gold");
  // The first yes pays and moves the slot to Delivering. The second finds it outside BuySlot and
  // hears false, leaving 4 - 2 = 2 cards and one price paid.
  for (const auto& question : questions) question(true);
  EXPECT_EQ(answers, (std::vector<bool>{true, false}));
  EXPECT_EQ(BalanceOf("TriceratopsCard"), 2);
  EXPECT_EQ(gold - BalanceOf("Gold"), asked.UnlockInstantCost().Value());
}

}  // namespace
}  // namespace fernwake::habitats
