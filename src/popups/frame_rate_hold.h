#pragma once
// A popup's own ask for the full frame rate while it is open: held once however often the popup
// opens, and given back once, whether the popup closes or goes without closing.

#include <utility>

#include "app/services/fps_limiter.h"

namespace fernwake::popups {

class FrameRateHold {
 public:
  explicit FrameRateHold(app::FPSLimitRequestSource source) : _source(source) {}
  FrameRateHold(const FrameRateHold&) = delete;
  FrameRateHold& operator=(const FrameRateHold&) = delete;

  void Hold() {
    app::FPSLimiter::PushUnlimitedFPSRequest(_source);
    _held = true;
  }
  void Release() {
    if (std::exchange(_held, false)) app::FPSLimiter::PopUnlimitedFPSRequest(_source);
  }
  bool Held() const { return _held; }

 private:
  app::FPSLimitRequestSource _source;
  bool _held = false;
};

}  // namespace fernwake::popups
