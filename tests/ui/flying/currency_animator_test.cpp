/*
 * Follows a gain from the game's events to the bars that show it. A balance change or a crane hire
 * reaches the animator, which asks the active finders for bars and has the spawner launch flyers,
 * or tells the bars at once when there is nothing to fly. The recording listeners then show how
 * many flyers left, from where, when, and what amount each carried. Most checks sit on either side
 * of a Run, because the first take-off happens inside the triggering call while later take-offs
 * and landings need frames. Tables of cases share one fixture, so each case resets its listeners
 * and lets its flyers finish before the next.
 */
#include "ui/flying/currency_animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "flying_fixture.h"

namespace fernwake::ui::testing {
namespace {

using app::Currencies;
using app::Currency;
using economy::FlyingCurrenciesData;
using foundation::CurrenciesEarnedReason;
using host::LogLevel;

TEST_F(FlyingTest, AnEarnFliesItsFlyersATenthOfGameTimeApartAndOnlyTheLastCarriesTheGain) {
  struct Case {
    const char* name;
    std::optional<FlyingCurrenciesData> data;
    double gameScale;
    // The count comes from the flying data after clamping: 40 becomes 30, and -3 becomes 0, which
    // takes the same path as having no data.
    size_t flyers;   // 0: the bar is told at once, without a flight
    // The tenth of a second is Game time: at scale 2 it passes in 0.05 s of frames. The flight
    // itself runs on the Unscaled clock and keeps its length.
    double spacing;  // frame seconds between take-offs, to the next frame
  };
  const Case cases[] = {
      {"five", FlyingCurrenciesData(nullptr, 5, 1), 1, 5, 0.1},
      {"five on a doubled Game clock", FlyingCurrenciesData(nullptr, 5, 1), 2, 5, 0.05},
      {"one", FlyingCurrenciesData(nullptr, 1, 2.5f), 1, 1, 0},
      {"forty, clamped", FlyingCurrenciesData(nullptr, 40, 1), 1, 30, 0.1},
      {"minus three, clamped", FlyingCurrenciesData(nullptr, -3, 1), 1, 0, 0},
      {"no data", std::nullopt, 1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingListener& bar = Listener(cashBar);
    bar.Reset();
    ui.timing.SetTimeScale(foundation::DeltaTimeType::Game, c.gameScale);
    sounds.recorder.Clear();
    const double start = Now();
    // The balance adds up over the cases, so each case compares with its own starting value, while
    // the bar's shown value restarts at 0 through Reset.
    const int64_t before = state.Balance().GetValue("Cash");
    state.EarnCurrencies(Currency("Cash", 500), CurrenciesEarnedReason::Quest, c.data);
    // For five flyers this is 0.5 + 0.5 + 0.1 = 1.1 s, or 22 frames. The last take-off comes after
    // four gaps, about 0.4 s in, so its landing fits with frames to spare.
    Run(c.flyers * c.spacing + kFlightTime + 2 * kFrame);

    EXPECT_EQ(state.Balance().GetValue("Cash"), before + 500);
    EXPECT_EQ(bar.shown, 500);
    // Flyers carrying 0 land without counting up, so one count-up shows that the gain was not
    // split or repeated.
    EXPECT_EQ(bar.countUps, 1);
    EXPECT_EQ(sounds.Plays("Woosh"), c.flyers);
    if (c.flyers == 0) {
      ASSERT_EQ(bar.landings.size(), 1u);
      EXPECT_EQ(bar.landings[0].flyer, nullptr);
      EXPECT_FALSE(bar.landings[0].animateHudElement);
      // No clock time has passed since the earn, so the bar was told within the call itself and
      // not on a later frame.
      EXPECT_EQ(bar.landings[0].time, start);
      EXPECT_TRUE(bar.takeoffs.empty());
      continue;
    }
    ASSERT_EQ(bar.takeoffs.size(), c.flyers);
    ASSERT_EQ(bar.landings.size(), c.flyers);
    for (size_t j = 0; j < c.flyers; ++j) {
      SCOPED_TRACE(j);
      const bool last = j + 1 == c.flyers;
      EXPECT_EQ(bar.takeoffs[j].index, static_cast<int32_t>(j));
      // With five flyers the amounts are 0, 0, 0, 0, 500: the bar's sum is right only once the
      // last one is down.
      EXPECT_EQ(bar.takeoffs[j].amount, last ? 500 : 0);
      EXPECT_EQ(bar.takeoffs[j].multiplier, c.data->Multiplier);
      if (j > 0) {
        const double gap = bar.takeoffs[j].time - bar.takeoffs[j - 1].time;
        EXPECT_GE(gap, c.spacing - 1e-6);
        // A take-off can only happen on a frame, so a gap may run up to one frame past the wanted
        // spacing, but not fall short of it.
        EXPECT_LE(gap, c.spacing + kFrame + 1e-6);
      }
      EXPECT_TRUE(bar.landings[j].animateHudElement);
      EXPECT_EQ(bar.landings[j].amount, last ? 500 : 0);
    }
    // The bar counts up when the last flyer lands, and the flyers are gone.
    EXPECT_NEAR(bar.landings.back().time - bar.takeoffs.back().time, kFlightTime, kFrame / 2);
    EXPECT_EQ(Flyers(), 0u);
  }
}

TEST_F(FlyingTest, OnlyGainsFlyAndCranesInTheBalanceAreLeftToTheCranePath) {
  struct Case {
    const char* name;
    Currencies before, after;
    std::vector<std::string> flown;
  };
  // Gold goes from 10 to 4, a loss of 6, and must not reach its bar; XP gains 20 and flies. In the
  // last case both currencies are missing from the set before, which counts as 0.
  const Case cases[] = {
      {"spend gold, earn xp", {{"Gold", 10}, {"XP", 0}}, {{"Gold", 4}, {"XP", 20}}, {"XP"}},
      {"cranes", {{"Crane", 1}}, {{"Crane", 4}}, {}},
      {"in the set's order", {}, {{"XP", 5}, {"Cash", 7}}, {"XP", "Cash"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* bar : {&cashBar, &xpBar, &goldBar, &craneBar}) Listener(*bar).Reset();
    std::vector<std::string> flown;
    // Raises the event by hand with chosen sets, so the state's real balance plays no part in the
    // result.
    state.FireBalanceChangedEvent(c.before, c.after, FlyingCurrenciesData(nullptr, 1, 1));
    // Read before any frame runs, while the flyers are still children of the spawner. With one
    // flyer per currency, the child order is the order in which the currencies were launched.
    for (const host::GameObject* flyer : spawner.gameObject().Children()) {
      flown.push_back(flyer->Get<FlyingCurrency>()->Currency().Name());
    }
    EXPECT_EQ(flown, c.flown);
    EXPECT_TRUE(Listener(goldBar).landings.empty());
    EXPECT_TRUE(Listener(craneBar).takeoffs.empty());
    // Clears the spawner, or the next case would find this case's flyers among the children.
    Run(kFlightTime + kFrame);
  }
}

TEST_F(FlyingTest, HiredCranesFlyThroughTheCranePath) {
  struct Case {
    int32_t hired;
    std::vector<int64_t> carried;
  };
  // Here the number hired is also the number of flyers. Hiring 3 sends three, of which the last
  // carries all 3; hiring 1 sends one flyer carrying 1.
  const Case cases[] = {{3, {0, 0, 3}}, {1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hired);
    RecordingListener& bar = Listener(craneBar);
    bar.Reset();
    // This raises the crane pool's own event and not a balance change, so the crane bar hears of
    // the hire once.
    cranes.AddWorkers(c.hired);
    Run(0.1 * c.hired + kFlightTime + kFrame);
    std::vector<int64_t> carried;
    for (const Takeoff& t : bar.takeoffs) carried.push_back(t.amount);
    EXPECT_EQ(carried, c.carried);
    EXPECT_EQ(bar.shown, c.hired);
  }
}

TEST_F(FlyingTest, FlyersStartFromTheSourceStandingForTheEarnerInItsOwnPositionKind) {
  int earner = 0;
  int stranger = 0;
  FakeIslandView island;
  const host::Vector3 at{40, 30, 0};
  const host::Vector3 spawnerAt{7, 8, 0};
  // Moves the fallback position away from the origin and from the source, so a flyer that fell
  // back to the spawner can be told from one that found its source.
  spawner.gameObject().transform().SetPosition(spawnerAt);
  // A world position goes through two cameras: the fake island turns (40, 30) into the screen
  // point (81, 61, 10), and the UI camera turns that into a UI position. The depth of 10 belongs
  // to the island's screen point, so z is set to 0 afterwards.
  host::Vector3 islandScreen = island.WorldToScreenPoint(at);
  host::Vector3 fromIsland = uiCamera.ScreenToWorldPoint(islandScreen);
  fromIsland.z = 0;

  struct Case {
    const char* name;
    CurrencyAnimPositionType type;
    const void* earnSource;
    bool islandShown;
    host::Vector3 expected;
    // Null means that no warning at all may be logged: having no earner, or one without a source,
    // is a normal case that quietly uses the spawner's position.
    const char* warning;
  };
  const Case cases[] = {
      {"raw", CurrencyAnimPositionType::RawPosition, &earner, false, at, nullptr},
      {"screen", CurrencyAnimPositionType::ScreenPosition, &earner, false, uiCamera.ScreenToWorldPoint(at), nullptr},
      {"world", CurrencyAnimPositionType::WorldPosition, &earner, true, fromIsland, nullptr},
      {"world without island", CurrencyAnimPositionType::WorldPosition, &earner, false, spawnerAt,
       "There is no island loaded. This is necessary for an animated currency to play from a world position."},
      {"unknown kind", static_cast<CurrencyAnimPositionType>(7), &earner, false, spawnerAt,
       "Did you forget to cover a case in the CurrencyAnimator? - Missing case: '7'"},
      {"no registered source", CurrencyAnimPositionType::RawPosition, &stranger, false, spawnerAt, nullptr},
      {"no earner", CurrencyAnimPositionType::RawPosition, nullptr, false, spawnerAt, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    host::GameObject& object = ui.Element("Balloon", &sceneRoot);
    object.transform().SetPosition(at);
    auto& source = object.Add<CurrencyAnimationSource>(c.type);
    // Initialize registers the source with the spawner under the earner's address. The two ints
    // serve as identities only, and their values are not read.
    source.Initialize(&earner);
    // Set without raising the change event, so the flight depends on the view that is current when
    // the flyer is launched.
    islands.current = c.islandShown ? &island : nullptr;
    RecordingListener& bar = Listener(goldBar);
    bar.Reset();
    ui.fx.logs.Clear();

    state.EarnCurrencies(Currency("Gold", 2), CurrenciesEarnedReason::Quest, FlyingCurrenciesData(c.earnSource, 1, 1));
    ASSERT_EQ(bar.takeoffs.size(), 1u);
    EXPECT_NEAR(bar.takeoffs[0].position.x, c.expected.x, 1e-3);
    EXPECT_NEAR(bar.takeoffs[0].position.y, c.expected.y, 1e-3);
    EXPECT_NEAR(bar.takeoffs[0].position.z, c.expected.z, 1e-3);
    if (c.warning != nullptr) {
      EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Warning, c.warning));
    } else {
      EXPECT_EQ(ui.fx.logs.Count(LogLevel::Warning), 0u);
    }
    // Removing the object unregisters its source, so the next case has just one source for the
    // earner. The flyer is already in the air and does not need it.
    host::DestroyNow(object);
    Run(kFlightTime + kFrame);
  }
  // A destroyed source is unregistered.
  EXPECT_EQ(spawner.AnimationSourceCount(), 0u);
}

TEST_F(FlyingTest, ASourceRegistersOnceAndLeavesWhenDeinitialized) {
  int earner = 0;
  auto& source = ui.Element("Balloon", &sceneRoot).Add<CurrencyAnimationSource>();
  source.Initialize(&earner);
  // Initialize has registered the source already; this second call must leave the count at 1 and
  // only warn.
  spawner.RegisterCurrencySource(source);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Warning, "CurrencyAnimationSource 'Balloon' already registered."));
  EXPECT_EQ(spawner.AnimationSourceCount(), 1u);
  source.Deinitialize();
  EXPECT_EQ(spawner.AnimationSourceCount(), 0u);
  // The identity is cleared as well, so the source no longer stands for the earner.
  EXPECT_EQ(source.AnimationSource(), nullptr);
}

TEST_F(FlyingTest, EveryActiveFinderIsAskedAndTheHighestPriorityGivesTheDestination) {
  // A popup's Gold bar beside the HUD's: registered later with a higher priority.
  CurrencyAnimationTarget& popupGold = Bar("PopupGold", {-200, -100, 0});
  auto& popup = host::GameObject::Create("Popup", &sceneRoot).Add<TableFinder>();
  // The HUD's finder has priority 0, so the popup's 5 wins the destination. The idle finder's 9
  // would beat both if inactive finders were counted.
  popup.priority = 5;
  popup.table = {{"Gold", &popupGold}};
  popup.Initialize();
  popup.Activate();
  auto& idle = host::GameObject::Create("Idle", &sceneRoot).Add<TableFinder>();
  idle.priority = 9;
  idle.table = {{"Gold", &popupGold}};
  idle.Initialize();  // never activated

  state.EarnCurrencies(Currency("Gold", 3), CurrenciesEarnedReason::Quest, FlyingCurrenciesData(nullptr, 1, 1));
  Run(kFlightTime + kFrame);

  // The counter rises even on a failed lookup, so 0 proves that the inactive finder was not
  // called, rather than called and ignored.
  EXPECT_EQ(idle.asked, 0);
  for (auto* bar : {&popupGold, &goldBar}) {
    SCOPED_TRACE(bar->gameObject().name);
    // Priority picks only where the flyer goes. Both bars show the same currency, so both hear of
    // the take-off and the landing and both show 3.
    EXPECT_EQ(Listener(*bar).takeoffs.size(), 1u);
    ASSERT_EQ(Listener(*bar).landings.size(), 1u);
    EXPECT_EQ(Listener(*bar).shown, 3);
  }
  // The flight ends where the popup's bar is, not the HUD's.
  EXPECT_NEAR(Listener(popupGold).landings[0].position.x, -200, 1e-3);
  EXPECT_NEAR(Listener(popupGold).landings[0].position.y, -100, 1e-3);
  EXPECT_EQ(animator.FindAnimationTarget(Currency("Gold", 1)), &popupGold);
  EXPECT_EQ(animator.FindAnimationTarget(Currency("Shovel", 1)), nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Warning, "No CurrencyAnimationTarget found for Currency 'Shovel'"));
}

