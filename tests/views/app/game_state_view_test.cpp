/*
 * Raises the game state's spending event with different currency mixes and counts how often the
 * coins clip plays, first with the view alive and then after its object is destroyed.
 */
#include "views/app/game_state_view.h"

#include <gtest/gtest.h>

#include "economy/state/game_state_fixture.h"
#include "host/core/game_object.h"
#include "ui/audio/effect_sounds.h"

namespace fernwake::views {
using namespace app;
namespace {

using economy::testing::GameStateTest;

// One entry that is not food is enough for the sound, wherever it stands: two meat and one gold
// play it once, while meat with fish stays silent.
TEST_F(GameStateTest, EachSpendPlaysTheCoinsClipOnceUnlessItSpentFoodOnly) {
  struct Case {
    const char* name;
    Currencies spent;
    size_t plays;
  } cases[] = {
      {"cash and meat", Currencies{{"Cash", 30}, {"FoodMeat", 2}}, 1},
      {"meat first, then gold", Currencies{{"FoodMeat", 2}, {"Gold", 1}}, 1},
      {"meat and fish", Currencies{{"FoodMeat", 2}, {"FoodFish", 4}}, 0},
      {"vegetables", Currencies{{"FoodVegetables", 1}}, 0},
  };
  auto state = Build();
  auto& view = host::GameObject::Create("GameStateView").Add<GameStateView>();
  view.Initialize(*state);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new recorder for each case starts its count at zero.
    ui::testing::EffectSounds sounds{ui::Clip::CoinsCashSpent};
    state->CurrenciesSpentEvent.Raise(c.spent);
    EXPECT_EQ(sounds.Plays("CoinsCashSpent"), c.plays);
  }

  // Gone with the view.
  ui::testing::EffectSounds sounds{ui::Clip::CoinsCashSpent};
  host::DestroyNow(view.gameObject());
  state->CurrenciesSpentEvent.Raise(Currencies{{"Cash", 1}});
  EXPECT_EQ(sounds.Plays("CoinsCashSpent"), 0u);
}

}  // namespace
}  // namespace fernwake::views
