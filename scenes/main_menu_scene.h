#pragma once
// The main menu (build index SCENE_MAIN_MENU, "menu"): the meadow backdrop, the title emblem with
// the game's name on its ribbon, and one Play button that opens the game scene. Enter does the
// same. The menu plays no sound: the sound manager lives in the game scene.
//
// Layout (1920 x 1080 canvas units, so 1280 x 720 shows the same screen at 2/3 size):
//   Background  stretched over the whole canvas
//   Logo        centred in the upper half, the "Title" text on its ribbon
//   Play        the big sage pill in the lower half
// Later menu pages (hosts, settings) go in as siblings of Logo and Play, built here and
// handled by MainMenuView.
#include <vector>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"
#include "platform/ui/ui_button.h"

namespace mc {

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

    void Start() override;
    // Enter starts the game, as the Play button does.
    void Update() override;

    // Asks for the game scene once; later calls in the same menu do nothing.
    void OnClickPlay();

  private:
    std::vector<Subscription> _subs;
    bool _starting = false;
};

// Builds the menu into the scene being loaded.
void BuildMainMenuScene();

}  // namespace mc
