// Grows with the main menu.
#include "menus/menu_manager.h"

#include <algorithm>
#include <array>
#include <string>

#include "flight/game_manager.h"
#include "ground/stunt_parking.h"
#include "ground/tow_chain_parking.h"
#include "platform/ads/ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "platform/prefs/prefs.h"
#include "platform/scene/scene_file.h"
#include "platform/scene/scene_manager.h"
#include "puzzle/car_escape_game_play.h"
#include "shell/loadings.h"
#include "shell/slider_mgr.h"
#include "state/keys.h"
#include "state/modes.h"

namespace {

using M = MenuManager;
using ObjectField = MenuManager::ObjectField;

// The field is a pointer to member, so a row belongs to no particular instance; it is applied with
// this->*field.
struct NamedObjectField {
  const char* name;
  ObjectField field;
};

// Every object field, by its scene-data name: registered from here, named in messages from here.
const NamedObjectField kObjectFields[] = {
    {"_3dCanvas", &M::_3dCanvas},
    {"_2dCanvas", &M::_2dCanvas},
    {"_2Mod_Selct", &M::_2Mod_Selct},
    {"_2dLoading", &M::_2dLoading},
    {"MainMenuPnl", &M::MainMenuPnl},
    {"Mode_selection", &M::Mode_selection},
    {"SettingPnl", &M::SettingPnl},
    {"QuitPnl", &M::QuitPnl},
    {"MoreGames_pnl", &M::MoreGames_pnl},
    {"RateUs_Pnl", &M::RateUs_Pnl},
    {"urlPanel", &M::urlPanel},
    {"star3", &M::star3},
    {"star4", &M::star4},
    {"star5", &M::star5},
    {"dull3", &M::dull3},
    {"dull4", &M::dull4},
    {"dull5", &M::dull5},
    {"loading_pnl1", &M::loading_pnl1},
    {"LevelSelectionPnl", &M::LevelSelectionPnl},
    {"LevelSel_Trainy", &M::LevelSel_Trainy},
    {"LevelSel_Rescue", &M::LevelSel_Rescue},
    {"LevelSel_Modern", &M::LevelSel_Modern},
    {"LevelSel_TowChain", &M::LevelSel_TowChain},
    {"LevelSel_TowChainlight_trigger", &M::LevelSel_TowChainlight_trigger},
    {"LevelSel_Stunt", &M::LevelSel_Stunt},
    {"LevelSel_AJ", &M::LevelSel_AJ},
    {"HeliSelection", &M::HeliSelection},
    {"HeliEnvoirment", &M::HeliEnvoirment},
    {"Sound", &M::Sound},
    {"Heli1", &M::Heli1},
    {"Heli2", &M::Heli2},
    {"Heli3", &M::Heli3},
    {"Heli4", &M::Heli4},
    {"Heli5", &M::Heli5},
    {"Heli6", &M::Heli6},
    {"Heli1_Specs", &M::Heli1_Specs},
    {"Heli2_Specs", &M::Heli2_Specs},
    {"Heli3_Specs", &M::Heli3_Specs},
    {"Heli4_Specs", &M::Heli4_Specs},
    {"Heli5_Specs", &M::Heli5_Specs},
    {"Heli6_Specs", &M::Heli6_Specs},
    {"plan1_GLow", &M::plan1_GLow},
    {"plan2_GLow", &M::plan2_GLow},
    {"plan3_GLow", &M::plan3_GLow},
    {"plan4_GLow", &M::plan4_GLow},
    {"plan5_GLow", &M::plan5_GLow},
    {"plan6_GLow", &M::plan6_GLow},
    {"plan2lock", &M::plan2lock},
    {"plan3lock", &M::plan3lock},
    {"plan4lock", &M::plan4lock},
    {"plan5lock", &M::plan5lock},
    {"plan6lock", &M::plan6lock},
    {"plan2unlock", &M::plan2unlock},
    {"plan3unlock", &M::plan3unlock},
    {"plan4unlock", &M::plan4unlock},
    {"plan5unlock", &M::plan5unlock},
    {"plan6unlock", &M::plan6unlock},
    {"BuyBtn", &M::BuyBtn},
};

// Linear search that compares pointers to members. A field without a row in kObjectFields comes
// out as "?", and the registration loop does not register it either.
const char* fieldName(ObjectField field) {
  for (const auto& f : kObjectFields)
    if (f.field == field) return f.name;
  return "?";
}

using TextField = aero::Ref<aero::Text> MenuManager::*;
// Runs parallel to kCashTextNames: the registration loop takes both by the same index and stops at
// this array's size. A new label therefore needs its entry at the same position in both, or a name
// lands on the wrong field or is read past the end.
const std::array<TextField, 6> kCashTexts = {&M::cointext,     &M::cointextMenu,  &M::cointextLvls,
                                             &M::cointextLvls2, &M::cointextLvls3, &M::cointextLvls4};
const char* const kCashTextNames[] = {"cointext",      "cointextMenu",  "cointextLvls",
                                      "cointextLvls2", "cointextLvls3", "cointextLvls4"};

// The level page of each mode. The flight pages opened from the hangar leave the puzzle page
// as it is; the others hide it with the rest.
struct LevelPage {
  int mode;
  ObjectField page;
  // Read by openLevelPage() for the page being opened. Opening Classic (false) hides six of the
  // seven other pages and leaves LevelSel_AJ alone; opening TowChain (true) hides all seven.
  bool hidesPuzzlePage;
};
const LevelPage kLevelPages[] = {
    {mode::Classic, &M::LevelSelectionPnl, false},
    {mode::Training, &M::LevelSel_Trainy, false},
    {mode::Rescue, &M::LevelSel_Rescue, false},
    {mode::TowChain, &M::LevelSel_TowChain, true},
    {mode::AirPlaneStunt, &M::LevelSel_Stunt, true},
    {mode::Modern, &M::LevelSel_Modern, true},
    {mode::TowChainNight, &M::LevelSel_TowChainlight_trigger, true},
    {mode::AirPortJam, &M::LevelSel_AJ, true},
};

// Returns a pointer into kLevelPages, which openLevelPage() relies on when it compares row
// addresses, or null for a mode without a page. start() uses the result unchecked, so each mode in
// kFlightModes must keep a row.
const LevelPage* levelPage(int m) {
  for (const LevelPage& p : kLevelPages)
    if (p.mode == m) return &p;
  return nullptr;
}

// The flight modes whose completed levels come back to their level page.
constexpr std::array<int, 4> kFlightModes = {mode::Classic, mode::Training, mode::Rescue, mode::Modern};

// Hangar aircraft 1 to 6. Aircraft 1 has no badges and is never sold.
struct HangarAircraft {
  // Pointers to members, applied to the menu through show() and activeSelf().
  ObjectField model, card, highlight;
  ObjectField lock, unlock;  // nullptr for aircraft 1
  // Preference that holds 1 once the aircraft is owned; 0 puts it up for sale.
  const char* ownershipKey;
  // Preference that makes preselectFromAlerts() select this aircraft while it holds 1.
  const char* alertKey;
  int price;  // cash; 0 = not for sale
};
// The order is the numbering: aircraft n sits at index n - 1, which is also the value that goes
// into plane_number. Buyplane() skips the first row by position, so aircraft 1 has to stay first.
const std::array<HangarAircraft, 6> kHangar = {{
    {&M::Heli1, &M::Heli1_Specs, &M::plan1_GLow, nullptr, nullptr, keys::Plan1, keys::plane1_Alert, 0},
    {&M::Heli2, &M::Heli2_Specs, &M::plan2_GLow, &M::plan2lock, &M::plan2unlock, keys::Plan2, keys::plane2_Alert, 6000},
    {&M::Heli3, &M::Heli3_Specs, &M::plan3_GLow, &M::plan3lock, &M::plan3unlock, keys::Plan3, keys::plane3_Alert, 9000},
    {&M::Heli4, &M::Heli4_Specs, &M::plan4_GLow, &M::plan4lock, &M::plan4unlock, keys::Plan4, keys::plane4_Alert, 13000},
    {&M::Heli5, &M::Heli5_Specs, &M::plan5_GLow, &M::plan5lock, &M::plan5unlock, keys::Plan5, keys::plane5_Alert, 20000},
    {&M::Heli6, &M::Heli6_Specs, &M::plan6_GLow, &M::plan6lock, &M::plan6unlock, keys::Plan6, keys::plane6_Alert, 25000},
}};

// Names in the build's link file.
constexpr const char* kMoreGamesLink = "moreGames";
constexpr const char* kRateLink = "rateUs";
constexpr const char* kPrivacyLink = "privacyPolicy";
// Builds the link name from the number: 1 gives "promo1", the same name LoadingADs opens.
std::string promotionLink(int n) { return "promo" + std::to_string(n); }

aero::Prefs& prefs() { return aero::Prefs::global(); }

}  // namespace

