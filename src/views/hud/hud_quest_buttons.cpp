/*
 * Ties HUD quest buttons to live quests and redraws them from events. The strip's Initialize
 * stores the popup manager and both quest managers, subscribes, and fills itself by calling its
 * own handlers once. A change of the daily list sends the buttons back to the pool and binds
 * popped ones again, while each bound button redraws itself on its quest's state and progress
 * events. Clicks request a QuestPopupRequest, and the strip stops its pulse when the popup manager
 * reports one opened. The popup manager is a raw pointer kept beside a weak lifetime, which is
 * checked before the pointer is used.
 */
#include "views/hud/hud_quest_buttons.h"

#include "app/popups/feature_popup_requests.h"
#include "views/hud/hud_template_parts.h"

namespace fernwake::views {

// ---- one quest ----

void QuestButton::Initialize(ui::IQuest& quest) {
  // A pooled button may still follow an earlier quest, so that one is let go before the new one is
  // bound.
  Deinitialize();
  _quest = host::LifetimePtr<ui::IQuest>(quest);
  _stateChanged = host::EventSubscription<ui::QuestState, ui::QuestState>::WhileAlive(
      quest.Lifetime(), quest.StateChangedEvent, {this, &QuestButton::OnStateChanged});
  _progressChanged = host::EventSubscription<int64_t, int64_t>::WhileAlive(
      quest.Lifetime(), quest.ProgressChangedEvent, {this, &QuestButton::OnProgressChanged});
  // The events report only later changes, so the quest's present state is drawn once here.
  UpdateVisual();
}

// Reads everything from the quest again instead of taking the event arguments, which lets both
// handlers share it. Once the quest is gone it returns early and the last picture stays.
void QuestButton::UpdateVisual() {
  const ui::IQuest* quest = _quest.get();
  if (quest == nullptr) return;
  if (_questIcon) _questIcon->Initialize(quest->Properties());
  if (_progressBar) _progressBar->SetFillAmount(quest->ProgressPercent());
  // At most one mark shows: Achieved lights this one, Completed the next, and any other state
  // hides both.
  if (_achievedRoot) _achievedRoot->SetActive(quest->State() == ui::QuestState::Achieved);
  if (_collectedRoot) _collectedRoot->SetActive(quest->State() == ui::QuestState::Completed);
}

void QuestButton::Deinitialize() {
  _stateChanged.Reset();
  _progressChanged.Reset();
  _quest.reset();
}

void QuestButton::OnDestroy() { Deinitialize(); }

void DailyQuestButton::Initialize(ui::IQuest& quest, app::PopupManager& popupManager) {
  // The base call runs the virtual Deinitialize, so this class's override runs too, before the
  // popup manager is stored.
  QuestButton::Initialize(quest);
  _popupManager = &popupManager;
  _popupManagerLifetime = popupManager.Lifetime();
}

// Drops only the quest. The popup manager and its lifetime stay until the next Initialize
// overwrites them.
void DailyQuestButton::Deinitialize() { QuestButton::Deinitialize(); }

void DailyQuestButton::OnClicked() {
  // A default weak_ptr counts as expired, so a click before Initialize does nothing, and neither
  // does one after the manager's end.
  if (_popupManager == nullptr || _popupManagerLifetime.expired()) return;
  _popupManager->RequestSinglePopup(std::make_shared<app::QuestPopupRequest>());
}

// ---- the strip ----

void HUDQuestButtons::Initialize(app::PopupManager& popupManager, ui::IQuestsManager& questsManager) {
  _popupManager = &popupManager;
  // Must be set before the first OnDailyQuestsChanged below, which binds no button while this
  // lifetime is expired.
  _popupManagerLifetime = popupManager.Lifetime();
  ui::IDailyQuestsManager& daily = questsManager.DailyQuestsManager();
  ui::IOngoingQuestsManager& ongoing = questsManager.OngoingQuestsManager();
  _dailyQuestsManager = host::LifetimePtr<ui::IDailyQuestsManager>(daily);
  // ShowOngoingQuestsButtonPulse reads this pointer, so it has to be in place before the achieved
  // count is applied below.
  _ongoingQuestsManager = host::LifetimePtr<ui::IOngoingQuestsManager>(ongoing);
  _popupOpened = host::EventSubscription<std::shared_ptr<app::PopupRequest>>::WhileAlive(
      popupManager.Lifetime(), popupManager.PopupOpenedEvent, {this, &HUDQuestButtons::OnPopupOpenedEvent});
  _achievedCountChanged = host::EventSubscription<int32_t>::WhileAlive(
      ongoing.Lifetime(), ongoing.AchievedQuestCountChangedEvent,
      {this, &HUDQuestButtons::OnAchievedOngoingQuestCountChanged});
  const int32_t achieved = ongoing.OngoingQuestsAchievedCount();
  OnAchievedOngoingQuestCountChanged(achieved);
  // The count handler can stop the pulse but not start it. With 2 achieved quests here the badge
  // gets 2 and the pulse starts; a later change from 0 to 1 only updates the badge.
  if (achieved > 0) ShowOngoingQuestsButtonPulse(true);
  _dailyQuestsChanged = host::EventSubscription<>::WhileAlive(daily.Lifetime(), daily.DailyQuestsChangedEvent,
                                                              {this, &HUDQuestButtons::OnDailyQuestsChanged});
  OnDailyQuestsChanged();
}

void HUDQuestButtons::OnDailyQuestsChanged() {
  DailyQuestButtonObjectPool* pool = _dailyQuestButtonObjectPool.get();
  if (pool == nullptr) return;
  // Every button goes back before the list is read, so a rebuild starts from an empty strip, and
  // the references to returned buttons are dropped with them.
  pool->PushAll();
  _dailyButtons.clear();
  ui::IDailyQuestsManager* daily = _dailyQuestsManager.get();
  // Tested after the clearing, so a vanished manager leaves the strip empty rather than showing
  // old quests. The lifetime test also covers the dereference of the popup manager in the loop.
  if (daily == nullptr || _popupManagerLifetime.expired()) return;
  for (ui::IQuest* quest : daily->DailyQuests()) {
    // The limit counts buttons made, not entries read: a list of A, null, B, C, D gives buttons
    // for A, B and C and stops at D.
    if (static_cast<int32_t>(_dailyButtons.size()) >= MaxDailyQuestButtons) break;
    // A list from a damaged save may hold an empty entry: it gets no button.
    if (quest == nullptr) continue;
    DailyQuestButton& button = pool->Pop(_dailyQuestButtonParent.get());
    button.Initialize(*quest, *_popupManager);
    _dailyButtons.emplace_back(button);
  }
}

void HUDQuestButtons::OnAchievedOngoingQuestCountChanged(int32_t count) {
  if (_badgeView) _badgeView->SetAmount(count);
  if (count == 0) ShowOngoingQuestsButtonPulse(false);
}

void HUDQuestButtons::ShowOngoingQuestsButtonPulse(bool show) {
  const ui::IOngoingQuestsManager* ongoing = _ongoingQuestsManager.get();
  if (ongoing == nullptr || !ongoing->UncollectedQuestsPulse() || !_ongoingQuestsButtonTweener) return;
  if (show) {
    // The IsPlaying test keeps a repeated request from starting a running pulse over.
    if (!_ongoingQuestsButtonTweener->IsPlaying()) _ongoingQuestsButtonTweener->Play();
  } else if (_ongoingQuestsButtonTweener->IsPlaying()) {
    _ongoingQuestsButtonTweener->StopAndReset(false);
  }
}

void HUDQuestButtons::OnPopupOpenedEvent(std::shared_ptr<app::PopupRequest> request) {
  // The cast yields null for a null request or one of another type, and both are ignored. Whoever
  // asked for the quest popup, its opening ends the pulse, so a daily button's click can end it
  // too.
  if (dynamic_cast<const app::QuestPopupRequest*>(request.get()) != nullptr) ShowOngoingQuestsButtonPulse(false);
}

void HUDQuestButtons::OnOngoingQuestsClicked() {
  if (_popupManager == nullptr || _popupManagerLifetime.expired()) return;
  // The pulse is left alone here; it stops when PopupOpenedEvent reports the popup.
  _popupManager->RequestSinglePopup(std::make_shared<app::QuestPopupRequest>());
}

void HUDQuestButtons::OnDestroy() {
  // Handlers are detached before the pointers they read are cleared. The null popup manager then
  // turns later clicks into no-ops.
  _popupOpened.Reset();
  _achievedCountChanged.Reset();
  _dailyQuestsChanged.Reset();
  _popupManager = nullptr;
  _dailyQuestsManager.reset();
  _ongoingQuestsManager.reset();
  HUDRegionElement::OnDestroy();
}

// ---- templates ----

const host::Template<DailyQuestButton>& DailyQuestButton::Template() {
  // Built on the first call and kept in a static, so the returned reference stays valid for the
  // pool that stores its address.
  static const host::Template<DailyQuestButton> kTemplate("DailyQuestButton", []() -> DailyQuestButton& {
    host::GameObject& root = host::GameObject::Create("DailyQuestButton");
    host::RectTransform::Ensure(root).SetSizeDelta({110, 130});
    auto& button = root.Add<DailyQuestButton>();
    ui::VRNText* label = nullptr;
    // The cast makes the object match the class of the member pointer. OnClicked is virtual, so
    // the call still lands in DailyQuestButton.
    parts::Button("Button", root, label, {110, 110}).onClick.Subscribe(
        {static_cast<QuestButton*>(&button), &QuestButton::OnClicked});
    // The quest icon comes with the quests subsystem; until then the template has none.
    host::Image& bar = parts::Picture("ProgressBar", root, {100, 16}, {0, -55});
    // UpdateVisual drives this bar through SetFillAmount, hence the Filled type.
    bar.SetType(host::Image::Type::Filled);
    button._progressBar = &bar;
    button._achievedRoot = &parts::Element("Achieved", root, {40, 40}, {35, 35});
    button._achievedRoot->Add<host::Image>();
    button._collectedRoot = &parts::Element("Collected", root, {40, 40}, {35, 35});
    button._collectedRoot->Add<host::Image>();
    return button;
  });
  return kTemplate;
}

host::Template<HUDQuestButtons> HUDQuestButtons::Template() {
  return host::Template<HUDQuestButtons>("HUDQuestButtons", []() -> HUDQuestButtons& {
    host::GameObject& root = host::GameObject::Create("HUDQuestButtons");
    host::RectTransform::Ensure(root).SetSizeDelta({520, 140});
    auto& strip = root.Add<HUDQuestButtons>();
    strip._buttonTweener = &parts::ScaleTweener("ShowHide", root, root.transform(), 0.0f, 1.0f, 0.25f);
    host::GameObject& ongoing = parts::Element("OngoingQuestsButton", root, {140, 140}, {-190, 0});
    ui::VRNText* label = nullptr;
    parts::Button("Button", ongoing, label, {140, 140}).onClick.Subscribe(
        {&strip, &HUDQuestButtons::OnOngoingQuestsClicked});
    strip._ongoingQuestButtonTutorialMask = &host::RectTransform::Ensure(parts::Element("Mask", ongoing, {150, 150}));
    // Scales the ongoing button's own element, while ShowHide scales the root, so the two tweeners
    // do not write to the same transform.
    strip._ongoingQuestsButtonTweener =
        &parts::ScaleTweener("Pulse", ongoing, ongoing.transform(), 1.0f, 1.12f, 0.5f, true);
    host::GameObject& badgeObject = parts::Element("Badge", ongoing, {50, 50}, {50, 50});
    badgeObject.Add<host::Image>();
    strip._badgeView = &badgeObject.Add<ui::buttons::BadgeView>(&parts::Label("Amount", badgeObject, {50, 50}));
    // Starts inactive; the first amount arrives when Initialize passes on the achieved count.
    badgeObject.SetActive(false);
    host::GameObject& daily = parts::Element("DailyQuestButtons", root, {360, 140}, {70, 0});
    // Popped buttons are placed under this element, not under the pool object. Three buttons 110
    // wide need 330 of its 360.
    strip._dailyQuestButtonParent = &daily;
    host::GameObject& poolObject = host::GameObject::Create("DailyQuestButtonPool", &root);
    strip._dailyQuestButtonObjectPool = &poolObject.Add<DailyQuestButtonObjectPool>(DailyQuestButton::Template());
    return strip;
  });
}

}  // namespace fernwake::views
