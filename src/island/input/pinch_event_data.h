#pragma once
// The pinch gesture's event data and the handler interfaces of its three events. The touch module
// (multi_touch_input_module.h) keeps one instance for its whole life and reuses it for every event,
// so a handler reads it during the call and keeps nothing of it.

#include <string>

#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/input/pointer_data.h"
#include "host/math/vector.h"

namespace fernwake::island {

class PinchEventData : public host::EventData {
 public:
  // The object that receives the gesture's events; held weakly, so a target destroyed during the
  // gesture reads as none and receives nothing more.
  host::GameObject* Target() const { return _target.get(); }
  void SetTarget(host::GameObject* target) { _target = target; }
  // The number of fingers taking part.
  int Pointers() const { return _pointers; }
  void SetPointers(int pointers) { _pointers = pointers; }
  // The middle of the first two fingers, in screen pixels.
  host::Vector2 Center() const { return _center; }
  void SetCenter(host::Vector2 center) { _center = center; }
  // How far Center moved since the previous event.
  host::Vector2 Delta() const { return _delta; }
  void SetDelta(host::Vector2 delta) { _delta = delta; }
  // Screen pixels per second of Center, over the last few frames.
  host::Vector2 Velocity() const { return _velocity; }
  void SetVelocity(host::Vector2 velocity) { _velocity = velocity; }
  // The distance between the first two fingers; 0 with fewer than two.
  float Distance() const { return _distance; }
  void SetDistance(float distance) { _distance = distance; }
  // The current Distance over the previous one; 1 when it cannot be formed.
  float ScaleDelta() const { return _scaleDelta; }
  void SetScaleDelta(float scaleDelta) { _scaleDelta = scaleDelta; }

  // Seven lines for logs, each ended by a line break: target, pointers, center, delta, velocity,
  // distance and scaleDelta.
  std::string ToString() const;

 private:
  host::Ref<host::GameObject> _target;
  int _pointers = 0;
  host::Vector2 _center;
  host::Vector2 _delta;
  host::Vector2 _velocity;
  float _distance = 0;
  float _scaleDelta = 1;
};

class IBeginPinchHandler {
 public:
  virtual ~IBeginPinchHandler() = default;
  virtual void OnBeginPinch(PinchEventData& data) = 0;
};

class IPinchHandler {
 public:
  virtual ~IPinchHandler() = default;
  virtual void OnPinch(PinchEventData& data) = 0;
};

class IEndPinchHandler {
 public:
  virtual ~IEndPinchHandler() = default;
  virtual void OnEndPinch(PinchEventData& data) = 0;
};

}  // namespace fernwake::island
