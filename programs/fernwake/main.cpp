#include <cstdio>
#include <cstring>

#include "host/core/log.h"

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      std::puts("fernwake: the headless game host.");
      return 0;
    }
  }
  host::EngineLog::SetEcho(true);
  host::EngineLog::Log("Fernwake started");
  host::EngineLog::Log("Fernwake shut down cleanly");
  return 0;
}
