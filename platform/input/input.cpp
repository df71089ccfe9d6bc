/*
 * Turns queued raw events into per-frame input state and answers the game's questions about it.
 * Events from the pump, the frame feed or a simulation pass through Queue into Pending with a
 * frame stamp, and TakeIn moves the due ones into the one InputState behind S(). Readers compare
 * the stored frame of a change with the current frame, so nothing has to be reset when a frame
 * ends. The key, mouse, axis and text event readers run TakeIn themselves, so whichever comes
 * first, a reading or BeginFrame, does the work.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "platform/input/detail/input_backend.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"

namespace mc {

namespace {

using InputBackend::RawEvent;

constexpr std::int64_t NEVER = -1;

// A key's or a mouse button's state, and the frames of its last changes.
struct Edge {
    // A press and a release taken in during frame 7 leave DownFrame 7, UpFrame 7 and Held false:
    // GetKeyDown and GetKeyUp both hold in that frame, GetKey does not.
    bool Held = false;
    std::int64_t DownFrame = NEVER;
    std::int64_t UpFrame = NEVER;
    std::int64_t RepeatFrame = NEVER;
    // Held from `frame` (a press while held is no new press).
    void Press(std::int64_t frame) {
        // Held must be tested before the next line sets it, or a second key-down event would move
        // DownFrame and count as a new press.
        if (!Held) DownFrame = frame;
        Held = true;
    }
    // Let go at `frame` (a release of what is not held is no release).
    void Release(std::int64_t frame) {
        if (Held) UpFrame = frame;
        Held = false;
    }
};

struct InputState {
    // Both arrays are indexed straight from the event, so a queued key must be below Key::Count
    // and a queued button must be 0, 1 or 2.
    std::array<Edge, std::size_t(Key::Count)> Keys{};
    std::array<Edge, 3> Buttons{};
    Vector2 Mouse;
    std::int64_t MouseMoveFrame = NEVER;
    Vector2 Scroll;
    std::int64_t ScrollFrame = NEVER;
    std::vector<TextInputEvent> Text;
    std::int64_t TextFrame = NEVER;
    bool TextActive = false;
    std::map<std::string, float, std::less<>> Overrides;
    std::vector<RawEvent> Pending;
    std::int64_t TakenFrame = NEVER;
    bool InPump = false;
    Input::PointerOverUiQuery OverUi;
    Input::WorldPointQuery WorldQuery;
    std::function<void()> Feed;
};

InputState& S() {
    static InputState state;
    return state;
}

// Kept outside InputState, so ResetForTests can replace the whole state while the subscribers
// stay.
Event<const TextInputEvent&>& TextEvent() {
    static Event<const TextInputEvent&> e;
    return e;
}

std::int64_t Now() {
    return Time::FrameCount();
}

void Queue(RawEvent e) {
    // TakeIn accepts stamps below the current frame. In frame 8 a pumped event gets 7 and is due
    // at once; one simulated outside the pump gets 8 and waits for frame 9.
    auto& s = S();
    // Events from the pump (and the script feed) belong to the frame being started.
    e.Frame = s.InPump ? Now() - 1 : Now();
    s.Pending.push_back(std::move(e));
    if (!s.InPump) Engine::AddSystem(Input::System());
}

void ReleaseAllHeld(std::int64_t frame) {
    for (Edge& e : S().Keys) e.Release(frame);
    for (Edge& e : S().Buttons) e.Release(frame);
}

void PressOnWorld(Vector2 point) {
    if (Input::IsPointerOverUi(point)) return;
    if (GameObject* hit = Input::PickWorldObject(point)) hit->SendPointerDown();
}

// Takes in the events due by this frame (once per frame; later calls return at once).
void TakeIn() {
    auto& s = S();
    const std::int64_t frame = Now();
    if (s.TakenFrame == frame) return;
    // Set before any event is handled: text subscribers and pressed world objects may read input
    // from inside this function, and that reading must return above instead of starting again.
    s.TakenFrame = frame;
    std::vector<RawEvent> due;
    std::vector<RawEvent> later;
    // Both lists keep the queue order. Because due is a local list, a handler that queues a new
    // event adds to Pending without disturbing the loop below.
    for (RawEvent& e : s.Pending) (e.Frame < frame ? due : later).push_back(std::move(e));
    s.Pending = std::move(later);
    std::vector<Vector2> presses;
    for (RawEvent& e : due) {
        switch (e.Kind) {
            case RawEvent::Type::KeyDown:
                s.Keys[std::size_t(e.K)].Press(frame);
                // A first press also counts as a repeat, so GetKeyRepeated alone is enough for
                // keys such as Backspace in a text field.
                s.Keys[std::size_t(e.K)].RepeatFrame = frame;
                break;
            case RawEvent::Type::KeyRepeat:
                s.Keys[std::size_t(e.K)].RepeatFrame = frame;
                break;
            case RawEvent::Type::KeyUp:
                s.Keys[std::size_t(e.K)].Release(frame);
                break;
            case RawEvent::Type::Move:
                s.Mouse = e.Point;
                s.MouseMoveFrame = frame;
                break;
            case RawEvent::Type::ButtonDown:
                s.Buttons[std::size_t(e.Button)].Press(frame);
                // The position at the moment of the press is kept: a move to (10, 10), a press and
                // a move to (50, 10) in one frame still press at (10, 10).
                if (e.Button == int(MouseButton::Left)) presses.push_back(s.Mouse);
                break;
            case RawEvent::Type::ButtonUp:
                s.Buttons[std::size_t(e.Button)].Release(frame);
                break;
            case RawEvent::Type::Scroll:
                if (s.ScrollFrame != frame) s.Scroll = {};
                s.Scroll = s.Scroll + e.Point;
                s.ScrollFrame = frame;
                break;
            case RawEvent::Type::Text:
            case RawEvent::Type::Compose: {
                if (s.TextFrame != frame) s.Text.clear();
                s.TextFrame = frame;
                TextInputEvent t;
                t.Type = e.Kind == RawEvent::Type::Text ? TextInputEvent::Kind::Commit
                                                        : TextInputEvent::Kind::Composition;
                t.Text = std::move(e.Text);
                t.Cursor = e.Cursor;
                t.SelectionLength = e.Selection;
                s.Text.push_back(t);
                TextEvent().Raise(t);
                break;
            }
        }
    }
    // Presses go to the world after every position of this frame is known.
    for (Vector2 p : presses) PressOnWorld(p);
}

class InputSystem : public EngineSystem {
  public:
    SystemSlot Slot() const override { return SystemSlot::Input; }
    void BeginFrame() override {
        auto& s = S();
        // The feed runs with InPump still set, so its events are stamped like the pump's and
        // TakeIn handles them in this same frame. The feed must not read input: that would run
        // TakeIn early, and events queued after it would wait for the next frame.
        s.InPump = true;
        InputBackend::Pump();
        if (s.Feed) s.Feed();
        s.InPump = false;
        TakeIn();
    }
};
InputSystem g_system;

}  // namespace

// ---- reading ----

namespace {
// The range tests rely on Key listing A to Z and Alpha0 to Alpha9 as unbroken runs; keep other
// keys out of them.
bool IsTypingKey(Key key) {
    return (key >= Key::A && key <= Key::Z) || (key >= Key::Alpha0 && key <= Key::Alpha9) ||
           key == Key::Space;
}
// A key's or a button's state as of this frame (its events taken in first).
const Edge& KeyEdge(Key key) {
    TakeIn();
    return S().Keys[std::size_t(key)];
}
const Edge& ButtonEdge(MouseButton b) {
    TakeIn();
    return S().Buttons[std::size_t(b)];
}
}  // namespace

float Input::GetAxisRaw(std::string_view name) {
    TakeIn();
    auto& s = S();
    // An override wins before the name is checked, so it also works for other axis names and while
    // a text field is active.
    if (auto it = s.Overrides.find(name); it != s.Overrides.end()) return it->second;
    // While a text field has the keyboard, letters and arrows edit the text: only the
    // game controller still walks the character.
    auto held = [&](Key k) { return !s.TextActive && s.Keys[std::size_t(k)].Held ? 1.f : 0.f; };
    // Each side counts once however many of its keys are held: D with the right arrow gives 1, and
    // A with D gives 1 - 1 = 0.
    auto keys = [&](Key negA, Key negB, Key posA, Key posB) {
        return std::max(held(posA), held(posB)) - std::max(held(negA), held(negB));
    };
    float v = 0.f;
    float pad = 0.f;
    if (name == "Horizontal") {
        v = keys(Key::LeftArrow, Key::A, Key::RightArrow, Key::D);
        pad = InputBackend::PadAxis(false);
    } else if (name == "Vertical") {
        v = keys(Key::DownArrow, Key::S, Key::UpArrow, Key::W);
        // Up is positive for the stick too.
        pad = InputBackend::PadAxis(true);
    } else {
        return 0.f;
    }
    // Keys win over the controller; keys that cancel out give 0 and so let the controller's value
    // through.
    return v != 0.f ? v : pad;
}

bool Input::GetKey(Key key) {
    return KeyEdge(key).Held;
}
bool Input::GetKeyDown(Key key) {
    const Edge& e = KeyEdge(key);
    // Keys that type text belong to the text field while it has the keyboard, so typing a
    // name with a space in it does not also start a camp song.
    if (S().TextActive && IsTypingKey(key)) return false;
    return e.DownFrame == Now();
}
bool Input::GetKeyUp(Key key) {
    return KeyEdge(key).UpFrame == Now();
}
bool Input::GetKeyRepeated(Key key) {
    return KeyEdge(key).RepeatFrame == Now();
}
bool Input::AnyKeyDown() {
    TakeIn();
    for (const Edge& e : S().Keys)
        if (e.DownFrame == Now()) return true;
    return false;
}

Vector2 Input::MousePosition() {
    TakeIn();
    return S().Mouse;
}
bool Input::GetMouseButton(MouseButton b) {
    return ButtonEdge(b).Held;
}
bool Input::GetMouseButtonDown(MouseButton b) {
    return ButtonEdge(b).DownFrame == Now();
}
bool Input::GetMouseButtonUp(MouseButton b) {
    return ButtonEdge(b).UpFrame == Now();
}
Vector2 Input::MouseScrollDelta() {
    TakeIn();
    return S().ScrollFrame == Now() ? S().Scroll : Vector2{};
}

int Input::TouchCount() {
    return GetMouseButton(MouseButton::Left) ? 1 : 0;
}

Touch Input::GetTouch(int index) {
    if (index != 0 || TouchCount() == 0) return {};
    const auto& s = S();
    Touch t;
    t.FingerId = 0;
    t.Position = s.Mouse;
    // Began is tested first, so a press and a move in the same frame give Began, not Moved.
    t.Phase = s.Buttons[0].DownFrame == Now() ? TouchPhase::Began
              : s.MouseMoveFrame == Now()     ? TouchPhase::Moved
                                              : TouchPhase::Stationary;
    return t;
}

// ---- text ----

void Input::StartTextInput(const Rect& caret) {
    S().TextActive = true;
    InputBackend::StartTextInput(caret);
}

void Input::StopTextInput() {
    S().TextActive = false;
    InputBackend::StopTextInput();
}

bool Input::IsTextInputActive() {
    return S().TextActive;
}

const std::vector<TextInputEvent>& Input::TextEvents() {
    static const std::vector<TextInputEvent> none;
    TakeIn();
    // Text may still hold an older frame's events, so the frame is compared first. The returned
    // list is the shared one and changes when later text is taken in; copy it to keep it.
    return S().TextFrame == Now() ? S().Text : none;
}

Event<const TextInputEvent&>& Input::OnTextInput() {
    return TextEvent();
}

// ---- hooks ----

void Input::SetPointerOverUiQuery(PointerOverUiQuery query) {
    S().OverUi = std::move(query);
}

const Input::PointerOverUiQuery& Input::GetPointerOverUiQuery() {
    return S().OverUi;
}

const Input::WorldPointQuery& Input::GetWorldPointQuery() {
    return S().WorldQuery;
}

bool Input::IsPointerOverUi(Vector2 p) {
    return S().OverUi && S().OverUi(p);
}

void Input::SetWorldPointQuery(WorldPointQuery query) {
    S().WorldQuery = std::move(query);
}

GameObject* Input::PickWorldObject(Vector2 screenPoint) {
    Camera* cam = Camera::Main();
    if (!cam) return nullptr;
    const Vector2 world = cam->ScreenToWorldPoint(screenPoint).XY();
    std::vector<GameObject*> hits;
    if (S().WorldQuery) {
        hits = S().WorldQuery(world);
    } else {
        for (SpriteRenderer* r : FindObjectsOfType<SpriteRenderer>()) {
            if (r->IsActiveAndEnabled() && r->GetSprite() && r->WorldBounds().Contains(world))
                hits.push_back(r->Owner());
        }
    }
    if (hits.empty()) return nullptr;
    const std::vector<Component*> order = DrawOrder::Items();
    GameObject* best = nullptr;
    // Starts below -1 so that a hit of rank -1 can still win. The comparison below is strict:
    // among equal ranks the first hit stays.
    int bestRank = -2;
    for (GameObject* h : hits) {
        if (!h || !h->ActiveInHierarchy() || h->IsDestroyed()) continue;
        const int rank = DrawOrder::RankOf(*h, order);
        if (rank > bestRank) {
            best = h;
            bestRank = rank;
        }
    }
    return best;
}

void InputBackend::Push(RawEvent e) {
    Queue(std::move(e));
}

void InputBackend::ReleaseAllHeld() {
    // The mc:: is needed, since inside this function the plain name finds
    // InputBackend::ReleaseAllHeld first. The release changes the state at once and does not go
    // through Pending.
    mc::ReleaseAllHeld(Now());
}

EngineSystem* Input::System() {
    return &g_system;
}

void Input::SetFrameFeed(std::function<void()> feed) {
    S().Feed = std::move(feed);
}

// ---- simulation ----

void Input::SimulateKeyDown(Key key) {
    RawEvent e;
    e.Kind = RawEvent::Type::KeyDown;
    e.K = key;
    Queue(std::move(e));
}
void Input::SimulateKeyUp(Key key) {
    RawEvent e;
    e.Kind = RawEvent::Type::KeyUp;
    e.K = key;
    Queue(std::move(e));
}
void Input::SimulatePointerMove(Vector2 p) {
    RawEvent e;
    e.Kind = RawEvent::Type::Move;
    e.Point = p;
    Queue(std::move(e));
}
void Input::SimulatePointerDown(MouseButton b) {
    RawEvent e;
    e.Kind = RawEvent::Type::ButtonDown;
    e.Button = int(b);
    Queue(std::move(e));
}
void Input::SimulatePointerUp(MouseButton b) {
    RawEvent e;
    e.Kind = RawEvent::Type::ButtonUp;
    e.Button = int(b);
    Queue(std::move(e));
}
void Input::SimulateScroll(Vector2 delta) {
    RawEvent e;
    e.Kind = RawEvent::Type::Scroll;
    e.Point = delta;
    Queue(std::move(e));
}
void Input::SimulateText(std::string text) {
    RawEvent e;
    e.Kind = RawEvent::Type::Text;
    e.Text = std::move(text);
    Queue(std::move(e));
}
void Input::SimulateComposition(std::string text, int cursor) {
    RawEvent e;
    e.Kind = RawEvent::Type::Compose;
    e.Text = std::move(text);
    e.Cursor = cursor;
    Queue(std::move(e));
}

void Input::SetAxisForTests(std::string_view name, float value) {
    S().Overrides[std::string(name)] = Clamp(value, -1.f, 1.f);
}

void Input::ClearAxisOverride(std::string_view name) {
    auto& o = S().Overrides;
    if (auto it = o.find(name); it != o.end()) o.erase(it);
}

void Input::ResetForTests() {
    // The hooks are moved out first because the assignment below wipes them too. TakenFrame goes
    // back to NEVER, so the next reading runs TakeIn again even within the same frame.
    auto overUi = std::move(S().OverUi);
    auto worldQuery = std::move(S().WorldQuery);
    S() = InputState{};
    S().OverUi = std::move(overUi);
    S().WorldQuery = std::move(worldQuery);
}

}  // namespace mc
