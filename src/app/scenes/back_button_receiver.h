#pragma once
// What takes the platform's back key: the back-button handler of a scene hands each press to the
// receiver on top (the top popup), or asks to quit when there is none.

namespace fernwake::app {

class IBackButtonReceiver {
 public:
  virtual ~IBackButtonReceiver() = default;
  virtual void OnBackButtonPressed() = 0;
};

}  // namespace fernwake::app
