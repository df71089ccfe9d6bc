#pragma once
// The gold display and the focus mode of the game scene, built under the hub's canvas.
//
//   GameObject* canvas = UI::CreateCanvas("GameUI");
//   WalletView* wallet = BuildWalletView(canvas);
//   FocusView* focus = BuildFocusView(canvas, {core.Camera, core.Player, core.Slots});
//   ui->SetFocusView({[focus] { return focus->HasFocusableAnimal(); },
//                     [focus] { focus->Show(); }, [focus] { focus->Hide(); },
//                     [focus](AnimalPrefab* a) { focus->SetFocusableAnimal(a); }});
//   focus->OnShowFocusView.Subscribe([ui](AnimalPrefab* a) { ui->HideBottomButtons(a);
//   }).Release(); focus->OnHideFocusView.Subscribe([ui] { ui->ShowBottomButtons(); }).Release();
//
// Call inside the scene builder (a BuildScope), so the widgets wake with their references.
namespace mc {

class AnimalPrefabController;
class CameraController;
class FocusView;
class FocusableAnimalTracker;
class GameObject;
class Player;
class WalletView;

// The gold pill in the top-left corner (coin and amount), with its pool of "+N" labels that
// float up into it for every income.
WalletView* BuildWalletView(GameObject* parent);

// What the focus mode works with; a missing one is found by type when needed.
struct FocusViewLinks {
    CameraController* Camera = nullptr;
    mc::Player* Player = nullptr;
    AnimalPrefabController* Figures = nullptr;
};

// The focus overlay (hidden): letterbox bars, the focused animal's name, and a close button
// that plays the closing sound and closes it. Also the tracker that keeps the focusable
// animal (the nearest adopted figure within reach of the character) in the view. Opening
// looks at the animal's FocusPivot (orthographic size 3) and holds the character still;
// closing brings the camera and the character back.
FocusView* BuildFocusView(GameObject* parent, const FocusViewLinks& links);

// The tracker BuildFocusView made under `parent` (null before).
FocusableAnimalTracker* FindFocusableAnimalTracker(GameObject* parent);

}  // namespace mc
