/*
 * One process-wide flag, true from the start and atomic so that any thread may read it.
 */
#include "foundation/routines/play_mode.h"

#include <atomic>

namespace fernwake::foundation::PlayMode {

namespace {
std::atomic<bool> g_playing{true};
}

bool IsPlaying() { return g_playing.load(); }
void SetForTesting(bool playing) { g_playing.store(playing); }

}  // namespace fernwake::foundation::PlayMode
