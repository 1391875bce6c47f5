/*
 * Checks how an expansions event picks and fetches its sign animation, and how a food event saved
 * as expired ends when it is restored. The first test drives an event object directly through fake
 * assets. The second goes through a director and its save data, for which the fixture keeps the
 * event kinds registered with the factory.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "economy/state/game_state_fixture.h"
#include "events/director/event_factory.h"
#include "events/kinds/emergency_expansions_event.h"
#include "events/kinds/munching_madness_event.h"
#include "events/model/event_dependencies.h"
#include "events/test_event.h"
#include "persistence/storage/storage.h"

namespace fernwake::events {
namespace {

using foundation::decimal;

struct KindsOfTheseTests {
  KindsOfTheseTests() { RegisterMultiplierEventKinds(); }
  ~KindsOfTheseTests() { EventFactory::ResetForTests(); }
};

// Sign sheets by name; records the names asked for.
class SheetAsset final : public LoadedAsset {
 public:
  bool TryGetImage(const std::string&, std::shared_ptr<host::Sprite>&, std::string& error) const override {
    error = "no images";
    return false;
  }
  bool TryGetSpriteSheet(const std::string& key, foundation::SharedSpriteList& frames, host::Vector2Int& dimensions,
                         std::string& error) const override {
    // Noted before the check for missing, so a failed request is in the list as well.
    asked.push_back(key);
    if (key == missing) {
      error = "Missing sprite sheet with key '" + key + "'";
      return false;
    }
    // Three empty pointers are enough, since the test counts the frames and never draws them.
    frames = std::make_shared<const std::vector<std::shared_ptr<host::Sprite>>>(3);
    dimensions = {3, 1};
    return true;
  }
  bool TryGetText(const std::string&, foundation::LocalizedString&, TextStyleType&, std::string& error) const override {
    error = "no texts";
    return false;
  }
  std::string missing;
  mutable std::vector<std::string> asked;
};

class MultiplierKindsTest : public economy::testing::GameStateTest {
 protected:
  MultiplierKindsTest() {
    dependencies.RoutineRunner = &runner;
    dependencies.RequestableAssets = &assets;
    dependencies.PopupManager = &popups;
  }

  KindsOfTheseTests registration;
  testing::FakeRequestableAssets assets;
  EventDirector::EventDependencies dependencies;
};

TEST_F(MultiplierKindsTest, SignsAnimateWithTheWaterSheetOnWaterAndTheLandSheetElsewhere) {
  auto sheets = std::make_shared<SheetAsset>();
  // The contents are in place before the event is built, but the event can use them only once
  // Complete is called on its request.
  assets.contents["signs"] = sheets;
  EmergencyExpansionsEvent event(600, EmergencyExpansionsEventSpecs("R-1", "signs", decimal(2),
                                                                    foundation::EmergencyExpansionsDiscountType::TimerDuration),
                                 dependencies);
  foundation::SharedSpriteList sprites;
  // Not downloaded yet: nothing to animate with.
  EXPECT_FALSE(event.TryGetSignAnimationSprites(foundation::SurfaceType::Water, sprites));
  // Even on failure the caller gets an empty list, not null.
  ASSERT_NE(sprites, nullptr);
  EXPECT_TRUE(sprites->empty());
  assets.Newest("signs")->Complete();
  for (auto surface : {foundation::SurfaceType::Water, foundation::SurfaceType::Grass, foundation::SurfaceType::Beach}) {
    EXPECT_TRUE(event.TryGetSignAnimationSprites(surface, sprites));
    ASSERT_NE(sprites, nullptr);
    EXPECT_EQ(sprites->size(), 3u);
  }
  // Of the surfaces tried, Water alone has its own sheet; Grass and Beach both ask for the land
  // one.
  EXPECT_EQ(sheets->asked, (std::vector<std::string>{"SignAnimation_Water", "SignAnimation_Land", "SignAnimation_Land"}));
  sheets->missing = "SignAnimation_Land";
  EXPECT_FALSE(event.TryGetSignAnimationSprites(foundation::SurfaceType::Sand, sprites));
  EXPECT_TRUE(logs.Contains(host::LogLevel::Warning, "EmergencyExpansions Event: Missing sprite sheet with key 'SignAnimation_Land'"));
  event.Release();
}

TEST_F(MultiplierKindsTest, ARestoredExpiredFoodEventEndsAsItIsInitialized) {
  persistence::StorageDictionary stored;
  {
    LiveEventDirector director{persistence::StorageDictionary()};
    director.ResolveDependencies(dependencies);
    director.Initialize();
    director.StartEvent(foundation::EventType::MunchingMadness, 600,
                        MunchingMadnessEventSpecs("R-1", "", decimal(2), foundation::MunchingMadnessFoodType::FoodMeat));
    stored = director.Serialize();
    director.Release();
  }
  // The save of a game closed between the expiry and the end.
  auto& event = stored.InternalDictionary()->find(LiveEventDirector::EventsKey)->second;
  // The save holds the one event started above, so the first item is its map, and changing it
  // through the pointer changes stored itself.
  auto& node = *event.AsList()->items.begin()->If<persistence::SaveValue::MapPtr>();
  node->insert_or_assign(std::string(EventBase::StateKey), persistence::SaveValue(static_cast<int32_t>(EventState::Expired)));

  // Goes through text and back, so the altered state has to survive both writing and reading.
  LiveEventDirector restored{persistence::StorageDictionary(persistence::Storage::StringToDict(
      persistence::Storage::DictToString(*stored.InternalDictionary())))};
  // The event is back before Initialize, built by the constructor from the save.
  ASSERT_EQ(restored.Count(), 1u);
  auto* food = restored.GetEvents<MunchingMadnessEvent>().at(0);
  // Read now, because Initialize below takes the event out of the director and the pointer should
  // not be used after that.
  EXPECT_EQ(food->Specs().FoodType, foundation::MunchingMadnessFoodType::FoodMeat);
  restored.ResolveDependencies(dependencies);
  // No time is stepped in this test; the stored Expired state alone makes the event end.
  restored.Initialize();
  EXPECT_EQ(restored.Count(), 0u);
  restored.Release();
}

}  // namespace
}  // namespace fernwake::events