// ---- lifecycle ----------------------------------------------------------------------------------

void MenuManager::awake() {
  // A level may have left the game paused or silenced; the menu always starts running and audible.
  aero::Time::setTimeScale(1);
  aero::AudioListener::setPause(false);
}

// Decides where the menu opens after a level. The arrival flags are static members of the level
// classes, so they outlive the scene that set them; each is cleared in the branch that acts on it,
// so that one return opens its page once and a later start begins at the title again.
void MenuManager::start() {
  const int m = prefs().getInt(keys::ModeSelect);

  // 1. back from a completed flight level: its mode's level page
  if (Game_Manager::IsHelipnl && std::ranges::find(kFlightModes, m) != kFlightModes.end()) {
    // levelPage(m) cannot be null here, because the condition admits only the four modes of
    // kFlightModes and each has a row in kLevelPages.
    showArrivalPage(levelPage(m)->page);
    Game_Manager::IsHelipnl = false;
  }
  // 2. back from a puzzle level with more to play: the puzzle level page
  if (CarEscapeGamePlay::IsHelipnl_2d && m == mode::AirPortJam) {
    // The puzzle page sits on the portrait canvas, so the canvases are swapped as well, and the
    // portrait mode panel gives way to the level page.
    show(&M::_3dCanvas, false);
    show(&M::_2dCanvas, true);
    show(&M::LevelSel_AJ, true);
    show(&M::_2Mod_Selct, false);
    CarEscapeGamePlay::IsHelipnl_2d = false;
  }
  // 3. back from a tow-chain level, by day or by night
  if (TowChainParking::IsHelipnl) {
    // Both tow-chain modes share this one flag; the stored mode tells which of the two pages to
    // open. With any other mode stored, the flag stays set.
    if (m == mode::TowChain) {
      showArrivalPage(&M::LevelSel_TowChain);
      TowChainParking::IsHelipnl = false;
    } else if (m == mode::TowChainNight) {
      showArrivalPage(&M::LevelSel_TowChainlight_trigger);
      TowChainParking::IsHelipnl = false;
    }
  }
  // 4, 5. a finished tow-chain or puzzle mode: the mode selection
  if (TowChainParking::nextt) {
    // Reuses the title's start button handler, so this path also plays the click and sets
    // landscape orientation.
    StartBtn();
    TowChainParking::nextt = false;
  }
  if (CarEscapeGamePlay::nextt_2d) {
    StartBtn();
    CarEscapeGamePlay::nextt_2d = false;
  }
  // 6, 7. the stunt mode likewise
  if (StuntParking::IsHelipnl && m == mode::AirPlaneStunt) {
    showArrivalPage(&M::LevelSel_Stunt);
    StuntParking::IsHelipnl = false;
  }
  if (StuntParking::nextt) {
    StartBtn();
    StuntParking::nextt = false;
  }
  // 8. hangar badges and the aircraft a refused level asked for
  refreshBadges();
  preselectFromAlerts();
  // 9.
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showBanner(aero::BannerPosition::Top);
}

