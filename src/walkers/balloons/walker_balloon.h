#pragma once
// A reward balloon above a walker. A spawner makes it for one walker, the walker carries it, and
// the island's balloon spawner calls Shown as it gives it out (so it ends whether a view shows it
// or not; the view's own call then does nothing): its kind's show time is stamped, its group
// counts it and its expiry starts. It ends once, through Expire: after its show time, when it is collected (paid
// once), or when its walker goes. Only its kind's data outlives it.
//
// Balloons are shared-owned (the walker that carries one and the spawner that gave it out; the
// factory makes them). A shown balloon is also held by its expiry until its show time is over, as
// an event balloon whose boost ended still counts as shown until then; and a balloon keeps itself
// alive through its own expiry, so a holder may let go of it from the expired handler. Main thread
// only.

#include <cstdint>
#include <memory>

#include "app/analytics/game_event_sequence_manager.h"
#include "app/currency/currency.h"
#include "app/popups/popup_manager.h"
#include "app/records/walker_balloon_properties.h"
#include "economy/state/game_state.h"
#include "economy/stats/game_stats.h"
#include "foundation/routines/routine_runner.h"
#include "foundation/text/enum_types.h"
#include "foundation/values/decimal.h"
#include "host/core/event.h"
#include "host/routines/routine.h"
#include "walkers/balloons/walker_balloon_data.h"

namespace fernwake::walkers {

// The sounds a collected balloon asks for; the numbers are the audio's clips of the same names.
enum class BalloonClip : int32_t { CollectXP = 8, CollectCoinsCash = 27 };

// What every balloon pays and reports through; all outlive the balloons.
struct WalkerBalloonServices {
  economy::GameState& GameState;
  economy::GameStats& GameStats;
  app::PopupManager& PopupManager;
  foundation::RoutineRunner& RoutineRunner;
  app::GameEventSequenceManager& StepLog;
};

class WalkerBalloon : public std::enable_shared_from_this<WalkerBalloon> {
 public:
  static constexpr const char* CollectedStepName = "walker_balloon_collected";

  // The data (none for kinds without one) and the record outlive the balloon.
  WalkerBalloon(WalkerBalloonData* data, const app::WalkerBalloonProperties& properties,
                const WalkerBalloonServices& services, foundation::WalkerType walkerType);
  virtual ~WalkerBalloon();
  WalkerBalloon(const WalkerBalloon&) = delete;
  WalkerBalloon& operator=(const WalkerBalloon&) = delete;

  app::WalkerBalloonType WalkerBalloonType() const { return _properties.BalloonType(); }
  const app::WalkerBalloonProperties& Properties() const { return _properties; }
  foundation::WalkerType WalkerType() const { return _walkerType; }
  bool IsExpired() const { return _isExpired; }
  // Shown, and its show time not over yet.
  bool IsShowing() const { return _expiryRunning; }

  // Its kind may appear now (the data's cooldowns and group limit).
  virtual bool IsAvailable() const;
  // Given out (or shown by a view): the first call (before it expired) stamps the show time,
  // counts it in its group and starts its expiry after the kind's show time; later calls do
  // nothing.
  void Shown();
  // A tap (on its walker or its icon): pays once; nothing after it expired.
  virtual void Collect();
  // Ends it once: stops the expiry, takes it out of its group's count (when it was counted) and
  // raises ExpiredEvent. A second call does nothing.
  void Expire();

  // Its island goes (the factory's end): a waiting expiry ends without touching what the balloon
  // was made with, and nothing is counted or paid any more.
  void Release() {
    CancelExpireRoutine();
    _isExpired = true;
  }

  // (balloon) it ended, or (an event balloon) its boost ended.
  host::Event<WalkerBalloon&> ExpiredEvent;
  // (currency, multiplier, sound) it paid.
  host::Event<const app::Currency&, const foundation::decimal&, BalloonClip> CurrenciesCollectedEvent;

 protected:
  // Records the collection: the kind's collect time, the step log and the tap count of the walker
  // type. The kinds add their reward.
  virtual void OnCollected();
  // Takes it out of its group's count (only after a counted Shown) and marks it expired.
  virtual void OnExpired();
  // The show time is over; by default it expires.
  virtual void ExpireRoutineCompleted() { Expire(); }
  void CancelExpireRoutine();

  // Earns the currency with the reason, flying from this balloon (one flyer, multiplier 1), and
  // raises CurrenciesCollectedEvent with multiplier 1 and the sound.
  void Pay(const app::Currency& currency, foundation::CurrenciesEarnedReason reason, BalloonClip sound);
  void RaiseCurrenciesCollected(const app::Currency& currency, BalloonClip sound);
  const WalkerBalloonServices& Services() const { return _services; }
  // a = max(1, player level / 10), whole-number division.
  int64_t LevelFactor() const;

 private:
  // Holds the balloon until the end; a cancelled expiry ends there without a word.
  static host::Routine ExpireRoutine(std::shared_ptr<WalkerBalloon> balloon, double seconds);

  WalkerBalloonData* _data;
  const app::WalkerBalloonProperties& _properties;
  WalkerBalloonServices _services;
  foundation::WalkerType _walkerType;
  bool _expiryStarted = false;
  bool _expiryRunning = false;
  bool _isExpired = false;
  // Set by a Shown that told the data, so that only a counted balloon lowers its group's count.
  bool _isCounted = false;
};

}  // namespace fernwake::walkers
