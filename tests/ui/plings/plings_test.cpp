/*
 * Tests how short floating labels are created, filled in, queued, shown and removed. Plings are
 * built in code by BuildPling and registered per PlingType; a manager creates them hidden under a
 * parent, places them at its own PlingPosition and shows them at once or after a delay. A shown
 * pling plays its intro and move, then an outro, and destroys itself. Shown and Made tell visible
 * plings from hidden ones still waiting. Time passes only in Run, which advances the trusted clock
 * together with the frame clocks.
 */
#include "ui/plings/pling_manager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "foundation/text/localization_fixture.h"
#include "host/core/game_object.h"
#include "ui/audio/effect_sounds.h"
#include "ui/collections/currency_sprite_collections.h"
#include "ui/collections/fake_loaded_asset.h"
#include "ui/plings/pling.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui {
namespace {

using app::Currencies;
using app::Currency;
using foundation::CurrencyType;
using foundation::decimal;
using foundation::Localization;
using host::LogLevel;

constexpr float kFrame = 0.05f;
constexpr float kIntro = 0.2f;
constexpr float kMove = 0.5f;

// A pling: a label, an intro that scales it in, a move that only takes time.
template <class T>
T& BuildPling(const std::string& name) {
  host::GameObject& root = host::GameObject::Create(name);
  host::RectTransform::Ensure(root);
  auto& scale = root.Add<tweening::TransformScaleTweenerTrack>(tweening::TransformScaleTweenerTrack::Settings{
      .component = &root.transform(), .from = {0, 0, 1}, .to = {1, 1, 1}, .timing = {.duration = kIntro}});
  auto& intro = root.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&scale}});
  host::GameObject& mover = host::GameObject::Create("Move", &root);
  auto& spin = mover.Add<tweening::TransformRotationZTweenerTrack>(tweening::TransformRotationZTweenerTrack::Settings{
      .component = &mover.transform(), .timing = {.duration = kMove}});
  auto& move = mover.Add<tweening::Tweener>(tweening::TweenerSettings{.tracks = {&spin}});
  auto& pling = root.Add<T>();
  pling._valueLabel = &host::GameObject::Create("Label", &root).template Add<VRNText>();
  pling._introTweener = &intro;
  pling._moveTweener = &move;
  // For a T without these members the branch must be discarded at compile time, which a plain if
  // would not do.
  if constexpr (std::is_same_v<T, EventCurrencyPling>) {
    host::GameObject& icon = host::GameObject::Create("EventIcon", &root);
    pling._eventImage = &icon.Add<widgets::EventImage>(&icon.Add<host::Image>());
  }
  if constexpr (std::is_same_v<T, CurrencyPling>) {
    pling._extraValueLabel = &host::GameObject::Create("Extra", &root).template Add<VRNText>();
    pling._starBadge = &host::GameObject::Create("Star", &root);
    pling._currencyImage = &host::GameObject::Create("Coin", &root);
    pling._extraXpText = &host::GameObject::Create("ExtraText", &root);
    host::GameObject& frames = host::GameObject::Create("Frames", &root);
    // No frames are given and nothing plays on start; the sprites found later come from the
    // currency's collection entry.
    pling._animatedSpriteImages = {&frames.Add<foundation::AnimatedSpriteImage>(
        foundation::AnimatedSpriteSettings{.sprites = nullptr, .playOnStart = false}, &frames.Add<host::Image>())};
  }
  return pling;
}

std::shared_ptr<host::Sprite> Picture(const std::string& name) {
  auto sprite = std::make_shared<host::Sprite>();
  sprite->name = name;
  return sprite;
}

// Sets up text resources, pling templates and currency sprites, then a manager on an image inside
// the island. Plings are parented to the island, so its children are what the helpers count.
class PlingTest : public foundation::testing::LocalizationTest {
 protected:
  void SetUp() override {
    LocalizationTest::SetUp();
    // The resources need the base fixture, so its SetUp has run first and its TearDown runs last.
    SetResource("Localization/Cultures", foundation::testing::CultureXml({{"English", "en-US", "T/English"}}));
    SetResource("T/English", "plus = +{0}\n");
    plings.Assets().emplace_back(PlingType::Currency, std::make_shared<const host::Template<Pling>>(
                                                          "CurrencyPling", [] () -> Pling& { return BuildPling<CurrencyPling>("CurrencyPling"); }));
    plings.Assets().emplace_back(PlingType::Text, std::make_shared<const host::Template<Pling>>(
                                                      "TextPling", [] () -> Pling& { return BuildPling<Pling>("TextPling"); }));
    plings.Assets().emplace_back(PlingType::EventCurrency, std::make_shared<const host::Template<Pling>>(
                                                               "EventPling", [] () -> Pling& { return BuildPling<EventCurrencyPling>("EventPling"); }));
    plings.Initialize();
    // Gold has no entry: the one test that passes Gold gives it an amount of 0, so no pling is
    // made for it.
    for (const char* name : {"Cash", "XP"}) {
      sprites.Assets().emplace_back(
          foundation::EnumExtensions::ToCurrencyType(name),
          std::make_shared<const CurrencySprites>(nullptr, nullptr, nullptr, nullptr, nullptr,
                                                  CurrencySprites::IapVisualisations{},
                                                  foundation::MakeSpriteList({Picture(std::string(name) + "1"),
                                                                              Picture(std::string(name) + "2")}),
                                                  12));
    }
    sprites.Initialize();
    manager.Initialize(ui.timing);
    manager._image = &image;
    // Off the origin, so mixing up local and world coordinates would move a pling and be noticed.
    island.transform().SetPosition({100, 200, 0});
  }
  void TearDown() override {
    PlingAssetCollection::ResetForTesting();
    CurrencySpriteAssetCollection::ResetForTesting();
    LocalizationTest::TearDown();
  }

