/*
 * Plays the opening of a pack from the first tap to the finishing signal. A tap raises the
 * animator's count, the third tap leads to the opening state, and that state raises a static event
 * that the shown CardPackView answers by playing its timeline. The timeline's markers throw the
 * card particles and raise SequenceFinished, which the renderer passes on under its own event. The
 * renderer shows one pack at a time and keeps the camera's texture at the screen's size.
 * Initialize must come before ShowSequence, since it stores the reward count and hides the packs.
 */
#include "views/cards/card_pack_opening_sequence.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/layers.h"
#include "host/core/log.h"
#include "host/input/colliders2d.h"
#include "host/loop/screen.h"
#include "host/render/sprite_renderer.h"
#include "ui/audio/audio_manager.h"
#include "ui/collections/ui_sprite_collection.h"
#include "views/cards/card_pack_popup_rules.h"

namespace fernwake::views {

using foundation::CardPackType;

namespace {

// Screen sizes compared as the pack rules compare floats.
bool ApproximatelyEqual(float a, float b) {
  // The tolerance grows with the sizes: at 1920 it is about 0.0019, so 1921 counts as different.
  // The tiny floor is needed for two zeros, where a purely relative tolerance would ask whether 0
  // < 0.
  const float scale = std::max(std::fabs(a), std::fabs(b));
  return std::fabs(a - b) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8.0f);
}

}  // namespace

// ---- animator behaviours ----

host::Event<>& CardPackOpeningBehaviour::StartOpening() {
  // One event serves all packs, because the animator behaviours are shared and hold no pack. Only
  // views between Show and Hide are subscribed, so hidden packs do not react.
  static host::Event<> event;
  return event;
}

void CardPackOpeningBehaviour::OnStateEnter(host::Animator&, const host::AnimatorState&) { StartOpening().Raise(); }

void CardPackEnteringBehaviour::OnStateEnter(host::Animator& animator, const host::AnimatorState&) {
  animator.SetInteger(CardPackView::AmountTappedParameter, 0);
}

// ---- one pack ----

void CardPackView::Show(int32_t numRewards) {
  // The object is activated before the animator is played. Starting from the default state keeps a
  // pack that is shown again from resuming where the last opening left it.
  _numRewards = numRewards;
  gameObject().SetActive(true);
  _shown = true;
  // An activated pack enters from the start.
  if (_packAnimator && _packAnimator->controller()) {
    if (const host::AnimatorState* first = _packAnimator->controller()->DefaultState())
      _packAnimator->Play(first->nameHash);
  }
  _startOpening = host::EventSubscription<>(CardPackOpeningBehaviour::StartOpening(), [this] { OnStartOpening(); });
  if (_playableDirector) {
    _markers = host::EventSubscription<std::string>::WhileAlive(
        *_playableDirector, _playableDirector->markerReached, [this](const std::string& name) { OnMarker(name); });
  }
}

// The subscriptions go first, so stopping the timeline cannot reach OnMarker. The renderer also
// calls this on packs that were never shown, so every step has to tolerate having nothing to stop.
void CardPackView::Hide() {
  _startOpening.Reset();
  _markers.Reset();
  if (_tapRoutine) StopRoutine(*_tapRoutine);
  _tapRoutine.reset();
  if (_playableDirector) _playableDirector->Stop();
  if (_cardParticles) {
    _cardParticles->Stop();
    _cardParticles->Clear();
  }
  _shown = false;
  gameObject().SetActive(false);
}

void CardPackView::OnDestroy() {
  _startOpening.Reset();
  _markers.Reset();
  _tapRoutine.reset();
  _shown = false;
}

void CardPackView::OnPointerClick(host::PointerData& data) { Tap(data.pointerCurrentRaycast.worldPosition); }

void CardPackView::Tap(host::Vector3 worldPosition) {
  // A pending tap routine makes the pack deaf to further taps for TapDelaySeconds, so a fast
  // double tap counts once.
  if (!_shown || _tapRoutine || !_packAnimator) return;
  const std::optional<int32_t> next = CardPackTapCount(_packAnimator->GetInteger(AmountTappedParameter), false);
  if (!next) return;
  // The count is set before the routine fires the trigger, because the transition into the opening
  // state reads it: on the third tap it must already be 3.
  _packAnimator->SetInteger(AmountTappedParameter, *next);
  _tapRoutine = TapRoutine(worldPosition);
  // The routine clears the member itself at its end, so a copy is handed over. If it cannot start,
  // the member is cleared here, or the pack would refuse all later taps.
  if (host::Routine routine = *_tapRoutine; !StartRoutine(routine)) _tapRoutine.reset();
}

