/*
 * Shows the island's weather by fading between state views, one picked at random by weight after
 * another. The manager view picks an index and hands it to the weather manager with a start time
 * and a duration; the manager's change event then makes the old state fade out and the new one
 * fade in, and its expiry event starts the next pick. A state drives its parts, which combine a
 * fade, a looping movement and particles, as routines on game time. The last part of the code
 * builds a weather of clear sky, clouds and rain, found by its template name.
 */
#include "views/walkers/weather_views.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "foundation/routines/clock_waits.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/math/random.h"
#include "host/render/sprite_renderer.h"
#include "host/render/texture.h"
#include "ui/tweening/tracks.h"

namespace fernwake::views {

namespace {

constexpr const char* kPrefix = "[WeatherManagerView] ";

// Waits, testing every frame, until every part may hide.
class WaitForPartsToHide final : public host::WaitObject {
 public:
  explicit WaitForPartsToHide(std::vector<host::Ref<WeatherStateComponentView>> parts) : _parts(std::move(parts)) {}
  bool KeepWaiting() override {
    // A part whose reference is null does not hold up the wait.
    for (const auto& part : _parts)
      if (const WeatherStateComponentView* view = part.get(); view != nullptr && !view->CanHide()) return true;
    return false;
  }

 private:
  std::vector<host::Ref<WeatherStateComponentView>> _parts;
};

}  // namespace

// ---------------------------------------------------------------- WeatherStateComponentView

float WeatherStateComponentView::AnimationTime() const {
  // A part without a fade counts as 0, so it does not lengthen its state's fade.
  const ui::tweening::Tweener* fade = _parts.fadeTweener.get();
  return fade != nullptr ? fade->AnimationTime() : 0.0f;
}

// Particles live on after emission stops, so a part that rains may hide only once the last drop is
// gone.
bool WeatherStateComponentView::CanHide() const {
  const host::ParticleSystem* particles = _parts.particles.get();
  return particles == nullptr || particles->particleCount() == 0;
}

// The loop rests during the fade; Show starts it when the state's enter routine ends.
void WeatherStateComponentView::FadeIn(float offset) {
  if (ui::tweening::Tweener* loop = _parts.loopTweener.get()) loop->StopIfPlaying();
  if (ui::tweening::Tweener* fade = _parts.fadeTweener.get()) {
    fade->StopAndReset(false);
    // The offset is the state's, and a part may fade faster: at offset 4.5 a part with a 4 s fade
    // is set to 4, its end.
    fade->Play(false, std::clamp(offset, 0.0f, fade->AnimationTime()));
  }
  if (host::ParticleSystem* particles = _parts.particles.get(); particles != nullptr && !particles->isPlaying())
    particles->Play();
}

// Uses the same tweener as FadeIn, played with true instead of false. The particles are stopped
// but not cleared, so drops in the air can finish.
void WeatherStateComponentView::FadeOut(float offset) {
  if (ui::tweening::Tweener* loop = _parts.loopTweener.get()) loop->StopIfPlaying();
  if (ui::tweening::Tweener* fade = _parts.fadeTweener.get()) {
    fade->StopAndReset(false);
    fade->Play(true, std::clamp(offset, 0.0f, fade->AnimationTime()));
  }
  if (host::ParticleSystem* particles = _parts.particles.get()) particles->Stop();
}

// Also runs at the end of a fade in, when the particles already play; the playing checks keep them
// and the loop from being started again.
void WeatherStateComponentView::Show() {
  if (ui::tweening::Tweener* fade = _parts.fadeTweener.get()) fade->StopAndReset(true);
  if (ui::tweening::Tweener* loop = _parts.loopTweener.get(); loop != nullptr && !loop->IsPlaying()) loop->Play();
  if (host::ParticleSystem* particles = _parts.particles.get(); particles != nullptr && !particles->isPlaying())
    particles->Play();
}

void WeatherStateComponentView::Hide() {
  if (ui::tweening::Tweener* loop = _parts.loopTweener.get()) loop->StopIfPlaying();
  if (ui::tweening::Tweener* fade = _parts.fadeTweener.get()) fade->StopAndReset(false);
  if (host::ParticleSystem* particles = _parts.particles.get()) {
    particles->Stop();
    // Unlike FadeOut, this removes the living particles too, so CanHide holds at once and no old
    // drops show at the next entry.
    particles->Clear();
  }
}

// ---------------------------------------------------------------- WeatherStateView

void WeatherStateView::Initialize(const foundation::Timing& timing) {
  _timing = &timing;
  // The state's fade lasts as long as its slowest part: fades of 4, 5 and 4.5 s give 5. Null parts
  // are passed over.
  _longestFadeDuration = 0;
  for (const auto& part : _settings.parts)
    if (const WeatherStateComponentView* view = part.get())
      _longestFadeDuration = std::max(_longestFadeDuration, static_cast<double>(view->AnimationTime()));
  // States start hidden and inactive, whatever the template left switched on.
  ExitImmediately();
}

// Draws a new length at each call, so a caller that needs one value must keep it.
float WeatherStateView::GetDuration() const { return host::Random::Range(_settings.minDuration, _settings.maxDuration); }

bool WeatherStateView::IsFading() const {
  // A finished routine stays in its optional until the next StopFades, so having a value is not
  // enough to count as fading.
  return (_enterRoutine && IsRunningRoutine(*_enterRoutine)) || (_exitRoutine && IsRunningRoutine(*_exitRoutine));
}

// Runs before a new fade starts, so an enter and an exit routine do not work on the same parts at
// once. Without it, an old exit could deactivate a state that was just entered.
void WeatherStateView::StopFades() {
  if (_enterRoutine) StopRoutine(*_enterRoutine);
  if (_exitRoutine) StopRoutine(*_exitRoutine);
  _enterRoutine.reset();
  _exitRoutine.reset();
}

void WeatherStateView::EnterWithFade(double startTime) {
  // Leaving a state deactivates its object, so it must be active again before the check below. If
  // it still is not, for example under an inactive parent, the state is shown without a fade.
  gameObject().SetActive(true);
  StopFades();
  if (!isActiveAndEnabled()) {
    EnterImmediately();
    return;
  }
  _enterRoutine = EnterRoutine(startTime);
  StartRoutine(*_enterRoutine);
}

void WeatherStateView::ExitWithFade() {
  StopFades();
  if (!isActiveAndEnabled()) {
    ExitImmediately();
    return;
  }
  _exitRoutine = ExitRoutine();
  StartRoutine(*_exitRoutine);
}

// Also the last step of EnterRoutine, so it does not stop the fades itself.
void WeatherStateView::EnterImmediately() {
  gameObject().SetActive(true);
  for (const auto& part : _settings.parts)
    if (WeatherStateComponentView* view = part.get()) view->Show();
}

void WeatherStateView::ExitImmediately() {
  // Parts are hidden before the object goes inactive, which leaves them reset for the next entry.
  for (const auto& part : _settings.parts)
    if (WeatherStateComponentView* view = part.get()) view->Hide();
  gameObject().SetActive(false);
}

host::Routine WeatherStateView::EnterRoutine(double startTime) {
  // With a start at 100 and a longest fade of 5, entering at 102 starts the parts 2 s into their
  // fades and waits the remaining 3 s. Entering at 105 or later skips the fade.
  const double now = _timing->GameTime();
  const double end = startTime + _longestFadeDuration;
  if (now < end) {
    // As far into the fade as the state has run (a state started long ago would otherwise enter
    // fully faded in, however recently it began).
    const float offset = static_cast<float>(std::clamp(now - startTime, 0.0, _longestFadeDuration));
    for (const auto& part : _settings.parts)
      if (WeatherStateComponentView* view = part.get()) view->FadeIn(offset);
    // Waits for the slowest part, so the loops of all parts start together in EnterImmediately.
    co_yield std::make_shared<foundation::WaitForGameTimeSeconds>(*_timing, end - now);
  }
  EnterImmediately();
}

host::Routine WeatherStateView::ExitRoutine() {
  for (const auto& part : _settings.parts)
    if (WeatherStateComponentView* view = part.get()) view->FadeOut(0);
  co_yield std::make_shared<foundation::WaitForGameTimeSeconds>(*_timing, _longestFadeDuration);
  // The fade time says nothing about particles. Without this second wait, ExitImmediately would
  // clear drops that are still falling.
  co_yield std::make_shared<WaitForPartsToHide>(_settings.parts);
  ExitImmediately();
}

// ---------------------------------------------------------------- WeatherManagerView

void WeatherManagerView::Initialize(walkers::WeatherManager& weatherManager, const foundation::Timing& timing) {
  // A repeated call must not leave subscriptions to the former manager, nor add the states to the
  // weights twice.
  _enabledSubscription.Reset();
  _changedSubscription.Reset();
  _expiredSubscription.Reset();
  _weatherManager = &weatherManager;
  _timing = &timing;
  _currentStateView = nullptr;
  _weightedStates.Clear();
  for (size_t i = 0; i < _states.size(); ++i) {
    WeatherStateView* state = _states[i].get();
    if (state == nullptr) continue;
    // The entry is the position in _states, not a count of usable states: with the second state
    // null, the third still gets 2. That is the index SetState receives and OnStateChanged looks
    // up.
    _weightedStates.Add(static_cast<int32_t>(i), state->Weight());
    state->Initialize(timing);
  }
  _enabledSubscription = host::EventSubscription<bool>(weatherManager.IsEnabledChangedEvent,
                                                       {this, &WeatherManagerView::OnEnabledChanged});
  _changedSubscription = host::EventSubscription<int32_t>(weatherManager.StateChangedEvent,
                                                          {this, &WeatherManagerView::OnStateChanged});
  _expiredSubscription = host::EventSubscription<>(weatherManager.StateExpiredEvent,
                                                   {this, &WeatherManagerView::OnStateExpired});
  // The events tell of later changes, so the manager's present situation is taken up here: nothing
  // while disabled, a new pick if the state has expired, otherwise the running state from its own
  // start time.
  if (!weatherManager.IsEnabled()) return;
  if (weatherManager.IsStateExpired()) {
    OnStateExpired();
  } else {
    OnStateChanged(weatherManager.CurrentStateIndex());
  }
}

void WeatherManagerView::OnEnabledChanged(bool enabled) {
  if (enabled) {
    ChooseNextState();
  } else {
    // Disabling fades the current state out; the pick that follows in OnStateExpired returns early
    // while the manager is not enabled.
    OnStateExpired();
  }
}

void WeatherManagerView::OnStateExpired() {
  if (WeatherStateView* current = _currentStateView.get()) current->ExitWithFade();
  // Cleared before the next pick, so OnStateChanged does not exit the same view a second time and
  // restart its fade out. If the same state is picked again, EnterWithFade stops the exit and
  // fades it back in.
  _currentStateView = nullptr;
  ChooseNextState();
}

void WeatherManagerView::ChooseNextState() {
  if (_weatherManager == nullptr || !_weatherManager->IsEnabled() || _weightedStates.Count() == 0) return;
  const int32_t index = _weightedStates.PickRandom();
  // PickRandom gives an index into _states, and that view may be null by now, so it is checked
  // again before use.
  if (index < 0 || static_cast<size_t>(index) >= _states.size() || _states[static_cast<size_t>(index)] == nullptr) return;
  const double duration = _states[static_cast<size_t>(index)]->GetDuration();
  // The view is not switched here; that happens in OnStateChanged, so a picked state and one
  // already running take the same path.
  _weatherManager->SetState(index, _timing->GameTime(), duration);
}

void WeatherManagerView::OnStateChanged(int32_t index) {
  if (_weatherManager == nullptr) return;
  if (index < 0 || static_cast<size_t>(index) >= _states.size() || _states[static_cast<size_t>(index)] == nullptr) {
    // A saved state of another island view's list: this view has no such state.
    host::EngineLog::Error(std::string(kPrefix) + "No weather state " + std::to_string(index) + " of " +
                           std::to_string(_states.size()) + ": a new one is chosen");
    // Ends the unknown state through the normal path; the next index then comes from this view's
    // own weights.
    OnStateExpired();
    return;
  }
  WeatherStateView* next = _states[static_cast<size_t>(index)].get();
  // When the running state is reported again it is not faded out first, just entered anew with the
  // manager's start time.
  if (WeatherStateView* current = _currentStateView.get(); current != nullptr && current != next) current->ExitWithFade();
  _currentStateView = next;
  host::EngineLog::Log(std::string(kPrefix) + "Weather state " + next->gameObject().name + " for " +
                       std::to_string(static_cast<int64_t>(std::lround(_weatherManager->StateDuration()))) + " s");
  next->EnterWithFade(_weatherManager->StateStartTime());
}

void WeatherManagerView::OnDestroy() {
  _enabledSubscription.Reset();
  _changedSubscription.Reset();
  _expiredSubscription.Reset();
  _weatherManager = nullptr;
}

// ---------------------------------------------------------------- the stand-in weather

namespace {

// A soft white blob of the size in texture pixels (one scene unit each), its pivot at its centre.
std::shared_ptr<host::Sprite> BlobSprite(const char* name, int w, int h, host::Color32 colour) {
  std::vector<host::Color32> pixels(static_cast<size_t>(w) * static_cast<size_t>(h), host::Color32{0, 0, 0, 0});
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Measured at the pixel's centre and scaled to the half width, so both sides match: for a
      // width of 256, the first pixel is at about -0.996 and the last at 0.996.
      const float nx = (static_cast<float>(x) + 0.5f - static_cast<float>(w) / 2) / (static_cast<float>(w) / 2);
      const float ny = (static_cast<float>(y) + 0.5f - static_cast<float>(h) / 2) / (static_cast<float>(h) / 2);
      const float d = nx * nx + ny * ny;
      // Outside the ellipse the pixel keeps the transparent fill.
      if (d > 1) continue;
      host::Color32 c = colour;
      c.a = static_cast<uint8_t>(static_cast<float>(colour.a) * (1.0f - d * d));
      pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] = c;
    }
  }
  auto texture = std::make_shared<host::Texture>(w, h, host::TextureFormat::RGBA32, false);
  texture->wrapMode = host::TextureWrapMode::Clamp;
  texture->SetPixels(std::move(pixels));
  texture->Apply(false, false);
  auto sprite = host::Sprite::Create(texture, host::Rect{0, 0, static_cast<float>(w), static_cast<float>(h)},
                                     host::Vector2{0.5f, 0.5f}, 1.0f);
  sprite->name = name;
  return sprite;
}

