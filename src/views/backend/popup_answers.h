#pragma once
// Backend answers come later, when the popup that asked may be gone or may show another request.
// WhileShowing wraps a handler so that it runs only while that popup still shows the request it
// showed when the call started; otherwise the answer is dropped with a log line.

#include <memory>
#include <string>
#include <utility>

#include "app/popups/popup_request.h"
#include "host/core/log.h"
#include "host/core/object.h"

namespace fernwake::views::account_popups {

template <class P, class F>
auto WhileShowing(P& popup, F work) {
  host::Ref<P> self(popup);
  std::weak_ptr<app::PopupRequest> shown = popup.Request();
  return [self, shown, work = std::move(work)](auto&&... args) {
    P* view = self.get();
    const std::shared_ptr<app::PopupRequest> request = shown.lock();
    if (view == nullptr || request == nullptr || view->Request() != request) {
      host::EngineLog::Log("[" + (view != nullptr ? view->ClassName() : std::string("AccountPopup")) +
                           "]: The popup closed before the backend answered; the answer is dropped.");
      return;
    }
    work(*view, std::forward<decltype(args)>(args)...);
  };
}

}  // namespace fernwake::views::account_popups
