/*
 * Answers requests for the sign-in, auth code, name and id by way of the plug-in, signing in first
 * where a request needs it. Such a request is packed into an action that runs at once when the
 * player is signed in and otherwise waits in the queue like any other caller, so one sign-in
 * serves them all. The queue is held apart from the object so that a late plug-in answer can tell
 * whether the object still exists. Services built without their own implementation share one
 * instance and therefore one queue.
 */
#include "app/sdk/google_play_games_service.h"

#include "app/telemetry/telemetry.h"
#include "host/sdk/game_services.h"
#include "persistence/clock/plugin_breadcrumbs.h"

namespace fernwake::app {
namespace {

using host::sdk::GameServices;

std::shared_ptr<persistence::PluginBreadcrumb> GpgsBreadcrumb(std::string_view name) {
  return persistence::PluginBreadcrumbs::AddBreadcrumb(name);
}
void CompleteGpgsBreadcrumb(const std::shared_ptr<persistence::PluginBreadcrumb>& breadcrumb) {
  if (breadcrumb) breadcrumb->Complete();
}

std::shared_ptr<IGooglePlayGamesImplementation>& GpgsPlatformSlot() {
  static std::shared_ptr<IGooglePlayGamesImplementation> platform;
  return platform;
}

}  // namespace

bool GooglePlayGamesPlaystoreImplementation::_initialized = false;

GooglePlayGamesPlaystoreImplementation::GooglePlayGamesPlaystoreImplementation() : _queue(std::make_shared<Queue>()) {
  if (!_initialized) {
    auto breadcrumb = GpgsBreadcrumb("gpgs_initialize");
    GameServices::Configure({std::string(GamesScope)}, true, false);
    CompleteGpgsBreadcrumb(breadcrumb);
  }
  _initialized = true;
}

GooglePlayGamesPlaystoreImplementation::~GooglePlayGamesPlaystoreImplementation() = default;

void GooglePlayGamesPlaystoreImplementation::SucceedAll(Queue& queue) {
  while (!queue.waiting.empty()) {
    auto pair = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    if (pair.first) pair.first();
  }
}

void GooglePlayGamesPlaystoreImplementation::FailAll(Queue& queue, const std::string& message) {
  while (!queue.waiting.empty()) {
    auto pair = std::move(queue.waiting.front());
    queue.waiting.pop_front();
    if (pair.second) pair.second(message);
  }
}

void GooglePlayGamesPlaystoreImplementation::Authenticate(Action onSuccess, TextCallback onError) {
  _queue->waiting.emplace_back(std::move(onSuccess), std::move(onError));
  if (Authenticated()) {
    SucceedAll(*_queue);
    return;
  }
  if (_queue->authenticating) return;
  _queue->authenticating = true;
  auto breadcrumb = GpgsBreadcrumb("gpgs_authenticate");
  // Weak, because a strong pointer in the plug-in's callback would keep the queue alive after the
  // object, and the lock below would no longer show that the object is gone.
  std::weak_ptr<Queue> weak = _queue;
  GameServices::SignIn([this, weak, breadcrumb](bool success, const std::string& message) {
    // The locked pointer also keeps the queue in place if a waiting callback destroys this object
    // during the drain.
    auto queue = weak.lock();
    if (!queue) return;
    queue->authenticating = false;
    CompleteGpgsBreadcrumb(breadcrumb);
    if (!success) {
      FailAll(*queue, message);
      return;
    }
    // The id is read synchronously while signed in; this object is alive while its queue is.
    GetUserId([](const std::string& id) { Analytics::GooglePlayGamesLogin(id); }, nullptr);
    SucceedAll(*queue);
  });
}

void GooglePlayGamesPlaystoreImplementation::SignOut() {
  auto breadcrumb = GpgsBreadcrumb("gpgs_sign_out");
  // Callers still waiting for a sign-in are failed before the plug-in signs out. The
  // authenticating mark stays as it is, so someone who asks while the old sign-in is still open
  // waits for that answer.
  FailAll(*_queue, std::string(SignedOutMessage));
  GameServices::SignOut();
  CompleteGpgsBreadcrumb(breadcrumb);
}

void GooglePlayGamesPlaystoreImplementation::GetServerAuthCode(TextCallback onSuccess, TextCallback onError) {
  auto fetch = [onSuccess, onError] {
    auto breadcrumb = GpgsBreadcrumb("gpgs_get_server_auth_code");
    // The breadcrumb is completed in the answer, not after the call, so it stays open while the
    // code is being fetched.
    GameServices::GetAnotherServerAuthCode(true, [onSuccess, onError, breadcrumb](const std::string& code) {
      CompleteGpgsBreadcrumb(breadcrumb);
      if (code.empty()) {
        if (onError) onError(std::string(EmptyCodeMessage));
      } else if (onSuccess) {
        onSuccess(code);
      }
    });
  };
  if (!Authenticated()) {
    Authenticate(fetch, onError);
    return;
  }
  fetch();
}

void GooglePlayGamesPlaystoreImplementation::GetDisplayName(TextCallback onSuccess, TextCallback onError) {
  // Once signed in, an empty name still goes to onSuccess; onError hears only of a failed sign-in.
  auto read = [onSuccess] {
    auto breadcrumb = GpgsBreadcrumb("gpgs_get_user_display_name");
    std::string name = GameServices::DisplayName();
    CompleteGpgsBreadcrumb(breadcrumb);
    if (onSuccess) onSuccess(name);
  };
  if (!Authenticated()) {
    Authenticate(read, onError);
    return;
  }
  read();
}

void GooglePlayGamesPlaystoreImplementation::GetUserId(TextCallback onSuccess, TextCallback onError) {
  auto read = [onSuccess] {
    auto breadcrumb = GpgsBreadcrumb("gpgs_get_user_id");
    std::string id = GameServices::PlayerId();
    CompleteGpgsBreadcrumb(breadcrumb);
    if (onSuccess) onSuccess(id);
  };
  if (!Authenticated()) {
    Authenticate(read, onError);
    return;
  }
  read();
}

bool GooglePlayGamesPlaystoreImplementation::Authenticated() const { return GameServices::IsSignedIn(); }

// Unlike GetUserId, this does not start a sign-in.
std::optional<std::string> GooglePlayGamesPlaystoreImplementation::UserId() const {
  if (!Authenticated()) return std::nullopt;
  return GameServices::PlayerId();
}

// A null implementation is replaced here, so Instance can dereference without a check.
GooglePlayGamesService::GooglePlayGamesService(std::shared_ptr<IGooglePlayGamesImplementation> implementation)
    : _instance(implementation ? std::move(implementation) : Platform()) {}

std::shared_ptr<IGooglePlayGamesImplementation> GooglePlayGamesService::Platform() {
  auto& slot = GpgsPlatformSlot();
  if (!slot) slot = std::make_shared<GooglePlayGamesPlaystoreImplementation>();
  return slot;
}

// Both steps belong together: with the flag still set, the next platform instance would skip
// Configure. Services built earlier keep the old instance through their own pointer.
void GooglePlayGamesService::ResetForTesting() {
  GpgsPlatformSlot().reset();
  GooglePlayGamesPlaystoreImplementation::ResetInitializedForTesting();
}

}  // namespace fernwake::app
