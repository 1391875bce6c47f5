/*
 * Checks how connection probes turn into reported states, and how pauses, resumes and quitting add
 * to or end those reports. Building a tracker is enough to start probing on the given runner, so
 * each test registers the probe's reply first and then advances frames. The recording state
 * collects the reports in order.
 */
#include "app/services/network_state_tracker.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/web/web_fixture.h"
#include "foundation/routines/routine_runner.h"
#include "host/net/fake_transport.h"

namespace fernwake::app {
namespace {

using R = host::FakeTransport::Reply;
using S = NetworkConnectionState;

// Stands in for the time tracking and keeps each report, so tests can compare both the order and
// the number.
struct RecordingState final : INetworkTimeTracking {
  std::vector<S> reports;
  void TrackNetworkConnectionState(S state) override { reports.push_back(state); }
};

class NetworkStateTrackerTest : public testing::WebTest {
 protected:
  static constexpr const char* kProbe = "https://api.fern.test/time.html";
  void Frames(int n, double clockSeconds = 1.0 / 60.0) {
    for (int i = 0; i < n; ++i) Frame(clockSeconds);
  }
  foundation::RoutineRunner game{"GameRoutineRunner"};
  RecordingState state;
};

// Any HTTP answer means Online, even a 404 or 500, because the server was reached. Only a probe
// without an answer is Offline.
TEST_F(NetworkStateTrackerTest, ProbeOutcomesAreClassified) {
  struct Case {
    const char* name;
    R reply;
    S expected;
  };
  const Case cases[] = {
      {"answer", R::Answer(200), S::Online},
      {"not found", R::Answer(404), S::Online},
      {"server error", R::Answer(500), S::Online},
      {"refused", R::Fail(host::HttpFailure::CannotConnect), S::Offline},
      {"stalled", R::Stall(), S::Offline},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fx.http->On("POST", kProbe, c.reply);
    state.reports.clear();
    NetworkStateTracker tracker(game, state);
    Frames(10, 1.0);  // a second per frame: the stalled probe times out after 5
    ASSERT_EQ(state.reports.size(), 1u);
    EXPECT_EQ(state.reports[0], c.expected);
    EXPECT_EQ(tracker.LastState(), c.expected);
  }
  const auto& sent = fx.http->Requests().back();
  EXPECT_EQ(sent.method, "POST");
  EXPECT_EQ(sent.body, "");
}

TEST_F(NetworkStateTrackerTest, PausesCreditTheLastStateAndTheTimeAwayAsBackground) {
  // The delayed answer makes the four reports distinct: the first pause finds no finished probe
  // and gives Undetermined, the resume gives Background, the answer gives Online, and the last
  // pause credits Online again.
  fx.http->On("POST", kProbe, R::Answer(200).After(20));
  NetworkStateTracker tracker(game, state);
  tracker.ApplicationPause(true);  // before the first probe completed
  tracker.ApplicationPause(false);
  Frames(30);
  tracker.ApplicationPause(true);
  EXPECT_EQ(state.reports, (std::vector<S>{S::Undetermined, S::Background, S::Online, S::Online}));
}

TEST_F(NetworkStateTrackerTest, ProbesEveryFiveMinutesUntilQuit) {
  fx.http->On("POST", kProbe, R::Answer(200));
  NetworkStateTracker tracker(game, state);
  Frames(5);
  EXPECT_EQ(fx.http->Requests().size(), 1u);
  // One second past the five minutes lets the second probe go out. The 601 seconds after the quit
  // would have room for two more.
  fx.Run(301);
  EXPECT_EQ(fx.http->Requests().size(), 2u);
  tracker.ApplicationQuit();
  const size_t reports = state.reports.size();
  EXPECT_EQ(state.reports.back(), S::Online);
  fx.Run(601);
  EXPECT_EQ(fx.http->Requests().size(), 2u);
  EXPECT_EQ(state.reports.size(), reports);
}

TEST_F(NetworkStateTrackerTest, WithoutAHostNothingLeavesAndTheProbeCountsAsOffline) {
  ServerSettings::Settings().GameApiHost = "";
  NetworkStateTracker tracker(game, state);
  Frames(3);
  EXPECT_TRUE(fx.http->Requests().empty());
  EXPECT_EQ(state.reports, (std::vector<S>{S::Offline}));
}

}  // namespace
}  // namespace fernwake::app