TEST_F(FlyingTest, AFlyerLandsOnItsDestinationEvenWhenTheDestinationMoves) {
  state.EarnCurrencies(Currency("Cash", 10), CurrenciesEarnedReason::Quest, FlyingCurrenciesData(nullptr, 1, 1));
  ASSERT_EQ(Flyers(), 1u);
  Run(kFlightTime / 2);
  // Five of the flight's ten frames have passed. The tracks read the target as they go, so the
  // flyer must end at (-50, 250) and not at the old (300, 500).
  cashBar.gameObject().transform().SetPosition({-50, 250, 0});
  Run(kFlightTime / 2 + kFrame);
  const auto& landings = Listener(cashBar).landings;
  ASSERT_EQ(landings.size(), 1u);
  EXPECT_NEAR(landings[0].position.x, -50, 1e-3);
  EXPECT_NEAR(landings[0].position.y, 250, 1e-3);
}

TEST_F(FlyingTest, DestroyedFindersListenersAndTargetsAreSkippedNeverCalled) {
  // A second bar for Cash whose listener goes while the flyer is in the air, and a finder that goes
  // while registered.
  CurrencyAnimationTarget& spare = Bar("SpareCash", {0, 0, 0});
  auto& shortLived = host::GameObject::Create("ShortLived", &sceneRoot).Add<TableFinder>();
  // Priority 3 beats the HUD's 0, so the spare bar is this flyer's destination and the losses
  // below hit the bar it is heading for.
  shortLived.priority = 3;
  shortLived.table = {{"Cash", &spare}};
  shortLived.Initialize();
  shortLived.Activate();

  state.EarnCurrencies(Currency("Cash", 10), CurrenciesEarnedReason::Quest, FlyingCurrenciesData(nullptr, 1, 1));
  ASSERT_EQ(Listener(spare).takeoffs.size(), 1u);
  host::DestroyNow(*spare.gameObject().Get<RecordingListener>());
  host::DestroyNow(shortLived.gameObject());
  Run(kFlightTime + kFrame);
  EXPECT_EQ(Listener(cashBar).shown, 10);

  // Next time only the HUD is asked; a destination destroyed mid-flight leaves the flyer landing
  // where it is.
  state.EarnCurrencies(Currency("Cash", 5), CurrenciesEarnedReason::Quest, FlyingCurrenciesData(nullptr, 1, 1));
  host::DestroyNow(spare.gameObject());
  Run(kFlightTime / 2);
  host::GameObject& barObject = cashBar.gameObject();
  // Taken before the target component is destroyed, because Listener reaches the recorder through
  // the target. Only that component goes; the object and its recorder stay, so the landing can
  // still be read.
  RecordingListener& bar = Listener(cashBar);
  host::DestroyNow(*barObject.Get<CurrencyAnimationTarget>());
  Run(kFlightTime / 2 + kFrame);
  // 10 from the first flight and 5 from this one: losing the destination must not lose the gain.
  EXPECT_EQ(bar.shown, 15);
  EXPECT_EQ(Flyers(), 0u);
}

