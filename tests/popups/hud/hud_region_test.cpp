/*
 * Checks how hide requests placed on the region updater turn into visible and hidden HUD elements.
 * A fixture builds one region with one element for each type and registers them with the updater;
 * a request then travels from the updater to the regions, which pass it to their elements and
 * raise a visibility change that the fixture records. A region stays hidden as long as a placed
 * request covers it, and shows again only when the last of them is withdrawn. Elements without a
 * tween switch at once, while tweened ones need stepped frames to arrive.
 */
#include "popups/hud/hud_region_updater.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/popups/popup_request.h"
#include "popups/hud/hud_region.h"
#include "popups/hud/hud_region_element.h"
#include "ui/tweening/tracks.h"
#include "ui/ui_fixture.h"

namespace fernwake::popups {
namespace {

using app::HUDRegionFlags;
using app::HUDRegionHideRequest;
using app::HUDRegionHideRequestSource;
using T = app::HUDRegionType;

// The fixture casts 0 to 22 to region types and uses the same numbers as indexes into `elements`,
// so the types must be numbered from zero without gaps.
constexpr int kRegionCount = 23;

// One region per type, each with one element; the elements of `tweened` regions slide by a 1 s tween
// (frames of 0.25 s).
struct HudFixture {
  // An element gets its tweener only if its type is listed: x = 100 is the hidden end and x = 0
  // the shown end, and the linear curve makes each 0.25 s frame move it by 25.
  explicit HudFixture(std::vector<T> tweened = {}) {
    for (int i = 0; i < kRegionCount; ++i) {
      const T type = static_cast<T>(i);
      host::GameObject& regionObject = ui.Element("Region" + std::to_string(i));
      auto& region = regionObject.Add<HUDRegion>();
      region._hudRegion = type;
      host::GameObject& elementObject = ui.Element("Element", &regionObject);
      auto& element = elementObject.Add<HUDRegionElement>();
      if (std::find(tweened.begin(), tweened.end(), type) != tweened.end()) {
        auto& track = elementObject.Add<ui::tweening::TransformLocalPositionXTweenerTrack>(
            ui::tweening::TransformLocalPositionXTweenerTrack::Settings{
                .component = &elementObject.transform(), .from = 100, .to = 0,
                .timing = {.duration = 1, .curve = ui::testing::Linear()}});
        element._buttonTweener = &elementObject.Add<ui::tweening::Tweener>(ui::tweening::TweenerSettings{.tracks = {&track}});
      }
      region._hudRegionElements = {&element};
      // The index is captured by value, so each region reports under its own number; `this` is
      // captured too, so the fixture has to stay where it was built.
      region.VisibilityChangedEvent.Subscribe([this, i](bool visible) { changes.push_back({i, visible}); });
      updater._hudRegions.emplace_back(&region);
      elements.push_back(&element);
    }
  }
  HUDRegionElement& Element(T type) { return *elements[static_cast<size_t>(type)]; }
  // The regions whose element is visible, as a set.
  HUDRegionFlags Visible() const {
    HUDRegionFlags visible;
    for (int i = 0; i < kRegionCount; ++i) {
      if (elements[i]->IsVisible()) visible.AddFlag(static_cast<T>(i));
    }
    return visible;
  }
  // Bits 0 to 22 set: 1 shifted by 23, minus 1, is 8,388,607.
  static HUDRegionFlags AllRegions() { return HUDRegionFlags((uint64_t{1} << kRegionCount) - 1); }

