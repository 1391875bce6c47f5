#pragma once
// Which screen the player looks at: screens push their name when they open and pop it when they
// close, the top of the stack (or, with an empty stack, the bottom screen) is the current one, and
// every change of it joins a trail of the last ten, which goes into error and ANR reports and into
// the crash reports' metadata ("breadcrumbs"). Each call is logged ("[ScreenView]: PushScreenView(settings)").
// Main thread only.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/telemetry/telemetry.h"

namespace fernwake::analytics {

class ScreenView final : public app::IScreenView {
 public:
  static constexpr std::size_t MaxBreadcrumbTrail = 10;
  static constexpr std::string_view ScreenNone = "none";
  static constexpr std::string_view BreadcrumbsMetadataKey = "breadcrumbs";

  void PushScreenView(const std::string& name) override;
  // Takes the first occurrence of the old name off the stack (when there is one), then pushes the
  // new one.
  void UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName) override;
  // Takes off the first occurrence; a name not on the stack changes nothing.
  void PopScreenView(const std::string& name) override;
  void SetBottomScreenView(const std::string& name);
  // Clears the bottom screen when it is this one; the current screen stays as it is.
  void RemoveBottomScreenView(const std::string& name);

  const std::optional<std::string>& CurrentScreenView() const { return _currentScreenView; }
  // Oldest first.
  std::vector<std::string> ScreenBreadcrumbTrail() const { return {_trail.begin(), _trail.end()}; }
  // "1. newest", "2. the one before", … joined by `newLine`, none after the last.
  std::string GetScreenBreadcrumbTrailText(std::string_view newLine) const;

 private:
  void UpdateCurrentScreenView();

  std::vector<std::string> _screenViews;
  std::optional<std::string> _bottomScreenView;
  std::optional<std::string> _currentScreenView;
  std::deque<std::string> _trail;
};

// The crash reports' user metadata, over the host's crash reporting.
class LogMetadata final : public app::ILogMetadata {
 public:
  void SetUserMetadata(const std::string& key, const std::string& value) override;
};

}  // namespace fernwake::analytics
