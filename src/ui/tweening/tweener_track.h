#pragma once
// Property tracks of a tweener: each animates one property of one component between a start and an
// end value over its own stretch of the tweener's timeline. The tweener hands a track a curve value
// per frame (0 the start value, 1 the end value, anything else interpolates or extrapolates), and
// resets it at every play and reset.
//
// A track with a dynamic start does not apply a start value on reset: it reads the property's
// current value as its start instead. Since the tweener clears a track's initialized flag at every
// play and initializes it again only once the playhead reaches its delay, such a track starts from
// wherever the property is at that moment, after earlier tracks have moved it.
//
// Tracks hold weak handles: a component (or target) destroyed under a track is reported once and
// the track writes nothing from then on.

#include <string>
#include <utility>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/curve.h"

namespace fernwake::ui::tweening {

// The authored timing of a track: where it starts on the tweener's timeline, how long it runs, and
// the curve from normalised time to interpolation value; the curve's post-wrap mode chooses how
// time past the end is treated (clamped, looped or ping-ponged).
struct TrackTiming {
  float delay = 0;
  float duration = 0;
  host::AnimationCurve curve = host::AnimationCurve::EaseInOut(0, 0, 1, 1);
};

class TweenerTrackBase : public host::Component {
 public:
  float Delay() const { return _delay; }
  float Duration() const { return _duration; }
  float EndTime() const { return _delay + _duration; }
  const host::AnimationCurve& Curve() const { return _curve; }

  // Writes the property for a curve value.
  virtual void UpdateComponentValue(float evaluatedTime) = 0;

  // Clears the initialized flag and puts the property at its start (or captures the dynamic start).
  void ResetTrack();
  // The same once per reset: only when the flag is clear, which it sets.
  void InitializeTrack();

 protected:
  explicit TweenerTrackBase(TrackTiming timing)
      : _delay(timing.delay), _duration(timing.duration), _curve(std::move(timing.curve)) {}

  virtual void ResetComponentValue() = 0;

  // Logs, once per track, that the object it animates (`what`) is missing.
  void ReportMissing(const char* what);

 private:
  float _delay;
  float _duration;
  host::AnimationCurve _curve;
  bool _initialized = false;
  bool _reportedMissing = false;
};

// A track of one component (through a weak handle) from a start value of one kind to an end value
// of another. The two-parameter form, TweenerTrack<Component, Property>, has both of the same kind.
template <class TComponent, class TFromProperty, class TToProperty = TFromProperty>
class TweenerTrack : public TweenerTrackBase {
 public:
  struct Settings {
    host::Ref<TComponent> component;
    TFromProperty from{};
    TToProperty to{};
    // Take the start value from the component at each reset instead of `from`.
    bool dynamicFrom = false;
    TrackTiming timing{};
  };

  explicit TweenerTrack(Settings settings)
      : TweenerTrackBase(std::move(settings.timing)),
        _component(std::move(settings.component)),
        _dynamicFrom(settings.dynamicFrom),
        _from(std::move(settings.from)),
        _to(std::move(settings.to)) {}

  // Aims the track at an end value chosen at run time (a flight's destination).
  void SetTarget(TToProperty target) { _to = std::move(target); }

  const TFromProperty& From() const { return _from; }
  const TToProperty& To() const { return _to; }
  bool DynamicFrom() const { return _dynamicFrom; }

 protected:
  void ResetComponentValue() final {
    if (_dynamicFrom) {
      ResetDynamicFromValue();
    } else {
      UpdateComponentValue(Curve().Evaluate(0));
    }
  }
  // Reads the component's current property into the start value.
  virtual void ResetDynamicFromValue() = 0;

  // The component, or nullptr (reported once) when it is missing.
  TComponent* LiveComponent() {
    TComponent* component = _component.get();
    if (component == nullptr) ReportMissing("component");
    return component;
  }

  host::Ref<TComponent> _component;
  bool _dynamicFrom;
  TFromProperty _from;
  TToProperty _to;
};

}  // namespace fernwake::ui::tweening
