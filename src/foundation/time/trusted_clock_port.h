#pragma once

// What foundation code reads of the trusted clock (the cheat-safe UTC time that every timer uses).
// The clock lives in the persistence layer and implements this.

#include "foundation/values/date_time.h"

namespace fernwake::foundation {

class ITrustedClock {
 public:
  virtual ~ITrustedClock() = default;
  // The trusted current moment in UTC.
  virtual DateTime UtcNow() const = 0;
};

}  // namespace fernwake::foundation
