#pragma once
// The adoption screen and the microphone guide of the game scene, built in the game's look:
// a paper panel over the dimmed game with the picture of the animal (from the placement
// slots' preview camera) and its name field on the left, the recording controls (guide text, record
// and play buttons, "Listening…" with the timer, the level bar) on the right, and the play and Done
// buttons at the bottom. The microphone guide is an overlay above it.
//
//   AdoptUiObjects adopt = BuildAdoptUi(screensLayer);
//   adopt.View->Show(animal);      // what UIManager::ShowAdoptView does
//
// Call inside a scene builder. Both screens start hidden.
namespace mc {

class AdoptView;
class GameObject;
class MicGuideScreen;

// Above the hub's canvases: the adoption screen is modal.
inline constexpr int ADOPT_CANVAS_SORTING_ORDER = 30;

struct AdoptUiObjects {
    GameObject* Canvas = nullptr;  // the parent the screens were built under
    AdoptView* View = nullptr;
    MicGuideScreen* MicGuide = nullptr;
};

// Builds both screens, full-size, under `parent` (a UI object covering the window: a canvas
// or a full-screen layer of one; later siblings draw in front), or under a canvas of their
// own (ADOPT_CANVAS_SORTING_ORDER) when it is null.
AdoptUiObjects BuildAdoptUi(GameObject* parent);

}  // namespace mc
