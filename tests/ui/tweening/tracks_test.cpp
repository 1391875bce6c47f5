/*
 * Checks that each tween track writes the right value into the right property of its component,
 * and that a dynamic start is read from that same property. Many tests call a track directly with
 * an interpolation value, so timing and curves play no part; the others let a Tweener play over
 * frames of 0.25 s to pin delays, the order of writes and moving targets. Expected values are
 * worked out apart from the tracks, by the host's own interpolation or as literal numbers. Besides
 * plain values, the tests cover tracks that switch a state, swap a sprite, clear a trail or fly to
 * another object, and an image that scrolls its material.
 */
#include "ui/tweening/tracks.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/render/material.h"
#include "ui/tweening/scrolling_image.h"
#include "ui/tweening/tweener.h"
#include "ui/ui_fixture.h"

namespace fernwake::ui::tweening {
namespace {

using host::Color;
using host::LogLevel;
using host::Rect;
using host::Vector2;
using host::Vector3;
using testing::Linear;

// The overloads share the host's tolerance, since the values have been interpolated and some have
// also gone through a parent's transform.
bool Same(float a, float b) { return host::Approximately(a, b); }
bool Same(Vector2 a, Vector2 b) { return host::Approximately(a, b); }
bool Same(Vector3 a, Vector3 b) { return host::Approximately(a, b); }
bool Same(Color a, Color b) { return host::Approximately(a, b); }
bool Same(Rect a, Rect b) {
  return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.width, b.width) && Same(a.height, b.height);
}

// The value linear interpolation should give, from the host's own interpolations.
float Lerp(float a, float b, float t) { return host::LerpUnclamped(a, b, t); }
Vector2 Lerp(Vector2 a, Vector2 b, float t) { return Vector2::LerpUnclamped(a, b, t); }
Vector3 Lerp(Vector3 a, Vector3 b, float t) { return Vector3::LerpUnclamped(a, b, t); }
Color Lerp(Color a, Color b, float t) { return Color::LerpUnclamped(a, b, t); }
// Width and height are interpolated as values of their own, not as corners. Halfway from {0, 0, 1,
// 1} to {0.5, 0.25, 0.5, 0.5} this gives {0.25, 0.125, 0.75, 0.75}.
Rect Lerp(Rect a, Rect b, float t) {
  return {Lerp(a.x, b.x, t), Lerp(a.y, b.y, t), Lerp(a.width, b.width, t), Lerp(a.height, b.height, t)};
}

class TracksTest : public ::testing::Test {
 protected:
  // A named track between two values writes the interpolation into its property, unclamped, and
  // its dynamic start reads that property back. `read` reads the property independently.
  template <class Track, class C, class V, class Read>
  void ExpectTrack(const char* name, C& component, V from, V to, Read read) {
    // The track is put on the component's own object and called directly. No Tweener is involved
    // and no frame passes.
    host::GameObject& object = component.gameObject();
    auto& track = object.template Add<Track>(typename Track::Settings{.component = &component, .from = from, .to = to});
    // 1.25 is what an overshooting curve would deliver. From 2 to 4 the property must read 2, 3, 4
    // and then 4.5 instead of stopping at 4.
    for (float t : {0.0f, 0.5f, 1.0f, 1.25f}) {
      track.UpdateComponentValue(t);
      EXPECT_TRUE(Same(read(component), Lerp(from, to, t))) << name << " at " << t;
    }
    // Gets the same fixed start as the first track, so a capture that does not happen is noticed:
    // from 2 to 4 the property stands at 3 after the write of 0.5, and From() must be 3, not 2.
    auto& dynamic = object.template Add<Track>(
        typename Track::Settings{.component = &component, .from = from, .to = to, .dynamicFrom = true});
    track.UpdateComponentValue(0.5f);
    dynamic.ResetTrack();
    // The first comparison shows that the capture reads the same property as the independent
    // reader, the second that this property really stood halfway.
    EXPECT_TRUE(Same(dynamic.From(), read(component))) << name << ": dynamic start";
    EXPECT_TRUE(Same(dynamic.From(), Lerp(from, to, 0.5f))) << name << ": dynamic start";
  }

