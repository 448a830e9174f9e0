#pragma once
// The loading router: the main menu's panel that, once its bar is full, turns the chosen mode
// and the mode's current-level key into a scene, sends finished modes back to "MainMenu" and
// refuses classic levels flown with the wrong aircraft.

#include <array>

#include "platform/core/object.h"

namespace aero {
class Image;
}

class Loadings : public aero::Behaviour {
 public:
  aero::Ref<aero::Transform> loadingbar;  // its object's Image shows the progress
  float currentamount = 0;                // 0 to 100
  float speed = 0;                        // progress per second of frame time
  // Refusal panels: panel N says that aircraft N is needed.
  aero::Ref<aero::Object> Alertpnl_1, Alertpnl_2, Alertpnl_3, Alertpnl_4, Alertpnl_5, Alertpnl_6;

  // Set when the player acknowledges a refusal; the main menu clears it.
  static bool Alert;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

  // The refusal panels' OK button.
  void OkBtn();
  // Scheduled by name 2 s after each showing.
  void MoveNexttoAd();

 private:
  std::array<aero::Ref<aero::Object>*, 6> alertPanels();
  aero::Image* barImage();
  void route();
  void refuse(int requiredPlane);
};
