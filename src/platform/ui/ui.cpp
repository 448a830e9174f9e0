/*
 * Finds what is drawn and what lies under a point, and turns touches into presses, clicks, slider
 * moves and scroll drags. The draw-order functions walk the live scene roots, and hitTest goes
 * through the same lists backwards, so what is drawn last is hit first. UiPass keeps one Pointer
 * per finger from press to release: press picks the targets, move updates them, and release ends
 * the drag or clicks. Bindings run in the middle of these steps and may hide or disable controls,
 * so state is checked again after them.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <map>

#include "platform/ads/house_ads.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace aero::ui {

namespace {

template <class T>
T* enabledOn(const Object* o) {
  for (T* c : o->getComponents<T>())
    if (c->isActiveAndEnabled()) return c;
  return nullptr;
}

// The active scene comes before the persistent one. The stable sorts below keep that order for
// equal sortOrder, so persistent objects then draw on top.
std::vector<Object*> liveRoots() {
  std::vector<Object*> out;
  for (Scene* s : {&Engine::get().activeScene(), &Engine::get().persistentScene()})
    for (auto& r : s->roots()) out.push_back(r.get());
  return out;
}

void collectDrawList(Object* o, const Canvas& root, std::vector<Object*>& out) {
  if (!o->activeInHierarchy()) return;
  // The root is exempt because its caller has already chosen it; a disabled nested canvas removes
  // its whole subtree, not just itself.
  if (auto* nested = o->getComponent<Canvas>(); nested && nested != &root && !nested->enabled()) return;
  out.push_back(o);
  for (std::size_t i = 0; i < o->childCount(); ++i) collectDrawList(o->child(i), root, out);
}

// One enabled graphic with raycastTarget is enough, but the point must also lie inside the
// object's rectangle and inside the masks above it. A visible part cut off by a mask cannot be
// pressed.
bool takesHit(const Object* o, Vec2 p) {
  bool target = false;
  for (Graphic* g : o->getComponents<Graphic>()) target = target || (g->isActiveAndEnabled() && g->raycastTarget);
  if (!target) return false;
  auto l = layoutOf(*o);
  if (!l || !l->screenRect().contains(p)) return false;
  auto clip = clipRectOf(*o);
  return !clip || clip->contains(p);
}

}  // namespace

std::optional<Rect> screenRectOf(const Object& object) {
  if (!object.getComponent<RectTransform>()) return std::nullopt;
  auto l = layoutOf(object);
  if (!l) return std::nullopt;
  return l->screenRect();
}

std::optional<Vec2> screenCenterOf(const Object& object) {
  auto r = screenRectOf(object);
  if (!r) return std::nullopt;
  return r->center();
}

std::vector<Canvas*> canvasesInDrawOrder() {
  std::vector<Canvas*> out;
  // The lambda receives itself as `self` because it cannot name itself for the recursion.
  auto visit = [&out](auto& self, Object* o) -> void {
    if (!o->activeInHierarchy()) return;
    if (auto* c = o->getComponent<Canvas>()) {
      if (c->isActiveAndEnabled()) out.push_back(c);
      // This also applies to a disabled canvas, so switching off an outer canvas hides the ones
      // nested in it rather than promoting them to roots.
      return;  // canvases below belong to this one
    }
    for (std::size_t i = 0; i < o->childCount(); ++i) self(self, o->child(i));
  };
  for (Object* r : liveRoots()) visit(visit, r);
  std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

std::vector<Object*> drawList(const Canvas& canvas) {
  std::vector<Object*> out;
  collectDrawList(canvas.object(), canvas, out);
  return out;
}

// The walk starts at the parent, so a mask does not clip its own object.
std::optional<Rect> clipRectOf(const Object& object) {
  std::optional<Rect> clip;
  for (const Object* o = object.parent(); o; o = o->parent()) {
    if (!enabledOn<Mask>(o)) continue;
    auto r = screenRectOf(*o);
    if (!r) continue;
    if (!clip) {
      clip = r;
      continue;
    }
    Vec2 lo = glm::max(clip->min(), r->min()), hi = glm::min(clip->max(), r->max());
    // Masks that do not overlap must give an empty rectangle, as nullopt would mean unclipped. For
    // spans 0 to 100 and 150 to 200, lo is 150 and hi is 100, and the width of -50 becomes 0.
    clip = Rect{lo.x, lo.y, std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)};
  }
  return clip;
}

// The result is the object carrying the graphic, which may be a label inside a button; callers
// climb its parents to find the control.
Object* hitTest(Vec2 pixels) {
  auto canvases = canvasesInDrawOrder();
  for (auto c = canvases.rbegin(); c != canvases.rend(); ++c) {
    auto list = drawList(**c);
    for (auto o = list.rbegin(); o != list.rend(); ++o)
      if (takesHit(*o, pixels)) return *o;
  }
  return nullptr;
}

std::vector<ScreenRect*> screenRectsInDrawOrder() {
  std::vector<ScreenRect*> out;
  for (Object* r : liveRoots())
    for (ScreenRect* s : r->getComponentsInChildren<ScreenRect>())
      if (s->isActiveAndEnabled()) out.push_back(s);
  std::stable_sort(out.begin(), out.end(), [](ScreenRect* a, ScreenRect* b) { return a->sortOrder < b->sortOrder; });
  return out;
}

namespace {

// Routes this frame's touches to the UI; see ui.h.
class UiPass : public EngineService {
 public:
  UiPass() {
    Input::get();  // in the loop before the first frame, so the first routing reads sampled input
    Engine::get().addService(this, ServiceSlot::Ui);
  }

  void afterTime() override {
    // Held by value, so a binding that runs during the loop cannot change the list being walked.
    const std::vector<Touch> touches = Input::get().touches();
    if (HouseAds* ads = HouseAds::current(); ads && ads->interstitialShowing()) {
      // The interstitial covers the screen: it takes the presses, the game's UI none.
      const Input& in = Input::get();
      for (const Touch& t : touches)
        if (t.phase == TouchPhase::Began) ads->tap(t.position.x, t.position.y, in.screenWidth(), in.screenHeight());
      return;
    }
    for (const Touch& t : touches) {
      auto it = pointers_.find(t.fingerId);
      switch (t.phase) {
        case TouchPhase::Began:
          // A finger can begin again with its old press still recorded, since the interstitial
          // branch above returns without handling releases. The old press is ended first, without
          // a click.
          if (it != pointers_.end()) release(it->second, t.position, false);
          pointers_[t.fingerId] = Pointer{};
          press(pointers_[t.fingerId], t.position);
          break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
          if (it != pointers_.end()) move(it->second, t.position);
          break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
          if (it == pointers_.end()) break;
          // The final position is applied before the release, so sliders and scroll views reach
          // where the finger lifted. A canceled touch skips this and cannot click.
          if (t.phase == TouchPhase::Ended) move(it->second, t.position);
          release(it->second, t.position, t.phase == TouchPhase::Ended);
          pointers_.erase(t.fingerId);
          break;
      }
    }
  }

  // Presses are forgotten without being released, so no pointer-up, click or end-drag binding
  // runs.
  void reset() override { pointers_.clear(); }

 private:
  // What one finger holds between press and release. The members are looked up and checked at each
  // use, because a control may go away while the finger is down.
  struct Pointer {
    Vec2 pressedAt{0, 0};
    Ref<Object> target;      // took the press: pointer-up bindings go here
    Ref<Button> button;      // may still click
    Ref<Slider> slider;      // follows the pointer
    Ref<ScrollRect> scroll;  // drags once past the threshold
    bool dragging = false;
  };

  static Object* pressTargetFrom(Object* hit) {
    for (Object* o = hit; o; o = o->parent())
      if (enabledOn<Button>(o) || enabledOn<Slider>(o) || enabledOn<PointerHandler>(o)) return o;
    return nullptr;
  }

  static ScrollRect* dragTargetFrom(Object* hit) {
    for (Object* o = hit; o; o = o->parent()) {
      if (enabledOn<Slider>(o)) return nullptr;  // the slider takes the drag itself
      if (auto* s = enabledOn<ScrollRect>(o)) return s;
    }
    return nullptr;
  }

  // Uses the full hit test, so a button covered by another raycast target at this point does not
  // count as being under the pointer.
  static Button* buttonAt(Vec2 p) {
    for (Object* o = hitTest(p); o; o = o->parent())
      if (auto* b = enabledOn<Button>(o)) return b;
    return nullptr;
  }

  void press(Pointer& p, Vec2 pos) {
    p.pressedAt = pos;
    Object* hit = hitTest(pos);
    if (!hit) return;
    // Both targets are found before any binding runs, because a pointer-down binding may rearrange
    // or hide the objects the search climbs through.
    Ref<ScrollRect> scroll = dragTargetFrom(hit);
    Ref<Object> target = pressTargetFrom(hit);
    if (Object* t = target.get()) {
      p.target = t;
      for (PointerHandler* h : t->getComponents<PointerHandler>())
        if (h->isActiveAndEnabled()) invokeAll(h->onPointerDown);
    }
    // The bindings may have hidden what was pressed.
    if (Object* t = target.get(); t && t->activeInHierarchy()) {
      if (Button* b = enabledOn<Button>(t); b && b->interactable) {
        p.button = b;
        b->setPressed(true);
      }
      if (Slider* s = enabledOn<Slider>(t); s && s->interactable) {
        p.slider = s;
        s->pointerDown(pos);
      }
    }
    if (ScrollRect* s = scroll.get()) {
      p.scroll = s;
      s->stopMovement();  // a finger on a gliding list holds it
    }
  }

  void move(Pointer& p, Vec2 pos) {
    if (Slider* s = p.slider.get(); s && s->isActiveAndEnabled() && s->interactable) s->pointerDrag(pos);
    if (ScrollRect* s = p.scroll.get(); s && s->isActiveAndEnabled()) {
      // The distance is measured from the press, so slow movement adds up: 6 pixels and then 5
      // more in the same direction make 11 and start the drag.
      if (!p.dragging && glm::length(pos - p.pressedAt) >= kDragThreshold) {
        p.dragging = true;
        if (Button* b = p.button.get()) b->setPressed(false);
        p.button.reset();
        // The drag starts from the present position, not the press, so the content does not jump
        // by the threshold distance.
        s->beginDrag(pos);
        invokeAll(s->onBeginDrag);
      }
      // Checked again because onBeginDrag may just have disabled the scroll view.
      if (p.dragging && s->isActiveAndEnabled()) s->drag(pos);
    }
    // Leaving the button only lifts its pressed look; p.button stays set, so sliding back and
    // releasing there still clicks.
    if (Button* b = p.button.get()) b->setPressed(buttonAt(pos) == b);
  }

  void release(Pointer& p, Vec2 pos, bool mayClick) {
    if (Object* t = p.target.get(); t && t->activeInHierarchy())
      for (PointerHandler* h : t->getComponents<PointerHandler>())
        if (h->isActiveAndEnabled()) invokeAll(h->onPointerUp);
    if (Button* b = p.button.get()) {
      b->setPressed(false);
      // Tested after the pointer-up bindings, so a button they disabled or covered does not click.
      if (mayClick && b->isActiveAndEnabled() && b->interactable && buttonAt(pos) == b) invokeAll(b->onClick);
    }
    // A scroll view disabled during the drag has already dropped it in onDisable, so neither
    // endDrag nor onEndDrag runs for it.
    if (ScrollRect* s = p.scroll.get(); s && p.dragging && s->isActiveAndEnabled()) {
      s->endDrag();
      invokeAll(s->onEndDrag);
    }
  }

  std::map<int, Pointer> pointers_;
};

UiPass& uiPass() {
  static UiPass pass;
  return pass;
}

// Initialising this constant constructs the pass during static initialisation, which adds it to
// the engine's services without an explicit call.
[[maybe_unused]] const bool kUiJoined = (uiPass(), true);

}  // namespace

EngineService& touchRouting() { return uiPass(); }

}  // namespace aero::ui
