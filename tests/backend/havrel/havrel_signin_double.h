#pragma once
// The sign-in half of what the cloud storage asks of the backend, for tests until the game side's
// server lands: signed in when the client holds a session and the account record was read; the cloud
// half goes to the real cloud saving port.

#include <optional>
#include <string>

#include "backend/havrel/havrel_backend_instance.h"
#include "backend/havrel/havrel_cloud_saving_port.h"
#include "persistence/cloud/backend_port.h"

namespace fernwake::backend::testing {

class SignInDouble final : public persistence::IHavrelServer {
 public:
  explicit SignInDouble(HavrelBackendInstance& instance) : _instance(instance), _port(instance.CloudSavingAPI()) {}

  // After a sign-in: reads the account record and announces it, as the game side does.
  void RefreshAccount(std::function<void()> done) {
    _instance.UsersAPI().GetActiveMasterAccountData(
        [this, done](const GetMasterUserAccountResponse& response) {
          _account = response.MasterAccountData;
          _authenticating.Raise();
          _dataChanged.Raise();
          if (done) done();
        },
        [done](const HavrelErrorResponse&) {
          if (done) done();
        });
  }

  bool IsAuthenticated() const override { return _instance.IsAuthenticated() && _account.has_value(); }
  std::optional<persistence::MasterAccountUserData> CachedMasterAccountUserData() const override { return _account; }
  host::Event<>& CachedMasterAccountDataChangedEvent() override { return _dataChanged; }
  host::Event<>& AuthenticatingStateChangedEvent() override { return _authenticating; }

  void PushCloudStorage(const persistence::HavrelCloudGameState& state, const std::optional<std::string>& saveStateGuid,
                        const std::string& deviceId, PushSuccess onSuccess, ErrorCallback onError) override {
    _port.PushCloudStorage(state, saveStateGuid, deviceId, std::move(onSuccess), std::move(onError));
  }
  void GetCloudStorage(const std::string& deviceId, GetSuccess onSuccess, ErrorCallback onError) override {
    _port.GetCloudStorage(deviceId, std::move(onSuccess), std::move(onError));
  }
  bool TryDecompressSaveData(const std::string& blob, std::string& text) override {
    return _port.TryDecompressSaveData(blob, text);
  }
  void CreateException(const persistence::HavrelErrorResponse& error) override { _port.CreateException(error); }
  void LogErrorResponse(const persistence::HavrelErrorResponse& error, std::string_view context,
                        std::string_view message) override {
    _port.LogErrorResponse(error, context, message);
  }

 private:
  HavrelBackendInstance& _instance;
  HavrelCloudSavingPort _port;
  std::optional<persistence::MasterAccountUserData> _account;
  host::Event<> _dataChanged;
  host::Event<> _authenticating;
};

}  // namespace fernwake::backend::testing
