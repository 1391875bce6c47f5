/*
 * Keeps one process-wide set of facts, built on first use.
 */
#include "host/loop/install_facts.h"

namespace host::Install {

InstallFacts& Facts() {
  static InstallFacts facts;
  return facts;
}

void ResetForTesting() { Facts() = InstallFacts{}; }

}  // namespace host::Install
