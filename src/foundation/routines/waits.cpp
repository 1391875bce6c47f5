/*
 * Measures a wait on the host's frame counter: 3 frames requested at frame 10 end at 13.
 */
#include "foundation/routines/waits.h"

#include "host/loop/host.h"

namespace fernwake::foundation {

WaitForFrames::WaitForFrames(int frames) : endFrame_(host::Host::Get().clocks().frameCount + frames) {}

bool WaitForFrames::KeepWaiting() { return host::Host::Get().clocks().frameCount < endFrame_; }

}  // namespace fernwake::foundation