TEST_F(FlyingTest, WithoutAFlyerTemplateTheBarsUpdateAtOnceAndDirectFlightsAreRefused) {
  CurrencyAnimationTarget& shovels = Bar("Shovels", {0, 0, 0});
  finder.table.emplace("Shovel", &shovels);
  // The fixture gives the spawner no Shovel template. Although three flyers are asked for, the bar
  // gets a single landing with a null flyer, and this is not logged as an error.
  state.EarnCurrencies(Currency("Shovel", 4), CurrenciesEarnedReason::Quest, FlyingCurrenciesData(nullptr, 3, 1));
  ASSERT_EQ(Listener(shovels).landings.size(), 1u);
  EXPECT_EQ(Listener(shovels).landings[0].flyer, nullptr);
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 0u);

  EXPECT_FALSE(spawner.CurrencyHasFlyingCurrency(Currency("Shovel", 1)));
  // Asking the spawner directly is stricter than earning: it returns null and logs an error, so
  // callers can test with CurrencyHasFlyingCurrency first.
  EXPECT_EQ(spawner.PlayAnimation(Currency("Shovel", 1), nullptr, 1, 0, {&shovels}), nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "No FlyingCurrencyTemplate for CurrencyType: Shovel"));
}

TEST_F(FlyingTest, AStoredBuildingFliesFromItsRecordWithItsImage) {
  const app::TARNBuildingProperties* bench = buildings.GetBuildingProperties("bench");
  ASSERT_NE(bench, nullptr);
  host::GameObject& card = ui.Element("StorageCard", &sceneRoot);
  card.transform().SetPosition({250, 60, 0});
  // The record's own address is the identity that the warehouse event leads back to, so the flyer
  // starts at the card standing for that same record.
  card.Add<CurrencyAnimationSource>().Initialize(SourceIdentity(bench));

  warehouse.added.Raise(*bench);
  RecordingListener& bar = Listener(buildingBar);
  ASSERT_EQ(bar.takeoffs.size(), 1u);
  EXPECT_EQ(bar.takeoffs[0].amount, 1);
  EXPECT_NEAR(bar.takeoffs[0].position.x, 250, 1e-3);
  // The spawner has launched nothing else in this test, so its first child is this flyer.
  auto* image = spawner.gameObject().GetChild(0)->Get<RecordingBuildingImage>();
  EXPECT_EQ(image->building, bench);
  EXPECT_EQ(image->material, MaterialType::UITransparent);
  EXPECT_EQ(image->fallback, BuildingImageFilterFallback::FullyLocked);
  EXPECT_EQ(image->maxWidth, 0);
}

