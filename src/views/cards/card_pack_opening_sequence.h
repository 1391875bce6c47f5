#pragma once
// The opening sequence of a card pack, in a scene of its own ("CardPackOpeningSequence") that a
// camera renders into a texture the popup shows: one animated pack per pack type. The player taps
// the pack; its animator counts the taps and, in the state that opens it, starts the opening
// timeline, whose burst throws one card particle per reward and whose finishing signal ends the
// sequence.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/text/enum_types.h"
#include "host/anim/animator.h"
#include "host/anim/timeline.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/object.h"
#include "host/fx/particle_system.h"
#include "host/input/event_handlers.h"
#include "host/input/pointer_data.h"
#include "host/render/camera.h"
#include "host/render/render_texture.h"
#include "host/routines/routine.h"

namespace fernwake::views {

// On the pack animator's opening state: tells every shown pack to open.
class CardPackOpeningBehaviour final : public host::StateMachineBehaviour {
 public:
  static host::Event<>& StartOpening();
  void OnStateEnter(host::Animator& animator, const host::AnimatorState& state) override;
};

// On the pack animator's entering state: the taps count from 0 again.
class CardPackEnteringBehaviour final : public host::StateMachineBehaviour {
 public:
  void OnStateEnter(host::Animator& animator, const host::AnimatorState& state) override;
};

class CardPackView final : public host::Behaviour, public host::IPointerClickHandler {
 public:
  static constexpr const char* AmountTappedParameter = "AmountTapped";
  static constexpr const char* TappedTrigger = "Tapped";
  static constexpr float TapDelaySeconds = 0.25f;
  // The opening timeline's event and signal.
  static constexpr const char* BurstMarker = "OnCardPackBurst";
  static constexpr const char* FinishedMarker = "OnSequenceFinishedSignal";
  static constexpr float OpeningMusicVolumeScale = 0.2f;

  // Authored.
  host::Ref<host::ParticleSystem> _tapParticles;
  host::Ref<host::ParticleSystem> _cardParticles;
  host::Ref<host::Animator> _packAnimator;
  host::Ref<host::TimelinePlayer> _playableDirector;

  void Show(int32_t numRewards);
  void Hide();
  bool Shown() const { return _shown; }
  bool TapRoutineRunning() const { return _tapRoutine.has_value(); }

  // A tap on the pack at a world point: counted while the pack takes taps.
  void OnPointerClick(host::PointerData& data) override;
  void Tap(host::Vector3 worldPosition);

  host::Event<> SequenceFinished;

 protected:
  void OnDestroy() override;

 private:
  host::Routine TapRoutine(host::Vector3 worldPosition);
  void OnStartOpening();
  void OnMarker(const std::string& name);

  std::optional<host::Routine> _tapRoutine;
  int32_t _numRewards = 0;
  bool _shown = false;
  host::EventSubscription<> _startOpening;
  host::EventSubscription<std::string> _markers;
};

class CardPackOpeningSequenceRenderer final : public host::Behaviour {
 public:
  static constexpr int DepthBits = 24;

  // Authored.
  host::Ref<host::Camera> _camera;
  host::Ref<CardPackView> _wildPackView;
  host::Ref<CardPackView> _freePackView;
  host::Ref<CardPackView> _basicPackView;
  host::Ref<CardPackView> _explorePackView;
  host::Ref<CardPackView> _challengePackView;

  void Initialize(int32_t numRewards);
  // The view of the type shows; a value that is no pack type throws "CardPackType {0} not supported".
  void ShowSequence(foundation::CardPackType type);
  void HideSequence();

  // The popup's picture of the scene was tapped: the shown pack hears it when the point is on it.
  void ForwardClick(host::PointerData& data);

  const std::shared_ptr<host::RenderTexture>& RenderTexture() const { return _renderTexture; }
  CardPackView* ShownView() const { return _shownView.get(); }

  host::Event<> SequenceFinished;
  host::Event<std::shared_ptr<host::RenderTexture>> RenderTextureChangedEvent;

 protected:
  void OnFrame() override;
  void OnDestroy() override;

 private:
  CardPackView* ViewOf(foundation::CardPackType type) const;
  void UpdateRenderTexture();
  void HideAllViews();

  host::Ref<CardPackView> _shownView;
  int32_t _numRewards = 0;
  std::shared_ptr<host::RenderTexture> _renderTexture;
  host::EventSubscription<> _finished;
};

// Builds the opening scene's objects: the camera and its renderer, the five packs with their
// animators, timelines, particles and stand-in art. Registered under the popup's scene name.
void BuildCardPackOpeningScene();

}  // namespace fernwake::views
