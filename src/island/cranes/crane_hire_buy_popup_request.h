#pragma once
// The popup that offers a crane when too few are free: hire one for this job, or buy a crane
// product. The shop brings its view; until then the view side has no template for it and closes
// the request at once, which the crane manager takes as the player declining.
//
// The request is answered once: the first of Succeed and Cancel runs its callback, and every later
// answer is ignored.

#include <functional>
#include <utility>

#include "app/currency/currency.h"
#include "app/popups/popup_request.h"

namespace fernwake::island {

namespace PopupTypes {
inline constexpr app::PopupType CraneHireBuyPopup{"CraneHireBuyPopup"};
}  // namespace PopupTypes

class CraneHireBuyPopupRequest final : public app::PopupRequest {
 public:
  // Called with the hire cost after a hire, with the invalid currency after a collected purchase.
  using CraneAvailableAction = std::function<void(const app::Currency& hireCost)>;

  static constexpr const char* AnalyticsScreenName = "crane_hire";

  // Dismissable, with the modal background, hiding the default regions.
  CraneHireBuyPopupRequest(CraneAvailableAction onSuccess, std::function<void()> onCancel)
      : app::PopupRequest(PopupTypes::CraneHireBuyPopup, false, true, true, false, false),
        _onSuccess(std::move(onSuccess)),
        _onCancel(std::move(onCancel)) {}

  bool IsAnswered() const { return _answered; }
  void Succeed(const app::Currency& hireCost) {
    if (_answered) return;
    _answered = true;
    auto onSuccess = std::exchange(_onSuccess, nullptr);
    _onCancel = nullptr;
    if (onSuccess) onSuccess(hireCost);
  }
  void Cancel() {
    if (_answered) return;
    _answered = true;
    auto onCancel = std::exchange(_onCancel, nullptr);
    _onSuccess = nullptr;
    if (onCancel) onCancel();
  }

 private:
  CraneAvailableAction _onSuccess;
  std::function<void()> _onCancel;
  bool _answered = false;
};

}  // namespace fernwake::island
