/*
 * Drives two scrolling popup lists, one of received rewards and one of level-up unlocks, through a
 * simulated host in frames of 0.1 s. The fixture builds a list around small item classes that
 * remember what they were initialised with, and tests then call Initialize, place the content,
 * start the intro and step frames. Progress is read back from the content's anchored position, the
 * items' tweeners, the recorded sounds and the finished counter. MakeList overwrites the shared
 * content and overlay pointers and adds to the same counter, so a test that loops over cases
 * destroys its list and resets what it counted before the next one.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "app/properties/properties.h"
#include "app/properties/properties_file_parser.h"
#include "app/records/building_properties_list.h"
#include "app/records/multiplier_properties.h"
#include "foundation/text/localization.h"
#include "host/audio/sound.h"
#include "host/storage/prefs.h"
#include "host/testing/pointer_actions.h"
#include "host/ui/layout_element.h"
#include "support/minimal_balance.h"
#include "ui/audio/audio_asset_collection.h"
#include "ui/audio/audio_manager.h"
#include "ui/audio/sound_effect_player.h"
#include "ui/rewardlists/level_up_popup_scroll_rect.h"
#include "ui/rewardlists/receive_rewards_popup_scroll_rect.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using host::GameObject;
using host::RectTransform;
using host::Vector2;
using testing::Linear;
using tweening::Tweener;

// An item whose slide-in moves a child up over `slideIn` seconds.
template <class TItem>
host::Template<TItem> ItemTemplate(float slideIn, Vector2 pitch) {
  return host::Template<TItem>("Item", [slideIn, pitch]() -> TItem& {
    GameObject& root = GameObject::Create("Item");
    RectTransform::Ensure(root);
    auto& layout = root.Add<host::LayoutElement>();
    layout.SetPreferredWidth(pitch.x);
    layout.SetPreferredHeight(pitch.y);
    // Slide and scale act on this child, while the layout sizes and the item component sit on the
    // root. The root can therefore be placed by a layout or by LayOut without the animation moving
    // it.
    GameObject& body = GameObject::Create("Body", &root);
    auto& track = body.Add<tweening::TransformLocalPositionYTweenerTrack>(
        tweening::TransformLocalPositionYTweenerTrack::Settings{
            .component = &body.transform(), .from = -50, .to = 0, .timing = {.duration = slideIn, .curve = Linear()}});
    // The tweener refers to its track by pointer; both live on the same body object, so neither
    // outlives the other while the item is torn down as a whole.
    auto& tweener = body.Add<Tweener>(tweening::TweenerSettings{.tracks = {&track}});
    TItem& item = root.Add<TItem>();
    item._slideInTweener = &tweener;
    item._scaleContainer = &body.transform();
    return item;
  });
}

class RewardItem final : public RewardScrollRectItem {
 public:
  void Initialize(const economy::RewardItemData& data, const app::Properties&) {
    // A reward without a currency is recorded as -1, which cannot be confused with the amounts
    // from 1 upwards that Rewards produces.
    amount = data.Currency() ? data.Currency()->Value() : -1;
  }
  int64_t amount = 0;
};

// Writes down which Initialize overload the list chose and with what arguments, so one string per
// card shows both kind and order.
class UnlockCard final : public RewardScrollRectItem {
 public:
  void Initialize(int level, const app::TARNBuildingProperties& building, bool isExtraBuilding) {
    // A new building "bench" at level 7 reads "new bench@7"; the same building passed as an extra
    // reads "extra bench@7".
    shows = (isExtraBuilding ? "extra " : "new ") + building.BaseKey() + "@" + std::to_string(level);
  }
  void Initialize(const app::RoadProperties& road) { shows = "road " + road.BaseKey(); }
  void Initialize(const app::ZooEntrancePlazaBuildingProperties& plaza) { shows = "plaza " + plaza.BaseKey(); }
  std::string shows;
};

using ReceiveList = ReceiveRewardsPopupScrollRect<RewardItem>;
using LevelUpList = LevelUpPopupScrollRect<UnlockCard>;

// A 300 x 200 list in the middle of the canvas whose content starts at its centre; items sit
// 100 apart from there, so item i is centred with the content at (-100 i, 0). Frames of 0.1 s.
class RewardListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clips.Assets().emplace_back(Clip::ShowReward, host::SoundClip::Create("ShowReward", 0.3f));
    clips.Initialize();
    GameObject& audio = ui.Element("Audio");
    // The object stays inactive until _soundEffectPlayer is set, so the manager is switched on
    // with its player already in place.
    audio.SetActive(false);
    auto& manager = audio.Add<AudioManager>();
    auto& player = ui.Element("SfxPlayer").Add<SoundEffectPlayer>();
    player._sfxAudioSource = &ui.Element("Sfx").Add<host::SoundSource>();
    manager._soundEffectPlayer = &player;
    audio.SetActive(true);
  }
  // The reset is a static call: it clears state that is not tied to this fixture's clips member
  // and would otherwise reach the next test.
  void TearDown() override { AudioAssetCollection::ResetForTesting(); }

  // The item type follows from the list type: ReceiveList gets RewardItem, anything else gets
  // UnlockCard. The pitch goes into the items' preferred size, but LayOut ignores it and works
  // with a fixed 100.
  template <class TList, class TItem = std::conditional_t<std::is_same_v<TList, ReceiveList>, RewardItem, UnlockCard>>
  TList& MakeList(float slideIn, Vector2 pitch = {100, 80}) {
    GameObject& object = ui.Element("List");
    RectTransform::Ensure(object).SetSizeDelta({300, 200});
    // These two members point at the most recently made list. After a second MakeList in the same
    // test, the first list's content and overlay are no longer reachable through them.
    content = &RectTransform::Ensure(ui.Element("Content", &object));
    overlay = &ui.Element("Overlay", &object);
    TList& list = object.template Add<TList>();
    list.content = content;
    // Without clamping or inertia the content moves only as far as the list or a drag takes it,
    // which lets the tests compare exact positions.
    list.movementType = host::ScrollView::MovementType::Unrestricted;
    list.inertia = false;
    list._itemTemplate = ItemTemplate<TItem>(slideIn, pitch);
    list._backToCenterSnapCurve = Linear();
    list._startDelay = 0.3f;
    list._animationOverlay = overlay;
    // Every list made in a test raises the same counter, so two lists that finish give 2.
    list.AnimationFinishedEvent.Subscribe([this] { ++finished; });
    return list;
  }
  template <class TList>
  void LayOut(TList& list) {
    // Positions are set by hand rather than left to a layout pass, which makes the distances
    // known: item 2 sits at x = 200 and is centred when the content is at -200.
    for (size_t i = 0; i < list.Items().size(); ++i)
      list.Items()[i]->gameObject().transform().SetLocalPosition({100.0f * static_cast<float>(i), 0, 0});
  }
  std::vector<economy::RewardItemData> Rewards(int count) {
    std::vector<economy::RewardItemData> datas;
    // Amounts run from 1, so the reward at index i is worth i + 1 and a swapped or missing item
    // shows up in the comparison.
    for (int i = 1; i <= count; ++i) datas.emplace_back(app::Currency("Cash", i), foundation::Localization::Literal("x"));
    return datas;
  }
  size_t Sounds() const {
    size_t n = 0;
    // Other clips are passed over, so the result is the number of times the reward sound was
    // started.
    for (const auto& e : recorder.Entries(host::SoundAction::PlayOneShot)) n += e.clip == "ShowReward" ? 1 : 0;
    return n;
  }

  testing::UiFixture ui{0.1f};
  host::MemoryPrefStore prefs;
  // Refers to prefs and so has to be declared after it: members are destroyed in reverse order,
  // and the scope ends before the store goes away.
  host::ScopedEnginePrefs prefsScope{prefs};
  AudioAssetCollection clips;
  host::AudioRecorder recorder;
  const app::Properties properties{
      app::PropertiesFileParser::ParsePropertyFileFormat(fernwake::testing::MinimalBalanceText()), "Resources"};
  RectTransform* content = nullptr;
  GameObject* overlay = nullptr;
  int finished = 0;
};

TEST_F(RewardListsTest, ReceiveRewardListPresentsEachPartInTurnAndEndsOnTheMiddleItem) {
  // The middle index is the count divided by two, rounded down: 5 / 2 = 2, 4 / 2 = 2 and 1 / 2 =
  // 0. With an even count the item right of the centre is taken.
  struct Case {
    int items, middle;
  } cases[] = {{5, 2}, {4, 2}, {1, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.items);
    ReceiveList& list = MakeList<ReceiveList>(0.5f);
    list._slideInSnapCurve = Linear();
    list.Initialize(Rewards(c.items), properties);
    ASSERT_EQ(list.Items().size(), static_cast<size_t>(c.items));
    for (int i = 0; i < c.items; ++i) {
      EXPECT_EQ(list.Items()[static_cast<size_t>(i)]->amount, i + 1);
      EXPECT_EQ(&list.Items()[static_cast<size_t>(i)]->gameObject().transform().parent()->gameObject(),
                &content->gameObject());
    }
    EXPECT_FALSE(overlay->activeSelf());
    LayOut(list);
    // Starts 40 away from where item 0 is centred. Even the list with a single item then has to
    // move to reach its expected end position of 0.
    content->SetAnchoredPosition({40, 0});

    list.StartAnimation();
    EXPECT_TRUE(overlay->activeSelf());
    // One at a time, in order, the list following each to the centre.
    std::vector<int> started;
    // The limit of 200 frames is 20 s of simulated time, so a list that never finishes fails the
    // checks below instead of hanging the test.
    for (int frame = 0; frame < 200 && finished == 0; ++frame) {
      ui.fx.Step();
      int animating = 0;
      for (int i = 0; i < c.items; ++i) {
        if (!list.Items()[static_cast<size_t>(i)]->IsAnimating()) continue;
        ++animating;
        // A slide lasts several frames but is noted once, because only a change of item adds an
        // entry. An item that animated again after another one would add a second entry and no
        // longer match the expected order.
        if (started.empty() || started.back() != i) started.push_back(i);
      }
      EXPECT_LE(animating, 1);
    }
    std::vector<int> order;
    for (int i = 0; i < c.items; ++i) order.push_back(i);
    EXPECT_EQ(started, order);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(Sounds(), static_cast<size_t>(c.items));
    EXPECT_FALSE(overlay->activeSelf());

    ui.fx.Run(0.6);  // the back-to-centre snap
    EXPECT_EQ(content->anchoredPosition(), (Vector2{-100.0f * static_cast<float>(c.middle), 0}));
    EXPECT_EQ(list.GetClosestItemIndex(), c.middle);
    EXPECT_EQ(list.FocusedItem(), list.Items()[static_cast<size_t>(c.middle)].get());
    // The snap that follows the intro must not raise the event a second time.
    EXPECT_EQ(finished, 1);

    list.Deinitialize();
    EXPECT_TRUE(list.Items().empty());
    // The list of items is empty as soon as Deinitialize returns; the children of the content are
    // counted only after a further frame.
    ui.fx.Step();
    EXPECT_EQ(content->gameObject().ChildCount(), 0u);
    host::DestroyNow(list.gameObject());
    // The next case depends on this: the frame loop runs while finished is 0, so a leftover 1
    // would end it before its first step.
    finished = 0;
    recorder.Clear();
  }
}

TEST_F(RewardListsTest, AnEmptyListWaitsTheStartDelayAndFinishes) {
  ReceiveList& receive = MakeList<ReceiveList>(0.5f);
  receive.Initialize({}, properties);
  LevelUpList& levelUp = MakeList<LevelUpList>(0.5f);
  levelUp.Initialize(3, {}, {}, {}, {});
  // The shared counter cannot tell which list finished, so the receive list gets a counter of its
  // own. The other one must then account for the second count in finished.
  int receiveFinished = 0;
  receive.AnimationFinishedEvent.Subscribe([&receiveFinished] { ++receiveFinished; });
  receive.StartAnimation();
  levelUp.StartAnimation();
  // Two frames make 0.2 s, still short of the 0.3 s delay, so an empty list must not finish early.
  ui.fx.Step(2);
  EXPECT_EQ(finished, 0);
  ui.fx.Step(2);  // 0.3 s of delay are over in the third frame
  EXPECT_EQ(receiveFinished, 1);
  EXPECT_EQ(finished, 2);
  EXPECT_TRUE(levelUp.horizontal) << "the level-up list scrolls once its intro ended";
  ui.fx.Run(1);
  EXPECT_EQ(finished, 2);
}

TEST_F(RewardListsTest, ClickingTheOverlaySkipsToTheEndAtOnceAndTheIntroStops) {
  ReceiveList& list = MakeList<ReceiveList>(0.5f);
  list._slideInSnapCurve = Linear();
  list.Initialize(Rewards(4), properties);
  LayOut(list);
  list.StartAnimation();
  // The start delay takes 0.3 s and the slide 0.5 s, so at 0.5 s item 0 is about 0.2 s into its
  // slide and no other item has begun.
  ui.fx.Run(0.5);  // item 0 is sliding in
  ASSERT_TRUE(list.Items()[0]->IsAnimating());
  ASSERT_EQ(Sounds(), 1u);

  // The checks that follow run without a frame in between: the event, the hidden overlay and the
  // end pose of the items must all be there when the call returns.
  list.OnAnimationOverlayClicked();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(overlay->activeSelf());
  EXPECT_FALSE(list.IsAnimationRunning());
  for (const auto& item : list.Items()) {
    EXPECT_FALSE(item->IsAnimating());
    // This includes the three items whose turn had not come; left at the start of their slide,
    // they would stay 50 below their place.
    EXPECT_TRUE(item->_slideInTweener->IsAtEnd());
  }
  ui.fx.Run(2);
  // Skipping changes how the list gets there but not where it ends: of four items the middle one
  // is index 2, at 2 × -100.
  EXPECT_EQ(content->anchoredPosition(), (Vector2{-200, 0}));
  EXPECT_EQ(Sounds(), 1u) << "no further item animates";
  EXPECT_EQ(finished, 1);
}

TEST_F(RewardListsTest, ReceiveRewardItemsAreScaledByTheirDistanceFromTheCentreWhenAsked) {
  ReceiveList& list = MakeList<ReceiveList>(0.5f);
  list._itemScaleCurve = Linear(host::CurveWrapMode::Clamp, 1000);  // scale = distance
  list.Initialize(Rewards(3), properties);
  LayOut(list);
  // Centres item 1, which leaves items 0 and 2 at a distance of 100 on either side. With the curve
  // above, the scales become 100, 0 and 100.
  content->SetAnchoredPosition({-100, 0});
  ui.fx.Step();
  EXPECT_EQ(list.Items()[0]->_scaleContainer->localScale().x, 1) << "scaling is off";

  list._scaleItems = true;
  ui.fx.Step();
  const float expected[] = {100, 0, 100};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(list.Items()[i]->_scaleContainer->localScale().x, expected[i]) << i;
    EXPECT_FLOAT_EQ(list.Items()[i]->_scaleContainer->localScale().z, expected[i]) << i;
  }
}

TEST_F(RewardListsTest, EndOfADragSnapsToTheNearestActiveItem) {
  struct Case {
    const char* name;
    float dragX;
    bool allInactive;
    int focused;  // -1: no snap, no event
  } cases[] = {
      {"a drag of 140 to the left ends nearest item 1", -140, false, 1},
      {"a drag of 280 to the left ends nearest item 3, which is inactive: item 2", -280, false, 2},
      {"a drag over inactive items stays where it ended", -140, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReceiveList& list = MakeList<ReceiveList>(0.5f);
    // At the width of 300 from MakeList only 150 lies on either side of the centre, less than the
    // longer drag of 280.
    RectTransform::Ensure(list.gameObject()).SetSizeDelta({800, 200});  // the drags stay inside
    list._focusSnapCurve = Linear();
    list.Initialize(Rewards(4), properties);
    LayOut(list);
    // Matters to the second case: at -280 item 3 is 20 from the centre and item 2 is 80 away, yet
    // item 2 wins because inactive items are passed over. At -140 item 1 is 40 away and item 2 is
    // 60 away.
    list.Items()[3]->gameObject().SetActive(false);
    if (c.allInactive) {
      for (const auto& item : list.Items()) item->gameObject().SetActive(false);
    }
    int changes = 0;
    list.FocusedItemChangedEvent.Subscribe([&changes] { ++changes; });
    host::Drag(list.gameObject(), {540, 960}, {540 + c.dragX, 960}, 4);
    const Vector2 released = content->anchoredPosition();
    // Content and pointer need not travel exactly the same distance, so the released position is
    // kept and later used as the reference for the case without a snap.
    EXPECT_NEAR(released.x, c.dragX, 20);
    ui.fx.Run(1);
    if (c.focused < 0) {
      EXPECT_EQ(changes, 0);
      EXPECT_EQ(content->anchoredPosition(), released);
      EXPECT_EQ(list.FocusedItem(), nullptr);
    } else {
      EXPECT_EQ(changes, 1);
      EXPECT_EQ(content->anchoredPosition(), (Vector2{-100.0f * static_cast<float>(c.focused), 0}));
      EXPECT_EQ(list.FocusedItem(), list.Items()[static_cast<size_t>(c.focused)].get());
    }
    host::DestroyNow(list.gameObject());
  }
}

TEST_F(RewardListsTest, ABeginningDragStopsASnap) {
  ReceiveList& list = MakeList<ReceiveList>(0.5f);
  list._focusSnapCurve = Linear();
  list.Initialize(Rewards(3), properties);
  LayOut(list);
  list.SetFocusedItem(*list.Items()[2]);
  ui.fx.Step();
  // One frame into the snap towards -200 the content has to be strictly between start and target;
  // otherwise stopping it would prove nothing.
  const float snapping = content->anchoredPosition().x;
  EXPECT_LT(snapping, 0);
  EXPECT_GT(snapping, -200);
  host::PointerData drag;
  list.OnBeginDrag(drag);
  // A whole second passes, in which a snap still running would have moved the content on.
  ui.fx.Run(1);
  EXPECT_EQ(content->anchoredPosition().x, snapping);
}

// Records a balance with two decorations, a road and a plaza building.
class LevelUpListTest : public RewardListsTest {
 protected:
  // The multipliers and the building list are constructed from this dictionary, and the list also
  // from the multipliers, so these three members have to stay in this order.
  std::unique_ptr<app::PropertyDictionary> root = app::PropertiesFileParser::ParsePropertyFileFormat(
      fernwake::testing::MinimalBalanceText() + fernwake::testing::DecorationRecordText("bench") +
      fernwake::testing::DecorationRecordText("lamp") +
      "path.type = road\npath.blocksX = 1\npath.blocksY = 1\npath.surface = AnyTypeOfLand\npath.roadType = Path\n"
      "path.interactionMask = AllPaths\npath.unlockLevel = 1\n"
      "plaza.type = zooEntrancePlaza\nplaza.blocksX = 2\nplaza.blocksY = 2\nplaza.surface = Plaza\n");
  app::MultiplierProperties multipliers{static_cast<const app::IPropertyDictionaryRoot&>(*root)};
  app::BuildingPropertiesList buildings{*root, multipliers};

  // Gives null for an unknown key, which is why a test asserts on the result before it hands the
  // building to a list.
  const app::TARNBuildingProperties* Building(const std::string& key) const {
    for (const auto* b : buildings.AllBuildings())
      if (b->BaseKey() == key) return b;
    return nullptr;
  }
};

TEST_F(LevelUpListTest, ListsNewBuildingsRoadsExtrasAndPlazaBuildingsInThatOrder) {
  LevelUpList& list = MakeList<LevelUpList>(0.5f);
  ASSERT_NE(Building("bench"), nullptr);
  ASSERT_NE(buildings.GetRoadProperties(foundation::RoadType::Path), nullptr);
  ASSERT_EQ(buildings.PlazaBuildings().size(), 1u);
  // "bench" is passed both as a new building and as an extra, and the extras are not in
  // alphabetical order. The expected strings show that the list neither drops the repeat nor sorts
  // within a group.
  list.Initialize(7, {Building("bench")}, {buildings.GetRoadProperties(foundation::RoadType::Path)},
                  {Building("lamp"), Building("bench")}, buildings.PlazaBuildings());
  std::vector<std::string> shows;
  for (const auto& item : list.Items()) shows.push_back(item->shows);
  EXPECT_EQ(shows, (std::vector<std::string>{"new bench@7", "road path", "extra lamp@7", "extra bench@7", "plaza plaza"}));
}

TEST_F(LevelUpListTest, IntroStartsTowardsTheEndLetsCardsOverlapAndSnapsBackToTheStart) {
  // Cards are 300 wide, so the last one sits at 300 × (cards - 1). That gives -300 for two cards
  // and -1200 for five; a start position that comes out above 0 is cut to 0.
  struct Case {
    int cards;
    float startX;
  } cases[] = {
      {2, 0},     // -300 + 400 - 75 = 25: never past the start
      {5, -875},  // -1200 + 400 - 75
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cards);
    LevelUpList& list = MakeList<LevelUpList>(1.0f, {300, 80});
    list.horizontal = false;
    GameObject& mask = ui.Element("Mask", &list.gameObject());
    RectTransform::Ensure(mask).SetSizeDelta({800, 200});
    list._mask = &RectTransform::Ensure(mask);
    GameObject& bar = ui.Element("Scrollbar");
    // Five seconds is longer than the test runs after the intro, so the tween is still playing
    // when Deinitialize has to stop it and put it back at its start.
    auto& barTrack = bar.Add<tweening::TransformLocalPositionXTweenerTrack>(
        tweening::TransformLocalPositionXTweenerTrack::Settings{
            .component = &bar.transform(), .from = 0, .to = 1, .timing = {.duration = 5, .curve = Linear()}});
    auto& barTweener = bar.Add<Tweener>(tweening::TweenerSettings{.tracks = {&barTrack}});
    list._scrollbarTweener = &barTweener;
    // The same building is repeated because only the number of cards matters here.
    std::vector<const app::TARNBuildingProperties*> cards(static_cast<size_t>(c.cards), Building("bench"));
    list.Initialize(4, cards, {}, {}, {});
    // The odd height of 7 shows that the jump to the start position changes x and leaves y alone.
    content->SetAnchoredPosition({0, 7});

    list.StartAnimation();
    EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 7})) << "moved after one frame";
    ui.fx.Step();
    EXPECT_EQ(content->anchoredPosition(), (Vector2{c.startX, 7}));
    EXPECT_FALSE(list.horizontal);
    ui.fx.Run(0.5);  // start delay 0.3; card 0 begins, card 1 follows 0.2 s later
    EXPECT_TRUE(list.Items()[0]->IsAnimating());
    EXPECT_TRUE(list.Items()[1]->IsAnimating());
    EXPECT_EQ(finished, 0);

    // Card i starts at 0.3 + 0.2 i seconds and slides for 1 s. With five cards the last one starts
    // at 1.1 s and ends at 2.1 s; 0.6 s have passed already and this adds 2.0 s, so the intro is
    // over at 2.6 s.
    ui.fx.Run(0.2 * c.cards + 1.0);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(list.horizontal);
    EXPECT_TRUE(barTweener.IsPlaying());
    ui.fx.Run(0.6);
    // Unlike the jump at the start, the closing snap sets both axes: the height of 7 is gone.
    EXPECT_EQ(content->anchoredPosition(), (Vector2{0, 0}));

    list.Deinitialize();
    EXPECT_FALSE(barTweener.IsPlaying());
    EXPECT_TRUE(barTweener.IsAtStart());
    EXPECT_TRUE(list.Items().empty());
    host::DestroyNow(list.gameObject());
    // The scrollbar was not created under the list, so destroying the list does not remove it; the
    // mask is a child and goes with it.
    host::DestroyNow(bar);
    finished = 0;
  }
}

}  // namespace
}  // namespace fernwake::ui
