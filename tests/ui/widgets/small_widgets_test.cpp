/*
 * Exercises small UI widgets (toggles, event pictures, badges, a banner, a mask, a level label and
 * a VIP animation) in a headless scene. Fakes stand in for the asset, the event and the VIP
 * manager; they store a new state before raising their event, so a handler that reads the state
 * back sees the new value. Tests trigger those changes by hand, then check what is visible and how
 * many subscribers remain, which shows whether a view has let go of its source. Two tests destroy
 * the source while the views still exist.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/routines/routine_runner.h"
#include "foundation/text/localization.h"
#include "ui/collections/fake_loaded_asset.h"
#include "ui/text/localized_cultures.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"
#include "ui/widgets/animated_toggle.h"
#include "ui/widgets/event_image.h"
#include "ui/widgets/small_widgets.h"
#include "ui/widgets/vip_animation.h"

namespace fernwake::ui::widgets {
namespace {

using foundation::Localization;
using tweening::Tweener;

// No texture is needed: tests compare the pointer or just need a sprite to be present. Each call
// makes a separate sprite.
std::shared_ptr<host::Sprite> SomeSprite() { return host::Sprite::Create(nullptr, {0, 0, 1, 1}, {0.5f, 0.5f}, 100); }

// GoogleTest builds a new instance for each test, so tests never share a scene, but rows looped
// over inside one test do.
class WidgetsTest : public ::testing::Test {
 protected:
  // A tweener of its object's x over 1 s, linear.
  Tweener& OneSecondTweener(const std::string& name = "Tweener") {
    host::GameObject& object = ui.Element(name);
    auto& track = object.Add<tweening::TransformLocalPositionXTweenerTrack>(
        tweening::TransformLocalPositionXTweenerTrack::Settings{
            .component = &object.transform(), .from = 0, .to = 1, .timing = {.duration = 1, .curve = testing::Linear()}});
    // The tweener is given a pointer to the track, so the track is added first, on the same
    // object.
    return object.Add<Tweener>(tweening::TweenerSettings{.tracks = {&track}});
  }

  testing::LocalizedCultures cultures;
  testing::UiFixture ui;
};

TEST_F(WidgetsTest, AnimatedToggleReplaysOnlyOnAChangeAndInstantAlwaysRests) {
  Tweener& tweener = OneSecondTweener();
  auto& toggle = ui.Element("Toggle").Add<AnimatedToggle>(&tweener);

  toggle.ToggleAnimated(true);
  EXPECT_TRUE(tweener.IsPlaying());
  EXPECT_FALSE(tweener.IsPlaybackReversed());
  // Two frames of 0.25 s move the one-second tween off its start, so a replay would show as a
  // different Time.
  ui.fx.Step(2);
  const float halfway = tweener.Time();
  toggle.ToggleAnimated(true);  // the current value: no replay
  EXPECT_FLOAT_EQ(tweener.Time(), halfway);

  // A real change reverses the tween in mid-play. Time is expected at 0 even though playback runs
  // backwards, so it measures progress through the current playback, not the position on the
  // curve.
  toggle.ToggleAnimated(false);
  EXPECT_TRUE(tweener.IsPlaybackReversed());
  EXPECT_FLOAT_EQ(tweener.Time(), 0);  // from the end, backwards

  // Each value comes twice, once as a change and once as a repeat, and both must leave the tween
  // at rest. The first pass also has to stop the reversed playback still running from above.
  for (bool active : {true, true, false, false}) {
    SCOPED_TRACE(active);
    toggle.ToggleInstant(active);
    EXPECT_FALSE(tweener.IsPlaying());
    EXPECT_EQ(tweener.IsAtEnd(), active);
    EXPECT_EQ(tweener.IsAtStart(), !active);
    EXPECT_EQ(toggle.IsActive(), active);
  }
}

TEST_F(WidgetsTest, AnimatedProgressTogglePlaysTheStatesTweenerAlone) {
  Tweener& inactive = OneSecondTweener("InActive");
  Tweener& active = OneSecondTweener("Active");
  Tweener& progress = OneSecondTweener("InProgress");
  // The three pointers have the same type, so only their order ties a tweener to its state.
  auto& toggle = ui.Element("Toggle").Add<AnimatedProgressToggle>(
      AnimatedProgressToggleSettings{&inactive, &active, &progress});
  using State = AnimatedProgressToggle::State;

  toggle.ToggleAnimated(State::InActive);  // the current state: nothing
  EXPECT_FALSE(inactive.IsPlaying());
  toggle.ToggleAnimated(State::InProgress);
  EXPECT_TRUE(progress.IsPlaying());
  // Leaving a state must stop its tweener as well as start the next one, or two would drive the
  // widget at once.
  toggle.ToggleAnimated(State::Active);
  EXPECT_FALSE(progress.IsPlaying());
  EXPECT_TRUE(active.IsPlaying());
  toggle.ToggleInstant(State::InProgress);
  EXPECT_FALSE(active.IsPlaying());
  EXPECT_TRUE(progress.IsAtEnd());
  // A value cast from 7 must resolve to the InActive tweener, so the lookup still yields a usable
  // one.
  EXPECT_EQ(toggle.GetTweenerForState(static_cast<State>(7)).get(), &inactive);
}

using testing::FakeLoadedAsset;

// DownloadAsset does nothing, so a view that requests the asset keeps waiting until the test calls
// Download. Until then LoadAsset returns null.
class FakeAsset final : public RequestableAsset {
 public:
  const std::string& Key() const override { return key; }
  bool Downloaded() const override { return downloaded; }
  void DownloadAsset() override {}
  void Dispose() override {}
  std::string key = "TestEvent";
  std::shared_ptr<const LoadedAsset> LoadAsset() override { return downloaded ? loaded : nullptr; }
  // The flag is set before the event is raised, because a handler that calls LoadAsset during the
  // raise would otherwise get null.
  void Download() {
    downloaded = true;
    AssetDownloadedEvent.Raise(*this);
  }
  // Exists from construction, so a test can add images before the download completes.
  std::shared_ptr<FakeLoadedAsset> loaded = std::make_shared<FakeLoadedAsset>();
  bool downloaded = false;
};

// Holds plain pointers and owns neither the asset nor the process; the test keeps both alive for
// as long as they are used.
class FakeEvent final : public EventBase {
 public:
  RequestableAsset* EventAsset() const override { return asset; }
  foundation::IRoutineAction* EventProcess() const override { return process; }
  EventState State() const override { return state; }
  void SetState(EventState s) {
    state = s;
    StateChangedEvent.Raise(*this);
  }
  RequestableAsset* asset = nullptr;
  foundation::IRoutineAction* process = nullptr;
  EventState state = EventState::Active;
};

TEST_F(WidgetsTest, EventImageShowsOnlyAFoundSpriteAndWaitsForTheDownload) {
  auto sprite = SomeSprite();
  struct Case {
    const char* name;
    bool useLocalImage;
    bool downloadedAtStart;
    std::string key;
    bool shownAtStart, shownAfterDownload;
  } cases[] = {
      {"waits for the download", false, false, "banner", false, true},
      {"already downloaded", false, true, "banner", true, true},
      {"a key the asset lacks stays hidden", false, false, "other", false, false},
      {"a local image always shows", true, false, "other", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeAsset asset;
    asset.loaded->images["banner"] = sprite;
    asset.downloaded = c.downloadedAtStart;
    auto& image = ui.Element("Image").Add<host::Image>();
    auto& eventImage = image.gameObject().Add<EventImage>(&image, c.useLocalImage);
    // Subscribed before Initialize, so the count covers the notification from Initialize itself.
    // It must be above zero even in rows where the image stays hidden.
    int changes = 0;
    eventImage.IsShowingChangedEvent.Subscribe([&] { ++changes; });
    eventImage.Initialize(&asset, c.key);
    EXPECT_EQ(eventImage.IsShowing(), c.shownAtStart);
    EXPECT_GT(changes, 0);
    // In the row that starts downloaded this raises the event with the flag already true, and the
    // image must simply stay shown.
    asset.Download();
    EXPECT_EQ(eventImage.IsShowing(), c.shownAfterDownload);
    // A local image does not take its sprite from the asset, so the comparison is skipped for that
    // row.
    if (c.shownAfterDownload && !c.useLocalImage) {
      EXPECT_EQ(image.sprite(), sprite);
    }
    // The asset goes out of scope at the end of each pass while the scene object lives on, so the
    // view must have dropped its subscription by then.
    eventImage.Deinitialize();
    EXPECT_FALSE(eventImage.IsShowing());
    EXPECT_EQ(asset.AssetDownloadedEvent.Count(), 0u);
  }
  // Without an asset there is nothing to show.
  auto& image = ui.Element("Image").Add<host::Image>();
  auto& eventImage = image.gameObject().Add<EventImage>(&image);
  eventImage.Initialize(nullptr, "banner");
  EXPECT_FALSE(eventImage.IsShowing());
}

TEST_F(WidgetsTest, EventBadgeShowsTheMultiplierAboveOne) {
  FakeAsset asset;
  asset.downloaded = true;
  asset.loaded->images["badge"] = SomeSprite();
  FakeEvent event;
  event.asset = &asset;
  host::GameObject& object = ui.Element("Badge");
  auto& image = ui.Element("Image", &object).Add<host::Image>();
  auto& eventImage = image.gameObject().Add<EventImage>(&image);
  host::GameObject& multiplier = ui.Element("Multiplier", &object);
  auto& text = ui.Element("Text", &multiplier).Add<VRNText>();
  auto& badge = object.Add<EventBadge>(EventBadgeSettings{&eventImage, &multiplier, &text});
  struct Case {
    float multiplier;
    bool shown;
  } cases[] = {{1, false}, {3, true}};
  // The same badge is shown, hidden and shown again, so the second row also covers reuse after
  // Hide. A multiplier of 1 leaves the multiplier object inactive; 3 activates it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.multiplier);
    badge.Show(event, "badge", c.multiplier);
    EXPECT_TRUE(object.activeSelf());
    EXPECT_TRUE(eventImage.IsShowing());
    EXPECT_EQ(multiplier.activeSelf(), c.shown);
    if (c.shown) {
      // The debug text exposes the key and its arguments untranslated: the float 3 must arrive as
      // an integer argument.
      EXPECT_EQ(foundation::DebugTextOf(text.LocalizedString()), "[FormatString=[KeyString=Xtimes],Args=[[IntegerString=3]]]");
    }
    badge.Hide();
    EXPECT_FALSE(object.activeSelf());
    EXPECT_EQ(asset.AssetDownloadedEvent.Count(), 0u);
  }
}

TEST_F(WidgetsTest, EventBannerShowsThePictureWithTheEventsOwnCountdown) {
  foundation::RoutineRunner runner{"GameRoutineRunner"};
  // Declared after the runner it points to, so it is destroyed first.
  foundation::RoutineAction end(&runner, 3600.0, nullptr);
  FakeAsset asset;
  asset.downloaded = true;
  asset.loaded->images["banner"] = SomeSprite();
  FakeEvent event;
  event.asset = &asset;
  event.process = &end;
  host::GameObject& object = ui.Element("Banner");
  auto& image = ui.Element("Image", &object).Add<host::Image>();
  auto& eventImage = image.gameObject().Add<EventImage>(&image);
  host::GameObject& timerObject = ui.Element("Timer", &object);
  auto& timer = timerObject.Add<timers::RoutineActionView>();
  auto& banner = object.Add<EventBanner>(EventBannerSettings{&eventImage, &timer});
  // Starts inactive, so that the active state checked below can only come from Show.
  object.SetActive(false);
  banner.Show(event, "banner");
  EXPECT_TRUE(object.activeSelf());
  EXPECT_TRUE(eventImage.IsShowing());
  EXPECT_EQ(timer.RoutineAction(), &end);
  EXPECT_TRUE(timer.IsTicking());
  banner.Hide();
  EXPECT_FALSE(object.activeSelf());
  EXPECT_EQ(timer.RoutineAction(), nullptr);
  EXPECT_TRUE(timerObject.activeSelf());  // the timer's own object is left as it was
  // Hide must leave no handler on the action, which is a local and is destroyed before the scene's
  // views.
  EXPECT_EQ(end.CompletedEvent.Count(), 0u);
}

TEST_F(WidgetsTest, EventBonusCurrencyBadgeHidesWhenItsEventEndsOrIsCancelledNotWhenItExpires) {
  struct Case {
    EventState state;
    bool stillShown;
  } cases[] = {{EventState::Expired, true}, {EventState::Ended, false}, {EventState::Cancelled, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    FakeAsset asset;
    asset.downloaded = true;
    // Show is given no image key for this badge, so the picture has to be stored under the name
    // the badge itself looks up.
    asset.loaded->images["ZovUzidEventPointMediumIcon"] = SomeSprite();
    FakeEvent event;
    event.asset = &asset;
    host::GameObject& object = ui.Element("Bonus");
    auto& image = ui.Element("Image", &object).Add<host::Image>();
    auto& eventImage = image.gameObject().Add<EventImage>(&image);
    auto& amount = ui.Element("Amount", &object).Add<VRNText>();
    auto& badge = object.Add<EventBonusCurrencyBadge>(EventBonusCurrencyBadgeSettings{&eventImage, &amount});
    badge.Show(event, app::Currency::ZovUzidEventPointCurrency(25));
    EXPECT_TRUE(eventImage.IsShowing());
    EXPECT_EQ(foundation::DebugTextOf(amount.LocalizedString()), "[FormatString=[KeyString=plus],Args=[[LongString=25]]]");
    // Ended and Cancelled hide the badge and drop its subscription while the event is still being
    // raised; Expired leaves one subscriber, so a later state can still hide it.
    event.SetState(c.state);
    EXPECT_EQ(object.activeSelf(), c.stillShown);
    EXPECT_EQ(event.StateChangedEvent.Count(), c.stillShown ? 1u : 0u);
    // For the two rows already hidden this is a second Hide, which must do no harm.
    badge.Hide();
    EXPECT_EQ(event.StateChangedEvent.Count(), 0u);
  }
}

// A live event and its content go with the game, before the scene's views are destroyed.
TEST_F(WidgetsTest, EventViewsOutliveTheirEventAndItsAsset) {
  // Held on the heap so that both can be destroyed in the middle of the test, with the badge still
  // shown.
  auto asset = std::make_unique<FakeAsset>();
  auto event = std::make_unique<FakeEvent>();
  event->asset = asset.get();
  host::GameObject& object = ui.Element("Bonus");
  auto& image = ui.Element("Image", &object).Add<host::Image>();
  auto& eventImage = image.gameObject().Add<EventImage>(&image);
  auto& badge = object.Add<EventBonusCurrencyBadge>(EventBonusCurrencyBadgeSettings{&eventImage});
  badge.Show(*event, app::Currency::ZovUzidEventPointCurrency(25));
  // The asset is not downloaded, so the picture is still waiting on it. Both subscriptions are
  // confirmed first; without them the destruction below would prove nothing.
  ASSERT_EQ(asset->AssetDownloadedEvent.Count(), 1u);
  ASSERT_EQ(event->StateChangedEvent.Count(), 1u);
  // The event goes first because it holds a plain pointer to the asset.
  event.reset();
  asset.reset();
  eventImage.UpdateImage();
  EXPECT_FALSE(eventImage.IsShowing()) << "no asset: nothing to show";
  // Tears the views down after their sources are gone, so their cleanup must not reach for either
  // one.
  host::DestroyNow(object);
}

TEST_F(WidgetsTest, MaskViewCutsOutAndBlocksAsAsked) {
  host::GameObject& object = ui.Element("Mask");
  auto& cutOut = ui.Element("CutOut", &object);
  auto& mask = cutOut.Add<host::Image>();
  host::Image* sides[4];
  for (auto*& side : sides) side = &ui.Element("Side", &object).Add<host::Image>();
  auto& view = object.Add<MaskView>(
      MaskViewSettings{&host::RectTransform::Ensure(cutOut), sides[0], sides[1], sides[2], sides[3], &mask});
  int clicked = 0;
  // Drawing and blocking are checked separately: the images are disabled, yet each keeps
  // raycastTarget set.
  view.Show({120, 80}, true, false, true, [&] { ++clicked; });
  EXPECT_EQ(host::RectTransform::Ensure(cutOut).sizeDelta(), (host::Vector2{120, 80}));
  EXPECT_FALSE(mask.enabled());
  EXPECT_TRUE(mask.raycastTarget);
  for (host::Image* side : sides) {
    EXPECT_FALSE(side->enabled());
    EXPECT_TRUE(side->raycastTarget);
  }
  // Clears blocking on the four sides but keeps the stored action: the direct OnClicked call
  // before Hide still counts, the one after it does not, which gives 1.
  view.SetClickable(false);
  for (host::Image* side : sides) EXPECT_FALSE(side->raycastTarget);
  view.OnClicked();
  view.Hide();
  view.OnClicked();  // the action is forgotten
  EXPECT_EQ(clicked, 1);
  EXPECT_FALSE(object.activeSelf());
}

TEST_F(WidgetsTest, GraphicRaycastTargetIsTouchableAndDrawsNothing) {
  auto& target = ui.Element("Target").Add<GraphicRaycastTarget>();
  // Switched off on the first target to show that a second one still starts with its own flag on.
  target.raycastTarget = false;
  auto& second = ui.Element("Target").Add<GraphicRaycastTarget>();
  EXPECT_TRUE(second.raycastTarget);
  second.UpdateGeometry();
  // With no vertices after a geometry update there is nothing to draw.
  EXPECT_EQ(second.mesh().vertexCount(), 0u);
}

TEST_F(WidgetsTest, LevelLabelShowsTheLevelAsANumber) {
  auto& text = ui.Element("Label").Add<VRNText>();
  auto& view = text.gameObject().Add<LevelLabelView>(&text);
  view.Initialize(1234);
  // The expected text comes from the same integer formatting, so the test does not depend on how
  // the current culture groups digits.
  EXPECT_EQ(text.text(), Localization::Integer(1234)->Translate());
}

class FakeVIP final : public VIPGameManager {
 public:
  bool IsVIP() const override { return vip; }
  bool VIPEnabled() const override { return true; }
  // Stores the value before raising, so IsVIP and the event's argument agree inside a handler.
  void Set(bool v) {
    vip = v;
    IsVIPChangedEvent.Raise(v);
  }
  bool vip = false;
};

TEST_F(WidgetsTest, VIPAnimationFollowsThePerkWhileShown) {
  using Frames = std::vector<std::shared_ptr<host::Sprite>>;
  const foundation::SharedSpriteList vipFrames = std::make_shared<const Frames>(Frames{SomeSprite(), SomeSprite()});
  const foundation::SharedSpriteList plainFrames = std::make_shared<const Frames>(Frames{SomeSprite()});
  host::GameObject& object = ui.Element("VIP");
  auto& image = object.Add<host::Image>();
  // Starts with no sprites, so the list found after Show must have come from the view. The rate of
  // 12 set here has to survive that swap.
  auto& frames = object.Add<foundation::AnimatedSpriteImage>(
      foundation::AnimatedSpriteSettings{.framesPerSecond = 12, .sprites = {}}, &image);
  auto& view = object.Add<VIPAnimation>(VIPAnimationSettings{&frames, vipFrames, plainFrames});
  FakeVIP manager;
  manager.vip = true;
  view.Initialize(manager);
  view.Show();
  EXPECT_EQ(frames.Sprites(), vipFrames);
  EXPECT_FLOAT_EQ(frames.FPS(), 12);
  // The change arrives through the event alone; the test does not call the view again.
  manager.Set(false);
  EXPECT_EQ(frames.Sprites(), plainFrames);
  view.Hide();
  EXPECT_EQ(manager.IsVIPChangedEvent.Count(), 0u);
  // Raised with no subscriber left, so the hidden view keeps the plain frames although the manager
  // is VIP again.
  manager.Set(true);
  EXPECT_EQ(frames.Sprites(), plainFrames);
}

// The VIP manager goes with the game, before the scene's views: the view lets go of it unseen.
TEST_F(WidgetsTest, VIPAnimationOutlivesItsManager) {
  host::GameObject& object = ui.Element("VIP");
  auto& image = object.Add<host::Image>();
  auto& frames = object.Add<foundation::AnimatedSpriteImage>(foundation::AnimatedSpriteSettings{}, &image);
  auto& view = object.Add<VIPAnimation>(VIPAnimationSettings{&frames});
  // Both passes use the same view. The first ends with it shown and without a manager, so the
  // second also checks that Initialize can attach a new one.
  for (const bool hideFirst : {true, false}) {
    SCOPED_TRACE(hideFirst ? "hidden, then destroyed" : "destroyed while shown");
    auto manager = std::make_unique<FakeVIP>();
    view.Initialize(*manager);
    view.Show();
    ASSERT_EQ(manager->IsVIPChangedEvent.Count(), 1u);
    // Destroyed with the view still subscribed. In the first pass Hide then has to cope with the
    // missing manager.
    manager.reset();
    if (hideFirst) {
      view.Hide();
      view.Show();  // no manager: nothing to follow
    }
  }
  // The second pass left the view shown after its manager was gone, so destruction has to clean up
  // from that state.
  host::DestroyNow(object);
}

}  // namespace
}  // namespace fernwake::ui::widgets
