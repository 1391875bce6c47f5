/*
 * Runs the story chapter popup: reward items, quest rows, two progress bars, and the routine that
 * completes a finished task and, after the last one, the chapter. Opening fills three views from
 * the active chapter. A task state change compares the task's fraction with the one last shown
 * and, if they differ, starts the routine that moves the bars and asks the chapter to complete.
 * Closing is refused while that routine is remembered, so it must be forgotten before the popup
 * closes itself. The views append what they build and need deinitializing between openings.
 */
#include "views/quests/story_chapter_popup.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "app/popups/reward_popup_requests.h"
#include "foundation/text/localization.h"
#include "host/loop/host.h"
#include "ui/collections/presentation_collections.h"
#include "ui/collections/template_sprites.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

using foundation::Localization;
using quests::QuestState;

namespace {

// Equal when the difference is below the larger of a millionth of the larger value and 8 float
// epsilons.
bool Approximately(float a, float b) {
  const float scale = std::max(std::fabs(a), std::fabs(b));
  // The second term makes two zeros equal: their scale is 0, and a difference of 0 is not below 0.
  // Near 0.5 the margin is 0.0000005.
  return std::fabs(b - a) < std::max(0.000001f * scale, std::numeric_limits<float>::denorm_min() * 8);
}

float FrameDelta() { return host::Host::Get().clocks().deltaTime; }

}  // namespace

// ---- reward views ----

void StoryChapterPopupRewardView::InitializeReward(const app::Reward& reward, const app::Properties& properties,
                                                   CanClickPredicate canClick) {
  // Only addresses are kept, so the reward and the properties must outlive the view's use of them.
  // CreateRewards reads both and does nothing until they are set.
  _reward = &reward;
  _properties = &properties;
  _canClick = std::move(canClick);
}

void StoryChapterPopupRewardView::CreateRewards(StoryChapterPopupRewardItem::CardFrameSize cardFrameSize,
                                                ui::CurrencySpriteSize spriteSize) {
  if (_reward == nullptr || _properties == nullptr || _reward->IsEmpty()) return;
  // Without a container of its own the view puts the items directly under its own object.
  host::GameObject& container = _rewardItemContainer ? *_rewardItemContainer : gameObject();
  for (const app::TARNBuildingProperties* building : _reward->Buildings()) {
    if (building == nullptr) continue;
    auto& item = StoryChapterPopupRewardItem::Build(container, {100, 100});
    item.Initialize(*building, ui::MaterialType::UITransparent);
    // Items are appended to what is there, so a second call without Deinitialize would show the
    // rewards twice.
    _rewards.emplace_back(&item);
  }
  const app::Currencies& currencies = _reward->Currencies();
  for (int i = 0; i < currencies.KeyCount(); ++i) {
    auto& item = StoryChapterPopupRewardItem::Build(container, {100, 100});
    item.Initialize(currencies[i], *_properties, ui::MaterialType::UITransparent, cardFrameSize, spriteSize);
    _rewards.emplace_back(&item);
  }
}

void StoryChapterPopupRewardView::Deinitialize() {
  for (const host::Ref<StoryChapterPopupRewardItem>& item : _rewards) {
    // An item may already have been destroyed along with its parent; its reference then tests
    // false and is passed over.
    if (!item) continue;
    item->Deinitialize();
    host::Destroy(item->gameObject());
  }
  _rewards.clear();
}

void StoryChapterPopupTaskProgressView::Initialize(quests::StoryChapter& chapter, const app::Properties& properties,
                                                   CanClickPredicate canClick) {
  _activeChapter = &chapter;
  _activeTask = chapter.ActiveTask();
  // Without an active task the view keeps its old texts and creates no items; UpdateProgressBar
  // then returns early too.
  if (_activeTask == nullptr) return;
  InitializeReward(_activeTask->Reward(), properties, std::move(canClick));
  if (_descriptionText) _descriptionText->SetLocalizedString(_activeTask->Description());
  CreateRewards(StoryChapterPopupRewardItem::CardFrameSize::Large, ui::CurrencySpriteSize::Large);
}

void StoryChapterPopupTaskProgressView::UpdateProgressBar(float progress) {
  // The quests can be gone once the task has completed, and without them there is no count to
  // show.
  if (_activeTask == nullptr || _activeTask->Quests() == nullptr) return;
  const int64_t count = static_cast<int64_t>(_activeTask->Quests()->size());
  if (_taskProgressText) {
    // Rounding down counts a quest only when the bar has fully reached it: 4 quests at 0.6 give
    // 2.4 and show 2 of 4. During an animation the number therefore steps up while the bar moves
    // smoothly.
    const auto done = static_cast<int64_t>(std::floor(static_cast<double>(count) * progress));
    _taskProgressText->SetLocalizedString(Localization::Format(
        Localization::Key("teams.x_out_of_y"), {Localization::Integer(done), Localization::Integer(count)}));
  }
  if (_taskProgressBar) _taskProgressBar->SetFillAmount(progress);
}