void MenuManager::update() {
  // 1.
  const std::string cash = std::to_string(prefs().getInt(keys::p_Cash));
  for (TextField t : kCashTexts)
    if (aero::Text* text = (this->*t).get()) text->text = cash;

  // 2. the player acknowledged a classic refusal: back to the hangar
  if (Loadings::Alert) {
    // Undoes the steps that led to the refusal: the classic level page and the landscape router
    // panel close and the hangar returns. Alert is then cleared so that this runs once per
    // acknowledgement, and the alert keys pick the aircraft to display.
    show(&M::HeliSelection, true);
    show(&M::HeliEnvoirment, true);
    show(&M::LevelSelectionPnl, false);
    show(&M::loading_pnl1, false);
    Loadings::Alert = false;
    preselectFromAlerts();
  }

  // 3.
  refreshBadges();

  // 4.
  // Every mode's current-level key is at least 1.
  for (const ModeInfo& m : levels::Manifest::get().modes())
    if (prefs().getInt(m.currentLevelKey) < 1) prefs().setInt(m.currentLevelKey, 1);
}

// Counterpart of the last step of start(), which asked for the Top banner.
void MenuManager::onDisable() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->hideBanner(aero::BannerPosition::Top);
}

// ---- mode buttons -------------------------------------------------------------------------------

