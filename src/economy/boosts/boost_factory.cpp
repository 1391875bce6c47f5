/*
 * Turns boost parameters or a stored node into a running boost. Both ConstructBoost overloads just
 * choose the concrete class and pass their arguments to Started, which builds the boost and calls
 * Begin on it. A boost can already end inside Begin, so BoostsManager checks IsValid on the result
 * as well as testing it for null.
 */
#include "economy/boosts/boost_factory.h"

namespace fernwake::economy {

void CollectProfitBoost::ExecuteAction() {
  if (!CanExecuteAction()) return;
  for (IProfitFacility* facility : _islandsManager.CurrentIslandFacilities()) {
    // The result is ignored, so a facility that collects nothing does not stop the ones after it.
    if (facility && facility->MainProfitCurrency() == foundation::CurrencyType::Cash) facility->TryCollectProfit();
  }
}

namespace BoostFactory {
namespace {

template <class B, class... Args>
std::shared_ptr<IBoost> Started(Args&&... args) {
  auto boost = std::make_shared<B>(std::forward<Args>(args)...);
  // Runs once the object is complete and owned by a shared_ptr, because the end callback may fire
  // from inside it.
  boost->Begin();
  return boost;
}

}  // namespace

std::shared_ptr<IBoost> ConstructBoost(const BoostParameters* parameters, BoostDependencies dependencies,
                                       BoostEndCallback onEnded) {
  // dynamic_cast of a null pointer gives null, so null parameters fall through the three tests to
  // the nullptr below.
  if (auto p = dynamic_cast<const CollectProfitBoostParameters*>(parameters))
    return Started<CollectProfitBoost>(*p, dependencies, std::move(onEnded));
  if (auto p = dynamic_cast<const MilestonesEventMultipliedEventCurrencyBoostParameters*>(parameters))
    return Started<MilestonesEventMultipliedEventCurrencyBoost>(*p, dependencies, std::move(onEnded));
  if (auto p = dynamic_cast<const MilestonesEventWalkerEventCurrencyBoostParameters*>(parameters))
    return Started<MilestonesEventWalkerEventCurrencyBoost>(*p, dependencies, std::move(onEnded));
  return nullptr;
}

std::shared_ptr<IBoost> ConstructBoost(persistence::StorageDictionary storage, BoostDependencies dependencies,
                                       BoostEndCallback onEnded) {
  // Must be read before a case moves storage away.
  auto type = static_cast<foundation::BoostType>(
      app::records::Read<int32_t>(storage, boost_keys::BoostType, 0, boost_keys::Owner));
  switch (type) {
    case foundation::BoostType::Unknown:
      throw UnknownBoostTypeError();
    case foundation::BoostType::CollectProfit:
      return Started<CollectProfitBoost>(std::move(storage), dependencies, std::move(onEnded));
    case foundation::BoostType::MilestonesEventMultipliedEventCurrency:
      return Started<MilestonesEventMultipliedEventCurrencyBoost>(std::move(storage), dependencies, std::move(onEnded));
    case foundation::BoostType::MilestonesEventWalkersEventCurrency:
      return Started<MilestonesEventWalkerEventCurrencyBoost>(std::move(storage), dependencies, std::move(onEnded));
  }
  // Reached by a stored number that no case names, since the cast above does not check its range.
  return nullptr;
}

}  // namespace BoostFactory
}  // namespace fernwake::economy