  // Frames on every clock, the trusted one included (the Animation clock follows it).
  void Run(double seconds) {
    // Rounded, not truncated: kFrame is a float slightly above 0.05, so 0.3 / kFrame is just under
    // 6 and truncation would lose a frame.
    const int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int i = 0; i < frames; ++i) {
      ui.clock.Advance(kFrame);
      ui.fx.Step(1);
    }
  }
  // Visible plings in child order; the Building image is a child of the island too but has no
  // Pling.
  std::vector<Pling*> Shown() const {
    std::vector<Pling*> shown;
    for (host::GameObject* child : island.Children()) {
      if (auto* pling = child->Get<Pling>(); pling != nullptr && child->activeSelf()) shown.push_back(pling);
    }
    return shown;
  }
  // Counts hidden plings too, so a created but still delayed pling shows up here and not in Shown.
  size_t Made() const {
    size_t n = 0;
    for (host::GameObject* child : island.Children()) n += child->Get<Pling>() != nullptr ? 1 : 0;
    return n;
  }
  static std::string Label(const host::Ref<VRNText>& text) { return text->text(); }

  testing::UiFixture ui{kFrame};
  PlingAssetCollection plings;
  CurrencySpriteAssetCollection sprites;
  testing::EffectSounds sounds{Clip::CollectCoinsCash};
  host::GameObject& island = ui.Element("Island");
  host::Image& image = ui.Element("Building", &island).Add<host::Image>();
  ImagePlingManager& manager = image.gameObject().Add<ImagePlingManager>();
};

TEST_F(PlingTest, CollectedCurrenciesPlingOneAfterAnotherEachLowerThanTheLast) {
  // Cash uses the 1.5 and XP the 1: 300 / 1.5 = 200 with +100 as the extra, and 20 with no extra.
  // Gold at 0 gets no pling and takes up no step in the queue.
  manager.ShowCurrencyPlings(&island.transform(), Currencies{{"Cash", 300}, {"Gold", 0}, {"XP", 20}}, decimal(1),
                             *decimal::Parse("1.5"), Clip::CollectCoinsCash);
  EXPECT_EQ(Made(), 2u);
  EXPECT_EQ(sounds.Plays("CollectCoinsCash"), 1u);
  struct Expected {
    const char* label;
    bool star;
    const char* extra;
    float below;    // units under the pling position
    double shownAt;
    const char* frame;
  };
  const Expected expected[] = {{"200", true, "+100", 0, 0, "Cash1"}, {"20", false, nullptr, 30, 0.5, "XP1"}};
  const host::Vector3 at = manager.PlingPosition();
  std::vector<Pling*> shown = Shown();
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(expected[i].label);
    // The first row must be visible without a frame having run. For the second, the count is
    // checked before and after waiting 0.5 s; the first pling is still leaving then, as it lasts
    // 0.7 s, so both are listed.
    if (expected[i].shownAt > 0) {
      EXPECT_EQ(Shown().size(), i);
      Run(expected[i].shownAt);
      shown = Shown();
    }
    ASSERT_EQ(shown.size(), i + 1);
    auto* pling = dynamic_cast<CurrencyPling*>(shown[i]);
    ASSERT_NE(pling, nullptr);
    EXPECT_EQ(Label(pling->_valueLabel), expected[i].label);
    EXPECT_EQ(pling->_starBadge->activeSelf(), expected[i].star);
    EXPECT_EQ(pling->_extraXpText->activeSelf(), expected[i].star);
    EXPECT_EQ(pling->_currencyImage->activeSelf(), !expected[i].star);
    if (expected[i].extra != nullptr) {
      EXPECT_EQ(Label(pling->_extraValueLabel), expected[i].extra);
    }
    const host::Vector3 position = pling->gameObject().transform().position();
    EXPECT_NEAR(position.x, at.x, 1e-4);
    EXPECT_NEAR(position.y, at.y - expected[i].below, 1e-4);
    EXPECT_EQ(pling->_animatedSpriteImages[0]->Sprites()->front()->name, expected[i].frame);
  }
}