void MenuManager::Trainning_Mode() { chooseMode(mode::Training); }
void MenuManager::ClassicMode() { chooseMode(mode::Classic); }
void MenuManager::Rescue_Mode() { chooseMode(mode::Rescue); }
void MenuManager::TowChainMode() { chooseMode(mode::TowChain); }
void MenuManager::AirPlaneStunt() { chooseMode(mode::AirPlaneStunt); }
void MenuManager::Modern_Mode() { chooseMode(mode::Modern); }
void MenuManager::TowChainModeLightTrigger() { chooseMode(mode::TowChainNight); }

// Does not go through chooseMode(), since no hangar follows: it stores the mode, swaps the
// landscape canvas for the portrait one and turns the device. _2dBackMode() reverses the canvas
// and orientation changes.
void MenuManager::AirPortJam() {
  prefs().setInt(keys::ModeSelect, mode::AirPortJam);
  show(&M::Mode_selection, false);
  show(&M::_3dCanvas, false);
  show(&M::_2dCanvas, true);
  playClick();
  aero::device::setOrientation(aero::device::Orientation::Portrait);
}

void MenuManager::ClassicGame(int buildIndex) {
  playClick();
  // Each of these three steps passes a null on to the next, so the single test of slider covers a
  // missing template, a failed instantiation and a missing "Overlay" child.
  const aero::Template* overlay = aero::Template::findAsset("flight_loading");
  aero::Object* root = overlay ? overlay->instantiate() : nullptr;
  aero::Object* slider = root ? root->findChild("Overlay") : nullptr;
  if (!slider) {
    aero::logErrorOnce(object()->path() + ": MenuManager: no loading overlay (template \"flight_loading\")");
    // Without the overlay the scene is still loaded, only with no progress display, so the button
    // keeps working.
    aero::scenes().loadScene(buildIndex);
    return;
  }
  // A component added at run time gets no field values from scene data, so loadingSlider is
  // assigned by hand, before enableSlider() receives the build index.
  sliderMgr* mgr = root->addComponent<sliderMgr>();
  mgr->loadingSlider = slider;
  mgr->enableSlider(buildIndex);
}

// The mode passes through the hangar in the ModeSelect preference, not in a member:
// Heli_StartBtn() reads it back to choose the level page, and start() reads it when the player
// returns from a level.
void MenuManager::chooseMode(int m) {
  prefs().setInt(keys::ModeSelect, m);
  show(&M::Mode_selection, false);
  show(&M::HeliSelection, true);
  show(&M::HeliEnvoirment, true);
  playClick();
}

// ---- level buttons ------------------------------------------------------------------------------

void MenuManager::Classic_Lvls(int index) { storeLevel(keys::NewLevels, index); }
void MenuManager::Trainnig_Lvls(int lvlNum) { storeLevel(keys::T_NewLevels, lvlNum); }
void MenuManager::Rescue_Lvls(int lvlNum_R) { storeLevel(keys::R_NewLevels, lvlNum_R); }
void MenuManager::Modern_Lvls(int lvlNum_M) { storeLevel(keys::M_NewLevels, lvlNum_M); }
void MenuManager::TowChain_Lvls(int lvlNum) { storeLevel(keys::TC_NewLevels, lvlNum); }
void MenuManager::TowChain_Light_Lvls(int lvlNum) { storeLevel(keys::TC_Light_NewLevels, lvlNum); }
void MenuManager::Stunt_Lvls(int lvlNum) { storeLevel(keys::AS_NewLevels, lvlNum); }

