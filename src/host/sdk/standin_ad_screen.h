#pragma once
// The desktop window's stand-in for a full-screen ad: a screen over everything that says
// "Stand-in ad" with the format and unit, counts the seconds down, and offers Skip until the count
// ends and Close after it. Closing counts as watched to the end, skipping as not. Nothing is
// advertised and nothing leaves the machine; the ad's events then come from the SDK's stand-in.

#include <functional>
#include <string>

#include "host/core/component.h"
#include "host/sdk/ads_sdk.h"

namespace host {
class Button;
class GameObject;
class Text;
}  // namespace host

namespace host::sdk {

class StandInAdScreen final : public Behaviour {
 public:
  static constexpr float CountdownSeconds = 5;
  // Above every canvas of the game.
  static constexpr int SortingOrder = 30000;

  // From now on every ad the SDK's stand-in shows puts up this screen, until ResetForTesting of the SDK.
  static void InstallAsPresenter();
  // The screen of one show; `answer` is called once, when the player closes or skips it.
  static StandInAdScreen& Open(AdFormat format, const std::string& unitId, std::function<void(ShowOutcome)> answer);

  const Text& Title() const { return *_title; }
  const Text& Countdown() const { return *_countdown; }
  Button& SkipButton() const { return *_skip; }
  Button& CloseButton() const { return *_close; }

 protected:
  void OnFrame() override;

 private:
  void OnSkip();
  void OnClose();
  void Answer(ShowOutcome outcome);
  void ShowRemaining();

  std::function<void(ShowOutcome)> _answer;
  float _remaining = CountdownSeconds;
  Text* _title = nullptr;
  Text* _countdown = nullptr;
  Button* _skip = nullptr;
  Button* _close = nullptr;
};

}  // namespace host::sdk
