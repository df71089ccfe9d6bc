#pragma once
// Builds the settings screen (screens/setting_view.h) under a full-screen parent: the game
// scene's Screens layer, or the main menu's canvas. It starts hidden; SettingView::Show opens
// it. In the game scene the hub opens it from its bar's settings button:
//
//   SettingView* settings = BuildSettingView(ui.Screens, SettingPlace::GameScene);
//   ui.Hub->SetSettingView({[settings] { settings->Show(); }, [settings] { settings->Hide(); }});
//
// Layout (canvas units): a dimmed backdrop that takes the pointer, and a paper panel of
// 1160 x 900 in the middle with the title, the close button in its top-right corner, six
// rows (music, sound effects, full screen, window size, language, microphone) with their
// captions on the left, and the buttons at the bottom (back to the menu, only in the game
// scene, and quit). Every caption follows the language.
namespace mc {

class GameObject;
class SettingView;

enum class SettingPlace {
    GameScene,  // with "Back to menu"; quitting saves first
    MainMenu,   // without "Back to menu"
};

SettingView* BuildSettingView(GameObject* parent, SettingPlace place);

}  // namespace mc
