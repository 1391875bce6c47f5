/*
 * Gets the player's answer to the terms through the native dialog and reports it with the player's
 * identifiers. RequestConsentRoutine waits for the dialog's event, or gives up when the dialog has
 * vanished. TrySendDataToServer then hands the stored answer and its time to the consent client
 * and to analytics. The client is one process-wide object, made on demand and dropped by Release.
 */
#include "ads/consent/brevant_consent_manager.h"

#include <limits>

#include "ads/consent/consent_api.h"
#include "ads/consent/consent_requester.h"
#include "analytics/orvik/orvik_analytics.h"
#include "app/native/native_bindings.h"
#include "foundation/text/localization.h"
#include "foundation/values/date_time.h"
#include "host/core/log.h"

namespace fernwake::ads {

using foundation::DateTime;
using foundation::Localization;

namespace {

std::unique_ptr<BrevantConsent::ConsentAPI>& Api() {
  static std::unique_ptr<BrevantConsent::ConsentAPI> api;
  return api;
}

// The native side's time of the answer; a time outside the calendar is taken as the epoch.
DateTime AnswerTime(int64_t milliseconds) {
  constexpr int64_t perMs = foundation::TimeSpan::TicksPerMillisecond;
  // Checked by division before the multiplication below, so that neither the product nor the sum
  // can overflow the tick range.
  const int64_t maxMs = (DateTime::MaxTicks - DateTime::UnixEpochTicks) / perMs;
  if (milliseconds < 0 || milliseconds > maxMs) {
    host::EngineLog::Warning("[BrevantConsentManager] The consent time " + std::to_string(milliseconds) +
                             " ms lies outside the calendar; the epoch is taken instead.");
    milliseconds = 0;
  }
  return DateTime(DateTime::UnixEpochTicks + milliseconds * perMs, foundation::DateTimeKind::Utc);
}

// An empty id counts as none, so it is not recorded as if it were a real one.
std::optional<std::string> NonEmpty(std::string id) {
  if (id.empty()) return std::nullopt;
  return id;
}

}  // namespace

bool BrevantConsentManager::HasConsent() { return ConsentRequester::Instance().HasConsent(); }

host::Routine BrevantConsentManager::RequestConsentRoutine() {
  if (ConsentRequester::Instance().HasConsent()) co_return;
  auto waiting = std::make_shared<bool>(true);
  // The handler needs its own token to unsubscribe, but the token exists only once Subscribe has
  // returned; the shared cell lets it be filled in afterwards.
  auto token = std::make_shared<uint64_t>(0);
  *token = ConsentRequester::ConsentReceivedEvent().Subscribe([waiting, token](bool) {
    ConsentRequester::ConsentReceivedEvent().Unsubscribe(*token);
    *waiting = false;
  });
  ConsentRequester::Instance().ShowConsentDialog(
      Localization::Key("important")->Translate(), Localization::Key("by_choosing_accept_tos_privacy")->Translate(),
      Localization::Key("TQP_TOS")->Translate(), Localization::Key("social_option_accept")->Translate());
  int goneFrames = 0;
  while (*waiting) {
    co_yield host::NextFrame{};
    // The answer may have come during the frame, and must end the wait before the closed dialog is
    // counted as unanswered.
    if (!*waiting) break;
    // A dialog that went away without answering would hold start-up for ever.
    goneFrames = ConsentRequester::Instance().IsShowingConsentDialog() ? 0 : goneFrames + 1;
    // Only consecutive frames count: 29 frames without the dialog followed by one with it start
    // again from 0.
    if (goneFrames >= ClosedDialogFrames) {
      host::EngineLog::Warning("[BrevantConsentManager] The consent dialog closed without an answer; no consent.");
      // Unsubscribed first so that the raise below reaches only the other listeners, who learn
      // that there is no consent.
      ConsentRequester::ConsentReceivedEvent().Unsubscribe(*token);
      ConsentRequester::ConsentReceivedEvent().Raise(false);
      break;
    }
  }
}

void BrevantConsentManager::TrySendDataToServer(const ConsentIdentifiers& identifiers) {
  const DateTime timestamp = AnswerTime(ConsentRequester::Instance().ConsentRequestTimeStamp());
  BrevantConsent::ConsentIds::Builder builder(identifiers.InstallId);
  builder.SetAdvertisingId(NonEmpty(app::NativeBindings::AdvertisingID()))
      .SetSaveId(identifiers.SaveId)
      .SetVendorId(NonEmpty(app::NativeBindings::VendorID()))
      .SetGooglePlayId(identifiers.GooglePlayId)
      .SetTavrinApiFriendCode(identifiers.UserKey);
  ConsentAPI().SetConsentStatus(HasConsent(), timestamp, builder);
  analytics::OrvikAnalytics::TrySendConsent(HasConsent(), timestamp);
}

BrevantConsent::ConsentAPI& BrevantConsentManager::ConsentAPI() {
  auto& api = Api();
  // The constructor loads from the data folder in Settings(), so that folder must be set before
  // the first use.
  if (!api) api = std::make_unique<BrevantConsent::ConsentAPI>(GameShortcode);
  return *api;
}

// References handed out by ConsentAPI() dangle after this; an answer to a send still under way is
// ignored.
void BrevantConsentManager::Release() { Api().reset(); }

}  // namespace fernwake::ads
