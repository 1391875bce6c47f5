#pragma once
// The views that show quests: the quest icon (from the quest type's sprites, else from the
// quest's building, animal or currency details), the reward item (one currency, animal card or
// building), one quest row with its collect button, and the recycled list of ongoing quests that
// the quest popup fills.
//
// A row collects through the popup that offers a video to multiply the reward, unless the reward
// is multiplied already. That popup gets a reward of its own, a copy of the quest's: collecting an
// ongoing quest replaces the quest's reward with the next goal's, and the popup still reads its
// reward after the collect action has run. A copy multiplied in the popup multiplies the quest's
// reward, so the quest pays what the popup showed.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/popups/popup_sequence.h"
#include "app/properties/properties.h"
#include "app/records/building_properties.h"
#include "app/records/quest_properties.h"
#include "economy/rewards/video_multiplied_reward.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/render/sprite.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/fx/particle_system.h"
#include "host/ui/image.h"
#include "popups/card_frame_view.h"
#include "popups/card_progress_bar.h"
#include "quests/quest.h"
#include "ui/buttons/vrn_button.h"
#include "ui/collections/currency_sprite_types.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/ui_sprite_collection.h"
#include "ui/flying/currency_animation_target.h"
#include "ui/fluttering/flying_object.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/ports/quests.h"
#include "ui/recycler/recycler_scroll_rect.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/buildings/building_image.h"

namespace fernwake::views {

// A quest's icon: a main picture with an optional small one over it, or a building.
class QuestIconView final : public ui::QuestIconView {
 public:
  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  ui::MaterialType _materialType = ui::MaterialType::UITransparent;
  // The large sprite set of the quest type, else the small one.
  bool _large = false;
  host::Ref<host::Image> _mainImage;
  host::Ref<host::Image> _childImage;

  // The record behind a listed quest; anything else is logged and shows nothing.
  void Initialize(const ui::IQuestProperties& properties) override;
  void Initialize(const app::QuestProperties& properties);
  // Whether the building image shows the quest's building now.
  bool ShowsBuilding() const { return _showsBuilding; }

  static QuestIconView& Build(host::GameObject& parent, host::Vector2 size, bool large);

 private:
  void ShowBuilding(const app::QuestBuildingProperties& building, ui::SpritePtr& mainSprite, ui::SpritePtr& childSprite);
  bool _showsBuilding = false;
};

// One reward: a currency, an animal card (a Card currency) or a building; one of the three shows.
class StoryChapterPopupRewardItem final : public host::Behaviour {
 public:
  using CardFrameSize = ui::UISpriteAssetCollection::CardFrameSize;

  // Authored.
  host::Ref<BuildingImage> _buildingImage;
  host::Ref<popups::AnimalCardPreviewView> _animalCardPreview;
  host::Ref<host::Image> _currencyImage;
  host::Ref<ui::VRNText> _amountText;
  // The building image's, the card preview's and the currency image's objects, in that order.
  std::vector<host::Ref<host::GameObject>> _previewObjects;

  void Initialize(const app::Currency& currency, const app::Properties& properties, ui::MaterialType materialType,
                  CardFrameSize cardFrameSize, ui::CurrencySpriteSize currencySpriteSize);
  void Initialize(const app::TARNBuildingProperties& building, ui::MaterialType materialType);
  void Deinitialize();

  static StoryChapterPopupRewardItem& Build(host::GameObject& parent, host::Vector2 size);

 protected:
  void OnDestroy() override;

 private:
  void ShowOnly(host::GameObject* shown);
  void ApplyMaterial(ui::MaterialType materialType);
};

// One quest: description, icon, progress, reward and a collect button.
class QuestItemBaseView : public host::Behaviour {
 public:
  // Authored.
  host::Ref<host::Image> _backgroundImage;
  host::Ref<ui::VRNText> _description;
  host::Ref<ui::FrameGradient> _questIconFrameGradient;
  host::Ref<QuestIconView> _questIcon;
  host::Ref<StoryChapterPopupRewardItem> _rewardItem;
  host::Ref<ui::VRNText> _progressLabel;
  host::Ref<popups::CardProgressBar> _progressBar;
  host::Ref<host::GameObject> _claimRewardLabel;
  host::Ref<ui::buttons::VRNButton> _collectButton;
  std::vector<host::Ref<ui::VRNText>> _rewardTexts;
  host::Ref<ui::CurrencyAnimationSource> _currencyAnimationSource;
  std::shared_ptr<host::Sprite> _inProgressBackgroundSprite;
  std::shared_ptr<host::Sprite> _achievedBackgroundSprite;

  // Binds the row (after letting go of the quest it showed); popups it opens join the sequence.
  virtual void Initialize(quests::Quest& quest, app::PopupManager& popupManager, const app::Properties& properties,
                          std::shared_ptr<app::PopupSequence> activePopupSequence);
  virtual void Deinitialize();
  virtual void UpdateProgress();
  virtual void SetReward(const app::Currency& reward, bool collected);

  // The collect button.
  void OnClaimRewardClicked();

  quests::Quest* BoundQuest() const { return _quest; }
  bool CollectAnimationRunning() const { return _collectRoutine.has_value(); }

  // (world position of the quest icon, the quest's record) when a collect animation ends.
  host::Event<host::Vector3, const app::QuestProperties&> CollectAnimationFinishedEvent;

 protected:
  void OnDisable() override;
  void OnDestroy() override;
  void UpdateLook();

