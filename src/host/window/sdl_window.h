#pragma once
// The desktop window (SDL2): opens a resizable window, turns its events into WindowEvents and
// shows RGBA frames in it. The frames come drawn at the window's size, so presenting is a copy:
// SDL's software renderer, one streaming texture, no GL context of SDL's own (it would keep the
// offscreen renderer's from being made current on the same thread); presenting does not wait for
// the display's refresh, since the frame loop paces itself.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/window/window_input.h"

namespace host {

class SdlWindow {
 public:
  // The reason no window can be opened here without trying: no display in the environment
  // (neither DISPLAY nor WAYLAND_DISPLAY is set); empty when one may be.
  static std::string MissingDisplay();

  // Opens the window; nullptr with `error` set when SDL or the window cannot start.
  static std::unique_ptr<SdlWindow> Open(const std::string& title, int width, int height, std::string& error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Appends the events that arrived since the last call.
  void Poll(std::vector<WindowEvent>& events);
  // Shows an image of width x height RGBA pixels (rows from the top), scaled to the window.
  void Present(const std::vector<uint8_t>& rgba, int width, int height);

  // The drawing area's size in pixels.
  int width() const;
  int height() const;
  // The density of the display the window is on, when the system knows it.
  std::optional<float> DisplayDpi() const;
  // Which renderer SDL chose ("software", "opengl", ...).
  std::string RendererName() const;
  // From now on the billing stand-in asks the player in a small popup over the window how each
  // purchase answers (buy, fail, pending, cancel; closing it cancels). Until the window goes.
  void AskForPurchases();
  // From now on the ads consent service's forms ask the player in a small popup over the window
  // (consent or not; closing it answers no). Until the window goes.
  void AskForAdsConsent();
  // From now on the maker's consent dialog shows as a popup over the window with its title, its
  // message and its two buttons: the terms-of-service button only logs that the terms would open,
  // accept answers. Closing it leaves the dialog unanswered. Until the window goes.
  void AskForConsentDialog();
  // From now on the notifications' permission request asks the player in a small popup over the
  // window (allow or not; closing it answers no). Until the window goes.
  void AskForNotificationPermission();
  // From now on an interactive sign-in of the game-services stand-in asks the player in a small
  // popup over the window (sign in as the stand-in player, fail, or cancel; closing it cancels),
  // until a play script sets the answer or the window goes.
  void AskForGameServicesSignIn();

 private:
  struct Impl;
  explicit SdlWindow(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace host
