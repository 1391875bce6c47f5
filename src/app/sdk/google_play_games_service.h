#pragma once
// The platform's game-services sign-in for the rest of the game: signing the player in and out,
// the one-time server auth code the backend exchanges for the player's identity, the player id and
// the display name. On this platform it runs over the host's game-services plug-in
// (host/sdk/game_services.h); every plug-in call is wrapped in a plug-in breadcrumb.
//
// Main thread only.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace fernwake::app {

class IGooglePlayGamesImplementation {
 public:
  using Action = std::function<void()>;
  using TextCallback = std::function<void(const std::string&)>;

  virtual ~IGooglePlayGamesImplementation() = default;
  virtual void Authenticate(Action onSuccess, TextCallback onError) = 0;
  virtual void SignOut() = 0;
  virtual void GetServerAuthCode(TextCallback onSuccess, TextCallback onError) = 0;
  virtual void GetDisplayName(TextCallback onSuccess, TextCallback onError) = 0;
  virtual void GetUserId(TextCallback onSuccess, TextCallback onError) = 0;
  virtual bool Authenticated() const = 0;
  // None while signed out.
  virtual std::optional<std::string> UserId() const = 0;
};

// For builds without the platform service: always signed in as the mock player.
class GooglePlayGamesDummyImplementation final : public IGooglePlayGamesImplementation {
 public:
  static constexpr std::string_view MockUserId = "MOCK_USER_ID";
  static constexpr std::string_view MockCode = "MOCK_CODE";
  static constexpr std::string_view MockDisplayName = "MOCK_DISPLAY_NAME";

  void Authenticate(Action onSuccess, TextCallback) override {
    if (onSuccess) onSuccess();
  }
  void SignOut() override {}
  void GetServerAuthCode(TextCallback onSuccess, TextCallback) override {
    if (onSuccess) onSuccess(std::string(MockCode));
  }
  void GetDisplayName(TextCallback onSuccess, TextCallback) override {
    if (onSuccess) onSuccess(std::string(MockDisplayName));
  }
  void GetUserId(TextCallback onSuccess, TextCallback) override {
    if (onSuccess) onSuccess(std::string(MockUserId));
  }
  bool Authenticated() const override { return true; }
  std::optional<std::string> UserId() const override { return std::string(MockUserId); }
};

class GooglePlayGamesPlaystoreImplementation final : public IGooglePlayGamesImplementation {
 public:
  static constexpr std::string_view SignedOutMessage = "Manually signed out of Google Play.";
  static constexpr std::string_view EmptyCodeMessage = "Received empty server auth code.";
  // The games scope the plug-in is configured with.
  static constexpr std::string_view GamesScope = "games";

  // Configures the plug-in once per process.
  GooglePlayGamesPlaystoreImplementation();
  ~GooglePlayGamesPlaystoreImplementation() override;

  void Authenticate(Action onSuccess, TextCallback onError) override;
  void SignOut() override;
  void GetServerAuthCode(TextCallback onSuccess, TextCallback onError) override;
  void GetDisplayName(TextCallback onSuccess, TextCallback onError) override;
  void GetUserId(TextCallback onSuccess, TextCallback onError) override;
  bool Authenticated() const override;
  std::optional<std::string> UserId() const override;

  static bool Initialized() { return _initialized; }
  // The plug-in counts as not configured again.
  static void ResetInitializedForTesting() { _initialized = false; }

 private:
  struct Queue {
    bool authenticating = false;
    std::deque<std::pair<Action, TextCallback>> waiting;
  };
  static void SucceedAll(Queue& queue);
  static void FailAll(Queue& queue, const std::string& message);

  static bool _initialized;
  // Shared with the plug-in's callbacks, which may come after this object is gone.
  std::shared_ptr<Queue> _queue;
};

// The game's handle on the sign-in. Without an implementation it uses the process's one platform
// implementation.
class GooglePlayGamesService {
 public:
  explicit GooglePlayGamesService(std::shared_ptr<IGooglePlayGamesImplementation> implementation = nullptr);
  IGooglePlayGamesImplementation& Instance() { return *_instance; }
  const IGooglePlayGamesImplementation& Instance() const { return *_instance; }
  // The process's platform implementation, made on first use.
  static std::shared_ptr<IGooglePlayGamesImplementation> Platform();
  // Drops the process's implementation (tests).
  static void ResetForTesting();

 private:
  std::shared_ptr<IGooglePlayGamesImplementation> _instance;
};

}  // namespace fernwake::app
