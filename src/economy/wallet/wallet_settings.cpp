/*
 * Holds the accepted currency types of each wallet type in constant arrays and hands them out as
 * spans.
 */
#include "economy/wallet/wallet_settings.h"

namespace fernwake::economy {

using foundation::CurrencyType;
using foundation::WalletType;

namespace {

// The event currencies below are absent here, and these types are absent there, so no type is
// accepted by two wallet types.
constexpr CurrencyType kGameState[] = {
    CurrencyType::Cash,         CurrencyType::Gold,      CurrencyType::XP,
    CurrencyType::LevelUp,      CurrencyType::Crane,     CurrencyType::Building,
    CurrencyType::Appeal,       CurrencyType::BasicToken, CurrencyType::ExploreToken,
    CurrencyType::WildToken,    CurrencyType::FoodVegetables, CurrencyType::FoodMeat,
    CurrencyType::FoodFish,     CurrencyType::Card,      CurrencyType::PurpleGem,
    CurrencyType::CardDust,     CurrencyType::GreenGem,  CurrencyType::OrangeGem,
    CurrencyType::Shovel,       CurrencyType::Water,     CurrencyType::Ticket,
};
constexpr CurrencyType kZovUzidEvent[] = {CurrencyType::ZovUzidEventPoint, CurrencyType::ZovUzidEventPremiumBoost};
constexpr CurrencyType kZuderAdazuvEvent[] = {CurrencyType::ZuderAdazuvEventPoint,
                                              CurrencyType::ZuderAdazuvEventPremiumUnlock};

}  // namespace

// One shared instance, built on the first call; the reference stays valid until the program shuts
// down.
const WalletSettings& WalletSettings::Authored() {
  static const WalletSettings settings;
  return settings;
}

// The spans view the constant arrays above, so callers may keep them without copying.
std::span<const CurrencyType> WalletSettings::AcceptedCurrencyTypes(WalletType type) const {
  switch (type) {
    case WalletType::GameState: return kGameState;
    case WalletType::ZovUzidEvent: return kZovUzidEvent;
    case WalletType::ZuderAdazuvEvent: return kZuderAdazuvEvent;
  }
  // Reached by a value outside the cases, such as an unknown number cast from a stored wallet.
  // That wallet then accepts nothing.
  return {};
}

}  // namespace fernwake::economy
