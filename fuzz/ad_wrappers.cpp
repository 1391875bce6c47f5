// One cached provider of a format taken from the input over the ads SDK's stand-in, driven by
// steps: caching runs started at any time (as the pool does), fills and no fills, shows, the SDK's
// events of a shown ad in any order and on the main thread or a thread of their own, scripted show
// outcomes, answers on worker threads switched on and off, loaded ads expiring (a refusing queue),
// frames passing (a minute and more among them, for unpaid ads) and the cache cleared. After every
// main-thread update: each show's callback has run at most once, a success comes only with an
// impression and, for the rewarded formats, an earned reward, and the provider is never Showing
// without a shown ad whose show has not ended.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "ads/core/admob_ads.h"
#include "app/device/user.h"
#include "app/records/admob_ads_properties.h"
#include "foundation/routines/routine_runner.h"
#include "host/sdk/ads_sdk.h"
#include "host/testing/headless_host.h"
#include "persistence/clock/plugin_breadcrumbs.h"
#include "persistence/storage/storage_dictionary.h"
#include "fuzz_bytes.h"

namespace ads = fernwake::ads;
namespace app = fernwake::app;
namespace foundation = fernwake::foundation;
using host::sdk::AdsSdk;
using host::sdk::FullScreenAd;
using host::sdk::ShowOutcome;

namespace {

[[noreturn]] void Fail(const char* what) {
  host::EngineLog::SetEcho(true);
  host::EngineLog::Error(std::string("ad_wrappers: ") + what);
  std::abort();
}

struct Show {
  std::shared_ptr<FullScreenAd> ad;  // the SDK ad it put on screen
  int calls = 0;
  bool success = false;
  bool impression = false;  // emitted on its ad
  bool reward = false;
};

class World {
 public:
  World() {
    AdsSdk::ResetForTesting();
    fernwake::persistence::PluginBreadcrumbs::ResetForTesting();
    // Shows wait for a step to answer them or to raise their events by hand.
    AdsSdk::SetPresenter([this](host::sdk::AdFormat, const std::string&, std::function<void(ShowOutcome)> answer) {
      // Called inside the provider's ShowAd, for the show just added.
      _pendingAnswers.push_back({_shows.size() - 1, std::move(answer)});
    });
  }
  ~World() {
    AdsSdk::JoinWorkers();
    _provider.reset();
    _fx.Step(2);
    AdsSdk::JoinWorkers();
    AdsSdk::ResetForTesting();
  }

  void Run(FuzzBytes& in) {
    if (!_provider) MakeProvider(in.Next());
    const uint8_t step = in.Next();
    switch (step % 10) {
      case 0:
        _runner.StartRoutine(_provider->StartCaching({}));
        break;
      case 1:
        AdsSdk::QueueFill(in.Next() % 4 != 0);
        break;
      case 2:
        ShowNow();
        break;
      case 3:
      case 4:
        Emit(in.Next(), in.Next());
        break;
      case 5:
        if (!_pendingAnswers.empty()) {
          const ShowOutcome outcome = static_cast<ShowOutcome>(in.Next() % 5);
          auto [index, answer] = std::move(_pendingAnswers.front());
          _pendingAnswers.erase(_pendingAnswers.begin());
          // What the outcome plays counts as emitted on that show's ad.
          Show& show = _shows[index];
          if (outcome == ShowOutcome::Watched || outcome == ShowOutcome::NoPaid) show.reward = true;
          if (outcome != ShowOutcome::Failed && outcome != ShowOutcome::Never) show.impression = true;
          answer(outcome);
        }
        break;
      case 6:
        AdsSdk::SetAnswerOnWorkerThread(in.Next() % 2 == 0);
        break;
      case 7:
        AdsSdk::ExpireLoadedAds();
        break;
      case 8: {
        const int frames = in.Next() % 3 == 0 ? 61 : 1 + in.Next() % 4;
        for (int i = 0; i < frames; ++i) {
          AdsSdk::JoinWorkers();
          _fx.Step();
        }
        break;
      }
      default:
        if (in.Next() % 3 == 0) _provider->ClearCache();
        break;
    }
  }

