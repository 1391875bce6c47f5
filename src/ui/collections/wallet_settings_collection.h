#pragma once
// The currency types each kind of wallet accepts, served from the wallets' authored table (no
// manifest of its own, so the table stays the one place they are written).

#include <optional>
#include <vector>

#include "economy/wallet/wallet_settings.h"
#include "foundation/text/enum_types.h"
#include "ui/collections/asset_collection.h"

namespace fernwake::ui {

namespace entries {
struct WalletSettingsDictionary : SerializableDictionary<foundation::WalletType, std::vector<foundation::CurrencyType>> {
  using SerializableDictionary::SerializableDictionary;
};
}  // namespace entries

class WalletSettingsAssetCollection
    : public DictionaryAssetCollection<entries::WalletSettingsDictionary, foundation::WalletType,
                                       std::vector<foundation::CurrencyType>, WalletSettingsAssetCollection> {
 public:
  using WalletSettingsDictionary = entries::WalletSettingsDictionary;

  // One entry per wallet type that the table lists, in the order of the wallet types.
  void ReadTable(const economy::WalletSettings& settings);
};

}  // namespace fernwake::ui
