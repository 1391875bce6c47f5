/*
 * Copies a frame's touches, back key and keyboard into the input state on every call, but changes
 * the screen facts only when a size came with the frame.
 */
#include "host/window/apply_input.h"

#include "host/input/input_state.h"
#include "host/loop/screen.h"

namespace host {

void ApplyToInputAndScreen(const FrameInput& input) {
  if (input.screenSize) {
    ScreenFacts& screen = Screen::Facts();
    screen.width = input.screenSize->x;
    screen.height = input.screenSize->y;
    // A square window counts as portrait.
    screen.orientation = screen.height >= screen.width ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
  }
  InputState::SetTouches(input.touches);
  InputState::SetBackKeyDown(input.backKeyDown);
  InputState::SetKeyboardInput(input.keyboard);
}

}  // namespace host
