/*
 * Opens a desktop window through SDL, turns SDL's events into WindowEvents and copies finished
 * RGBA frames to the screen. Open yields a window only once the video subsystem, the window and
 * its renderer all exist; Impl owns them and releases them again. Poll and Present then work on
 * that window, Poll following the input state's wish for text input. The AskFor methods hand
 * callbacks to the host's services; each callback shows a modal message box, so the calling code
 * waits until the player has answered.
 */
#include "host/window/sdl_window.h"

#include <SDL.h>

#include <cstdlib>
#include <functional>
#include <cstring>
#include <iterator>

#include "host/billing/billing_service.h"
#include "host/input/input_state.h"
#include "host/native/clipboard.h"
#include "host/sdk/ads_consent_service.h"
#include "host/sdk/game_services.h"
#include "host/core/log.h"
#include "host/sdk/consent_dialog.h"
#include "host/sdk/notifications.h"

namespace host {
namespace {

// The window system's clipboard, through SDL's video subsystem (alive while the window is).
class SdlClipboard final : public Clipboard::Backend {
 public:
  // SDL reports success as 0.
  bool SetText(const std::string& utf8) override { return SDL_SetClipboardText(utf8.c_str()) == 0; }
  // The text SDL returns belongs to the caller, so it is copied and then given back with SDL_free.
  // Null becomes nullopt, while an empty text stays an empty string.
  std::optional<std::string> GetText() override {
    char* text = SDL_GetClipboardText();
    if (text == nullptr) return std::nullopt;
    std::string out = text;
    SDL_free(text);
    return out;
  }
};

}  // namespace

// Owns the SDL handles. Its destructor copes with a half-built window, which lets Open simply
// return when a later step fails.
struct SdlWindow::Impl {
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The texture's size in pixels, 0 by 0 while there is none; Present compares it with the frame's
  // size.
  int textureWidth = 0;
  int textureHeight = 0;
  // Registered by address in Open. Impl stays at one heap address when its unique_ptr moves, so
  // that address stays good.
  SdlClipboard clipboard;

