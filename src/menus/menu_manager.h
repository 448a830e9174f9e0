// Grows with the main menu.
#pragma once
// The main menu: title, mode selection, the hangar, the level pages of every mode, the router
// panels, settings, quit, rating, more-games and no-connection panels, and the puzzle mode's
// portrait canvas. Every button of those panels is bound to one method below.

#include "platform/audio/audio_source.h"
#include "platform/core/object.h"
#include "platform/ui/graphic.h"
#include "state/menu_manager_state.h"

// plane_number comes with state::MenuManager.
class MenuManager : public aero::Behaviour, public state::MenuManager {
 public:
  using ObjectField = aero::Ref<aero::Object> MenuManager::*;

  // ---- canvases and panels ----------------------------------------------------------------
  aero::Ref<aero::Object> _3dCanvas;    // the landscape menu canvas
  aero::Ref<aero::Object> _2dCanvas;    // the puzzle mode's portrait canvas
  aero::Ref<aero::Object> _2Mod_Selct;  // the portrait canvas's mode panel
  aero::Ref<aero::Object> _2dLoading;   // the portrait router panel (a Loadings)
  aero::Ref<aero::Object> MainMenuPnl;
  aero::Ref<aero::Object> Mode_selection;
  aero::Ref<aero::Object> SettingPnl;
  aero::Ref<aero::Object> QuitPnl;
  aero::Ref<aero::Object> MoreGames_pnl;
  aero::Ref<aero::Object> RateUs_Pnl;
  aero::Ref<aero::Object> urlPanel;  // shown instead of opening a link without a network
  aero::Ref<aero::Object> star3, star4, star5;  // lit rating stars
  aero::Ref<aero::Object> dull3, dull4, dull5;  // unlit rating stars
  aero::Ref<aero::Object> loading_pnl1;         // the landscape router panel (a Loadings)

  // Level pages, one per mode.
  aero::Ref<aero::Object> LevelSelectionPnl;  // classic
  aero::Ref<aero::Object> LevelSel_Trainy;
  aero::Ref<aero::Object> LevelSel_Rescue;
  aero::Ref<aero::Object> LevelSel_Modern;
  aero::Ref<aero::Object> LevelSel_TowChain;
  aero::Ref<aero::Object> LevelSel_TowChainlight_trigger;
  aero::Ref<aero::Object> LevelSel_Stunt;
  aero::Ref<aero::Object> LevelSel_AJ;  // on the portrait canvas

  // The hangar panel and its 3D surroundings, opened and closed together.
  aero::Ref<aero::Object> HeliSelection, HeliEnvoirment;

  // Cash labels, each optional.
  aero::Ref<aero::Text> cointext, cointextMenu, cointextLvls, cointextLvls2, cointextLvls3, cointextLvls4;
  aero::Ref<aero::Object> Sound;          // badge of the sound button while sound is on
  aero::Ref<aero::AudioSource> btnsound;  // button click, optional

  // ---- hangar -----------------------------------------------------------------------------
  aero::Ref<aero::Object> Heli1, Heli2, Heli3, Heli4, Heli5, Heli6;  // displayed models
  aero::Ref<aero::Object> Heli1_Specs, Heli2_Specs, Heli3_Specs, Heli4_Specs, Heli5_Specs, Heli6_Specs;
  aero::Ref<aero::Object> plan1_GLow, plan2_GLow, plan3_GLow, plan4_GLow, plan5_GLow, plan6_GLow;
  aero::Ref<aero::Object> plan2lock, plan3lock, plan4lock, plan5lock, plan6lock;            // not owned
  aero::Ref<aero::Object> plan2unlock, plan3unlock, plan4unlock, plan5unlock, plan6unlock;  // owned
  aero::Ref<aero::Object> BuyBtn;  // shown only while a not-owned aircraft is selected

  void awake() override;
  void start() override;
  void update() override;
  void onDisable() override;

  // ---- mode buttons: store the mode and open the hangar ---------------------------------
  void Trainning_Mode();
  void ClassicMode();
  void Rescue_Mode();
  void TowChainMode();
  void AirPlaneStunt();
  void Modern_Mode();
  void TowChainModeLightTrigger();
  void AirPortJam();  // the puzzle has no hangar: switches to the portrait canvas
  // The six-level classic game has a menu scene of its own: loads that build index behind the
  // flight levels' loading overlay, made for this one load (the main menu carries none).
  void ClassicGame(int buildIndex);

  // ---- level buttons: the 1-based level goes into the mode's current-level key -------------
  void Classic_Lvls(int index);
  void Trainnig_Lvls(int lvlNum);
  void Rescue_Lvls(int lvlNum_R);
  void Modern_Lvls(int lvlNum_M);
  void TowChain_Lvls(int lvlNum);
  void TowChain_Light_Lvls(int lvlNum);
  void Stunt_Lvls(int lvlNum);
  void AJ_Lvls(int lvlNum_AJ);
  void PlayLvlBtn();

  // ---- navigation ---------------------------------------------------------------------------
  void StartBtn();
  void Mode_Back();
  void HeliBackBtn();
  void Heli_StartBtn();
  void LevelBackBtn();
  void Novice();
  void _2dBackLvl();
  void _2dBackMode();
  void Setting_Btn();
  void SettingBackBtn();
  void QuitBtn();
  void NoBtn();
  void YesBtn();

  // ---- sound ----------------------------------------------------------------------------------
  void SoundOn();
  void SoundOff();

  // ---- links, promotion and rating -----------------------------------------------------------
  void MoreGames();
  void PrivacyPolicy();
  void CrossPromo1_StaticAd();
  void CrossPromo2_StaticAd();
  void More_PnlActive();
  void CrossMore_Games();
  void Rate_PnlActive();
  void CrossRateUs();
  void rate3();
  void rate4();
  void rate5();
  void RateUs();

  // ---- hangar buttons -------------------------------------------------------------------------
  void Airplane1();
  void Airplane2();
  void Airplane3();
  void Airplane4();
  void Airplane5();
  void Airplane6();
  void Buyplane();

 private:
  void chooseMode(int mode);
  void storeLevel(const char* key, int level);
  void openLevelPage(int mode);
  void openLink(const std::string& name);
  void showInterstitial();
  void playClick();
  void show(ObjectField field, bool shown);
  bool activeSelf(ObjectField field);
  void showArrivalPage(ObjectField page);

  // Hangar procedures, aircraft numbered 1 to 6.
  void selectAircraft(int n, bool highlight);
  void refreshBadges();
  void preselectFromAlerts();
};
