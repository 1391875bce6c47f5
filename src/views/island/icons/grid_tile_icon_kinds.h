/*
 * Declares small icon classes that share one pattern: a set of references to scene parts, handed
 * in through the constructor, and an Initialize that binds the icon to its data and actions.
 * Showing, hiding and removal come from the GridTileIcon and ButtonGridTileIcon bases, and the
 * classes here override those hooks only where they have something to start, follow or release.
 * Initialize is meant to come before Show, since the actions and sources it stores are what the
 * later hooks use. Classes that subscribe to events or hold an asset let go of it in OnDestroy as
 * well as on their normal way out.
 */
#pragma once
// The icon kinds of the island: their parts are set in their templates. The walker balloons and the
// habitat icons derive from these bases in their own subsystems.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "foundation/anim/sprite_animator.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/date_time.h"
#include "host/core/event_subscription.h"
#include "host/core/lifetime.h"
#include "host/fx/particle_system.h"
#include "host/input/event_handlers.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/ui/image.h"
#include "island/ports/building_models.h"
#include "island/ports/island_life.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/content.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "ui/widgets/event_image.h"
#include "ui/widgets/small_widgets.h"
#include "views/island/icons/grid_tile_icon.h"

namespace fernwake::views {

using IconPositionAction = std::function<void(host::Vector2 screenPosition)>;

// Adds no behaviour, only a type of its own; construction and the click action are inherited from
// ButtonGridTileIcon.
class DemolishGridTileIcon : public ButtonGridTileIcon {
 public:
  using ButtonGridTileIcon::ButtonGridTileIcon;
};

// References start out empty, and the code that uses them tests each one, so a template may fill
// in only some.
struct BalloonWithImageParts {
  host::Ref<host::Image> balloon{};
  host::Ref<host::Image> icon{};
};

class BalloonWithImageGridTileIcon : public GridTileIcon {
 public:
  // With a default for every argument this is also the default constructor. In
  // parts(std::move(parts)) the outer name is the member and the inner one the argument.
  BalloonWithImageGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {}, BalloonWithImageParts parts = {})
      : GridTileIcon(std::move(overlay), icon), parts(std::move(parts)) {}
  // The balloon takes touches only when interactable; the icon shows the sprite.
  void Initialize(std::shared_ptr<host::Sprite> sprite, bool interactable);
  BalloonWithImageParts parts;
};

class LevelGridTileIcon : public GridTileIcon {
 public:
  LevelGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                    host::Ref<ui::widgets::LevelLabelView> levelLabelView = {})
      : GridTileIcon(overlay, icon), levelLabelView(levelLabelView) {}
  void Initialize(int level);
  // Fixed for this kind, unlike the x/y icon, where the caller decides in Initialize.
  bool ShowWhileTilesHidden() const override { return true; }
  host::Ref<ui::widgets::LevelLabelView> levelLabelView;
};

class ProfitGridTileIcon : public ButtonGridTileIcon {
 public:
  ProfitGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                     host::Ref<ui::CurrencyIconView> currencyIconView = {})
      : ButtonGridTileIcon(overlay, icon), currencyIconView(currencyIconView) {}
  // The action goes to the button base; only the currency's icon is shown, no amount.
  void Initialize(foundation::CurrencyType currencyType, GridTileIconAction action);
  host::Ref<ui::CurrencyIconView> currencyIconView;
};

// Press, release, drag and click on the icon each run their action (press and drag with the
// pointer's screen position).
class PressableButtonGridTileIcon : public ButtonGridTileIcon,
                                    public host::IPointerDownHandler,
                                    public host::IPointerUpHandler,
                                    public host::IDragHandler {
 public:
  using ButtonGridTileIcon::ButtonGridTileIcon;
  void OnPointerDown(host::PointerData& data) override;
  void OnPointerUp(host::PointerData& data) override;
  void OnDrag(host::PointerData& data) override;

 protected:
  // Protected, because derived icons call it from their own Initialize along with the base class's
  // click action. Until then the three actions are empty and presses, releases and drags do
  // nothing.
  void SetPressActions(IconPositionAction onPressDown, GridTileIconAction onPressUp, IconPositionAction onDrag);

 private:
  IconPositionAction _onPressDown;
  GridTileIconAction _onPressUp;
  IconPositionAction _onDrag;
};

// The two parts depend on each other: bannerObject is shown only if currencyView exists and
// reports its threshold as met.
struct MultiTapCollectParts {
  host::Ref<ui::CurrencyView> currencyView{};
  host::Ref<host::GameObject> bannerObject{};
};

class MultiTapCollectGridTileIcon : public PressableButtonGridTileIcon {
 public:
  MultiTapCollectGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {}, MultiTapCollectParts parts = {})
      : PressableButtonGridTileIcon(std::move(overlay), icon), parts(std::move(parts)) {}
  // The banner shows when the currency view's amount reaches its show threshold.
  void Initialize(foundation::CurrencyType currencyType, int64_t stackAmount, GridTileIconAction onClick,
                  IconPositionAction onPressDown, GridTileIconAction onPressUp, IconPositionAction onDrag);
  MultiTapCollectParts parts;
};