  ui::testing::UiFixture ui;
  // Declared after `ui`, because its initializer creates the HUD object through it.
  HUDRegionUpdater& updater = ui.Element("HUD").Add<HUDRegionUpdater>();
  std::vector<HUDRegionElement*> elements;
  std::vector<std::pair<int, bool>> changes;
};

TEST(HUDRegionUpdater, ARequestHidesExactlyTheRegionsOfItsSet) {
  struct Case {
    const char* name;
    HUDRegionFlags request;
    HUDRegionFlags hidden;
  };
  const Case cases[] = {
      // Appeal, the VIP button and the employees bar lie in no preset but All.
      {"Top", HUDRegionFlags::Top, HUDRegionFlags{T::Level, T::CurrencyBars, T::SettingsButton,
                                                  T::MagnifyingGlassToggle, T::UpgradesToggle, T::PhotoModeToggle,
                                                  T::StoryChapterButton, T::HUDVideoButton, T::SpecialDealButton}},
      {"Bottom", HUDRegionFlags::Bottom, HUDRegionFlags::Bottom},
      {"popup default", app::PopupRequest::GetDefaultHUDRegionFlags(),
       HUDRegionFlags::Bottom | HUDRegionFlags::TopRightButtons},
      {"All", HUDRegionFlags::All, HudFixture::AllRegions()},
      {"all but the magnifier", ~HUDRegionFlags{T::MagnifyingGlassToggle},
       HUDRegionFlags(HudFixture::AllRegions().Flags() & ~HUDRegionFlags::ToFlag(T::MagnifyingGlassToggle))},
  };
  for (const Case& c : cases) {
    // A fresh fixture per case, so no request left by one case can cover regions in the next.
    HudFixture fx;
    HUDRegionHideRequest request(HUDRegionHideRequestSource::Popup, c.request);
    fx.updater.RequestHide(request, true);
    // What stays visible is the full set minus the hidden one, so one region hidden too many fails
    // as well as one too few. In the case that spares the magnifier only that one bit remains.
    EXPECT_EQ(fx.Visible(), HUDRegionFlags(fx.AllRegions().Flags() & ~c.hidden.Flags())) << c.name;
    fx.updater.RequestShow(request);
    EXPECT_EQ(fx.Visible(), fx.AllRegions()) << c.name;
  }
}

TEST(HUDRegionUpdater, ARegionShowsOnlyOnceNoRequestCoversIt) {
  HudFixture fx;
  // CurrencyBars is covered by two requests here, `bars` and `top`, so withdrawing one leaves it
  // hidden. Placing `bars` again adds nothing: one RequestShow removes it, and the count ends at 0
  // once `top` goes.
  HUDRegionHideRequest bars(HUDRegionHideRequestSource::Popup, HUDRegionFlags{T::CurrencyBars});
  HUDRegionHideRequest top(HUDRegionHideRequestSource::Dialog, HUDRegionFlags::TopLeft);
  fx.updater.RequestHide(bars, true);
  fx.updater.RequestHide(top, true);
  fx.updater.RequestHide(bars, true);  // placed twice: still one request
  fx.updater.RequestShow(bars);
  EXPECT_FALSE(fx.Element(T::CurrencyBars).IsVisible());
  // `bars` is already withdrawn, so this new request finds nothing to remove and `top` keeps the
  // region hidden.
  fx.updater.RequestShow(HUDRegionHideRequest(HUDRegionHideRequestSource::Popup, HUDRegionFlags{T::CurrencyBars}));
  EXPECT_FALSE(fx.Element(T::CurrencyBars).IsVisible()) << "a request never placed withdraws nothing";
  fx.updater.RequestShow(top);
  EXPECT_TRUE(fx.Element(T::CurrencyBars).IsVisible());
  EXPECT_EQ(fx.updater.ActiveRequestCount(), 0u);
}

TEST(HUDRegionUpdater, EveryCoveredRegionHearsEachRequest) {
  HudFixture fx;
  fx.updater.RequestHide(HUDRegionHideRequest(HUDRegionHideRequestSource::HUD, HUDRegionFlags{T::Level}), true);
  // Drops the report of the first request, so the two entries compared below come from the second
  // alone: 1 is the level region, 15 the VIP button.
  fx.changes.clear();
  fx.updater.RequestHide(HUDRegionHideRequest(HUDRegionHideRequestSource::VIP, HUDRegionFlags{T::VIPButton}), true);
  // The level region was hidden already and hears it again.
  EXPECT_EQ(fx.changes, (std::vector<std::pair<int, bool>>{{1, false}, {15, false}}));
}

TEST(HUDRegionElement, AnimatedHideDeactivatesWhenTheTweenEndsAndAFastOneAtOnce) {
  HudFixture fx({T::Level, T::ShopButton});
  HUDRegionHideRequest animated(HUDRegionHideRequestSource::Dialog, HUDRegionFlags{T::Level});
  HUDRegionHideRequest fast(HUDRegionHideRequestSource::Popup, HUDRegionFlags{T::ShopButton});
  fx.updater.RequestHide(animated, false);
  // The shop button has a tween too, but the fast flag skips it and the object is inactive without
  // a frame. The level element counts as not visible as soon as its hide starts, yet stays active
  // for the four frames, 1 s, of its slide.
  fx.updater.RequestHide(fast, true);
  HUDRegionElement& level = fx.Element(T::Level);
  EXPECT_TRUE(level.IsHiding());
  EXPECT_FALSE(level.IsVisible());
  EXPECT_TRUE(level.gameObject().activeSelf());
  EXPECT_FALSE(fx.Element(T::ShopButton).gameObject().activeSelf());
  fx.ui.fx.Step(4);
  EXPECT_FALSE(level.gameObject().activeSelf());

  // Showing always animates, from the hidden pose.
  fx.updater.RequestShow(animated);
  EXPECT_TRUE(level.gameObject().activeSelf());
  EXPECT_FLOAT_EQ(level.gameObject().transform().localPosition().x, 100);
  fx.ui.fx.Step(4);
  EXPECT_FLOAT_EQ(level.gameObject().transform().localPosition().x, 0);
}

TEST(HUDRegionElement, ShownAgainHalfWayThroughHidingItReversesWithoutAJump) {
  HudFixture fx({T::Level});
  HUDRegionElement& level = fx.Element(T::Level);
  const host::Transform& t = level.gameObject().transform();
  HUDRegionHideRequest request(HUDRegionHideRequestSource::Dialog, HUDRegionFlags{T::Level});
  // Shown with its animation first, so it rests at the shown end of its tween.
  level.Hide(false);
  level.Show();
  fx.ui.fx.Step(4);
  ASSERT_FLOAT_EQ(t.localPosition().x, 0);

  // One frame of 0.25 s takes the hide a quarter of the way, to x = 25. Showing turns the tween
  // round from there, so one more frame is enough to reach 0; a restart from the hidden pose would
  // jump to 100.
  fx.updater.RequestHide(request, false);
  fx.ui.fx.Step(1);
  EXPECT_FLOAT_EQ(t.localPosition().x, 25);
  fx.updater.RequestShow(request);
  EXPECT_FLOAT_EQ(t.localPosition().x, 25);
  fx.ui.fx.Step(1);
  EXPECT_FLOAT_EQ(t.localPosition().x, 0);
  // Four more frames go past the moment the hide would have ended, had it run on.
  fx.ui.fx.Step(4);
  EXPECT_TRUE(level.gameObject().activeSelf()) << "the hide's end no longer deactivates it";
}

}  // namespace
}  // namespace fernwake::popups
