#pragma once
// The desktop window's stand-in for a phone's notification banner: a notification that the device
// shows when the app comes back (its time came while the window was minimised) slides in at the
// top of the window with its title and text. Several wait their turn; each stays a few seconds of
// real time, and a tap on the banner puts it away at once. Headless runs show nothing but the log.

#include <deque>

#include "host/core/component.h"
#include "host/sdk/notifications.h"

namespace host {
class Button;
class Text;
}  // namespace host

namespace host::sdk {

class NotificationBanner final : public Behaviour {
 public:
  static constexpr float SecondsShown = 4;
  // Above the game's canvases and the stand-in ad screen: the system draws it over everything.
  static constexpr int SortingOrder = 30001;

  // From now on every notification the device shows goes to the banner, until the notifications'
  // ResetForTesting.
  static void InstallAsPresenter();
  // Queues `notification`, opening the banner when none is up.
  static void Show(const ScheduledNotification& notification);

  const Text& Title() const { return *_title; }
  const Text& Description() const { return *_description; }
  Button& Panel() const { return *_panel; }
  size_t Waiting() const { return _waiting.size(); }

 protected:
  void OnFrame() override;

 private:
  static NotificationBanner& Open();
  void ShowNext();
  void OnTap();

  std::deque<ScheduledNotification> _waiting;
  float _remaining = 0;
  Text* _title = nullptr;
  Text* _description = nullptr;
  Button* _panel = nullptr;
};

}  // namespace host::sdk
