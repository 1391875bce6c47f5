/*
 * Takes a snapshot of the device's facts, either from the running platform or from a stored
 * record, and writes it back to storage. Both ways fill the same ten public fields, so a fresh
 * snapshot can be compared with a stored one to see whether anything changed. A new fact has to be
 * added to Current, FromStorage, Serialize, FieldTexts and the Facts tuple alike; left out of
 * Facts, its changes would go unnoticed by the comparison.
 */
#include "app/device/device_info.h"

#include "app/device/record_reads.h"
#include "host/loop/device_facts.h"
#include "host/loop/screen.h"

namespace fernwake::app {

namespace {
constexpr const char* Owner = "DeviceInfo";
}

DeviceInfo DeviceInfo::Current() {
  const host::DeviceFacts& device = host::SystemInfo::Facts();
  DeviceInfo info;
  info.DeviceModel = device.deviceModel;
  info.DeviceName = device.deviceName;
  info.DeviceType = device.deviceType;
  info.GraphicsDeviceID = device.graphicsDeviceID;
  info.GraphicsDeviceName = device.graphicsDeviceName;
  info.GraphicsMemorySize = device.graphicsMemorySize;
  info.ProcessorType = device.processorType;
  info.SystemMemorySize = device.systemMemorySize;
  info.ScreenHeight = host::Screen::height();
  info.ScreenWidth = host::Screen::width();
  return info;
}

DeviceInfo DeviceInfo::FromStorage(const persistence::StorageDictionary& storage) {
  DeviceInfo info;
  // Kept so that Serialize starts from the record that was read and not from a new node.
  info._storage = storage;
  info.DeviceModel = records::ReadText(storage, DeviceModelKey, "", Owner);
  info.DeviceName = records::ReadText(storage, DeviceNameKey, "", Owner);
  info.DeviceType = static_cast<host::DeviceType>(records::Read<int32_t>(storage, DeviceTypeKey, 0, Owner));
  // Missing numbers read as -1 here and for the sizes below, the same as the field defaults. A
  // stored record without a screen height therefore gives -1, which differs from a current height
  // of 1080 and makes the two records unequal.
  info.GraphicsDeviceID = records::Read<int32_t>(storage, GraphicsDeviceIDKey, -1, Owner);
  info.GraphicsDeviceName = records::ReadText(storage, GraphicsDeviceNameKey, "", Owner);
  info.GraphicsMemorySize = records::Read<int32_t>(storage, GraphicsMemorySizeKey, -1, Owner);
  info.ProcessorType = records::ReadText(storage, ProcessorTypeKey, "", Owner);
  info.SystemMemorySize = records::Read<int32_t>(storage, SystemMemorySizeKey, -1, Owner);
  info.ScreenHeight = records::Read<int32_t>(storage, ScreenHeightKey, -1, Owner);
  info.ScreenWidth = records::Read<int32_t>(storage, ScreenWidthKey, -1, Owner);
  return info;
}

// Compares the tied fields in order and stops at the first difference. The storage node is not
// part of the tuple, so a record read from storage equals a fresh one with the same facts.
bool operator==(const DeviceInfo& a, const DeviceInfo& b) { return a.Facts() == b.Facts(); }

persistence::StorageDictionary DeviceInfo::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(DeviceModelKey, DeviceModel);
  storage.Set(DeviceNameKey, DeviceName);
  // Stored as a number, which FromStorage reads back as int32_t and casts to the enum.
  storage.SetEnum(DeviceTypeKey, DeviceType);
  storage.Set(GraphicsDeviceIDKey, GraphicsDeviceID);
  storage.Set(GraphicsDeviceNameKey, GraphicsDeviceName);
  storage.Set(GraphicsMemorySizeKey, GraphicsMemorySize);
  storage.Set(ProcessorTypeKey, ProcessorType);
  storage.Set(SystemMemorySizeKey, SystemMemorySize);
  storage.Set(ScreenHeightKey, ScreenHeight);
  storage.Set(ScreenWidthKey, ScreenWidth);
  return storage;
}

// The order matches the Facts tuple, and callers can tell the texts apart only by position, so a
// new fact must keep both in step. The device type appears as its number.
std::vector<std::string> DeviceInfo::FieldTexts() const {
  return {DeviceModel,
          DeviceName,
          std::to_string(static_cast<int32_t>(DeviceType)),
          std::to_string(GraphicsDeviceID),
          GraphicsDeviceName,
          std::to_string(GraphicsMemorySize),
          ProcessorType,
          std::to_string(SystemMemorySize),
          std::to_string(ScreenHeight),
          std::to_string(ScreenWidth)};
}

}  // namespace fernwake::app