TEST_F(PlingTest, ACurrencyPlingShowsTheAmountWithoutWhatItsMultiplierAdded) {
  struct Case {
    const char* name;
    int64_t amount;
    const char* multiplier;
    const char* label;
    const char* extra;  // none: no badge
    bool warned;
  };
  // The base is amount / multiplier. 301 / 2 gives 150.5 for the base and for the extra, and each
  // is rounded down, so the labels add up to 300 and not 301. A multiplier of 0.5 raises the base
  // to 600 without a badge; zero and below leave the amount as it is and log a warning.
  const Case cases[] = {
      {"one and a half", 300, "1.5", "200", "+100", false},
      {"double, rounded down", 301, "2", "150", "+150", false},
      {"none", 300, "1", "300", nullptr, false},
      {"below one", 300, "0.5", "600", nullptr, false},
      {"zero", 300, "0", "300", nullptr, true},
      {"negative", 300, "-2", "300", nullptr, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui.fx.logs.Clear();
    auto* pling = manager.CreatePling<CurrencyPling>(PlingType::Currency, &island.transform(), {});
    ASSERT_NE(pling, nullptr);
    pling->Initialize(CurrencyType::Cash, Currency("Cash", c.amount), *decimal::Parse(c.multiplier));
    // Initialize fills the labels but does not show the pling; that takes Show.
    EXPECT_FALSE(pling->gameObject().activeSelf());
    EXPECT_EQ(Label(pling->_valueLabel), c.label);
    EXPECT_EQ(pling->_starBadge->activeSelf(), c.extra != nullptr);
    if (c.extra != nullptr) {
      EXPECT_EQ(Label(pling->_extraValueLabel), c.extra);
    }
    EXPECT_EQ(ui.fx.logs.Contains(LogLevel::Warning, "[CurrencyPling] A multiplier of"), c.warned);
    // Never shown, so it would not remove itself.
    host::DestroyNow(pling->gameObject());
  }
}

TEST_F(PlingTest, NothingToCollectShowsNothingAndIsSilent) {
  manager.ShowCurrencyPlings(&island.transform(), Currencies{{"Cash", 0}, {"XP", -5}}, decimal(1), decimal(2),
                             Clip::CollectCoinsCash);
  manager.ShowCurrencyPlings({}, Clip::CollectCoinsCash);
  Run(1);
  EXPECT_EQ(Made(), 0u);
  EXPECT_EQ(sounds.Plays("CollectCoinsCash"), 0u);
}

TEST_F(PlingTest, APlingFloatsThenLeavesAndShowingItAgainRestartsItWithoutASecondOutro) {
  struct Case {
    const char* name;
    double showAgainAt;  // seconds after the first show; 0: never
    double goneAt;
  };
  // Gone 0.5 + 0.2 = 0.7 s after the last Show: the intro runs alongside the move and the outro
  // takes another 0.2 s. The last row shows it again at 0.6 s, during the outro, and expects 1.3
  // s, so the outro already running must not finish the pling off.
  const Case cases[] = {
      {"once", 0, kMove + kIntro},
      {"again while floating", 0.3, 0.3 + kMove + kIntro},
      {"again while leaving", kMove + 0.1, kMove + 0.1 + kMove + kIntro},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* pling = manager.CreatePling<Pling>(PlingType::Text, &island.transform(), {});
    ASSERT_NE(pling, nullptr);
    pling->Initialize(Localization::Literal("Hi"), TextStyleType::None);
    host::Ref<Pling> handle(pling);
    pling->Show();
    if (c.showAgainAt > 0) {
      Run(c.showAgainAt);
      ASSERT_TRUE(handle);
      pling->Show();
    }
    // Stops one frame short of the expected end; the two frames after it go one frame past, which
    // leaves room for rounding.
    Run(c.goneAt - c.showAgainAt - kFrame);
    EXPECT_TRUE(handle);
    Run(2 * kFrame);
    EXPECT_FALSE(handle);
  }
}

TEST_F(PlingTest, ADelayedPlingWaitsOnTheAnimationClock) {
  struct Case {
    double animationScale;
    double shownAfter;
  };
  for (const Case c : {Case{1, 1.0}, Case{2, 0.5}}) {
    SCOPED_TRACE(c.animationScale);
    // At double speed a 1 s delay passes in 0.5 s of frames.
    ui.timing.SetTimeScale(foundation::DeltaTimeType::Animation, c.animationScale);
    manager.ShowPlingDelayed(PlingType::Text, &island.transform(), Localization::Literal("Later"), TextStyleType::None,
                             1.0f);
    // The pling is created at once and waits hidden; the delay applies to showing it.
    ASSERT_EQ(Made(), 1u);
    EXPECT_TRUE(Shown().empty());
    Run(c.shownAfter - kFrame);
    EXPECT_TRUE(Shown().empty());
    Run(kFrame);
    EXPECT_EQ(Shown().size(), 1u);
    Run(kMove + kIntro + kFrame);
    // The island must be empty again, or the next case would count this pling as well.
    EXPECT_EQ(Made(), 0u);
  }
}

TEST_F(PlingTest, PlingsAppearOverTheImageOrTheTopOfTheSprite) {
  auto& rect = host::RectTransform::Ensure(image.gameObject());
  rect.SetSizeDelta({40, 60});
  rect.SetPivot({0, 0});
  image.gameObject().transform().SetPosition({10, 20, 0});
  // With the pivot in the corner, position and centre differ: (10 + 40/2, 20 + 60/2) = (30, 50).
  EXPECT_EQ(manager.PlingPosition(), host::Vector3(30, 50, 0));

  host::GameObject& building = host::GameObject::Create("Sprite");
  auto& renderer = building.Add<host::SpriteRendererComponent>();
  // 200 by 100 pixels at 100 per unit is 2 by 1 units around a centred pivot, so the top lies at 6
  // + 0.5 = 6.5.
  renderer.sprite = host::Sprite::Create(nullptr, host::Rect{0, 0, 200, 100}, {0.5f, 0.5f}, 100);
  building.transform().SetPosition({5, 6, 7});
  auto& spriteManager = building.Add<SpriteRendererPlingManager>();
  spriteManager._renderer = &renderer;
  EXPECT_EQ(spriteManager.PlingPosition(), host::Vector3(5, 6.5f, 7));
}

// An asset that counts as downloaded once loaded is set; the test sets it up front, so
// DownloadAsset has nothing to do.
struct FakeRequestable final : RequestableAsset {
  const std::string& Key() const override { return key; }
  bool Downloaded() const override { return loaded != nullptr; }
  void DownloadAsset() override {}
  void Dispose() override {}
  std::string key = "TestEvent";
  std::shared_ptr<const LoadedAsset> LoadAsset() override { return loaded; }
  std::shared_ptr<const LoadedAsset> loaded;
};

TEST_F(PlingTest, AnEventCurrencyPlingsWithItsDownloadedIconOnlyForAPositiveAmount) {
  auto content = std::make_shared<testing::FakeLoadedAsset>();
  content->AddImage("ZovUzidEventPointMediumIcon");
  FakeRequestable asset;
  asset.loaded = content;
  struct Case {
    int64_t amount;
    bool shown;
  };
  for (const Case c : {Case{0, false}, Case{-4, false}, Case{25, true}}) {
    SCOPED_TRACE(c.amount);
    sounds.recorder.Clear();
    manager.ShowEventCurrencyPling(&island.transform(), Currency("ZovUzidEventPoint", c.amount), &asset,
                                   Clip::CollectCoinsCash);
    ASSERT_EQ(Shown().size(), c.shown ? 1u : 0u);
    EXPECT_EQ(sounds.Plays("CollectCoinsCash"), c.shown ? 1u : 0u);
    if (!c.shown) continue;
    auto* pling = dynamic_cast<EventCurrencyPling*>(Shown()[0]);
    ASSERT_NE(pling, nullptr);
    EXPECT_EQ(Label(pling->_valueLabel), "25");
    EXPECT_TRUE(pling->_eventImage->IsShowing());
    EXPECT_EQ(pling->_eventImage->gameObject().Get<host::Image>()->sprite()->name, "ZovUzidEventPointMediumIcon");
    // The pling subscribes even though the asset is already downloaded, so it also has to
    // unsubscribe when it goes.
    EXPECT_FALSE(asset.AssetDownloadedEvent.Empty());
    Run(kMove + kIntro + kFrame);
    EXPECT_EQ(Made(), 0u);
    EXPECT_TRUE(asset.AssetDownloadedEvent.Empty());  // the pling let go of the asset
  }
}

TEST_F(PlingTest, AskingForAPlingOfAnotherKindGivesNoneAndLeavesNothingBehind) {
  // The Text template builds a plain Pling, so the cast to CurrencyPling fails and any object
  // built for it has to be gone again.
  EXPECT_EQ(manager.CreatePling<CurrencyPling>(PlingType::Text, &island.transform(), {}), nullptr);
  // No template is registered for Worker.
  EXPECT_EQ(manager.CreatePling<Pling>(PlingType::Worker, &island.transform(), {}), nullptr);
  EXPECT_EQ(Made(), 0u);
}

}  // namespace
}  // namespace fernwake::ui