TEST_F(FlyingTest, AFlyerWithParticlesHidesItsIconAndGoesWhenTheyAreDone) {
  struct Case {
    float particleSeconds;  // 0: none
  };
  host::GameObject* current = &spawner.gameObject();
  for (const Case c : {Case{0}, Case{0.3f}}) {
    SCOPED_TRACE(c.particleSeconds);
    // One spawner per scene: the case's own replaces the one before.
    host::DestroyNow(*current);
    current = &ui.Element("OwnSpawner", &sceneRoot);
    auto& local = current->Add<CurrencyAnimationSpawner>(std::vector{FlyerTemplate(CurrencyType::Cash, c.particleSeconds)});
    local.Initialize(ui.timing, nullptr, &uiCamera);
    Listener(cashBar).Reset();
    // Goes straight to the spawner, past the animator, which still refers to the spawner destroyed
    // above and must not be triggered in this test.
    FlyingCurrency* flyer = local.SpawnFlyingCurrency(Currency("Cash", 1), nullptr, 1, {&cashBar});
    ASSERT_NE(flyer, nullptr);
    // Unlike the raw pointer, this handle turns false once the flyer is destroyed, so it can be
    // tested after the landing.
    host::Ref<FlyingCurrency> handle(flyer);
    Run(kFlightTime + kFrame);
    ASSERT_EQ(Listener(cashBar).landings.size(), 1u);
    if (c.particleSeconds > 0) {
      ASSERT_TRUE(handle);
      // The bar has been told and the icon is hidden, but the object stays for another 0.3 s, six
      // frames, until the particles end.
      EXPECT_FALSE(handle->CurrencyImage()->enabled());
      Run(c.particleSeconds);
    }
    EXPECT_FALSE(handle);
  }
}