void StoryChapterPopupChapterProgressView::Initialize(quests::StoryChaptersManager& manager,
                                                      const app::Properties& properties, CanClickPredicate canClick) {
  _activeChapter = manager.ActiveChapter();
  if (_activeChapter == nullptr) return;
  InitializeReward(_activeChapter->Reward(), properties, std::move(canClick));
  if (_chapterProgressTitleText) {
    _chapterProgressTitleText->SetLocalizedString(manager.GetStoryChapterHeaderTitle(*_activeChapter));
  }
  if (_giftImage) {
    const auto gift = ui::GiftBoxSettingsAssetCollection::GetAsset(_activeChapter->GiftBoxType());
    _giftImage->SetSprite(gift ? gift->SmallSprite : nullptr);
  }
  CreateRewards(StoryChapterPopupRewardItem::CardFrameSize::Small, ui::CurrencySpriteSize::Medium);
  // Comes after CreateRewards, because the bubble picks its anchor settings by the number of items
  // created.
  if (_chapterRewardView) _chapterRewardView->Initialize(static_cast<int32_t>(RewardItems().size()));
  // Deinitialize leaves this subscription in place, so the next opening finds it active. A second
  // one would toggle the bubble twice per click, which would undo itself or be ignored.
  if (_giftButton && !_giftClicked.Active()) {
    _giftClicked = host::EventSubscription<>::WhileAlive(*_giftButton, _giftButton->onClick,
                                                         {this, &StoryChapterPopupChapterProgressView::OnGiftClicked});
  }
}

void StoryChapterPopupChapterProgressView::UpdateProgressBar(float progress) {
  if (_chapterProgressPercentageText) {
    _chapterProgressPercentageText->SetLocalizedString(Localization::Percentage(progress, 0));
  }
  if (_chapterProgressBar) _chapterProgressBar->SetFillAmount(progress);
}

void StoryChapterPopupChapterProgressView::OnGiftClicked() {
  if (CanClick() && _chapterRewardView) _chapterRewardView->Toggle();
}

// Starts the gift tween and waits for three quarters of it, so the caller goes on while the last
// quarter still plays: a tween of 0.4 seconds gives a wait of 0.3. Without a tweener the wait is 0
// seconds.
host::Routine StoryChapterPopupChapterProgressView::HandleGiftIconAnimation() {
  float wait = 0;
  if (ui::tweening::Tweener* tweener = _giftIconTweener.get()) {
    tweener->PlayFromStart();
    wait = 0.75f * tweener->AnimationTime();
  }
  co_yield host::Seconds{wait};
}

void StoryChapterPopupChapterProgressView::HideRewards() {
  if (_chapterRewardView) _chapterRewardView->HideRewards();
}

void StoryChapterPopupChapterProgressView::Deinitialize() {
  // The bubble's routine and tween are stopped first, before the base method destroys the items
  // shown in it.
  if (_chapterRewardView) _chapterRewardView->ResetView();
  _activeChapter = nullptr;
  StoryChapterPopupRewardView::Deinitialize();
}

// ---- chapter reward bubble ----

void StoryChapterPopupChapterRewardView::SetBubbleActive(bool active) { gameObject().SetActive(active); }

void StoryChapterPopupChapterRewardView::Initialize(int32_t rewards) {
  _rewards = rewards;
  SetBubbleActive(false);
}

void StoryChapterPopupChapterRewardView::Toggle() {
  // Clicks during the show or hide animation are dropped, so a run is not turned round halfway.
  if (_showTweener && _showTweener->IsPlaying()) return;
  if (gameObject().activeSelf()) {
    // Up: hide it (animated while the show routine is remembered, at once otherwise).
    if (_showRewardsRoutine) {
      HideRewards();
    } else {
      ResetView();
    }
    return;
  }
  SetBubbleActive(true);
  // The remembered routine doubles as the sign that the bubble is meant to be up. HideRewards does
  // nothing without it, and the finish handler reads it to tell showing from hiding.
  _showRewardsRoutine = ShowRewards();
  StartRoutine(*_showRewardsRoutine);
}

// Resets the tween, waits a frame, places the bubble, plays the tween forwards and hides the
// bubble again after _activeTime. The wait gives the newly activated object a frame before
// RecalculatePivot reads its width.
host::Routine StoryChapterPopupChapterRewardView::ShowRewards() {
  if (_showTweener) _showTweener->StopAndReset(false);
  co_yield host::NextFrame{};
  // The limit itself counts as overflow: with a limit of 4, three rewards use the default anchors
  // and four use the overflow ones.
  if (_rewards < _overflowLimit) {
    ApplyAnchorSettings(_defaultAnchorSettings);
  } else {
    ApplyAnchorSettings(_overflowAnchorSettings);
    RecalculatePivot(_overflowAnchorSettings);
  }
  if (_showTweener) _showTweener->PlayFromStart();
  co_yield host::Seconds{_activeTime};
  // This call comes from inside the routine that HideRewards may stop, so it has to remain the
  // last step.
  HideRewards();
}

