#pragma once
// Hands one frame of window input to the host before the frame runs: the touches, the back key
// and the keyboard's typing to the input state, a new window size to the screen (as a phone's rotation would: width, height
// and an orientation that follows the longer side). Going to the background, coming back and
// closing are the frame loop's to act on.

#include "host/window/window_input.h"

namespace host {

void ApplyToInputAndScreen(const FrameInput& input);

}  // namespace host