// The other level buttons only store their level and leave opening the router panel to
// PlayLvlBtn(). This one does both, using the portrait panel.
void MenuManager::AJ_Lvls(int lvlNum_AJ) {
  show(&M::LevelSel_AJ, false);
  storeLevel(keys::AJ_NewLevels, lvlNum_AJ);
  // This pick replaces one made earlier on the puzzle's own selection screen, which the puzzle
  // scene would otherwise play instead.
  prefs().setInt(keys::Mode, 0);
  // Opened last, when both preferences are already written, so whatever the panel reads on
  // activation is current.
  show(&M::_2dLoading, true);
}

// Stores the number without a range check. A mode's current-level key that ends up below 1 is
// raised to 1 by the next update(): a stored 0 becomes 1.
void MenuManager::storeLevel(const char* key, int level) { prefs().setInt(key, level); }

// Takes no level: the one last stored for the mode counts. If no level button was pressed, that is
// the earlier value, which update() keeps at 1 or more.
void MenuManager::PlayLvlBtn() { show(&M::loading_pnl1, true); }

// ---- navigation ---------------------------------------------------------------------------------

void MenuManager::StartBtn() {
  show(&M::MainMenuPnl, false);
  show(&M::Mode_selection, true);
  playClick();
  // AirPortJam() turns the device to portrait, and start() comes through here after a finished
  // puzzle mode, so landscape has to be set again.
  aero::device::setOrientation(aero::device::Orientation::LandscapeLeft);
}

void MenuManager::Mode_Back() {
  show(&M::Mode_selection, false);
  show(&M::MainMenuPnl, true);
  playClick();
}

// ModeSelect keeps the mode chosen before; the next mode button overwrites it.
void MenuManager::HeliBackBtn() {
  show(&M::HeliSelection, false);
  show(&M::HeliEnvoirment, false);
  show(&M::Mode_selection, true);
}

void MenuManager::Heli_StartBtn() {
  // The page follows from the mode that chooseMode() stored on the way into the hangar.
  openLevelPage(prefs().getInt(keys::ModeSelect));
  show(&M::HeliSelection, false);
  show(&M::HeliEnvoirment, false);
  playClick();
}

// Shows the page of mode m and hides the others, so that two level pages do not overlap. An
// unknown mode returns before any page is touched.
void MenuManager::openLevelPage(int m) {
  const LevelPage* page = levelPage(m);
  if (!page) return;  // 0 (no mode yet) and 7 have no page
  show(page->page, true);
  for (const LevelPage& other : kLevelPages) {
    // Comparing addresses is enough, because page points into this same table.
    if (&other == page) continue;
    // The exception for the puzzle page: with Training opened, LevelSel_AJ keeps its state, while
    // with Modern opened it falls through and is hidden.
    if (other.page == &M::LevelSel_AJ && !page->hidesPuzzlePage) continue;
    show(other.page, false);
  }
}

void MenuManager::LevelBackBtn() {
  // Hides every page in the table, the puzzle page included, so the handler need not know which
  // one was open.
  for (const LevelPage& p : kLevelPages) show(p.page, false);
  show(&M::Mode_selection, true);
  playClick();
}

// Swaps the portrait canvas's mode panel for the puzzle level page; _2dBackLvl() swaps them back.
void MenuManager::Novice() {
  show(&M::_2Mod_Selct, false);
  show(&M::LevelSel_AJ, true);
}

void MenuManager::_2dBackLvl() {
  show(&M::LevelSel_AJ, false);
  show(&M::_2Mod_Selct, true);
}

// Leaves the puzzle side for the mode selection. Mode_selection has to be shown explicitly,
// because AirPortJam() switched it off as well as its canvas.
void MenuManager::_2dBackMode() {
  show(&M::_2dCanvas, false);
  show(&M::_3dCanvas, true);
  show(&M::Mode_selection, true);
  aero::device::setOrientation(aero::device::Orientation::LandscapeLeft);
}

void MenuManager::Setting_Btn() {
  show(&M::SettingPnl, true);
  playClick();
}

void MenuManager::SettingBackBtn() {
  show(&M::SettingPnl, false);
  playClick();
}

void MenuManager::QuitBtn() {
  show(&M::QuitPnl, true);
  playClick();
}

void MenuManager::NoBtn() {
  show(&M::QuitPnl, false);
  playClick();
}

void MenuManager::YesBtn() { aero::device::quit(); }