host::Routine CardPackView::TapRoutine(host::Vector3 worldPosition) {
  if (_tapParticles) {
    _tapParticles->gameObject().transform().SetPosition(worldPosition);
    _tapParticles->Play();
  }
  if (_packAnimator) _packAnimator->SetTrigger(TappedTrigger);
  ui::AudioManager::PlayClip(ui::Clip::TapCardPack, false, 1.0f, 0.0f);
  // The trigger and the sound come before this wait, so the pack answers the tap at once; the wait
  // only holds back the next one.
  co_yield host::RealSeconds{TapDelaySeconds};
  _tapRoutine.reset();
}

void CardPackView::OnStartOpening() {
  if (!_playableDirector) {
    // Without its timeline the pack could never finish: it finishes at once.
    host::EngineLog::Error("[CardPackView] " + gameObject().name + " has no opening timeline; the sequence ends");
    SequenceFinished.Raise();
    return;
  }
  // The music stays lowered for the length of the timeline, 1.2 seconds with the one built below.
  ui::AudioManager::LowerMusicVolumeScale(static_cast<float>(_playableDirector->duration()), OpeningMusicVolumeScale);
  _playableDirector->Play();
}

// The burst emits one particle per reward, using the count given to Show. The finishing marker
// stops the particles and then reports the end; other marker names are ignored.
void CardPackView::OnMarker(const std::string& name) {
  if (name == BurstMarker) {
    if (_cardParticles) {
      _cardParticles->Emit(_numRewards);
      _cardParticles->Play();
    }
  } else if (name == FinishedMarker) {
    if (_cardParticles) _cardParticles->Stop();
    SequenceFinished.Raise();
  }
}

// ---- the renderer ----

void CardPackOpeningSequenceRenderer::Initialize(int32_t numRewards) {
  _numRewards = numRewards;
  // UpdateRenderTexture returns at once while no pack is shown, so on a first opening the texture
  // is made on a frame after ShowSequence and reaches listeners through RenderTextureChangedEvent.
  UpdateRenderTexture();
  if (_camera) host::SetTargetTexture(*_camera, _renderTexture);
  HideAllViews();
}

void CardPackOpeningSequenceRenderer::HideAllViews() {
  for (CardPackView* view : {_wildPackView.get(), _freePackView.get(), _basicPackView.get(), _explorePackView.get(),
                             _challengePackView.get()}) {
    if (view != nullptr) view->Hide();
  }
}

// A value outside the enum throws here. A known type whose view was not set gives null, which
// ShowSequence turns into an exception of its own.
CardPackView* CardPackOpeningSequenceRenderer::ViewOf(CardPackType type) const {
  switch (type) {
    case CardPackType::Free: return _freePackView.get();
    case CardPackType::Basic: return _basicPackView.get();
    case CardPackType::Explore: return _explorePackView.get();
    case CardPackType::Wild: return _wildPackView.get();
    case CardPackType::Challenge: return _challengePackView.get();
  }
  throw std::invalid_argument("CardPackType " + std::to_string(static_cast<int32_t>(type)) + " not supported");
}

void CardPackOpeningSequenceRenderer::ShowSequence(CardPackType type) {
  CardPackView* view = ViewOf(type);
  if (view == nullptr) {
    throw std::invalid_argument("CardPackType " + foundation::EnumExtensions::EnumName(type) + " not supported");
  }
  // The pack before is hidden first, which also ends its subscription, so one pack at most can
  // report the end. The new subscription is in place before the view starts.
  if (_shownView) HideSequence();
  _shownView = view;
  _finished = host::EventSubscription<>::WhileAlive(*view, view->SequenceFinished, [this] { SequenceFinished.Raise(); });
  view->Show(_numRewards);
}

void CardPackOpeningSequenceRenderer::HideSequence() {
  // Unsubscribing before hiding keeps a pack that is being put away from reporting an end.
  _finished.Reset();
  if (CardPackView* view = _shownView.get()) view->Hide();
  _shownView = nullptr;
}

void CardPackOpeningSequenceRenderer::OnFrame() { UpdateRenderTexture(); }

