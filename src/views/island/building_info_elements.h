#pragma once
// Elements that the building, XP info, breeding info and entrance popups embed: the paged stat rows
// of the building popup, the clickable frames of the two info popups, one entrance style with its
// preview, select and purchase buttons, and the movie theater's chain of video milestones.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/building_properties_list.h"
#include "foundation/text/enum_types.h"
#include "host/core/component.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/lifetime.h"
#include "host/core/object.h"
#include "host/scenes/template.h"
#include "host/ui/image.h"
#include "island/ports/zoo_entrance_styles.h"
#include "popups/card_progress_bar.h"
#include "ui/buttons/iap_button.h"
#include "ui/buttons/vrn_button.h"
#include "ui/currency/currency_views.h"
#include "ui/ports/buildings.h"
#include "ui/ports/store_purchases.h"
#include "ui/text/vrn_text.h"
#include "views/island/ports/island_popup_views.h"

namespace fernwake::views {

class BuildingStatsContainer : public host::Behaviour {
 public:
  // Authored.
  int32_t _maxVisibleRows = 1;
  std::vector<host::Ref<host::GameObject>> _statRows;
  host::Ref<host::GameObject> _previousButton;
  host::Ref<host::GameObject> _nextButton;

  // Forgets every stat and page.
  void Hide();
  void RegisterStat(BuildingStat& stat);
  // Back to page 0.
  void Initialize();
  void Show();
  void OnNextPressed();
  void OnPreviousPressed();

  int32_t CurrentPage() const { return _currentPage; }
  int32_t PageCount() const { return static_cast<int32_t>(_buildingStatsPages.size()); }

 private:
  std::vector<host::Ref<BuildingStat>> _buildingStats;
  int32_t _currentPage = 0;
  std::map<int32_t, std::vector<host::Ref<BuildingStat>>> _buildingStatsPages;
};

enum class XPInfoFrameType : int32_t { BuildHabitats = 0, BuildFacilities = 1, UpgradeFacilities = 2 };
enum class BreedingInfoFrameType : int32_t { Decoration = 0, Toy = 1, GreenGems = 2, OrangeGems = 3, PurpleGems = 4 };

class XPInfoFrame : public host::Behaviour {
 public:
  using Callback = std::function<void(XPInfoFrameType)>;

  // Authored.
  XPInfoFrameType _frameType = XPInfoFrameType::BuildHabitats;
  host::Ref<ui::IBuildingImage> _buildingImage;
  std::string _buildingBaseKey;

  void Initialize(Callback callback, const app::BuildingPropertiesList& buildings);
  void OnViewClicked();

 private:
  Callback _callback;
};

class BreedingInfoFrame : public host::Behaviour {
 public:
  using Callback = std::function<void(BreedingInfoFrameType)>;

  // Authored.
  BreedingInfoFrameType _frameType = BreedingInfoFrameType::Decoration;

  void Initialize(Callback callback) { _callback = std::move(callback); }
  void OnViewClicked() {
    if (_callback) _callback(_frameType);
  }

 private:
  Callback _callback;
};

class ZooEntrancePopupStyleView : public host::Behaviour {
 public:
  using SelectedCallback = std::function<void(island::IZooEntranceStyle&)>;
  // Where the camera looks while a style is previewed: the entrance of the first island.
  static constexpr foundation::GridPoint PreviewDestination{81, 112};

  // Authored.
  host::Ref<ui::VRNText> _styleText;
  host::Ref<host::Image> _backgroundImage;
  host::Ref<ui::buttons::VRNButton> _previewButton;
  host::Ref<ui::buttons::VRNButton> _selectButton;
  host::Ref<ui::buttons::IAPButton> _iapButton;
  host::Ref<host::GameObject> _selectedIcon;

  // The manager, the style, the purchase flow and the store must outlive the binding; without a
  // store or a purchase flow the style cannot be bought here.
  void Initialize(app::PopupManager& popupManager, island::IZooEntranceStyle& style, ui::PurchaseHandler* purchaseHandler,
                  ui::IAPStoreWatchers* store, SelectedCallback onSelectedCallback);
  void Show();
  void Hide();
  void OnPreviewPressed();
  void OnSelectPressed();
  void OnIAPButtonClicked(const ui::StoreProductPtr& product);

 protected:
  void OnDestroy() override;

 private:
  void UpdateVisuals();
  island::IZooEntranceStyle* Style() const { return _zooEntranceStyle.get(); }

  app::PopupManager* _popupManager = nullptr;
  host::LifetimePtr<island::IZooEntranceStyle> _zooEntranceStyle;
  foundation::ZooEntranceStyleType _styleType = foundation::ZooEntranceStyleType::Default;
  ui::PurchaseHandler* _purchaseHandler = nullptr;
  SelectedCallback _onSelectedCallback;
  std::unique_ptr<ui::ToggleableIAPWatcher> _iapWatcher;
  host::EventSubscription<> _activeChanged;
  host::EventSubscription<> _previewClicked;
  host::EventSubscription<> _selectClicked;
  // Expires with the view, so that a purchase collected after it went touches nothing.
  host::LifetimeToken _lifetime;
};

class MovieTheaterMilestonePin : public host::Behaviour {
 public:
  // Authored.
  host::Ref<ui::CurrencyView> _currencyView;
  host::Ref<host::GameObject> _balloon;

  // The milestone must outlive the binding (until Deinitialize).
  void Initialize(IMovieTheaterMilestone& milestone);
  void Deinitialize();

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void UpdateBalloon();

  host::LifetimePtr<IMovieTheaterMilestone> _milestone;
  host::EventSubscription<> _achievedChanged;
};

class MovieTheaterMilestonesProgressBar : public host::Behaviour {
 public:
  // Authored.
  host::Ref<popups::CardProgressBar> _progressBar;
  host::Ref<host::GameObject> _milestonesContainer;
  host::Ref<ui::CurrencyView> _finalMilestoneCurrencyView;
  std::optional<host::Template<MovieTheaterMilestonePin>> _pinTemplate;
  host::Ref<host::GameObject> _dummyMilestone;

  // The manager must outlive the bar.
  void Initialize(IMovieTheaterManager& movieTheaterManager) { _movieTheaterManager = &movieTheaterManager; }
  void UpdateVisuals();

  const std::vector<host::Ref<MovieTheaterMilestonePin>>& MilestonePins() const { return _milestonePins; }

 private:
  IMovieTheaterManager* _movieTheaterManager = nullptr;
  std::vector<host::Ref<MovieTheaterMilestonePin>> _milestonePins;
};

}  // namespace fernwake::views
