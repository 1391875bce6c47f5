/*
 * Rebuilds the collection from the wallet settings on each read, dropping the old entries first
 * and leaving out wallet types that accept no currency.
 */
#include "ui/collections/wallet_settings_collection.h"

namespace fernwake::ui {

void WalletSettingsAssetCollection::ReadTable(const economy::WalletSettings& settings) {
  Assets().clear();
  for (const auto& [name, type] : foundation::EnumInfo<foundation::WalletType>::Values) {
    const auto accepted = settings.AcceptedCurrencyTypes(type);
    if (accepted.empty()) continue;
    Assets().emplace_back(type, std::vector<foundation::CurrencyType>(accepted.begin(), accepted.end()));
  }
}

}  // namespace fernwake::ui