void StoryChapterPopupChapterRewardView::HideRewards() {
  if (!_showRewardsRoutine) return;
  // Copied and forgotten before the stop: the finish handler hides the bubble only when no routine
  // is remembered, and a repeated call must find nothing left to do.
  const host::Routine routine = *_showRewardsRoutine;
  _showRewardsRoutine.reset();
  if (IsRunningRoutine(routine)) StopRoutine(routine);
  ui::tweening::Tweener* tweener = _showTweener.get();
  // Without a running tween there would be no finish event to switch the bubble off, so it goes at
  // once.
  if (tweener == nullptr || tweener->AnimationTime() <= 0) {
    SetBubbleActive(false);
    return;
  }
  // Subscribed once and kept for later hides. The forward run raises the same event, which is why
  // the handler tests where the tween ended.
  if (!_hideFinished.Active()) {
    // Only the backwards run ends at the start: then the bubble goes.
    _hideFinished = host::EventSubscription<ui::tweening::Tweener&>::WhileAlive(
        *tweener, tweener->FinishedPlaying,
        host::Event<ui::tweening::Tweener&>::Handler([this](ui::tweening::Tweener& finished) {
          if (finished.IsAtStart() && !_showRewardsRoutine) SetBubbleActive(false);
        }));
  }
  tweener->PlayReverseFromEnd();
}

// Takes the bubble down at once, with no animation, and puts the tween back so that the next
// Toggle starts afresh.
void StoryChapterPopupChapterRewardView::ResetView() {
  if (_showRewardsRoutine) {
    StopRoutine(*_showRewardsRoutine);
    _showRewardsRoutine.reset();
  }
  SetBubbleActive(false);
  if (_showTweener) _showTweener->StopAndReset(false);
}

void StoryChapterPopupChapterRewardView::ApplyAnchorSettings(const AnchorSettings& settings) {
  for (host::RectTransform* rect : {settings._viewTransform.get(), settings._pointerTransform.get()}) {
    if (rect == nullptr) continue;
    rect->SetAnchorMin(settings._anchorMin);
    rect->SetAnchorMax(settings._anchorMax);
    rect->SetPivot(settings._pivot);
  }
  // Set after the anchors and pivot, since an anchored position is measured from them.
  if (settings._viewTransform) settings._viewTransform->SetAnchoredPosition(settings._viewAnchoredPosition);
  if (settings._pointerTransform) settings._pointerTransform->SetAnchoredPosition(settings._pointerAnchoredPosition);
}

void StoryChapterPopupChapterRewardView::RecalculatePivot(const AnchorSettings& settings) {
  host::RectTransform* view = settings._viewTransform.get();
  host::RectTransform* pointer = settings._pointerTransform.get();
  if (view == nullptr || pointer == nullptr) return;
  const float width = view->rect().width;
  // A bubble of no width has no pivot to move.
  if (!(width > 0)) return;
  // Moves the pivot towards the pointer, so that the scaling bubble grows out of it. With a width
  // of 500, a pointer at x -100 and 40 wide, this gives (500 - 100 - 20) / 500 = 0.76.
  const float pivotX = (width + pointer->anchoredPosition().x - pointer->rect().width / 2) / width;
  view->SetPivot({pivotX, settings._pivot.y});
  // Shifts the bubble by the part of its width right of the pivot, so its right edge stays at the
  // configured x whatever the pivot is. With a width of 500 and a pivot of 0.76 that is 120 to the
  // left.
  view->SetAnchoredPosition(
      {settings._viewAnchoredPosition.x - width * (1 - pivotX), settings._viewAnchoredPosition.y});
}

// ---- quest rows ----

void StoryChapterPopupQuestItem::Initialize(quests::StoryChapterTaskQuest& quest) {
  // The row keeps a plain pointer to the quest, while both subscriptions are tied to the quest's
  // lifetime. Assigning them again on a reused row replaces the earlier ones.
  _storyChapterQuest = &quest;
  _stateChanged = host::EventSubscription<QuestState, QuestState>::WhileAlive(
      quest.Lifetime(), quest.StateChangedEvent, {this, &StoryChapterPopupQuestItem::OnStateChanged});
  _progressChanged = host::EventSubscription<int64_t, int64_t>::WhileAlive(
      quest.Lifetime(), quest.ProgressChangedEvent, {this, &StoryChapterPopupQuestItem::OnProgressChanged});
  if (_questIcon) _questIcon->Initialize(quest.Properties());
  if (_descriptionText) _descriptionText->SetLocalizedString(quest.Description());
  // The button belongs to the row and not to the quest, so this subscription is made once and
  // outlasts a change of quest.
  if (_viewButton && !_viewClicked.Active()) {
    _viewClicked = host::EventSubscription<>::WhileAlive(*_viewButton, _viewButton->onClick,
                                                         {this, &StoryChapterPopupQuestItem::OnViewClicked});
  }
  UpdateView();
}

void StoryChapterPopupQuestItem::SetViewButtonInteractable(bool interactable) {
  // A request to enable is granted only if the quest has an action to perform; a request to
  // disable goes through as it is.
  if (_viewButton) _viewButton->SetInteractable(interactable && HasQuestActions());
}

