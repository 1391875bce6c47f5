#pragma once
// The screen the app shows on: size in pixels, density, safe area and orientation. Settable, so
// tests can play any phone; the program keeps the defaults until a window backend reports real
// ones. Nothing here raises events: code that cares about a change (an orientation listener)
// compares what it last saw with what it reads each frame.

#include <optional>

#include "host/math/rect.h"

namespace host {

enum class ScreenOrientation {
  Unknown = 0,
  Portrait = 1,
  PortraitUpsideDown = 2,
  LandscapeLeft = 3,
  LandscapeRight = 4,
  AutoRotation = 5,
};

struct ScreenFacts {
  int width = 1080;
  int height = 1920;
  // Dots per inch; 0 when the platform does not know.
  float dpi = 0;
  // The part of the screen nothing covers (notches, rounded corners), in pixels from the
  // bottom-left corner; absent: the whole screen.
  std::optional<Rect> safeArea;
  ScreenOrientation orientation = ScreenOrientation::Portrait;
  // Seconds without input before the screen dims, or one of the SleepTimeout values.
  int sleepTimeout = -2;
};

// The special values of the screen's sleep time-out.
struct SleepTimeout {
  static constexpr int NeverSleep = -1;
  static constexpr int SystemSetting = -2;
};

class Screen {
 public:
  Screen() = delete;

  static ScreenFacts& Facts();
  static int width() { return Facts().width; }
  static int height() { return Facts().height; }
  static float dpi() { return Facts().dpi; }
  static Rect safeArea();
  static ScreenOrientation orientation() { return Facts().orientation; }
  static int sleepTimeout() { return Facts().sleepTimeout; }
  static void SetSleepTimeout(int timeout) { Facts().sleepTimeout = timeout; }

  static void ResetForTesting();
};

}  // namespace host
