#pragma once
// The maker's native consent dialog as this host stands it in: the class
// "net.brevanta.consentrequester.ConsentRequester" in the fake native registry with its seven
// static methods. The player's answer and its time are kept in the engine's preferences, so they
// survive restarts. When the dialog is answered it delivers "true" (or "false") to the method
// named in the show call of the object named there, inside the call or on a worker thread, as the
// phone's plug-in may. Every call is logged as "[ConsentDialog]".
//
// What the player does comes from the script: accept (answers "true"), fail (the show call
// throws), never (the dialog stays open with no answer) and close (an open dialog goes away with
// no answer). The desktop program may set a decider that asks in a window instead.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace host::sdk {

enum class ConsentDialogAction { Accept, Fail, Never, Close };
// "accept", "fail", "never", "close"; nullopt for anything else.
std::optional<ConsentDialogAction> ParseConsentDialogAction(std::string_view text);

class ConsentDialog {
 public:
  ConsentDialog() = delete;

  static constexpr std::string_view NativeClass = "net.brevanta.consentrequester.ConsentRequester";
  static constexpr std::string_view ConsentKey = "ConsentDialog.HasConsent";
  static constexpr std::string_view TimeStampKey = "ConsentDialog.TimeStamp";

  struct Texts {
    std::string title, message, tosButtonLabel, acceptButtonLabel;
  };
  // The player's choice in an open dialog; called with the texts and a function taking the
  // answer (it may answer later, from any thread). Without one the scripted action decides.
  using Decider = std::function<void(const Texts& texts, std::function<void(bool accepted)> answer)>;

  // How the next shows answer (default accept). Close also closes a dialog open now.
  static void SetAction(ConsentDialogAction action);
  static void SetDecider(Decider decider);
  static void SetAnswerOnWorkerThread(bool worker);
  static void SetLocatedInEU(bool located);
  // Waits until every worker thread started so far has answered.
  static void JoinWorkers();

  static bool IsShowing();
  static int Shows();
  // The texts of the last show.
  static std::optional<Texts> LastTexts();

  // Registered by the fake registry with the device's defaults.
  static void Register();
  // Forgets the script and the counters (not the stored answer, which lives in the preferences);
  // waits for worker threads.
  static void ResetForTesting();
};

}  // namespace host::sdk