void StoryChapterPopupQuestItem::UpdateView() {
  if (_storyChapterQuest == nullptr) return;
  const quests::StoryChapterTaskQuest& quest = *_storyChapterQuest;
  const QuestState state = quest.State();
  // Text, bar and button are refreshed only in this state.
  if (state == QuestState::InProgress) {
    if (_progressLabel) {
      _progressLabel->SetLocalizedString(Localization::Format(
          Localization::Literal("{0}/{1}"),
          {Localization::Integer(quest.Progress()), Localization::Integer(quest.TargetAmount())}));
    }
    if (_progressBarFill) _progressBarFill->SetFillAmount(quest.ProgressPercent());
    SetViewButtonInteractable(true);
  }
  // The current state's settings last, so its objects stay shown where settings share them.
  const VisualisationSettings* current = nullptr;
  // The first pass hides the objects of the other states, and the current state's are shown
  // afterwards. Achieved and Completed share the done mark: in Achieved, the Completed entry
  // switches it off and the last loop switches it on again.
  for (const VisualisationSettings& settings : _questStateVisuals) {
    if (settings.QuestState() == state) {
      current = &settings;
      continue;
    }
    for (const host::Ref<host::GameObject>& object : settings._activeObjects) {
      if (object) object->SetActive(false);
    }
  }
  // A state without an entry ends with the other states' objects hidden and the background, frame
  // and text style unchanged.
  if (current == nullptr) return;
  for (const host::Ref<host::GameObject>& object : current->_activeObjects) {
    if (object) object->SetActive(true);
  }
  if (_backgroundImage) _backgroundImage->SetSprite(current->_backgroundSprite);
  if (_questIconFrameGradient) _questIconFrameGradient->ApplyStyle(current->_questIconGradientType);
  if (_descriptionText) _descriptionText->ApplyStyle(current->_descriptionTextStyleType);
}

void StoryChapterPopupQuestItem::OnViewClicked() {
  // Raised before the action, so that the list hears of the click while the row is still as it
  // was; the action may open something else.
  ActionPerformedEvent.Raise();
  if (quests::IQuestActions* actions = QuestActions()) actions->Perform();
}

void StoryChapterPopupQuestItem::OnDestroy() {
  _stateChanged.Reset();
  _progressChanged.Reset();
  _viewClicked.Reset();
  _storyChapterQuest = nullptr;
  host::Behaviour::OnDestroy();
}

const host::Template<StoryChapterPopupQuestItem>& StoryChapterPopupQuestItem::Template() {
  // Made on the first call and shared by all later ones, so rows are instantiated from one
  // template.
  static const host::Template<StoryChapterPopupQuestItem> kTemplate(
      "StoryChapterPopupQuestItem", []() -> StoryChapterPopupQuestItem& {
        host::GameObject& root = host::GameObject::Create("StoryChapterPopupQuestItem");
        host::RectTransform::Ensure(root).SetSizeDelta({760, 120});
        auto& item = root.Add<StoryChapterPopupQuestItem>();
        item._backgroundImage = &parts::Picture("Background", root, {760, 120});
        host::GameObject& frame = parts::Element("IconFrame", root, {100, 100}, {-310, 0});
        frame.Add<host::Image>();
        item._questIconFrameGradient = &frame.Add<ui::FrameGradient>();
        item._questIcon = &QuestIconView::Build(frame, {90, 90}, true);
        item._descriptionText = &parts::Label("Description", root, {420, 50}, {-20, 24});
        item._progressLabel = &parts::Label("Progress", root, {200, 36}, {-20, -30});
        item._progressBarFill = &parts::Picture("ProgressFill", root, {420, 16}, {-20, -30});
        item._progressBarFill->SetType(host::Image::Type::Filled);
        ui::VRNText* label = nullptr;
        item._viewButton = &parts::Button("ViewButton", root, label, {140, 80}, {300, 0}, "go_to");
        host::GameObject& done = parts::Element("CompletedMark", root, {60, 60}, {300, 0});
        parts::Picture("Check", done, {60, 60});
        const std::shared_ptr<host::Sprite> plain = ui::TemplateSpriteCollection::Get("StoryQuestRow");
        const std::shared_ptr<host::Sprite> finished = ui::TemplateSpriteCollection::Get("StoryQuestRowDone");
        // The button, label and bar belong to InProgress alone. The two finished states have the
        // same look and the same mark, so going from Achieved to Completed changes nothing on
        // screen.
        item._questStateVisuals = {
            {QuestState::InProgress, plain, ui::FrameGradientType::Generic, foundation::TextStyleType::BrownLightDefault,
             {&item._viewButton->gameObject(), &item._progressLabel->gameObject(), &item._progressBarFill->gameObject()}},
            {QuestState::Achieved, finished, ui::FrameGradientType::Green, foundation::TextStyleType::GreenDarkDefault,
             {&done}},
            {QuestState::Completed, finished, ui::FrameGradientType::Green, foundation::TextStyleType::GreenDarkDefault,
             {&done}},
        };
        return item;
      });
  return kTemplate;
}

