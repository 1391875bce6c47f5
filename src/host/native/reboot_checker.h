#pragma once
// The reboot-checker plug-in of our device stand-in, the native class
// "net.brevanta.rebootchecker.RebootChecker" with two static boolean calls:
//   supportsRebootCheck()            whether this device can tell reboots
//   getHasRebootedSinceLastCheck()   whether the device rebooted since the previous such query
// DeviceTime::Reboot tells the plug-in; tests script its failures through Script().

namespace host {

class RebootCheckerPlugin {
 public:
  RebootCheckerPlugin() = delete;
  static constexpr const char* ClassName = "net.brevanta.rebootchecker.RebootChecker";

  struct Behaviour {
    bool supported = true;
    // The calls throw a native exception instead of answering.
    bool supportsCallThrows = false;
    bool rebootQueryThrows = false;
    // False: the plug-in misses reboots and always answers false.
    bool detectsReboots = true;
  };
  static Behaviour& Script();

  // A reboot happened: the next query answers true (once).
  static void NoteReboot();
  static bool RebootPending();

  // Puts the fake class into the native registry (done by the registry itself at start).
  static void Register();
  // Default behaviour, no reboot pending.
  static void ResetForTesting();
};

}  // namespace host