  testing::UiFixture ui;
};

TEST_F(TracksTest, EachNamedTrackAnimatesItsOwnProperty) {
  host::Transform& plain = host::GameObject::Create("Plain").transform();
  // The first track writes none of these numbers to the axis that holds it here, so a match cannot
  // come from the starting placement.
  plain.SetLocalPosition({7, 8, 9});
  ExpectTrack<TransformLocalPositionTweenerTrack>("local position", plain, Vector3{1, 2, 3}, Vector3{3, 6, 11},
                                                  [](host::Transform& t) { return t.localPosition(); });
  ExpectTrack<TransformLocalPositionXTweenerTrack>("local x", plain, 2.0f, 4.0f,
                                                   [](host::Transform& t) { return t.localPosition().x; });
  ExpectTrack<TransformLocalPositionYTweenerTrack>("local y", plain, 2.0f, 4.0f,
                                                   [](host::Transform& t) { return t.localPosition().y; });
  // World placement under a moved and scaled parent.
  host::GameObject& parent = host::GameObject::Create("Parent");
  // Under this parent a world x of 2 is a local x of (2 - 100) / 2 = -49, while a local x of 2
  // would read back as 104 in the world. A track that mixed up the two spaces would fail.
  parent.transform().SetLocalPosition({100, 50, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  host::Transform& child = host::GameObject::Create("Child", &parent).transform();
  ExpectTrack<TransformPositionTweenerTrack>("position", child, Vector3{1, 2, 3}, Vector3{3, 6, 11},
                                             [](host::Transform& t) { return t.position(); });
  ExpectTrack<TransformPositionXTweenerTrack>("x", child, 2.0f, 4.0f, [](host::Transform& t) { return t.position().x; });
  ExpectTrack<TransformPositionYTweenerTrack>("y", child, 2.0f, 4.0f, [](host::Transform& t) { return t.position().y; });
  ExpectTrack<TransformPositionZTweenerTrack>("z", child, 2.0f, 4.0f, [](host::Transform& t) { return t.position().z; });
  // Angles are compared as numbers, not as orientations. Here z runs through -90, 90, 270 and 360,
  // and none of them may come back wrapped into another range.
  ExpectTrack<TransformRotationTweenerTrack>("rotation", plain, Vector3{0, 0, -90}, Vector3{20, 40, 270},
                                             [](host::Transform& t) { return t.localEulerAngles(); });
  ExpectTrack<TransformRotationXTweenerTrack>("rotation x", plain, 10.0f, 30.0f,
                                              [](host::Transform& t) { return t.localEulerAngles().x; });
  ExpectTrack<TransformRotationYTweenerTrack>("rotation y", plain, 10.0f, 30.0f,
                                              [](host::Transform& t) { return t.localEulerAngles().y; });
  // Two full turns: 0, 360, 720 and 900 have to be read back as written. With wrapped angles the
  // first three would all look like no turn at all.
  ExpectTrack<TransformRotationZTweenerTrack>("rotation z", plain, 0.0f, 720.0f,
                                              [](host::Transform& t) { return t.localEulerAngles().z; });
  ExpectTrack<TransformScaleTweenerTrack>("scale", plain, Vector3{1, 1, 1}, Vector3{2, 3, 4},
                                          [](host::Transform& t) { return t.localScale(); });
  ExpectTrack<TransformScaleXTweenerTrack>("scale x", plain, 1.0f, 3.0f, [](host::Transform& t) { return t.localScale().x; });
  ExpectTrack<TransformScaleYTweenerTrack>("scale y", plain, 1.0f, 3.0f, [](host::Transform& t) { return t.localScale().y; });
  ExpectTrack<TransformScaleZTweenerTrack>("scale z", plain, 1.0f, 3.0f, [](host::Transform& t) { return t.localScale().z; });

  // One element serves all the tracks of this group. Each call leaves its property halfway, which
  // does not disturb the next, because a track with a fixed start writes values that do not depend
  // on the current one.
  host::RectTransform& element = host::RectTransform::Ensure(ui.Element("Element"));
  ExpectTrack<AnchoredPositionTweenerTrack>("anchored position", element, Vector2{1, 2}, Vector2{5, -6},
                                            [](host::RectTransform& r) { return r.anchoredPosition(); });
  ExpectTrack<AnchoredPositionXTweenerTrack>("anchored x", element, 2.0f, 4.0f,
                                             [](host::RectTransform& r) { return r.anchoredPosition3D().x; });
  ExpectTrack<AnchoredPositionYTweenerTrack>("anchored y", element, 2.0f, 4.0f,
                                             [](host::RectTransform& r) { return r.anchoredPosition3D().y; });
  ExpectTrack<AnchoredPositionZTweenerTrack>("anchored z", element, 2.0f, 4.0f,
                                             [](host::RectTransform& r) { return r.anchoredPosition3D().z; });
  // z is 0 at both ends because a Vector3 made from the 2D anchored position has 0 there. With
  // another z the comparison would fail whatever the track does.
  ExpectTrack<RectTransformAnchoredPositionTweenerTrack>(
      "anchored position from a 3-vector", element, Vector3{1, 2, 0}, Vector3{5, -6, 0},
      [](host::RectTransform& r) { return Vector3(r.anchoredPosition()); });
  // Read from the resulting rect and not from the size delta. The dynamic start matches it because
  // the two are equal while the element's anchors lie together; a stretched element has a test of
  // its own.
  ExpectTrack<RectTransformWidthTweenerTrack>("width", element, 20.0f, 60.0f,
                                              [](host::RectTransform& r) { return r.rect().width; });
  ExpectTrack<RectTransformHeightTweenerTrack>("height", element, 20.0f, 60.0f,
                                               [](host::RectTransform& r) { return r.rect().height; });
  // A preferred size is a request to a layout group, so these two are read from the layout element
  // and not from the rect.
  auto& layout = element.gameObject().Add<host::LayoutElement>();
  ExpectTrack<LayoutElementPreferredWidthTweenerTrack>("preferred width", layout, 20.0f, 60.0f,
                                                       [](host::LayoutElement& l) { return l.preferredWidth(); });
  ExpectTrack<LayoutElementPreferredHeightTweenerTrack>("preferred height", layout, 20.0f, 60.0f,
                                                        [](host::LayoutElement& l) { return l.preferredHeight(); });

  // Red and green rise, blue stays and alpha falls, so mixed-up channels are noticed. At 1.25 red
  // is expected at 1.25 and alpha at -0.25: colours have to pass through unclamped too.
  const Color from{0, 0.25f, 0.5f, 1}, to{1, 0.75f, 0.5f, 0};
  host::GameObject& imageObject = ui.Element("Image");
  host::Image& image = imageObject.Add<host::Image>();
  ExpectTrack<ImageColorTweenerTrack>("image colour", image, from, to, [](host::Image& i) { return i.color(); });
  ExpectTrack<ImageAlphaTweenerTrack>("image alpha", image, 0.0f, 0.5f, [](host::Image& i) { return i.color().a; });
  ExpectTrack<ImageFillTweenerTrack>("image fill", image, 0.2f, 0.6f, [](host::Image& i) { return i.fillAmount(); });
  host::Outline& outline = imageObject.Add<host::Outline>();
  ExpectTrack<OutlineColorTweenerTrack>("outline colour", outline, from, to, [](host::Outline& o) { return o.effectColor(); });
  ExpectTrack<OutlineAlphaTweenerTrack>("outline alpha", outline, 0.0f, 0.5f,
                                        [](host::Outline& o) { return o.effectColor().a; });
  host::GameObject& textObject = ui.Element("Text");
  host::Text& text = textObject.Add<host::Text>();
  ExpectTrack<TextColorTweenerTrack>("text colour", text, from, to, [](host::Text& t) { return t.color(); });
  ExpectTrack<TextAlphaTweenerTrack>("text alpha", text, 0.0f, 0.5f, [](host::Text& t) { return t.color().a; });
  host::Shadow& shadow = textObject.Add<host::Shadow>();
  ExpectTrack<ShadowColorTweenerTrack>("shadow colour", shadow, from, to, [](host::Shadow& s) { return s.effectColor(); });
  ExpectTrack<ShadowAlphaTweenerTrack>("shadow alpha", shadow, 0.0f, 0.5f,
                                       [](host::Shadow& s) { return s.effectColor().a; });
  host::CanvasGroup& group = imageObject.Add<host::CanvasGroup>();
  ExpectTrack<CanvasGroupAlphaTweenerTrack>("group alpha", group, 0.0f, 0.5f, [](host::CanvasGroup& g) { return g.alpha; });

  host::GameObject& world = host::GameObject::Create("World");
  auto& spriteRenderer = world.Add<host::SpriteRendererComponent>();
  ExpectTrack<SpriteRendererColorTweenerTrack>("sprite colour", spriteRenderer, from, to,
                                               [](host::SpriteRendererComponent& s) { return s.color; });
  ExpectTrack<SpriteRendererAlphaTweenerTrack>("sprite alpha", spriteRenderer, 0.0f, 0.5f,
                                               [](host::SpriteRendererComponent& s) { return s.color.a; });
  // Kept in a local so that it can be compared after both material tracks have run. The readers go
  // through material(), the renderer's own instance, and never look at this object.
  auto shared = std::make_shared<host::Material>(std::make_shared<host::Shader>("Sprites/Default"));
  spriteRenderer.SetSharedMaterial(shared);
  ExpectTrack<MaterialColorTweenerTrack>("material colour", spriteRenderer, from, to,
                                         [](host::Renderer& r) { return r.material()->color(); });
  ExpectTrack<MaterialOffsetTweenerTrack>("material offset", spriteRenderer, Vector2{0, 1}, Vector2{2, -1},
                                          [](host::Renderer& r) { return r.material()->mainTextureOffset(); });
  EXPECT_EQ(shared->color(), Color{});  // the renderer's own instance changed, not the shared asset
  EXPECT_EQ(shared->mainTextureOffset(), Vector2{});

  auto& camera = world.Add<host::Camera>();
  ExpectTrack<CameraOrthographicSizeTweenerTrack>("orthographic size", camera, 5.0f, 9.0f,
                                                  [](host::Camera& c) { return c.orthographicSize; });
  // The rect moves and shrinks together: at 1.25 it is expected at {0.625, 0.3125, 0.375, 0.375},
  // so each of its four numbers is seen to change.
  ExpectTrack<CameraViewPortRectTweenerTrack>("viewport", camera, Rect{0, 0, 1, 1}, Rect{0.5f, 0.25f, 0.5f, 0.5f},
                                              [](host::Camera& c) { return c.rect; });
  auto& particles = world.Add<host::ParticleSystem>();
  ExpectTrack<ParticleSystemEmmisionRateOverTimeTweenerTrack>(
      "emission rate", particles, 1.0f, 3.0f, [](host::ParticleSystem& p) { return p.emission.rateOverTimeMultiplier; });
  auto& animated = world.Add<foundation::AnimatedSprite>();
  ExpectTrack<AnimatedSpriteFrameRateTweenerTrack>("frame rate", animated, 12.0f, 24.0f,
                                                   [](foundation::AnimatedSpriteBase& a) { return a.FPS(); });
}

TEST_F(TracksTest, SingleAxisWritersKeepTheOtherComponents) {
  // Has no parent, so its world and local positions agree and one start of {1, 2, 3} serves both
  // groups of position cases.
  host::Transform& t = host::GameObject::Create("Plain").transform();
  host::RectTransform& r = host::RectTransform::Ensure(ui.Element("Element"));
  // Each case writes 9 to one axis and reads the whole vector back, so a change to a neighbouring
  // axis is caught as well.
  const struct {
    const char* name;
    std::function<void()> write;
    std::function<Vector3()> read;
    Vector3 expected;
  } cases[] = {
      {"local x", [&] { extensions::UpdateLocalPositionX(t, 9); }, [&] { return t.localPosition(); }, {9, 2, 3}},
      {"local y", [&] { extensions::UpdateLocalPositionY(t, 9); }, [&] { return t.localPosition(); }, {1, 9, 3}},
      {"x", [&] { extensions::UpdatePositionX(t, 9); }, [&] { return t.position(); }, {9, 2, 3}},
      {"y", [&] { extensions::UpdatePositionY(t, 9); }, [&] { return t.position(); }, {1, 9, 3}},
      {"z", [&] { extensions::UpdatePositionZ(t, 9); }, [&] { return t.position(); }, {1, 2, 9}},
      {"scale x", [&] { extensions::UpdateLocalScaleX(t, 9); }, [&] { return t.localScale(); }, {9, 2, 3}},
      {"scale y", [&] { extensions::UpdateLocalScaleY(t, 9); }, [&] { return t.localScale(); }, {1, 9, 3}},
      {"scale z", [&] { extensions::UpdateLocalScaleZ(t, 9); }, [&] { return t.localScale(); }, {1, 2, 9}},
      {"euler x", [&] { extensions::UpdateLocalEulerAnglesX(t, 9); }, [&] { return t.localEulerAngles(); }, {9, 2, 3}},
      {"euler y", [&] { extensions::UpdateLocalEulerAnglesY(t, 9); }, [&] { return t.localEulerAngles(); }, {1, 9, 3}},
      {"euler z", [&] { extensions::UpdateLocalEulerAnglesZ(t, 9); }, [&] { return t.localEulerAngles(); }, {1, 2, 9}},
      {"anchored x", [&] { extensions::UpdateAnchoredPositionX(r, 9); }, [&] { return r.anchoredPosition3D(); }, {9, 2, 3}},
      {"anchored y", [&] { extensions::UpdateAnchoredPositionY(r, 9); }, [&] { return r.anchoredPosition3D(); }, {1, 9, 3}},
      {"anchored z", [&] { extensions::UpdateAnchoredPositionZ(r, 9); }, [&] { return r.anchoredPosition3D(); }, {1, 2, 9}},
      {"size x", [&] { extensions::UpdateSizeDeltaX(r, 9); }, [&] { return Vector3(r.sizeDelta()); }, {9, 2, 0}},
      {"size y", [&] { extensions::UpdateSizeDeltaY(r, 9); }, [&] { return Vector3(r.sizeDelta()); }, {1, 9, 0}},
  };
  for (const auto& c : cases) {
    // The properties go back to their start before each case, because an earlier case leaves its 9
    // behind: after "local x", the check for "local y" would otherwise find {9, 9, 3} and not {1,
    // 9, 3}.
    t.SetLocalPosition({1, 2, 3});
    t.SetLocalScale({1, 2, 3});
    t.SetLocalEulerAngles({1, 2, 3});
    r.SetAnchoredPosition3D({1, 2, 3});
    // A size delta has two components. Read as a Vector3 its z is 0, hence the 0 in the two
    // expected sizes.
    r.SetSizeDelta({1, 2});
    c.write();
    EXPECT_TRUE(Same(c.read(), c.expected)) << c.name;
  }

  // The alpha writers keep red, green and blue.
  host::GameObject& imageObject = ui.Element("Image");
  host::GameObject& textObject = ui.Element("Text");
  auto& image = imageObject.Add<host::Image>();
  auto& outline = imageObject.Add<host::Outline>();
  auto& text = textObject.Add<host::Text>();
  auto& shadow = textObject.Add<host::Shadow>();
  auto& sprite = host::GameObject::Create("Sprite").Add<host::SpriteRendererComponent>();
  // These fractions are exact in binary, so the colours can be compared with EXPECT_EQ and need no
  // tolerance.
  const Color rgb{0.25f, 0.5f, 0.75f, 1}, faded{0.25f, 0.5f, 0.75f, 0.125f};
  image.SetColor(rgb);
  outline.SetEffectColor(rgb);
  text.SetColor(rgb);
  shadow.SetEffectColor(rgb);
  sprite.color = rgb;
  extensions::UpdateColorAlpha(image, 0.125f);
  extensions::UpdateColorAlpha(outline, 0.125f);
  extensions::UpdateColorAlpha(text, 0.125f);
  extensions::UpdateColorAlpha(shadow, 0.125f);
  extensions::UpdateColorAlpha(sprite, 0.125f);
  EXPECT_EQ(image.color(), faded);
  EXPECT_EQ(outline.effectColor(), faded);
  EXPECT_EQ(text.color(), faded);
  EXPECT_EQ(shadow.effectColor(), faded);
  EXPECT_EQ(sprite.color, faded);
}

TEST_F(TracksTest, ToggleStatesSwitchOnlyWhereTheInterpolationIsApproximatelyOne) {
  host::GameObject& object = ui.Element("Group");
  auto& group = object.Add<host::CanvasGroup>();
  // The two ends count as 0 and 1: rising interpolates to t and falling to 1 - t, and the state is
  // on only where the result is about 1. At 0.5 both are off, and at 1.5 as well, where the
  // results are 1.5 and -0.5.
  auto& rising = object.Add<CanvasGroupInteractableTweenerTrack>(
      CanvasGroupInteractableTweenerTrack::Settings{.component = &group, .from = false, .to = true});
  auto& falling = object.Add<CanvasGroupInteractableTweenerTrack>(
      CanvasGroupInteractableTweenerTrack::Settings{.component = &group, .from = true, .to = false});
  const struct {
    float t;
    bool risingOn, fallingOn;
  } cases[] = {
      {0, false, true},         {5e-7f, false, true},  // within the tolerance of 1e-6
      {1e-5f, false, false},    {0.5f, false, false}, {0.99999f, false, false},
      {0.9999995f, true, false}, {1, true, false},     {1.0000005f, true, false}, {1.5f, false, false},
  };
  for (const auto& c : cases) {
    // Both tracks write the same flag, so each result is checked before the other track writes.
    rising.UpdateComponentValue(c.t);
    EXPECT_EQ(group.interactable, c.risingOn) << "rising at " << c.t;
    falling.UpdateComponentValue(c.t);
    EXPECT_EQ(group.interactable, c.fallingOn) << "falling at " << c.t;
  }
}

TEST_F(TracksTest, EachToggleTrackSwitchesItsOwnState) {
  // The tracks sit on a different object from the one they switch, so the last case can turn
  // toggled off without turning off its own track.
  host::GameObject& owner = ui.Element("Owner");
  host::GameObject& toggled = ui.Element("Toggled");
  auto& behaviour = toggled.Add<host::CanvasGroup>();
  auto& particles = toggled.Add<host::ParticleSystem>();
  struct Case {
    const char* name;
    // A reference to the common base, so that one loop can drive four different track types. The
    // owner object keeps the tracks themselves.
    TweenerTrackBase& track;
    std::function<bool()> state;
  };
  const Case cases[] = {
      {"canvas group", owner.Add<CanvasGroupInteractableTweenerTrack>(
                           CanvasGroupInteractableTweenerTrack::Settings{.component = &behaviour, .to = true}),
       [&] { return behaviour.interactable; }},
      {"component", owner.Add<ComponentToggleTweenerTrack>(
                        ComponentToggleTweenerTrack::Settings{.component = &behaviour, .to = true}),
       [&] { return behaviour.enabled(); }},
      {"particles", owner.Add<ParticleSystemToggleTweenerTrack>(
                        ParticleSystemToggleTweenerTrack::Settings{.component = &particles, .to = true}),
       [&] { return particles.isPlaying(); }},
      // Last: switching the object off leaves the other states alone.
      {"scene object", owner.Add<SceneObjectToggleTweenerTrack>(
                           SceneObjectToggleTweenerTrack::Settings{.component = &behaviour, .to = true}),
       [&] { return toggled.activeSelf(); }},
  };
  for (const Case& c : cases) {
    // Halfway counts as off. This also gives the state a known value before it is switched on,
    // whatever the component's default is.
    c.track.UpdateComponentValue(0.5f);
    EXPECT_FALSE(c.state()) << c.name;
    c.track.UpdateComponentValue(1);
    EXPECT_TRUE(c.state()) << c.name;
    c.track.UpdateComponentValue(1);  // already on: written again only when it differs
    EXPECT_TRUE(c.state()) << c.name;
    c.track.ResetTrack();  // back to the start value, false
    EXPECT_FALSE(c.state()) << c.name;
  }

  // A dynamic start reads the state.
  toggled.SetActive(true);
  // The loop's last reset left the component disabled, just as it left the object off, so both are
  // switched on again here.
  behaviour.SetEnabled(true);
  // No start is given, so From() can be true only because the reset has read the object's active
  // state.
  auto& dynamic = owner.Add<SceneObjectToggleTweenerTrack>(
      SceneObjectToggleTweenerTrack::Settings{.component = &behaviour, .dynamicFrom = true});
  dynamic.ResetTrack();
  EXPECT_TRUE(dynamic.From());
}

TEST_F(TracksTest, AnEaseInOutToggleRisesAtItsLastFrameAndFallsAtItsFirst) {
  host::GameObject& object = ui.Element("Popup");
  host::GameObject& on = ui.Element("On");
  host::GameObject& off = ui.Element("Off");
  on.SetActive(false);
  // The tracks share this timing. No curve is named, so the default one applies, in contrast to
  // the tests that ask for Linear().
  const TrackTiming timing{.delay = 0.25f, .duration = 1};
  auto& rising = object.Add<SceneObjectToggleTweenerTrack>(SceneObjectToggleTweenerTrack::Settings{
      .component = &on.transform(), .from = false, .to = true, .timing = timing});
  auto& falling = object.Add<SceneObjectToggleTweenerTrack>(SceneObjectToggleTweenerTrack::Settings{
      .component = &off.transform(), .from = true, .to = false, .timing = timing});
  Tweener& tweener = object.Add<Tweener>(TweenerSettings{.tracks = {&rising, &falling}});
  tweener.Play();
  // With the delay of 0.25 s the five frames stand at 0, 0.25, 0.5, 0.75 and 1 of the track's
  // duration. In the three middle ones neither interpolation is about 1, so both objects are off
  // at the same time.
  const struct {
    bool on, off;
  } frames[] = {{false, true}, {false, false}, {false, false}, {false, false}, {true, false}};  // 0.25 .. 1.25 s
  for (size_t i = 0; i < std::size(frames); ++i) {
    ui.fx.Step(1);
    EXPECT_EQ(on.activeSelf(), frames[i].on) << "frame " << i;
    EXPECT_EQ(off.activeSelf(), frames[i].off) << "frame " << i;
  }
}

TEST_F(TracksTest, SpriteTracksSwitchAtTheEndAndOnlyTheImageShowsItsStartSprite) {
  // Three separate sprites, told apart by pointer. Finding other on a component means that its
  // track has not written to it yet.
  auto start = std::make_shared<host::Sprite>();
  auto end = std::make_shared<host::Sprite>();
  auto other = std::make_shared<host::Sprite>();
  host::GameObject& object = ui.Element("Icon");
  auto& image = object.Add<host::Image>();
  auto& renderer = host::GameObject::Create("World").Add<host::SpriteRendererComponent>();
  auto& imageTrack =
      object.Add<ImageSpriteTweenerTrack>(ImageSpriteTweenerTrack::Settings{.component = &image, .from = start, .to = end});
  // The renderer belongs to another object than its track; the component setting is all that ties
  // them together.
  auto& rendererTrack = object.Add<SpriteRendererSpriteTweenerTrack>(
      SpriteRendererSpriteTweenerTrack::Settings{.component = &renderer, .from = start, .to = end});
  image.SetSprite(other);
  renderer.sprite = other;

  imageTrack.ResetTrack();
  rendererTrack.ResetTrack();
  EXPECT_EQ(image.sprite(), start);
  EXPECT_EQ(renderer.sprite, other);  // never applies the start sprite
  // 0.99 is still too early: the end sprite does not appear at the halfway point or by rounding,
  // but with the write of 1.
  for (float t : {0.5f, 0.99f}) {
    imageTrack.UpdateComponentValue(t);
    rendererTrack.UpdateComponentValue(t);
    EXPECT_EQ(image.sprite(), start) << t;
    EXPECT_EQ(renderer.sprite, other) << t;
  }
  imageTrack.UpdateComponentValue(1);
  rendererTrack.UpdateComponentValue(1);
  EXPECT_EQ(image.sprite(), end);
  EXPECT_EQ(renderer.sprite, end);
}

TEST_F(TracksTest, TheTrailIsClearedAtTheEndAndByADynamicStart) {
  host::GameObject& object = host::GameObject::Create("Comet");
  auto& trail = object.Add<host::TrailRenderer>();
  // A trail has no value to interpolate, so the settings name no ends and the test counts clears
  // instead.
  auto& track = object.Add<TrailRendererClearTweenerTrack>(TrailRendererClearTweenerTrack::Settings{.component = &trail});
  auto& dynamic = object.Add<TrailRendererClearTweenerTrack>(
      TrailRendererClearTweenerTrack::Settings{.component = &trail, .dynamicFrom = true});
  track.ResetTrack();
  track.UpdateComponentValue(0.5f);
  EXPECT_EQ(trail.clearCount(), 0);
  track.UpdateComponentValue(1);
  EXPECT_EQ(trail.clearCount(), 1);
  // Here the reset itself clears the trail, which the reset of the fixed track above did not do:
  // its count was still 0 after reset and halfway write.
  dynamic.ResetTrack();
  EXPECT_EQ(trail.clearCount(), 2);
}

TEST_F(TracksTest, AFlightEndsOnItsTargetWhileTheTargetMoves) {
  host::GameObject& coin = ui.Element("Coin");
  host::GameObject& bar = ui.Element("Bar");
  host::GameObject& wallet = ui.Element("Wallet");
  auto& coinRect = host::RectTransform::Ensure(coin);
  coinRect.SetPosition({0, 0, 0});
  bar.transform().SetPosition({100, 40, 0});
  wallet.transform().SetPosition({-50, 300, 0});
  // The end is given as the target's transform, not as a position, so it can follow the target
  // during the flight. The start is taken from wherever the coin is when the flight begins.
  auto& flight = coin.Add<RectTransformPositionTweenerTrack>(RectTransformPositionTweenerTrack::Settings{
      .component = &coinRect, .to = &host::RectTransform::Ensure(bar), .dynamicFrom = true,
      .timing = {.duration = 1, .curve = Linear()}});
  // A second track looks after z. It has the same timing and runs in the same Tweener, so the coin
  // arrives on all three axes together.
  auto& lift = coin.Add<RectTransformPositionZTweenerTrack>(RectTransformPositionZTweenerTrack::Settings{
      .component = &coinRect, .to = &host::RectTransform::Ensure(bar), .dynamicFrom = true,
      .timing = {.duration = 1, .curve = Linear()}});
  Tweener& tweener = coin.Add<Tweener>(TweenerSettings{.tracks = {&flight, &lift}});
  tweener.Play();
  ui.fx.Step(2);
  // Two frames are 0.5 s, halfway from {0, 0, 0} to {100, 40, 0}.
  EXPECT_TRUE(Same(coinRect.position(), {50, 20, 0}));
  bar.transform().SetPosition({200, 80, 10});  // the bar moves mid-flight
  ui.fx.Step(2);
  EXPECT_FALSE(tweener.IsPlaying());
  // Compared without tolerance: the last write has to land exactly where the target is now, not on
  // the {100, 40, 0} it had when the flight began.
  EXPECT_EQ(coinRect.position(), (Vector3{200, 80, 10}));

  // Aimed at another target at run time, the next flight starts where the last one ended.
  flight.SetTarget(&host::RectTransform::Ensure(wallet));
  lift.SetTarget(&host::RectTransform::Ensure(wallet));
  tweener.Play();
  ui.fx.Step(2);
  // Halfway from {200, 80, 10} to {-50, 300, 0}: (200 - 50) / 2 = 75, (80 + 300) / 2 = 190 and 10
  // / 2 = 5. The second Play has therefore captured a new start.
  EXPECT_TRUE(Same(coinRect.position(), {75, 190, 5}));
  ui.fx.Step(2);
  EXPECT_EQ(coinRect.position(), (Vector3{-50, 300, 0}));
}

TEST_F(TracksTest, SingleAxisFlightsMoveOnlyTheirAxis) {
  host::GameObject& coin = ui.Element("Coin");
  host::GameObject& bar = ui.Element("Bar");
  auto& coinRect = host::RectTransform::Ensure(coin);
  coinRect.SetPosition({1, 2, 3});
  bar.transform().SetPosition({11, 22, 33});
  auto& target = host::RectTransform::Ensure(bar);
  // The start is a plain number on one axis, while the end is still a whole transform, of which
  // the track uses that axis alone.
  auto& x = coin.Add<RectTransformPositionXTweenerTrack>(
      RectTransformPositionXTweenerTrack::Settings{.component = &coinRect, .from = 1, .to = &target});
  auto& y = coin.Add<RectTransformPositionYTweenerTrack>(
      RectTransformPositionYTweenerTrack::Settings{.component = &coinRect, .from = 2, .to = &target});
  x.UpdateComponentValue(1);
  // y and z keep 2 and 3 although the target stands at 22 and 33 there.
  EXPECT_EQ(coinRect.position(), (Vector3{11, 2, 3}));
  y.UpdateComponentValue(0.5f);
  // Halfway from 2 to 22 is 12, and x keeps the 11 that the other track wrote.
  EXPECT_EQ(coinRect.position(), (Vector3{11, 12, 3}));
}

TEST_F(TracksTest, ADynamicStartIsCapturedWhenThePlayheadReachesTheTrack) {
  // A moves x from 0 to 10 over 0.5 s; B moves it on to 20 over 0.5 s from its delay.
  const struct {
    const char* name;
    float delayB;
    bool dynamic;
    std::vector<float> xs;  // after each frame of 0.25 s
  } cases[] = {
      {"after A", 0.5f, true, {5, 10, 15, 20}},
      {"overlapping A", 0.25f, true, {5, 12.5f, 20, 20}},  // captures A's 5 at 0.25 s
      {"a fixed start for contrast", 0.5f, false, {5, 0, 10, 20}},
  };
  // The overlapping row step by step: at 0.25 s A writes 5 and B starts from it; at 0.5 s A writes
  // 10 and B replaces it with 5 + 0.5 * 15 = 12.5; at 0.75 s B has reached 20. In the row with a
  // fixed start, B begins at 0.5 s with its own 0 and wipes out A's 10.
  for (const auto& c : cases) {
    host::GameObject& object = ui.Element(c.name);
    host::Transform& t = object.transform();
    auto& a = object.Add<TransformLocalPositionXTweenerTrack>(TransformLocalPositionXTweenerTrack::Settings{
        .component = &t, .from = 0, .to = 10, .timing = {.duration = 0.5f, .curve = Linear()}});
    auto& b = object.Add<TransformLocalPositionXTweenerTrack>(TransformLocalPositionXTweenerTrack::Settings{
        .component = &t, .from = 0, .to = 20, .dynamicFrom = c.dynamic,
        .timing = {.delay = c.delayB, .duration = 0.5f, .curve = Linear()}});
    // B is listed first, yet A has the smaller delay and has to write first in a frame. In the
    // listed order A's 10 would replace B's 12.5 in the overlapping case.
    Tweener& tweener = object.Add<Tweener>(TweenerSettings{.tracks = {&b, &a}});  // sorted by delay
    // A value that must not survive: Play puts A's start of 0 in its place before any frame has
    // run, and B, which comes later, must not pick it up.
    t.SetLocalPosition({7, 0, 0});
    tweener.Play();
    EXPECT_EQ(t.localPosition().x, 0) << c.name;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      ui.fx.Step(1);
      EXPECT_FLOAT_EQ(t.localPosition().x, c.xs[i]) << c.name << ", frame " << i;
    }
  }
}

TEST_F(TracksTest, AfterAForwardPlayADynamicTrackHasNothingLeftToReverse) {
  host::GameObject& object = ui.Element("Badge");
  host::Transform& t = object.transform();
  auto& track = object.Add<TransformLocalPositionXTweenerTrack>(
      TransformLocalPositionXTweenerTrack::Settings{.component = &t, .to = 20, .dynamicFrom = true,
                                                    .timing = {.duration = 0.5f}});
  Tweener& tweener = object.Add<Tweener>(TweenerSettings{.tracks = {&track}});
  t.SetLocalPosition({4, 0, 0});
  tweener.Play();
  // 0.75 s, one frame more than the 0.5 s track needs, so the tweener has come to rest at its end.
  ui.fx.Step(3);
  EXPECT_TRUE(tweener.IsAtEnd());
  EXPECT_EQ(t.localPosition().x, 20);
  tweener.PlayReverse();  // captures 20 as its start: start and end are equal
  // This frame is halfway through the reverse play. With the old start of 4 still in place, x
  // would have left 20 by now.
  ui.fx.Step(1);
  EXPECT_EQ(t.localPosition().x, 20);
}

TEST_F(TracksTest, AStretchedHeightTrackStartsFromTheSizeDelta) {
  host::GameObject& panel = ui.Element("Panel");
  host::RectTransform::Ensure(panel).SetSizeDelta({300, 200});
  auto& row = host::RectTransform::Ensure(ui.Element("Row", &panel));
  row.SetAnchorMin({0, 0});
  row.SetAnchorMax({1, 1});
  // With the anchors spread over the whole panel, the size delta is the difference from the
  // panel's size, so the height is 200 - 20 = 180.
  row.SetSizeDelta({0, -20});
  ASSERT_EQ(row.rect().height, 180);
  auto& track = panel.Add<RectTransformHeightTweenerTrack>(
      RectTransformHeightTweenerTrack::Settings{.component = &row, .to = 100, .dynamicFrom = true});
  track.ResetTrack();
  EXPECT_EQ(track.From(), -20);  // not the 180 shown
  // The end value is a height as shown: inside the panel of 200 a height of 100 means a size delta
  // of -100. The captured start, in contrast, is the size delta itself.
  track.UpdateComponentValue(1);
  EXPECT_EQ(row.rect().height, 100);
}

TEST_F(TracksTest, TheThreeVectorAnchoredPositionIgnoresZ) {
  auto& element = host::RectTransform::Ensure(ui.Element("Element"));
  element.SetAnchoredPosition3D({1, 2, 3});
  auto& track = element.gameObject().Add<RectTransformAnchoredPositionTweenerTrack>(
      RectTransformAnchoredPositionTweenerTrack::Settings{.component = &element, .to = {5, 6, 7}, .dynamicFrom = true});
  track.ResetTrack();
  // The captured z is 0 and not the element's 3, as it is in a vector made from the 2D anchored
  // position. The write below in turn leaves that 3 alone and drops the 7 of the end value.
  EXPECT_EQ(track.From(), (Vector3{1, 2, 0}));
  track.UpdateComponentValue(1);
  EXPECT_EQ(element.anchoredPosition3D(), (Vector3{5, 6, 3}));
}

TEST_F(TracksTest, AMissingComponentIsReportedOnceAndWritesNothing) {
  host::GameObject& object = ui.Element("Holder");
  host::GameObject& doomed = ui.Element("Doomed");
  auto& image = doomed.Add<host::Image>();
  auto& colour = object.Add<ImageColorTweenerTrack>(ImageColorTweenerTrack::Settings{.component = &image});
  // The first track loses the component it writes to. This one keeps its own component and loses
  // only the target it flies to, which is reported with a different message.
  auto& flight = object.Add<RectTransformPositionTweenerTrack>(
      RectTransformPositionTweenerTrack::Settings{.component = &host::RectTransform::Ensure(object),
                                                  .to = &host::RectTransform::Ensure(doomed)});
  Tweener& tweener = object.Add<Tweener>(TweenerSettings{.tracks = {&colour, &flight}});
  // Has to come after the tracks are built, since their settings need the live objects, and before
  // Play, so that the tracks find them gone when they run.
  host::DestroyNow(doomed);
  tweener.Play();
  ui.fx.Step(8);
  // Eight frames but only two errors: one for each track and not one for each frame.
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Error), 2u);
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error,
                                  "[TweenerTrack] ImageColorTweenerTrack on 'Holder': the component to animate is missing"));
  EXPECT_TRUE(ui.fx.logs.Contains(LogLevel::Error, "RectTransformPositionTweenerTrack on 'Holder': the target"));
  EXPECT_EQ(ui.fx.logs.Count(LogLevel::Exception), 0u);
  // The tweener still runs to its end, so code that waits for it is not held up by a missing
  // component.
  EXPECT_TRUE(tweener.IsAtEnd());
}

