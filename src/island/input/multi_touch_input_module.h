#pragma once
// The game scene's input module: the standard pointer processing (taps, presses, releases, clicks
// and drags of touches and the mouse), then one gesture on touches only: a pinch that follows
// every dragging finger, from the first finger's drag to the last finger's release, reported to one
// target object as begin-pinch, pinch and end-pinch events (pinch_event_data.h). A one-finger drag
// is a pinch with one pointer and a scale change of 1.
//
// A finger that lands on an object with a pinch handler up its parents is dragged by the standard
// processing as on a draggable object, so it drags once past the event system's drag threshold;
// from then on it no longer clicks. The target is the pinch handler up the parents of the object
// the first dragging finger was pressed on; it is held weakly, so a target destroyed during the
// gesture receives nothing more. Fingers joining or leaving an ongoing gesture re-take the centre
// and the distance without an event, so Delta never jumps. A finger that the platform stops listing
// without lifting it, or lists as pressed again, leaves the gesture as a lifted one.
//
// The event data and the ring of three velocity samples are reused for the module's whole life.

#include <vector>

#include "host/input/pointer_module.h"
#include "host/math/vector.h"
#include "island/input/pinch_event_data.h"

namespace fernwake::island {

class MultiTouchInputModule : public host::PointerModule {
 public:
  static constexpr int MaxVelocityMeasurementCount = 3;

  // The standard processing, then, once the module has had its first frame and while a touch is on
  // the screen (or a finger still takes part), the gesture.
  void Process() override;

  // The one event data the gesture's events carry.
  const PinchEventData& PinchData() const { return _pinchEventData; }
  // The fingers taking part, in the order they joined.
  int DragPointerCount() const { return static_cast<int>(_dragPointerData.size()); }

 protected:
  void OnFirstFrame() override;

 private:
  struct DragPointer {
    int fingerId;
    host::Vector2 position;  // last known, for a finger lifted in this frame
  };
  struct VelocityMeasurement {
    host::Vector2 Position;
    float Time = 0;
  };

  void ProcessTouchInput();
  void ProcessTouchPinch();
  // Takes the finger out of the gesture; the last one out ends it.
  void RemoveDragPointer(size_t index);
  // Pointers, Center (Delta zero), Distance and ScaleDelta 1, from the fingers now taking part.
  void RetakeFingers();
  bool HasDragPointer(int fingerId) const;
  std::vector<DragPointer>::iterator FindDragPointer(int fingerId);
  host::Vector2 PinchCenter() const;
  float PinchDistance() const;
  void AddVelocityMeasurement(host::Vector2 position, float time);
  host::Vector2 MeasuredVelocity() const;
  void ClearVelocityMeasurements();
  template <class H>
  void Send(void (H::*method)(PinchEventData&));

  PinchEventData _pinchEventData;
  std::vector<DragPointer> _dragPointerData;
  VelocityMeasurement _velocityMeasurements[MaxVelocityMeasurementCount];
  int _velocityMeasurementStart = 0;
  int _velocityMeasurementCount = 0;
  bool _hasTouch = false;
  std::vector<host::Touch> _touches;  // this frame's, kept for its storage
};

}  // namespace fernwake::island
