/*
 * Stores one launch link for later reading and passes an activated link straight to the event's
 * subscribers, so an activation leaves AbsoluteURL unchanged.
 */
#include "host/sdk/deep_links.h"

#include "host/core/log.h"

namespace host::sdk {

namespace {

std::string& LaunchLink() {
  static std::string link;
  return link;
}

}  // namespace

// Refers to the stored string itself: a later SetLaunchLink or reset shows through it.
const std::string& DeepLinks::AbsoluteURL() { return LaunchLink(); }

void DeepLinks::SetLaunchLink(const std::string& url) {
  EngineLog::Log("[DeepLinks] Launch link: " + url);
  LaunchLink() = url;
}

void DeepLinks::Activate(const std::string& url) {
  EngineLog::Log("[DeepLinks] Activated: " + url);
  DeepLinkActivated().Raise(url);
}

Event<const std::string&>& DeepLinks::DeepLinkActivated() {
  static Event<const std::string&> event;
  return event;
}

void DeepLinks::ResetForTesting() { LaunchLink().clear(); }

}  // namespace host::sdk
