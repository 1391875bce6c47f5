#pragma once
// The facts of this device that analytics is told about: model and name, category, graphics
// device, processor, memory and screen size. The device ids remember the last record sent and send
// a new one only when a fact changed.

#include <cstdint>
#include <optional>
#include <tuple>
#include <string>
#include <vector>

#include "host/loop/device_facts.h"
#include "persistence/storage/storage_dictionary.h"

namespace fernwake::app {

class DeviceInfo {
 public:
  // Each fact is stored under a key of its own name.
  static constexpr const char* DeviceModelKey = "DeviceModel";
  static constexpr const char* DeviceNameKey = "DeviceName";
  static constexpr const char* DeviceTypeKey = "DeviceType";
  static constexpr const char* GraphicsDeviceIDKey = "GraphicsDeviceID";
  static constexpr const char* GraphicsDeviceNameKey = "GraphicsDeviceName";
  static constexpr const char* GraphicsMemorySizeKey = "GraphicsMemorySize";
  static constexpr const char* ProcessorTypeKey = "ProcessorType";
  static constexpr const char* SystemMemorySizeKey = "SystemMemorySize";
  static constexpr const char* ScreenHeightKey = "ScreenHeight";
  static constexpr const char* ScreenWidthKey = "ScreenWidth";

  // The defaults of a stored record's missing facts, in a new node.
  DeviceInfo() = default;

  // The facts of this device, in a new node.
  static DeviceInfo Current();
  // A stored record; a missing fact reads as its default, one of the wrong kind too (logged).
  static DeviceInfo FromStorage(const persistence::StorageDictionary& storage);

  // All ten facts equal; never equal to an absent record.
  bool Equals(const std::optional<DeviceInfo>& other) const { return other && *this == *other; }
  friend bool operator==(const DeviceInfo& a, const DeviceInfo& b);

  // Writes the facts into the record's node and returns it.
  persistence::StorageDictionary Serialize() const;

  // The facts as texts, in the order above (for the log of what was sent).
  std::vector<std::string> FieldTexts() const;

  std::string DeviceModel;
  std::string DeviceName;
  host::DeviceType DeviceType = host::DeviceType::Unknown;  // stored as int
  int32_t GraphicsDeviceID = -1;
  std::string GraphicsDeviceName;
  int32_t GraphicsMemorySize = -1;  // MB
  std::string ProcessorType;
  int32_t SystemMemorySize = -1;  // MB
  int32_t ScreenHeight = -1;      // pixels
  int32_t ScreenWidth = -1;       // pixels

 private:
  auto Facts() const {
    return std::tie(DeviceModel, DeviceName, DeviceType, GraphicsDeviceID, GraphicsDeviceName, GraphicsMemorySize,
                    ProcessorType, SystemMemorySize, ScreenHeight, ScreenWidth);
  }

  persistence::StorageDictionary _storage;
};

}  // namespace fernwake::app
