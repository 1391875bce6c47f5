#pragma once
// The device facts the trusted clock reads: whole seconds since boot and whether the device has
// restarted since the clock last looked.

#include <cstdint>
#include <string_view>

namespace fernwake::persistence::ACDT {

namespace PluginBreadcrumbKeys {
inline constexpr std::string_view GetTimeSinceBoot = "acdt_get_time_since_boot";
inline constexpr std::string_view GetHasRebootedSinceLastCheck = "acdt_get_has_rebooted_since_last_check";
inline constexpr std::string_view SupportsRebootCheck = "acdt_supports_reboot_check";
}  // namespace PluginBreadcrumbKeys

class IDeviceTime {
 public:
  virtual ~IDeviceTime() = default;
  virtual int64_t GetTimeSinceBoot() = 0;
  virtual bool SupportsRestartCheck() = 0;
  virtual bool HasRestartedSinceLastCheck(int64_t lastTimeSinceBoot) = 0;
};

// Over the phone's time since boot and the native reboot-checker plug-in.
class AndroidDeviceTime final : public IDeviceTime {
 public:
  // Seconds after boot during which the plug-in may not yet have heard of the boot.
  static constexpr int64_t StartupBroadcastDelayTime = 120;
  static constexpr std::string_view RebootCheckerClass = "net.brevanta.rebootchecker.RebootChecker";

  int64_t GetTimeSinceBoot() override;
  // False (with the error logged) when the plug-in is missing or fails.
  bool SupportsRestartCheck() override;
  // The plug-in's answer; when it says no, or fails, the time test decides: rebooted when the time
  // since boot is below StartupBroadcastDelayTime or below `lastTimeSinceBoot`.
  bool HasRestartedSinceLastCheck(int64_t lastTimeSinceBoot) override;
};

// For devices without the plug-in: the app's real running time stands in for the time since boot,
// and the first check of every process reports a restart.
class FallbackDeviceTime final : public IDeviceTime {
 public:
  int64_t GetTimeSinceBoot() override;
  bool SupportsRestartCheck() override { return true; }
  bool HasRestartedSinceLastCheck(int64_t lastTimeSinceBoot) override;

 private:
  bool _hasRestarted = true;
};

}  // namespace fernwake::persistence::ACDT
