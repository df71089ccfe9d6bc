#pragma once
// The main menu's buttons beside Play, and its settings screen (screens/ui_main.h):
//   Settings, Quit     soft buttons in the top-right corner
//   Privacy, Delete account, More games
//                      soft buttons in the top-left corner, shown only with a host attached
//   SettingView        the settings screen, hidden until Settings is pressed
// Called by the menu's builder after Play and before the loading cover, so the cover stays
// over everything while the menu comes up.
namespace mc {

class GameObject;
class UI_Main;

UI_Main* BuildMainMenuPages(GameObject* canvas);

}  // namespace mc
