#pragma once
// A text that shows the store download address in a shared screenshot: set just before each
// screenshot is taken.

#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views {

class NativeSharingStoreURLFetcher : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::VRNText> _urlText;

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  void OnBeforeScreenshot();

  host::EventSubscription<> _beforeScreenshot;
};

}  // namespace fernwake::views
