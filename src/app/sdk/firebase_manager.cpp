/*
 * Forwards each static call to the installed service, or to a built-in absent one when none is
 * installed, so callers need no null check. The choice is made anew on each call, so an Install
 * takes effect from the next call on.
 */
#include "app/sdk/firebase_manager.h"

#include <utility>

#include "host/core/log.h"

namespace fernwake::app {

namespace {

// Returns a reference to the pointer itself, which lets Install swap it in place.
IFirebase*& Installed() {
  static IFirebase* installed = nullptr;
  return installed;
}

AbsentFirebase& Absent() {
  static AbsentFirebase absent;
  return absent;
}

}  // namespace

host::Routine AbsentFirebase::Initialize() {
  // Warns and ends without waiting, so a routine that yields on it can go on.
  host::EngineLog::Warning(DependenciesUnavailableWarning);
  co_return;
}

host::Routine AbsentFirebase::SyncWithServer() {
  host::EngineLog::Warning(NotSyncingWarning);
  co_return;
}

IFirebaseAnalytics& IFirebase::Analytics() {
  static AbsentFirebaseAnalytics absent;
  return absent;
}

IFirebase& FirebaseManager::Implementation() {
  IFirebase* installed = Installed();
  return installed ? *installed : Absent();
}

// Only the pointer is kept: the caller still owns the implementation and must keep it alive while
// installed.
IFirebase* FirebaseManager::Install(IFirebase* implementation) { return std::exchange(Installed(), implementation); }

bool FirebaseManager::IsAvailable() { return Implementation().IsAvailable(); }
IFirebaseAnalytics& FirebaseManager::Analytics() { return Implementation().Analytics(); }
std::string FirebaseManager::MessageToken() { return Implementation().MessageToken(); }
IFirebaseMessagingGifts& FirebaseManager::MessagingGifts() { return Implementation().MessagingGifts(); }
IMessagingPopupRequest& FirebaseManager::MessagingPopupRequest() { return Implementation().MessagingPopupRequest(); }
IFirebaseRemoteConfig& FirebaseManager::RemoteConfig() { return Implementation().RemoteConfig(); }
host::Routine FirebaseManager::Initialize() { return Implementation().Initialize(); }
host::Routine FirebaseManager::SyncWithServer() { return Implementation().SyncWithServer(); }

}  // namespace fernwake::app
