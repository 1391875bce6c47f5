/*
 * Keeps one shared, mutable set of screen facts, which the getters read afresh and a reset
 * overwrites in place.
 */
#include "host/loop/screen.h"

namespace host {

ScreenFacts& Screen::Facts() {
  static ScreenFacts facts;
  return facts;
}

Rect Screen::safeArea() {
  const ScreenFacts& f = Facts();
  if (f.safeArea) return *f.safeArea;
  return {0, 0, static_cast<float>(f.width), static_cast<float>(f.height)};
}

void Screen::ResetForTesting() { Facts() = ScreenFacts{}; }

}  // namespace host