// ---- sound --------------------------------------------------------------------------------------

void MenuManager::SoundOn() {
  show(&M::Sound, true);
  // 1 stands for on and 2, written by SoundOff(), for off. Neither is 0, so a plain truth test of
  // this key would not tell them apart.
  prefs().setInt(keys::Sounds, 1);
  aero::AudioListener::setPause(false);
}

void MenuManager::SoundOff() {
  show(&M::Sound, false);
  aero::AudioListener::setPause(true);
  prefs().setInt(keys::Sounds, 2);
}

// ---- links, promotion and rating ----------------------------------------------------------------

void MenuManager::MoreGames() {
  openLink(kMoreGamesLink);
  playClick();
}

void MenuManager::PrivacyPolicy() {
  openLink(kPrivacyLink);
  playClick();
}

void MenuManager::CrossPromo1_StaticAd() { openLink(promotionLink(1)); }

void MenuManager::CrossPromo2_StaticAd() {
  openLink(promotionLink(2));
  playClick();
}

void MenuManager::More_PnlActive() {
  show(&M::MoreGames_pnl, true);
  playClick();
}

// Closing the panel is the moment an interstitial is requested; CrossRateUs() does the same for
// the rating panel.
void MenuManager::CrossMore_Games() {
  show(&M::MoreGames_pnl, false);
  showInterstitial();
}

void MenuManager::Rate_PnlActive() { show(&M::RateUs_Pnl, true); }

void MenuManager::CrossRateUs() {
  show(&M::RateUs_Pnl, false);
  showInterstitial();
}

// The three rating buttons only store the number and update the stars. Nothing is opened until
// RateUs() reads the stored value. Lit stars add up: 4 lights star3 and star4, 5 lights star5 too.
void MenuManager::rate3() {
  prefs().setInt(keys::RateUs, 3);
  show(&M::star3, true);
  show(&M::dull3, false);
}

void MenuManager::rate4() {
  prefs().setInt(keys::RateUs, 4);
  show(&M::star3, true);
  show(&M::star4, true);
  show(&M::dull4, false);
}

void MenuManager::rate5() {
  prefs().setInt(keys::RateUs, 5);
  show(&M::star3, true);
  show(&M::star4, true);
  show(&M::star5, true);
  show(&M::dull5, false);
}

// Acts on the stored rating: 3 or less just closes the panel, while 4 or 5 opens the "rateUs"
// link, or the no-connection panel if there is no network.
void MenuManager::RateUs() {
  // Only a good rating is sent to the store page.
  if (prefs().getInt(keys::RateUs) < 4)
    show(&M::RateUs_Pnl, false);
  else
    openLink(kRateLink);
  playClick();
}

// Takes a name from the link file, not an address. The network is tested first so that an offline
// player gets urlPanel in place of a link that cannot load.
void MenuManager::openLink(const std::string& name) {
  if (aero::device::networkReachable())
    aero::device::openLink(name);
  else
    show(&M::urlPanel, true);
}

// The ads service may be absent, in which case instance() is null and the menu goes on without an
// ad.
void MenuManager::showInterstitial() {
  if (aero::AdsService* ads = aero::AdsService::instance()) ads->showInterstitial();
}

// ---- hangar -------------------------------------------------------------------------------------

void MenuManager::Airplane1() { selectAircraft(1, true); }
void MenuManager::Airplane2() { selectAircraft(2, true); }
void MenuManager::Airplane3() { selectAircraft(3, true); }
void MenuManager::Airplane4() { selectAircraft(4, true); }
void MenuManager::Airplane5() { selectAircraft(5, true); }
void MenuManager::Airplane6() { selectAircraft(6, true); }

