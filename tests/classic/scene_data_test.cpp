// Scene data reaches the classic menu's components by the names the scenes use: every field,
// every method a button, a message or a scheduled call names, and the statics other folders read.

#include <algorithm>
#include <string>
#include <vector>

#include "support/harness.h"

namespace aero::test {
namespace {

// Adds no state to the harness. One test compares the registry with a table of names, the other
// reads default values back through the registered fields. Scenes refer to classes, fields and
// methods by string, so a renamed registration would still compile while the scenes that use the
// old name lost it.
class ClassicSceneData : public EngineTest {};

TEST_F(ClassicSceneData, EveryClassRegistersItsFieldsCalledNamesAndStatics) {
  // One class as scene data sees it. The fields have to be the complete list, whereas methods and
  // statics name what must be present, so an extra method does not fail the test.
  struct Row {
    const char* cls;
    std::vector<std::string> fields;
    std::vector<std::string> methods;  // parameterless
    std::vector<std::string> statics;
  };
  // These are the registered strings, which can differ from the C++ member: the field "start"
  // belongs to the member that the menu fixture sets as start_. Spellings such as
  // "active_plane_acessaries" have to match letter for letter.
  const Row rows[] = {
      {"Store_Manager",
       {"players", "prices_Val", "plane_Price", "owned", "price_container", "select_to_level",
        "Accessories_slider", "Accessories_percent", "level_Accessories_percent", "cash_Menu",
        "life_cash_menu", "life_cash_Store", "life_cash_Levels", "ad_life_dialogue", "alert_cash",
        "cash_not_enough", "next", "previous", "store_dialogue", "level", "buy_All_plane"},
       {"plane0_click", "plane1_click", "plane2_click", "plane3_click", "plane4_click", "plane5_click",
        "plane6_click", "Next_player", "Previous_player", "buy_plane", "select_level_dialogue",
        "Show_ad_life_dialogue", "close_ad_life_dialogue", "reward_life", "reward_life_Bundle1",
        "reward_life_Bundle2", "plane_price_refresh", "active_plane_acessaries", "enable_plane_OnBack",
        "disable_Alert"},
       {"instance", "plane_number"}},
      {"segal_mov", {"target_obj"}, {}, {}},
      {"ScrollRectSnap",
       {"screens", "snapInH", "snapInV", "enableScaling", "scrollSpeed", "targetV", "items", "index",
        "index1", "next_btn", "previous_btn"},
       {"OnDrag", "DragEnd", "NextItem", "PreviousItem"},
       {}},
      {"Menu_Manager",
       {"menu", "store_obj", "levelsDialogue", "settingDialogue", "quitDialogue", "video_panel",
        "ad_life_dialogue", "loading", "temploading", "container_Slider", "static_plane",
        "bg_Menu_Sprite", "bg_Store_Sprite", "soundOn", "soundOff", "musicOn", "musicOff",
        "levels_buttons", "levels_disable_buttons", "plane_images", "missions_Text",
        "level_Number_Text", "start", "start_disable", "locked_levels", "locked_levels_temp",
        "locked_levels_other", "locked_levels_other_temp", "all_objective_text", "mission",
        "letterPause", "deletePrefs", "unlock_All_levels"},
       {"play", "store_View", "select_level_dialogue", "setting", "backToMenu", "levelToMenu",
        "storeToMenu", "noButton", "yesButton", "startLevel", "sound", "music", "level1_Button",
        "level2_Button", "level3_Button", "level4_Button", "level5_Button", "level6_Button",
        "load_level", "watch_video", "close_videoPanel", "more", "fbShare", "promo_link1",
        "promo_link2", "promo_link3", "promo_link4", "level_unlocked_refresh", "level1", "level2",
        "level3", "level4", "level5", "level6", "anim_played_set", "play_click_anim_active",
        "quit_reverse_anim", "delay_play", "activate_container_Slider", "activate_temploading",
        "deactivate_temploading", "level_2_menu_activation", "store_2_menu", "back_2_menu_anim"},
       {"instance", "isPlay", "is_videoForlevel"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.cls);
    const ClassInfo* cls = Registry::get().find(r.cls);
    // A missing class ends the whole test here, because the lines below dereference cls.
    // Mismatched fields only count as failures, and the loop goes on to the next class.
    ASSERT_NE(cls, nullptr);
    EXPECT_TRUE(cls->create);
    std::vector<std::string> fields;
    for (const FieldInfo& f : cls->fields) fields.push_back(f.name);
    std::vector<std::string> want = r.fields;
    // The order of registration has no meaning, so both lists are sorted. Comparing them whole
    // then catches a missing field, an extra one and a duplicate alike.
    std::ranges::sort(fields);
    std::ranges::sort(want);
    EXPECT_EQ(fields, want);
    for (const std::string& m : r.methods) {
      const MethodInfo* info = cls->findMethod(m);
      ASSERT_NE(info, nullptr) << m;
      // A listed method must take no argument and must not be a routine, since the call by name
      // supplies nothing. Methods with an argument and the routine print_text do not fit the table
      // and are checked after the loop.
      EXPECT_EQ(info->arg, ArgKind::None) << m;
      EXPECT_FALSE(info->isRoutine) << m;
    }
    for (const std::string& s : r.statics) EXPECT_NE(cls->findStatic(s), nullptr) << s;
  }
  const ClassInfo* store = Registry::get().find("Store_Manager");
  EXPECT_EQ(store->findMethod("Update_Life")->arg, ArgKind::Int);
  const ClassInfo* menu = Registry::get().find("Menu_Manager");
  EXPECT_EQ(menu->findMethod("MenuSound_click")->arg, ArgKind::Bool);
  EXPECT_EQ(menu->findMethod("MenuMusic_click")->arg, ArgKind::Bool);
  EXPECT_TRUE(menu->findMethod("print_text")->isRoutine);
}

TEST_F(ClassicSceneData, ANewComponentHasTheDefaultsScenesRelyOn) {
  // Only screens is given here, so the other values read below are the component's own defaults.
  // No frame is stepped before they are read.
  loadScene(R"({"objects": [{"name": "Pager", "components": [{"class": "ScrollRectSnap", "screens": 2}]}]})");
  const ClassInfo* snap = Registry::get().find("ScrollRectSnap");
  Component* pager = eng().find("Pager")->getComponent(*snap);
  ASSERT_NE(pager, nullptr);
  const auto value = [](const ClassInfo* cls, const Component* c, const char* field) {
    // write() turns the field's current value into Json. The name has to be a registered one,
    // because the result of findField() is dereferenced unchecked.
    return cls->findField(field)->write(*c);
  };
  EXPECT_EQ(value(snap, pager, "screens"), Json(2));
  EXPECT_EQ(value(snap, pager, "snapInH"), Json(true));
  EXPECT_EQ(value(snap, pager, "snapInV"), Json(true));
  EXPECT_EQ(value(snap, pager, "enableScaling"), Json(true));
  EXPECT_EQ(value(snap, pager, "scrollSpeed"), Json(2.0f));
  EXPECT_EQ(value(snap, pager, "index1"), Json(1.0f));
  const ClassInfo* menu = Registry::get().find("Menu_Manager");
  Object* holder = make("Menu");
  holder->setActive(false);  // not created: its scene references stay unset
  Component* m = holder->addComponent(*menu);
  // 0.2f and the double 0.2 are different numbers, so the expected value is written in single
  // precision.
  EXPECT_EQ(value(menu, m, "letterPause"), Json(0.2f));
  EXPECT_EQ(value(menu, m, "deletePrefs"), Json(false));
  EXPECT_EQ(value(menu, m, "unlock_All_levels"), Json(false));
  const ClassInfo* store = Registry::get().find("Store_Manager");
  // The holder is still inactive, so the store manager is not created either and can do without
  // its scene references.
  EXPECT_EQ(value(store, holder->addComponent(*store), "buy_All_plane"), Json(false));
}

}  // namespace
}  // namespace aero::test
