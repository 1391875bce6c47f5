// Feeds arbitrary text to the play script reader. It either refuses the text with "line N: ..." and
// keeps no step, or accepts it: then every step's line lies within the text, in rising order, and
// the values it read are the checked ones (finite times within a year, points on some screen).
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "host/testing/play_script.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

void CheckTarget(const host::PlayTarget& t) {
  if (t.point) {
    Check(std::isfinite(t.point->x) && std::isfinite(t.point->y) && t.point->x >= 0 && t.point->y >= 0);
  } else {
    Check(!t.path.empty() && t.path.front() != '/' && t.path.back() != '/');
  }
}

void CheckSeconds(double s, bool signedValue) {
  Check(std::isfinite(s) && std::abs(s) <= 366.0 * 86400.0 && (signedValue ? s != 0 : s > 0));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const host::PlayScript script = host::PlayScript::Parse(text, error);
  if (!error.empty()) {
    Check(error.rfind("line ", 0) == 0 && script.steps.empty());
    return 0;
  }
  int last = 0;
  size_t lines = 1;
  for (char c : text) lines += c == '\n' ? 1 : 0;
  for (const host::PlayStep& step : script.steps) {
    Check(step.line > last && static_cast<size_t>(step.line) <= lines);
    last = step.line;
    std::visit(
        [](const auto& a) {
          using A = std::decay_t<decltype(a)>;
          if constexpr (std::is_same_v<A, host::PlayWait>) CheckSeconds(a.seconds, false);
          if constexpr (std::is_same_v<A, host::PlayTap>) CheckTarget(a.at);
          if constexpr (std::is_same_v<A, host::PlayHold>) {
            CheckTarget(a.at);
            CheckSeconds(a.seconds, false);
          }
          if constexpr (std::is_same_v<A, host::PlayDrag>) {
            CheckTarget(a.from);
            CheckTarget(a.to);
            Check(a.frames >= 1);
          }
          if constexpr (std::is_same_v<A, host::PlayPinch>) {
            CheckTarget(a.centre);
            Check(a.frames >= 1 && a.fromDistance >= 0 && a.toDistance >= 0);
          }
          if constexpr (std::is_same_v<A, host::PlayClock>) CheckSeconds(a.seconds, true);
          if constexpr (std::is_same_v<A, host::PlayScreenshot>) Check(!a.file.empty());
          if constexpr (std::is_same_v<A, host::PlayExpect>) {
            Check(!a.text.empty());
            CheckSeconds(a.withinSeconds, false);
          }
        },
        step.action);
  }
  return 0;
}
