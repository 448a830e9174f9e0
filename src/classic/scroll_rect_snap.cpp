/*
 * Paging is split between events and the frame loop: drags and buttons only choose a target
 * position and raise a glide flag, and update moves the view there bit by bit. The page table and
 * step size built on enabling must exist before either side runs. After moving, update works out
 * the page from the actual position and sets the flags that let the step methods act, so a step
 * request depends on the last frame's result.
 */
#include "classic/scroll_rect_snap.h"

#include <cmath>

#include "platform/core/log.h"
#include "platform/core/math.h"
#include "shell/play_sound.h"
#include "state/game_manager_state.h"

namespace {

constexpr float kDragThreshold = 0.02f;  // a drag shorter than this snaps back
constexpr float kWrapFactor = 5;         // a wrap-around glides this much faster
constexpr float kNoPosition = -1;
constexpr float kScaleFactor = 0.3f;
const aero::Vec3 kCurrentScale{1.2f, 1.2f, 1.2f};
const aero::Vec3 kOtherScale{0.5f, 0.5f, 0.5f};
constexpr int kLastLevelOfFirstPage = 3;

}  // namespace

void ScrollRectSnap::buildPageTable() {
  scroll = getComponent<aero::ScrollRect>();
  if (aero::ScrollRect* view = scroll.get()) view->inertia = false;
  if (screens < 2)
    aero::logErrorOnce("ScrollRectSnap on " + object()->path() + ": screens must be 2 or more");
  // Three screens give a step of 0.5 and points 0, 0.5 and 1.
  stepSize = 1.0f / static_cast<float>(screens - 1);
  points.assign(static_cast<std::size_t>(std::max(screens, 0)), 0.0f);
  for (std::size_t i = 0; i < points.size(); ++i) points[i] = stepSize * static_cast<float>(i);
}

void ScrollRectSnap::settle() {
  // The order matters because both calls can move the same target. With three pages, target 0, the
  // view at 0 and index1 at 1, DragEnd steps back and wraps to 1, then PreviousItem leaves 0.5.
  DragEnd();
  PreviousItem();
}

void ScrollRectSnap::onEnable() {
  buildPageTable();
  if (enableScaling) settle();
  // The first enabling comes before start, so nothing is remembered yet. Later ones override the
  // target settle has just picked and place the view there at once.
  if (scrol_cash != kNoPosition) {
    targetH = scrol_cash;
    if (aero::ScrollRect* view = scroll.get()) view->setHorizontalNormalizedPosition(scrol_cash);
  }
}

void ScrollRectSnap::start() {
  buildPageTable();
  if (enableScaling) settle();
  // Back from a level of the second page: open one page further.
  if (state::Game_Manager::isLevel_Continue &&
      state::Game_Manager::current_Level_unlocked > kLastLevelOfFirstPage)
    NextItem();
  // Saved after the optional extra step, so re-enabling returns to the page chosen here.
  scrol_cash = targetH;
}

void ScrollRectSnap::OnDrag() {
  // Stops a running glide, which would otherwise pull against the drag.
  LerpH = false;
  LerpV = true;
  if (aero::ScrollRect* view = need(scroll, "the scroll view on its object"))
    index1 = view->horizontalNormalizedPosition();
}

void ScrollRectSnap::DragEnd() {
  aero::ScrollRect* view = scroll.get();
  if (!view || !snapInH) return;
  const float pos = view->horizontalNormalizedPosition();
  const float d = pos - index1;
  // Steps count from the last target, not from the release point: dragging from 0.5 to 0.53 with
  // three pages aims for 1.
  if (d > kDragThreshold) {
    NextItem();
  } else if (d < -kDragThreshold) {
    PreviousItem();
  } else if (!points.empty()) {
    targetH = points[static_cast<std::size_t>(nearestPage(pos))];
    LerpH = true;
  }
}

