/*
 * Turns a currency and its earner into a flyer on the UI. OnCreate moves the authored templates
 * into a table by currency type, which every spawn then reads. PlayAnimation looks for the
 * earner's registered source, CreateFlyingCurrency makes the flyer, and ConvertPosition turns the
 * source's position into one the UI can use. A burst repeats PlayAnimation with a wait after each
 * flyer. Initialize supplies the clock, the islands view and the camera that these steps need.
 */
#include "ui/flying/currency_animation_spawner.h"

#include <algorithm>
#include <memory>
#include <string>

#include "economy/state/game_state.h"
#include "foundation/routines/clock_waits.h"
#include "foundation/text/enum_extensions.h"
#include "host/core/game_object.h"
#include "host/core/log.h"

namespace fernwake::ui {

namespace {

// The spacing of a burst's flyers as written (0.1 s), not the float's nearest double, so that a
// clock moving in tenths releases a flyer every tenth.
constexpr double kBurstDelay = 0.1;
// Stops the build if the shared float constant is changed without this one.
static_assert(static_cast<float>(kBurstDelay) == economy::FlyingCurrenciesData::DelayBetweenSameSourceFlyingCurrencies);

void LogNoTemplate(foundation::CurrencyType type) {
  host::EngineLog::Error("No FlyingCurrencyTemplate for CurrencyType: " + foundation::EnumExtensions::EnumName(type));
}

}  // namespace

void CurrencyAnimationSpawner::OnCreate() {
  SingletonComponent::OnCreate();
  for (FlyingCurrencyTemplate& pair : _flyingCurrencyTemplates) {
    // When two pairs have the same type, the later one replaces the earlier. The key is still
    // valid beside the move, since moving a pair leaves its enum value as it was. The list is
    // emptied afterwards because its templates have moved out.
    _templateLookupTable.insert_or_assign(pair._currencyType, TemplateEntry{std::move(pair), std::nullopt});
  }
  _flyingCurrencyTemplates.clear();
  _flyingCurrencyTemplates.shrink_to_fit();
}

// A source that unregisters after this finds no entry and returns quietly.
void CurrencyAnimationSpawner::OnDestroy() {
  _animationSources.clear();
  _sourceOrder.clear();
  SingletonComponent::OnDestroy();
}

void CurrencyAnimationSpawner::Initialize(const foundation::Timing& timing, IIslandsManagerView* islandsManagerView,
                                          host::Camera* uiCamera) {
  _timing = &timing;
  _islandsManagerView = islandsManagerView;
  _uiCamera = uiCamera;
}

void CurrencyAnimationSpawner::RegisterCurrencySource(CurrencyAnimationSource& source) {
  if (auto found = _sourceOrder.find(&source); found != _sourceOrder.end()) {
    auto entry = _animationSources.find(found->second);
    // The reference tells a live source from a destroyed one whose address has been used again.
    // Only a live one counts as a duplicate.
    if (entry != _animationSources.end() && entry->second) {
      host::EngineLog::Warning("CurrencyAnimationSource '" + source.gameObject().name + "' already registered.");
      return;
    }
    // A source destroyed without unregistering left its address behind: the new one takes a new place.
    if (entry != _animationSources.end()) _animationSources.erase(entry);
    _sourceOrder.erase(found);
  }
  // Numbers only grow and are not reused, so walking the ordered map gives registration order. A
  // source that unregisters and comes back goes to the end.
  const uint64_t order = _nextSourceOrder++;
  _animationSources.emplace(order, host::Ref<CurrencyAnimationSource>(&source));
  _sourceOrder.emplace(&source, order);
}

// Both maps are changed together; an entry left in one would make a later registration at the same
// address look like a leftover.
void CurrencyAnimationSpawner::UnregisterCurrencySource(CurrencyAnimationSource& source) {
  auto found = _sourceOrder.find(&source);
  if (found == _sourceOrder.end()) return;
  _animationSources.erase(found->second);
  _sourceOrder.erase(found);
}

FlyingCurrency* CurrencyAnimationSpawner::PlayAnimation(const app::Currency& currency, const void* earnSource,
                                                        float multiplier, int32_t index,
                                                        const CurrencyAnimationTargets& targets) {
  CurrencyAnimationSource* source = nullptr;
  // The earner is only compared by address and not dereferenced. A null earner skips the search,
  // so it cannot match a source that stands for nothing.
  if (earnSource != nullptr) {
    for (const auto& [order, registered] : _animationSources) {
      CurrencyAnimationSource* s = registered.get();
      if (s != nullptr && s->AnimationSource() == earnSource) {
        source = s;
        break;
      }
    }
  }
  if (source != nullptr) {
    return CreateFlyingCurrency(currency, source->PositionType(), source->Position(), multiplier, index, targets);
  }
  // The spawner's own position needs no conversion, hence the raw type.
  return CreateFlyingCurrency(currency, CurrencyAnimPositionType::RawPosition, OwnPosition(), multiplier, index,
                              targets);
}

FlyingCurrency* CurrencyAnimationSpawner::CreateFlyingCurrency(const app::Currency& currency,
                                                               CurrencyAnimPositionType positionType,
                                                               host::Vector3 position, float multiplier,
                                                               int32_t index, const CurrencyAnimationTargets& targets) {
  const foundation::CurrencyType type = currency.ToCurrencyType();
  auto it = _templateLookupTable.find(type);
  // A type listed with a null template counts as having none.
  if (it == _templateLookupTable.end() || !it->second.pair._template) {
    LogNoTemplate(type);
    return nullptr;
  }
  const TemplateEntry& entry = it->second;
  FlyingCurrency& flyer = host::Instantiate(*entry.pair._template, &gameObject());
  flyer.gameObject().SetActive(true);
  // Tests whether UpdateTemplate has been called for the type, not what its list holds. The
  // sprites go in before the flight starts.
  if (entry.sprites) flyer.ReplaceSprites(*entry.sprites);
  flyer.PlayAnimation(currency, ConvertPosition(positionType, position), multiplier, index, targets);
  return &flyer;
}

// Each case that cannot convert falls back to the spawner's position, so a flyer is made in any
// case. The breaks lead to the missing camera error at the end.
host::Vector3 CurrencyAnimationSpawner::ConvertPosition(CurrencyAnimPositionType positionType,
                                                        host::Vector3 position) const {
  switch (positionType) {
    case CurrencyAnimPositionType::RawPosition:
      return position;
    case CurrencyAnimPositionType::ScreenPosition:
      if (host::Camera* camera = _uiCamera.get()) return camera->ScreenToWorldPoint(position);
      break;
    case CurrencyAnimPositionType::WorldPosition: {
      IIslandsManagerView* islands = _islandsManagerView.get();
      IBaseIslandView* island = islands != nullptr ? islands->CurrentIslandView() : nullptr;
      if (island == nullptr) {
        host::EngineLog::Warning(
            "There is no island loaded. This is necessary for an animated currency to play from a world position.");
        return OwnPosition();
      }
      if (host::Camera* camera = _uiCamera.get()) {
        // Two steps: the island view turns its world point into a screen point, and the UI camera
        // turns that into a world point of the UI. Setting z to 0 drops the depth that comes out
        // of this.
        host::Vector3 world = camera->ScreenToWorldPoint(island->WorldToScreenPoint(position));
        world.z = 0;
        return world;
      }
      break;
    }
    default:
      host::EngineLog::Warning("Did you forget to cover a case in the CurrencyAnimator? - Missing case: '" +
                               foundation::EnumExtensions::EnumName(positionType) + "'");
      return OwnPosition();
  }
  host::EngineLog::Error("[CurrencyAnimationSpawner] There is no UI camera to place a flyer from a " +
                         foundation::EnumExtensions::EnumName(positionType) + "; it starts at the spawner.");
  return OwnPosition();
}

host::Vector3 CurrencyAnimationSpawner::OwnPosition() const { return gameObject().transform().position(); }

host::Routine CurrencyAnimationSpawner::SpawnFlyingCurrencyRoutine(const app::Currency& currency, int32_t amount,
                                                                   const void* earnSource, float multiplier,
                                                                   const CurrencyAnimationTargets& targets) {
  // The routine outlives this call, so BurstRoutine takes its arguments by value; references would
  // point at objects the caller may have ended. It is static and holds a reference that turns
  // null, instead of a bare this.
  return BurstRoutine(host::Ref<CurrencyAnimationSpawner>(this), currency, amount, earnSource, multiplier, targets);
}

host::Routine CurrencyAnimationSpawner::BurstRoutine(host::Ref<CurrencyAnimationSpawner> spawner,
                                                     app::Currency currency, int32_t amount, const void* earnSource,
                                                     float multiplier, CurrencyAnimationTargets targets) {
  for (int32_t j = 0; j < amount; ++j) {
    CurrencyAnimationSpawner* self = spawner.get();
    if (self == nullptr) co_return;
    // A burst of 3 for an amount of 50 sends 0, 0 and 50, so the sum is carried once, by the last
    // flyer. With an amount of 0 or less the loop does not run and nothing is sent.
    const app::Currency carried = j == amount - 1 ? currency : app::Currency(currency.Name(), 0);
    self->PlayAnimation(carried, earnSource, multiplier, j, targets);
    // Read again because the call above may have led to the spawner's destruction. The check at
    // the top of the loop does the same after each wait.
    self = spawner.get();
    if (self == nullptr) co_return;
    if (self->_timing != nullptr) {
      co_yield std::make_shared<foundation::WaitForGameTimeSeconds>(*self->_timing, kBurstDelay);
    } else {
      // Logged with the first flyer only, so a long burst gives one error.
      if (j == 0) {
        host::EngineLog::Error(
            "[CurrencyAnimationSpawner] Initialize was not called: a burst is spaced on the engine's clock.");
      }
      co_yield host::Seconds{kBurstDelay};
    }
  }
}

// The same test as in CreateFlyingCurrency, so callers can ask beforehand without causing its
// error log.
bool CurrencyAnimationSpawner::CurrencyHasFlyingCurrency(const app::Currency& currency) const {
  auto it = _templateLookupTable.find(currency.ToCurrencyType());
  return it != _templateLookupTable.end() && it->second.pair._template != nullptr;
}

// Works on the table that OnCreate fills. A type without an entry is logged and its sprites are
// dropped; a second call for a type replaces the first list.
void CurrencyAnimationSpawner::UpdateTemplate(foundation::CurrencyType currencyType,
                                              foundation::SharedSpriteList sprites) {
  auto it = _templateLookupTable.find(currencyType);
  if (it == _templateLookupTable.end()) {
    LogNoTemplate(currencyType);
    return;
  }
  it->second.sprites = std::move(sprites);
}

}  // namespace fernwake::ui
