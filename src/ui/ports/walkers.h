#pragma once
// What the views draw of the walkers: a walker kind's picture. The walkers subsystem implements
// it; until it lands only tests provide it, and a template has none.

#include "app/records/walker_properties.h"
#include "host/core/component.h"

namespace fernwake::ui {

// A UI image that draws a walker kind from its balance record.
class WalkerImage : public host::Behaviour {
 public:
  // The record is the balance data's and outlives the image.
  virtual void Initialize(const app::WalkerProperties& walker) = 0;
};

}  // namespace fernwake::ui
