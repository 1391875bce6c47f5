#pragma once
// Where flying currencies start and land. A CurrencyAnimationSource sits on anything money can come
// from and stands for one object (its AnimationSource, compared by address only); a
// CurrencyAnimationTarget sits on the element a flyer aims at and tells its listeners (HUD bars,
// popup bars, level views) when a flyer starts and lands. Finders tell the currency animator which
// target a currency flies to; building finders do the same for a building that flies back.
//
// Listeners and finders are held through InterfaceRef: one destroyed while registered, or while a
// flyer is in the air, is skipped and never called.

#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/ui/rect_transform.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/buildings.h"

namespace fernwake::ui {

class FlyingCurrency;

// How a source's position is to be read.
enum class CurrencyAnimPositionType : int32_t {
  RawPosition = 0,     // already a position of the UI
  ScreenPosition = 1,  // screen pixels
  WorldPosition = 2,   // a position in the island world
};

class CurrencyAnimationSource : public host::Behaviour {
 public:
  explicit CurrencyAnimationSource(CurrencyAnimPositionType positionType = CurrencyAnimPositionType::RawPosition)
      : _positionType(positionType) {}

  // Authored.
  CurrencyAnimPositionType _positionType;

  // Stands for `animationSource` from now on and registers with the spawner.
  void Initialize(const void* animationSource);
  // Forgets the object and unregisters (when the spawner still exists).
  void Deinitialize();

  CurrencyAnimPositionType PositionType() const { return _positionType; }
  const void* AnimationSource() const { return _animationSource; }
  // Its own world position.
  host::Vector3 Position() const;

 protected:
  void OnDestroy() override;

 private:
  const void* _animationSource = nullptr;
};

// A listener of a target, in slot order.
class ICurrencyAnimationTarget {
 public:
  virtual ~ICurrencyAnimationTarget() = default;
  virtual void FlyingCurrencyStartedPlaying(FlyingCurrency& flyingCurrency) = 0;
  // `flyingCurrency` is none when the gain is applied at once, without a flight.
  virtual void FlyingCurrencyFinishedPlaying(FlyingCurrency* flyingCurrency, const app::Currency& currency,
                                             bool animateHudElement) = 0;
};

class CurrencyAnimationTarget : public host::Behaviour {
 public:
  CurrencyAnimationTarget() = default;
  explicit CurrencyAnimationTarget(host::Ref<host::RectTransform> destination) : _destination(std::move(destination)) {}

  // Authored: the element the flyers aim at.
  host::Ref<host::RectTransform> _destination;

  void AddTarget(ICurrencyAnimationTarget& target) { _targets.emplace_back(&target); }
  // The listeners still alive, in the order they were added.
  std::vector<ICurrencyAnimationTarget*> Targets() const;
  const host::Ref<host::RectTransform>& Destination() const { return _destination; }

 protected:
  void OnDestroy() override { _targets.clear(); }

 private:
  std::vector<InterfaceRef<ICurrencyAnimationTarget>> _targets;
};

using CurrencyAnimationTargets = std::vector<host::Ref<CurrencyAnimationTarget>>;

// Operations in slot order.
class ICurrencyAnimatorTargetFinder {
 public:
  virtual ~ICurrencyAnimatorTargetFinder() = default;
  virtual int32_t Priority() const = 0;
  virtual bool IsActive() const = 0;
  // None when this finder does not answer for the currency.
  virtual CurrencyAnimationTarget* FindCurrencyAnimationTarget(const app::Currency& currency) = 0;
};

// The component base of the finders: inactive until activated.
class CurrencyAnimatorTargetFinderBase : public host::Behaviour, public ICurrencyAnimatorTargetFinder {
 public:
  bool IsActive() const override { return _isActive; }
  void Activate() { _isActive = true; }
  void Deactivate() { _isActive = false; }
  // Registers with the currency animator of the scene.
  void Initialize();

 private:
  bool _isActive = false;
};

// An authored pair that finders use to map currency types to targets.
struct SerializedCurrencyAnimationTarget {
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Unknown;
  host::Ref<ui::CurrencyAnimationTarget> _currencyAnimationTarget;

  foundation::CurrencyType CurrencyType() const { return _currencyType; }
  ui::CurrencyAnimationTarget* CurrencyAnimationTarget() const { return _currencyAnimationTarget.get(); }
};

class IBuildingCurrencyAnimatorTargetFinder {
 public:
  virtual ~IBuildingCurrencyAnimatorTargetFinder() = default;
  virtual CurrencyAnimationTarget* FindCurrencyAnimationTarget(BuildingAnimationSource buildingSource) = 0;
};

struct SerializedBuildingCurrencyAnimationTarget {
  BuildingAnimationSource _buildingSource = BuildingAnimationSource::Shop;
  host::Ref<ui::CurrencyAnimationTarget> _currencyAnimationTarget;

  BuildingAnimationSource BuildingSource() const { return _buildingSource; }
  ui::CurrencyAnimationTarget* CurrencyAnimationTarget() const { return _currencyAnimationTarget.get(); }
};

}  // namespace fernwake::ui

namespace fernwake::foundation {
template <>
struct EnumInfo<ui::CurrencyAnimPositionType> {
  using E = ui::CurrencyAnimPositionType;
  static constexpr bool IsFlags = false;
  static constexpr std::pair<std::string_view, E> Values[] = {
      {"RawPosition", E::RawPosition}, {"ScreenPosition", E::ScreenPosition}, {"WorldPosition", E::WorldPosition}};
};
}  // namespace fernwake::foundation
