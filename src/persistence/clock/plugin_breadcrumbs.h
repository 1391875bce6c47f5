#pragma once
// What the trusted clock uses of the device-integration services: the breadcrumb log of native
// plug-in calls, so that a hang or crash inside a native call can be traced to it. Device
// integration installs its log here when it lands; until then no breadcrumbs are kept.

#include <memory>
#include <string_view>

namespace fernwake::persistence {

class PluginBreadcrumb {
 public:
  virtual ~PluginBreadcrumb() = default;
  // Records the completion time once; a second call keeps the first time.
  virtual void Complete() = 0;
};

class IPluginBreadcrumbs {
 public:
  virtual ~IPluginBreadcrumbs() = default;
  // Records that a native call with this name starts. Never fails for the caller.
  virtual std::shared_ptr<PluginBreadcrumb> AddBreadcrumb(std::string_view name) = 0;
};

namespace PluginBreadcrumbs {
// Returns the previous log; nullptr uninstalls.
IPluginBreadcrumbs* Install(IPluginBreadcrumbs* log);
// A breadcrumb from the installed log, or nullptr when none is installed.
std::shared_ptr<PluginBreadcrumb> AddBreadcrumb(std::string_view name);
}  // namespace PluginBreadcrumbs

}  // namespace fernwake::persistence
