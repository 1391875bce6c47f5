#pragma once
// What the save warnings and the cloud-save resolvers ask of the popup framework: a message popup
// with its texts and one OK button. The application library holds the popup model and implements
// these ports over its popup manager; persistence never sees a popup request.

#include <functional>
#include <string>

#include "foundation/text/localized_string.h"

namespace fernwake::persistence {

// A generic message popup: a title, a body, and one green "ok" button that closes it and then runs
// the action (none: it only closes).
struct MessagePopup {
  std::string AnalyticsScreenName;
  foundation::LocalizedString Title;
  foundation::LocalizedString Body;
  bool Dismissable = true;
  std::function<void()> OkAction;
};

class ISaveWarningPopups {
 public:
  virtual ~ISaveWarningPopups() = default;
  // Shows the popup in a new popup sequence of its own.
  virtual void RequestSinglePopup(MessagePopup popup) = 0;
};

}  // namespace fernwake::persistence
