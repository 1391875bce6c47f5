#pragma once
// A time group moved by hand: tests, benchmarks and fuzz targets set `now` themselves. Its scale is
// fixed at 1 and scale changes are never raised.

#include "foundation/time/time_group.h"

namespace fernwake::testing {

class HandClock final : public foundation::IBaseTimeGroup {
 public:
  double Scale() const override { return 1.0; }
  void SubscribeScaleChanged(foundation::TimeGroupDelegates::ScaleChangedEventHandler) override {}
  void UnsubscribeScaleChanged(const foundation::TimeGroupDelegates::ScaleChangedEventHandler&) override {}
  double GetTime() const override { return now; }
  void SetScale(double) override {}
  double now = 0;
};

}  // namespace fernwake::testing