void ScrollRectSnap::NextItem() {
  if (!screen_fwd) return;
  scrollSpeedLst = 1;
  targetH += stepSize;
  // Reached when the target is already at the end but the view has not arrived, since screen_fwd
  // follows the view.
  if (targetH > 1) {
    targetH = 0;
    scrollSpeedLst = kWrapFactor;
  }
  LerpH = true;
  playClick();
}

void ScrollRectSnap::PreviousItem() {
  if (!screen_bkw) return;
  scrollSpeedLst = 1;
  targetH -= stepSize;
  if (targetH < 0) {
    targetH = 1;
    scrollSpeedLst = kWrapFactor;
  }
  LerpH = true;
  playClick();
}

int ScrollRectSnap::nearestPage(float pos) const {
  int best = 0;
  for (std::size_t i = 1; i < points.size(); ++i)
    if (std::fabs(points[i] - pos) < std::fabs(points[best] - pos)) best = static_cast<int>(i);
  return best;
}

void ScrollRectSnap::update() {
  aero::ScrollRect* view = need(scroll, "the scroll view on its object");
  if (!view || points.empty()) return;
  // 1, 2. glides: a fixed fraction of the remaining distance per frame, whatever the frame time
  if (LerpH) {
    // With scrollSpeed 2 and elasticity 0.1 a normal step covers 0.2 of the remaining distance per
    // frame, and a wrap covers all of it.
    const float x = aero::math::lerp(view->horizontalNormalizedPosition(), targetH,
                                     scrollSpeed * scrollSpeedLst * view->elasticity);
    view->setHorizontalNormalizedPosition(x);
    if (aero::math::approximately(x, targetH)) {
      LerpH = false;
      scrollSpeedLst = 1;
    }
  }
  if (LerpV) {
    const float y = aero::math::lerp(view->verticalNormalizedPosition(), targetV,
                                     scrollSpeed * view->elasticity);
    view->setVerticalNormalizedPosition(y);
    if (aero::math::approximately(y, targetV)) LerpV = false;
  }
  // 3. the current page grows, the others shrink
  if (enableScaling)
    for (std::size_t i = 0; i < items.size(); ++i)
      if (aero::RectTransform* page = need(items, i, "items")) {
        aero::Transform* t = page->transform();
        t->setLocalScale(aero::math::lerp(t->localScale(),
                                          static_cast<int>(i) == index ? kCurrentScale : kOtherScale,
                                          kScaleFactor));
      }
  // 4. page index, counted from the right end
  const float at = points[static_cast<std::size_t>(nearestPage(view->horizontalNormalizedPosition()))];
  // With three pages, position 0.5 gives 0.5 / 0.5 = 1. The scaling above ran first, so it uses
  // the previous frame's index.
  index = static_cast<int>(std::ceil((1.0f - at) / stepSize));
  // 5. the step buttons hide at the ends
  screen_bkw = index != screens - 1;
  if (aero::Object* button = need(previous_btn, "previous_btn")) button->setActive(screen_bkw);
  screen_fwd = index >= 1;
  if (aero::Object* button = need(next_btn, "next_btn")) button->setActive(screen_fwd);
}

void ScrollRectSnap::playClick() {
  // Without a PlaySound instance the step stays silent.
  if (PlaySound* sound = PlaySound::instance.get()) sound->PlayButtonSound();
}

AERO_REGISTER(ScrollRectSnap, Behaviour) {
  using R = ScrollRectSnap;
  c.field("screens", &R::screens)
      .field("snapInH", &R::snapInH)
      .field("snapInV", &R::snapInV)
      .field("enableScaling", &R::enableScaling)
      .field("scrollSpeed", &R::scrollSpeed)
      .field("targetV", &R::targetV)
      .field("items", &R::items)
      .field("index", &R::index)
      .field("index1", &R::index1)
      .field("next_btn", &R::next_btn)
      .field("previous_btn", &R::previous_btn);
  c.method("OnDrag", &R::OnDrag)
      .method("DragEnd", &R::DragEnd)
      .method("NextItem", &R::NextItem)
      .method("PreviousItem", &R::PreviousItem);
}