TEST_F(FlyingTest, NewSpritesOfATemplateShowOnTheFlyersMadeAfterwards) {
  auto sprite = [](const char* name) {
    auto s = std::make_shared<host::Sprite>();
    s->name = name;
    return s;
  };
  struct Case {
    const char* name;
    foundation::SpriteList sprites;
    bool imageShowsFirst;
  };
  const Case cases[] = {{"one", {sprite("coin")}, true}, {"several", {sprite("a"), sprite("b")}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes the spawner's stored template, so the second case replaces the sprites of the first.
    spawner.UpdateTemplate(CurrencyType::Cash, foundation::MakeSpriteList(c.sprites));
    FlyingCurrency* flyer = spawner.SpawnFlyingCurrency(Currency("Cash", 1), nullptr, 1, {&cashBar});
    ASSERT_NE(flyer, nullptr);
    // A single sprite is set on the image directly. With several, the image has no sprite yet just
    // after the spawn.
    EXPECT_EQ(flyer->CurrencyImage()->sprite(), c.imageShowsFirst ? c.sprites[0] : nullptr);
    Run(kFlightTime + kFrame);
  }
  spawner.UpdateTemplate(CurrencyType::Shovel, nullptr);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "No FlyingCurrencyTemplate for CurrencyType: Shovel"));
}

