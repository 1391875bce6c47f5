#pragma once
// The engine's deep links as this host stands them in: the link that started the app (the launch
// link, empty when the app was started without one) and the activation event of a link reaching
// the running app. `fernwake --deep-link URL` sets the launch link, a play script's "deep link URL"
// step and tests activate one. Each link given is logged as "[DeepLinks]" with the link; nothing
// opens or runs it.

#include <string>

#include "host/core/event.h"

namespace host::sdk {

class DeepLinks {
 public:
  DeepLinks() = delete;

  // The launch link; empty when none.
  static const std::string& AbsoluteURL();
  static void SetLaunchLink(const std::string& url);

  // A link reaching the running app: logged, then the activation event is raised with it.
  static void Activate(const std::string& url);
  static Event<const std::string&>& DeepLinkActivated();

  // No launch link. Subscribers of the activation event stay.
  static void ResetForTesting();
};

}  // namespace host::sdk
