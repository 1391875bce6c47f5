#pragma once
// One step of the pause, resume or quit handling, traced as a plug-in breadcrumb for as long as it
// runs: "app_to_background_" or "app_from_background_" plus the step's name while pausing or
// resuming, "app_quit_" plus it while quitting. A hang inside the step is then traced to it.

#include <memory>
#include <string>
#include <string_view>

#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::root {
using namespace app;

namespace PluginBreadcrumbKeys = persistence::PluginBreadcrumbKeys;

class BreadcrumbStep {
 public:
  explicit BreadcrumbStep(const std::string& name) : _breadcrumb(persistence::PluginBreadcrumbs::AddBreadcrumb(name)) {}
  BreadcrumbStep(bool paused, std::string_view name) : BreadcrumbStep(PluginBreadcrumbKeys::AppPaused(name, paused)) {}
  ~BreadcrumbStep() {
    if (_breadcrumb) _breadcrumb->Complete();
  }
  BreadcrumbStep(const BreadcrumbStep&) = delete;
  BreadcrumbStep& operator=(const BreadcrumbStep&) = delete;

 private:
  std::shared_ptr<persistence::PluginBreadcrumb> _breadcrumb;
};

}  // namespace fernwake::root
