/*
 * Exercises a bounded trail of call breadcrumbs through its static interface, through a trail
 * object with its own lifetime, and through the strings built for its keys. The fixture's tests
 * share one process-wide trail, so each starts and ends with a reset. They add through the shared
 * handle that AddBreadcrumb returns, and mostly check the result on copies from GetBreadcrumbs,
 * which are snapshots. Age decides what is dropped, whether or not a breadcrumb was completed.
 */
#include "persistence/clock/plugin_breadcrumbs.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "host/native/device_time.h"
#include "host/testing/headless_host.h"

namespace fernwake::persistence {
namespace {

class PluginBreadcrumbsTest : public ::testing::Test {
 protected:
  // Clears the static trail before the test as well as after it, so breadcrumbs left by code
  // outside this fixture cannot upset the counts and front() checks.
  PluginBreadcrumbsTest() { PluginBreadcrumbs::ResetForTesting(); }
  ~PluginBreadcrumbsTest() override { PluginBreadcrumbs::ResetForTesting(); }
};

std::vector<std::string> Names(const std::vector<PluginBreadcrumb>& trail) {
  std::vector<std::string> names;
  for (const auto& crumb : trail) names.push_back(crumb.Name);
  return names;
}

TEST_F(PluginBreadcrumbsTest, TheTrailKeepsTheLastTenAndACopyStaysAsItWas) {
  EXPECT_TRUE(PluginBreadcrumbs::GetBreadcrumbs().empty());
  for (int i = 0; i < 10; ++i) PluginBreadcrumbs::AddBreadcrumb("call_" + std::to_string(i));
  const std::vector<PluginBreadcrumb> ten = PluginBreadcrumbs::GetBreadcrumbs();
  // Ten fit exactly; the eleventh add drops call_0, so the next copy runs from call_1 to call_10.
  ASSERT_EQ(ten.size(), 10u);
  PluginBreadcrumbs::AddBreadcrumb("call_10");
  const std::vector<PluginBreadcrumb> after = PluginBreadcrumbs::GetBreadcrumbs();
  ASSERT_EQ(after.size(), PluginBreadcrumbs::MaxBreadcrumbTrail);
  EXPECT_EQ(after.front().Name, "call_1");
  EXPECT_EQ(after.back().Name, "call_10");
  EXPECT_EQ(ten.back().Name, "call_9");  // the earlier copy did not follow
}

// The trail holds its breadcrumbs and a breadcrumb only looks at its trail: a trail released
// while a caller still holds one of its breadcrumbs is freed, and the breadcrumb stays usable.
TEST_F(PluginBreadcrumbsTest, ABreadcrumbOutlivingItsTrailStillCompletesAndFreesNothingTwice) {
  std::shared_ptr<PluginBreadcrumb> held;
  {
    PluginBreadcrumbTrail trail;
    held = trail.AddBreadcrumb("held");
    trail.AddBreadcrumb("dropped");
  }
  // Adding shares ownership between the trail and the caller. Once the trail is destroyed only
  // `held` is left, so a count of 2 here would mean a leaked reference.
  EXPECT_EQ(held.use_count(), 1);  // the trail's own reference went with it
  held->AddMetadata("key", "value");
  held->Complete();
  EXPECT_NE(held->CompleteTimeSinceStartup, PluginBreadcrumb::UnsetTimeSinceStartup);
  EXPECT_EQ(held->Metadata->at("key"), "value");
}

TEST_F(PluginBreadcrumbsTest, CompletingKeepsTheFirstTimeAndAThrownCallStaysOpen) {
  auto done = PluginBreadcrumbs::AddBreadcrumb("done");
  auto threw = PluginBreadcrumbs::AddBreadcrumb("threw");  // its native call threw: never completed
  done->Complete();
  const double first = PluginBreadcrumbs::GetBreadcrumbs().front().CompleteTimeSinceStartup;
  // The pause makes a second Complete() that overwrote the time visible: without it both readings
  // could be equal by chance.
  std::this_thread::sleep_for(std::chrono::milliseconds(2));
  done->Complete();
  done->AddMetadata("key", "a");
  done->AddMetadata("key", "b");
  const auto trail = PluginBreadcrumbs::GetBreadcrumbs();
  EXPECT_GE(first, trail.front().StartTimeSinceStartup);
  EXPECT_EQ(trail.front().CompleteTimeSinceStartup, first);
  ASSERT_TRUE(trail.front().Metadata);
  // A repeated key takes the newest value, and metadata is still accepted after completion.
  EXPECT_EQ(trail.front().Metadata->at("key"), "b");
  EXPECT_EQ(trail.back().CompleteTimeSinceStartup, PluginBreadcrumb::UnsetTimeSinceStartup);
  EXPECT_FALSE(trail.back().Metadata);

  // Ten newer breadcrumbs push the open one out.
  for (int i = 0; i < 9; ++i) PluginBreadcrumbs::AddBreadcrumb("newer");
  // The two earlier breadcrumbs plus nine newer make eleven, so only "done" has gone. The tenth
  // newer one then pushes out "threw", although it is still open.
  EXPECT_EQ(PluginBreadcrumbs::GetBreadcrumbs().front().Name, "threw");
  PluginBreadcrumbs::AddBreadcrumb("newer");
  EXPECT_EQ(Names(PluginBreadcrumbs::GetBreadcrumbs()), std::vector<std::string>(10, "newer"));
}

TEST_F(PluginBreadcrumbsTest, SettingTheDeviceClockBackCannotOrderBreadcrumbsBackwards) {
  host::HeadlessHost fx{1.0f / 60.0f};
  auto first = PluginBreadcrumbs::AddBreadcrumb("before");
  // Moves the device clock back between the two adds, so start times taken from that clock would
  // put "after" ahead of "before".
  host::DeviceTime::AdjustClock(-86400);
  auto second = PluginBreadcrumbs::AddBreadcrumb("after");
  first->Complete();
  const auto trail = PluginBreadcrumbs::GetBreadcrumbs();
  EXPECT_LE(trail[0].StartTimeSinceStartup, trail[1].StartTimeSinceStartup);
  // The first breadcrumb is completed after the second was added, so its completion may not lie
  // before the second's start.
  EXPECT_GE(trail[0].CompleteTimeSinceStartup, trail[1].StartTimeSinceStartup);
  EXPECT_GE(trail[1].StartTimeSinceStartup, 0.0);
}

TEST_F(PluginBreadcrumbsTest, ThreadsAddAndCompleteWhileTheMainThreadCopies) {
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by value because the loop variable changes, and then ends, while the threads
    // run.
    threads.emplace_back([t] {
      for (int i = 0; i < 2000; ++i) {
        auto crumb = PluginBreadcrumbs::AddBreadcrumb("thread_" + std::to_string(t));
        crumb->AddMetadata("i", std::to_string(i));
        crumb->Complete();
      }
    });
  }
  for (int i = 0; i < 500; ++i) {
    const auto trail = PluginBreadcrumbs::GetBreadcrumbs();
    ASSERT_LE(trail.size(), PluginBreadcrumbs::MaxBreadcrumbTrail);
    // Start times must not fall within any copy, even with four threads adding at once. Starting
    // at 1 lets an empty or single-entry copy pass.
    for (size_t k = 1; k < trail.size(); ++k) ASSERT_LE(trail[k - 1].StartTimeSinceStartup, trail[k].StartTimeSinceStartup);
  }
  for (auto& thread : threads) thread.join();
  // Counted after the joins: 8000 adds have run by then, so the trail must be exactly full.
  EXPECT_EQ(PluginBreadcrumbs::GetBreadcrumbs().size(), PluginBreadcrumbs::MaxBreadcrumbTrail);
}

TEST(PluginBreadcrumbKeysTest, PauseAndQuitNames) {
  EXPECT_EQ(PluginBreadcrumbKeys::AppPaused("model", true), "app_to_background_model");
  EXPECT_EQ(PluginBreadcrumbKeys::AppPaused("model", false), "app_from_background_model");
  EXPECT_EQ(PluginBreadcrumbKeys::AppQuit("game_bootstrapper"), "app_quit_game_bootstrapper");
}

}  // namespace
}  // namespace fernwake::persistence
