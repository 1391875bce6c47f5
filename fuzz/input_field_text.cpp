// Types and sets arbitrary bytes into a text field under limits of 0 to 30 UTF-16 units: text
// typed directly and through the keyboard's frames, text set by code (with and without the event),
// deletes, submits and limit changes. After every step the text is whole UTF-8 (no code point cut,
// no broken bytes), within the limit, shown by its label, and every value-changed event carried the
// text the field then had.
//
// With the first byte's high bit set, the field is the link-code field of the device-linking popup
// instead, and after every step the popup confirms: it either asks for the code once, with the
// typed text less the Unicode white space around it, or (with nothing else typed) shows
// "link_invalid_or_expired" without asking. Nothing throws.
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/popups/generic_popup_request.h"
#include "app/popups/popup_manager.h"
#include "app/tutorial/dialog_intermediary.h"
#include "backend/popups/account_popup_requests.h"
#include "foundation/text/localization.h"
#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/input/input_state.h"
#include "host/render/camera.h"
#include "host/testing/headless_host.h"
#include "host/ui/canvas.h"
#include "host/ui/input_field.h"
#include "host/ui/text.h"
#include "popups/generic_popup.h"
#include "popups/modal_background.h"
#include "popups/popup_manager_view.h"
#include "views/backend/link_device_popups.h"
#include "fuzz_bytes.h"
// Doubles shared with the tests.
#include "../tests/popups/test_popup_model.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    fprintf(stderr, "input field invariant broken: %s\n", what);
    abort();
  }
}

// Whole UTF-8 survives a trip through ICU's UTF-16 unchanged; anything broken comes back with
// replacement characters instead.
bool WholeUtf8(const std::string& text, int32_t& units) {
  const icu::UnicodeString utf16 = icu::UnicodeString::fromUTF8(text);
  units = utf16.length();
  std::string back;
  utf16.toUTF8String(back);
  return back == text;
}

std::string Chunk(FuzzBytes& in) {
  std::string out;
  const int length = in.Next() % 24;
  for (int i = 0; i < length && !in.Empty(); ++i) out += static_cast<char>(in.Next());
  return out;
}

// One edit of the field, as the bytes choose it.
void Edit(host::InputField& field, host::HeadlessHost& fx, FuzzBytes& in) {
  switch (in.Next() % 8) {
    case 0:
      field.Type(Chunk(in));
      break;
    case 1:
      field.SetText(Chunk(in));
      break;
    case 2:
      field.SetTextWithoutNotify(Chunk(in));
      break;
    case 3:
      field.DeleteBackward();
      break;
    case 4:
      field.SetCharacterLimit(in.Next() % 31);
      break;
    case 5: {
      // One frame of the keyboard: text, then maybe a delete or a submit.
      std::vector<host::KeyboardInput> keys{{host::KeyboardInput::Kind::Text, Chunk(in)}};
      const uint8_t after = in.Next() % 4;
      if (after == 1) keys.push_back({host::KeyboardInput::Kind::Backspace, {}});
      if (after == 2) keys.push_back({host::KeyboardInput::Kind::Submit, {}});
      host::InputState::SetKeyboardInput(std::move(keys));
      fx.Step();
      host::InputState::SetKeyboardInput({});
      break;
    }
    case 6:
      field.ActivateInputField();
      break;
    default:
      field.DeactivateInputField();
      break;
  }
}

struct FieldWorld {
  FieldWorld() {
    field.textComponent = &label;
    field.onValueChanged.Subscribe([this](const std::string& text) {
      ::Check(text == field.text(), "the event carries the field's text");
    });
    fx.Step();
    field.ActivateInputField();
  }
  ~FieldWorld() { host::InputState::SetKeyboardInput({}); }

  void Run(FuzzBytes& in) { Edit(field, fx, in); }

  void Check() {
    int32_t units = 0;
    ::Check(WholeUtf8(field.text(), units), "the text is whole UTF-8");
    ::Check(field.length() == units, "the length counts UTF-16 units");
    ::Check(field.characterLimit() == 0 || units <= field.characterLimit(), "the text keeps within the limit");
    ::Check(label.text() == field.text(), "the label shows the text");
  }

  host::HeadlessHost fx;
  host::GameObject& canvas = host::GameObject::Create("Canvas");
  host::Canvas& canvasComponent = canvas.Add<host::Canvas>();
  host::GameObject& fieldObject = host::GameObject::Create("Field", &canvas);
  host::InputField& field = fieldObject.Add<host::InputField>();
  host::Text& label = host::GameObject::Create("Label", &fieldObject).Add<host::Text>();
};

// Whether `sent` is `typed` with only Unicode white space taken from its ends, and none left there.
bool TrimmedOf(const std::string& typed, const std::string& sent) {
  const icu::UnicodeString text = icu::UnicodeString::fromUTF8(typed);
  int32_t begin = 0, end = text.length();
  while (begin < end && u_isUWhiteSpace(text.char32At(begin))) begin = text.moveIndex32(begin, 1);
  while (end > begin && u_isUWhiteSpace(text.char32At(text.moveIndex32(end, -1)))) end = text.moveIndex32(end, -1);
  std::string expected;
  text.tempSubStringBetween(begin, end).toUTF8String(expected);
  return expected == sent;
}

