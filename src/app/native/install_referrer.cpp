/*
 * Wraps the static methods of a Java class so that a failing call ends in a log line and a default
 * value instead of an exception. The getters share one template that handles the breadcrumb, the
 * lookup and the failure; Initialize follows the same pattern but has no value to return.
 * InstallReferrers hands out one shared instance per platform interface.
 */
#include "app/native/install_referrer.h"

#include <exception>

#include "host/core/log.h"
#include "host/native/java.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::app {
namespace {

// Only a native exception carries a stack trace; for other exceptions the text after the heading
// stays empty.
std::string ReasonOf(const std::exception& e) {
  std::string stack;
  if (const auto* native = dynamic_cast<const host::java::NativeException*>(&e)) stack = native->StackTrace();
  return std::string(e.what()) + "\nStacktrace:\n" + stack;
}

// A getter of the store client: its failure value when the call fails, with the reason logged and
// the breadcrumb left open.
template <class R>
R CallStatic(std::string_view method, R failureValue) {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(std::string(InstallReferrerBreadcrumbKeys::MethodPrefix) +
                                                             std::string(method));
  try {
    // The class is looked up inside the try on each call, so a missing class yields the failure
    // value just like a failing method.
    R value = host::java::Class::ForName(GooglePlayInstallReferrerImplementation::NativeClassName).CallStatic<R>(method);
    // Reached only when the call returned, so an uncompleted breadcrumb marks a call that threw.
    if (crumb) crumb->Complete();
    return value;
  } catch (const std::exception& e) {
    host::EngineLog::Error("[InstallReferrerGooglePlay] Failed to call '" + std::string(method) +
                           "'. Reason: " + ReasonOf(e));
    return failureValue;
  }
}

}  // namespace

std::string GooglePlayInstallReferrerImplementation::ReferrerUrl() {
  return CallStatic<std::string>("getReferrerUrl", std::string());
}
int64_t GooglePlayInstallReferrerImplementation::ReferrerClickTimeStamp() {
  // A click time of 0 therefore also stands for a failed call, and callers cannot tell the two
  // apart by the value.
  return CallStatic<int64_t>("getReferrerClickTime", 0);
}
int64_t GooglePlayInstallReferrerImplementation::AppInstallTimeStamp() {
  return CallStatic<int64_t>("getAppInstallTime", 0);
}
bool GooglePlayInstallReferrerImplementation::InstantExperienceLaunched() {
  return CallStatic<bool>("getInstantExperienceLaunched", false);
}

void GooglePlayInstallReferrerImplementation::Initialize() {
  auto crumb = persistence::PluginBreadcrumbs::AddBreadcrumb(InstallReferrerBreadcrumbKeys::Initialize);
  try {
    host::java::Class::ForName(NativeClassName).CallStaticValue("initialize");
    if (crumb) crumb->Complete();
  } catch (const std::exception& e) {
    host::EngineLog::Error("[InstallReferrerGooglePlay] Failed to Initialize the InstallReferrer. Reason: " +
                           ReasonOf(e));
  }
}

IGooglePlayInstallReferrer& InstallReferrers::GooglePlayInstallReferrer() {
  // Built on first use and then shared; callers get a reference and must not delete it.
  static GooglePlayInstallReferrerImplementation instance;
  return instance;
}

IIOSInstallReferrer& InstallReferrers::IOSInstallReferrer() {
  static IOSInstallReferrerDummy instance;
  return instance;
}

void InstallReferrers::Initialize() { GooglePlayInstallReferrer().Initialize(); }

}  // namespace fernwake::app
