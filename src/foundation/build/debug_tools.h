#pragma once

// Development aids: an on-screen frame-rate counter and an empty console component.

#include <cstdint>
#include <string>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/color.h"

namespace host {
class Text;
}

namespace fernwake::foundation {

using LabelColor = host::Color;

// Counts frames over the unscaled clock and shows frames per second every 0.1 s, coloured by speed.
// At its first frame it builds its own overlay on its object: a screen canvas above everything
// (sorting order 32767) scaled with the screen (the current size as reference, width and height
// weighted equally), and a child "Label" text at the top-left corner, bold, size 30, green, in the
// first installed font, with a black shadow offset (1, -1).
class FPSCounter : public host::Behaviour {
 public:
  static constexpr float UpdateFPSInterval = 0.1f;
  static constexpr LabelColor Orange{1.0f, 0.647f, 0.0f, 1.0f};
  static constexpr LabelColor Red{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr LabelColor Yellow{1.0f, 0.922f, 0.016f, 1.0f};
  static constexpr LabelColor Green{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr int SortingOrder = 32767;
  static constexpr int FontSize = 30;

  // Does nothing: the app shows no counter unless one is placed in a scene.
  static void Create() {}

  // The colour of a frame rate: red below 15, orange to 24, yellow to 44, green from 45.
  static LabelColor ColorFor(int fps);

  int FPS() const { return _fps; }
  const std::string& LabelText() const { return _labelText; }
  LabelColor LabelColour() const { return _labelColor; }
  // Times the label's colour was set (it is set only when it changes).
  int ColorChanges() const { return _colorChanges; }

  // The overlay's label, once built.
  host::Text* Label() const { return _label.get(); }

  // One frame of unscaled delta; OnFrame feeds the host's clock through it.
  void Count(float unscaledDeltaTime);

 protected:
  void OnFirstFrame() override;
  void OnFrame() override;

 private:
  float _timer = 0;
  float _deltaTime = 0;
  int _frameCount = 0;
  int _fps = 0;
  std::string _labelText;
  LabelColor _labelColor = Green;
  int _colorChanges = 0;
  host::Ref<host::Text> _label;
};

// An empty scene component without behaviour.
class Console : public host::Behaviour {};

}  // namespace fernwake::foundation