// At quit the game (its state, cranes and warehouse) is released before the scene's objects are
// destroyed: the animator lets go of their events unseen.
TEST_F(FlyingTest, TheGameReleasedBeforeTheAnimatorIsDestroyed) {
  // Owned apart from the fixture's own state, cranes and warehouse, so that it can be released
  // while the scene is still standing.
  struct Game {
    economy::GameState state;
    island::CraneManager cranes;
    FakeWarehouse warehouse;
  };
  std::unique_ptr<Game> game(new Game{economy::GameState{persistence::StorageDictionary{}, multipliers, popups, runner,
                                                         levels, steps, stats, economy::BalanceCurrencies{}},
                                      island::CraneManager{persistence::StorageDictionary{}, ui.timing, popups, steps,
                                                           craneParts.abTests, craneParts.properties, craneParts.store},
                                      {}});
  // The fixture has initialized the animator once already. This second call must drop the old
  // subscriptions before taking the new ones, or one gain could be flown twice.
  animator.Initialize(spawner, game->state, &game->cranes, &game->warehouse);
  ASSERT_EQ(game->state.BalanceChangedEvent.Count(), 1u);
  ASSERT_EQ(game->cranes.WorkerCountChangedEvent.Count(), 1u);
  ASSERT_EQ(game->warehouse.added.Count(), 1u);
  EXPECT_EQ(state.BalanceChangedEvent.Count(), 0u) << "the first game state is let go of";
  // The events go while the animator is still subscribed to them, so its destruction on the next
  // line must not reach back into them.
  game.reset();
  host::DestroyNow(animator.gameObject());
}

}  // namespace
}  // namespace fernwake::ui::testing
