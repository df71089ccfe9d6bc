#pragma once
// The game scene's screens: the hub (UIManager) with its canvas, the bottom bar, the
// collection book, the unlock view, the full-screen input blocker and the toasts.
//
// The canvas (1920 x 1080 reference units, drawn over the world) holds, back to front:
//   Hud          what is always on screen: the gold display's layer (WalletArea; the
//                display sits in its top-left corner), the bottom bar (bottom right) and
//                over it the focus mode's layer (FocusLayer);
//   Screens      full-screen screens, later siblings in front: the collection book,
//                the unlock view, then the screens other builders add (the adoption
//                screen opens over the book for a re-recording, and after the unlock
//                view for an adoption);
//   AllUIBlock   the hub's blocker over every screen.
// The toasts have their own canvas above everything.
//
// Other screens join from their own builder files, called at the end of BuildGameUI
// with the GameUIRefs: they put their objects under WalletArea, FocusLayer or
// Screens, and hand the hub what it opens (UIManager::SetAdoptView, SetFocusView,
// SetSettingView, SetAreaShopUI, SetCampShopUI, SetCostumeUI); each of these also
// shows that screen's bar button, whose place in the bar is already there.
#include <vector>

#include "platform/runtime/math.h"

namespace mc {

class Animator;
class CollectionView;
class FocusView;
struct FocusViewLinks;
class GameObject;
class ToastManager;
class UIButton;
class UICanvas;
class UIManager;
class UnlockView;
class WalletView;

struct GameBarButtons {
    UIButton* Collection = nullptr;
    UIButton* FocusStart = nullptr;
    UIButton* Costume = nullptr;
    UIButton* CampShop = nullptr;
    UIButton* AreaShop = nullptr;
    UIButton* Gift = nullptr;
    UIButton* Setting = nullptr;
    mc::Animator* Animator = nullptr;  // the bar's, with the trigger "CollectionInit"
};

struct GameUIRefs {
    GameObject* Canvas = nullptr;
    GameObject* Hud = nullptr;
    GameObject* WalletArea = nullptr;  // full-screen; the gold display keeps to its top left
    GameObject* FocusLayer = nullptr;  // full-screen, over the bar
    GameObject* Screens = nullptr;     // full-screen
    GameObject* AllUIBlock = nullptr;  // starts hidden
    GameObject* ToastCanvas = nullptr;
    UIManager* Hub = nullptr;
    ToastManager* Toasts = nullptr;
    CollectionView* Book = nullptr;
    UnlockView* Unlock = nullptr;
    WalletView* Wallet = nullptr;  // BuildWalletAndFocus
    FocusView* Focus = nullptr;    // BuildWalletAndFocus
    GameBarButtons Bar;
};

// Creates the screens in the scene being built (inside its BuildScope) and returns
// them; the hub's references are set, and it wakes with the scene.
GameUIRefs BuildGameUI();

// The gold display (top left) and the focus mode (over the bar) of the scene, joined to
// the hub: the focus button opens the mode when an animal is near, and while it is open the
// collection and settings buttons are hidden. `links` are the camera, the character and the
// figures the focus mode works with.
void BuildWalletAndFocus(GameUIRefs& ui, const FocusViewLinks& links);

// The pieces, also for tests and the gallery.
GameBarButtons BuildBottomBar(GameObject* hud);
// The height, in pixels, of the strip along the bottom of a screen of that size that the
// bottom bar covers (the bar and the margin under it) on `canvas` (GameUIRefs::Canvas's);
// the world camera keeps what stands at the world's bottom edge above it.
float BottomBarCoverPixels(const UICanvas& canvas, Vector2 screenSize);
CollectionView* BuildCollectionView(GameObject* screens);
UnlockView* BuildUnlockView(GameObject* screens);
// The toast canvas with its manager; every toast is made from the game's template.
ToastManager* BuildToasts(GameObject* toastCanvas);

}  // namespace mc
