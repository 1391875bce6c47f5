#pragma once
// Connects the ANR watchdog with the game API: it gives each report the game's version, the user
// key and the screen trail, and posts the finished report as the form field "data" to the ANR
// script. The upload is started and not followed (bounded like every report request); its answer
// and any failure are ignored.

#include <memory>
#include <string>

#include "analytics/ports/crash_notification.h"
#include "device/anr/anr_watchdog.h"

namespace fernwake::analytics {
class ScreenView;
}

namespace fernwake::device::anr {

class ANRWatchdogListener final : public analytics::IAnrReportListener {
 public:
  static constexpr int TimeoutInterval = 5000;
  static constexpr int DataPollingInterval = 100;
  static constexpr const char* DataField = "data";

  explicit ANRWatchdogListener(const analytics::ScreenView* screens);
  ~ANRWatchdogListener() override;
  void Release() override;

  GameData CreateGameData() const;
  void OnANR(const ANRWatchdogData& data);
  static void SendWebRequest(const std::string& data);

 private:
  const analytics::ScreenView* _screens;
  std::unique_ptr<ANRWatchdog> _anrWatchdog;
};

}  // namespace fernwake::device::anr
