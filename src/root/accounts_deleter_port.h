#pragma once
// The account deletion as the views reach it: the backend's deleter behind the UI toolkit's port
// (the backend's model cannot include the toolkit, so the composition root joins them). The
// zodurod record holds it beside the deleter, and the model's popup model answers it.

#include <memory>

#include "backend/accounts/accounts_deleter.h"
#include "ui/ports/backend.h"

namespace fernwake::root {

class AccountsDeleterPort final : public ui::IAccountsDeleter {
 public:
  // The deleter must outlive the port.
  explicit AccountsDeleterPort(backend::AccountsDeleter& deleter) : _deleter(deleter) {}

  void DeleteAccounts() override { _deleter.DeleteAccounts(); }
  host::Event<bool>& RequestFinishedEvent() override { return _deleter.RequestFinishedEvent; }
  bool HasUnfinishedDeletion() const override { return _deleter.HasUnfinishedDeletion(); }
  std::weak_ptr<const void> Lifetime() const override { return _deleter.Lifetime(); }

 private:
  backend::AccountsDeleter& _deleter;
};

}  // namespace fernwake::root
