#pragma once
// The breadcrumb trail of native plug-in calls: every bridge adds a breadcrumb right before its
// native call and completes it right after the call returns, so that a hang or crash inside a
// native call can be traced to it (an ANR report carries the last ten). A call that throws leaves
// its breadcrumb incomplete. Breadcrumbs are added from the main thread and from the threads SDKs
// call back on, so the trail and its entries are guarded by one lock. Times are seconds on a
// monotonic clock since the trail began: a change of the device clock cannot order them backwards.

#include <cstddef>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fernwake::persistence {

namespace detail {
struct TrailState;
}  // namespace detail

class PluginBreadcrumb {
 public:
  static constexpr double UnsetTimeSinceStartup = -1.0;

  // A nameless breadcrumb, for reading a report back.
  PluginBreadcrumb() = default;
  PluginBreadcrumb(std::string name, double startTimeSinceStartup)
      : Name(std::move(name)), StartTimeSinceStartup(startTimeSinceStartup) {}
  virtual ~PluginBreadcrumb() = default;
  PluginBreadcrumb(const PluginBreadcrumb&) = default;
  PluginBreadcrumb& operator=(const PluginBreadcrumb&) = default;

  // Records the completion time once; a second call keeps the first time.
  virtual void Complete();
  // A later value for the same key replaces the earlier one.
  virtual void AddMetadata(const std::string& key, const std::string& value);

  std::string Name;
  double StartTimeSinceStartup = 0;
  double CompleteTimeSinceStartup = UnsetTimeSinceStartup;
  // Absent until the first AddMetadata.
  std::optional<std::map<std::string, std::string>> Metadata;

 private:
  friend class PluginBreadcrumbTrail;
  // The trail this breadcrumb belongs to (its lock and clock); none for a copy or a read-back one.
  // Weak, since the trail holds its breadcrumbs: a strong link both ways would keep both alive.
  std::weak_ptr<detail::TrailState> _trail;
};

class IPluginBreadcrumbs {
 public:
  virtual ~IPluginBreadcrumbs() = default;
  // Records that a native call with this name starts. Never fails for the caller.
  virtual std::shared_ptr<PluginBreadcrumb> AddBreadcrumb(std::string_view name) = 0;
  // A copy of the trail, oldest first; empty when this log keeps none.
  virtual std::vector<PluginBreadcrumb> GetBreadcrumbs() const { return {}; }
};

// The game's trail: at most MaxBreadcrumbTrail entries, first in, first out.
class PluginBreadcrumbTrail final : public IPluginBreadcrumbs {
 public:
  static constexpr std::size_t MaxBreadcrumbTrail = 10;

  PluginBreadcrumbTrail();
  std::shared_ptr<PluginBreadcrumb> AddBreadcrumb(std::string_view name) override;
  std::vector<PluginBreadcrumb> GetBreadcrumbs() const override;
  // Seconds since this trail began, on the monotonic clock.
  double RealTimeSinceStartup() const;

 private:
  std::shared_ptr<detail::TrailState> _state;
};

namespace PluginBreadcrumbs {
inline constexpr std::size_t MaxBreadcrumbTrail = PluginBreadcrumbTrail::MaxBreadcrumbTrail;
// Returns the previous log; nullptr puts back the game's own trail.
IPluginBreadcrumbs* Install(IPluginBreadcrumbs* log);
// A breadcrumb from the installed log, or nullptr when it keeps none.
std::shared_ptr<PluginBreadcrumb> AddBreadcrumb(std::string_view name);
std::vector<PluginBreadcrumb> GetBreadcrumbs();
double RealTimeSinceStartup();
// A fresh, empty game trail installed (tests).
void ResetForTesting();
}  // namespace PluginBreadcrumbs

// The breadcrumb names of the application shell's pause, resume and quit steps.
namespace PluginBreadcrumbKeys {
inline constexpr std::string_view AppToBackgroundPrefix = "app_to_background_";
inline constexpr std::string_view AppFromBackgroundPrefix = "app_from_background_";
inline constexpr std::string_view AppQuitPrefix = "app_quit_";

inline std::string AppToBackground(std::string_view name) { return std::string(AppToBackgroundPrefix) + std::string(name); }
inline std::string AppFromBackground(std::string_view name) {
  return std::string(AppFromBackgroundPrefix) + std::string(name);
}
inline std::string AppPaused(std::string_view name, bool paused) {
  return paused ? AppToBackground(name) : AppFromBackground(name);
}
inline std::string AppQuit(std::string_view name) { return std::string(AppQuitPrefix) + std::string(name); }
}  // namespace PluginBreadcrumbKeys

}  // namespace fernwake::persistence