void StoryChapterPopupQuestsView::Initialize(quests::StoryChapterTask& task, bool resetScrollView,
                                             CanClickPredicate canClick) {
  _canClick = std::move(canClick);
  if (resetScrollView && _scrollRect) {
    // Changes the vertical position alone; the horizontal one is read back and kept.
    _scrollRect->SetNormalizedPosition({_scrollRect->horizontalNormalizedPosition(), 0});
  }
  // The task may have no quests left; the click predicate is already stored by then and the list
  // stays empty.
  if (task.Quests() == nullptr) return;
  host::GameObject& container = _questItemContainer ? *_questItemContainer : gameObject();
  for (const std::unique_ptr<quests::StoryChapterTaskQuest>& quest : *task.Quests()) {
    if (quest == nullptr) continue;
    StoryChapterPopupQuestItem& item = host::Instantiate(StoryChapterPopupQuestItem::Template(), &container.transform());
    item.Initialize(*quest);
    // Tied to the row's own lifetime, so a row destroyed early takes its subscription with it.
    _actionSubscriptions.push_back(host::EventSubscription<>::WhileAlive(
        item, item.ActionPerformedEvent, {this, &StoryChapterPopupQuestsView::OnActionPerformed}));
    _questItems.emplace_back(&item);
  }
}

void StoryChapterPopupQuestsView::OnActionPerformed() {
  if (!CanClick()) return;
  // A new click restarts the wait. Otherwise the earlier routine would enable the buttons before
  // the later click's time was up.
  if (_handleClickRoutine) StopRoutine(*_handleClickRoutine);
  _handleClickRoutine = HandleClick();
  StartRoutine(*_handleClickRoutine);
}

host::Routine StoryChapterPopupQuestsView::HandleClick() {
  for (const auto& item : _questItems) {
    // Switched off directly on the button, while the later loop goes through
    // SetViewButtonInteractable so that rows without an action stay disabled.
    if (item && item->_viewButton) item->_viewButton->SetInteractable(false);
  }
  co_yield host::Seconds{ClickDisableTime};
  for (const auto& item : _questItems) {
    if (item) item->SetViewButtonInteractable(true);
  }
  // Forgotten at the end, so that the next click or Deinitialize does not try to stop a routine
  // that has finished.
  _handleClickRoutine.reset();
}

void StoryChapterPopupQuestsView::Deinitialize() {
  // The routine walks the rows after its wait, so it is stopped before they are destroyed and the
  // list is emptied.
  if (_handleClickRoutine) {
    StopRoutine(*_handleClickRoutine);
    _handleClickRoutine.reset();
  }
  _actionSubscriptions.clear();
  for (const auto& item : _questItems) {
    if (item) host::Destroy(item->gameObject());
  }
  _questItems.clear();
}

// ---- the popup ----

void StoryChapterPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  // Null when the model has no manager or one of another type; OnPopupOpen then shows the empty
  // popup.
  _storyChaptersManager = dynamic_cast<quests::StoryChaptersManager*>(model.StoryChaptersManager());
  _properties = model.Properties();
}

bool StoryChapterPopup::CanComplete() const {
  // Asks the chapter for its present task and not the one stored at opening, so the answer follows
  // the chapter if it has moved on.
  return _activeChapter != nullptr && _activeChapter->ActiveTask() != nullptr &&
         _activeChapter->ActiveTask()->QuestsCompleted();
}

void StoryChapterPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) {
  // Null for a request of another type, which here means that the scroll position is left alone.
  const auto story = std::dynamic_pointer_cast<app::StoryChapterPopupRequest>(request);
  _activeChapter = _storyChaptersManager != nullptr ? _storyChaptersManager->ActiveChapter() : nullptr;
  _activeTask = _activeChapter != nullptr ? _activeChapter->ActiveTask() : nullptr;
  _resetRequested = false;
  if (_activeChapter == nullptr || _activeTask == nullptr || _properties == nullptr) {
    // Nothing to show (the campaign moved on before the popup opened): an empty popup the player
    // closes.
    _activeChapter = nullptr;
    _activeTask = nullptr;
    return;
  }
  if (_headerText) _headerText->SetLocalizedString(_storyChaptersManager->GetStoryChapterHeaderTitle(*_activeChapter));
  if (_titleText) _titleText->SetLocalizedString(_activeChapter->Title());
  auto canClick = [this] { return CanClick(); };
  if (_taskProgressView) _taskProgressView->Initialize(*_activeChapter, *_properties, canClick);
  if (_questsView) _questsView->Initialize(*_activeTask, story != nullptr && story->ResetScrollView(), canClick);
  if (_chapterProgressView) _chapterProgressView->Initialize(*_storyChaptersManager, *_properties, canClick);
  // The chapter bar starts from the fraction asked for with false; ProgressSequence later moves it
  // to the one asked for with true.
  _currentChapterCompletionPercentage = _activeChapter->GetCompletionStatus(false).fraction;
  if (_chapterProgressView) _chapterProgressView->UpdateProgressBar(_currentChapterCompletionPercentage);
  // With the quests already done there is no state change left to wait for; the direct call below
  // starts the sequence.
  if (!CanComplete()) {
    _taskStateChanged = host::EventSubscription<>(_activeChapter->TaskStateChangedEvent,
                                                  host::Event<>::Handler([this] { OnTaskStateChanged(); }));
  }
  OnTaskStateChanged();
}

