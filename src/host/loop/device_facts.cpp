/*
 * Detects the machine's facts once and keeps that result unchanged beside an editable copy, which
 * callers get by reference. A reset copies the detected facts back without reading the machine
 * again.
 */
#include "host/loop/device_facts.h"

#include <unistd.h>

#include <fstream>
#include <thread>

namespace host {
namespace {

std::string CpuModel() {
  // The first "model name" line decides: "model name : Foo 3" gives "Foo 3". An unreadable file or
  // no such line gives an empty string.
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("model name", 0) != 0) continue;
    const size_t colon = line.find(':');
    if (colon == std::string::npos) break;
    const size_t start = line.find_first_not_of(" \t", colon + 1);
    return start == std::string::npos ? std::string() : line.substr(start);
  }
  return {};
}

const DeviceFacts& Detected() {
  static const DeviceFacts facts = SystemInfo::Detect();
  return facts;
}

}  // namespace

DeviceFacts SystemInfo::Detect() {
  DeviceFacts f;
  f.deviceModel = "Linux PC";
  char host[256] = {};
  // The last byte stays zero, so a name cut short is still terminated.
  if (gethostname(host, sizeof host - 1) == 0) f.deviceName = host;
  f.deviceType = DeviceType::Desktop;
  // Nothing draws: there is no graphics device to report.
  f.graphicsDeviceName = "Headless";
  f.processorType = CpuModel();
  f.processorCount = static_cast<int>(std::thread::hardware_concurrency());
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages > 0 && pageSize > 0) {
    // Widened before multiplying, as the byte count can exceed 32 bits: 4194304 pages of 4096
    // bytes give 16384 MB.
    f.systemMemorySize = static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
  }
  return f;
}

DeviceFacts& SystemInfo::Facts() {
  static DeviceFacts facts = Detected();
  return facts;
}

GraphicsFacts& SystemInfo::Graphics() {
  static GraphicsFacts facts;
  return facts;
}

void SystemInfo::ResetForTesting() {
  Facts() = Detected();
  Graphics() = GraphicsFacts{};
}

const char* SystemInfo::DeviceTypeName(DeviceType type) {
  switch (type) {
    case DeviceType::Unknown: return "Unknown";
    case DeviceType::Handheld: return "Handheld";
    case DeviceType::Console: return "Console";
    case DeviceType::Desktop: return "Desktop";
  }
  return "Unknown";
}

}  // namespace host