// The balloon of an event reward, its picture from the event's downloadable asset.
class ActionBasedEventRewardGridTileIcon : public PressableButtonGridTileIcon {
 public:
  ActionBasedEventRewardGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                                     host::Ref<ui::widgets::EventImage> balloonImage = {})
      : PressableButtonGridTileIcon(overlay, icon), balloonImage(balloonImage) {}
  // Without the online services' keys no picture is shown. The asset must stay alive while the icon
  // shows it (its event image says the same).
  void Initialize(const island::IRequestableAssetEventUtilities* keys, ui::RequestableAsset* eventAsset,
                  const std::string& currencyName, GridTileIconAction onClick, IconPositionAction onPressDown,
                  GridTileIconAction onPressUp, IconPositionAction onDrag);
  // Releases the picture's asset before the normal removal; OnDestroy does the same for icons that
  // go without it.
  void Remove() override;
  host::Ref<ui::widgets::EventImage> balloonImage;

 protected:
  void OnDestroy() override;
};

struct FlowerWateringParts {
  host::Ref<ui::tweening::Tweener> wateringCanTweener{};
  host::Ref<host::ParticleSystem> waterParticles{};
};

// Waters a restored decoration; the end of the can's tween runs the completed action.
class FlowerWateringGridTileIcon : public GridTileIcon {
 public:
  FlowerWateringGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {}, FlowerWateringParts parts = {})
      : GridTileIcon(std::move(overlay), icon), parts(std::move(parts)) {}
  // Only stores the action. It runs from the tween's finished event, which is subscribed in Show,
  // so set it before the can finishes. An empty action is allowed.
  void Initialize(GridTileIconAction completedAction) { _completedAction = std::move(completedAction); }
  void Show() override;
  // Also drops the subscription, so hiding the icon early means the completed action does not run.
  void Hide() override;
  FlowerWateringParts parts;

 private:
  // Stays subscribed after it has run, until Hide. The tweener argument is unused, as the icon
  // listens to a single one.
  void OnWateringFinished(ui::tweening::Tweener& tweener);
  GridTileIconAction _completedAction;
};

// The pending sprite doubles as the fallback when the quest manager no longer exists.
struct VisitorQuestPendingParts {
  host::Ref<host::Image> icon{};
  std::shared_ptr<host::Sprite> pendingSprite{};
  std::shared_ptr<host::Sprite> activeSprite{};
};

// While shown it follows the visitor quests: the active sprite while a quest runs.
class VisitorQuestPendingGridTileIcon : public ButtonGridTileIcon {
 public:
  VisitorQuestPendingGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                                  VisitorQuestPendingParts parts = {})
      : ButtonGridTileIcon(std::move(overlay), icon), parts(std::move(parts)) {}
  void Initialize(island::IVisitorQuestManager& visitorQuestManager, GridTileIconAction action);
  VisitorQuestPendingParts parts;

 protected:
  // Showing and hiding bracket the subscription: made here, dropped in OnIconHidden.
  void OnOverlayShown() override;
  void OnIconHidden() override;
  // The handler is bound to this object, so the subscription must end with it, even if the icon
  // was never hidden.
  void OnDestroy() override { _questSubscription.Reset(); }

 private:
  void UpdateSprite();
  // Gives null once the manager's lifetime has ended, which is why it is tested at each use and
  // not kept as a plain reference.
  host::LifetimePtr<island::IVisitorQuestManager> _visitorQuestManager;
  host::EventSubscription<> _questSubscription;
};

struct XYAmountParts {
  host::Ref<host::Image> icon{};
  host::Ref<ui::VRNText> amountText{};
};

class XYAmountButtonGridTileIcon : public ButtonGridTileIcon {
 public:
  XYAmountButtonGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {}, XYAmountParts parts = {})
      : ButtonGridTileIcon(std::move(overlay), icon), parts(std::move(parts)) {}
  // The text reads "x/y".
  void Initialize(int x, int y, std::shared_ptr<host::Sprite> sprite, bool showWhileTilesHidden,
                  GridTileIconAction action);
  // Answers true until Initialize stores the caller's choice.
  bool ShowWhileTilesHidden() const override { return _showWhileTilesHidden; }
  XYAmountParts parts;

 private:
  bool _showWhileTilesHidden = true;
};

// The entrance's partial profit: the fill follows the module's stacks.
class ZooEntranceCollectPartialGridTileIcon : public ButtonGridTileIcon {
 public:
  ZooEntranceCollectPartialGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {},
                                        host::Ref<host::Image> profitFillImage = {})
      : ButtonGridTileIcon(overlay, icon), profitFillImage(profitFillImage) {}
  // May be called again with another module: the old subscription is dropped, the new one made and
  // the fill read at once.
  void Initialize(island::IProfitBuildingModule& zooEntranceProfitModule, GridTileIconAction action);
  host::Ref<host::Image> profitFillImage;

 protected:
  // Hiding does not end this subscription, so it has to be ended here.
  void OnDestroy() override { _profitSubscription.Reset(); }

 private:
  void UpdateFill();
  host::LifetimePtr<island::IProfitBuildingModule> _zooEntranceProfitModule;
  host::EventSubscription<> _profitSubscription;
};