void StoryChapterPopup::OnTaskStateChanged() {
  // The chapter has gone on to another task, so what the popup shows is out of date. It closes
  // instead of refilling.
  if (_activeTask == nullptr || _activeChapter == nullptr || _activeTask != _activeChapter->ActiveTask()) {
    Unsubscribe();
    StopProgressSequence();
    ResetAndClose();
    return;
  }
  // Dropped before the sequence completes the task, since an event raised by that step could come
  // back here and cut the sequence short.
  if (CanComplete()) Unsubscribe();
  const float progress = _activeTask->CompletionPercentage();
  // The stored fraction survives an ordinary close. A popup closed at 0.25 and reopened at 0.5
  // draws 0.25 first and then animates to 0.5; with no difference it just draws the bar.
  if (Approximately(progress, _currentTaskCompletionPercentage)) {
    if (_taskProgressView) _taskProgressView->UpdateProgressBar(progress);
    return;
  }
  if (_taskProgressView) _taskProgressView->UpdateProgressBar(_currentTaskCompletionPercentage);
  StartProgressSequence();
}

void StoryChapterPopup::StartProgressSequence() {
  // A change during an animation restarts it. The stored fraction is updated only after the bars
  // have moved, so a run from 0.25 to 0.5 interrupted by 0.75 begins again at 0.25.
  StopProgressSequence();
  if (_activeChapter == nullptr || _activeTask == nullptr) return;
  _progressRoutine = ProgressSequence();
  StartRoutine(*_progressRoutine);
}

void StoryChapterPopup::StopProgressSequence() {
  if (!_progressRoutine) return;
  // The member is cleared before the stop, so that OnCloseClicked no longer sees a sequence in
  // progress. The check spares a routine that has already ended.
  const host::Routine routine = *_progressRoutine;
  _progressRoutine.reset();
  if (IsRunningRoutine(routine)) StopRoutine(routine);
}

// Moves one or both bars in a straight line over ProgressAnimationTime, which must be above zero
// because it is the divisor. Halfway from 0.2 to 0.6 it draws 0.4. A bar whose flag is false is
// left alone, whatever numbers are passed for it.
host::Routine StoryChapterPopup::AnimateBars(float taskFrom, float taskTo, bool moveTask, float chapterFrom,
                                             float chapterTo, bool moveChapter) {
  for (float elapsed = 0;;) {
    const float t = std::clamp(elapsed / ProgressAnimationTime, 0.0f, 1.0f);
    if (moveTask && _taskProgressView) _taskProgressView->UpdateProgressBar(taskFrom + t * (taskTo - taskFrom));
    if (moveChapter && _chapterProgressView) {
      _chapterProgressView->UpdateProgressBar(chapterFrom + t * (chapterTo - chapterFrom));
    }
    // Tested after drawing, so the last pass draws the end value exactly: a long frame overshoots
    // the time, but t is clamped to 1.
    if (elapsed >= ProgressAnimationTime) break;
    co_yield host::NextFrame{};
    elapsed += FrameDelta();
  }
}

