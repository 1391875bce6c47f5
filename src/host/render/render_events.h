#pragma once
// The render pipeline's notifications: every frame's render phase begins with FrameBegins and ends
// with FrameEnds, whether or not the frame is drawn. Work handed to jobs between the two (the road
// distance fields) never overlaps game logic, which runs outside the render phase.

#include "host/core/event.h"

namespace host {

class RenderEvents {
 public:
  // "frame rendering begins"
  static Event<>& FrameBegins();
  // "frame rendering ends"
  static Event<>& FrameEnds();
};

}  // namespace host
