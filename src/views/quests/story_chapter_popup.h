#pragma once
// The story campaign's popup: the running chapter (number, title, progress and gift), its running
// task (description, progress over its quests, reward) and one row per task quest with its "go to"
// button. While open it follows the task; once every task quest is done it fills the bars, hands
// out the task reward and, when that finishes the chapter, animates the chapter bar and the gift
// and hands out the chapter's reward, then closes itself.
//
// While that sequence runs the close button, the gift and the rows ignore taps. The sequence
// always ends in a reset and close, also when the chapter refuses to complete or a reward popup
// is dismissed without collecting: the player can always close the popup.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "app/popups/feature_popup_requests.h"
#include "app/popups/popup_types.h"
#include "app/properties/properties.h"
#include "app/rewards/reward.h"
#include "host/core/component.h"
#include "host/core/event.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "host/math/vector.h"
#include "host/routines/routine.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/scroll_view.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "quests/story_chapter.h"
#include "quests/story_chapter_task.h"
#include "quests/story_chapter_task_quest.h"
#include "quests/story_chapters_manager.h"
#include "ui/buttons/vrn_button.h"
#include "ui/gradients/ui_gradient.h"
#include "ui/text/vrn_text.h"
#include "ui/tweening/tweener.h"
#include "views/quests/quest_item_views.h"

namespace fernwake::views {

using CanClickPredicate = std::function<bool()>;

class StoryChapterPopupBaseView : public host::Behaviour {
 public:
  virtual void Deinitialize() {}

 protected:
  bool CanClick() const { return !_canClick || _canClick(); }
  CanClickPredicate _canClick;
};

// Shows a reward's buildings, then its currencies, one item each.
class StoryChapterPopupRewardView : public StoryChapterPopupBaseView {
 public:
  // Authored: the container the items are made under.
  host::Ref<host::GameObject> _rewardItemContainer;

  void Deinitialize() override;
  virtual void UpdateProgressBar(float progress) = 0;
  const std::vector<host::Ref<StoryChapterPopupRewardItem>>& RewardItems() const { return _rewards; }

 protected:
  void InitializeReward(const app::Reward& reward, const app::Properties& properties, CanClickPredicate canClick);
  void CreateRewards(StoryChapterPopupRewardItem::CardFrameSize cardFrameSize, ui::CurrencySpriteSize spriteSize);

 private:
  const app::Reward* _reward = nullptr;
  const app::Properties* _properties = nullptr;
  std::vector<host::Ref<StoryChapterPopupRewardItem>> _rewards;
};

class StoryChapterPopupTaskProgressView final : public StoryChapterPopupRewardView {
 public:
  // Authored.
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::VRNText> _taskProgressText;
  host::Ref<host::Image> _taskProgressBar;

  void Initialize(quests::StoryChapter& chapter, const app::Properties& properties, CanClickPredicate canClick);
  void UpdateProgressBar(float progress) override;

 private:
  quests::StoryChapter* _activeChapter = nullptr;
  quests::StoryChapterTask* _activeTask = nullptr;
};

// The bubble over the gift that lists the chapter's rewards for a while.
class StoryChapterPopupChapterRewardView final : public host::Behaviour {
 public:
  struct AnchorSettings {
    host::Vector2 _anchorMin{0.5f, 0.5f};
    host::Vector2 _anchorMax{0.5f, 0.5f};
    host::Vector2 _pivot{0.5f, 0.5f};
    host::Ref<host::RectTransform> _viewTransform;
    host::Ref<host::RectTransform> _pointerTransform;
    host::Vector2 _viewAnchoredPosition{};
    host::Vector2 _pointerAnchoredPosition{};
  };

  // Authored.
  host::Ref<ui::tweening::Tweener> _showTweener;
  float _activeTime = 3.0f;
  AnchorSettings _defaultAnchorSettings;
  AnchorSettings _overflowAnchorSettings;
  int32_t _overflowLimit = 4;

  void Initialize(int32_t rewards);
  void Toggle();
  void HideRewards();
  void ResetView();
  bool IsShowing() const { return _showRewardsRoutine.has_value(); }

 private:
  host::Routine ShowRewards();
  static void ApplyAnchorSettings(const AnchorSettings& settings);
  static void RecalculatePivot(const AnchorSettings& settings);
  void SetBubbleActive(bool active);

  int32_t _rewards = 0;
  std::optional<host::Routine> _showRewardsRoutine;
  host::EventSubscription<ui::tweening::Tweener&> _hideFinished;
};

class StoryChapterPopupChapterProgressView final : public StoryChapterPopupRewardView {
 public:
  // Authored.
  host::Ref<ui::VRNText> _chapterProgressTitleText;
  host::Ref<ui::VRNText> _chapterProgressPercentageText;
  host::Ref<host::Image> _chapterProgressBar;
  host::Ref<ui::tweening::Tweener> _giftIconTweener;
  host::Ref<host::Image> _giftImage;
  host::Ref<StoryChapterPopupChapterRewardView> _chapterRewardView;
  host::Ref<ui::buttons::VRNButton> _giftButton;

  void Initialize(quests::StoryChaptersManager& manager, const app::Properties& properties, CanClickPredicate canClick);
  void Deinitialize() override;
  void UpdateProgressBar(float progress) override;
  void OnGiftClicked();
  // Plays the gift from its start and waits most of its length.
  host::Routine HandleGiftIconAnimation();
  void HideRewards();

