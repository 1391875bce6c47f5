#pragma once
// The movie theater's popup: open or closed for the day, the chain's milestones filling as videos
// are watched, the watch-video button, and the countdown to the daily reset while closed. A
// theater whose balance has no chain to draw reads as closed, without a countdown.
//
// MovieTheaterMilestones shows the manager's chain to the milestones progress bar through the
// views' port: one adapter per milestone of the current chain, remade when the chain changes, so
// a pin never outlives the milestone it shows.

#include <memory>
#include <optional>
#include <vector>

#include "ads/rewarded/movie_theater_manager.h"
#include "buildings/movie_theater_popup_request.h"
#include "host/core/event_subscription.h"
#include "host/core/game_object.h"
#include "host/core/object.h"
#include "popups/popup.h"
#include "popups/popup_template.h"
#include "ui/buttons/watch_video_buttons.h"
#include "ui/text/vrn_text.h"
#include "ui/timers/timer_view.h"
#include "ui/tweening/tweener.h"
#include "views/island/building_info_elements.h"
#include "views/island/ports/island_popup_views.h"

namespace fernwake::views {

class MovieTheaterMilestones final : public IMovieTheaterManager {
 public:
  // The manager must outlive the adapter.
  explicit MovieTheaterMilestones(ads::MovieTheaterManager& manager) : _manager(manager) {}

  std::vector<IMovieTheaterMilestone*> GetCurrentRewardsChain() override;
  int32_t VideosWatched() const override { return _manager.VideosWatched(); }

 private:
  class Milestone final : public IMovieTheaterMilestone {
   public:
    explicit Milestone(const std::shared_ptr<ads::MovieTheaterMilestone>& milestone);
    app::Currency Reward() const override;
    bool IsAchieved() const override;
    bool Shows(const std::shared_ptr<ads::MovieTheaterMilestone>& milestone) const {
      return _milestone.lock() == milestone;
    }

   private:
    std::weak_ptr<ads::MovieTheaterMilestone> _milestone;
    host::EventSubscription<> _achievedChanged;
  };

  ads::MovieTheaterManager& _manager;
  std::vector<std::unique_ptr<Milestone>> _milestones;
};

class MovieTheaterPopup final : public popups::Popup {
 public:
  static constexpr app::PopupType Type = buildings::MovieTheaterPopupTypes::MovieTheaterPopup;

  // Authored.
  host::Ref<host::GameObject> _openVisuals;
  host::Ref<host::GameObject> _closedVisuals;
  host::Ref<ui::VRNText> _openText;
  host::Ref<ui::VRNText> _closedText;
  host::Ref<MovieTheaterMilestonesProgressBar> _progressBar;
  host::Ref<ui::buttons::WatchVideoButton> _watchVideoButton;
  host::Ref<host::Button> _watchVideoButtonButton;
  host::Ref<host::GameObject> _resetTimerContainer;
  host::Ref<ui::timers::DateTimeTimerView> _resetTimer;
  host::Ref<ui::tweening::Tweener> _watchButtonHighlight;
  host::Ref<host::Button> _closeButton;

  app::PopupType ViewType() const override { return Type; }
  std::string AnalyticsScreenName() const override {
    return std::string(buildings::MovieTheaterPopupRequest::AnalyticsScreenName);
  }

  void Initialize(popups::PopupModel& model, const popups::PopupViewModel& popupViewModel) override;
  // Whether the open visuals show (the theater has a chain today).
  bool ShowsOpen() const;

  static MovieTheaterPopup& Build();
  static popups::PopupTemplate Template();

 protected:
  void OnPopupOpen(const std::shared_ptr<app::PopupRequest>& request) override;
  void OnPopupClosed() override;
  void OnDestroy() override;

 private:
  ads::MovieTheaterManager* Manager() const { return _manager.get(); }
  void UpdateVisuals();
  void OnWatchVideoClicked();

  host::LifetimePtr<ads::MovieTheaterManager> _manager;
  std::unique_ptr<MovieTheaterMilestones> _milestones;
  std::shared_ptr<app::PopupSequence> _popupSequence;
  host::EventSubscription<> _progressChanged;
  host::EventSubscription<> _canWatchVideoChanged;
  std::vector<host::EventSubscription<>> _clicks;
};

}  // namespace fernwake::views