  // The order matters: the clipboard backend goes first because it needs the video subsystem, then
  // the texture before its renderer, the renderer before its window, and the subsystem last. A
  // backend that someone else has installed since is left in place.
  ~Impl() {
    if (Clipboard::backend() == &clipboard) Clipboard::SetBackend(nullptr);
    if (texture != nullptr) SDL_DestroyTexture(texture);
    if (renderer != nullptr) SDL_DestroyRenderer(renderer);
    if (window != nullptr) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// A variable set to the empty string counts as not set.
bool Set(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

// An empty result means that at least one of the two variables has a value; no connection to the
// display is tried here.
std::string SdlWindow::MissingDisplay() {
  if (Set("DISPLAY") || Set("WAYLAND_DISPLAY")) return {};
  return "no display: neither DISPLAY nor WAYLAND_DISPLAY is set";
}

SdlWindow::SdlWindow(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlWindow::~SdlWindow() {
  // The popup would name a window that is gone.
  BillingService::SetAsker(nullptr);
}

// On failure returns null with the reason in `error`; on success `error` is left empty. The
// display is checked before SDL is touched, and the hints are set before the subsystem starts.
std::unique_ptr<SdlWindow> SdlWindow::Open(const std::string& title, int width, int height, std::string& error) {
  error = MissingDisplay();
  if (!error.empty()) return nullptr;
  // The game's own signal handlers (SIGINT, SIGTERM) stay in charge; a close is an event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // A click that focuses the window is also a press, as a tap on a phone always is.
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  // No phone has a touch screen that emulates a mouse, nor a mouse that emulates touches.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL's video: ") + SDL_GetError();
    return nullptr;
  }
  // Made only after the video subsystem has started, because its destructor shuts that subsystem
  // down once. From here on, an early return releases whatever exists so far.
  auto impl = std::make_unique<Impl>();
  impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                  SDL_WINDOW_RESIZABLE);
  if (impl->window == nullptr) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  // The frames are drawn by the offscreen OpenGL ES context and arrive here as pixels of the
  // window's size, so the window only copies them to the screen. SDL must not make a GL context of
  // its own current on this thread (its GL renderer does, and so does the accelerated framebuffer
  // behind its software renderer): the GL dispatch lets one API at a time own a thread's current
  // context, and the offscreen context then cannot be made current at all. Not even the
  // environment may choose otherwise.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_OVERRIDE);
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_OVERRIDE);
  impl->renderer = SDL_CreateRenderer(impl->window, -1, SDL_RENDERER_SOFTWARE);
  if (impl->renderer == nullptr) {
    error = std::string("cannot draw in the window: ") + SDL_GetError();
    return nullptr;
  }
  // SDL starts with text input on; it follows the focused field from the first poll.
  SDL_StopTextInput();
  // Done last, when no step can fail any more, so a failed Open does not replace the current
  // backend.
  Clipboard::SetBackend(&impl->clipboard);
  return std::unique_ptr<SdlWindow>(new SdlWindow(std::move(impl)));
}

// The renderer's output width in pixels, the size a frame should have to be shown unscaled. If the
// query fails it is 0, which Present ignores.
int SdlWindow::width() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int SdlWindow::height() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

// The diagonal DPI of the display the window is on now, so the value may change when the window
// moves. Written as !(diagonal > 0), the test refuses NaN along with zero and negative values.
std::optional<float> SdlWindow::DisplayDpi() const {
  const int display = SDL_GetWindowDisplayIndex(impl_->window);
  float diagonal = 0;
  if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0 || !(diagonal > 0)) {
    return std::nullopt;
  }
  return diagonal;
}

// Installs the question asked for a purchase. The box's button numbers select the answer: 1 is
// Pending, 2 Fail, 3 Success, and anything else, such as closing the box, is Cancel.
void SdlWindow::AskForPurchases() {
  SDL_Window* window = impl_->window;
  BillingService::SetAsker([window](const BillingProduct& product) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {0, 1, "Pending"},
        {0, 2, "Fail"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 3, "Buy"},
    };
    // Kept in a named string because the box data holds only a pointer to its characters.
    const std::string message = product.title + " (" + product.identifier + ") for " + product.formattedPrice +
                                ".\nThis is the billing stand-in: nobody is charged.";
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, "Buy?", message.c_str(),
                                  static_cast<int>(std::size(buttons)), buttons, nullptr};
    int pressed = 0;
    // A box that cannot be shown buys nothing.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) return BillingAnswer::Cancel;
    switch (pressed) {
      case 1: return BillingAnswer::Pending;
      case 2: return BillingAnswer::Fail;
      case 3: return BillingAnswer::Success;
      default: return BillingAnswer::Cancel;
    }
  });
}

// Installs the ads consent question. `answer` is called once, before the callback returns.
void SdlWindow::AskForAdsConsent() {
  SDL_Window* window = impl_->window;
  sdk::AdsConsentService::SetDecider([window](std::function<void(bool)> answer) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Consent"},
    };
    const char* message =
        "May ads be requested with your consent?\nThis is the ads consent stand-in: nothing leaves the machine.";
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, "Ads consent", message,
                                  static_cast<int>(std::size(buttons)), buttons, nullptr};
    int pressed = 0;
    // Consent needs both a box that was shown and the button numbered 1; an error, Escape or a
    // closed box all answer false.
    answer(SDL_ShowMessageBox(&data, &pressed) == 0 && pressed == 1);
  });
}

// Installs the sign-in question, answered once through `answer` with a kind and, for a failure, a
// message.
void SdlWindow::AskForGameServicesSignIn() {
  SDL_Window* window = impl_->window;
  sdk::GameServices::SetDecider([window](std::function<void(sdk::GameServicesAnswer)> answer) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
        {0, 1, "Fail"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 2, "Sign in"},
    };
    const std::string message = "Sign in to the game services as " + std::string(sdk::GameServices::StandinDisplayName) +
                                "?\nThis is the game-services stand-in: nothing leaves the machine.";
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, "Game services", message.c_str(),
                                  static_cast<int>(std::size(buttons)), buttons, nullptr};
    int pressed = 0;
    // An error takes the same way as the Cancel button, whatever SDL left in `pressed`.
    if (SDL_ShowMessageBox(&data, &pressed) != 0) pressed = 0;
    switch (pressed) {
      case 2: answer({sdk::GameServicesAnswerKind::Success, ""}); return;
      case 1: answer({sdk::GameServicesAnswerKind::Fail, "The player let the sign-in fail."}); return;
      default: answer({sdk::GameServicesAnswerKind::Cancel, ""}); return;
    }
  });
}