TEST_F(TracksTest, AScrollingImageMovesTheOffsetOfItsOwnMaterial) {
  auto templateMaterial = std::make_shared<host::Material>(std::make_shared<host::Shader>("UI/Scrolling"));
  host::GameObject& object = ui.Element("Clouds");
  auto& image = object.Add<host::Image>();
  auto& scrolling = object.Add<ScrollingImage>(
      ScrollingImageSettings{.material = templateMaterial, .image = &image, .scrollOffset = {0.5f, -1}});
  // Ends the test here if there is no instance, because later checks read through this pointer.
  ASSERT_NE(scrolling.MaterialInstance(), nullptr);
  EXPECT_NE(scrolling.MaterialInstance(), templateMaterial);
  EXPECT_EQ(image.material(), scrolling.MaterialInstance());
  // At this scale the 4 frames that follow, 1 s in all, count as 2 s. A scroll of 0.5 and -1 per
  // second then gives an offset of 1 and -2.
  ui.fx.host.SetTimeScale(2);
  ui.fx.Step(4);  // 2 s of scaled time
  EXPECT_EQ(scrolling.MaterialInstance()->GetTextureOffset("_MainTex"), (Vector2{1, -2}));
  EXPECT_EQ(templateMaterial->mainTextureOffset(), Vector2{});
  // 8 more frames add 4 scaled seconds to the first 2, so the offset is 6 * 0.5 = 3 and 6 * -1 =
  // -6.
  ui.fx.Step(8);
  EXPECT_EQ(scrolling.Offset(), (Vector2{3, -6}));  // not wrapped
}

}  // namespace
}  // namespace fernwake::ui::tweening
