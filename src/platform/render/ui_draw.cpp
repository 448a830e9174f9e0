/*
 * Draws the screen-space layer through one batch: screen rectangles, then the UI canvases, then
 * ads, so each covers the ones before. For canvas elements it works out a clip rectangle and the
 * rotations in force, then turns each enabled image, text or bare slider into quads. Nearly all
 * drawing ends in one quad helper that applies the rotations and counts; radial fills send
 * triangles themselves. The context shares the batch, texture cache, count and current turns among
 * the helpers. The batch also holds the current texture and clip, so these must be set before the
 * geometry that needs them.
 */
#include "platform/render/ui_draw.h"

#include <algorithm>
#include <cmath>

#include "platform/ads/house_ads.h"
#include "platform/input/input.h"
#include "platform/render/font.h"
#include "platform/render/texture.h"
#include "platform/ui/ui.h"

namespace aero::overlay {

namespace {

Color operator*(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

Color hex(std::uint32_t v, float a = 1) {
  return {((v >> 16) & 255) / 255.0f, ((v >> 8) & 255) / 255.0f, (v & 255) / 255.0f, a};
}

// No value means unclipped, which differs from an empty rectangle: areas that do not meet give a
// size of 0, and drawCanvases() then skips the element.
std::optional<Rect> intersect(const std::optional<Rect>& a, const Rect& b) {
  if (!a) return b;
  Vec2 lo = glm::max(a->min(), b.min()), hi = glm::min(a->max(), b.max());
  return Rect{lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
}

// A turn of the drawing about a point, in pixels and radians (counter-clockwise).
struct Turn {
  Vec2 pivot;
  float radians;
};

struct Ctx {
  gpu::Batch& batch;
  gpu::TextureCache& textures;
  int quads = 0;
  std::vector<Turn> turns;  // of the element being drawn, its own first

  // Applies the element's own turn first, then its parents' outwards. The pivots are in unturned
  // layout pixels, so another order would turn about the wrong points.
  Vec3 place(Vec2 p) const {
    for (const Turn& t : turns) {
      Vec2 d = p - t.pivot;
      float c = std::cos(t.radians), s = std::sin(t.radians);
      p = t.pivot + Vec2(c * d.x - s * d.y, s * d.x + c * d.y);
    }
    return {p, 0};
  }
};

// The z rotations of an element and of its parents up to the canvas, each about its own pivot:
// gauge needles and horizons turn (their hit areas stay as laid out).
std::vector<Turn> turnsOf(const Object& o) {
  std::vector<Turn> out;
  for (const Object* at = &o; at; at = at->parent()) {
    // Most elements are not turned: test the rotation before looking for components.
    if (std::abs(at->transform()->localRotation().z) < 1e-6f) continue;
    // A turned canvas ends the walk before its own rotation is counted.
    if (at->getComponent<Canvas>()) break;
    const auto* rt = at->getComponent<RectTransform>();
    float z = at->transform()->localEulerAngles().z;
    if (!rt || std::abs(z) < 1e-4f) continue;
    auto l = ui::layoutOf(*at);
    if (!l) continue;
    Rect r = l->screenRect();
    // The pivot is a fraction of the rectangle: (0.5, 0.5) is its centre and (0, 0) its lower-left
    // corner.
    out.push_back({{r.x + rt->pivot.x * r.width, r.y + rt->pivot.y * r.height}, z * math::kDeg2Rad});
  }
  return out;
}

// A rectangle, with uv (u0, v0) at its lower-left corner and (u1, v1) at its upper-right.
void rectQuad(Ctx& cx, const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c) {
  // Empty or fully transparent rectangles send nothing and are not counted. Callers rely on this,
  // for instance for nine-slice pieces that shrink to nothing.
  if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
  cx.batch.quad(gpu::vertex(cx.place({r.x, r.y}), uv0, c), gpu::vertex(cx.place({r.x, r.y + r.height}), {uv0.x, uv1.y}, c),
                gpu::vertex(cx.place({r.x + r.width, r.y + r.height}), uv1, c),
                gpu::vertex(cx.place({r.x + r.width, r.y}), {uv1.x, uv0.y}, c));
  ++cx.quads;
}

// The part of a textured rectangle inside `clip`, its uv cut to match.
void clippedQuad(Ctx& cx, const Rect& r, Vec2 uv0, Vec2 uv1, const Color& c, const std::optional<Rect>& clip) {
  // This cut is made on the unturned rectangle and changes the geometry itself; it is separate
  // from the clip set on the batch.
  if (!clip) return rectQuad(cx, r, uv0, uv1, c);
  Vec2 lo = glm::max(r.min(), clip->min()), hi = glm::min(r.max(), clip->max());
  if (hi.x <= lo.x || hi.y <= lo.y || r.width <= 0 || r.height <= 0) return;
  // Fractions of the full rectangle pick the matching uv: if the clip begins 25 pixels into a
  // 100-pixel width, the uv begins a quarter of the way along.
  Vec2 t0 = (lo - r.min()) / r.size(), t1 = (hi - r.min()) / r.size();
  rectQuad(cx, Rect::fromMinMax(lo, hi), uv0 + (uv1 - uv0) * t0, uv0 + (uv1 - uv0) * t1, c);
}

// Nine-slice: the texture's border keeps `borderScale` pixels per texel while the middle
// stretches; borders shrink together when the rectangle is smaller than they are.
void nineSlice(Ctx& cx, const Rect& r, const Texture& t, float borderScale, const Color& c,
               const std::optional<Rect>& clip = std::nullopt) {
  float bl = t.border.x * borderScale, bb = t.border.y * borderScale;
  float br = t.border.z * borderScale, bt = t.border.w * borderScale;
  // Borders of 20 and 20 in a width of 30 scale by 0.75 to 15 each, leaving a middle of width 0.
  // Without this the pieces would overlap.
  if (bl + br > r.width && bl + br > 0) {
    float k = r.width / (bl + br);
    bl *= k, br *= k;
  }
  if (bb + bt > r.height && bb + bt > 0) {
    float k = r.height / (bb + bt);
    bb *= k, bt *= k;
  }
  const float xs[4] = {r.x, r.x + bl, r.x + r.width - br, r.x + r.width};
  const float ys[4] = {r.y, r.y + bb, r.y + r.height - bt, r.y + r.height};
  // The uv limits ignore any shrinking, so a squeezed border still shows its whole artwork.
  const float us[4] = {0, t.border.x / t.width, 1 - t.border.z / t.width, 1};
  const float vs[4] = {0, t.border.y / t.height, 1 - t.border.w / t.height, 1};
  // Rows from the bottom, columns from the left; neighbouring pieces share their edge values, so
  // no gap opens between them.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      clippedQuad(cx, Rect::fromMinMax({xs[j], ys[i]}, {xs[j + 1], ys[i + 1]}), {us[j], vs[i]}, {us[j + 1], vs[i + 1]}, c,
                  clip);
}

// A texture (sliced when it has a border) or a plain colour over a rectangle.
void panel(Ctx& cx, const Rect& r, const std::string& sprite, const Color& c, float borderScale = 1) {
  SpriteLook look = spriteLook(sprite);
  cx.batch.setTexture(cx.textures.get(look.texture));
  // For a plain colour the tint carries it; for a texture the tint is white and leaves `c`
  // unchanged.
  Color col = c * look.tint;
  if (look.texture && look.texture->sliced())
    nineSlice(cx, r, *look.texture, borderScale, col);
  else
    rectQuad(cx, r, {0, 0}, {1, 1}, col);
}

// Text for the ads: px is used as given, in a single colour and with normal line spacing. A
// missing font or atlas draws nothing.
void label(Ctx& cx, const std::string& text, const Rect& box, float px, TextAnchor anchor, const Color& c,
           const std::string& font = "DejaVuSans-Bold") {
  Font* f = Font::get(font);
  if (!f || text.empty() || c.a <= 0) return;
  TextLayout layout = layoutText(*f, text, px, box, anchor, 1, true);
  if (!layout.atlas) return;
  cx.batch.setTexture(cx.textures.font(*layout.atlas), true);
  for (const PlacedGlyph& g : layout.glyphs) rectQuad(cx, g.quad, g.uv0, g.uv1, c);
}

// The first active and enabled component of the type, in component order, or nullptr.
template <class T>
T* enabledOn(const Object& o) {
  for (T* c : o.getComponents<T>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

// An object counts as being under itself.
bool isUnder(const Object* o, const Object* ancestor) {
  for (; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

// ---- UI elements ----------------------------------------------------------------------------

void drawImage(Ctx& cx, const Object& o, const Image& img, const std::optional<Rect>& clip) {
  // A mask can be there for its shape alone, in which case its own picture is left out.
  if (enabledOn<Mask>(o) && !enabledOn<Mask>(o)->showMaskGraphic) return;
  auto l = ui::layoutOf(o);
  if (!l) return;
  Rect r = l->screenRect();
  SpriteLook look = spriteLook(img.sprite);
  Color c = img.color * look.tint;
  if (const Button* b = enabledOn<Button>(o)) c = c * b->tint();
  if (c.a <= 0) return;
  const Texture* t = look.texture;
  if (img.preserveAspect && t && t->width > 0 && t->height > 0 && r.width > 0 && r.height > 0) {
    // Fits the picture inside the rectangle and centres it: a square texture in 200x100 becomes
    // 100x100, moved 50 to the right.
    float want = static_cast<float>(t->width) / static_cast<float>(t->height);
    if (r.width / r.height > want) {
      float w = r.height * want;
      r = {r.x + (r.width - w) / 2, r.y, w, r.height};
    } else {
      float h = r.width / want;
      r = {r.x, r.y + (r.height - h) / 2, r.width, h};
    }
  }
  cx.batch.setClip(clip);
  cx.batch.setTexture(cx.textures.get(t));
  float fill = img.fillAmount;
  if (fill <= 0) return;
  bool sliced = t && t->sliced();
  // A radial fill at 1 or more also comes this way, since fillPolygon() then returns the plain
  // rectangle.
  if (fill >= 1 || img.fillMethod != Image::FillMethod::Radial360) {
    std::vector<Vec2> shape = fillPolygon(r, img.fillMethod, img.fillOrigin, fill, img.fillClockwise);
    // The corners go round the rectangle, so 0 and 2 are the lowest and highest. An empty result,
    // as for a rectangle without area, draws nothing.
    if (shape.size() != 4) return;
    Rect part = Rect::fromMinMax(shape[0], shape[2]);
    if (sliced) {
      // The slices are laid out over the full rectangle and then cut to the filled part. A
      // half-full bar keeps its round start and ends in a straight cut, with its borders
      // undistorted.
      nineSlice(cx, r, *t, l->scale.x, c, part);
    } else {
      // The uv covers the same fraction as the visible part, so filling uncovers the picture
      // instead of squeezing it.
      Vec2 uv0 = (part.min() - r.min()) / r.size(), uv1 = (part.max() - r.min()) / r.size();
      rectQuad(cx, part, uv0, uv1, c);
    }
    return;
  }
  std::vector<Vec2> shape = fillPolygon(r, img.fillMethod, img.fillOrigin, fill, img.fillClockwise);
  auto uv = [&](Vec2 p) { return (p - r.min()) / r.size(); };
  // A fan around the centre in shape[0]; it depends on the other points following the rim in
  // order. The border is ignored here, and the whole fan counts as one quad.
  for (std::size_t i = 1; i + 1 < shape.size(); ++i)
    cx.batch.triangle(gpu::vertex(cx.place(shape[0]), uv(shape[0]), c), gpu::vertex(cx.place(shape[i]), uv(shape[i]), c),
                      gpu::vertex(cx.place(shape[i + 1]), uv(shape[i + 1]), c));
  ++cx.quads;
}

void drawText(Ctx& cx, const Object& o, const Text& text, const std::optional<Rect>& clip) {
  if (text.text.empty() || text.color.a <= 0) return;
  auto l = ui::layoutOf(o);
  if (!l) return;
  Font* font = Font::get(text.font);
  if (!font) return;
  // The font size is in canvas units, so the layout's scale turns it into pixels.
  TextLayout layout = layoutText(*font, text.text, static_cast<float>(text.fontSize) * l->scale.y, l->screenRect(),
                                 text.alignment, text.lineSpacing, true);
  if (!layout.atlas) return;
  cx.batch.setClip(clip);
  cx.batch.setTexture(cx.textures.font(*layout.atlas), true);
  for (const PlacedGlyph& g : layout.glyphs) rectQuad(cx, g.quad, g.uv0, g.uv1, text.color);
}

// A slider that the scene gave no images: a track, the filled part and a knob.
void drawBareSlider(Ctx& cx, const Object& o, const Slider& s, const std::optional<Rect>& clip) {
  // A graphic on this object, even a disabled one, or an assigned fill or handle means the scene
  // supplies the slider's look.
  if (!o.getComponents<Graphic>().empty() || s.fillRect || s.handleRect) return;
  auto r = ui::screenRectOf(o);
  if (!r) return;
  cx.batch.setClip(clip);
  bool vertical = s.direction == Slider::Direction::BottomToTop || s.direction == Slider::Direction::TopToBottom;
  bool reversed = s.direction == Slider::Direction::RightToLeft || s.direction == Slider::Direction::TopToBottom;
  float t = s.normalizedValue();
  float thick = (vertical ? r->width : r->height) * 0.4f;
  Rect track = vertical ? Rect{r->center().x - thick / 2, r->y, thick, r->height}
                        : Rect{r->x, r->center().y - thick / 2, r->width, thick};
  // Multiplied into each colour below, which greys and fades a slider that cannot be used.
  Color dim = s.interactable ? Color{1, 1, 1, 1} : Color{0.78f, 0.78f, 0.78f, 0.5f};
  panel(cx, track, "rounded", hex(0x263238, 0.8f) * dim, 0.5f);
  Rect filled = track;
  // The filled part grows from the left or bottom. Reversed sliders shift it to the far end: at t
  // = 0.25 a 200-pixel track has 50 filled, starting at 150.
  if (vertical) {
    filled.height = track.height * t;
    if (reversed) filled.y = track.y + track.height - filled.height;
  } else {
    filled.width = track.width * t;
    if (reversed) filled.x = track.x + track.width - filled.width;
  }
  panel(cx, filled, "rounded", hex(0x4fc3f7) * dim, 0.5f);
  float knob = thick * 2.2f;
  // Puts the knob on the moving end of the filled part: reversed at t = 0.25 it sits at 0.75 of
  // the track.
  float at = reversed ? 1 - t : t;
  Vec2 c = vertical ? Vec2(track.center().x, track.y + track.height * at) : Vec2(track.x + track.width * at, track.center().y);
  panel(cx, {c.x - knob / 2, c.y - knob / 2, knob, knob}, "circle", hex(0xffffff) * dim);
}

void drawCanvases(Ctx& cx) {
  for (Canvas* canvas : ui::canvasesInDrawOrder()) {
    for (Object* o : ui::drawList(*canvas)) {
      // Worked out once per object and shared by its components; an object with nothing visible is
      // skipped before its turns are computed.
      std::optional<Rect> clip = drawClip(*o);
      if (clip && (clip->width <= 0 || clip->height <= 0)) continue;
      cx.turns = turnsOf(*o);
      // Components draw in the order they are attached, so a later one covers an earlier one on
      // the same object.
      for (auto& comp : o->components()) {
        auto* b = dynamic_cast<Behaviour*>(comp.get());
        if (!b || !b->isActiveAndEnabled()) continue;
        if (auto* img = dynamic_cast<Image*>(b))
          drawImage(cx, *o, *img, clip);
        else if (auto* text = dynamic_cast<Text*>(b))
          drawText(cx, *o, *text, clip);
        else if (auto* slider = dynamic_cast<Slider*>(b))
          drawBareSlider(cx, *o, *slider, clip);
      }
    }
  }
  // Turns and clip would otherwise carry over from the last element to the ads, which are drawn
  // next with the same context.
  cx.turns.clear();
  cx.batch.setClip(std::nullopt);
}

void drawScreenRects(Ctx& cx) {
  for (ScreenRect* s : ui::screenRectsInDrawOrder()) {
    SpriteLook look = spriteLook(s->texture);
    cx.batch.setTexture(cx.textures.get(look.texture));
    // The texture is stretched whole here, even if it has a nine-slice border.
    rectQuad(cx, s->rect(), {0, 0}, {1, 1}, s->color * look.tint);
  }
}

// ---- the house ads ----------------------------------------------------------------------------

Rect toRect(const PixelRect& p) { return {p.x, p.y, p.width, p.height}; }

const Color kAdNavy = hex(0x14213d), kAdGold = hex(0xfca311), kAdGreen = hex(0x2ecc71), kAdSky = hex(0x9ad1ff);

// The ads' picture: the rendered artwork once a scene has drawn it, else the plane shape in `shape`.
void adPicture(Ctx& cx, const Rect& r, const Color& shape) {
  const Texture* art = Texture::findAsset(HouseAds::kArtwork);
  // A texture one pixel wide counts as artwork not yet drawn, so the plane shape stands in.
  if (art && art->width > 1)
    panel(cx, r, HouseAds::kArtwork, {1, 1, 1, 1});
  else
    panel(cx, r, "plane", shape);
}

void playButton(Ctx& cx, const Rect& r, const std::string& text) {
  // One pixel per texel at a height of 40 and two at 80, so the corners grow in step with the
  // button.
  panel(cx, r, "button", kAdGreen, r.height / 40);
  label(cx, text, r, r.height * 0.5f, TextAnchor::MiddleCenter, {1, 1, 1, 1});
}

void banner(Ctx& cx, const Rect& r, bool large) {
  const float u = std::min(r.width, r.height);
  // Corners a tenth of the banner's short side round, whatever its size.
  panel(cx, r, "rounded", kAdGold, u / 120);
  float inset = std::max(1.0f, u * 0.04f);
  panel(cx, {r.x + inset, r.y + inset, r.width - 2 * inset, r.height - 2 * inset}, "rounded", kAdNavy, u / 140);
  if (!large) {
    float icon = r.height * 0.7f, pad = r.height * 0.15f;
    adPicture(cx, {r.x + pad, r.y + pad, icon, icon}, kAdGold);
    float btnW = r.height * 1.5f;
    // The text takes what the icon and button leave. For a 500x100 banner it runs from 100 to 305,
    // and the button starts at 327.5.
    Rect text{r.x + pad * 2 + icon, r.y + pad, r.width - icon - btnW - pad * 5, r.height - pad * 2};
    label(cx, "AERODROME", {text.x, text.y + text.height * 0.45f, text.width, text.height * 0.55f}, r.height * 0.3f,
          TextAnchor::MiddleLeft, {1, 1, 1, 1});
    label(cx, "Fly, tow and park!", {text.x, text.y, text.width, text.height * 0.45f}, r.height * 0.2f,
          TextAnchor::MiddleLeft, kAdSky, "DejaVuSans");
    playButton(cx, {r.x + r.width - btnW - pad * 1.5f, r.y + r.height * 0.22f, btnW, r.height * 0.56f}, "PLAY");
  } else {
    float pad = r.height * 0.06f;
    // The large form stacks by fractions of the height, which must stay disjoint: button 0.07 to
    // 0.22, slogan 0.25 to 0.37, picture 0.38 to 0.74, title 0.76 to 0.96.
    label(cx, "AERODROME", {r.x + pad, r.y + r.height * 0.76f, r.width - 2 * pad, r.height * 0.2f}, r.height * 0.11f,
          TextAnchor::MiddleCenter, {1, 1, 1, 1});
    float icon = r.height * 0.36f;
    adPicture(cx, {r.center().x - icon / 2, r.y + r.height * 0.38f, icon, icon}, kAdGold);
    label(cx, "Fly, tow and park!", {r.x + pad, r.y + r.height * 0.25f, r.width - 2 * pad, r.height * 0.12f},
          r.height * 0.065f, TextAnchor::MiddleCenter, kAdSky, "DejaVuSans");
    playButton(cx, {r.center().x - r.width * 0.25f, r.y + r.height * 0.07f, r.width * 0.5f, r.height * 0.15f}, "PLAY");
  }
  // The little "AD" tag in the top-left corner.
  float tag = std::max(8.0f, u * (large ? 0.09f : 0.26f));
  Rect t{r.x + inset, r.y + r.height - inset - tag * 0.8f, tag * 1.4f, tag * 0.8f};
  panel(cx, t, "rounded", kAdGold, tag / 40);
  label(cx, "AD", t, tag * 0.5f, TextAnchor::MiddleCenter, kAdNavy);
}

void interstitial(Ctx& cx, int w, int h) {
  const Rect screen{0, 0, static_cast<float>(w), static_cast<float>(h)};
  // Sizing by the shorter side makes the card, 0.84 by 0.8 of it, fit in both portrait and
  // landscape.
  const float u = std::min(screen.width, screen.height);
  panel(cx, screen, "gradient", hex(0x1d3557));
  Rect card{screen.center().x - u * 0.42f, screen.center().y - u * 0.4f, u * 0.84f, u * 0.8f};
  panel(cx, card, "panel", kAdNavy, u / 400);
  label(cx, "AERODROME", {card.x, card.y + card.height * 0.78f, card.width, card.height * 0.16f}, u * 0.085f,
        TextAnchor::MiddleCenter, kAdGold);
  float icon = card.height * 0.36f;
  adPicture(cx, {card.center().x - icon / 2, card.y + card.height * 0.38f, icon, icon}, {1, 1, 1, 1});
  label(cx, "New aircraft are waiting in the hangar", {card.x + u * 0.03f, card.y + card.height * 0.24f,
        card.width - u * 0.06f, card.height * 0.12f}, u * 0.04f, TextAnchor::MiddleCenter, kAdSky, "DejaVuSans");
  playButton(cx, {card.center().x - card.width * 0.3f, card.y + card.height * 0.06f, card.width * 0.6f, card.height * 0.14f},
             "PLAY NOW");
  // The close button: a dark disc with a white cross.
  Rect close = toRect(HouseAds::closeButtonRect(w, h));
  panel(cx, close, "circle", {0, 0, 0, 0.7f});
  // A fifth is left free on each side, so the cross takes the middle 60% of the disc.
  float k = close.width * 0.2f;
  panel(cx, {close.x + k, close.y + k, close.width - 2 * k, close.height - 2 * k}, "cross", {1, 1, 1, 1});
  label(cx, "Ad", {u * 0.02f, u * 0.01f, u * 0.2f, u * 0.06f}, u * 0.035f, TextAnchor::LowerLeft, {1, 1, 1, 0.7f},
        "DejaVuSans");
}

void drawAds(Ctx& cx, int w, int h) {
  HouseAds* ads = HouseAds::current();
  if (!ads) return;
  for (BannerPosition p : kBannerPositions)
    if (ads->bannerVisible(p)) {
      bool large = p == BannerPosition::TopLeftLarge || p == BannerPosition::TopRightLarge ||
                   p == BannerPosition::BottomLeftLarge || p == BannerPosition::BottomRightLarge;
      banner(cx, toRect(HouseAds::bannerRect(p, w, h)), large);
    }
  // Drawn last so that it covers any banners still visible.
  if (ads->interstitialShowing()) interstitial(cx, w, h);
}

}  // namespace

// The result has three forms: empty when nothing shows, four corners for a straight or complete
// fill, or the centre followed by rim points for a partial radial one. drawImage() depends on
// these forms and on the corner order.
std::vector<Vec2> fillPolygon(const Rect& r, Image::FillMethod method, int origin, float amount, bool clockwise) {
  amount = math::clamp01(amount);
  if (amount <= 0 || r.width <= 0 || r.height <= 0) return {};
  auto box = [](Vec2 lo, Vec2 hi) { return std::vector<Vec2>{lo, {lo.x, hi.y}, hi, {hi.x, lo.y}}; };
  Vec2 lo = r.min(), hi = r.max();
  if (amount >= 1) return box(lo, hi);
  switch (method) {
    case Image::FillMethod::Horizontal:
      // Origin 1 fills from the right here and from the top in the vertical case; other values
      // start at the left or bottom.
      if (origin == 1) return box({hi.x - r.width * amount, lo.y}, hi);
      return box(lo, {lo.x + r.width * amount, hi.y});
    case Image::FillMethod::Vertical:
      if (origin == 1) return box({lo.x, hi.y - r.height * amount}, hi);
      return box(lo, {hi.x, lo.y + r.height * amount});
    case Image::FillMethod::Radial360: break;
  }
  // Radial: worked in the unit square (so a quarter is a quadrant on any rectangle), angles
  // counter-clockwise from +x; origin 0 bottom, 1 right, 2 top, 3 left.
  static const float kStart[4] = {-90, 0, 90, 180};
  // The double modulo accepts any integer: -1 becomes 3.
  float a0 = kStart[((origin % 4) + 4) % 4];
  float sweep = amount * 360 * (clockwise ? -1.0f : 1.0f);
  float a1 = a0 + sweep;
  auto onSquare = [](float deg) {
    float rad = deg * math::kDeg2Rad;
    Vec2 d{std::cos(rad), std::sin(rad)};
    // Stretches the direction until its larger part is 0.5, which lands on the square's edge: 45
    // degrees reaches the corner (1, 1).
    float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return Vec2(0.5f, 0.5f) + d * t;
  };
  std::vector<float> angles = {a0};
  std::vector<float> corners;
  for (int k = -8; k <= 8; ++k) {
    float c = 45.0f + 90.0f * static_cast<float>(k);
    // The corners passed on the way must be added, or the fill would cut straight across them. The
    // strict comparison leaves out corners that coincide with the start or end. Starting at the
    // top, clockwise by 0.25, the sweep goes from 90 to 0 and picks up 45.
    if (c > std::min(a0, a1) && c < std::max(a0, a1)) corners.push_back(c);
  }
  // Sorted in the direction of the sweep, so the points follow the rim as the triangle fan needs.
  if (clockwise)
    std::sort(corners.rbegin(), corners.rend());
  else
    std::sort(corners.begin(), corners.end());
  angles.insert(angles.end(), corners.begin(), corners.end());
  angles.push_back(a1);
  std::vector<Vec2> out = {r.min() + Vec2(0.5f, 0.5f) * r.size()};
  for (float a : angles) out.push_back(r.min() + onSquare(a) * r.size());
  return out;
}

std::optional<Rect> drawClip(const Object& o) {
  std::optional<Rect> clip = ui::clipRectOf(o);
  // Scroll views clip their content to the viewport even without a mask.
  for (const Object* a = o.parent(); a; a = a->parent())
    for (ScrollRect* s : a->getComponents<ScrollRect>()) {
      if (!s->isActiveAndEnabled()) continue;
      const RectTransform* content = s->content.get();
      // Only what lies within the scrolled content is cut; scrollbars and other neighbours of the
      // content stay whole.
      if (!content || !isUnder(&o, content->object())) continue;
      // Without a viewport, the scroll view's own rectangle serves. Nested scroll views narrow the
      // clip further each time.
      const Object* view = s->viewport ? s->viewport->object() : a;
      if (auto r = ui::screenRectOf(*view)) clip = intersect(clip, *r);
    }
  return clip;
}

Program createProgram() {
  GLuint id = gpu::loadProgram("ui.vert", "ui.frag");
  // A failed load gives a default Program, whose handles name no shader.
  if (!id) return {};
  return {gpu::batchProgram(id), glGetUniformLocation(id, "uScreen")};
}

int drawOverlay(gpu::Batch& batch, gpu::TextureCache& textures, const Program& program, int fbW, int fbH) {
  const Input& in = Input::get();
  // At least 1, because both are divisors just below.
  const int w = std::max(1, in.screenWidth()), h = std::max(1, in.screenHeight());
  // Layout works in input-screen pixels while the target may be denser: 2400 framebuffer pixels
  // over 1200 give a ratio of 2.
  batch.begin(program.batch, {static_cast<float>(fbW) / w, static_cast<float>(fbH) / h});
  // glUniform2f writes to the program in use, so it has to come after batch.begin().
  glUniform2f(program.screen, static_cast<float>(w), static_cast<float>(h));
  Ctx cx{batch, textures, 0, {}};
  drawScreenRects(cx);
  drawCanvases(cx);
  drawAds(cx, w, h);
  batch.end();
  return cx.quads;
}

}  // namespace aero::overlay
