/*
 * Fills and refreshes the small views that the building, info, entrance and theater popups embed.
 * Registered stats are split by Show into pages of a limited number of rows, and the paging
 * buttons change the index and run Show again. An entrance style view takes its collaborators in
 * Initialize, follows its style between Show and Hide, and derives its buttons from the style's
 * purchased and active flags. The theater bar spreads a chain of milestones over reusable pins,
 * and a pin then tracks its own milestone until it is unbound or destroyed.
 */
#include "views/island/building_info_elements.h"

#include <algorithm>
#include <set>

#include "foundation/text/enum_extensions.h"
#include "foundation/text/localization.h"
#include "host/core/log.h"
#include "host/core/transform.h"
#include "island/requests/island_popup_requests.h"
#include "ui/collections/presentation_collections.h"

namespace fernwake::views {

using foundation::Localization;

namespace {
host::GameObject* RowOf(const BuildingStat& stat) {
  host::Transform* parent = stat.gameObject().transform().parent();
  return parent != nullptr ? &parent->gameObject() : nullptr;
}
}  // namespace

// ---- BuildingStatsContainer ----

void BuildingStatsContainer::Hide() {
  // The page index is left as it is; Initialize is what returns it to 0.
  _buildingStats.clear();
  _buildingStatsPages.clear();
}

void BuildingStatsContainer::RegisterStat(BuildingStat& stat) { _buildingStats.emplace_back(&stat); }

void BuildingStatsContainer::Initialize() { _currentPage = 0; }

void BuildingStatsContainer::Show() {
  // A page closes as soon as it has touched the most rows it may show; a further stat in the row
  // touched last goes to the next page.
  _buildingStatsPages.clear();
  int32_t page = 0;
  std::vector<host::GameObject*> rowsOnPage;
  // With _maxVisibleRows at 2, stats A and B in one row and C and D in the next, page 0 closes on
  // C and holds A, B and C, while D lands alone on page 1.
  for (const host::Ref<BuildingStat>& stat : _buildingStats) {
    if (!stat) continue;
    host::GameObject* row = RowOf(*stat);
    // Stats without a parent share the null row, which counts as one row towards the limit.
    if (std::find(rowsOnPage.begin(), rowsOnPage.end(), row) == rowsOnPage.end()) rowsOnPage.push_back(row);
    _buildingStatsPages[page].push_back(stat);
    if (static_cast<int32_t>(rowsOnPage.size()) >= _maxVisibleRows) {
      rowsOnPage.clear();
      // The map gains an entry only when a stat is pushed, so a page closed by the very last stat
      // leaves no empty page behind it and PageCount stays exact.
      ++page;
    }
  }
  // Rows and stats are all switched off before the current page is switched on stat by stat,
  // because one row can hold stats of two neighbouring pages.
  for (const host::Ref<host::GameObject>& row : _statRows) {
    if (row) row->SetActive(false);
  }
  for (const host::Ref<BuildingStat>& stat : _buildingStats) {
    if (stat) stat->gameObject().SetActive(false);
  }
  // Looked up with find, since operator[] would add an empty page for an unknown index and so
  // raise PageCount.
  if (auto it = _buildingStatsPages.find(_currentPage); it != _buildingStatsPages.end()) {
    for (const host::Ref<BuildingStat>& stat : it->second) {
      if (!stat) continue;
      stat->gameObject().SetActive(true);
      if (host::GameObject* row = RowOf(*stat)) row->SetActive(true);
    }
  }
  if (_previousButton) _previousButton->SetActive(_currentPage > 0);
  // With three pages the last index is 2, and 2 < 2 hides the button; with no pages 0 < -1 hides
  // it as well.
  if (_nextButton) _nextButton->SetActive(_currentPage < PageCount() - 1);
}

void BuildingStatsContainer::OnNextPressed() {
  // The index is not clamped here; it relies on Show having hidden this button on the last page,
  // as it hides the other one on page 0.
  ++_currentPage;
  Show();
}

void BuildingStatsContainer::OnPreviousPressed() {
  --_currentPage;
  Show();
}

// ---- the info frames ----

void XPInfoFrame::Initialize(Callback callback, const app::BuildingPropertiesList& buildings) {
  // Stored before the record is looked up, so the frame still answers clicks when its building is
  // missing and only the image stays unset.
  _callback = std::move(callback);
  const app::TARNBuildingProperties* properties = buildings.GetBuildingProperties(_buildingBaseKey);
  if (properties == nullptr) {
    host::EngineLog::Error("[XPInfoFrame] No building record with the base key '" + _buildingBaseKey + "'");
    return;
  }
  if (_buildingImage) {
    _buildingImage->Initialize(*properties, ui::MaterialType::UITransparent, ui::BuildingImageFilterFallback::FullyLocked, 0);
  }
}

void XPInfoFrame::OnViewClicked() {
  if (_callback) _callback(_frameType);
}

// ---- ZooEntrancePopupStyleView ----

void ZooEntrancePopupStyleView::Initialize(app::PopupManager& popupManager, island::IZooEntranceStyle& style,
                                           ui::PurchaseHandler* purchaseHandler, ui::IAPStoreWatchers* store,
                                           SelectedCallback onSelectedCallback) {
  _popupManager = &popupManager;
  _zooEntranceStyle = host::LifetimePtr<island::IZooEntranceStyle>(style);
  _styleType = style.Style();
  _purchaseHandler = purchaseHandler;
  _onSelectedCallback = std::move(onSelectedCallback);
  // On a repeated call the button still refers to the previous watcher, so it is detached before
  // that watcher is destroyed.
  if (_iapButton) _iapButton->Deinitialize();
  _iapWatcher.reset();
  if (store != nullptr) {
    // The filter below captures this string by value, so it does not depend on the style when
    // products are matched later.
    const std::string productName = style.StoreProductName();
    _iapWatcher = store->CreateIAPWatcher(
        [productName](const app::FERNStoreProduct& product) { return product.GameProductName == productName; });
  }
  if (_iapButton && _iapWatcher) {
    _iapButton->Initialize(*_iapWatcher, [this](const ui::StoreProductPtr& product) { OnIAPButtonClicked(product); });
  }
  if (_backgroundImage) {
    _backgroundImage->SetSprite(ui::ZooEntranceSpriteAssetCollection::GetEntranceSprite(_styleType, ui::ZooEntranceSpriteType::ZooEntrance));
  }
  if (_styleText) _styleText->SetLocalizedString(foundation::EnumExtensions::ToLocalizedString(_styleType));
  // A repeated Initialize keeps the existing click subscription, so one press is handled once; the
  // handler reads the style from the member and therefore acts on the newest one.
  if (ui::buttons::VRNButton* button = _previewButton.get(); button != nullptr && !_previewClicked.Active()) {
    _previewClicked = host::EventSubscription<>::WhileAlive(*button, button->onClick, {this, &ZooEntrancePopupStyleView::OnPreviewPressed});
  }
  if (ui::buttons::VRNButton* button = _selectButton.get(); button != nullptr && !_selectClicked.Active()) {
    _selectClicked = host::EventSubscription<>::WhileAlive(*button, button->onClick, {this, &ZooEntrancePopupStyleView::OnSelectPressed});
  }
}

void ZooEntrancePopupStyleView::Show() {
  if (_iapWatcher) _iapWatcher->Enable();
  _activeChanged.Reset();
  if (island::IZooEntranceStyle* style = Style()) {
    _activeChanged = host::EventSubscription<>::WhileAlive(style->Lifetime(), style->ActiveChangedEvent,
                                                           {this, &ZooEntrancePopupStyleView::UpdateVisuals});
  }
  // Changes made while the view was hidden raised no update here, so the state is read afresh.
  UpdateVisuals();
}

void ZooEntrancePopupStyleView::Hide() {
  if (_iapWatcher) _iapWatcher->Disable();
  _activeChanged.Reset();
}

// An unpurchased style shows the buy and preview buttons, a purchased inactive one the select
// button, and an active one the icon. Without a style all four are off.
void ZooEntrancePopupStyleView::UpdateVisuals() {
  island::IZooEntranceStyle* style = Style();
  const bool purchased = style != nullptr && style->IsPurchased();
  const bool active = style != nullptr && style->IsActive();
  if (_iapButton) _iapButton->gameObject().SetActive(style != nullptr && !purchased);
  if (_previewButton) _previewButton->gameObject().SetActive(style != nullptr && !purchased);
  if (_selectButton) _selectButton->gameObject().SetActive(purchased && !active);
  if (_selectedIcon) _selectedIcon->SetActive(active);
}

void ZooEntrancePopupStyleView::OnPreviewPressed() {
  island::IZooEntranceStyle* style = Style();
  if (style == nullptr || _popupManager == nullptr) return;
  app::PopupManager& popupManager = *_popupManager;
  // Manager and style are already held in locals, so nothing after this call reads a member of the
  // view.
  popupManager.CloseAllPopups(true);
  popupManager.RequestSinglePopup(std::make_shared<island::PreviewModePopupRequest>(*style, PreviewDestination));
}

void ZooEntrancePopupStyleView::OnSelectPressed() {
  island::IZooEntranceStyle* style = Style();
  if (style == nullptr) return;
  if (_onSelectedCallback) _onSelectedCallback(*style);
  if (_popupManager != nullptr) _popupManager->CloseAllPopups(false);
}

void ZooEntrancePopupStyleView::OnIAPButtonClicked(const ui::StoreProductPtr& product) {
  if (_purchaseHandler == nullptr || !product) return;
  std::weak_ptr<const void> alive = _lifetime.Get();
  // On success UpdateVisuals reads IsPurchased again, which can swap the buy and preview buttons
  // for the select button.
  _purchaseHandler->InitiatePurchase(
      product,
      [this, alive] {
        if (!alive.expired()) UpdateVisuals();
      },
      nullptr);
}

void ZooEntrancePopupStyleView::OnDestroy() {
  Hide();
  // Has to happen while _iapWatcher still exists, since the button was initialized with a
  // reference to it.
  if (_iapButton) _iapButton->Deinitialize();
  _previewClicked.Reset();
  _selectClicked.Reset();
}

// ---- the movie theater's milestones ----

void MovieTheaterMilestonePin::Initialize(IMovieTheaterMilestone& milestone) {
  // Lets a pin be bound again without keeping the subscription to its former milestone.
  Deinitialize();
  _milestone = host::LifetimePtr<IMovieTheaterMilestone>(milestone);
  if (_currencyView) _currencyView->Initialize(milestone.Reward());
  _achievedChanged = host::EventSubscription<>::WhileAlive(milestone.Lifetime(), milestone.AchievedChangedEvent,
                                                           {this, &MovieTheaterMilestonePin::UpdateBalloon});
  UpdateBalloon();
}

void MovieTheaterMilestonePin::Deinitialize() {
  _achievedChanged.Reset();
  _milestone.reset();
}

void MovieTheaterMilestonePin::UpdateBalloon() {
  IMovieTheaterMilestone* milestone = _milestone.get();
  if (_balloon) _balloon->SetActive(milestone != nullptr && !milestone->IsAchieved());
}

void MovieTheaterMilestonesProgressBar::UpdateVisuals() {
  if (_movieTheaterManager == nullptr) return;
  const std::vector<IMovieTheaterMilestone*> chain = _movieTheaterManager->GetCurrentRewardsChain();
  // An empty chain leaves the pins and the bar as they were last drawn.
  if (chain.empty()) return;
  // Pins left over from a longer chain stay hidden, as the loop below activates only those it
  // binds.
  for (const host::Ref<MovieTheaterMilestonePin>& pin : _milestonePins) {
    if (pin) pin->gameObject().SetActive(false);
  }
  for (size_t index = 0; index < chain.size(); ++index) {
    IMovieTheaterMilestone* milestone = chain[index];
    if (milestone == nullptr) continue;
    // The last milestone gets the separate reward view instead of a pin: a chain of four uses pins
    // 0 to 2, and index 3 goes here.
    if (index + 1 == chain.size()) {
      if (_finalMilestoneCurrencyView) _finalMilestoneCurrencyView->Initialize(milestone->Reward());
      continue;
    }
    MovieTheaterMilestonePin* pin = nullptr;
    if (index < _milestonePins.size() && _milestonePins[index]) {
      pin = _milestonePins[index].get();
      pin->Deinitialize();
    } else if (_pinTemplate && _milestonesContainer) {
      pin = &host::Instantiate(*_pinTemplate, _milestonesContainer.get());
      // A slot whose pin is gone is refilled in place, so pin and chain indices keep matching.
      if (index < _milestonePins.size()) {
        _milestonePins[index] = pin;
      } else {
        _milestonePins.emplace_back(pin);
      }
    }
    if (pin == nullptr) continue;
    pin->Initialize(*milestone);
    pin->gameObject().SetActive(true);
  }
  // Repeated on each refresh, because pins created in the loop may have been placed after it.
  if (_dummyMilestone) _dummyMilestone->transform().SetAsLastSibling();
  // The final milestone counts too: two videos watched on a chain of four reports 2 of 4.
  if (_progressBar) _progressBar->UpdateProgress(_movieTheaterManager->VideosWatched(), static_cast<int64_t>(chain.size()));
}

}  // namespace fernwake::views