 private:
  void Collect();
  host::Routine CollectAnimation();
  void StopCollectAnimation();
  void WatchReward(const std::shared_ptr<economy::VideoMultipliedReward>& offered);
  void OnOfferedRewardMultiplied();
  void OnStateChanged(quests::QuestState, quests::QuestState) { UpdateLook(); }
  void OnProgressChanged(int64_t, int64_t) { UpdateProgress(); }

  quests::Quest* _quest = nullptr;
  app::PopupManager* _popupManager = nullptr;
  const app::Properties* _properties = nullptr;
  std::shared_ptr<app::PopupSequence> _activePopupSequence;
  // The copy the collect popup shows, and the quest's reward it stands for.
  std::shared_ptr<economy::VideoMultipliedReward> _subscribedVideoMultipliedReward;
  economy::VideoMultipliedReward* _offeredFor = nullptr;
  std::optional<host::Routine> _collectRoutine;
  host::EventSubscription<quests::QuestState, quests::QuestState> _stateChanged;
  host::EventSubscription<int64_t, int64_t> _progressChanged;
  host::EventSubscription<> _rewardMultiplied;
  host::EventSubscription<> _collectClicked;
};

// An ongoing quest's row: the reward and the points it brings towards the card pack.
class OngoingQuestItemView final : public QuestItemBaseView {
 public:
  // Authored.
  host::Ref<ui::VRNText> _pointsLabel;

  void SetReward(const app::Currency& reward, bool collected) override;

  // Makes the object a row of 700 x 109 with every authored part.
  static OngoingQuestItemView& Build(host::GameObject& root);
  static const host::Template<OngoingQuestItemView>& Template();
};

// One star of the all-daily-quests row: filled stars glow; a star that fills plays its effect.
class QuestItemStar final : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::tweening::Tweener> _tweener;
  host::Ref<host::ParticleSystem> _particles;

  // Without animation.
  void Initialize(bool filled);
  // Animated, with the particles and a sound when the star fills; nothing when unchanged.
  void UpdateLook(bool fill);
  bool Filled() const { return _filled; }

 private:
  bool _filled = false;
};

// The row of the quest to finish every daily quest: three stars fill, one per daily quest done.
// No screen places it yet. Where one does, it flies a FlyingQuestObject from a collected quest's
// icon to GetNextTarget and calls OnAnimationFinished when it lands.
class AllDailyQuestsQuestItemView final : public QuestItemBaseView {
 public:
  // Authored.
  host::Ref<QuestItemStar> _leftStar;
  host::Ref<QuestItemStar> _rightStar;
  host::Ref<QuestItemStar> _middleStar;

  void Initialize(quests::Quest& quest, app::PopupManager& popupManager, const app::Properties& properties,
                  std::shared_ptr<app::PopupSequence> activePopupSequence) override;
  void UpdateProgress() override;

  // The star the next flying icon lands on (left, right, then middle); each call moves on by one.
  host::Transform* GetNextTarget();
  // A flying icon landed: one more star shows as filled.
  void OnAnimationFinished();

  int64_t ShowingProgress() const { return _showingProgress; }

 private:
  void UpdateStars(bool animate);

  int64_t _targetIndex = 0;
  int64_t _showingProgress = 0;
  bool _initializing = false;
};

// A quest's icon flying from one place to another.
class FlyingQuestObject final : public ui::FlyingObject {
 public:
  // Authored.
  host::Ref<QuestIconView> _questIconView;

  void Initialize(const app::QuestProperties& properties, host::Vector3 start, host::Vector3 target,
                  std::function<void(FlyingQuestObject&)> onComplete);
};

class QuestItemElement final : public ui::recycler::IRecyclerElement {
 public:
  static constexpr host::Vector2 RowSize{700, 109};
  explicit QuestItemElement(quests::Quest& quest) : _quest(quest) {}
  host::Vector2 Size() const override { return RowSize; }
  quests::Quest& Quest() const { return _quest; }

 private:
  quests::Quest& _quest;
};

// The recycled rows of the ongoing quests.
class QuestsRecyclerList final : public ui::recycler::RecyclerScrollRect<QuestItemElement, OngoingQuestItemView> {
 public:
  using RecyclerScrollRect::RecyclerScrollRect;

  void Bind(app::PopupManager& popupManager, const app::Properties& properties,
            std::shared_ptr<app::PopupSequence> popupSequence);
  void Deinitialize() override;

 protected:
  void InitializeElementView(OngoingQuestItemView& view, const ElementPtr& element) override;
  void DeinitializeElementView(OngoingQuestItemView& view) override;

 private:
  app::PopupManager* _popupManager = nullptr;
  const app::Properties* _properties = nullptr;
  std::shared_ptr<app::PopupSequence> _activePopupSequence;
};

// The quest popup's list: the given quests without the trash quests while trash is off.
class QuestsRecyclerScrollRect final : public ui::QuestsRecyclerScrollRect {
 public:
  // Authored.
  host::Ref<QuestsRecyclerList> _list;

  void Initialize(const std::vector<ui::IQuest*>& quests, app::PopupManager& popupManager,
                  const app::Properties& properties, std::shared_ptr<app::PopupSequence> popupSequence) override;
  void Deinitialize() override;
  void ScrollToElement(int32_t index) override;
  void ScrollToElementOverTime(int32_t index, float seconds) override;

  // The quests shown, in order.
  std::vector<quests::Quest*> Shown() const;

  // A list of the popup's size under the parent.
  static QuestsRecyclerScrollRect& Build(host::GameObject& parent, host::Vector2 size, host::Vector2 position);
};

}  // namespace fernwake::views
