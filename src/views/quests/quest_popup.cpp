/*
 * Shows the ongoing quests as a list of recycled rows under a points bar and keeps both current
 * while the popup is open. Opening lifts the frame rate limit, fills the view and subscribes to
 * the quests' state changes, which run the same fill again. The data comes from the quests manager
 * taken at initialization, whose ongoing part is looked up afresh for a fill, so a manager that
 * has gone leads to an empty bar. Closing and destroying give back the frame rate request and drop
 * the subscriptions.
 */
#include "views/quests/quest_popup.h"

#include <algorithm>

#include "app/services/fps_limiter.h"
#include "views/hud/hud_template_parts.h"
#include "views/quests/quest_item_views.h"

namespace fernwake::views {

std::string QuestPopup::AnalyticsScreenName() const { return "quests_ongoing"; }

void QuestPopup::Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) {
  Popup::Initialize(model, popupViewModel);
  if (ui::IQuestsManager* quests = model.QuestsManager()) {
    _questsManager = host::LifetimePtr<ui::IQuestsManager>(*quests);
  }
  _properties = model.Properties();
}

void QuestPopup::UpdateSortingOrder() {
  Popup::UpdateSortingOrder();
  // Read after the base call, so that an order set there counts: with the popup's canvas at 10 the
  // card pack goes to 11.
  if (_cardpackCanvas && _canvas) _cardpackCanvas->SetSortingOrder(_canvas->sortingOrder() + 1);
}

ui::IOngoingQuestsManager* QuestPopup::OngoingQuestsManager() const {
  ui::IQuestsManager* quests = _questsManager.get();
  if (quests == nullptr) return nullptr;
  ui::IOngoingQuestsManager& ongoing = quests->OngoingQuestsManager();
  // The ongoing part has a lifetime of its own, so it is tested as well as the manager. Callers
  // use the pointer at once and do not keep it.
  return ongoing.Lifetime().expired() ? nullptr : &ongoing;
}

void QuestPopup::OnPopupOpen(const std::shared_ptr<app::PopupRequest>&) {
  // The flag pairs one push with one pop: a second opening without a close in between pushes
  // nothing more.
  if (!_holdsFrameRate) {
    app::FPSLimiter::PushUnlimitedFPSRequest(app::FPSLimitRequestSource::QuestPopup);
    _holdsFrameRate = true;
  }
  ShowOngoingQuests();
  // Emptied before it is filled, or reopening would leave two subscriptions on one quest and fill
  // the list twice per change. The handler does not touch this vector, so it stays unchanged while
  // a quest raises its event.
  _questStateChanged.clear();
  if (ui::IOngoingQuestsManager* ongoing = OngoingQuestsManager()) {
    for (ui::IQuest* quest : ongoing->OngoingQuests()) {
      if (quest == nullptr) continue;
      _questStateChanged.push_back(host::EventSubscription<ui::QuestState, ui::QuestState>::WhileAlive(
          quest->Lifetime(), quest->StateChangedEvent, {this, &QuestPopup::OnQuestStateChanged}));
    }
  }
}

void QuestPopup::ShowOngoingQuests() {
  ui::IOngoingQuestsManager* ongoing = OngoingQuestsManager();
  if (ongoing == nullptr) {
    // No quests to show (no game, or no quests yet): an empty bar.
    if (_cardpackProgressBar) _cardpackProgressBar->UpdateProgress(0, 0);
    return;
  }
  // Sorting comes before both the fill and the index search, because the scroll index has to match
  // the order of the rows.
  ongoing->TrySortQuests();
  ui::QuestsRecyclerScrollRect* list = _ongoingQuestsRecyclerScrollRect.get();
  app::PopupManager* popupManager = PopupManager();
  if (list != nullptr && popupManager != nullptr && _properties != nullptr) {
    const std::shared_ptr<app::PopupRequest>& request = Request();
    list->Initialize(ongoing->OngoingQuests(), *popupManager, *_properties,
                     request ? request->ParentPopupSequence() : nullptr);
    switch (ongoing->UncollectedQuestsTutorialType()) {
      case ui::UncollectedQuestsTutorialType::ScrollToFirstUncollected:
      case ui::UncollectedQuestsTutorialType::ShowTutorial: {
        const int32_t index = FirstCollectableQuestIndex();
        if (index >= 0) {
          // The time grows with the distance: index 5 of 20 gives 0.25 and so 0.75 seconds. The
          // size cannot be zero here, as the index was found in the same list.
          const float fraction =
              std::clamp(static_cast<float>(index) / static_cast<float>(ongoing->OngoingQuests().size()), 0.0f, 1.0f);
          list->ScrollToElementOverTime(index, MaxScrollSeconds * fraction);
        }
        break;
      }
      case ui::UncollectedQuestsTutorialType::SortList:
        list->ScrollToElement(0);
        break;
      case ui::UncollectedQuestsTutorialType::Default:
        break;
    }
  }
  if (_cardpackProgressBar) {
    _cardpackProgressBar->UpdateProgress(ongoing->CollectedPoints(), ongoing->PointsRequiredForReward());
  }
}

