#pragma once
// Makes the flyers: one authored template per currency type, started from the registered source
// that stands for the earner (else from the spawner itself), its position converted into the UI
// by the source's position type. The single instance of the game scene.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "app/currency/currency.h"
#include "foundation/anim/sprite_animator.h"
#include "foundation/scene/scene_singletons.h"
#include "foundation/text/enum_types.h"
#include "foundation/time/timing.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/render/camera.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/flying/flying_currency.h"
#include "ui/flying/interface_ref.h"
#include "ui/ports/islands.h"

namespace fernwake::ui {

using FlyingCurrencyTemplatePtr = std::shared_ptr<const host::Template<FlyingCurrency>>;

// An authored pair: the flyer of one currency type.
struct FlyingCurrencyTemplate {
  FlyingCurrencyTemplatePtr _template;
  foundation::CurrencyType _currencyType = foundation::CurrencyType::Unknown;
};

class CurrencyAnimationSpawner final : public foundation::SingletonComponent<CurrencyAnimationSpawner> {
 public:
  explicit CurrencyAnimationSpawner(std::vector<FlyingCurrencyTemplate> flyingCurrencyTemplates = {})
      : _flyingCurrencyTemplates(std::move(flyingCurrencyTemplates)) {}

  // The collaborators outlive the spawner; the islands view may be none.
  void Initialize(const foundation::Timing& timing, IIslandsManagerView* islandsManagerView, host::Camera* uiCamera);

  // A source already registered stays as it is (warned).
  void RegisterCurrencySource(CurrencyAnimationSource& source);
  void UnregisterCurrencySource(CurrencyAnimationSource& source);

  // One flyer from the source standing for `earnSource`; none when the type has no template.
  FlyingCurrency* PlayAnimation(const app::Currency& currency, const void* earnSource, float multiplier,
                                int32_t index, const CurrencyAnimationTargets& targets);
  FlyingCurrency* SpawnFlyingCurrency(const app::Currency& currency, const void* earnSource, float multiplier,
                                      const CurrencyAnimationTargets& targets) {
    return PlayAnimation(currency, earnSource, multiplier, 0, targets);
  }
  // `amount` flyers 0.1 s of the Game clock apart; only the last carries the currency's amount. The
  // caller runs the routine; it stops early when the spawner is destroyed.
  host::Routine SpawnFlyingCurrencyRoutine(const app::Currency& currency, int32_t amount, const void* earnSource,
                                           float multiplier, const CurrencyAnimationTargets& targets);
  bool CurrencyHasFlyingCurrency(const app::Currency& currency) const;
  // Flyers of the type made from now on show these sprites.
  void UpdateTemplate(foundation::CurrencyType currencyType, foundation::SharedSpriteList sprites);

  size_t AnimationSourceCount() const { return _animationSources.size(); }

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  struct TemplateEntry {
    FlyingCurrencyTemplate pair;
    std::optional<foundation::SharedSpriteList> sprites;  // set by UpdateTemplate
  };

  static host::Routine BurstRoutine(host::Ref<CurrencyAnimationSpawner> spawner, app::Currency currency,
                                    int32_t amount, const void* earnSource, float multiplier,
                                    CurrencyAnimationTargets targets);
  FlyingCurrency* CreateFlyingCurrency(const app::Currency& currency, CurrencyAnimPositionType positionType,
                                       host::Vector3 position, float multiplier, int32_t index,
                                       const CurrencyAnimationTargets& targets);
  host::Vector3 ConvertPosition(CurrencyAnimPositionType positionType, host::Vector3 position) const;
  host::Vector3 OwnPosition() const;

  std::vector<FlyingCurrencyTemplate> _flyingCurrencyTemplates;
  std::map<foundation::CurrencyType, TemplateEntry> _templateLookupTable;
  // The registered sources in registration order (the first match wins a look-up), and each one's
  // place by address: a park registers thousands, so neither a register nor an unregister may
  // walk them all.
  std::map<uint64_t, host::Ref<CurrencyAnimationSource>> _animationSources;
  std::unordered_map<const CurrencyAnimationSource*, uint64_t> _sourceOrder;
  uint64_t _nextSourceOrder = 0;
  const foundation::Timing* _timing = nullptr;
  InterfaceRef<IIslandsManagerView> _islandsManagerView;
  host::Ref<host::Camera> _uiCamera;
};

}  // namespace fernwake::ui
