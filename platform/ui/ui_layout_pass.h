#pragma once
// Inside the UI only: the layout pass and the flat drawing order it produces.
//
// A pass walks one root (a canvas) depth-first: it sizes FitContent groups bottom-up, then
// places every active object's rectangle top-down (layout groups and scroll views place their
// children first), and records each object twice, on entering and on leaving it, with what
// drawing and hit-testing need. Objects without a UIRect end the walk on their branch.
#include <vector>

#include "platform/runtime/math.h"

namespace mc {

class GameObject;
class UIRect;

// Canvas units (y up) → screen pixels (y down): screen = (Ox + Sx·x, Oy − Sy·y).
struct UIXform {
    float Ox = 0.f;
    float Oy = 0.f;
    float Sx = 1.f;
    float Sy = 1.f;
    Rect ToScreen(const Rect& r) const;
};

struct UIEntry {
    GameObject* Object = nullptr;
    bool Exit = false;  // false: entering (draw the object), true: leaving (after its children)
    Rect Screen;        // the object's rectangle on screen
    float PixelScale = 1.f;
    Rect Clip;  // what the pointer and drawing may touch here (the screen, or a viewport)
    float Alpha = 1.f;
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool PushesClip = false;  // it clips its children
};

class UILayoutPass {
  public:
    // Lays out the tree under `root`, whose rectangle is `rootRect` in canvas units placed on
    // screen by `xform`; appends the entries to `out`. `screenClip` bounds everything.
    static void Run(GameObject& root, const Rect& rootRect, const UIXform& xform,
                    const Rect& screenClip, std::vector<UIEntry>& out);

  private:
    struct State {
        Rect Clip;
        float Alpha = 1.f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    static void Fit(GameObject& obj);
    static void Walk(GameObject& obj, const Rect* parentRect, const Rect& ownIfRoot,
                     const UIXform& parentXform, State state, std::vector<UIEntry>& out);
    static Rect Place(const UIRect& r, const Rect& parent);
};

}  // namespace mc
