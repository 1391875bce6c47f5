/*
 * Turns dragging fingers into one pinch gesture on top of the standard pointer processing. Each
 * frame first matches the finger list to the touches, sending a begin for the first dragging
 * finger and an end when the last one leaves, then compares center and distance with the stored
 * ones and sends a pinch if either changed. One event object serves all three messages and holds
 * that baseline between frames.
 */
#include "island/input/multi_touch_input_module.h"

#include <algorithm>

#include "host/input/event_handlers.h"
#include "host/input/input_state.h"
#include "host/loop/host.h"
#include "host/math/scalar.h"

namespace fernwake::island {
namespace {

constexpr size_t kReservedFingers = 10;

}  // namespace

void MultiTouchInputModule::OnFirstFrame() {
  _hasTouch = true;
  _dragPointerData.reserve(kReservedFingers);
  _touches.reserve(kReservedFingers);
}

void MultiTouchInputModule::Process() {
  // Runs first because the code below reads the positions and dragging flags of the pointers it
  // updates.
  host::PointerModule::Process();
  if (!isActiveAndEnabled() || !_hasTouch) return;
  // With no touches left but fingers still listed, processing must go on, or the gesture would
  // never get its end message.
  if (host::InputState::touchCount() == 0 && _dragPointerData.empty()) return;
  ProcessTouchInput();
  ProcessTouchPinch();
}

void MultiTouchInputModule::ProcessTouchInput() {
  // The fingers' positions as the standard processing left them this frame.
  for (DragPointer& d : _dragPointerData) {
    host::PointerData* data = nullptr;
    if (TryGetPointerData(d.fingerId, data, false)) d.position = data->position;
  }
  _touches.assign(host::InputState::touches().begin(), host::InputState::touches().end());
  for (const host::Touch& touch : _touches) {
    host::PointerData* data = nullptr;
    if (TryGetPointerData(touch.fingerId, data, false)) {
      // A new touch without a drag target gets the pinch handler under it; a target already set is
      // kept.
      if (touch.phase == host::TouchPhase::Began && !data->pointerDrag) {
        data->pointerDrag = host::Dispatch::FindHandler<IPinchHandler>(data->pointerCurrentRaycast.gameObject.get());
      }
      if (data->dragging && !HasDragPointer(touch.fingerId)) {
        _dragPointerData.push_back({touch.fingerId, data->position});
        RetakeFingers();
        _pinchEventData.SetVelocity({});
        ClearVelocityMeasurements();
        // Only the first finger opens the gesture and picks its target. A second one joining makes
        // the count 2, so it sends no begin and the target stays.
        if (_pinchEventData.Pointers() == 1) {
          _pinchEventData.SetTarget(
              host::Dispatch::FindHandler<IPinchHandler>(data->pointerPressRaycast.gameObject.get()));
          Send(&IBeginPinchHandler::OnBeginPinch);
        }
      }
      if (data->dragging) {
        data->eligibleForClick = false;
      } else if (const auto it = FindDragPointer(touch.fingerId); it != _dragPointerData.end()) {
        // Pressed again without having been lifted (a platform listing a finger twice): the old
        // touch is over.
        RemoveDragPointer(static_cast<size_t>(it - _dragPointerData.begin()));
      }
    } else {
      const auto it = FindDragPointer(touch.fingerId);
      if (it != _dragPointerData.end()) RemoveDragPointer(static_cast<size_t>(it - _dragPointerData.begin()));
    }
  }
  // Fingers whose pointer is gone (or no longer drags) without their touch being listed.
  for (size_t i = 0; i < _dragPointerData.size();) {
    host::PointerData* data = nullptr;
    if (TryGetPointerData(_dragPointerData[i].fingerId, data, false) && data->dragging) {
      ++i;
    } else {
      // The erase moves the next finger into slot i, so i must not advance.
      RemoveDragPointer(i);
    }
  }
}

void MultiTouchInputModule::RemoveDragPointer(size_t index) {
  _dragPointerData.erase(_dragPointerData.begin() + static_cast<std::ptrdiff_t>(index));
  RetakeFingers();
  if (!_dragPointerData.empty()) {
    ClearVelocityMeasurements();
  } else {
    // By now the pointer count is 0 and the center is the zero vector, so a receiver can't take
    // the last finger position from this message. The velocity is left as last set.
    Send(&IEndPinchHandler::OnEndPinch);
  }
}

// Takes a new baseline whenever a finger joins or leaves. With one finger at (0, 0) and a second
// joining at (100, 0), the center jumps to (50, 0); storing it here makes ProcessTouchPinch see no
// movement that frame instead of a pan by 50.
void MultiTouchInputModule::RetakeFingers() {
  _pinchEventData.SetPointers(static_cast<int>(_dragPointerData.size()));
  _pinchEventData.SetCenter(PinchCenter());
  _pinchEventData.SetDelta({});
  _pinchEventData.SetDistance(PinchDistance());
  _pinchEventData.SetScaleDelta(1);
}

void MultiTouchInputModule::ProcessTouchPinch() {
  if (_pinchEventData.Pointers() <= 0) return;
  const host::Vector2 oldCenter = _pinchEventData.Center();
  const float oldDistance = _pinchEventData.Distance();
  const host::Vector2 center = PinchCenter();
  const float distance = PinchDistance();
  _pinchEventData.SetCenter(center);
  _pinchEventData.SetDistance(distance);
  // Recorded before the early return below, so frames in which the fingers rest also count towards
  // the velocity. Unscaled time keeps it independent of the game's time scale.
  AddVelocityMeasurement(center, static_cast<float>(host::Host::Get().clocks().unscaledTime));
  const host::Vector2 movement = center - oldCenter;
  if (host::Vector2::Dot(movement, movement) < 1e-10f && host::Approximately(distance, oldDistance)) return;
  _pinchEventData.SetDelta(movement);
  _pinchEventData.SetVelocity(MeasuredVelocity());
  // With one finger both distances are 0, and the scale stays 1 instead of dividing by zero. With
  // two, going from 100 to 150 apart gives 1.5.
  const bool formed = std::fabs(oldDistance) > 1e-9f && std::fabs(distance) > 1e-9f;
  _pinchEventData.SetScaleDelta(formed ? distance / oldDistance : 1.0f);
  Send(&IPinchHandler::OnPinch);
}

bool MultiTouchInputModule::HasDragPointer(int fingerId) const {
  return std::any_of(_dragPointerData.begin(), _dragPointerData.end(),
                     [fingerId](const DragPointer& d) { return d.fingerId == fingerId; });
}

std::vector<MultiTouchInputModule::DragPointer>::iterator MultiTouchInputModule::FindDragPointer(int fingerId) {
  return std::find_if(_dragPointerData.begin(), _dragPointerData.end(),
                      [fingerId](const DragPointer& d) { return d.fingerId == fingerId; });
}

// Only the two fingers that have been dragging longest count, here and in PinchDistance: (0, 0)
// and (100, 40) give (50, 20). A third matters once one of them is removed and it moves up.
host::Vector2 MultiTouchInputModule::PinchCenter() const {
  if (_dragPointerData.empty()) return {};
  if (_dragPointerData.size() == 1) return _dragPointerData[0].position;
  return (_dragPointerData[0].position + _dragPointerData[1].position) * 0.5f;
}

float MultiTouchInputModule::PinchDistance() const {
  if (_dragPointerData.size() < 2) return 0;
  return host::Vector2::Distance(_dragPointerData[0].position, _dragPointerData[1].position);
}

// A ring buffer that drops its oldest sample when full. If it had room for 3, with start 0 and
// count 3, the start would become 1 and the count 2, and the new sample would go to slot (1 + 2) %
// 3 = 0, the one just freed.
void MultiTouchInputModule::AddVelocityMeasurement(host::Vector2 position, float time) {
  if (_velocityMeasurementCount == MaxVelocityMeasurementCount) {
    _velocityMeasurementStart = (_velocityMeasurementStart + 1) % MaxVelocityMeasurementCount;
    --_velocityMeasurementCount;
  }
  const int index = (_velocityMeasurementStart + _velocityMeasurementCount) % MaxVelocityMeasurementCount;
  _velocityMeasurements[index] = {position, time};
  ++_velocityMeasurementCount;
}

// Averages over the whole window: from (10, 0) at 1.0 s to (40, 0) at 1.5 s gives (60, 0) per
// second. Fewer than two samples, or nearly equal times, give zero.
host::Vector2 MultiTouchInputModule::MeasuredVelocity() const {
  if (_velocityMeasurementCount < 2) return {};
  const VelocityMeasurement& oldest = _velocityMeasurements[_velocityMeasurementStart];
  const VelocityMeasurement& newest =
      _velocityMeasurements[(_velocityMeasurementStart + _velocityMeasurementCount - 1) % MaxVelocityMeasurementCount];
  const float dt = newest.Time - oldest.Time;
  if (host::Approximately(dt, 0.0f)) return {};
  return (newest.Position - oldest.Position) / dt;
}

void MultiTouchInputModule::ClearVelocityMeasurements() {
  _velocityMeasurementStart = 0;
  _velocityMeasurementCount = 0;
}

template <class H>
void MultiTouchInputModule::Send(void (H::*method)(PinchEventData&)) {
  // The event object is reused, so it is reset before each delivery. Without a target the fingers
  // are still tracked, but nothing is sent.
  _pinchEventData.Reset();
  if (host::GameObject* target = _pinchEventData.Target()) host::Dispatch::Execute(target, _pinchEventData, method);
}

}  // namespace fernwake::island
