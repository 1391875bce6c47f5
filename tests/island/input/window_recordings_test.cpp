// What a person with a mouse does in the desktop window reaches the pinch gesture: the recorded
// event lists, mapped to touches as the window maps them, played through the touch module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/loop/screen.h"
#include "host/testing/window_recording.h"
#include "host/window/apply_input.h"
#include "host/window/window_input.h"
#include "touch_fixture.h"

namespace fernwake::island {
namespace {

using testing::TouchFixture;
using Log = std::vector<std::string>;

// Plays the recording; the pinch events the island received, and where the wheel's first gesture
// ended.
Log Play(const host::WindowRecording& recording) {
  TouchFixture t;
  host::Screen::Facts().width = recording.width;
  host::Screen::Facts().height = recording.height;
  for (const host::FrameInput& frame : host::MapWindowEvents(recording.frames, recording.width, recording.height)) {
    host::ApplyToInputAndScreen(frame);
    t.fx.Step();
  }
  host::InputState::SetTouches({});
  t.fx.Step();
  return t.log;
}

host::WindowRecording Load(const std::string& name) {
  std::string error;
  host::WindowRecording r = host::WindowRecording::Load(
      std::string(FERNWAKE_SOURCE_DIR) + "/tests/host/window/recordings/" + name, error);
  EXPECT_EQ(error, "");
  return r;
}

TEST(WindowRecordings, PressDragReleaseAndModifierPinch) {
  // The drag starts in the frame that carries all of its movement, so it begins and ends.
  EXPECT_EQ(Play(Load("press_drag_release.events")), (Log{"begin 1", "end 0"}));
  // The second finger mirrors the first about the press: the centre stays, the distance grows from
  // 100 to the length of (200, 100).
  EXPECT_EQ(Play(Load("ctrl_pinch.events")), (Log{"begin 1", "pinch 2 (0,0) x2.24", "end 0"}));

  // A drag that goes on after it started pans by each frame's movement (window y grows downwards).
  std::string error;
  const host::WindowRecording longer = host::WindowRecording::Parse(
      "size 540 960\n0 down 250 480\n2 move 290 480\n3 move 300 470\n4 move 300 470\n5 up 300 470\n", error);
  ASSERT_EQ(error, "");
  EXPECT_EQ(Play(longer), (Log{"begin 1", "pinch 1 (10,10) x1", "end 0"}));
}

TEST(WindowRecordings, OneWheelStepIsAPinchApartAboutTheCursor) {
  const Log log = Play(Load("wheel_steps.events"));
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), "begin 1");
  size_t i = 1;
  for (; i < log.size() && log[i] != "end 0"; ++i) {
    EXPECT_EQ(log[i].rfind("pinch 2 (0,0) x1.", 0), 0u) << log[i] << ": spreading about a still centre";
  }
  EXPECT_GT(i, 1u) << "at least one pinch";
  ASSERT_LT(i, log.size());
  // The two steps towards the user follow as a second gesture that closes the fingers.
  ASSERT_GT(log.size(), i + 2);
  EXPECT_EQ(log[i + 1], "begin 1");
  EXPECT_EQ(log[i + 2].rfind("pinch 2 (0,0) x0.", 0), 0u) << log[i + 2];
  EXPECT_EQ(log.back(), "end 0");
}

}  // namespace
}  // namespace fernwake::island