host::Routine StoryChapterPopup::ProgressSequence() {
  // A frame later, outside the quest event that started it: completing the task releases the
  // task's quests, which may still be raising that event.
  co_yield host::NextFrame{};
  // The chapter may have changed during the frame, so the state is checked again before anything
  // is completed.
  if (_activeChapter == nullptr || _activeTask == nullptr || _activeTask != _activeChapter->ActiveTask()) {
    _progressRoutine.reset();
    co_return;
  }
  if (_chapterProgressView) _chapterProgressView->HideRewards();
  // Chapter, task and target are taken before the completion calls below, which change what the
  // chapter would report.
  quests::StoryChapter* chapter = _activeChapter;
  quests::StoryChapterTask* task = _activeTask;
  const bool canCompleteTask = CanComplete();
  const quests::StoryChapterCompletion target = chapter->GetCompletionStatus(true);
  const bool canCompleteChapter = target.lastTaskDone;
  const float taskTarget = task->CompletionPercentage();

  // Bar animation A: at once when the task can complete.
  const bool moveChapter = canCompleteTask && !canCompleteChapter;
  // A finished task's bar jumps to its end. The chapter bar jumps along with it unless this was
  // the last task; then it waits for the animation after the reward popup.
  if (canCompleteTask) {
    if (_taskProgressView) _taskProgressView->UpdateProgressBar(taskTarget);
    if (moveChapter && _chapterProgressView) _chapterProgressView->UpdateProgressBar(target.fraction);
  } else {
    co_yield AnimateBars(_currentTaskCompletionPercentage, taskTarget, true, _currentChapterCompletionPercentage,
                         target.fraction, false);
  }
  _currentTaskCompletionPercentage = taskTarget;
  if (moveChapter) _currentChapterCompletionPercentage = target.fraction;

  // A completion callback can come after the popup is destroyed. It tests this weak pointer before
  // it touches any member through the captured this.
  std::weak_ptr<bool> alive = _alive;
  // The callback may also run inside the call itself. While the flag is set, RequestResetAndClose
  // just records the request, because closing there would stop the routine that is still
  // executing.
  _inSequenceStep = true;
  chapter->TryCompleteActiveTask([this, alive, canCompleteChapter] {
    if (alive.expired()) return;
    if (!canCompleteChapter) RequestResetAndClose();
  });
  _inSequenceStep = false;
  // Picks up a request recorded during the call. The routine is forgotten first, since
  // ResetAndClose would otherwise stop it from within and OnCloseClicked would refuse.
  if (_resetRequested) {
    _progressRoutine.reset();
    ResetAndClose();
    co_return;
  }
  // Nothing more to animate for a task that is not the last. Forgetting the routine lets the
  // player close the popup; a callback that comes later closes it itself.
  if (!canCompleteChapter) {
    _progressRoutine.reset();
    co_return;
  }

  // Holds the chapter's part back while a reward popup is on top, so that the bar and gift
  // animations are not played behind it. Without a popup manager there is nothing to wait for.
  while (true) {
    app::PopupManager* manager = PopupManager();
    if (manager == nullptr) break;
    if (dynamic_cast<app::ReceiveRewardPopupRequest*>(manager->TopPopupRequest().get()) == nullptr) break;
    co_yield host::NextFrame{};
  }

  // The chapter bar's delayed move: from the fraction shown since opening to the target, with the
  // task bar left still.
  co_yield AnimateBars(0, 0, false, _currentChapterCompletionPercentage, target.fraction, true);
  _currentChapterCompletionPercentage = target.fraction;
  if (_chapterProgressView) co_yield _chapterProgressView->HandleGiftIconAnimation();

  // Guarded as in the task step: a callback during the call sets the request flag, and one during
  // the wait below closes through RequestResetAndClose, which stops this routine.
  _inSequenceStep = true;
  chapter->TryCompleteChapter([this, alive] {
    if (!alive.expired()) RequestResetAndClose();
  });
  _inSequenceStep = false;
  // The chapter refused (the task reward was dismissed, say), or its popups left the queue without
  // a collect: reset and close all the same, so the popup can be closed.
  while (!_resetRequested && chapter->CompletionPending()) co_yield host::NextFrame{};
  _progressRoutine.reset();
  ResetAndClose();
}

void StoryChapterPopup::RequestResetAndClose() {
  _resetRequested = true;
  if (_inSequenceStep) return;  // the sequence closes when the step returns
  // Reached when the callback comes outside a completion call, so stopping the routine is possible
  // here.
  StopProgressSequence();
  ResetAndClose();
}

void StoryChapterPopup::ResetAndClose() {
  // Has to come before OnCloseClicked, which returns without closing while a routine is
  // remembered.
  StopProgressSequence();
  Unsubscribe();
  _activeChapter = nullptr;
  _activeTask = nullptr;
  // Zeroed because the next opening shows another task, whose bar should start from empty; an
  // ordinary close keeps the values.
  _currentTaskCompletionPercentage = 0;
  _currentChapterCompletionPercentage = 0;
  OnCloseClicked();
}

void StoryChapterPopup::OnCloseClicked() {
  // Ignores the close button while the sequence runs, so a completion is not abandoned halfway.
  // The sequence ends by forgetting its routine, after which closing works again.
  if (_progressRoutine) return;
  if (!IsOpen()) return;
  Popup::OnCloseClicked();
}

void StoryChapterPopup::Unsubscribe() { _taskStateChanged.Reset(); }

void StoryChapterPopup::OnPopupClosed() {
  Unsubscribe();
  _activeChapter = nullptr;
  // Stopped before the views are deinitialized, as the routine draws on them. Their Deinitialize
  // also clears the reward items and rows that the next opening appends anew.
  StopProgressSequence();
  if (_taskProgressView) _taskProgressView->Deinitialize();
  if (_questsView) _questsView->Deinitialize();
  if (_chapterProgressView) _chapterProgressView->Deinitialize();
  Popup::OnPopupClosed();
}

void StoryChapterPopup::OnDestroy() {
  *_alive = false;
  // Replacing the pointer lets go of the old flag, so weak pointers taken by ProgressSequence
  // expire and late callbacks return at once.
  _alive = std::make_shared<bool>(false);
  Unsubscribe();
  StopProgressSequence();
  _activeChapter = nullptr;
  _activeTask = nullptr;
  Popup::OnDestroy();
}

