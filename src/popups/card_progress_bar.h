#pragma once
// A fill bar with a progress text, reused by the progress displays of several features (the daily
// bonus milestones among them).

#include <cstdint>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/ui/image.h"
#include "ui/text/vrn_text.h"

namespace fernwake::popups {

class CardProgressBar : public host::Behaviour {
 public:
  static constexpr const char* ProgressTextKey = "teams.x_out_of_y";

  // Authored.
  host::Ref<host::Image> _fillImage;
  host::Ref<ui::VRNText> _progressText;

  // Fill = current / target, the text names both. A target of 0 or below has no fraction: the bar
  // shows empty, with its text.
  void UpdateProgress(int64_t current, int64_t target);
};

}  // namespace fernwake::popups
