#pragma once
// Switches a canvas scaler between matching width and height by the canvas's aspect ratio: the
// override with the lowest aspect-ratio limit above the current ratio gives the match value, the
// default applies above every limit. Runs when created and whenever its rectangle's size changes;
// an unchanged ratio changes nothing. It drives the standard scaler or the game's own (the root
// canvases of the scenes carry the latter); the scaler applies the new value in its next frame.

#include <vector>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/ui/canvas.h"
#include "host/ui/canvas_scaler.h"
#include "ui/layout/vrn_canvas_scaler.h"

namespace fernwake::ui::layout {

struct MatchWidthOrHeightOverrideSettings {
  float AspectRatioLimit = 0;
  float MatchWidthOrHeightValue = 0;
};

// The match value for an aspect ratio: that of the override with the lowest limit above the ratio,
// else the default. Sorts the overrides by limit (stable), as their owners keep them.
float MatchWidthOrHeightFor(std::vector<MatchWidthOrHeightOverrideSettings>& overrides, float defaultValue,
                            float aspectRatio);

class CanvasScalerAdjuster : public host::Behaviour {
 public:
  CanvasScalerAdjuster(host::Canvas* canvas, host::CanvasScaler* canvasScaler, float defaultMatchWidthOrHeightValue,
                       std::vector<MatchWidthOrHeightOverrideSettings> overrides)
      : _canvas(canvas),
        _canvasScaler(canvasScaler),
        _defaultMatchWidthOrHeightValue(defaultMatchWidthOrHeightValue),
        _matchWidthOrHeightOverrideSettings(std::move(overrides)) {}
  CanvasScalerAdjuster(host::Canvas* canvas, VRNCanvasScaler* canvasScaler, float defaultMatchWidthOrHeightValue,
                       std::vector<MatchWidthOrHeightOverrideSettings> overrides)
      : _canvas(canvas),
        _vrnCanvasScaler(canvasScaler),
        _defaultMatchWidthOrHeightValue(defaultMatchWidthOrHeightValue),
        _matchWidthOrHeightOverrideSettings(std::move(overrides)) {}

  float CurrentAspectRatio() const { return _currentAspectRatio; }
  // Reads the canvas's aspect ratio and sets the scaler's match value when the ratio changed.
  void Adjust();

 protected:
  void OnCreate() override { Adjust(); }
  void OnRectSizeChanged() override { Adjust(); }

 private:
  host::Ref<host::Canvas> _canvas;
  host::Ref<host::CanvasScaler> _canvasScaler;
  host::Ref<VRNCanvasScaler> _vrnCanvasScaler;
  float _defaultMatchWidthOrHeightValue = 1;
  std::vector<MatchWidthOrHeightOverrideSettings> _matchWidthOrHeightOverrideSettings;
  float _currentAspectRatio = 0;
};

}  // namespace fernwake::ui::layout
