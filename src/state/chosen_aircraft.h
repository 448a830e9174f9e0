#pragma once
// The six aircraft of the hangar as the scene fields "player_0" .. "player_5", shared by the
// components that show or place the one chosen there (MenuManager.plane_number).

#include <array>

#include "platform/core/object.h"
#include "state/menu_manager_state.h"

namespace state {

struct ChosenAircraft {
  aero::Ref<aero::Object> player_0, player_1, player_2, player_3, player_4, player_5;

  struct Field {
    aero::Ref<aero::Object> ChosenAircraft::*member;
    const char* name;
  };
  static constexpr std::array<Field, 6> kFields = {{
      {&ChosenAircraft::player_0, "player_0"},
      {&ChosenAircraft::player_1, "player_1"},
      {&ChosenAircraft::player_2, "player_2"},
      {&ChosenAircraft::player_3, "player_3"},
      {&ChosenAircraft::player_4, "player_4"},
      {&ChosenAircraft::player_5, "player_5"},
  }};

  // Activates the aircraft chosen in the hangar; a number outside 0 to 5 activates none. An
  // unset field is one error naming `owner`.
  void activateChosen(const aero::Component& owner) const {
    const int n = MenuManager::plane_number;
    if (n < 0 || n >= static_cast<int>(kFields.size())) return;
    const Field& f = kFields[static_cast<std::size_t>(n)];
    if (aero::Object* aircraft = owner.need(this->*f.member, f.name)) aircraft->setActive(true);
  }

  // The first aircraft field the scene assigned, shown or not; null when none is.
  aero::Object* firstAssigned() const {
    for (const Field& f : kFields)
      if (aero::Object* aircraft = (this->*f.member).get()) return aircraft;
    return nullptr;
  }

  // Registers the six fields on a component class `C` deriving from this.
  template <class C>
  static void registerFields(aero::ClassBuilder<C>& c) {
    for (const Field& f : kFields) c.field(f.name, static_cast<aero::Ref<aero::Object> C::*>(f.member));
  }
};

}  // namespace state
