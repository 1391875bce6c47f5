#pragma once
// What an ad budget needs of the game's sound: both groups muted while an ad runs, and back after.
// The audio manager of the UI toolkit answers it (joined in the composition root).

namespace fernwake::ads {

class IAdAudio {
 public:
  virtual ~IAdAudio() = default;
  virtual void Mute() = 0;
  virtual void Unmute() = 0;
};

}  // namespace fernwake::ads
