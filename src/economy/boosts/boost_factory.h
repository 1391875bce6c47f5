#pragma once
// Builds a boost by the class of its parameters, or by the "BoostType" of a stored node. The boost
// comes back started (its timer runs unless binding ended it at once).

#include <memory>
#include <stdexcept>

#include "economy/boosts/boost.h"

namespace fernwake::economy {

// A stored node whose "BoostType" is Unknown.
class UnknownBoostTypeError : public std::runtime_error {
 public:
  UnknownBoostTypeError() : std::runtime_error("Unknown boost type read from storage") {}
};

namespace BoostFactory {

// None for parameters of a class no boost is made of.
std::shared_ptr<IBoost> ConstructBoost(const BoostParameters* parameters, BoostDependencies dependencies,
                                       BoostEndCallback onEnded);
// None for a type that is not a known boost; throws UnknownBoostTypeError for type 0.
std::shared_ptr<IBoost> ConstructBoost(persistence::StorageDictionary storage, BoostDependencies dependencies,
                                       BoostEndCallback onEnded);

}  // namespace BoostFactory
}  // namespace fernwake::economy
