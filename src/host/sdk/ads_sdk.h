#pragma once
// The ads SDK as this host stands it in: initialise once, four full-screen formats loaded by unit id
// (fill, or no fill with a reason), show, the six events of a shown ad, response info with an
// adapter name and ad source, the app-state notifier, and the four mediation adapters that take the
// consent. Nothing leaves the machine and no real ad is ever shown: every call is logged as
// "[AdsSdk]" with format, unit and outcome. Tests and play scripts script every answer (how
// initialisation answers, each load's fill, each show's outcome), and every callback may be
// delivered on a worker thread, as the phone's SDK does. The desktop window can install a presenter
// that shows its stand-in ad screen and lets the player watch or skip.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace host::sdk {

enum class AdFormat { Rewarded, RewardedInterstitial, AppOpen, Interstitial };
std::string_view AdFormatName(AdFormat format);

struct AdError {
  int code = 0;
  std::string message;
  std::string domain;
};

// How exact a paid value is.
enum class AdPrecision { Unknown = 0, Estimated = 1, PublisherProvided = 2, Precise = 3 };
std::string_view AdPrecisionName(AdPrecision precision);

struct AdValue {
  // Millionths of the currency unit.
  int64_t value = 0;
  std::string currencyCode;
  AdPrecision precision = AdPrecision::Unknown;
};

struct AdReward {
  std::string type;
  double amount = 0;
};

struct AdapterResponseInfo {
  std::optional<std::string> adSourceName;
};

struct ResponseInfo {
  std::optional<std::string> mediationAdapterClassName;
  std::optional<AdapterResponseInfo> loadedAdapterResponseInfo;
};

// Default objects: the game passes them along unchanged.
struct AdRequest {};
struct RequestConfiguration {};
struct InitializationStatus {};

class AdsSdkException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// How one scripted show plays out. Watched: opened, impression, reward (rewarded formats), paid,
// closed. Skipped: the same without the reward. Failed: failed to show. NoPaid: as watched without
// the paid event. Never: nothing at all.
enum class ShowOutcome { Watched, Skipped, Failed, NoPaid, Never };
// "watched", "skipped", "failed", "nopaid", "never"; nullopt for anything else.
std::optional<ShowOutcome> ParseShowOutcome(std::string_view text);
std::string_view ShowOutcomeName(ShowOutcome outcome);

// How initialisation answers: in the call, on a later frame (`CompleteInitialization`), never, or by
// throwing from the call.
enum class InitAnswer { Now, Late, Never, Throw };

// One loaded full-screen ad. Event handlers are set by the game; each event may arrive on a worker
// thread. The Emit calls raise an event by hand (tests and fuzzing).
class FullScreenAd : public std::enable_shared_from_this<FullScreenAd> {
 public:
  struct Handlers {
    std::function<void()> opened;
    std::function<void()> closed;
    std::function<void(const AdError&)> failedToShow;
    std::function<void()> impressionRecorded;
    std::function<void(const AdValue&)> paid;
  };

  FullScreenAd(AdFormat format, std::string unitId, std::optional<ResponseInfo> responseInfo);

  AdFormat Format() const { return _format; }
  const std::string& UnitId() const { return _unitId; }
  bool CanShowAd() const;
  // The rewarded formats pass the earned-reward callback; the others pass none.
  void Show(std::function<void(const AdReward&)> onReward = nullptr);
  void Destroy();
  bool Destroyed() const;
  // Show was called on it once.
  bool Shown() const;
  std::optional<ResponseInfo> GetResponseInfo() const { return _responseInfo; }

  void SetHandlers(Handlers handlers);
  void ClearHandlers();

  void EmitOpened();
  void EmitClosed();
  void EmitFailedToShow(const AdError& error);
  void EmitImpressionRecorded();
  void EmitPaid(const AdValue& value);
  void EmitReward(const AdReward& reward);
  // The ad can no longer show (as a loaded ad does after some time on the phone).
  void Expire();

 private:
  void Play(ShowOutcome outcome);