// Over everything of the island.
constexpr int kWeatherSortingOrder = 30000;
// Around Island01's park entrance (grid point (81, 112)), where the player plays first.
constexpr float kParkX = -1550;
constexpr float kParkY = -4825;

using namespace ui::tweening;

// Builds a sprite with its fade from 0 to the given alpha. The track has to exist before the
// tweener that refers to it, and both before the component view that gets the tweeners.
WeatherStateComponentView& SpritePart(host::GameObject& state, const char* name, const std::shared_ptr<host::Sprite>& sprite,
                                      host::Vector3 position, float scale, float alpha, float fade, float drift) {
  host::GameObject& object = host::GameObject::Create(name, &state);
  object.transform().SetLocalPosition(position);
  object.transform().SetLocalScale({scale, scale, 1});
  auto& renderer = object.Add<host::SpriteRendererComponent>();
  renderer.sprite = sprite;
  renderer.sortingOrder = kWeatherSortingOrder;
  // Invisible until a fade or Show raises the alpha.
  renderer.color.a = 0;
  auto& fadeTrack = object.Add<SpriteRendererAlphaTweenerTrack>(
      SpriteRendererAlphaTweenerTrack::Settings{.component = &renderer, .from = 0, .to = alpha, .timing = {.duration = fade}});
  auto& fadeTweener = object.Add<Tweener>(TweenerSettings{.deltaTimeType = foundation::DeltaTimeType::Game,
                                                           .tracks = {host::Ref<TweenerTrackBase>(&fadeTrack)}});
  WeatherStateComponentViewParts parts{&fadeTweener, {}, {}};
  // A drift moves the sprite from that far left of its place to that far right: Cloud0 at x -2450
  // with drift 300 goes from -2750 to -2150 in 40 s. With drift 0 there is no loop tweener and the
  // sprite stands still.
  if (drift != 0) {
    auto& driftTrack = object.Add<TransformLocalPositionXTweenerTrack>(TransformLocalPositionXTweenerTrack::Settings{
        .component = &object.transform(), .from = position.x - drift, .to = position.x + drift, .timing = {.duration = 40}});
    parts.loopTweener = &object.Add<Tweener>(TweenerSettings{.loop = true, .deltaTimeType = foundation::DeltaTimeType::Game,
                                                              .tracks = {host::Ref<TweenerTrackBase>(&driftTrack)}});
  }
  return object.Add<WeatherStateComponentView>(parts);
}

