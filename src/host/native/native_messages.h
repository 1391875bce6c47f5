#pragma once
// The engine's delivery of a text from native code to a named method of a named scene object. A
// receiver registers the object's name and the method it answers; native code (a fake plug-in
// here) delivers on whatever thread it runs, and the receiver's handler runs on that thread, as on
// a device, so a receiver hands the work to the main thread itself. A text for a name nobody
// registered is logged and dropped.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace host::native {

class NativeMessages {
 public:
  NativeMessages() = delete;

  using Handler = std::function<void(const std::string& text)>;

  // A later registration of the same object and method replaces the earlier one. The token names
  // this registration for Unregister.
  static uint64_t Register(std::string objectName, std::string methodName, Handler handler);
  // Nothing when the registration was replaced or removed already.
  static void Unregister(uint64_t token);
  // Safe from any thread. False (logged) when no object of that name answers the method.
  static bool Deliver(std::string_view objectName, std::string_view methodName, const std::string& text);
  static bool IsRegistered(std::string_view objectName, std::string_view methodName);
};

}  // namespace host::native
