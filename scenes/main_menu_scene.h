#pragma once
// The main menu (build index SCENE_MAIN_MENU, "menu"): the meadow backdrop, the title emblem with
// the game's name on its ribbon, and one Play button that opens the game scene. Enter does the
// same. The menu has its own sound manager: the music starts with the menu and the button
// sounds like every other button.
//
// Layout (1920 x 1080 canvas units, so 1280 x 720 shows the same screen at 2/3 size):
//   Background  covers the whole canvas, keeping its shape
//   Logo        centred in the upper half, the "Title" text on its ribbon
//   Play        the big sage pill in the lower half
//   Load        the cover shown while the menu comes up (2 s) and, after Play, until the
//               game scene is built and its first view drawn whole (load_cover.h); it takes
//               the pointer, so nothing under it is pressed. It is on a canvas of its own.
// Later menu pages (hosts, settings) go in as siblings of Logo and Play, built here and
// handled by MainMenuView.
#include <vector>

#include "platform/runtime/coroutine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/ui_button.h"

namespace mc {

class SoundManager;
class UIButton;
class UIText;
class UI_Main;

// The menu's behaviour, on the canvas object.
class MainMenuView : public Component {
  public:
    // Set by the builder.
    UIButton* Play = nullptr;
    UIText* Title = nullptr;
    UI_Main* Pages = nullptr;  // settings, quit and the host's pages (scenes/main_menu_pages.h)
    GameObject* Load = nullptr;
    SoundManager* Sound = nullptr;

    static constexpr float HIDE_LOAD_SECONDS = 2.f;  // game time

    // Sets the overall listener volume to the stored "volume" (1 when none is stored).
    void Awake() override;
    // Starts the sounds and schedules HideLoad.
    void Start() override;
    // Enter starts the game, as the Play button does.
    void Update() override;

    // Takes the cover away (logs "Main menu: ready").
    void HideLoad();
    // Plays the button sound, shows the cover (kept over the game scene until that is
    // ready) and, once a frame has shown it, asks for the game scene, then for the host's
    // native advertisement. Once: later calls in the same menu do nothing.
    void OnClickPlay();

  private:
    Routine Co_HideLoad();
    Routine Co_StartGame();
    std::vector<Subscription> _subs;
    bool _starting = false;
};

// Builds the menu into the scene being loaded.
void BuildMainMenuScene();

}  // namespace mc
