#pragma once
// The consent package's one entry point: it keeps the last known consent record of the install in
// "consent.dat" and reports it to the maker's consent service whenever it changes, one send at a
// time. A record set again during a send is sent once more after that send succeeds; a failed
// send stays pending until the next SetConsentStatus or TrySendToServer.

#include <memory>
#include <string>

#include "ads/consent/consent_record.h"
#include "host/core/event.h"

namespace fernwake::persistence {
class SaveFile;
}
namespace fernwake::foundation::Routines {
class RoutineRunner;
}

namespace fernwake::ads::BrevantConsent {

// Settings of the build and of the running program, read when a ConsentAPI is made.
struct ConsentSettings {
  // The app's persistent data folder.
  std::string PersistentDataPath = ".";
  // The consent service's base address; empty: no service, sends are skipped (logged) and the
  // record stays to be sent.
  std::string BaseUrl;
};
ConsentSettings& Settings();

class ConsentAPI {
 public:
  static constexpr const char* SaveFileName = "consent.dat";
  static constexpr const char* RunnerName = "ConsentRoutineRunner";
  static constexpr const char* ConsentDataKey = "ConsentData";
  static constexpr const char* ShouldSendKey = "ShouldSendDataToServer";

  // Loads the record from SaveFilePath() (an unreadable file starts an empty one).
  explicit ConsentAPI(std::string gameShortcode);
  ~ConsentAPI();
  ConsentAPI(const ConsentAPI&) = delete;
  ConsentAPI& operator=(const ConsentAPI&) = delete;

  static std::string SaveFilePath();

  void SetConsentStatus(bool hasConsent, foundation::DateTime timestamp, const ConsentIds::Builder& idsBuilder);
  void TrySendToServer();
  void Release();

  host::Event<>& ConsentChangedEvent() { return _consentChanged; }

  const ConsentData& Data() const { return _consentData; }
  bool ShouldSendDataToServer() const { return _shouldSendDataToServer; }
  bool IsWaitingForServerCallback() const { return _isWaitingForServerCallback; }

 private:
  void Serialize();
  void SendToServer();
  void OnSyncCompleted(bool success, const std::string& text);

  std::string _gameShortcode;
  std::shared_ptr<persistence::SaveFile> _saveFile;
  std::unique_ptr<foundation::Routines::RoutineRunner> _routineRunner;
  ConsentData _consentData;
  bool _shouldSendDataToServer = false;
  bool _shouldSendDataAfterServerCallback = false;
  bool _isWaitingForServerCallback = false;
  host::Event<> _consentChanged;
  // Answers that arrive after this went away find it gone.
  std::shared_ptr<ConsentAPI*> _self;
};

}  // namespace fernwake::ads::BrevantConsent
