/*
 * Holds the two frame events as function-local statics, each built on first use and shared by all
 * callers.
 */
#include "host/render/render_events.h"

namespace host {

Event<>& RenderEvents::FrameBegins() {
  static Event<> event;
  return event;
}

Event<>& RenderEvents::FrameEnds() {
  static Event<> event;
  return event;
}

}  // namespace host
