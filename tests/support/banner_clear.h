#pragma once
// Whether a dialog leaves every one of its buttons to the player while a house banner is shown
// over it: on the screen the input reports, no button's rectangle meets the banner's.

#include <gtest/gtest.h>

#include "platform/ads/house_ads.h"
#include "platform/input/input.h"
#include "platform/ui/controls.h"
#include "platform/ui/ui.h"

namespace aero::test {

inline void expectButtonsClearOf(const Object& dialog, BannerPosition position) {
  const Input& in = Input::get();
  const PixelRect banner = HouseAds::bannerRect(position, in.screenWidth(), in.screenHeight());
  const auto buttons = dialog.getComponentsInChildren<Button>();
  ASSERT_FALSE(buttons.empty()) << dialog.path();
  for (const Button* b : buttons) {
    auto r = ui::screenRectOf(*b->object());
    ASSERT_TRUE(r.has_value()) << b->object()->path();
    const bool apart = r->x >= banner.x + banner.width || banner.x >= r->x + r->width ||
                       r->y >= banner.y + banner.height || banner.y >= r->y + r->height;
    EXPECT_TRUE(apart) << b->object()->path() << " lies under the banner";
  }
}

}  // namespace aero::test
