/*
 * Puts up a full-screen panel that plays the part of an ad and reports how it ended. Open builds
 * the objects and takes over the answer callback; OnFrame counts down and ShowRemaining updates
 * the text, swapping the Skip button for Close when the time is up. Each button leads to Answer,
 * which gives the screen up and then calls back with Skipped or Watched.
 */
#include "host/sdk/standin_ad_screen.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "host/core/game_object.h"
#include "host/core/log.h"
#include "host/loop/host.h"
#include "host/math/color.h"
#include "host/sdk/overlay.h"
#include "host/ui/image.h"
#include "host/ui/rect_transform.h"
#include "host/ui/selectable.h"
#include "host/ui/text.h"

namespace host::sdk {
namespace {

// With both anchors on one point, `size` is the object's own size and `position` its offset from
// that point.
RectTransform& Place(GameObject& object, Vector2 anchor, Vector2 size, Vector2 position = {0, 0}) {
  RectTransform& rect = RectTransform::Ensure(object);
  rect.SetAnchorMin(anchor);
  rect.SetAnchorMax(anchor);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(position);
  return rect;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Vector2 anchor,
            Vector2 box, Vector2 position = {0, 0}) {
  GameObject& object = GameObject::Create(name, &parent);
  Place(object, anchor, box, position);
  Text& label = object.Add<Text>();
  label.SetFont(OverlayFont());
  label.SetFontSize(size);
  label.SetAlignment(TextAnchor::MiddleCenter);
  label.SetColor(Color{1, 1, 1, 1});
  label.SetText(text);
  return label;
}

Button& MakeButton(GameObject& parent, const std::string& name, const std::string& text, Color color,
                   Vector2 anchor, Vector2 position) {
  GameObject& object = GameObject::Create(name, &parent);
  Place(object, anchor, {220, 90}, position);
  object.Add<Image>().SetColor(color);
  Label(object, "Label", text, 40, {0.5f, 0.5f}, {220, 90});
  return object.Add<Button>();
}

}  // namespace

void StandInAdScreen::InstallAsPresenter() {
  AdsSdk::SetPresenter([](AdFormat format, const std::string& unitId, std::function<void(ShowOutcome)> answer) {
    // The returned reference can be ignored, since the screen belongs to its root object and stays
    // until it is answered.
    Open(format, unitId, std::move(answer));
  });
}

StandInAdScreen& StandInAdScreen::Open(AdFormat format, const std::string& unitId,
                                       std::function<void(ShowOutcome)> answer) {
  GameObject& root = OpenOverlay("StandInAdScreen", SortingOrder);

  // The shade covers the whole screen and takes every touch, as a full-screen ad does.
  GameObject& shade = GameObject::Create("Shade", &root);
  RectTransform& shadeRect = RectTransform::Ensure(shade);
  // Anchors in opposite corners with no extra size stretch the shade over its parent, whatever the
  // window's size.
  shadeRect.SetAnchorMin({0, 0});
  shadeRect.SetAnchorMax({1, 1});
  shadeRect.SetSizeDelta({0, 0});
  shade.Add<Image>().SetColor(Color{0.07f, 0.08f, 0.12f, 1});

  auto& screen = root.Add<StandInAdScreen>();
  screen._answer = std::move(answer);
  screen._title = &Label(shade, "Title", "Stand-in ad", 72, {0.5f, 0.5f}, {900, 110}, {0, 160});
  Label(shade, "Detail", std::string(AdFormatName(format)) + " " + unitId + "\nNo real ad: nothing leaves the machine",
        32, {0.5f, 0.5f}, {900, 110}, {0, 40});
  screen._countdown = &Label(shade, "Countdown", "", 44, {0.5f, 0.5f}, {900, 70}, {0, -60});
  screen._skip = &MakeButton(shade, "SkipButton", "Skip", Color{0.45f, 0.45f, 0.5f, 1}, {0.5f, 0.5f}, {-130, -190});
  screen._close = &MakeButton(shade, "CloseButton", "Close", Color{0.36f, 0.62f, 0.25f, 1}, {0.5f, 0.5f}, {130, -190});
  screen._skip->onClick.Subscribe({&screen, &StandInAdScreen::OnSkip});
  screen._close->onClick.Subscribe({&screen, &StandInAdScreen::OnClose});
  // Hidden until the countdown ends, so that Watched cannot be reported early; until then Skip is
  // the way out.
  screen._close->gameObject().SetActive(false);
  // The countdown label was created empty; this fills it in before the first OnFrame.
  screen.ShowRemaining();
  EngineLog::Log("[AdsSdk] " + std::string(AdFormatName(format)) + " " + unitId + " on the stand-in ad screen");
  return screen;
}

void StandInAdScreen::OnFrame() {
  // The frame that reached zero has already switched the buttons, so there is nothing more to
  // update while the screen waits for Close.
  if (_remaining <= 0) return;
  // Real time: the game's clock may be slowed or stopped while an ad is up.
  _remaining -= Host::Get().clocks().unscaledDeltaTime;
  ShowRemaining();
}

void StandInAdScreen::ShowRemaining() {
  if (_remaining > 0) {
    // Rounded up: 2.1 seconds left reads "3 s", and "1 s" stays until the time has run out, so "0
    // s" does not appear.
    _countdown->SetText("Ends in " + std::to_string(static_cast<int>(std::ceil(_remaining))) + " s");
    return;
  }
  _countdown->SetText("Watched to the end");
  _skip->gameObject().SetActive(false);
  _close->gameObject().SetActive(true);
}

void StandInAdScreen::OnSkip() { Answer(ShowOutcome::Skipped); }

void StandInAdScreen::OnClose() { Answer(ShowOutcome::Watched); }

void StandInAdScreen::Answer(ShowOutcome outcome) {
  // The first answer empties _answer, so another tap before the screen is gone neither reports nor
  // destroys a second time.
  if (!_answer) return;
  std::function<void(ShowOutcome)> answer = std::move(_answer);
  // A moved-from std::function may still hold something; clearing it makes the test above
  // reliable.
  _answer = nullptr;
  EngineLog::Log(std::string("[AdsSdk] The stand-in ad screen was ") +
                 (outcome == ShowOutcome::Watched ? "closed after the countdown" : "skipped"));
  // The screen is given up before the callback runs, as the callback may open the next ad at once.
  // The callback is called from the local variable, so nothing after this line needs the screen's
  // members.
  Destroy(gameObject());
  answer(outcome);
}

}  // namespace host::sdk
