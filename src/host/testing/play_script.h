#pragma once
// Play scripts: a whole session of timed actions in a line-based text, read before anything plays
// and then played frame by frame (PlayScriptRunner). docs/play-scripts.md gives the format; in short:
//
//   # a comment                          blank lines and comments are skipped
//   wait 5                               seconds of game time (or 2m, 1h, 1d); away: real time
//   tap 540 960 | tap Canvas/Play        screen pixels from the bottom-left, or an object's path
//   hold TARGET SECONDS
//   type TARGET "text"                   a tap gives the text field the focus; the keyboard
//                                        deletes what it holds, then types the text
//   drag TARGET TARGET [FRAMES]
//   pinch TARGET FROM_DISTANCE TO_DISTANCE [FRAMES]
//   back                                 the phone's back key
//   background | foreground
//   clock +1d | clock -1h                the device clock moves (the trusted clock does not)
//   screenshot FILE
//   expect "text" [within SECONDS]       a log line with the text (default within 10 s)
//   billing answer success|fail|cancel|pending   how the store's later purchases answer
//   device install ID                    an app of that package id is installed beside the game
//   anr report                           the phone's ANR watchdog reports a hang of the main thread
//   cloud message KEY=VALUE …            the analytics service delivers a data message
//   ads consent yes|no|error|never       how the ads consent service answers from now on
//   notifications fire                   the phone shows the local notifications whose time came
//   notification permission allow|deny   how the platform's notification prompt answers from now on
//   consent dialog accept|fail|never|close  what the maker's consent dialog does from now on
//   gameservices answer success|fail TEXT|cancel|never  how the game-services sign-in answers from now on
//
// A path names active objects from a scene root down, by name, separated by "/"; a text or path
// with spaces is written in double quotes. Parsing checks every line: a bad one is refused with its
// line number and the reason, and nothing plays.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "host/billing/billing_service.h"
#include "host/math/vector.h"

namespace host {

// Where a touch goes: a screen point or the centre of an object on the screen.
struct PlayTarget {
  std::optional<Vector2> point;
  std::string path;  // when no point: "/"-separated object names from a scene root
};

struct PlayWait {
  double seconds;
};
struct PlayTap {
  PlayTarget at;
};
struct PlayType {
  PlayTarget field;
  std::string text;
};
struct PlayHold {
  PlayTarget at;
  double seconds;
};
struct PlayDrag {
  PlayTarget from;
  PlayTarget to;
  int frames;
};
struct PlayPinch {
  PlayTarget centre;
  float fromDistance;
  float toDistance;
  int frames;
};
struct PlayBack {};
struct PlayBackground {};
struct PlayForeground {};
struct PlayClock {
  double seconds;  // added to the device clock, may be negative
};
struct PlayScreenshot {
  std::string file;
};
struct PlayBillingAnswer {
  BillingAnswer answer;  // how every later purchase answers
};
struct PlayDeviceInstall {
  std::string packageId;  // lower case, as the package manager keeps it
};
struct PlayAnrReport {};
struct PlayCloudMessage {
  std::vector<std::pair<std::string, std::string>> data;  // in the script's order
};
// A link that reaches the running app.
struct PlayDeepLink {
  std::string url;
};
struct PlayAdsConsent {
  std::string answer;  // yes, no, error or never
};
struct PlayConsentDialog {
  std::string action;  // accept, fail, never or close
};
// The next load of the ads SDK's stand-in fills or not; or how the next shown ad plays out.
struct PlayAd {
  std::string what;     // fill or show
  std::string outcome;  // fill, nofill; or watched, skipped, failed, nopaid, never
};
struct PlayNotificationsFire {};
struct PlayNotificationPermission {
  bool allow;  // the answer to the platform's prompt from now on
};
struct PlayGameServices {
  std::string answer;  // success, fail, cancel or never
  std::string text;    // the failure's message (fail only)
};
struct PlayExpect {
  std::string text;
  double withinSeconds;
};

using PlayAction = std::variant<PlayWait, PlayTap, PlayType, PlayHold, PlayDrag, PlayPinch, PlayBack, PlayBackground,
                                PlayForeground, PlayClock, PlayScreenshot, PlayExpect, PlayBillingAnswer,
                                PlayDeviceInstall, PlayAnrReport, PlayCloudMessage, PlayAdsConsent, PlayAd,
                                PlayNotificationsFire, PlayNotificationPermission, PlayDeepLink,
                                PlayConsentDialog, PlayGameServices>;

struct PlayStep {
  int line;  // 1-based line of the script
  PlayAction action;
};

struct PlayScript {
  static constexpr double DefaultExpectSeconds = 10;
  static constexpr int DefaultDragFrames = 10;

  std::vector<PlayStep> steps;

  // Empty `error` on success; otherwise "line N: reason" and no steps.
  static PlayScript Parse(std::string_view text, std::string& error);
  // Reads and parses a file; a file that cannot be read is an error too.
  static PlayScript Load(const std::string& path, std::string& error);
};

}  // namespace host
