/*
 * Keeps the consent record on disk and sends it to the consent service until a send succeeds.
 * SetConsentStatus compares the new record with the last one, saves it and starts a send if one is
 * due; OnSyncCompleted clears the pending mark or sends again. Two flags carry this: one says a
 * send is due and is saved with the record, the other that the record was set again during a send.
 * The constructor only loads, so a send left pending waits for the next call.
 */
#include "ads/consent/consent_api.h"

#include <filesystem>

#include "foundation/routines/package_routine_runner.h"
#include "persistence/savegame/save_file.h"

namespace fernwake::ads::BrevantConsent {

using persistence::SaveError;
using persistence::SaveFile;
using persistence::SaveObject;

ConsentSettings& Settings() {
  static ConsentSettings settings;
  return settings;
}

std::string ConsentAPI::SaveFilePath() {
  return (std::filesystem::path(Settings().PersistentDataPath) / SaveFileName).string();
}

ConsentAPI::ConsentAPI(std::string gameShortcode)
    : _gameShortcode(std::move(gameShortcode)),
      _self(std::make_shared<ConsentAPI*>(this)) {
  const std::string path = SaveFilePath();
  // Starts as a failure so that a load that throws also falls into the branch that makes a new
  // file.
  SaveError error = SaveError::Unknown;
  try {
    error = SaveFile::TryLoad(path, _saveFile);
  } catch (const std::exception& e) {
    Logger().LogError("Could not read " + path + ": " + e.what());
  }
  if (error != SaveError::None || !_saveFile || !_saveFile->Root()) {
    // An unread file is set aside as its "_damaged" copy by the next save.
    Logger().Log("No readable " + path + "; the consent record starts empty.");
    _saveFile = SaveFile::New(path);
  }
  _routineRunner = foundation::Routines::RoutineRunner::CreateRuntime(RunnerName);
  const SaveObject& root = *_saveFile->Root();
  SaveObject data;
  if (root.TryGet(ConsentDataKey, data)) {
    _consentData = ConsentData::Read(data);
  } else {
    // TryGet fails both for a missing record and for one of the wrong kind; only the second is
    // worth an error.
    if (root.Contains(ConsentDataKey)) Logger().LogError("The stored consent record is no record; it starts empty.");
    _consentData = ConsentData::Read(SaveObject());
  }
  try {
    _shouldSendDataToServer = root.Get(ShouldSendKey, false);
  } catch (const std::exception& e) {
    Logger().LogError(std::string("The stored send flag is of the wrong kind and reads as false: ") + e.what());
  }
}

ConsentAPI::~ConsentAPI() {
  *_self = nullptr;
  // The self pointer is already cleared, so an answer delivered while the runner is released
  // cannot reach this object.
  Release();
}

void ConsentAPI::Release() {
  if (_routineRunner) {
    _routineRunner->Release();
    _routineRunner.reset();
  }
}

void ConsentAPI::SetConsentStatus(bool hasConsent, foundation::DateTime timestamp,
                                  const ConsentIds::Builder& idsBuilder) {
  ConsentData next;
  next.Ids = idsBuilder.Build();
  next.Status = Extensions::ToConsentStatus(hasConsent);
  next.Timestamp = timestamp;
  const bool changed = _consentData.Status != next.Status || _consentData.Timestamp != next.Timestamp ||
                       !(_consentData.Ids == next.Ids);
  // Kept once set: an unchanged record must still go out if its earlier send failed.
  _shouldSendDataToServer = _shouldSendDataToServer || changed;
  // The send flag stays true during a send, so setting even an unchanged record now asks for one
  // more.
  if (_isWaitingForServerCallback)
    _shouldSendDataAfterServerCallback = _shouldSendDataAfterServerCallback || _shouldSendDataToServer;
  // The loaded nodes are carried over so that stored fields this code does not know survive the
  // save.
  _consentData = next.WithNodesOf(_consentData);
  // Saved before sending, so a send cut short by the program's end is still marked as due at the
  // next start.
  Serialize();
  _consentChanged.Raise();
  if (!_isWaitingForServerCallback && _shouldSendDataToServer) SendToServer();
}

void ConsentAPI::TrySendToServer() {
  if (_shouldSendDataToServer && !_isWaitingForServerCallback) SendToServer();
}

void ConsentAPI::Serialize() {
  SaveObject& root = *_saveFile->Root();
  root.Set(ConsentDataKey, _consentData.Write());
  root.Set(ShouldSendKey, _shouldSendDataToServer);
  const SaveError error = _saveFile->Save();
  if (error != SaveError::None)
    Logger().LogError("Could not write " + _saveFile->FilePath() + " (error " +
                      std::to_string(static_cast<int>(error)) + ")");
}

void ConsentAPI::SendToServer() {
  const std::string& base = Settings().BaseUrl;
  if (base.empty()) {
    Logger().Log("No consent service is set; the record stays to be sent.");
    return;
  }
  // Set before the request goes out, because the released branch below answers at once and
  // OnSyncCompleted must find it set to clear it.
  _isWaitingForServerCallback = true;
  host::HttpForm form;
  form.AddField("command", "getrules");
  form.AddField("data", ConsentJson(_gameShortcode, _consentData));
  const std::string url = base.back() == '/' ? base : base + "/";
  auto done = [self = std::weak_ptr<ConsentAPI*>(_self)](bool success, const std::string& text) {
    if (auto alive = self.lock(); alive && *alive) (*alive)->OnSyncCompleted(success, text);
  };
  if (_routineRunner) {
    _routineRunner->Post(url, std::move(form), std::move(done));
  } else {
    done(false, "The consent package was released.");
  }
}

void ConsentAPI::OnSyncCompleted(bool success, const std::string&) {
  _isWaitingForServerCallback = false;
  // Both send flags stay as they are, so the record remains due, but nothing here tries again by
  // itself.
  if (!success) {
    Logger().LogWarning("Failed to send consent data to the server.");
    return;
  }
  // If record B was set while A was being sent, both flags are true: the send flag stays true, the
  // other is cleared, and B goes out below. Otherwise nothing is left to send.
  _shouldSendDataToServer = _shouldSendDataToServer && _shouldSendDataAfterServerCallback;
  _shouldSendDataAfterServerCallback = false;
  Serialize();
  if (_shouldSendDataToServer) SendToServer();
}

}  // namespace fernwake::ads::BrevantConsent