// Installs the consent dialog. Only the accept button calls `answer`, and only with true; closing
// the box sets the Close action instead, and the terms button brings the box up again. The labels
// and texts are pointers into `texts`, which therefore has to stay alive for the whole loop.
void SdlWindow::AskForConsentDialog() {
  SDL_Window* window = impl_->window;
  sdk::ConsentDialog::SetDecider([window](const sdk::ConsentDialog::Texts& texts, std::function<void(bool)> answer) {
    const SDL_MessageBoxButtonData buttons[] = {
        {0, 0, texts.tosButtonLabel.c_str()},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, texts.acceptButtonLabel.c_str()},
    };
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, texts.title.c_str(), texts.message.c_str(),
                                  static_cast<int>(std::size(buttons)), buttons, nullptr};
    for (;;) {
      // Reset on each round, so that a box closed without a button reads as negative and not as
      // the previous round's 0.
      int pressed = -1;
      if (SDL_ShowMessageBox(&data, &pressed) != 0 || pressed < 0) {
        EngineLog::Log("[ConsentDialog] The dialog was closed without an answer");
        sdk::ConsentDialog::SetAction(sdk::ConsentDialogAction::Close);
        return;
      }
      if (pressed == 1) {
        answer(true);
        return;
      }
      EngineLog::Log("[ConsentDialog] The terms of service would open here");
    }
  });
}

// Installs the notification question, which works as the ads one does: true only for a box that
// was shown and answered with Allow.
void SdlWindow::AskForNotificationPermission() {
  SDL_Window* window = impl_->window;
  sdk::LocalNotifications::SetPrompt([window](std::function<void(bool)> answer) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Don't allow"},
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Allow"},
    };
    const char* message =
        "Allow Fernwake to send you notifications?\nThey show in this window when it comes back from being "
        "minimised.";
    const SDL_MessageBoxData data{SDL_MESSAGEBOX_INFORMATION, window, "Notifications", message,
                                  static_cast<int>(std::size(buttons)), buttons, nullptr};
    int pressed = 0;
    answer(SDL_ShowMessageBox(&data, &pressed) == 0 && pressed == 1);
  });
}

// Falls back to "unknown" when SDL cannot describe the renderer.
std::string SdlWindow::RendererName() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(impl_->renderer, &info) != 0 || info.name == nullptr) return "unknown";
  return info.name;
}

