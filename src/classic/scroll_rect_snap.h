#pragma once
// Turns the horizontal scroll view on its own object into a pager of `screens` pages: after a
// drag it glides to the next or previous page or back to the nearest one, the next and previous
// buttons step one page, the middle page grows while the others shrink, and the step buttons
// hide at the ends. Back from a level of the second half of the classic game it opens one page
// further. Positions are the view's normalized scroll position (0 left end, 1 right end).

#include <vector>

#include "platform/core/object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/scroll_rect.h"

class ScrollRectSnap : public aero::Behaviour {
 public:
  int screens = 1;  // 2 or more for a usable pager
  bool snapInH = true;
  bool snapInV = true;  // kept for scene data; the vertical glide does not depend on it
  bool enableScaling = true;
  float scrollSpeed = 2;
  float targetV = 0;
  std::vector<aero::Ref<aero::RectTransform>> items;  // pages, entry 0 at position 1
  int index = 1;     // current page counted from the right end: 0 at position 1
  float index1 = 1;  // scroll position when the drag began
  aero::Ref<aero::Object> next_btn, previous_btn;

  void onEnable() override;
  void start() override;
  void update() override;

  // Bound to the scroll view's drag start and end.
  void OnDrag();
  void DragEnd();
  // Step one page towards position 1 / 0, wrapping past the end with a fast glide.
  void NextItem();
  void PreviousItem();

  bool gliding() const { return LerpH; }
  float glideTarget() const { return targetH; }

 private:
  void buildPageTable();
  // The index of the page nearest `pos`; a tie keeps the lower index.
  int nearestPage(float pos) const;
  void settle();  // DragEnd then PreviousItem, as enabling and the start do
  void playClick();

  float scrollSpeedLst = 1;
  float stepSize = 0;
  std::vector<float> points;
  aero::Ref<aero::ScrollRect> scroll;
  bool LerpH = false;
  float targetH = 0;
  bool LerpV = false;
  bool screen_fwd = true;
  bool screen_bkw = true;
  float scrol_cash = -1;  // -1: no remembered position
};