// Selects aircraft n (1 to 6); the preselection leaves the thumbnail highlights alone.
void MenuManager::selectAircraft(int n, bool highlight) {
  // n is not checked and must be 1 to 6, as anything else indexes outside kHangar. Aircraft 3, for
  // example, uses row 2 and sets plane_number to 2.
  const HangarAircraft& a = kHangar[n - 1];

  // 1. ownership and the buy button; other values than 0 and 1 leave them as they are
  const int owned = prefs().getInt(a.ownershipKey);
  // This test has to come first: aircraft 1 has null member pointers for its badges, and the
  // branches below hand a.lock and a.unlock to show(), which applies them to this.
  if (!a.lock) {
    // Aircraft 1 is never for sale: "Plan1" is never written, and whatever it holds the
    // buy button must not offer it.
    show(&M::BuyBtn, false);
  } else if (owned == 0) {
    show(&M::BuyBtn, true);
    show(a.lock, true);
    show(a.unlock, false);
  } else if (owned == 1) {
    show(a.unlock, true);
    show(a.lock, false);
    show(&M::BuyBtn, false);
  }

  // 2.
  plane_number = n - 1;

  // 3. exactly its model and its card
  for (const HangarAircraft& other : kHangar) {
    // The address comparison is true for one row only, so a single pass turns the selected model
    // and card on and the other five off, whichever was displayed before.
    show(other.model, &other == &a);
    show(other.card, &other == &a);
  }

  // 4. exactly its highlight, once its model shows
  if (highlight && activeSelf(a.model))
    for (const HangarAircraft& other : kHangar) show(other.highlight, &other == &a);
}

void MenuManager::Buyplane() {
  // The displayed aircraft is the first of 2 to 6 whose model is on; aircraft 1 is not for sale.
  const auto displayed = std::find_if(kHangar.begin() + 1, kHangar.end(), [this](const HangarAircraft& a) {
    // Looks the model up directly, so an unassigned one simply counts as not displayed.
    const aero::Object* model = (this->*a.model).get();
    return model && model->activeInHierarchy();
  });
  // With aircraft 1 on display, or none, the search ends at end() and the press does nothing but
  // click.
  if (displayed != kHangar.end()) {
    const int cash = prefs().getInt(keys::p_Cash);
    // The exact price is enough: 9000 cash buys aircraft 3 and leaves 0, while 8999 changes
    // nothing. The balance therefore cannot go negative here.
    if (cash >= displayed->price) {
      prefs().setInt(keys::p_Cash, cash - displayed->price);
      // The ownership key is not consulted before charging, so the buy button must disappear with
      // the purchase; another press would take the price again.
      show(&M::BuyBtn, false);
      // 1 is the value refreshBadges() and selectAircraft() recognise as owned, so the unlocked
      // badge set below persists.
      prefs().setInt(displayed->ownershipKey, 1);
      show(displayed->lock, false);
      show(displayed->unlock, true);
    }
  }
  playClick();
}

// Works in one direction only: it turns badges to unlocked and does not bring a lock back. As
// update() calls it every frame, ownership written elsewhere shows up without a notification.
void MenuManager::refreshBadges() {
  for (const HangarAircraft& a : kHangar) {
    // Aircraft 1 is skipped before its null badge pointers could reach show().
    if (!a.lock || prefs().getInt(a.ownershipKey) != 1) continue;
    show(a.lock, false);
    show(a.unlock, true);
  }
}

void MenuManager::preselectFromAlerts() {
  // Runs through all six without stopping, so the highest alerted aircraft wins: with the alerts
  // of 2 and 5 both at 1, aircraft 5 ends up selected and plane_number is 4. The keys are only
  // read here, not cleared.
  for (int n = 1; n <= static_cast<int>(kHangar.size()); ++n)
    if (prefs().getInt(kHangar[n - 1].alertKey) == 1) selectAircraft(n, false);
}

// ---- helpers ------------------------------------------------------------------------------------

void MenuManager::showArrivalPage(ObjectField page) {
  // Closes only the title; unlike openLevelPage(), it leaves the other level pages as they are.
  show(&M::MainMenuPnl, false);
  show(page, true);
}

void MenuManager::playClick() {
  if (aero::AudioSource* click = btnsound.get()) click->play();
}

// Common path for switching a panel, badge or model. An object that need() does not deliver is
// skipped, with the scene-data name passed along for its message. The member pointer itself must
// not be null, which is why callers test HangarAircraft::lock first.
void MenuManager::show(ObjectField field, bool shown) {
  if (aero::Object* o = need(this->*field, fieldName(field))) o->setActive(shown);
}

// An unassigned object counts as inactive, so selectAircraft() then leaves the highlights
// unchanged.
bool MenuManager::activeSelf(ObjectField field) {
  const aero::Object* o = (this->*field).get();
  return o && o->activeSelf();
}

