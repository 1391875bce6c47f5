#pragma once
// Whether a label reads on what it is drawn over: it shows, it has text, and its colour stands out
// from the background's by at least 3:1, the contrast asked of large text. The stand-in templates'
// backgrounds have no sprite, so the image's colour is the colour drawn.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "host/math/color.h"
#include "host/ui/image.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views::testing {

inline double RelativeLuminance(host::Color c) {
  const auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

inline double ContrastRatio(host::Color a, host::Color b) {
  const double la = RelativeLuminance(a), lb = RelativeLuminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour test alone, for a label that may be hidden until its popup shows it.
inline ::testing::AssertionResult StandsOutFrom(const ui::VRNText* label, const host::Image* background) {
  if (label == nullptr || background == nullptr) return ::testing::AssertionFailure() << "no label or no background";
  if (label->text().empty()) return ::testing::AssertionFailure() << "the label is empty";
  const double ratio = ContrastRatio(label->color(), background->color());
  if (ratio < 3.0) {
    return ::testing::AssertionFailure() << "'" << label->text() << "' stands out from its background by only "
                                         << ratio << ":1";
  }
  return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult ReadsOn(const ui::VRNText* label, const host::Image* background) {
  if (label != nullptr && !label->gameObject().activeInHierarchy()) {
    return ::testing::AssertionFailure() << "the label is hidden";
  }
  return StandsOutFrom(label, background);
}

}  // namespace fernwake::views::testing
