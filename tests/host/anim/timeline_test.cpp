/*
 * Drives a TimelinePlayer through the headless host in fixed steps of 0.25 s and checks which
 * clips it calls, when, and with what binding. Recording behaviours append every ProcessFrame call
 * to the fixture's vector, and Seen() turns that vector into text and empties it. Markers and the
 * end of a play are observed through the player's events instead.
 */
#include "host/anim/timeline.h"

#include <gtest/gtest.h>

#include "host/core/game_object.h"
#include "host/testing/headless_host.h"

namespace host {
namespace {

struct Call {
  std::string clip;
  double localTime;
  Object* bound;
};

class Recording : public TimelineClipBehaviour {
 public:
  // The vector is held by reference, so all three clips write into the fixture's one list in the
  // order the player calls them.
  Recording(std::string name, std::vector<Call>& calls) : name_(std::move(name)), calls_(calls) {}
  void ProcessFrame(double localTime, Object* bound) override { calls_.push_back({name_, localTime, bound}); }

 private:
  std::string name_;
  std::vector<Call>& calls_;
};

class TimelineTest : public ::testing::Test {
 protected:
  // Declared first, so the host exists before the two objects below are created.
  HeadlessHost fx{0.25f};
  std::vector<Call> calls;
  GameObject& target = GameObject::Create("Tweener");
  TimelinePlayer& player = GameObject::Create("Director").Add<TimelinePlayer>();

  void SetUp() override {
    auto t = std::make_shared<Timeline>();
    t->duration = 1.5;
    t->tracks.push_back({"fade", {{0.0, 0.5, std::make_shared<Recording>("a", calls)},
                                  {1.0, 0.5, std::make_shared<Recording>("b", calls)}}});
    t->tracks.push_back({"unbound", {{0.25, 1.0, std::make_shared<Recording>("c", calls)}}});
    player.SetTimeline(t);
    player.SetBinding(0, &target);
  }

  // Cutting the number to four characters turns 0.250000 into "0.25", and a plus marks a bound
  // object. Clearing the list means each call reports only what happened since the last.
  std::string Seen() {
    std::string out;
    for (const auto& c : calls) out += c.clip + "@" + std::to_string(c.localTime).substr(0, 4) + (c.bound ? "+ " : " ");
    calls.clear();
    return out;
  }
};

TEST_F(TimelineTest, PlayCallsTheClipsUnderThePlayheadWithTheirLocalTime) {
  player.Play();
  const std::vector<std::string> frames = {
      "a@0.25+ c@0.00 ",  // 0.25
      "a@0.50+ c@0.25 ",  // 0.5: the clip's end is still its frame
      "c@0.50 ",          // 0.75
      "b@0.00+ c@0.75 ",  // 1.0
      "b@0.25+ c@1.00 ",  // 1.25
      "b@0.50+ ",         // 1.5: the end; the play stops
      "",
  };
  // Play() itself does not use up a frame: the first Step already lands on 0.25. Clip c starts at
  // 0.25 and lasts 1.0, so it is still called at 1.25 with local time 1.00 and is gone at 1.5.
  for (size_t i = 0; i < frames.size(); ++i) {
    fx.Step();
    EXPECT_EQ(Seen(), frames[i]) << "frame " << i + 1;
  }
  EXPECT_FALSE(player.isPlaying());
  EXPECT_EQ(player.time(), 0);
}

TEST_F(TimelineTest, EvaluateScrubsWithoutPlayingAndStopRewinds) {
  player.SetTime(1.1);
  player.Evaluate();
  EXPECT_EQ(Seen(), "b@0.10+ c@0.85 ");
  fx.Step();
  EXPECT_EQ(Seen(), "");  // not playing
  EXPECT_DOUBLE_EQ(player.time(), 1.1);

  // A time past the end is clamped to the duration, here 1.5.
  player.SetTime(9);
  EXPECT_EQ(player.time(), 1.5);
  player.Play();
  fx.Step();
  player.Stop();
  EXPECT_EQ(player.time(), 0);
  calls.clear();

  fx.host.DestroyNow(target);
  player.Evaluate();
  // The player is back at 0, where only clip a lies under the playhead, as c begins at 0.25. That
  // makes exactly one call, still made although its target is gone.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].bound, nullptr);  // a destroyed binding reads as unbound
}

TEST_F(TimelineTest, MarkersAreReachedOnceAPlayInOrderAndTheEndOfAPlayIsTold) {
  auto t = std::make_shared<Timeline>();
  t->duration = 1.0;
  t->markers = {{0.0, "start"}, {0.5, "burst"}, {1.0, "finished"}};
  player.SetTimeline(t);
  std::vector<std::string> reached;
  int stops = 0;
  player.markerReached.Subscribe([&](std::string name) { reached.push_back(std::move(name)); });
  player.stopped.Subscribe([&] { ++stops; });

  player.Play();
  // A marker on the frame's own time counts as reached, so two steps cover both 0.0 and 0.5.
  fx.Step(2);  // 0.5 s
  EXPECT_EQ(reached, (std::vector<std::string>{"start", "burst"}));
  EXPECT_EQ(stops, 0);
  fx.Step(2);
  EXPECT_EQ(reached, (std::vector<std::string>{"start", "burst", "finished"}));
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(player.isPlaying());

  // Stopped half way: told once, and a stop while stopped tells nothing.
  reached.clear();
  player.Play();
  fx.Step();
  player.Stop();
  player.Stop();
  EXPECT_EQ(reached, (std::vector<std::string>{"start"}));
  // One stop came from running to the end and one from the first Stop() here.
  EXPECT_EQ(stops, 2);
}

}  // namespace
}  // namespace host
