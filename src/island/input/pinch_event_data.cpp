/*
 * Builds the log text of a pinch event from its current fields, with two local helpers that format
 * vectors and floats.
 */
#include "island/input/pinch_event_data.h"

#include <cstdio>

namespace fernwake::island {
namespace {

std::string Text(host::Vector2 v) {
  char buffer[64];
  // Two fixed decimals, so 1.5 and 0 give "(1.50, 0.00)"; snprintf cuts anything past 63
  // characters.
  std::snprintf(buffer, sizeof buffer, "(%.2f, %.2f)", static_cast<double>(v.x), static_cast<double>(v.y));
  return buffer;
}

std::string Text(float f) {
  char buffer[32];
  // Up to six significant digits without trailing zeros: 1 gives "1", 1.234567 gives "1.23457".
  std::snprintf(buffer, sizeof buffer, "%g", static_cast<double>(f));
  return buffer;
}

}  // namespace

std::string PinchEventData::ToString() const {
  // Null without a live target, hence the check before its name is read.
  const host::GameObject* target = Target();
  std::string s;
  s += "<b>target</b>: " + (target != nullptr ? target->name : std::string("none")) + "\n";
  s += "<b>pointers</b>: " + std::to_string(_pointers) + "\n";
  s += "<b>center</b>: " + Text(_center) + "\n";
  s += "<b>delta</b>: " + Text(_delta) + "\n";
  s += "<b>velocity</b>: " + Text(_velocity) + "\n";
  s += "<b>distance</b>: " + Text(_distance) + "\n";
  s += "<b>scaleDelta</b>: " + Text(_scaleDelta) + "\n";
  return s;
}

}  // namespace fernwake::island
