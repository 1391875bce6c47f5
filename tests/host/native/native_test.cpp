/*
 * Drives the scripted device clock and the fake Java bridge through a headless host. Frames and
 * time in the background move the clock forward, while clock changes and reboots are set by hand.
 * The registry and the clock are static, so the fixture resets them for each test.
 */
#include <gtest/gtest.h>

#include "host/native/device_time.h"
#include "host/native/java.h"
#include "host/native/reboot_checker.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

constexpr int64_t kStartTicks = 639'000'000'000'000'000;

class NativeTest : public ::testing::Test {
 protected:
  // fx is a member and so is built before this body runs; the clock takes its start values after
  // that.
  NativeTest() {
    java::FakeRegistry::ResetForTesting();
    DeviceTime::ResetForTesting(kStartTicks, 10'000);
  }
  ~NativeTest() override { java::FakeRegistry::ResetForTesting(); }
  HeadlessHost fx{1.0f / 60.0f};
};

TEST_F(NativeTest, DeviceTimeFollowsFramesAndTimeAwayWithoutDrift) {
  fx.Step(600);  // 10 s in frames of 1/60 s: no rounding builds up
  EXPECT_EQ(DeviceTime::ElapsedRealtimeMillis(), 20'000);
  EXPECT_NEAR(static_cast<double>(DeviceTime::UtcNowTicks() - kStartTicks), 10e7, 1e3);
  fx.Background(3600);
  EXPECT_NEAR(static_cast<double>(DeviceTime::ElapsedRealtimeMillis()), 3'620'000.0, 1.0);
}

TEST_F(NativeTest, ClockChangesAndRebootsAreScriptable) {
  DeviceTime::AdjustClock(-86400);
  // A tick is 100 ns, so a day back is 86400 × 10'000'000 ticks.
  EXPECT_EQ(DeviceTime::UtcNowTicks(), kStartTicks - 864'000'000'000);
  DeviceTime::SetUtcNowTicks(kStartTicks);
  EXPECT_EQ(DeviceTime::UtcNowTicks(), kStartTicks);

  java::Class cls = java::Class::ForName(RebootCheckerPlugin::ClassName);
  EXPECT_TRUE(cls.CallStatic<bool>("supportsRebootCheck"));
  EXPECT_FALSE(cls.CallStatic<bool>("getHasRebootedSinceLastCheck"));
  DeviceTime::Reboot(5);
  EXPECT_EQ(DeviceTime::ElapsedRealtimeMillis(), 5'000);
  EXPECT_EQ(DeviceTime::UtcNowTicks(), kStartTicks);  // the device clock keeps running through a reboot
  EXPECT_TRUE(cls.CallStatic<bool>("getHasRebootedSinceLastCheck"));
  EXPECT_FALSE(cls.CallStatic<bool>("getHasRebootedSinceLastCheck"));  // once per reboot

  LogCapture logs;
  // Far beyond what a 64-bit tick count can hold: the change is refused with one error and the
  // clock stays.
  DeviceTime::AdjustClock(1e300);
  EXPECT_EQ(DeviceTime::UtcNowTicks(), kStartTicks);
  EXPECT_EQ(logs.Count(LogLevel::Error), 1u);
}

TEST_F(NativeTest, BridgeFailuresThrowNativeExceptionsAndReleaseHandles) {
  try {
    java::Class::ForName("com.example.Missing");
    FAIL();
  } catch (const java::NativeException& e) {
    EXPECT_STREQ(e.what(), "java.lang.ClassNotFoundException: com.example.Missing");
    EXPECT_FALSE(e.StackTrace().empty());
  }
  {
    java::Class cls = java::Class::ForName(RebootCheckerPlugin::ClassName);
    EXPECT_EQ(java::FakeRegistry::OpenHandles(), 1);
    EXPECT_THROW(cls.CallStatic<bool>("noSuchCall"), java::NativeException);
    // The method exists, but asking for another result type than its bool fails as well.
    EXPECT_THROW(cls.CallStatic<int64_t>("supportsRebootCheck"), java::NativeException);
    RebootCheckerPlugin::Script().supportsCallThrows = true;
    EXPECT_THROW(cls.CallStatic<bool>("supportsRebootCheck"), java::NativeException);
  }
  // cls has left its scope, and its destructor gave the handle back despite the exceptions.
  EXPECT_EQ(java::FakeRegistry::OpenHandles(), 0);
  // Calls that threw are recorded too; the failed class lookup is not among them.
  EXPECT_EQ(java::FakeRegistry::Calls().size(), 3u);
}

}  // namespace
}  // namespace host
