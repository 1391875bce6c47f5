/*
 * Runs two independent text effects frame by frame. Playing the wave splits the text into timed
 * characters; each frame then advances their progress and marks the vertices dirty, and the mesh
 * pass turns that progress into vertical offsets. Play needs Initialize first, since the timing
 * comes from there. The scroll measures sizes in the late frame, starts or stops when they change,
 * and moves the content in the normal frame.
 */
#include "ui/effects/text_effects.h"

#include <algorithm>
#include <cmath>

#include <unicode/utf8.h>

#include "host/text/culture.h"
#include "host/core/log.h"
#include "host/loop/host.h"

namespace fernwake::ui {

// ---- TextWaveAnimation ----

void TextAnimationCharacterData::UpdateProgress(float time) {
  // Starting at 0.2 with a duration of 1, a character is at 0.5 when the time is 0.7; without a
  // duration it jumps from 0 to 1 at its start.
  Progress = _duration > 0 ? std::clamp((time - _startTime) / _duration, 0.0f, 1.0f) : (time >= _startTime ? 1.0f : 0.0f);
}

void TextWaveAnimation::Play() {
  if (_timing == nullptr) {
    host::EngineLog::Warning("TextWaveAnimation was not Initialized before Play was called.");
    return;
  }
  BuildCharacters();
  _stopPlaying = false;
  if (!_registered && _s.textElement) {
    _s.textElement->layoutDirtied.Subscribe(_layoutHandler);
    _registered = true;
  }
  _running = true;
  Step();
}

void TextWaveAnimation::BuildCharacters() {
  _charactersData.clear();
  _totalAnimatedTime = 0;
  const std::string text = _s.textElement ? _s.textElement->text() : std::string();
  size_t i = 0;
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  const auto length = static_cast<int32_t>(text.size());
  for (int32_t at = 0; at < length;) {
    UChar32 c = 0;
    U8_NEXT(bytes, at, length, c);
    const bool space = c >= 0 && host::Cultures::IsWhiteSpace(static_cast<char32_t>(c));
    // White space takes its turn in the delay but owns no vertices: at a delay of 0.1, "a b"
    // starts at 0, 0.1 and 0.2 with 4, 0 and 4 vertices.
    _charactersData.emplace_back(_s.delayBetweenCharacters * static_cast<float>(i), _s.animationDuration, space ? 0 : 4);
    ++i;
  }
  // Three characters at a delay of 0.1 and a duration of 1 take 1.3, so with a loop delay of 3 the
  // pass ends once 4.3 is reached.
  _totalAnimationDuration = _s.delayBetweenCharacters * static_cast<float>(_charactersData.size()) + _s.animationDuration;
}

// One pass of the wave routine: advance, then wait for the next frame.
void TextWaveAnimation::Step() {
  _totalAnimatedTime += _timing->GetDeltaTime(foundation::DeltaTimeType::Animation);
  for (auto& c : _charactersData) c.UpdateProgress(_totalAnimatedTime);
  if (_s.textElement) _s.textElement->SetVerticesDirty();
}

void TextWaveAnimation::OnFrame() {
  if (!_running) return;
  if (_totalAnimatedTime >= _totalAnimationDuration + _s.loopDelay) {
    _totalAnimatedTime = 0;
    for (auto& c : _charactersData) c.Reset();
    // Stop only raises this flag, and it is read only here at the end of a pass, so a stopped wave
    // still plays out.
    if (_stopPlaying) {
      StopAndReset();
      return;
    }
  }
  Step();
}

void TextWaveAnimation::ModifyMesh(host::VertexBuffer& vb) {
  if (!isActiveAndEnabled() || vb.vertexCount() == 0 || _charactersData.empty()) return;
  size_t index = 0;
  for (const auto& c : _charactersData) {
    const float offset = _s.characterYOffset * _s.curve.Evaluate(c.Progress);
    for (int k = 0; k < c.VertexCount; ++k) {
      // A truncated text has fewer vertices than characters: the wave ends with the mesh.
      if (index >= vb.vertexCount()) return;
      host::UiVertex v = vb.GetVertex(index);
      v.position.y += offset;
      vb.SetVertex(index, v);
      ++index;
    }
  }
}

void TextWaveAnimation::OnLayoutChanged() {
  if (!_running) return;
  // New text: the wave starts again over its characters.
  BuildCharacters();
}

void TextWaveAnimation::Stop() {
  _stopPlaying = true;
  Unregister();
}

void TextWaveAnimation::Unregister() {
  if (_registered && _s.textElement) _s.textElement->layoutDirtied.Unsubscribe(_layoutHandler);
  _registered = false;
}

void TextWaveAnimation::StopAndReset() {
  _running = false;
  Unregister();
  // With no characters left ModifyMesh changes nothing, so marking the vertices dirty below
  // redraws the text at rest.
  _charactersData.clear();
  _totalAnimatedTime = 0;
  if (_s.textElement) _s.textElement->SetVerticesDirty();
}

void TextWaveAnimation::OnDisable() {
  StopAndReset();
  host::BaseMeshEffect::OnDisable();
}

void TextWaveAnimation::OnDestroy() { StopAndReset(); }

// ---- ScrollingText ----

namespace {
bool Approximately(float a, float b) {
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-5f);
}
}  // namespace

