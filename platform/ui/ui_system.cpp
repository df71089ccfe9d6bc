/*
 * Lays out the screen canvases into one flat list of entries, and uses that list both to draw them
 * and to find what lies under the pointer. BeginFrame reads the frame's input and passes it to a
 * single dispatch object, which picks the widget for a pointer event by walking up from the
 * topmost graphic hit. Keys go to the escape handler first, then to the focused widget. Raycasts
 * and drawing lay out again before reading the list. The dispatch remembers widgets through weak
 * references, and NotifyDisabled takes a disabled widget out of all of them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/input/input.h"
#include "platform/render/render.h"
#include "platform/render/screen.h"
#include "platform/render/window.h"
#include "platform/render/world_canvas.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_layout_pass.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_style.h"

namespace mc {

// Pointer, focus and key routing. A friend of UIBehaviour for its hover and press marks.
class UIEventDispatch {
  public:
    // Entries hold plain object pointers, so they must not be read after those objects are gone;
    // unloading a scene clears them.
    std::vector<UIEntry> Entries;  // the last layout of the screen canvases, in drawing order
    std::vector<Weak<UIBehaviour>> Hovered;
    Weak<UIBehaviour> Press;
    // Chosen when the button goes down; it becomes Drag only once the pointer has moved past the
    // threshold.
    Weak<UIBehaviour> DragCandidate;
    Weak<UIBehaviour> Drag;
    Weak<UIBehaviour> Focus;
    Weak<UIBehaviour> Modal;
    Vector2 PressPos;
    Vector2 LastPos{-1.f, -1.f};
    bool Pressing = false;
    bool Dragging = false;
    // Cleared when a press is cancelled, so that releasing the button later does not click.
    bool EligibleForClick = false;
    // Escape and Enter are set only when no widget took the key, and last until the next
    // BeginFrame.
    bool Escape = false;
    bool Enter = false;
    Vector2 HeadlessSize{1920.f, 1080.f};

    static void SetHovered(UIBehaviour* b, bool on) {
        // The early return gives one enter or exit call per change, however often the hover is
        // recomputed.
        if (b->_hovered == on) return;
        b->_hovered = on;
        if (on) {
            b->OnPointerEnter();
        } else {
            b->OnPointerExit();
        }
    }
    static void SetPressed(UIBehaviour* b, bool on) { b->_pressed = on; }

    void Layout();
    UIGraphic* Raycast(Vector2 p);    // lays out, then Hit
    UIGraphic* Hit(Vector2 p) const;  // on the last layout
    void PointerMove(Vector2 p);
    void PointerDown(Vector2 p);
    void PointerUp(Vector2 p);
    void Scroll(Vector2 lines, Vector2 p);
    void KeyDown(Key key, bool ctrl, bool shift);
    void Text(const TextInputEvent& e);
    void UpdateHover(Vector2 p);
    bool Reachable(UIBehaviour* b);
    void CancelPress();
    void SetFocus(UIBehaviour* b);
    void MoveFocus(bool backward);
    void Forget(UIBehaviour* b);
    void Draw();
};

namespace {

UIEventDispatch& D() {
    static UIEventDispatch d;
    return d;
}

bool IsUsable(const UIBehaviour* b) {
    return b && b->IsActiveAndEnabled();
}

// The nearest widget from `from` up the hierarchy that takes this kind of event.
template <class Pred>
UIBehaviour* FindHandler(GameObject* from, Pred pred) {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (UIBehaviour* b : o->GetComponents<UIBehaviour>())
            if (b->IsActiveAndEnabled() && pred(*b)) return b;
        if (o->GetComponent<UICanvas>() && !o->Parent()) break;
    }
    return nullptr;
}

bool IsRootCanvas(const UICanvas& c) {
    // A canvas inside another one is laid out by the outer canvas's walk; running it as a root too
    // would enter its objects twice.
    for (GameObject* p = c.Owner()->Parent(); p; p = p->Parent())
        if (p->GetComponent<UICanvas>()) return false;
    return true;
}

std::vector<UICanvas*> RootCanvases() {
    std::vector<UICanvas*> out;
    for (UICanvas* c : FindObjectsOfType<UICanvas>())
        if (c->IsActiveAndEnabled() && IsRootCanvas(*c)) out.push_back(c);
    // Higher orders come later and so end up on top. The stable sort keeps canvases of equal order
    // in the sequence they were found.
    std::stable_sort(out.begin(), out.end(),
                     [](UICanvas* a, UICanvas* b) { return a->SortingOrder < b->SortingOrder; });
    return out;
}

void DrawEntries(const std::vector<UIEntry>& entries) {
    // Selectables first write their state onto their graphics, wherever those sit.
    for (const UIEntry& e : entries) {
        if (e.Exit) continue;
        for (UISelectable* s : e.Object->GetComponents<UISelectable>())
            if (s->IsActiveAndEnabled()) s->ApplyLook();
    }
    for (const UIEntry& e : entries) {
        UIDrawContext ctx{e.Screen, e.PixelScale, e.Alpha, e.Interactable};
        auto behaviours = e.Object->GetComponents<UIBehaviour>();
        if (!e.Exit) {
            // The widget with the keyboard focus glows, so Tab shows where it went (a text
            // field shows its caret instead).
            if (UIBehaviour* f = UI::Focused(); f && f->Owner() == e.Object && !f->TakesFocus()) {
                const float g = 7.f * e.PixelScale;
                const Rect r{e.Screen.x - g, e.Screen.y - g, e.Screen.w + 2.f * g,
                             e.Screen.h + 2.f * g};
                UIDraw::SoftShadow(r, std::min(r.w, r.h) * 0.3f, g,
                                   UIDraw::WithAlpha(UIStyle::Current().Highlight, 0.7f * e.Alpha));
            }
            for (UIBehaviour* b : behaviours)
                if (b->IsActiveAndEnabled()) b->DrawUI(ctx);
            // Pushed after the object's own drawing and popped before DrawUIAfterChildren, so only
            // the children are cut. Both sides use the flag recorded at layout, which keeps push
            // and pop paired even if a widget is disabled while drawing.
            if (e.PushesClip) Draw::PushClip(e.Screen);
        } else {
            if (e.PushesClip) Draw::PopClip();
            for (UIBehaviour* b : behaviours)
                if (b->IsActiveAndEnabled()) b->DrawUIAfterChildren(ctx);
        }
    }
}

void DrawWorldCanvas(WorldCanvas& canvas, const CanvasPlacement& placement) {
    const Vector2 size = canvas.Size() * canvas.UnitsPerWorldUnit();
    UIXform x;
    x.Ox = placement.ScreenRect.x;
    // Canvas y points up from the bottom edge while screen y points down, so the origin is the
    // rectangle's top plus its height.
    x.Oy = placement.ScreenRect.y + placement.ScreenRect.h;
    x.Sx = x.Sy = placement.PixelsPerUnit;
    // The canvas may be drawn into a preview camera's picture: clip to what is drawn into.
    Vector2 target = Draw::TargetSize();
    if (target.x <= 0.f || target.y <= 0.f) target = UI::ScreenSize();
    // A local list: Hit searches the dispatch's own entries, so objects of a world canvas do not
    // catch the pointer there.
    std::vector<UIEntry> entries;
    UILayoutPass::Run(*canvas.Owner(), Rect{0.f, 0.f, size.x, size.y}, x,
                      Rect{0.f, 0.f, target.x, target.y}, entries);
    DrawEntries(entries);
}

class UISystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::UI; }
    void BeginFrame() override;
    void DrawUI() override {
        if (!Draw::Active()) return;
        D().Draw();
    }
    void SceneUnloading() override {
        D().Hovered.clear();
        D().Press.Reset();
        D().Drag.Reset();
        D().DragCandidate.Reset();
        D().Modal.Reset();
        // Focus is dropped here without OnBlur, so text input is stopped directly. The test has to
        // come before the reset.
        if (D().Focus) Input::StopTextInput();
        D().Focus.Reset();
        D().Pressing = D().Dragging = false;
        D().Entries.clear();
    }
};
UISystem g_system;

}  // namespace

// ---- layout and raycast ----

void UIEventDispatch::Layout() {
    Entries.clear();
    const Vector2 screen = UI::ScreenSize();
    const Rect clip{0.f, 0.f, screen.x, screen.y};
    for (UICanvas* c : RootCanvases()) {
        const float scale = c->ScaleFor(screen);
        UIXform x;
        x.Ox = 0.f;
        x.Oy = screen.y;
        x.Sx = x.Sy = scale;
        // The root rectangle is the screen in canvas units: 1920 by 1080 pixels at scale 1.5 give
        // 1280 by 720.
        UILayoutPass::Run(*c->Owner(), Rect{0.f, 0.f, screen.x / scale, screen.y / scale}, x, clip,
                          Entries);
    }
}

UIGraphic* UIEventDispatch::Raycast(Vector2 p) {
    Layout();
    return Hit(p);
}

UIGraphic* UIEventDispatch::Hit(Vector2 p) const {
    // Searched backwards because what is drawn last lies on top. Objects whose group lets raycasts
    // through are skipped, and the search goes on to what lies beneath them. Alpha plays no part,
    // so a fully transparent graphic still catches the pointer.
    for (auto it = Entries.rbegin(); it != Entries.rend(); ++it) {
        const UIEntry& e = *it;
        if (e.Exit || !e.BlocksRaycasts) continue;
        if (!e.Clip.Contains(p) || !e.Screen.Contains(p)) continue;
        auto graphics = e.Object->GetComponents<UIGraphic>();
        for (auto g = graphics.rbegin(); g != graphics.rend(); ++g)
            if ((*g)->IsActiveAndEnabled() && (*g)->RaycastTarget) return *g;
    }
    return nullptr;
}

// ---- pointer ----

void UIEventDispatch::UpdateHover(Vector2 p) {
    // The chain is the hit object's widgets and those of all its ancestors, so a panel stays
    // hovered while the pointer is over a button inside it. Exits are sent before enters, and a
    // widget in both the old and new chains gets neither.
    std::vector<UIBehaviour*> chain;
    if (UIGraphic* top = Raycast(p)) {
        for (GameObject* o = top->Owner(); o; o = o->Parent())
            for (UIBehaviour* b : o->GetComponents<UIBehaviour>())
                if (b->IsActiveAndEnabled()) chain.push_back(b);
    }
    for (auto& w : Hovered) {
        UIBehaviour* b = w.Get();
        if (b && std::find(chain.begin(), chain.end(), b) == chain.end()) SetHovered(b, false);
    }
    Hovered.clear();
    for (UIBehaviour* b : chain) {
        SetHovered(b, true);
        Hovered.emplace_back(b);
    }
}

void UIEventDispatch::PointerMove(Vector2 p) {
    // Taken before LastPos is overwritten; afterwards it would be zero.
    const Vector2 delta = p - LastPos;
    LastPos = p;
    UpdateHover(p);
    if (!Pressing) return;
    UIPointerEvent e{p, PressPos, delta};
    // The distance is measured from the press point, so slow movement adds up to a drag as well. A
    // slider handles both press and drag, so it stays pressed while dragged; a button in a scroll
    // view loses its press to the view.
    if (!Dragging && DragCandidate && (p - PressPos).Magnitude() >= UIBehaviour::DRAG_THRESHOLD) {
        Dragging = true;
        Drag = DragCandidate;
        // A drag taken by another widget (a scroll view around a button) cancels the press.
        if (Press.Get() != Drag.Get()) CancelPress();
        if (UIBehaviour* d = Drag.Get()) d->OnBeginDrag(e);
    }
    if (Dragging) {
        if (UIBehaviour* d = Drag.Get(); IsUsable(d)) d->OnDrag(e);
    }
}

void UIEventDispatch::PointerDown(Vector2 p) {
    LastPos = p;
    UpdateHover(p);
    // Hit again after the hover callbacks, which may have changed what lies under the pointer.
    UIGraphic* hit = Raycast(p);
    GameObject* from = hit ? hit->Owner() : nullptr;
    UIBehaviour* focus = FindHandler(from, [](UIBehaviour& b) { return b.TakesFocus(); });
    // Focus moves before the press is delivered, so the old widget's OnBlur runs ahead of the new
    // one's OnPointerDown. Pressing where nothing takes focus clears it.
    if (Focus.Get() != focus) SetFocus(focus);

    Pressing = true;
    Dragging = false;
    PressPos = p;
    UIBehaviour* press = FindHandler(from, [](UIBehaviour& b) { return b.HandlesPress(); });
    Press = press;
    // The nearest handler wins: dragging a slider inside a scroll view moves the slider, not the
    // view.
    DragCandidate = FindHandler(from, [](UIBehaviour& b) { return b.HandlesDrag(); });
    EligibleForClick = press != nullptr;
    if (press) {
        SetPressed(press, true);
        press->OnPointerDown(UIPointerEvent{p, p, {}});
    }
}

void UIEventDispatch::CancelPress() {
    // The widget gets OnPointerUp so that it can end its pressed state, but no click follows.
    if (UIBehaviour* b = Press.Get()) {
        SetPressed(b, false);
        b->OnPointerUp(UIPointerEvent{LastPos, PressPos, {}});
    }
    Press.Reset();
    EligibleForClick = false;
}

void UIEventDispatch::PointerUp(Vector2 p) {
    if (!Pressing) return;
    Pressing = false;
    UIPointerEvent e{p, PressPos, p - LastPos};
    UIBehaviour* press = Press.Get();
    // Reset before the callbacks run, so they already see the dispatch without a press.
    Press.Reset();
    if (press) {
        SetPressed(press, false);
        press->OnPointerUp(e);
        // A click needs the released pointer to be over the same handler, tested on a fresh layout
        // because OnPointerUp may have changed the UI. A widget that dragged itself can still be
        // clicked this way, and its click comes before OnEndDrag.
        UIGraphic* hit = Raycast(p);
        UIBehaviour* under = FindHandler(hit ? hit->Owner() : nullptr,
                                         [](UIBehaviour& b) { return b.HandlesPress(); });
        if (EligibleForClick && under == press && IsUsable(press)) press->OnPointerClick(e);
    }
    if (Dragging) {
        if (UIBehaviour* d = Drag.Get(); IsUsable(d)) d->OnEndDrag(e);
    }
    Dragging = false;
    Drag.Reset();
    DragCandidate.Reset();
    EligibleForClick = false;
}

void UIEventDispatch::Scroll(Vector2 lines, Vector2 p) {
    // Only the nearest scroll handler gets the wheel; an inner view at its end does not pass it to
    // an outer one.
    UIGraphic* hit = Raycast(p);
    if (UIBehaviour* s = FindHandler(hit ? hit->Owner() : nullptr,
                                     [](UIBehaviour& b) { return b.HandlesScroll(); }))
        s->OnScroll(lines);
}

// ---- keyboard ----

void UIEventDispatch::SetFocus(UIBehaviour* b) {
    UIBehaviour* old = Focus.Get();
    if (old == b) return;
    // Stored before the callbacks, so Focused() already names the new widget during OnBlur. If
    // OnBlur moves the focus elsewhere, the test below keeps OnFocus from reaching a widget that
    // no longer has it.
    Focus = b;
    if (old) old->OnBlur();
    if (b && Focus.Get() == b) b->OnFocus();
}

// Whether the pointer could reach the widget: nothing that is not part of it lies over its
// middle. A widget under an input-blocking overlay is out of reach of the keyboard too.
// Laid out first: a field focused in the frame it was made (or moved) is tested where it is
// now, not where the last layout left it.
bool UIEventDispatch::Reachable(UIBehaviour* b) {
    const UIRect* r = b->GetRect();
    if (!r) return false;
    Layout();
    const Rect& s = r->ScreenRect();
    // The hit may be a child's graphic, such as a label, so the walk climbs from it to look for
    // the widget's object. A widget whose middle is scrolled out of its viewport is clipped there
    // and counts as out of reach.
    UIGraphic* top = Hit({s.x + s.w * 0.5f, s.y + s.h * 0.5f});
    for (GameObject* o = top ? top->Owner() : nullptr; o; o = o->Parent())
        if (o == b->Owner()) return true;
    return false;
}

void UIEventDispatch::MoveFocus(bool backward) {
    Layout();
    // Collected completely before Reachable is called, because Reachable lays out again and
    // rebuilds Entries, which would break a loop still running over them.
    std::vector<UISelectable*> candidates;
    for (const UIEntry& e : Entries) {
        if (e.Exit || !e.Interactable) continue;
        for (UISelectable* s : e.Object->GetComponents<UISelectable>())
            if (s->IsActiveAndEnabled() && s->IsInteractable()) candidates.push_back(s);
    }
    std::vector<UISelectable*> order;
    for (UISelectable* s : candidates)
        if (Reachable(s)) order.push_back(s);
    if (order.empty()) return;
    // If nothing is focused, or the focus is not a selectable, the search fails: Tab then starts
    // at the first widget and Shift+Tab at the last.
    auto it = std::find(order.begin(), order.end(), dynamic_cast<UISelectable*>(Focus.Get()));
    std::size_t next = 0;
    if (it != order.end()) {
        const std::size_t i = std::size_t(it - order.begin());
        // Adding the size first keeps the unsigned index from wrapping below zero: with three
        // widgets, going back from 0 gives (0 + 3 - 1) % 3 = 2.
        next = backward ? (i + order.size() - 1) % order.size() : (i + 1) % order.size();
    } else if (backward) {
        next = order.size() - 1;
    }
    SetFocus(order[next]);
}

void UIEventDispatch::KeyDown(Key key, bool ctrl, bool shift) {
    // The modal widget sees each key before the focus does, and a key it does not take goes on as
    // usual.
    if (UIBehaviour* m = Modal.Get(); IsUsable(m) && m->OnKey(key, ctrl, shift)) return;
    UIBehaviour* f = Focus.Get();
    if (f && (!IsUsable(f) || !Reachable(f))) {
        // An overlay came over the focused widget (or it went away): it loses the keyboard.
        SetFocus(nullptr);
        f = nullptr;
    }
    if (f && f->OnKey(key, ctrl, shift)) return;
    if (key == Key::Tab) {
        MoveFocus(shift);
        return;
    }
    if (key == Key::Escape) Escape = true;
    if (key == Key::Enter) Enter = true;
}

void UIEventDispatch::Text(const TextInputEvent& e) {
    UIBehaviour* f = Focus.Get();
    if (!f) return;
    // Checked for each event, since an earlier one in the same frame may have opened an overlay
    // over the field.
    if (!IsUsable(f) || !Reachable(f)) {
        SetFocus(nullptr);
        return;
    }
    f->OnTextInput(e);
}

void UIEventDispatch::Forget(UIBehaviour* b) {
    if (Focus.Get() == b) {
        // Cleared before OnBlur, so the widget no longer counts as focused inside its own
        // callback.
        Focus.Reset();
        b->OnBlur();
    }
    if (Press.Get() == b) {
        SetPressed(b, false);
        Press.Reset();
        EligibleForClick = false;
    }
    if (Drag.Get() == b) {
        // The drag ends without OnEndDrag. The candidate is the same widget and is reset below
        // too, so the button still being held cannot start the drag again.
        Drag.Reset();
        Dragging = false;
    }
    if (DragCandidate.Get() == b) DragCandidate.Reset();
    if (Modal.Get() == b) Modal.Reset();
    if (b->_hovered) SetHovered(b, false);
    // Also sweeps out references whose widget no longer exists.
    std::erase_if(Hovered, [b](const Weak<UIBehaviour>& w) { return !w || w.Get() == b; });
}

void UIEventDispatch::Draw() {
    Layout();
    DrawEntries(Entries);
}

// ---- the frame ----

void UISystem::BeginFrame() {
    UIEventDispatch& d = D();
    d.Escape = d.Enter = false;
    // Input forgets its hooks when tests reset it, so the query is set again every frame.
    Input::SetPointerOverUiQuery([](Vector2 p) { return UI::IsPointerOverUI(p); });

    const Vector2 p = Input::MousePosition();
    // Hover is recomputed when the pointer moves or presses; a widget that slides under a resting
    // pointer is not noticed until then.
    if (p != d.LastPos) d.PointerMove(p);
    if (Input::GetMouseButtonDown(MouseButton::Left)) d.PointerDown(p);
    if (Vector2 w = Input::MouseScrollDelta(); w.x != 0.f || w.y != 0.f) d.Scroll(w, p);

    // Text goes before the keys, so an Enter in the same frame finds the field with that frame's
    // characters already in it.
    for (const TextInputEvent& e : Input::TextEvents()) d.Text(e);
    // A modifier counts from the frame it went down: a quick Ctrl+A can go down and up
    // again between two frames.
    auto held = [](Key a, Key b) {
        return Input::GetKey(a) || Input::GetKey(b) || Input::GetKeyDown(a) || Input::GetKeyDown(b);
    };
    const bool ctrl = held(Key::LeftControl, Key::RightControl);
    const bool shift = held(Key::LeftShift, Key::RightShift);
    // Alt+Enter belongs to the window (full screen), not to the focused widget.
    const bool alt = held(Key::LeftAlt, Key::RightAlt);
    static constexpr Key KEYS[] = {Key::Backspace, Key::Delete,    Key::LeftArrow, Key::RightArrow,
                                   Key::UpArrow,   Key::DownArrow, Key::Home,      Key::End,
                                   Key::Tab,       Key::Enter,     Key::Escape,    Key::A,
                                   Key::C,         Key::V,         Key::Space};
    for (Key k : KEYS) {
        // Letters and Space only matter as shortcuts with Ctrl (or Space on a focused toggle).
        const bool letter = k == Key::A || k == Key::C || k == Key::V;
        if (letter && !ctrl) continue;
        // Without a focused widget Space is not routed to the UI at all.
        if (k == Key::Space && !d.Focus) continue;
        if (k == Key::Enter && alt) continue;
        if (Input::GetKeyRepeated(k)) d.KeyDown(k, ctrl, shift);
    }
    // The release comes last, so a press and release within one frame still arrive as down, then
    // up.
    if (Input::GetMouseButtonUp(MouseButton::Left)) d.PointerUp(p);
}

// ---- UI ----

namespace UI {

void EnsureSystem() {
    // The UI reads the frame's input: the input system takes part (its slot runs first).
    Engine::AddSystem(Input::System());
    // UIRect calls this each time one is enabled, so it runs many times with the same arguments.
    Engine::AddSystem(&g_system);
    WorldCanvas::SetDrawer(&DrawWorldCanvas);
}

EngineSystem* System() {
    return &g_system;
}

Vector2 ScreenSize() {
    // The window's drawable size also in frames that are not drawn (headless runs that draw
    // only captured frames), so the pointer meets the same layout as the pictures.
    if (Window::IsOpen()) {
        const Vector2 s{float(Screen::Width()), float(Screen::Height())};
        // A size of zero falls through to the headless size, so the layout still gets a usable
        // screen.
        if (s.x > 0.f && s.y > 0.f) return s;
    }
    return D().HeadlessSize;
}

void SetHeadlessScreenSize(Vector2 size) {
    D().HeadlessSize = size;
}

void LayoutNow() {
    D().Layout();
}

UIGraphic* RaycastTop(Vector2 p) {
    return D().Raycast(p);
}

bool IsPointerOverUI(Vector2 p) {
    // Each query runs a full layout: the answer fits objects moved earlier in the frame, but
    // calling this in a loop is costly.
    return D().Raycast(p) != nullptr;
}

UIBehaviour* Focused() {
    return D().Focus.Get();
}

void SetFocus(UIBehaviour* widget) {
    D().SetFocus(widget);
}

void ClearFocus() {
    D().SetFocus(nullptr);
}

bool EscapeDown() {
    return D().Escape;
}

bool EnterDown() {
    return D().Enter;
}

void NotifyDisabled(UIBehaviour* widget) {
    D().Forget(widget);
}

GameObject* RootCanvasObject(const GameObject* obj) {
    GameObject* found = nullptr;
    // The walk goes on after a match, so the outermost canvas wins over nested ones.
    for (GameObject* o = const_cast<GameObject*>(obj); o; o = o->Parent())
        if (o->GetComponent<UICanvas>()) found = o;
    return found;
}

void SetEscapeHandler(UIBehaviour* widget) {
    // There is one slot: a later call replaces the earlier widget. Despite the name, the widget is
    // offered every key that KeyDown gets, not just Escape.
    D().Modal = widget;
}

}  // namespace UI

}  // namespace mc