// Keeps the lookups the popup asks for; the world answers each at once with a refusal, which
// leaves the popup taking presses again.
class RecordingLoginManager final : public fernwake::ui::ISocialLoginManager {
 public:
  fernwake::ui::SocialLoginState CurrentState() const override { return fernwake::ui::SocialLoginState::LoggedIn; }
  host::Event<>& StateChangedEvent() override { return changed; }
  std::optional<std::string> DisplayName() const override { return std::nullopt; }
  fernwake::foundation::HavrelAuthenticationType AuthenticationType() const override {
    return fernwake::foundation::HavrelAuthenticationType::GooglePlay;
  }
  void Login(const std::shared_ptr<fernwake::app::PopupSequence>&) override {}
  void Logout(const std::shared_ptr<fernwake::app::PopupSequence>&) override {}
  void GetLinkCode(std::function<void(const fernwake::backend::AccountLinkingCode&)>,
                   fernwake::ui::HavrelErrorCallback) override {}
  void GetLinkCodeMetadata(
      const std::string& linkCode,
      std::function<void(const std::string&, const fernwake::backend::AccountLinkingMetadata&)>,
      fernwake::ui::HavrelErrorCallback onError) override {
    codes.push_back(linkCode);
    refuse = std::move(onError);
  }
  void LinkAccount(const std::string&, std::function<void()>, fernwake::ui::HavrelErrorCallback) override {}
  std::weak_ptr<const void> Lifetime() const override { return lifetime; }

  host::Event<> changed;
  std::vector<std::string> codes;
  fernwake::ui::HavrelErrorCallback refuse;
  std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
};

struct LinkCodeWorld {
  LinkCodeWorld() {
    model.Manager = &manager;
    model.SocialLogin = &login;
    view._modalBackground = &host::Instantiate(fernwake::popups::ModalBackground::SceneTemplate(), &scene);
    view._popupTemplates = {fernwake::popups::GenericPopup::Template(), fernwake::views::LinkCodeUsePopup::Template()};
    view.Initialize(manager, model, fernwake::popups::PopupViewModel(&camera, nullptr, nullptr));
    manager.RequestSinglePopup(std::make_shared<fernwake::backend::LinkCodeUsePopupRequest>());
    fx.Step();
    popup = dynamic_cast<fernwake::views::LinkCodeUsePopup*>(view.TopPopup());
    ::Check(popup != nullptr, "the link-code popup opens");
    popup->_inputField->ActivateInputField();
  }
  ~LinkCodeWorld() {
    // The views go before the queue, the login manager and the model they hold.
    host::DestroyNow(scene);
    host::InputState::SetKeyboardInput({});
  }

  void Run(FuzzBytes& in) {
    Edit(*popup->_inputField, fx, in);
    // An edit may have confirmed already (its end does); what counts is the confirmation below.
    Settle();
    const std::string typed = popup->_inputField->text();
    popup->Confirm();
    fx.Step();
    if (login.codes.size() == 1) {
      ::Check(TrimmedOf(typed, login.codes[0]), "the code is sent without the white space around it");
      ::Check(!login.codes[0].empty(), "an empty code is never sent");
      ::Check(!popup->Interactable(), "the popup waits for the lookup");
    } else {
      ::Check(login.codes.empty(), "one confirmation asks at most once");
      ::Check(TrimmedOf(typed, ""), "only a blank code is refused without asking");
      auto shown = std::dynamic_pointer_cast<fernwake::app::GenericPopupRequest>(manager.TopPopupRequest());
      ::Check(shown != nullptr && shown->Body != nullptr &&
                  shown->Body->Translate() == fernwake::foundation::Localization::Key("link_invalid_or_expired")->Translate(),
              "a blank code shows that it is invalid");
    }
    Settle();
  }
  // Answers a pending lookup and closes the error popups, so the field's popup is on top again.
  void Settle() {
    if (login.refuse) {
      auto refuse = std::move(login.refuse);
      login.refuse = nullptr;
      refuse({fernwake::persistence::HavrelAPIResponseCode::LinkCodeInvalidOrExpired, "refused"});
    }
    login.codes.clear();
    while (manager.TopPopupRequest() != nullptr && manager.TopPopupRequest() != popup->Request()) {
      manager.ClosePopup(manager.TopPopupRequest(), true);
    }
    fx.Step();
    ::Check(popup->IsOpen() && popup->Interactable(), "the popup takes presses again");
  }

  host::HeadlessHost fx;
  fernwake::app::DialogIntermediary intermediary;
  fernwake::app::PopupManager manager{intermediary};
  RecordingLoginManager login;
  fernwake::popups::testing::TestPopupModel model;
  host::GameObject& scene = host::GameObject::Create("Popups");
  host::Camera& camera = host::GameObject::Create("UICamera", &scene).Add<host::Camera>();
  fernwake::popups::PopupManagerView& view = scene.Add<fernwake::popups::PopupManagerView>();
  fernwake::views::LinkCodeUsePopup* popup = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  QuietFuzzLog();
  if (data[0] & 0x80) {
    host::LogCapture logs;
    LinkCodeWorld world;
    world.popup->_inputField->SetCharacterLimit(data[0] % 31);
    FuzzBytes in(data + 1, size - 1);
    for (int steps = 0; steps < 100 && !in.Empty(); ++steps) world.Run(in);
    if (logs.Count(host::LogLevel::Exception) != 0) std::abort();
    return 0;
  }
  // The first byte is the starting limit; the rest are the steps.
  FieldWorld world;
  world.field.SetCharacterLimit(data[0] % 31);
  FuzzBytes in(data + 1, size - 1);
  for (int steps = 0; steps < 200 && !in.Empty(); ++steps) {
    world.Run(in);
    world.Check();
  }
  return 0;
}