AERO_REGISTER(MenuManager, Behaviour) {
  // A new object field needs only its row in kObjectFields to be registered here.
  for (const auto& f : kObjectFields) c.field(f.name, f.field);
  for (std::size_t i = 0; i < kCashTexts.size(); ++i) c.field(kCashTextNames[i], kCashTexts[i]);
  c.field("btnsound", &M::btnsound);

  // Registered as a static because it belongs to the class, not to one menu object.
  // selectAircraft() keeps it zero-based, 0 to 5.
  c.statik("plane_number", &M::plane_number);

  // The strings are the names under which the methods are registered, odd spellings included;
  // renaming one also means changing whatever refers to it by name.
  c.method("Trainning_Mode", &M::Trainning_Mode);
  c.method("ClassicMode", &M::ClassicMode);
  c.method("Rescue_Mode", &M::Rescue_Mode);
  c.method("TowChainMode", &M::TowChainMode);
  c.method("AirPlaneStunt", &M::AirPlaneStunt);
  c.method("Modern_Mode", &M::Modern_Mode);
  c.method("TowChainModeLightTrigger", &M::TowChainModeLightTrigger);
  c.method("AirPortJam", &M::AirPortJam);
  c.method("ClassicGame", &M::ClassicGame);

  // The level handlers from here to AJ_Lvls take an int, the level number, so their buttons have
  // to supply it; PlayLvlBtn takes none.
  c.method("Classic_Lvls", &M::Classic_Lvls);
  c.method("Trainnig_Lvls", &M::Trainnig_Lvls);
  c.method("Rescue_Lvls", &M::Rescue_Lvls);
  c.method("Modern_Lvls", &M::Modern_Lvls);
  c.method("TowChain_Lvls", &M::TowChain_Lvls);
  c.method("TowChain_Light_Lvls", &M::TowChain_Light_Lvls);
  c.method("Stunt_Lvls", &M::Stunt_Lvls);
  c.method("AJ_Lvls", &M::AJ_Lvls);
  c.method("PlayLvlBtn", &M::PlayLvlBtn);

  c.method("StartBtn", &M::StartBtn);
  c.method("Mode_Back", &M::Mode_Back);
  c.method("HeliBackBtn", &M::HeliBackBtn);
  c.method("Heli_StartBtn", &M::Heli_StartBtn);
  c.method("LevelBackBtn", &M::LevelBackBtn);
  c.method("Novice", &M::Novice);
  c.method("_2dBackLvl", &M::_2dBackLvl);
  c.method("_2dBackMode", &M::_2dBackMode);
  c.method("Setting_Btn", &M::Setting_Btn);
  c.method("SettingBackBtn", &M::SettingBackBtn);
  c.method("QuitBtn", &M::QuitBtn);
  c.method("NoBtn", &M::NoBtn);
  c.method("YesBtn", &M::YesBtn);

  c.method("SoundOn", &M::SoundOn);
  c.method("SoundOff", &M::SoundOff);

  c.method("MoreGames", &M::MoreGames);
  c.method("PrivacyPolicy", &M::PrivacyPolicy);
  c.method("CrossPromo1_StaticAd", &M::CrossPromo1_StaticAd);
  c.method("CrossPromo2_StaticAd", &M::CrossPromo2_StaticAd);
  c.method("More_PnlActive", &M::More_PnlActive);
  c.method("CrossMore_Games", &M::CrossMore_Games);
  c.method("Rate_PnlActive", &M::Rate_PnlActive);
  c.method("CrossRateUs", &M::CrossRateUs);
  c.method("rate3", &M::rate3);
  c.method("rate4", &M::rate4);
  c.method("rate5", &M::rate5);
  c.method("RateUs", &M::RateUs);

  // One entry per aircraft, since these handlers take no argument; the number is fixed in each
  // method's call to selectAircraft().
  c.method("Airplane1", &M::Airplane1);
  c.method("Airplane2", &M::Airplane2);
  c.method("Airplane3", &M::Airplane3);
  c.method("Airplane4", &M::Airplane4);
  c.method("Airplane5", &M::Airplane5);
  c.method("Airplane6", &M::Airplane6);
  c.method("Buyplane", &M::Buyplane);
}
