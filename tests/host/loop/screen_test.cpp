/*
 * Checks the screen and device facts: the values derived from them, that a fixture's end puts the
 * defaults back, and that detection fills them in.
 */
#include "host/loop/screen.h"

#include <gtest/gtest.h>

#include "host/loop/device_facts.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

TEST(Screen, TheSafeAreaIsTheWholeScreenUntilOneIsSet) {
  HeadlessHost fx;
  Screen::Facts().width = 2400;
  Screen::Facts().height = 1080;
  EXPECT_EQ(Screen::safeArea(), (Rect{0, 0, 2400, 1080}));
  // The area starts 90 pixels in from the left, and 90 + 2310 reaches the full width of 2400.
  Screen::Facts().safeArea = Rect{90, 0, 2310, 1080};
  EXPECT_EQ(Screen::safeArea(), (Rect{90, 0, 2310, 1080}));
  EXPECT_EQ(Screen::dpi(), 0.0f) << "an unknown density is allowed";
}

TEST(Screen, TheFixturePutsTheDefaultsBack) {
  {
    HeadlessHost fx;
    Screen::Facts().dpi = 480;
    Screen::Facts().orientation = ScreenOrientation::LandscapeLeft;
    SystemInfo::Facts().deviceModel = "Test Phone";
    SystemInfo::Facts().deviceType = DeviceType::Handheld;
  }
  // Read after the inner scope has destroyed the fixture: the facts are static and outlive the
  // host, so a value left behind would leak into later tests.
  EXPECT_EQ(Screen::dpi(), 0.0f);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::Portrait);
  EXPECT_EQ(SystemInfo::Facts().deviceModel, SystemInfo::Detect().deviceModel);
  EXPECT_EQ(SystemInfo::Facts().deviceType, DeviceType::Desktop);
}

TEST(SystemInfo, DescribesTheMachineItRunsOn) {
  // Only bounds are checked, since the values differ from machine to machine.
  const DeviceFacts f = SystemInfo::Detect();
  EXPECT_GT(f.systemMemorySize, 0);
  EXPECT_GT(f.processorCount, 0);
  EXPECT_FALSE(f.deviceName.empty());
}

}  // namespace
}  // namespace host