void ScrollingText::SetMask(bool enabled) {
  if (_s.textMask) _s.textMask->SetEnabled(enabled);
}

void ScrollingText::SetCoordinate(float value) {
  if (!_s.content) return;
  host::Vector2 p = _s.content->anchoredPosition();
  (_s.direction == Direction::Horizontal ? p.x : p.y) = value;
  _s.content->SetAnchoredPosition(p);
}

void ScrollingText::OnEnable() {
  // The sizes are those of the last late frame, 0 at first, so a new text waits for OnLateFrame to
  // begin scrolling.
  if (ShouldScroll()) {
    StartScrolling();
  } else {
    SetMask(false);
  }
}

void ScrollingText::OnDisable() { StopScrolling(); }

void ScrollingText::OnLateFrame() {
  if (!_s.content || !_s.view) return;
  const float content = Along(_s.content->rect().size());
  const float view = Along(_s.view->rect().size());
  // Restarting without a size change would put the text back at its start on every frame.
  if (Approximately(content, _contentSize) && Approximately(view, _viewSize)) return;
  _contentSize = content;
  _viewSize = view;
  if (ShouldScroll()) {
    StartScrolling();
  } else {
    StopScrolling();
  }
}

void ScrollingText::StartScrolling() {
  _scrolling = false;
  SetMask(true);
  const float distance = _contentSize - _viewSize;
  _duration = _s.scrollSpeed > 0 ? distance / _s.scrollSpeed : 0;
  // Content of 300 in a view of 200 travels 100: with a pivot of 0 from 0 to -100, with a pivot of
  // 0.5 from 50 to -50; at speed 10 that takes 10 seconds.
  const float start = distance * (_s.content ? Along(_s.content->pivot()) : 0);
  SetCoordinate(start);
  _from = start;
  _to = start - distance;
  _timeLeft = _duration;
  _pauseLeft = 0;
  _scrolling = true;
}

void ScrollingText::OnFrame() {
  if (!_scrolling || !_s.content) return;
  const float dt = host::Host::Get().clocks().deltaTime;
  if (_pauseLeft > 0) {
    _pauseLeft -= dt;
    if (_pauseLeft > 0) return;
  }
  _timeLeft -= dt;
  const float t = _duration > 0 ? std::clamp((_duration - _timeLeft) / _duration, 0.0f, 1.0f) : 1.0f;
  const float value = _from + (_to - _from) * t;
  SetCoordinate(value);
  // The ends swap, so the next leg begins where this one stopped and runs back after the pause.
  if (Approximately(value, _to)) {
    _timeLeft = _duration;
    std::swap(_from, _to);
    _pauseLeft = _s.pauseDuration;
  }
}

void ScrollingText::StopScrolling() {
  if (!_scrolling) return;
  _scrolling = false;
  SetCoordinate(0);
  SetMask(false);
}

}  // namespace fernwake::ui
