#pragma once
// Sets the scale factor of a root canvas in a screen mode, when enabled and every frame:
// - ConstantPixelSize: the fixed scale factor;
// - ScaleWithScreenSize: the screen against the reference resolution, width and height blended on
//   a log-2 scale by matchWidthOrHeight (0 width, 1 height);
// - ConstantPhysicalSize: the screen's density against the reference density, times the factor;
// - ScaleWithDPIScreenSize: the screen-size factor, damped on large screens (by the damping factor
//   per inch of the matched extent above the threshold), never below the minimum scale.
// The canvas hears only changes. Disabled, the canvas gets factor 1 and 100 pixels per unit.

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/canvas.h"

namespace fernwake::ui::layout {

class VRNCanvasScaler : public host::Behaviour {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1, ConstantPhysicalSize = 2, ScaleWithDPIScreenSize = 99 };
  static constexpr float LogBase = 2;

  // None: the canvas on the scaler's own object.
  explicit VRNCanvasScaler(host::Canvas* canvas = nullptr) : _canvas(canvas) {}

  ScaleMode UiScaleMode() const { return _uiScaleMode; }
  void SetUiScaleMode(ScaleMode mode) { _uiScaleMode = mode; }
  float ReferencePixelsPerUnit() const { return _referencePixelsPerUnit; }
  void SetReferencePixelsPerUnit(float ppu) { _referencePixelsPerUnit = ppu; }
  host::Vector2 ReferenceResolution() const { return _referenceResolution; }
  void SetReferenceResolution(host::Vector2 resolution) { _referenceResolution = resolution; }
  float ReferenceDPI() const { return _referenceDPI; }
  void SetReferenceDPI(float dpi) { _referenceDPI = dpi; }
  float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { _matchWidthOrHeight = match; }
  float ScaleFactor() const { return _scaleFactor; }
  void SetScaleFactor(float factor) { _scaleFactor = factor; }
  float LargeScreenThresholdInches() const { return _largeScreenThresholdInches; }
  void SetLargeScreenThresholdInches(float inches) { _largeScreenThresholdInches = inches; }
  float LargeScreenDampeningFactor() const { return _largeScreenDampeningFactor; }
  void SetLargeScreenDampeningFactor(float factor) { _largeScreenDampeningFactor = factor; }
  float MinimumCanvasScale() const { return _minimumCanvasScale; }
  void SetMinimumCanvasScale(float scale) { _minimumCanvasScale = scale; }
  float PrevScaleFactor() const { return _prevScaleFactor; }
  float PrevReferencePixelsPerUnit() const { return _prevReferencePixelsPerUnit; }
  // The canvas's current factor (1 without a canvas).
  float CanvasScaleFactor() const;

  // The factor the settings give now, for the current screen and density.
  float ComputeScaleFactor() const;
  // Applies the settings to the canvas now.
  void Handle();

 protected:
  void OnEnable() override { Handle(); }
  void OnFrame() override { Handle(); }
  void OnDisable() override;

 private:
  host::Canvas* canvas() const;
  void HandOverScaleFactor(float factor);
  void HandOverReferencePixelsPerUnit(float ppu);

  host::Ref<host::Canvas> _canvas;
  ScaleMode _uiScaleMode = ScaleMode::ScaleWithDPIScreenSize;
  float _referencePixelsPerUnit = 100;
  host::Vector2 _referenceResolution{1280, 720};
  float _referenceDPI = 96;
  float _matchWidthOrHeight = 1;
  float _scaleFactor = 1;
  float _largeScreenThresholdInches = 2.69f;
  float _largeScreenDampeningFactor = 0.025f;
  float _minimumCanvasScale = 0.25f;
  float _prevScaleFactor = 1;
  float _prevReferencePixelsPerUnit = 100;
};

}  // namespace fernwake::ui::layout
