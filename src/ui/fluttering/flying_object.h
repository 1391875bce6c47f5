#pragma once
// Flies its object from one world position to another with its tweener, then calls back once and
// removes itself (the quest views' flying quest objects).

#include <functional>

#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "ui/tweening/tracks.h"
#include "ui/tweening/tweener.h"

namespace fernwake::ui {

class FlyingObject : public host::Behaviour {
 public:
  // Authored.
  host::Ref<tweening::Tweener> _tweener;
  host::Ref<tweening::TransformPositionXTweenerTrack> _transformPositionXTweenerTrack;
  host::Ref<tweening::TransformPositionYTweenerTrack> _transformPositionYTweenerTrack;

  void PlayAnimation(host::Vector3 start, host::Vector3 target, std::function<void()> onComplete);
  // Its element's size delta.
  host::Vector2 Size() const;

 protected:
  void OnDestroy() override;

 private:
  void OnTweenerFinished(tweening::Tweener& tweener);
  void Finish();
  void Detach();

  std::function<void()> _onComplete;
  bool _attached = false;
};

}  // namespace fernwake::ui