 private:
  quests::StoryChapter* _activeChapter = nullptr;
  host::EventSubscription<> _giftClicked;
};

class StoryChapterPopupQuestItem final : public host::Behaviour {
 public:
  struct VisualisationSettings {
    quests::QuestState _questState = quests::QuestState::InProgress;
    std::shared_ptr<host::Sprite> _backgroundSprite;
    ui::FrameGradientType _questIconGradientType = ui::FrameGradientType::Generic;
    foundation::TextStyleType _descriptionTextStyleType = foundation::TextStyleType::BrownLightDefault;
    std::vector<host::Ref<host::GameObject>> _activeObjects;
    quests::QuestState QuestState() const { return _questState; }
  };

  // Authored.
  host::Ref<host::Image> _backgroundImage;
  host::Ref<QuestIconView> _questIcon;
  host::Ref<ui::FrameGradient> _questIconFrameGradient;
  host::Ref<ui::VRNText> _descriptionText;
  host::Ref<ui::buttons::VRNButton> _viewButton;
  std::vector<VisualisationSettings> _questStateVisuals;
  host::Ref<ui::VRNText> _progressLabel;
  host::Ref<host::Image> _progressBarFill;

  void Initialize(quests::StoryChapterTaskQuest& quest);
  void OnViewClicked();
  quests::IQuestActions* QuestActions() const { return _storyChapterQuest ? _storyChapterQuest->Actions() : nullptr; }
  bool HasQuestActions() const { return QuestActions() != nullptr; }
  // Interactable only when asked and the quest has actions.
  void SetViewButtonInteractable(bool interactable);
  const quests::StoryChapterTaskQuest* Quest() const { return _storyChapterQuest; }

  host::Event<> ActionPerformedEvent;

  static const host::Template<StoryChapterPopupQuestItem>& Template();

 protected:
  void OnDestroy() override;

 private:
  void UpdateView();
  void OnStateChanged(quests::QuestState, quests::QuestState) { UpdateView(); }
  void OnProgressChanged(int64_t, int64_t) { UpdateView(); }

  quests::StoryChapterTaskQuest* _storyChapterQuest = nullptr;
  host::EventSubscription<quests::QuestState, quests::QuestState> _stateChanged;
  host::EventSubscription<int64_t, int64_t> _progressChanged;
  host::EventSubscription<> _viewClicked;
};

class StoryChapterPopupQuestsView final : public StoryChapterPopupBaseView {
 public:
  // Seconds every row's button stays off after a tap.
  static constexpr float ClickDisableTime = 0.15f;

  // Authored.
  host::Ref<host::GameObject> _questItemContainer;
  host::Ref<host::ScrollView> _scrollRect;

  void Initialize(quests::StoryChapterTask& task, bool resetScrollView, CanClickPredicate canClick);
  void Deinitialize() override;
  const std::vector<host::Ref<StoryChapterPopupQuestItem>>& QuestItems() const { return _questItems; }

 private:
  void OnActionPerformed();
  host::Routine HandleClick();

  std::vector<host::Ref<StoryChapterPopupQuestItem>> _questItems;
  std::vector<host::EventSubscription<>> _actionSubscriptions;
  std::optional<host::Routine> _handleClickRoutine;
};

class StoryChapterPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = app::PopupTypes::StoryChapterPopup;
  // Seconds of every bar animation.
  static constexpr float ProgressAnimationTime = 1.0f;

  // Authored.
  host::Ref<ui::VRNText> _headerText;
  host::Ref<ui::VRNText> _titleText;
  host::Ref<StoryChapterPopupTaskProgressView> _taskProgressView;
  host::Ref<StoryChapterPopupQuestsView> _questsView;
  host::Ref<StoryChapterPopupChapterProgressView> _chapterProgressView;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override { return "story_chapter"; }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  void OnCloseClicked() override;

  // The active task's quests are all completed.
  bool CanComplete() const;
  // No progress sequence runs.
  bool CanClick() const { return !_progressRoutine.has_value(); }
  bool SequenceRunning() const { return _progressRoutine.has_value(); }
  float CurrentTaskCompletionPercentage() const { return _currentTaskCompletionPercentage; }
  float CurrentChapterCompletionPercentage() const { return _currentChapterCompletionPercentage; }

  static StoryChapterPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  void OnTaskStateChanged();
  void StartProgressSequence();
  void StopProgressSequence();
  host::Routine ProgressSequence();
  host::Routine AnimateBars(float taskFrom, float taskTo, bool moveTask, float chapterFrom, float chapterTo,
                            bool moveChapter);
  // From a reward's collect (or the sequence): the reset and close, deferred while the sequence
  // itself is running a step.
  void RequestResetAndClose();
  void ResetAndClose();
  void Unsubscribe();

  quests::StoryChaptersManager* _storyChaptersManager = nullptr;
  const app::Properties* _properties = nullptr;
  quests::StoryChapter* _activeChapter = nullptr;
  quests::StoryChapterTask* _activeTask = nullptr;
  std::optional<host::Routine> _progressRoutine;
  float _currentTaskCompletionPercentage = 0;
  float _currentChapterCompletionPercentage = 0;
  bool _inSequenceStep = false;
  bool _resetRequested = false;
  host::EventSubscription<> _taskStateChanged;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace fernwake::views