  void Check() {
    AdsSdk::JoinWorkers();
    _fx.Step();
    for (const Show& show : _shows) {
      if (show.calls > 1) Fail("a show's callback ran twice");
      if (show.calls == 1 && show.success && (!show.impression || (_rewarded && !show.reward)))
        Fail("a show succeeded without an impression and an earned reward");
    }
    if (_provider->AdState() == ads::AdState::Showing) {
      bool onScreen = false;
      for (const Show& show : _shows) onScreen = onScreen || (show.calls == 0 && show.ad && show.ad->Shown());
      if (!onScreen) Fail("the provider is Showing with no ad on screen");
    }
  }

 private:
  void MakeProvider(uint8_t byte) {
    const int cacheSize = 1 + (byte >> 2) % 3;
    switch (byte % 4) {
      case 0:
        _provider = std::make_unique<ads::AdMobVideoAdsProvider>(
            _runner, app::AdMobVideoAdsProperties(true, cacheSize, "standin-video-1"));
        _rewarded = true;
        break;
      case 1:
        _provider = std::make_unique<ads::AdMobRewardedInterstitialAdsProvider>(
            _runner, app::AdMobRewardedInterstitialAdsProperties(true, cacheSize, "standin-rewarded-interstitial-1"));
        _rewarded = true;
        break;
      case 2:
        _provider = std::make_unique<ads::AdMobAppOpenAdsProvider>(
            _runner, app::AdMobAppOpenAdsProperties(true, cacheSize, "standin-app-open-1"));
        break;
      default:
        _provider = std::make_unique<ads::AdMobInterstitialAdsProvider>(
            _runner, _user,
            app::AdMobInterstitialAdsProperties(true, cacheSize, "standin-interstitial-payer-1",
                                                "standin-interstitial-1", false));
        break;
    }
  }

  void ShowNow() {
    std::set<FullScreenAd*> shownBefore;
    for (const auto& ad : AdsSdk::LoadedAds())
      if (ad->Shown()) shownBefore.insert(ad.get());
    const size_t index = _shows.size();
    _shows.emplace_back();
    const bool shown = _provider->ShowAd(ads::VideoSource::SpeedupTimerButton, ads::SecondarySource::Unknown,
                                         [this, index](bool success) {
                                           ++_shows[index].calls;
                                           _shows[index].success = success;
                                         });
    if (!shown) return;
    for (const auto& ad : AdsSdk::LoadedAds())
      if (ad->Shown() && !shownBefore.contains(ad.get())) _shows[index].ad = ad;
  }

  // One SDK event on a shown ad, from the main thread or a thread of its own.
  void Emit(uint8_t which, uint8_t how) {
    if (_shows.empty()) return;
    // The latest show, or the one before it (an ad closing late).
    const size_t back = (how >> 1) % 2 < _shows.size() ? (how >> 1) % 2 : 0;
    Show& show = _shows[_shows.size() - 1 - back];
    if (!show.ad) return;
    std::shared_ptr<FullScreenAd> ad = show.ad;
    std::function<void()> event;
    switch (which % 6) {
      case 0: event = [ad] { ad->EmitOpened(); }; break;
      case 1:
        show.impression = true;
        event = [ad] { ad->EmitImpressionRecorded(); };
        break;
      case 2:
        show.reward = true;
        event = [ad] { ad->EmitReward({"reward", 1}); };
        break;
      case 3: {
        // Any value, negative ones among them, is reported as given.
        const host::sdk::AdValue value{(int64_t{how} - 128) * 1000, "USD", host::sdk::AdPrecision::Estimated};
        event = [ad, value] { ad->EmitPaid(value); };
        break;
      }
      case 4: event = [ad] { ad->EmitClosed(); }; break;
      default: event = [ad] { ad->EmitFailedToShow({1, "fuzz", "fuzz"}); }; break;
    }
    if (how % 2 == 0) {
      event();
    } else {
      std::thread worker(event);
      worker.join();
    }
  }

  host::HeadlessHost _fx{1.0f};
  foundation::RoutineRunner _runner{"FuzzRoutineRunner"};
  app::User _user{fernwake::persistence::StorageDictionary()};
  std::unique_ptr<ads::AdMobAdsProvider> _provider;
  bool _rewarded = false;
  std::vector<Show> _shows;
  std::vector<std::pair<size_t, std::function<void(ShowOutcome)>>> _pendingAnswers;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) { return RunFuzzSteps<World>(data, size); }