StoryChapterPopup& StoryChapterPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("StoryChapterPopup", {900, 1400});
  auto& popup = frame.root.Add<StoryChapterPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;
  popup._headerText = &parts::Label("Header", panel, {600, 60}, {0, 640});
  popup._titleText = &parts::Label("Title", panel, {700, 60}, {0, 570});

  // The task: description, progress, reward.
  host::GameObject& taskRoot = parts::Element("TaskProgress", panel, {820, 260}, {0, 380});
  auto& task = taskRoot.Add<StoryChapterPopupTaskProgressView>();
  task._descriptionText = &parts::Label("Description", taskRoot, {780, 60}, {0, 90});
  task._taskProgressText = &parts::Label("ProgressText", taskRoot, {300, 40}, {-200, 30});
  task._taskProgressBar = &parts::Picture("ProgressBar", taskRoot, {500, 24}, {-120, -10});
  task._taskProgressBar->SetType(host::Image::Type::Filled);
  task._rewardItemContainer = &parts::Element("Rewards", taskRoot, {780, 110}, {0, -80});
  popup._taskProgressView = &task;

  // The task's quests.
  host::GameObject& questsRoot = parts::Element("Quests", panel, {820, 620}, {0, -70});
  auto& quests = questsRoot.Add<StoryChapterPopupQuestsView>();
  // The rows go into the content object, which the scroll view moves within the quest area as its
  // viewport.
  host::GameObject& content = parts::Element("Content", questsRoot, {820, 620});
  quests._scrollRect = &questsRoot.Add<host::ScrollView>();
  quests._scrollRect->content = &host::RectTransform::Ensure(content);
  quests._scrollRect->viewport = &host::RectTransform::Ensure(questsRoot);
  quests._scrollRect->horizontal = false;
  quests._questItemContainer = &content;
  popup._questsView = &quests;

  // The chapter: title, percentage, bar, gift and its bubble.
  host::GameObject& chapterRoot = parts::Element("ChapterProgress", panel, {820, 200}, {0, -520});
  auto& chapter = chapterRoot.Add<StoryChapterPopupChapterProgressView>();
  chapter._chapterProgressTitleText = &parts::Label("ChapterTitle", chapterRoot, {400, 50}, {-180, 60});
  chapter._chapterProgressPercentageText = &parts::Label("Percentage", chapterRoot, {160, 50}, {240, 60});
  chapter._chapterProgressBar = &parts::Picture("ChapterBar", chapterRoot, {620, 28}, {-80, 0});
  chapter._chapterProgressBar->SetType(host::Image::Type::Filled);
  ui::VRNText* giftLabel = nullptr;
  chapter._giftButton = &parts::Button("GiftButton", chapterRoot, giftLabel, {120, 120}, {330, 0}, "");
  chapter._giftImage = &parts::Picture("Gift", chapter._giftButton->gameObject(), {110, 110});
  // Scales the gift picture and not the button around it, so the button's size stays the same
  // during the animation.
  chapter._giftIconTweener =
      &parts::ScaleTweener("GiftTween", chapterRoot, chapter._giftImage->gameObject().transform(), 1.0f, 1.2f, 0.4f);
  host::GameObject& bubble = parts::Element("RewardBubble", chapterRoot, {520, 180}, {100, 180});
  auto& bubbleView = bubble.Add<StoryChapterPopupChapterRewardView>();
  parts::Picture("BubbleBackground", bubble, {520, 180});
  host::GameObject& pointer = parts::Element("Pointer", chapterRoot, {40, 30}, {330, 80});
  parts::Picture("PointerImage", pointer, {40, 30});
  bubbleView._showTweener = &parts::ScaleTweener("BubbleTween", bubble, bubble.transform(), 0.0f, 1.0f, 0.2f);
  // Both layouts move the same bubble and pointer; they differ in the bubble's position, and the
  // overflow one also has its pivot recalculated.
  for (StoryChapterPopupChapterRewardView::AnchorSettings* settings :
       {&bubbleView._defaultAnchorSettings, &bubbleView._overflowAnchorSettings}) {
    settings->_viewTransform = &host::RectTransform::Ensure(bubble);
    settings->_pointerTransform = &host::RectTransform::Ensure(pointer);
    settings->_pointerAnchoredPosition = {330, 80};
  }
  bubbleView._defaultAnchorSettings._viewAnchoredPosition = {100, 180};
  bubbleView._overflowAnchorSettings._viewAnchoredPosition = {330, 180};
  // The chapter's reward items are created inside the bubble, so switching the bubble on or off
  // shows or hides them with it.
  chapter._rewardItemContainer = &bubble;
  chapter._chapterRewardView = &bubbleView;
  popup._chapterProgressView = &chapter;

  ui::VRNText* closeLabel = nullptr;
  parts::Button("CloseButton", panel, closeLabel, {100, 100}, {400, 650}, "")
      .onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  return popup;
}

popups::PopupTemplate StoryChapterPopup::Template() {
  return popups::PopupTemplate::Of<StoryChapterPopup>(&StoryChapterPopup::Build);
}

}  // namespace fernwake::views