// Has no tweeners, so its fade time is 0: rain comes with the first drops and goes when the last
// one dies.
WeatherStateComponentView& RainPart(host::GameObject& state, const char* name, host::Vector3 position) {
  host::GameObject& object = host::GameObject::Create(name, &state);
  object.transform().SetLocalPosition(position);
  auto& particles = object.Add<host::ParticleSystem>();
  particles.main.loop = true;
  particles.main.duration = 5;
  particles.main.startLifetime = 1.5f;
  // The sign turns the drops against the emission direction; in its 1.5 s of life a drop covers
  // 1350 units.
  particles.main.startSpeed = -900;
  particles.main.startSize = 6;
  particles.main.startColor = host::Color{0.7f, 0.8f, 1.0f, 0.8f};
  // At 40 a second and 1.5 s of life, about 60 drops are alive at a time in a part.
  particles.emission.rateOverTime = 40;
  particles.randomSeed = 7;
  // One above the sprites, so the drops are drawn over the gloom.
  object.Add<host::ParticleSystemRenderer>().sortingOrder = kWeatherSortingOrder + 1;
  return object.Add<WeatherStateComponentView>(WeatherStateComponentViewParts{{}, {}, &particles});
}

WeatherManagerView& BuildStandInWeather() {
  host::GameObject& root = host::GameObject::Create("Weather");
  const auto cloud = BlobSprite("WeatherCloud", 256, 128, host::Color32{255, 255, 255, 255});
  const auto gloom = BlobSprite("WeatherGloom", 128, 64, host::Color32{40, 50, 80, 255});

  host::GameObject& clear = host::GameObject::Create("Clear", &root);
  // Without parts the longest fade is 0, so this state enters at once and its exit has nothing to
  // wait for.
  auto& clearState = clear.Add<WeatherStateView>(WeatherStateViewSettings{{}, 90, 240, 3});

  host::GameObject& clouds = host::GameObject::Create("Clouds", &root);
  std::vector<host::Ref<WeatherStateComponentView>> cloudParts;
  cloudParts.emplace_back(&SpritePart(clouds, "Cloud0", cloud, {kParkX - 900, kParkY + 500, 0}, 3, 0.35f, 4, 300));
  cloudParts.emplace_back(&SpritePart(clouds, "Cloud1", cloud, {kParkX + 1000, kParkY - 200, 0}, 4, 0.3f, 5, 400));
  cloudParts.emplace_back(&SpritePart(clouds, "Cloud2", cloud, {kParkX - 200, kParkY - 900, 0}, 3.5f, 0.3f, 4.5f, 350));
  auto& cloudState = clouds.Add<WeatherStateView>(WeatherStateViewSettings{std::move(cloudParts), 60, 150, 2});

  host::GameObject& rain = host::GameObject::Create("Rain", &root);
  std::vector<host::Ref<WeatherStateComponentView>> rainParts;
  // The 128 by 64 blob at scale 60 covers 7680 by 3840 units, and with drift 0 it stays over the
  // park.
  rainParts.emplace_back(&SpritePart(rain, "Gloom", gloom, {kParkX, kParkY, 0}, 60, 0.2f, 3, 0));
  for (int i = 0; i < 5; ++i) {
    const std::string name = "Drops" + std::to_string(i);
    // Spreads the five parts 800 units apart around the park: x runs from -3150 through -1550, the
    // park itself, to 50.
    rainParts.emplace_back(&RainPart(rain, name.c_str(), {kParkX - 1600.0f + 800.0f * static_cast<float>(i), kParkY + 900, 0}));
  }
  auto& rainState = rain.Add<WeatherStateView>(WeatherStateViewSettings{std::move(rainParts), 40, 100, 1});

  // The order sets the indices the weather manager keeps: 0 clear, 1 clouds, 2 rain. Reordering
  // would make an index kept from before show a different weather.
  return root.Add<WeatherManagerView>(
      std::vector<host::Ref<WeatherStateView>>{&clearState, &cloudState, &rainState});
}

}  // namespace

const host::Template<WeatherManagerView>* WeatherViewTemplates::Find(const std::string& name) {
  // Made at the first call and kept until the program ends, so the returned pointer stays valid.
  // An unknown name is logged and gives null, which callers must handle.
  static const host::Template<WeatherManagerView> standIn(StandInName, BuildStandInWeather);
  if (name == StandInName) return &standIn;
  host::EngineLog::Error(std::string(kPrefix) + "No weather view template named '" + name + "' in this build");
  return nullptr;
}

}  // namespace fernwake::views