  const AdFormat _format;
  const std::string _unitId;
  const std::optional<ResponseInfo> _responseInfo;
  mutable std::mutex _mutex;
  Handlers _handlers;
  std::function<void(const AdReward&)> _onReward;
  bool _shown = false;
  bool _destroyed = false;
  bool _expired = false;
};

using AdLoadCallback = std::function<void(std::shared_ptr<FullScreenAd> ad, std::optional<AdError> error)>;

class AdsSdk {
 public:
  AdsSdk() = delete;

  // 1. Initialises the SDK; may throw AdsSdkException (scripted).
  static void Initialize(std::function<void(const InitializationStatus&)> onComplete);
  static void SetRequestConfiguration(const RequestConfiguration& configuration);
  // 2. Loads one ad of the format; the completion gets the ad or a load error.
  static void Load(AdFormat format, const std::string& unitId, const AdRequest& request, AdLoadCallback onComplete);

  // The app-state notifier: Background 0, Foreground 1. The host reports its own background and
  // foreground here; each listener hears of every change on a worker thread, as on the phone.
  enum class AppState { Background = 0, Foreground = 1 };
  static void NotifyAppState(AppState state);
  static std::optional<AppState> LastAppState();
  using AppStateListener = std::function<void(AppState state)>;
  // Returns the id that unsubscribes it; once UnsubscribeAppState returns, the listener is not
  // called again.
  static int SubscribeAppState(AppStateListener listener);
  static void UnsubscribeAppState(int id);

  // The mediation adapters' consent calls, as the networks' adapters take them.
  struct AdapterCall {
    std::string adapter;
    std::string call;
    bool value = false;
  };
  static void AppLovinSetHasUserConsent(bool consent);
  static void AppLovinSetDoNotSell(bool doNotSell);
  static void LiftOffUpdateGdprConsentStatus(bool consent, const std::string& version);
  static void LiftOffUpdateCcpaStatus(bool consent);
  static void UnityAdsSetConsentMetaData(const std::string& key, bool value);
  static std::vector<AdapterCall> AdapterCalls();

  // Scripting (tests, play scripts, the program's options).
  static void SetInitAnswer(InitAnswer answer);
  // Answers a Late initialisation now.
  static void CompleteInitialization();
  // The next loads' fill, in order; once used up, every load fills (or not) as SetDefaultFill says.
  static void QueueFill(bool fill);
  static void SetDefaultFill(bool fill);
  static void SetNoFillReason(std::string reason);
  // The next shows' outcomes, in order; once used up, every show plays the default outcome.
  static void QueueShow(ShowOutcome outcome);
  static void SetDefaultShow(ShowOutcome outcome);
  // A loaded ad's response info: none, or with the given adapter name and ad source.
  static void SetResponseInfo(std::optional<ResponseInfo> info);
  static void SetPaidValue(AdValue value);
  // Callbacks and events arrive on a worker thread instead of inside the call.
  static void SetAnswerOnWorkerThread(bool worker);
  // Decides how a show plays out instead of the script (the desktop's stand-in ad screen); it gets
  // the format and unit and answers once, maybe later.
  using Presenter = std::function<void(AdFormat format, const std::string& unitId,
                                       std::function<void(ShowOutcome outcome)> answer)>;
  static void SetPresenter(Presenter presenter);
  // Every ad loaded so far can no longer show.
  static void ExpireLoadedAds();
  // Every ad loaded so far that still lives, oldest first.
  static std::vector<std::shared_ptr<FullScreenAd>> LoadedAds();

  static void ResetForTesting();
  // Waits until every worker thread started so far has ended.
  static void JoinWorkers();

  static int InitializeCalls();
  static int LoadCalls();
  static int ShowCalls();
  static bool Initialized();

 private:
  friend class FullScreenAd;
  static void Deliver(std::function<void()> call);
  static ShowOutcome NextShow();
  static Presenter CurrentPresenter();
  static AdValue PaidValue();
  static void CountShow();
};

}  // namespace host::sdk
