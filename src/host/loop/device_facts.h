#pragma once
// Facts about the device: model, name and kind, graphics device, processor and memory. The
// defaults describe the machine the host runs on (host name, processor model, memory), read once;
// tests set whatever device they play.

#include <string>

namespace host {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };

struct DeviceFacts {
  std::string deviceModel;
  std::string deviceName;
  DeviceType deviceType = DeviceType::Unknown;
  int graphicsDeviceID = 0;
  std::string graphicsDeviceName;
  int graphicsMemorySize = 0;  // MB
  std::string processorType;
  int processorCount = 0;
  int systemMemorySize = 0;  // MB
  // The graphics device's vendor; empty when there is none to report.
  std::string graphicsDeviceVendor;
};

// What the graphics device reports beyond its name and vendor (the renderer's OpenGL ES 3 context).
struct GraphicsFacts {
  std::string graphicsDeviceVersion = "OpenGL ES 3.0";
  int graphicsShaderLevel = 35;
  int maxTextureSize = 4096;
};

class SystemInfo {
 public:
  SystemInfo() = delete;

  static DeviceFacts& Facts();
  static GraphicsFacts& Graphics();
  // The engine's name of a device type ("Handheld").
  static const char* DeviceTypeName(DeviceType type);
  // The facts of the machine the host runs on.
  static DeviceFacts Detect();
  static void ResetForTesting();
};

}  // namespace host
