#pragma once
// Counts a number on a text: every frame of the tween shows the value with digit grouping, and,
// when asked, clicks once in each frame in which the rounded number rises (or falls).

#include "foundation/values/decimal.h"
#include "host/core/object.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tween_helper.h"

namespace fernwake::ui {

class NumberTweenHelper : public tweening::TweenHelper {
 public:
  explicit NumberTweenHelper(tweening::TweenHelperSettings settings = {}) : TweenHelper(std::move(settings)) {}

  // Authored.
  host::Ref<VRNText> _text;
  bool _playIncrementSound = false;
  bool _playReduceSound = false;

 protected:
  void UpdateValue(const foundation::decimal& value) override;

 private:
  foundation::decimal _previousValue;
};

}  // namespace fernwake::ui
