#pragma once
// The fuzz input as text, with the engine log's echo switched off once for the whole run (the
// targets' inputs make it log on nearly every run; the log itself still runs).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "host/core/log.h"

inline std::string_view FuzzInputText(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    host::EngineLog::SetEcho(false);
    return true;
  }();
  (void)quiet;
  return {reinterpret_cast<const char*>(data), size};
}
