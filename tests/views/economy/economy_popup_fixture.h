#pragma once
// The scene the economy's popup tests run in: the popup fixture (frames of 0.1 s), the shipped
// English texts, and the shipped asset collections over the shipped stand-in art, registered.
//
//   class MyTest : public EconomyPopupTest {};
//   TEST_F(MyTest, ...) { fx.Initialize({DailyBonusPopup::Template()}); ... }

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/text/localization.h"
#include "host/assets/asset_store.h"
#include "host/core/game_object.h"
#include "host/storage/resources.h"
#include "popups/popup_fixture.h"
#include "ui/collections/asset_collections.h"
#include "ui/collections/ui_asset_collections.h"
#include "ui/text/vrn_text.h"

namespace fernwake::views::testing {
using namespace economy;

class EconomyPopupTest : public ::testing::Test {
 protected:
  EconomyPopupTest() {
    host::Resources::ClearOverridesForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::vector<std::string>{"en"});
    foundation::Localization::ResetForTesting();
    store.LoadFolder("Assets");
    collections = std::make_unique<ui::UiAssetCollections>(store);
    host::GameObject::Create("Collections").Add<ui::AssetCollections>(collections->All());
    fx.ui.fx.logs.Clear();
  }
  ~EconomyPopupTest() override {
    foundation::Localization::ResetForTesting();
    foundation::SystemLocale::SetDefaultLanguagesForTesting(std::nullopt);
  }

  // The text a label shows now.
  static std::string Shown(const host::Ref<ui::VRNText>& text) { return text ? text->text() : "<none>"; }
  host::LogCapture& Logs() { return fx.ui.fx.logs; }

  popups::testing::PopupFixture fx;
  host::AssetStore store;
  std::unique_ptr<ui::UiAssetCollections> collections;
};

}  // namespace fernwake::views::testing
