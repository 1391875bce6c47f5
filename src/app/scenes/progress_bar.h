#pragma once
// The bar a loader scene fills during a switch: anything on the scene that shows a normalised
// value. Scene content puts one on the loader's object tree and hands it to the loader.

#include "host/core/component.h"

namespace fernwake::app {

class LoaderProgressBar : public host::Behaviour {
 public:
  // p from 0 to 1.
  virtual void SetNormalizedValue(float p) = 0;
};

}  // namespace fernwake::app
