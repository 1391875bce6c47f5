#pragma once
// Whether the game runs (play mode) or code runs in a tool context without a running engine, where
// runners get no scene object. The program is always in play mode; tests switch it off to cover the
// tool-context paths.

namespace fernwake::foundation::PlayMode {

bool IsPlaying();
void SetForTesting(bool playing);

}  // namespace fernwake::foundation::PlayMode