void CardPackOpeningSequenceRenderer::UpdateRenderTexture() {
  // Runs every frame, but makes a texture only while a pack is shown and the screen size differs
  // from the current one. The camera is moved to the new texture before listeners hear of it.
  if (!_shownView) return;
  const int width = host::Screen::width();
  const int height = host::Screen::height();
  if (_renderTexture && ApproximatelyEqual(static_cast<float>(_renderTexture->width()), static_cast<float>(width)) &&
      ApproximatelyEqual(static_cast<float>(_renderTexture->height()), static_cast<float>(height)))
    return;
  if (_renderTexture) _renderTexture->Release();
  _renderTexture = std::make_shared<host::RenderTexture>(width, height, DepthBits, host::RenderTextureFormat::ARGB32);
  _renderTexture->name = "CardPackOpeningSequence";
  _renderTexture->Create();
  if (_camera) host::SetTargetTexture(*_camera, _renderTexture);
  RenderTextureChangedEvent.Raise(_renderTexture);
}

void CardPackOpeningSequenceRenderer::ForwardClick(host::PointerData& data) {
  CardPackView* view = _shownView.get();
  if (view == nullptr || !_camera) return;
  const host::Vector3 world = _camera->ScreenToWorldPoint({data.position.x, data.position.y, 0});
  const auto* collider = view->gameObject().Get<host::Collider2D>();
  // A pack with a collider takes only clicks inside it; a pack without one takes them all.
  if (collider != nullptr && !collider->OverlapPoint({world.x, world.y})) return;
  // The click gets the pack's own depth, so the tap particles appear at the pack and not at the
  // camera.
  data.pointerCurrentRaycast.worldPosition = {world.x, world.y, view->gameObject().transform().position().z};
  view->OnPointerClick(data);
}

void CardPackOpeningSequenceRenderer::OnDestroy() {
  HideSequence();
  // The camera lets go of the texture before it is released.
  if (_camera) host::SetTargetTexture(*_camera, nullptr);
  if (_renderTexture) _renderTexture->Release();
  _renderTexture = nullptr;
}

// ---- the scene ----

namespace {

// Far from the island, so that no island camera ever sees the packs.
constexpr host::Vector3 kScenePosition{10000, 0, 0};
// The opening state and the timeline share this length, so both end together; the burst comes
// halfway through, at 0.6 seconds.
constexpr float kOpeningSeconds = 1.2f;
constexpr float kBurstSeconds = 0.6f;
constexpr float kPackHeight = 5.0f;

std::shared_ptr<const host::AnimatorController> PackAnimation() {
  static const std::shared_ptr<const host::AnimatorController> controller = [] {
    auto c = std::make_shared<host::AnimatorController>();
    c->name = "CardPack";
    c->AddState("Entering", 0.4f).behaviours.push_back(std::make_shared<CardPackEnteringBehaviour>());
    c->AddState("Idle", 1.0f, true);
    // This state lasts as long as the tap lock in TapRoutine, so the shake is over when the next
    // tap is accepted.
    c->AddState("Tapped", CardPackView::TapDelaySeconds);
    c->AddState("Opening", kOpeningSeconds).behaviours.push_back(std::make_shared<CardPackOpeningBehaviour>());
    c->AddInteger(CardPackView::AmountTappedParameter);
    // The third tap opens the pack; the two before shake it.
    const host::AnimatorCondition third{CardPackView::AmountTappedParameter, host::AnimatorCondition::Mode::Greater, 2};
    // The conditional transitions stand before the plain ones on the same trigger. Taps 1 and 2
    // fail the test for more than 2 and go to Tapped; tap 3 passes and goes to Opening. No
    // transition leaves Opening, so a later Show has to restart the animator.
    c->AddTransition({"Idle", CardPackView::TappedTrigger, "Opening", {third}});
    c->AddTransition({"Tapped", CardPackView::TappedTrigger, "Opening", {third}});
    c->AddTransition({"Idle", CardPackView::TappedTrigger, "Tapped"});
    c->AddTransition({"Tapped", CardPackView::TappedTrigger, "Tapped"});
    c->AddTransition({"Entering", "", "Idle"});
    c->AddTransition({"Tapped", "", "Idle"});
    return c;
  }();
  return controller;
}

std::shared_ptr<const host::Timeline> OpeningTimeline() {
  static const std::shared_ptr<const host::Timeline> timeline = [] {
    auto t = std::make_shared<host::Timeline>();
    t->name = "CardPackOpening";
    t->duration = kOpeningSeconds;
    t->markers = {{kBurstSeconds, CardPackView::BurstMarker}, {kOpeningSeconds, CardPackView::FinishedMarker}};
    return t;
  }();
  return timeline;
}

ui::UISpriteType PackArtOf(CardPackType type) { return CardPackBackSprite(type); }

host::ParticleSystem& Particles(const std::string& name, host::GameObject& parent, int layer, float speed) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  object.SetLayer(layer);
  auto& system = object.Add<host::ParticleSystem>();
  system.main.loop = false;
  system.main.duration = 0.5f;
  system.main.startLifetime = 0.8f;
  system.main.startSize = 0.3f;
  system.main.startSpeed = speed;
  // Nothing is emitted over time; the card particles come from the Emit call in OnMarker.
  system.emission.rateOverTime = 0;
  object.Add<host::ParticleSystemRenderer>().sortingOrder = 1;
  return system;
}

