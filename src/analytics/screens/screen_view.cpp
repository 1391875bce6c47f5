/*
 * Keeps a stack of open screen names and derives the current screen from it. Push, update, pop and
 * setting the bottom screen all end in UpdateCurrentScreenView, which records a real change in the
 * bounded trail and republishes the trail as crash metadata.
 */
#include "analytics/screens/screen_view.h"

#include <algorithm>

#include "host/core/log.h"
#include "host/sdk/crash_metadata.h"

namespace fernwake::analytics {
namespace {

// Every screen change is logged as play scripts and players' logs read it.
void LogCall(const std::string& call) { host::EngineLog::Log("[ScreenView]: " + call); }

}  // namespace

void ScreenView::PushScreenView(const std::string& name) {
  LogCall("PushScreenView(" + name + ")");
  _screenViews.push_back(name);
  UpdateCurrentScreenView();
}

void ScreenView::UpdateScreenView(const std::optional<std::string>& oldName, const std::string& newName) {
  LogCall("UpdateScreenView(" + oldName.value_or("(none)") + ", " + newName + ")");
  if (oldName) {
    auto it = std::find(_screenViews.begin(), _screenViews.end(), *oldName);
    if (it != _screenViews.end()) _screenViews.erase(it);
  }
  _screenViews.push_back(newName);
  UpdateCurrentScreenView();
}

void ScreenView::PopScreenView(const std::string& name) {
  LogCall("PopScreenView(" + name + ")");
  // The search starts at the oldest entry: popping "a" from a, b, a leaves b, a, so the current
  // screen stays "a" and the trail does not grow.
  auto it = std::find(_screenViews.begin(), _screenViews.end(), name);
  if (it == _screenViews.end()) return;
  _screenViews.erase(it);
  UpdateCurrentScreenView();
}

void ScreenView::SetBottomScreenView(const std::string& name) {
  _bottomScreenView = name;
  UpdateCurrentScreenView();
}

void ScreenView::RemoveBottomScreenView(const std::string& name) {
  if (_bottomScreenView == name) _bottomScreenView.reset();
}

void ScreenView::UpdateCurrentScreenView() {
  std::string candidate;
  if (!_screenViews.empty()) {
    candidate = _screenViews.back();
  } else {
    // An unset or empty bottom name falls back to ScreenNone, so the trail never holds an empty
    // name.
    candidate = _bottomScreenView && !_bottomScreenView->empty() ? *_bottomScreenView : std::string(ScreenNone);
  }
  // Repeats of the current name are not recorded. Before the first update no current screen is
  // set, so even "none" enters the trail then.
  if (_currentScreenView == candidate) return;
  _currentScreenView = candidate;
  _trail.push_back(candidate);
  while (_trail.size() > MaxBreadcrumbTrail) _trail.pop_front();
  std::string joined;
  // The metadata lists the oldest screen first, the reverse of the numbered report text.
  for (size_t i = 0; i < _trail.size(); ++i) joined += (i == 0 ? "" : ", ") + _trail[i];
  app::LogMetadata::SetUserMetadata(std::string(BreadcrumbsMetadataKey), joined);
}

std::string ScreenView::GetScreenBreadcrumbTrailText(std::string_view newLine) const {
  std::string text;
  int number = 1;
  // Walks the trail backwards: a, b, c with "|" as the separator gives "1. c|2. b|3. a". An empty
  // trail gives an empty text.
  for (auto it = _trail.rbegin(); it != _trail.rend(); ++it, ++number) {
    if (number > 1) text += newLine;
    text += std::to_string(number) + ". " + *it;
  }
  return text;
}

void LogMetadata::SetUserMetadata(const std::string& key, const std::string& value) {
  host::sdk::CrashMetadata::SetUserMetadata(key, value);
}

}  // namespace fernwake::analytics
