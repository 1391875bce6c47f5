#include "host/window/window_input.h"

#include <algorithm>
#include <cmath>

namespace host {

void WindowInput::Push(const std::vector<WindowEvent>& events) {
  for (const WindowEvent& e : events) pending_.push_back(e);
}

Vector2 WindowInput::ToScreen(float x, float y) const {
  return {x + 0.5f, static_cast<float>(height_) - y - 0.5f};
}

WindowInput::Finger* WindowInput::Find(int id) {
  auto it = std::find_if(fingers_.begin(), fingers_.end(), [id](const Finger& f) { return f.touch.fingerId == id; });
  return it == fingers_.end() ? nullptr : &*it;
}

bool WindowInput::AnyChanged() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) { return f.changed; });
}

bool WindowInput::AnyBeganOrMoved() const {
  return std::any_of(fingers_.begin(), fingers_.end(), [](const Finger& f) {
    return f.changed && (f.touch.phase == TouchPhase::Began || f.touch.phase == TouchPhase::Moved);
  });
}

void WindowInput::SetFinger(int id, Vector2 position, TouchPhase phase) {
  Finger* f = Find(id);
  if (f == nullptr) {
    fingers_.push_back(Finger{Touch{id, position, {}, phase}, false});
    f = &fingers_.back();
  }
  // Moves merged into one frame add up.
  f->touch.deltaPosition = phase == TouchPhase::Began ? Vector2{} : f->touch.deltaPosition + (position - f->touch.position);
  f->touch.position = position;
  f->touch.phase = phase;
  f->changed = true;
}

void WindowInput::CancelGesture() {
  for (Finger& f : fingers_) {
    if (f.touch.phase == TouchPhase::Ended || f.touch.phase == TouchPhase::Canceled) continue;
    SetFinger(f.touch.fingerId, f.touch.position, TouchPhase::Canceled);
  }
}

void WindowInput::PlacePinch(TouchPhase phase) {
  SetFinger(0, pinchCentre_ - Vector2{pinchHalf_, 0}, phase);
  SetFinger(1, pinchCentre_ + Vector2{pinchHalf_, 0}, phase);
}

namespace {

float PinchTarget(float from, float steps) {
  const float target = from * std::pow(WindowInput::kPinchStepFactor, steps);
  // Fingers never meet or cross, and a long spin does not throw them off every screen.
  return std::clamp(target, WindowInput::kPinchMinHalfDistance, 100 * WindowInput::kPinchHalfDistance);
}

bool Lifting(const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; }

}  // namespace