// A sprite animation on an image, played once.
class AnimatedSpriteImage : public host::Behaviour {
 public:
  // At the default rate of 12, ten frames last about 0.83 s. The frame list is shared, so several
  // images can play the same sprites without copying them.
  AnimatedSpriteImage(host::Ref<host::Image> image = {}, foundation::SharedSpriteList frames = {},
                      float framesPerSecond = 12)
      : _image(image), _frames(std::move(frames)), _framesPerSecond(framesPerSecond) {}
  void Play();
  // True from Play until the update that shows the last frame. It stays false when there are no
  // frames, so waiting on it cannot hang for an empty list.
  bool IsPlaying() const { return _playing; }
  // A null list counts as zero frames, which lets callers skip a separate null test.
  int FrameCount() const { return _frames ? static_cast<int>(_frames->size()) : 0; }
  float FramesPerSecond() const { return _framesPerSecond; }

 protected:
  void OnFrame() override;

 private:
  void ShowFrame(int index);
  host::Ref<host::Image> _image;
  foundation::SharedSpriteList _frames;
  float _framesPerSecond;
  // Seconds since Play, summed from the frame deltas. The frame is worked out from this total and
  // not counted up, so slow updates skip frames and the animation keeps its length.
  float _time = 0;
  bool _playing = false;
};

// The first group is the closed banner, the split parts replace it after the cut. The balloon
// particles and bannerSplitTweener also decide when the celebration is over, so a looping one
// would keep the icon alive.
struct OpeningBannerParts {
  host::Ref<ui::tweening::Tweener> buildingReadyIconTweener{};
  host::Ref<host::GameObject> background{}, banner{}, bannerSplit{}, balloonsLeft{}, balloonsRight{};
  host::Ref<AnimatedSpriteImage> scissorsAnimation{}, bannerLeftAnimation{}, bannerRightAnimation{};
  host::Ref<ui::tweening::Tweener> scissorsTweener{}, bannerSplitTweener{};
  host::Ref<host::ParticleSystem> confettiParticles{}, balloonsLeftParticles{}, balloonsRightParticles{},
      fireworkParticles{};
  host::Ref<host::Graphic> raycastTarget{};
};

// The ribbon over a finished building: removed, it leaves its holder for the overlay canvas, cuts
// the ribbon and destroys itself when the celebration ends.
class OpeningBannerGridTileIcon : public ButtonGridTileIcon {
 public:
  OpeningBannerGridTileIcon(OverlayParts overlay = {}, GridTileIconParts icon = {}, OpeningBannerParts parts = {})
      : ButtonGridTileIcon(std::move(overlay), icon), parts(std::move(parts)) {}
  // The fireworks flag is read only when the banner splits, well after this call.
  void Initialize(bool showFireworks, GridTileIconAction action);
  void Show() override;
  // Does not call the base Remove. An active icon outlives the call until its routine ends, so
  // holders must not expect it to be gone on return.
  void Remove() override;
  bool IsCelebrating() const { return _celebrating; }
  OpeningBannerParts parts;

 protected:
  // Takes over the cleanup when the object is disabled during the celebration.
  void OnDisable() override;

 private:
  host::Routine GrandOpening();
  bool _showFireworks = false;
  // Set by the routine itself when it starts to run, and cleared just before either path destroys
  // the object.
  bool _celebrating = false;
  // Kept as a member because stopping the routine needs the same handle that started it.
  host::Routine _grandOpening;
};

class UnlockAtLevelOverlay : public ButtonGridTileIcon {
 public:
  UnlockAtLevelOverlay(OverlayParts overlay = {}, GridTileIconParts icon = {}, host::Ref<ui::VRNText> levelText = {})
      : ButtonGridTileIcon(overlay, icon), levelText(levelText) {}
  void Initialize(int unlockLevel, GridTileIconAction action);
  host::Ref<ui::VRNText> levelText;
};

// Counts down to an end time on the trusted clock.
class CountdownOverlay : public GridTileIcon {
 public:
  CountdownOverlay(OverlayParts overlay = {}, GridTileIconParts icon = {}, host::Ref<ui::VRNText> timerText = {})
      : GridTileIcon(overlay, icon), timerText(timerText) {}
  // Can be called again at any time; the next frame shows the new span.
  void SetEndTime(foundation::DateTime endTime) { _endTime = endTime; }
  host::Ref<ui::VRNText> timerText;

 protected:
  void OnFrame() override;

 private:
  // Empty means no countdown yet, and OnFrame then leaves the text alone.
  std::optional<foundation::DateTime> _endTime;
};

}  // namespace fernwake::views