int32_t QuestPopup::FirstCollectableQuestIndex() const {
  const ui::IOngoingQuestsManager* ongoing = OngoingQuestsManager();
  if (ongoing == nullptr) return -1;
  const std::vector<ui::IQuest*>& quests = ongoing->OngoingQuests();
  for (size_t i = 0; i < quests.size(); ++i) {
    if (quests[i] != nullptr && quests[i]->State() == ui::QuestState::Achieved) return static_cast<int32_t>(i);
  }
  return -1;
}

void QuestPopup::ReleaseFrameRate() {
  if (!_holdsFrameRate) return;
  app::FPSLimiter::PopUnlimitedFPSRequest(app::FPSLimitRequestSource::QuestPopup);
  _holdsFrameRate = false;
}

void QuestPopup::OnPopupClosed() {
  ReleaseFrameRate();
  if (_ongoingQuestsRecyclerScrollRect) _ongoingQuestsRecyclerScrollRect->Deinitialize();
  _questStateChanged.clear();
  Popup::OnPopupClosed();
}

void QuestPopup::OnDestroy() {
  // Covers a popup destroyed while open; after a normal close the flag is already false and this
  // does nothing.
  ReleaseFrameRate();
  _questStateChanged.clear();
  _questsManager.reset();
  _properties = nullptr;
  Popup::OnDestroy();
}

QuestPopup& QuestPopup::Build() {
  popups::PopupFrame frame = popups::BuildPopupFrame("QuestPopup", {900, 1400});
  auto& popup = frame.root.Add<QuestPopup>();
  popups::AttachFrame(popup, frame);
  host::GameObject& panel = frame.panel;

  host::GameObject& cardpack = parts::Element("CardPack", panel, {800, 200}, {0, 440});
  auto& cardpackCanvas = cardpack.Add<host::Canvas>();
  cardpackCanvas.overrideSorting = true;
  popup._cardpackCanvas = &cardpackCanvas;
  parts::Picture("CardPackIcon", cardpack, {160, 180}, {-300, 0});
  host::GameObject& progressObject = parts::Element("Progress", cardpack, {560, 30}, {80, 0});
  auto& progress = progressObject.Add<popups::CardProgressBar>();
  progress._fillImage = &parts::Picture("Fill", progressObject, {560, 30});
  progress._fillImage->SetType(host::Image::Type::Filled);
  progress._progressText = &parts::Label("ProgressText", progressObject, {300, 40}, {0, -40});
  popup._cardpackProgressBar = &progress;

  // The ongoing quests, one recycled row each, below the card-pack bar.
  popup._ongoingQuestsRecyclerScrollRect = &QuestsRecyclerScrollRect::Build(panel, {800, 1000}, {0, -160});

  ui::VRNText* closeLabel = nullptr;
  parts::Button("CloseButton", panel, closeLabel, {100, 100}, {400, 650}, "")
      .onClick.Subscribe({static_cast<popups::Popup*>(&popup), &popups::Popup::OnCloseClicked});
  return popup;
}

popups::PopupTemplate QuestPopup::Template() { return popups::PopupTemplate::Of<QuestPopup>(&QuestPopup::Build); }

}  // namespace fernwake::views
