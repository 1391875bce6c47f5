#include "app/device/device_info.h"

#include "app/device/record_reads.h"

namespace fernwake::app {

namespace {
constexpr const char* Owner = "DeviceInfo";
}

DeviceInfo DeviceInfo::FromStorage(const persistence::StorageDictionary& storage) {
  DeviceInfo info;
  info._storage = storage;
  info.DeviceModel = records::ReadText(storage, DeviceModelKey, "", Owner);
  info.DeviceName = records::ReadText(storage, DeviceNameKey, "", Owner);
  info.DeviceType = records::Read<int32_t>(storage, DeviceTypeKey, 0, Owner);
  info.GraphicsDeviceID = records::Read<int32_t>(storage, GraphicsDeviceIDKey, -1, Owner);
  info.GraphicsDeviceName = records::ReadText(storage, GraphicsDeviceNameKey, "", Owner);
  info.GraphicsMemorySize = records::Read<int32_t>(storage, GraphicsMemorySizeKey, -1, Owner);
  info.ProcessorType = records::ReadText(storage, ProcessorTypeKey, "", Owner);
  info.SystemMemorySize = records::Read<int32_t>(storage, SystemMemorySizeKey, -1, Owner);
  info.ScreenHeight = records::Read<int32_t>(storage, ScreenHeightKey, -1, Owner);
  info.ScreenWidth = records::Read<int32_t>(storage, ScreenWidthKey, -1, Owner);
  return info;
}

bool operator==(const DeviceInfo& a, const DeviceInfo& b) { return a.Facts() == b.Facts(); }

persistence::StorageDictionary DeviceInfo::Serialize() const {
  persistence::StorageDictionary storage = _storage;
  storage.Set(DeviceModelKey, DeviceModel);
  storage.Set(DeviceNameKey, DeviceName);
  storage.Set(DeviceTypeKey, DeviceType);
  storage.Set(GraphicsDeviceIDKey, GraphicsDeviceID);
  storage.Set(GraphicsDeviceNameKey, GraphicsDeviceName);
  storage.Set(GraphicsMemorySizeKey, GraphicsMemorySize);
  storage.Set(ProcessorTypeKey, ProcessorType);
  storage.Set(SystemMemorySizeKey, SystemMemorySize);
  storage.Set(ScreenHeightKey, ScreenHeight);
  storage.Set(ScreenWidthKey, ScreenWidth);
  return storage;
}

std::vector<std::string> DeviceInfo::FieldTexts() const {
  return {DeviceModel,
          DeviceName,
          std::to_string(DeviceType),
          std::to_string(GraphicsDeviceID),
          GraphicsDeviceName,
          std::to_string(GraphicsMemorySize),
          ProcessorType,
          std::to_string(SystemMemorySize),
          std::to_string(ScreenHeight),
          std::to_string(ScreenWidth)};
}

}  // namespace fernwake::app

namespace fernwake::app {
DeviceInfo DeviceInfo::Current() { return DeviceInfo(); }
}  // namespace fernwake::app