// Drains SDL's queue and appends to `events` without clearing it, so the caller empties the list
// between polls. In the switch, `break` leads to the push at the end, while `continue` drops the
// event and fetches the next one, also from the inner switch.
void SdlWindow::Poll(std::vector<WindowEvent>& events) {
  // The window types only while a field has the focus, as a phone shows its keyboard only then.
  const bool typing = InputState::textInputActive();
  // Acts only when the wish and SDL's state differ. `typing` is read once, so a field that gains
  // or loses the focus counts from the next poll on.
  if (typing != (SDL_IsTextInputActive() == SDL_TRUE)) {
    if (typing) {
      SDL_StartTextInput();
    } else {
      SDL_StopTextInput();
    }
  }
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    WindowEvent out;
    switch (e.type) {
      case SDL_QUIT:
        out.kind = WindowEventKind::Close;
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Only the left button stands for a finger. Mouse events that SDL makes out of touches are
        // dropped here as well as by the hint.
        if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) continue;
        out.kind = e.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::MouseDown : WindowEventKind::MouseUp;
        out.x = static_cast<float>(e.button.x);
        out.y = static_cast<float>(e.button.y);
        // The Ctrl state is the one SDL holds while the queue is read; the button event carries
        // none of its own.
        out.modifier = (SDL_GetModState() & KMOD_CTRL) != 0;
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) continue;
        out.kind = WindowEventKind::MouseMove;
        out.x = static_cast<float>(e.motion.x);
        out.y = static_cast<float>(e.motion.y);
        break;
      case SDL_MOUSEWHEEL:
        if (e.wheel.which == SDL_TOUCH_MOUSEID) continue;
        out.kind = WindowEventKind::Wheel;
        // preciseY keeps the fractions of smooth scrolling. A flipped wheel reports the opposite
        // sign, so 1.5 becomes -1.5 and the direction is the same for both kinds.
        out.wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
        out.x = static_cast<float>(e.wheel.mouseX);
        out.y = static_cast<float>(e.wheel.mouseY);
        break;
      case SDL_TEXTINPUT:
        // Text still queued from before the field lost the focus is dropped.
        if (!typing) continue;
        out.kind = WindowEventKind::Text;
        out.text = e.text.text;
        break;
      case SDL_KEYDOWN: {
        // The focus decides what a key means. While typing, Backspace deletes and Enter submits,
        // but Escape still passes on to the back key below; without a field, Backspace is a back
        // key too.
        const SDL_Keycode key = e.key.keysym.sym;
        if (typing && key == SDLK_BACKSPACE) {
          out.kind = WindowEventKind::Backspace;  // held down, it deletes on
          break;
        }
        if (typing && (key == SDLK_RETURN || key == SDLK_KP_ENTER)) {
          // Holding Enter submits once.
          if (e.key.repeat != 0) continue;
          out.kind = WindowEventKind::Submit;
          break;
        }
        // Holding a back key counts as one press, so it cannot step back through several screens.
        if (e.key.repeat != 0 || (key != SDLK_ESCAPE && key != SDLK_BACKSPACE && key != SDLK_AC_BACK)) continue;
        out.kind = WindowEventKind::BackKey;
        break;
      }
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            out.kind = WindowEventKind::Resize;
            // Asked of the renderer and not taken from the event, so the size is in the same
            // pixels as width() and height().
            out.width = width();
            out.height = height();
            break;
          case SDL_WINDOWEVENT_MINIMIZED:
            out.kind = WindowEventKind::Minimised;
            break;
          case SDL_WINDOWEVENT_RESTORED:
            out.kind = WindowEventKind::Restored;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            out.kind = WindowEventKind::FocusLost;
            break;
          // SDL by default also sends SDL_QUIT when the last window closes, so one click may give
          // two Close events.
          case SDL_WINDOWEVENT_CLOSE:
            out.kind = WindowEventKind::Close;
            break;
          default:
            continue;
        }
        break;
      default:
        continue;
    }
    events.push_back(out);
  }
}

// Shows one frame of tightly packed RGBA rows. A buffer that is too short is ignored, since SDL
// would read past its end: 1280 x 720 needs 3,686,400 bytes. The product is taken in size_t, which
// keeps large sizes from overflowing int.
void SdlWindow::Present(const std::vector<uint8_t>& rgba, int width, int height) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) return;
  // The texture is reused while the frame size stays the same and rebuilt when it changes.
  if (impl_->texture == nullptr || impl_->textureWidth != width || impl_->textureHeight != height) {
    if (impl_->texture != nullptr) SDL_DestroyTexture(impl_->texture);
    impl_->texture = SDL_CreateTexture(impl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, width, height);
    // After a failed creation the size goes back to 0, and the next call tries again.
    impl_->textureWidth = impl_->texture != nullptr ? width : 0;
    impl_->textureHeight = impl_->texture != nullptr ? height : 0;
    if (impl_->texture == nullptr) return;
    // The frame's colours as a screenshot stores them, not blended by their alpha over the clear.
    SDL_SetTextureBlendMode(impl_->texture, SDL_BLENDMODE_NONE);
  }
  // The pitch is the length of a row in bytes: 1280 pixels make 5120.
  SDL_UpdateTexture(impl_->texture, nullptr, rgba.data(), width * 4);
  SDL_RenderClear(impl_->renderer);
  // With no rectangles given, the whole texture is stretched over the whole output, so a frame of
  // the old size still fills a window that has just been resized.
  SDL_RenderCopy(impl_->renderer, impl_->texture, nullptr, nullptr);
  SDL_RenderPresent(impl_->renderer);
}

}  // namespace host