CardPackView& BuildPack(const std::string& name, CardPackType type, host::GameObject& parent, int layer) {
  host::GameObject& object = host::GameObject::Create(name, &parent);
  object.SetLayer(layer);
  auto& art = object.Add<host::SpriteRendererComponent>();
  art.sprite = ui::UISpriteAssetCollection::GetAsset(PackArtOf(type));
  // The pack stands half the camera's view high, whatever the size of its art; the collider
  // covers the art.
  host::Vector2 size{1.0f, 1.4f};
  // Art that is absent or has no usable size keeps the default of 1 by 1.4, so neither this
  // division nor the scale below divides by zero.
  if (art.sprite && art.sprite->pixelsPerUnit > 0 && art.sprite->rect.height > 0) {
    size = {art.sprite->rect.width / art.sprite->pixelsPerUnit, art.sprite->rect.height / art.sprite->pixelsPerUnit};
  }
  // Art of 500 by 700 pixels at 100 per unit is 5 by 7 units, so the scale is 5 / 7, about 0.71.
  // The collider takes the unscaled size, because the object's scale applies to it as well.
  const float scale = kPackHeight / size.y;
  object.transform().SetLocalScale({scale, scale, 1});
  object.Add<host::BoxCollider2D>().SetSize(size);
  auto& view = object.Add<CardPackView>();
  auto& animator = object.Add<host::Animator>();
  animator.SetController(PackAnimation());
  view._packAnimator = &animator;
  auto& director = object.Add<host::TimelinePlayer>();
  director.SetTimeline(OpeningTimeline());
  view._playableDirector = &director;
  view._tapParticles = &Particles("TapParticles", object, layer, 2);
  view._cardParticles = &Particles("CardParticles", object, layer, 6);
  // Packs start inactive; Show switches the chosen one on.
  object.SetActive(false);
  return view;
}

}  // namespace

void BuildCardPackOpeningScene() {
  const int layer = host::LayerMask::NameToLayer("CardPackSequence");
  host::GameObject& root = host::GameObject::Create("CardPackOpeningSequence");
  root.SetLayer(layer);
  root.transform().SetPosition(kScenePosition);
  auto& renderer = root.Add<CardPackOpeningSequenceRenderer>();
  host::GameObject& cameraObject = host::GameObject::Create("Camera", &root);
  cameraObject.transform().SetLocalPosition({0, 0, -10});
  auto& camera = cameraObject.Add<host::Camera>();
  camera.orthographicSize = 5;
  // The camera draws this layer alone, so every object of a pack, its particles included, has to
  // be put on it. All five packs stand at the same place, which works because one is active at a
  // time.
  camera.cullingMask = host::LayerMask::Nothing().With(layer);
  renderer._camera = &camera;
  renderer._freePackView = &BuildPack("FreePack", CardPackType::Free, root, layer);
  renderer._basicPackView = &BuildPack("BasicPack", CardPackType::Basic, root, layer);
  renderer._explorePackView = &BuildPack("ExplorePack", CardPackType::Explore, root, layer);
  renderer._wildPackView = &BuildPack("WildPack", CardPackType::Wild, root, layer);
  renderer._challengePackView = &BuildPack("ChallengePack", CardPackType::Challenge, root, layer);
}

}  // namespace fernwake::views
