/*
 * Pins down how HUD regions are packed into a 64-bit set and how requests to hide them are told
 * apart. The flag tests compare presets and operators with literal bit patterns, so renumbering a
 * region shows up here. The later tests read the hide request that a popup request carries and
 * feed push message data to its parser.
 */
#include "app/popups/hud_region.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "popup_test_support.h"
#include "host/core/log.h"

namespace fernwake::app {
namespace {

using T = HUDRegionType;

TEST(HUDRegionFlags, PresetsHoldTheirRegions) {
  EXPECT_EQ(HUDRegionFlags::TopRightToggles, (HUDRegionFlags{T::MagnifyingGlassToggle, T::UpgradesToggle, T::PhotoModeToggle}));
  EXPECT_EQ(HUDRegionFlags::TopRight, HUDRegionFlags::TopRightButtons);
  EXPECT_EQ(HUDRegionFlags::Bottom.Flags(), 0b111'0000'0000'0011'1111'1000u);
  EXPECT_EQ(HUDRegionFlags::Top.Flags(), 0b1110'0011'1100'0000'0110u);
  for (T hiddenOnlyByAll : {T::EmployeesBar, T::VIPButton, T::Appeal, T::None}) {
    EXPECT_FALSE(HUDRegionFlags::Top.Contains(hiddenOnlyByAll));
    EXPECT_FALSE(HUDRegionFlags::Bottom.Contains(hiddenOnlyByAll));
    EXPECT_TRUE(HUDRegionFlags::All.Contains(hiddenOnlyByAll));
  }
}

TEST(HUDRegionFlags, OperatorsGiveNewSetsAndLeaveThePresets) {
  const HUDRegionFlags bottom = HUDRegionFlags::Bottom;
  HUDRegionFlags united = HUDRegionFlags::Bottom | HUDRegionFlags::TopRightButtons;
  EXPECT_EQ(HUDRegionFlags::Bottom, bottom);
  EXPECT_TRUE(united.Contains(T::SettingsButton));
  // The complement covers the full 64 bits: with the magnifying glass as region 11, everything but
  // bit 11 is set.
  EXPECT_EQ(~HUDRegionFlags{T::MagnifyingGlassToggle}, HUDRegionFlags(~(uint64_t{1} << 11)));
  // AddFlag takes a region and AddFlags a ready mask: Level is region 1, so its value 2 joined
  // with 4 gives 6.
  EXPECT_EQ(HUDRegionFlags{}.AddFlag(T::Level).AddFlags(4).Flags(), 6u);
  // The region number is taken modulo 64.
  EXPECT_EQ(HUDRegionFlags::ToFlag(static_cast<T>(65)), 2u);
}

TEST(HUDRegionFlags, StaticContains) {
  struct Case {
    uint64_t flags, flag;
    bool contains;
  };
  // 7 holds 5 because no bit of 5 is missing, while 5 lacks the middle bit of 7. Zero is special:
  // the empty set holds it and 5 doesn't, though a plain mask test would say it does.
  for (const Case& c : {Case{0, 0, true}, Case{5, 0, false}, Case{7, 5, true}, Case{5, 7, false}}) {
    EXPECT_EQ(HUDRegionFlags::Contains(c.flags, c.flag), c.contains) << c.flags << " " << c.flag;
  }
}

TEST(HUDRegionHideRequest, EqualsOnlyItself) {
  HUDRegionHideRequest a(HUDRegionHideRequestSource::Popup, HUDRegionFlags::All);
  HUDRegionHideRequest b(HUDRegionHideRequestSource::Popup, HUDRegionFlags::All);
  HUDRegionHideRequest copy = a;
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a == copy);
  EXPECT_EQ(a.Uid().size(), 36u);
  // Hashing has to follow equality: the copy falls together with a, while b, built from the same
  // arguments, stays separate.
  std::unordered_set<HUDRegionHideRequest> set{a, b, copy};
  EXPECT_EQ(set.size(), 2u);
}

TEST(PopupRequest, DefaultRegionsAreTheBottomAndTopRightButtonsWithOwnHideRequests) {
  auto first = testing::Request("A");
  auto second = testing::Request("B");
  EXPECT_EQ(first->HiddenHudRegion().Flags(), (HUDRegionFlags::Bottom | HUDRegionFlags::TopRightButtons).Flags());
  EXPECT_EQ(first->HiddenHudRegion().Source(), HUDRegionHideRequestSource::Popup);
  EXPECT_FALSE(first->HiddenHudRegion() == second->HiddenHudRegion());
}

TEST(PopupRequest, PushMessageNamesNoRequest) {
  struct Case {
    OrderedMap<std::string, std::string> data;
    const char* warning;
  };
  // The name is lower-cased for the warning, and the first of two popup keys wins.
  const Case cases[] = {
      {{{"title", "x"}, {"popup", "Shop"}, {"popup", "Other"}}, "No PopupRequest found for shop. Did you forget to add it?"},
      {{{"title", "x"}}, "Could not find popup in firebase message."},
      {{}, "Could not find popup in firebase message."},
      // Outside data: a broken value still gives the warning, never a failure.
      {{{"popup", "SH\xffOP"}}, "No PopupRequest found for sh\xef\xbf\xbdop. Did you forget to add it?"},
  };
  for (const Case& c : cases) {
    // A new capture per case keeps earlier warnings out, so the comparison also proves that just
    // one was logged.
    host::LogCapture logs;
    EXPECT_EQ(PopupRequest::ParseFromFirebaseMessage(c.data), nullptr);
    EXPECT_EQ(logs.Texts(host::LogLevel::Warning), std::vector<std::string>{c.warning});
  }
}

}  // namespace
}  // namespace fernwake::app
