#pragma once
// The game's side of the maker's privacy consent: before the game loads, the native dialog asks
// the player to accept the terms of service and the privacy policy (unless consent is stored);
// each time the game loads, the answer, its time and the player's identifiers go to the consent
// service (when they changed since the last report that arrived) and to the analytics pipeline.

#include <memory>
#include <optional>
#include <string>

#include "host/routines/routine.h"

namespace fernwake::ads {

namespace BrevantConsent {
class ConsentAPI;
}

// The player's identifiers the model knows, read by the composition root: the device's install
// id and game-API user key, the cloud save's id and the game-services user id (none without the
// sign-in services). The advertising and vendor ids come from the native bindings.
struct ConsentIdentifiers {
  std::optional<std::string> InstallId;
  std::optional<std::string> SaveId;
  std::optional<std::string> GooglePlayId;
  std::optional<std::string> UserKey;
};

class BrevantConsentManager {
 public:
  BrevantConsentManager() = delete;

  static constexpr const char* GameShortcode = "FERN";
  // A dialog gone for this many frames after the show without an answer ends the wait.
  static constexpr int ClosedDialogFrames = 30;

  static bool HasConsent();
  // Ends at once when consent is stored; otherwise shows the dialog and ends once it answered
  // (whatever the answer), or once it has been gone for ClosedDialogFrames frames unanswered.
  static host::Routine RequestConsentRoutine();
  static void TrySendDataToServer(const ConsentIdentifiers& identifiers);

  // The package's client, made on first use (it loads "consent.dat").
  static BrevantConsent::ConsentAPI& ConsentAPI();
  // Releases the client (at shutdown, and in tests before the data folder goes); the next use
  // makes it anew.
  static void Release();
};

}  // namespace fernwake::ads