bool WindowInput::Take(const WindowEvent& e, FrameInput& out) {
  switch (e.kind) {
    case WindowEventKind::Resize:
      if (e.width <= 0 || e.height <= 0 || (e.width == width_ && e.height == height_)) return true;
      width_ = e.width;
      height_ = e.height;
      out.screenSize = Vector2Int{width_, height_};
      return true;
    case WindowEventKind::Close:
      out.close = true;
      return true;
    case WindowEventKind::Minimised:
      if (minimised_) return true;
      if (AnyBeganOrMoved()) return false;
      CancelGesture();
      minimised_ = true;
      out.enterBackground = true;
      return true;
    case WindowEventKind::Restored:
      if (!minimised_) return true;
      if (out.enterBackground) return false;
      minimised_ = false;
      out.returnToForeground = true;
      return true;
    default:
      break;
  }
  // A minimised window's input goes nowhere.
  if (minimised_) return true;
  switch (e.kind) {
    case WindowEventKind::FocusLost:
      if (AnyBeganOrMoved()) return false;
      CancelGesture();
      return true;
    case WindowEventKind::BackKey:
      if (out.backKeyDown) return false;
      out.backKeyDown = true;
      return true;
    case WindowEventKind::Text:
      if (!e.text.empty()) out.keyboard.push_back({KeyboardInput::Kind::Text, e.text});
      return true;
    case WindowEventKind::Backspace:
      out.keyboard.push_back({KeyboardInput::Kind::Backspace, {}});
      return true;
    case WindowEventKind::Submit:
      out.keyboard.push_back({KeyboardInput::Kind::Submit, {}});
      return true;
    case WindowEventKind::MouseDown: {
      if (gesture_ == Gesture::Fingers) return true;  // already down
      if (AnyChanged()) return false;
      if (gesture_ == Gesture::Pinch) {
        // The wheel's fingers lift first; the press comes in the frame after.
        PlacePinch(TouchPhase::Ended);
        return false;
      }
      pressPoint_ = ToScreen(e.x, e.y);
      mirrored_ = e.modifier;
      gesture_ = Gesture::Fingers;
      SetFinger(0, pressPoint_, TouchPhase::Began);
      if (mirrored_) SetFinger(1, pressPoint_, TouchPhase::Began);
      return true;
    }
    case WindowEventKind::MouseMove: {
      Finger* f = gesture_ == Gesture::Fingers ? Find(0) : nullptr;
      if (f == nullptr || Lifting(f->touch)) return true;  // a hover is no finger
      if (f->changed && f->touch.phase == TouchPhase::Began) return false;
      const Vector2 p = ToScreen(e.x, e.y);
      SetFinger(0, p, TouchPhase::Moved);
      if (mirrored_) SetFinger(1, pressPoint_ * 2 - p, TouchPhase::Moved);
      return true;
    }
    case WindowEventKind::MouseUp: {
      Finger* f = gesture_ == Gesture::Fingers ? Find(0) : nullptr;
      if (f == nullptr || Lifting(f->touch)) return true;
      // The lift gets a frame of its own, so the last move is judged as a drag first.
      if (f->changed) return false;
      const Vector2 p = ToScreen(e.x, e.y);
      SetFinger(0, p, TouchPhase::Ended);
      if (mirrored_) SetFinger(1, pressPoint_ * 2 - p, TouchPhase::Ended);
      return true;
    }
    case WindowEventKind::Wheel:
      if (e.wheel == 0 || !std::isfinite(e.wheel) || gesture_ == Gesture::Fingers) return true;
      if (gesture_ == Gesture::Pinch) {
        if (Lifting(fingers_.front().touch)) return false;
        pinchTarget_ = PinchTarget(pinchTarget_, e.wheel);
        pinchFramesLeft_ = kPinchFramesPerStep;
        return true;
      }
      if (AnyChanged()) return false;
      gesture_ = Gesture::Pinch;
      pinchCentre_ = ToScreen(e.x, e.y);
      pinchHalf_ = kPinchHalfDistance;
      pinchTarget_ = PinchTarget(pinchHalf_, e.wheel);
      pinchFramesLeft_ = kPinchFramesPerStep;
      PlacePinch(TouchPhase::Began);
      return true;
    default:
      return true;
  }
}

FrameInput WindowInput::NextFrame() {
  FrameInput out;
  for (Finger& f : fingers_) {
    f.changed = false;
    f.touch.phase = TouchPhase::Stationary;
    f.touch.deltaPosition = {};
  }
  while (!pending_.empty()) {
    if (!Take(pending_.front(), out)) break;
    pending_.pop_front();
    // Going away or coming back is a frame boundary.
    if (out.enterBackground || out.returnToForeground) break;
  }
  if (gesture_ == Gesture::Pinch && !AnyChanged()) {
    if (pinchFramesLeft_ > 0) {
      pinchHalf_ += (pinchTarget_ - pinchHalf_) / static_cast<float>(pinchFramesLeft_);
      --pinchFramesLeft_;
      PlacePinch(TouchPhase::Moved);
    } else {
      PlacePinch(TouchPhase::Ended);
    }
  }
  for (const Finger& f : fingers_) out.touches.push_back(f.touch);
  std::erase_if(fingers_, [](const Finger& f) { return Lifting(f.touch); });
  if (fingers_.empty()) gesture_ = Gesture::None;
  return out;
}

std::vector<FrameInput> MapWindowEvents(const std::vector<std::vector<WindowEvent>>& frames, int width, int height) {
  WindowInput input(width, height);
  std::vector<FrameInput> out;
  for (const std::vector<WindowEvent>& events : frames) {
    input.Push(events);
    out.push_back(input.NextFrame());
  }
  // Every pending event fits into some later frame, and a pinch ends after a bounded number of
  // frames; the bound only guards against a fault here.
  for (int guard = 0; input.Busy() && guard < 100000; ++guard) out.push_back(input.NextFrame());
  return out;
}

}  // namespace host
