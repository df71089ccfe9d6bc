/*
 * Builds a scene that shows the widgets side by side and logs what happens to them, with every
 * line starting "gallery: ". RegisterGalleryScene hands BuildGallery to the scene manager;
 * BuildGallery creates the object tree in code and stores pointers to the widgets in a GalleryView
 * on the main canvas. GalleryView::Start subscribes to those widgets, binds the animation events
 * and starts the endless tweens and the income coroutine, so the pointers must be set before it
 * runs. Update polls for the rest: the screen size, the opened list, the name field's focus and
 * the escape key.
 */
#include "scenes/gallery.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/animation/tween.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "screens/ui_factory.h"
#include "world/player.h"
#include "world/player_animator.h"

namespace mc {

namespace {

// The caption "Name · 名字 (16)" and the starting count "0 / 16" in BuildGallery spell this number
// out, so change them together with it.
constexpr int NAME_LENGTH_LIMIT = 16;

// Sprite serves as the cell's object name, as part of the path "Sprites/Animals/<Sprite>_Icon" and
// as the text of the "cell=" log line. Name is the text shown under the picture.
struct Kind {
    const char* Sprite;
    const char* Name;
};
// The order here is the order of the cells. BuildGallery adds one cell per row and the click
// handler in Start looks the row up by the cell's index, so cells must not be skipped or sorted on
// their own.
constexpr Kind KINDS[] = {
    {"Chick", "小鸡"},   {"Duck", "鸭子"},    {"Rabbit", "兔子"},   {"Frog", "青蛙"},
    {"Cat", "猫"},       {"Dog", "狗"},       {"Pig", "猪"},        {"Sheep", "绵羊"},
    {"Cow", "奶牛"},     {"Goat", "山羊"},    {"Hedgehog", "刺猬"}, {"Fox", "狐狸"},
    {"Owl", "猫头鹰"},   {"Raccoon", "浣熊"}, {"Reindeer", "驯鹿"}, {"Bear", "熊"},
    {"Penguin", "企鹅"}, {"Panda", "熊猫"},   {"Horse", "马"},      {"Elephant", "大象"},
};

void Note(const std::string& what) {
    Log::Info("gallery: " + what);
}

// The buffer is ample for the short values formatted here, such as "0.50" or "50"; snprintf would
// cut a longer result rather than run past the end.
std::string Fixed(float v, int decimals) {
    char buf[32] = {};
    std::snprintf(buf, sizeof buf, "%.*f", decimals, double(v));
    return buf;
}

// Gives "x y w h", each rounded by itself to the nearest whole number: 10.4, 20.6, 99.5, 40
// becomes "10 21 100 40".
std::string RectText(const Rect& r) {
    return std::to_string(std::lround(r.x)) + " " + std::to_string(std::lround(r.y)) + " " +
           std::to_string(std::lround(r.w)) + " " + std::to_string(std::lround(r.h));
}

// ---- clips, built once ----

// A toast slides in, stays, fades, and its clip's last event destroys it.
std::shared_ptr<const AnimatorController> ToastController() {
    // Filled on the first call and shared by the toasts after that; it is const, so one toast
    // cannot change the clip of another.
    static std::shared_ptr<const AnimatorController> c = [] {
        auto clip = std::make_shared<AnimationClip>("ToastShow", 2.4f);
        clip->KeyAlpha(0.f, 0.f).KeyAlpha(0.25f, 1.f).KeyAlpha(1.9f, 1.f).KeyAlpha(2.4f, 0.f);
        clip->KeyPosition(0.f, {0.f, 40.f}, "", KeyInterp::Smooth).KeyPosition(0.3f, {0.f, 0.f});
        // The name must match the one bound in ShowToast. The event sits at the clip's full
        // length, where alpha has reached 0, so the toast does not vanish while it can still be
        // seen.
        clip->AddEvent(2.4f, "DestroyToast");
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Show", clip);
        return ctrl;
    }();
    return c;
}

// An income label rises and fades; its last event returns it to the pool.
std::shared_ptr<const AnimatorController> IncomeController() {
    static std::shared_ptr<const AnimatorController> c = [] {
        auto clip = std::make_shared<AnimationClip>("Income", 1.2f);
        // Keys Y alone, because PlayIncome gives each label its own X; keying the whole position
        // would pull the labels into one column.
        clip->Key(AnimChannel::PositionY, 0.f, 0.f, "", KeyInterp::Smooth)
            .Key(AnimChannel::PositionY, 1.2f, 64.f);
        clip->KeyAlpha(0.f, 1.f).KeyAlpha(0.7f, 1.f).KeyAlpha(1.2f, 0.f);
        clip->KeyScale(0.f, 0.6f, "", KeyInterp::Smooth).KeyScale(0.2f, 1.f);
        clip->AddEvent(1.2f, "BackTrans");
        auto ctrl = std::make_shared<AnimatorController>();
        ctrl->AddState("Rise", clip);
        return ctrl;
    }();
    return c;
}

// ---- the screen's behaviour ----

class GalleryView : public Component {
  public:
    // Set by the builder.
    UIInputField* Name = nullptr;
    UIText* NameCount = nullptr;
    UISlider* Volume = nullptr;
    UIText* VolumeLabel = nullptr;
    UIToggle* FullScreen = nullptr;
    UIDropdown* Resolution = nullptr;
    UIDropdown* Language = nullptr;
    UIButton* Adopt = nullptr;
    UIToggle* ShowAdopt = nullptr;
    UIButton* ToastButton = nullptr;
    UIButton* BlockButton = nullptr;
    UIImage* Blocker = nullptr;
    GameObject* Toasts = nullptr;
    UIImage* Level = nullptr;
    Animator* Runner = nullptr;
    UIToggle* RunToggle = nullptr;
    UISlider* RunSpeed = nullptr;
    UIText* Steps = nullptr;
    UIText* Gold = nullptr;
    // Parent of the income labels. An inactive child is a free one.
    GameObject* IncomePool = nullptr;
    std::vector<UIButton*> Cells;
    std::vector<UIButton*> Plain;  // buttons that only report their click

    void Start() override;
    void Update() override;

  private:
    void StartPulse();
    void ShowToast(const std::string& text);
    void PlayIncome(int amount);
    Routine Co_Income();
    Routine Co_Block();
    void LogRects();
    // Shows frame `frame` of the runner's cycle `prefix` and moves on to the next; the other
    // cycle starts over.
    void ShowRunnerFrame(const char* prefix, int& frame, int frames);

    // Holds the subscriptions for as long as the view lives; many of the handlers capture `this`.
    std::vector<Subscription> _subs;
    Tween _pulse;
    Tween _level;
    int _steps = 0;
    // This and _idleFrame hold the frame to show next, not the one on screen.
    int _runFrame = 0;
    int _idleFrame = 0;
    // Equal to the "12,340" BuildGallery writes into the wallet, so the first income of 150 moves
    // the display to 12,490 without a jump.
    long long _gold = 12340;
    // Starts at 0 x 0, so the first real screen size counts as a change and gets logged.
    Vector2 _loggedScreen{};
    // Set once the open list's items have been logged and cleared when the list closes.
    bool _itemsLogged = false;
    bool _nameFocused = false;
};

// Replaces the runner's picture with a path such as "SpriteLibraries/Player_Default/Run_0", made
// of the folder, the prefix and the frame number.
void GalleryView::ShowRunnerFrame(const char* prefix, int& frame, int frames) {
    auto* image = Runner->Owner()->GetComponent<UIImage>();
    image->SetAnimatedSprite("SpriteLibraries/Player_Default/" + std::string(prefix) +
                             std::to_string(frame));
    // Wraps after the last frame: with a count of 8, frame 7 is followed by 0. The next statement
    // tells the two cycles apart by address, so `frame` has to be _runFrame or _idleFrame itself;
    // a copy would reset the wrong counter.
    frame = (frame + 1) % frames;
    (&frame == &_runFrame ? _idleFrame : _runFrame) = 0;
}

void GalleryView::Start() {
    Name->SetCharacterLimit(NAME_LENGTH_LIMIT);
    _subs.push_back(Name->OnValueChanged.Subscribe([this](const std::string& v) {
        Note("name=" + v);
        // Counts code points, not bytes: "小鸡" takes 6 bytes in UTF-8 but shows as "2 / 16".
        NameCount->Text =
            std::to_string(Utf8::CodePointCount(v)) + " / " + std::to_string(NAME_LENGTH_LIMIT);
    }));
    // A value of 0.5 is logged as "slider=0.50" and shown as "50%".
    _subs.push_back(Volume->OnValueChanged.Subscribe([this](float v) {
        Note("slider=" + Fixed(v, 2));
        VolumeLabel->Text = Fixed(v * 100.f, 0) + "%";
    }));
    // This toggle and the two dropdowns below report the choice and do nothing else; no display
    // mode, size or language changes here.
    _subs.push_back(FullScreen->OnValueChanged.Subscribe(
        [](bool on) { Note(std::string("toggle=") + (on ? "on" : "off")); }));
    _subs.push_back(Resolution->OnValueChanged.Subscribe([this](int i) {
        Note("dropdown=" + std::to_string(i) + " " + Resolution->CaptionText());
    }));
    _subs.push_back(Language->OnValueChanged.Subscribe(
        [this](int i) { Note("language=" + std::to_string(i) + " " + Language->CaptionText()); }));
    _subs.push_back(ShowAdopt->OnValueChanged.Subscribe([this](bool on) {
        // Hiding the button kills its pulse; showing it again starts a new one.
        Adopt->Owner()->SetActive(on);
        if (on) StartPulse();
    }));
    _subs.push_back(Adopt->OnClick.Subscribe([this] {
        Note("click=Adopt");
        ShowToast("Adopted a duck! · 领养了一只鸭子！");
    }));
    _subs.push_back(ToastButton->OnClick.Subscribe([this] {
        Note("click=Toast");
        ShowToast("Costume changed · 已更改服装");
    }));
    _subs.push_back(BlockButton->OnClick.Subscribe([this] {
        Note("click=Block");
        StartCoroutine(Co_Block());
    }));
    for (UIButton* b : Plain) {
        // Copied into the handler, so a click needs nothing from the loop variable.
        const std::string name = b->Owner()->Name();
        _subs.push_back(b->OnClick.Subscribe([name] { Note("click=" + name); }));
    }
    for (std::size_t i = 0; i < Cells.size(); ++i) {
        // `i` is captured by value, as the loop is long over when a click arrives. The handler
        // sets the frame of every cell, on for the clicked one and off for the others, so one cell
        // at most is selected and clicking it again keeps it so. Each cell needs a child named
        // "SelectFrame", which BuildGallery gives it.
        _subs.push_back(Cells[i]->OnClick.Subscribe([this, i] {
            for (std::size_t k = 0; k < Cells.size(); ++k)
                Cells[k]->Owner()->Find("SelectFrame")->SetActive(k == i);
            Note(std::string("cell=") + KINDS[i].Sprite);
        }));
    }
    _subs.push_back(
        RunToggle->OnValueChanged.Subscribe([this](bool on) { Runner->SetBool("isRun", on); }));
    // Maps the slider's 0 to 1 onto a speed of 0.4 to 2.0.
    _subs.push_back(RunSpeed->OnValueChanged.Subscribe(
        [this](float v) { Runner->SetFloat("runSpeed", 0.4f + 1.6f * v); }));
    // The player's clips key no pictures: their events show the frames, each cycle from its
    // first frame.
    Runner->BindEvent("RunNext",
                      [this] { ShowRunnerFrame("Run_", _runFrame, Player::RUN_FRAMES); });
    Runner->BindEvent("IdleNext",
                      [this] { ShowRunnerFrame("Idle_", _idleFrame, Player::IDLE_FRAMES); });
    // Despite the event's name no sound is played here; the event raises the step counter.
    Runner->BindEvent("PlayStepSound", [this] {
        ++_steps;
        Steps->Text = "Steps · 步数  " + std::to_string(_steps);
    });

    // The builder switches ShowAdopt on without notifying, so the handler above does not start the
    // first pulse.
    StartPulse();
    // The level bar breathes like a microphone meter.
    _level = Tweens::FloatTo(
                 0.05f, 0.95f, 1.3f, [this](float v) { Level->FillAmount = v; }, Level->Owner())
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo);
    StartCoroutine(Co_Income());
}

void GalleryView::StartPulse() {
    _pulse.Kill();
    Adopt->Owner()->SetLocalScale(Vector3::One());
    // 0.5 s up and 0.5 s back, so one beat takes a second.
    _pulse = Tweens::ScaleTo(Adopt->Owner(), {1.1f, 1.1f, 1.1f}, 0.5f)
                 .SetEase(Ease::InOutSine)
                 .SetLoops(-1, LoopType::Yoyo)
                 .SetLink(Adopt->Owner());
}

void GalleryView::ShowToast(const std::string& text) {
    // A slot holds the toast's place in a column under the top edge (newest lowest); the
    // toast's clip slides it inside its slot, and the clip's last event destroys the slot.
    UIRect* slot = UI::CreateRect("ToastSlot", Toasts);
    // The child count already includes this slot, so the first toast goes to -40 and a second one
    // to -180. A step of 140 for slots 128 high leaves a gap of 12.
    slot->Place({0.5f, 1.f}, {0.5f, 1.f}, {820.f, 128.f},
                {0.f, -40.f - 140.f * float(Toasts->ChildCount() - 1)});
    UIImage* toast = UI::CreatePanel("Toast", slot->Owner(), PanelStyle::Bark);
    toast->SetSpritePath("UI/Toast");
    // Together with the canvas group below, which covers the label too, this lets the pointer
    // through to the widgets under a toast.
    toast->RaycastTarget = false;
    toast->GetRect()->Stretch();
    toast->Owner()->AddComponent<UICanvasGroup>()->BlocksRaycasts = false;
    UIText* label =
        UI::CreateText("Message", toast->Owner(), text, Theme::FONT_BODY, Theme::CREAM_TEXT);
    label->GetRect()->Stretch(56.f, 18.f, 56.f, 12.f);
    label->ShrinkToFit = true;
    label->Wrap = false;
    auto* anim = toast->Owner()->AddComponent<Animator>();
    anim->SetController(ToastController());
    // The slot is destroyed, not just the toast inside it: an empty slot left behind would still
    // be counted by ChildCount and push later toasts down.
    GameObject* go = slot->Owner();
    anim->BindEvent("DestroyToast", [go] { GameObject::Destroy(go); });
}

// Reuses a free label from the pool and creates one when there is none. A label lives for 1.2 s
// and Co_Income calls this every 0.9 s, so the pool settles at about two labels.
void GalleryView::PlayIncome(int amount) {
    GameObject* label = nullptr;
    // Keeps the first inactive child. A null result means that the pool is empty or all its labels
    // are still rising.
    for (GameObject* c : IncomePool->Children())
        if (!c->ActiveSelf()) label = label ? label : c;
    if (!label) {
        UIText* t = UI::CreateText("Income", IncomePool, "", Theme::FONT_HEADING, Theme::SAGE_DEEP);
        t->Bold = true;
        t->Outline = Theme::PAPER;
        t->GetRect()->Place({0.5f, 0.5f}, {260.f, 60.f});
        auto* anim = t->Owner()->AddComponent<Animator>();
        anim->SetController(IncomeController());
        GameObject* go = t->Owner();
        // Switching the label off is what returns it to the pool, since the search above looks for
        // inactive children.
        anim->BindEvent("BackTrans", [go] {
            go->SetActive(false);
            go->GetComponent<UIRect>()->AnchoredPosition = {};
        });
        label = go;
        // A new label starts switched off, so it passes through the same steps as a reused one,
        // including the change from inactive to active.
        label->SetActive(false);
    }
    label->GetComponent<UIText>()->Text = "+" + std::to_string(amount);
    // Scatters the labels sideways from -30 to 29, the same way each time for the same amount.
    // 1200 * 37 = 44400 leaves 0 and lands at -30; 75 * 37 = 2775 leaves 15 and lands at -15; 150
    // and 30 both land at 0.
    label->GetComponent<UIRect>()->AnchoredPosition = {float((amount * 37) % 60 - 30), 0.f};
    // Comes last, once the text and the place are set, so the label does not appear with its
    // previous amount.
    label->SetActive(true);
}

// Runs without end, paying the four amounts in turn. The array and the total so far survive each
// wait: locals live in the coroutine's frame and _gold in the view.
Routine GalleryView::Co_Income() {
    const int incomes[] = {150, 30, 1200, 75};
    for (int i = 0;; ++i) {
        co_await WaitForSeconds(0.9f);
        const int amount = incomes[i % 4];
        _gold += amount;
        std::string digits = std::to_string(_gold), grouped;
        for (std::size_t k = 0; k < digits.size(); ++k) {
            // A comma goes in front of a digit when the digits from there to the end are a
            // multiple of three: in 12490 that is at k = 2, giving "12,490". The test k > 0
            // prevents a leading comma in a number such as 123456. This works for numbers without
            // a minus sign, and the gold here only grows.
            if (k > 0 && (digits.size() - k) % 3 == 0) grouped += ',';
            grouped += digits[k];
        }
        Gold->Text = grouped;
        PlayIncome(amount);
    }
}

Routine GalleryView::Co_Block() {
    Blocker->Owner()->SetActive(true);
    // Counted in real time, so the block still ends after two seconds when game time is slowed or
    // stopped.
    co_await WaitForSecondsRealtime(2.f);
    Blocker->Owner()->SetActive(false);
}

// The layout is brought up to date first, because rows placed by a layout group have no final
// rectangle before that. "ready" is written last: whoever waits for that line in the log already
// has the rectangles. The whole set is written again after a change of screen size.
void GalleryView::LogRects() {
    UI::LayoutNow();
    Note("rect name " + RectText(Name->GetRect()->ScreenRect()));
    Note("rect slider " + RectText(Volume->GetRect()->ScreenRect()));
    Note("rect dropdown " + RectText(Resolution->GetRect()->ScreenRect()));
    Note("rect toggle " + RectText(FullScreen->GetRect()->ScreenRect()));
    Note("rect toast " + RectText(ToastButton->GetRect()->ScreenRect()));
    Note("ready");
}

void GalleryView::Update() {
    // Once the first frame has been drawn the window's size is known.
    const Vector2 screen = UI::ScreenSize();
    // Compared with the size logged last, so the rectangles are written once per size and not on
    // every frame.
    if (Time::FrameCount() >= 2 && (screen.x != _loggedScreen.x || screen.y != _loggedScreen.y)) {
        _loggedScreen = screen;
        LogRects();
    }
    // The items can be measured only while the list is open. The flag limits this to one set of
    // lines per opening.
    if (Resolution->IsExpanded() && !_itemsLogged) {
        UI::LayoutNow();
        auto items = Resolution->ItemButtons();
        for (std::size_t i = 0; i < items.size(); ++i)
            Note("item " + std::to_string(i) + " " + RectText(items[i]->GetRect()->ScreenRect()));
        _itemsLogged = true;
    }
    if (!Resolution->IsExpanded()) _itemsLogged = false;
    // Compared with the state seen last, so the log gets one line per change of focus.
    if (Name->IsFocused() != _nameFocused) {
        _nameFocused = Name->IsFocused();
        Note(_nameFocused ? "name focused" : "name left");
    }
    if (UI::EscapeDown()) Note("escape");
}

// ---- building the screen ----

// A row of a panel's column: an empty rectangle of this height that its widget sits in.
GameObject* Row(GameObject* column, float height, const char* name = "Row") {
    UIRect* r = UI::CreateRect(name, column);
    // The width of 10 is a placeholder: the column's layout controls the width of its children,
    // and the height is what counts. Caption does the same.
    r->Place({0.5f, 0.5f}, {10.f, height});
    return r->Owner();
}

UIText* Caption(GameObject* column, const std::string& text) {
    UIText* t = UI::CreateText("Caption", column, text, Theme::FONT_SMALL, Theme::INK_SOFT);
    t->Alignment = TextAlignment::LowerLeft;
    t->Wrap = false;
    t->GetRect()->SizeDelta = {10.f, 36.f};
    return t;
}

// A paper panel with a heading and a column for its rows.
GameObject* Panel(GameObject* parent, const std::string& heading, float x) {
    // `x` is the distance of the panel's centre from the middle of the canvas. Panels 590 wide at
    // -620, 0 and 620 leave 30 between neighbours. The book panel repeats this size by hand
    // because it holds a scroll view instead of a column.
    UIImage* panel = UI::CreatePanel(heading, parent, PanelStyle::Paper);
    panel->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {590.f, 720.f}, {x, -140.f});
    UIText* title = UI::CreateText("Heading", panel->Owner(), heading, Theme::FONT_HEADING);
    title->Bold = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {520.f, 64.f}, {0.f, -34.f});
    UIRect* column = UI::CreateRect("Column", panel->Owner());
    // The margin of 110 clears the heading, which ends 34 + 64 = 98 below the panel's top. The
    // rows are left with an area of 502 by 566.
    column->Stretch(44.f, 44.f, 44.f, 110.f);
    auto* layout = column->Owner()->AddComponent<UIVerticalLayout>();
    layout->Spacing = 12.f;
    layout->ControlChildWidth = true;
    return column->Owner();
}

void BuildGallery() {
    UI::EnsureSystem();
    GameObject* canvas = UI::CreateCanvas("Canvas");
    // Attached while its widget pointers are still null; the code below fills them in. This relies
    // on Start running after the build is finished.
    auto* view = canvas->AddComponent<GalleryView>();

    UIImage* back = UI::CreateImage("Background", canvas, Theme::UiSprite("MenuBackground"));
    back->PreserveAspect = false;
    // The background and the veil cover the whole canvas, so neither may take the pointer.
    back->RaycastTarget = false;
    back->GetRect()->Stretch();
    // Without the picture the background is a plain paper colour.
    if (!back->Sprite) back->Color = Theme::PAPER_DEEP;
    UIImage* veil = UI::CreateImage("Veil", canvas, nullptr, Theme::Hex(0xFFF6E6, 0.35f));
    veil->RaycastTarget = false;
    veil->GetRect()->Stretch();

    UIText* title =
        UI::CreateText("Title", canvas, "Meadow Choir  ·  widget gallery  ·  小组件一览",
                       Theme::FONT_TITLE, Theme::INK);
    title->Bold = true;
    title->Outline = Theme::PAPER;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {1700.f, 90.f}, {0.f, -30.f});

    // Buttons.
    GameObject* buttons = Panel(canvas, "Buttons · 按钮", -620.f);
    // The row is taller than the button to leave room for the pulse: 96 * 1.1 = 105.6 still fits
    // into 116.
    view->Adopt = UI::CreateButton("Adopt", Row(buttons, 116.f), "Adopt · 领养");
    view->Adopt->GetRect()->Place({0.5f, 0.5f}, {330.f, 96.f});
    GameObject* pair = Row(buttons, 90.f, "Pair");
    UIButton* sold = UI::CreateButton("SoldOut", pair, "Sold out · 售罄");
    // One button hangs on the row's left edge and the other on its right. Two widths of 240 in a
    // row of 502 leave 22 between them.
    sold->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {240.f, 90.f}, {});
    sold->Interactable = false;
    UIButton* details = UI::CreateButton("Details", pair, "Details · 详情", ButtonStyle::Soft);
    details->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {240.f, 80.f}, {});
    view->Plain = {sold, details};
    GameObject* icons = Row(buttons, 112.f, "Icons");
    auto* iconRow = icons->AddComponent<UIHorizontalLayout>();
    iconRow->Spacing = 22.f;
    iconRow->ChildAlignment = TextAlignment::MiddleCenter;
    // The icon's name becomes the object's name, and so the text of its log line, for example
    // "click=Icon_Book". Four buttons of 104 with three gaps of 22 take 482 of the row's 502.
    for (const char* icon : {"Icon_Book", "Icon_Costume", "Icon_Settings", "Icon_Gift"}) {
        UIButton* b = UI::CreateButton(icon, icons, icon, ButtonStyle::Round);
        b->GetRect()->SizeDelta = {104.f, 104.f};
        view->Plain.push_back(b);
    }
    view->ShowAdopt = UI::CreateToggle("ShowAdopt", Row(buttons, 64.f), "Show adopt · 显示领养");
    view->ShowAdopt->GetRect()->Stretch();
    view->ShowAdopt->SetIsOnWithoutNotify(true);
    GameObject* actions = Row(buttons, 90.f, "Actions");
    view->ToastButton = UI::CreateButton("Toast", actions, "Toast · 提示");
    view->ToastButton->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {240.f, 90.f}, {});
    view->BlockButton = UI::CreateButton("Block", actions, "Block 2 s · 屏蔽", ButtonStyle::Soft);
    view->BlockButton->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {240.f, 80.f}, {});

    // Settings-like controls: a caption on the left of each control. The caption column is
    // wide enough for the longest caption, so all of them keep the same size.
    GameObject* settings = Panel(canvas, "Settings · 设置", 0.f);
    constexpr float CAPTION_WIDTH = 214.f;
    // Returns the slot to the right of the caption, not the row, so a control stretched into it
    // cannot cover the caption. The slot is 502 - 214 - 12 = 276 wide.
    auto labelled = [&](const std::string& caption, float height) {
        GameObject* row = Row(settings, height);
        UIText* t = UI::CreateText("Caption", row, caption, Theme::FONT_SMALL, Theme::INK_SOFT);
        t->Alignment = TextAlignment::MiddleLeft;
        t->ShrinkToFit = true;
        t->Wrap = false;
        t->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {CAPTION_WIDTH, height}, {});
        UIRect* slot = UI::CreateRect("Slot", row);
        slot->Stretch(CAPTION_WIDTH + 12.f, 0.f, 0.f, 0.f);
        return slot->Owner();
    };
    // The eight rows of this column are 468 high, and with seven gaps of 12 they take 552 of the
    // 566 available. Another row needs a taller panel or smaller rows.
    Caption(settings, "Name · 名字 (16)");
    view->Name = UI::CreateInputField("Name", Row(settings, 88.f), "Type a name · 输入名字");
    view->Name->GetRect()->Stretch();
    view->NameCount =
        UI::CreateText("Count", Row(settings, 28.f), "0 / 16", Theme::FONT_SMALL, Theme::INK_SOFT);
    view->NameCount->Alignment = TextAlignment::MiddleRight;
    view->NameCount->GetRect()->Stretch();
    GameObject* volumeRow = labelled("Volume · 音量", 60.f);
    view->Volume = UI::CreateSlider("Volume", volumeRow);
    // The 96 kept free on the right holds the percentage text, which is 90 wide.
    view->Volume->GetRect()->Stretch(0.f, 2.f, 96.f, 2.f);
    // Set without notifying, so the label's starting text "50%" has to agree with it by hand.
    view->Volume->SetValueWithoutNotify(0.5f);
    view->VolumeLabel = UI::CreateText("Percent", volumeRow, "50%", Theme::FONT_BODY);
    view->VolumeLabel->Alignment = TextAlignment::MiddleRight;
    view->VolumeLabel->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {90.f, 56.f}, {});
    view->FullScreen = UI::CreateToggle("FullScreen", Row(settings, 64.f), "Full screen · 全屏");
    view->FullScreen->GetRect()->Stretch();
    view->Resolution = UI::CreateDropdown("Resolution", labelled("Size · 分辨率", 76.f));
    view->Resolution->GetRect()->Stretch();
    view->Resolution->ClearOptions();
    view->Resolution->AddOptions({"1280 x 720", "1600 x 900", "1920 x 1080", "2560 x 1440"});
    // Counted from 0, so this picks "1920 x 1080".
    view->Resolution->SetValueWithoutNotify(2);
    view->Language = UI::CreateDropdown("Language", labelled("Language · 语言", 76.f));
    view->Language->GetRect()->Stretch();
    view->Language->AddOptions({"English", "简体中文"});
    view->Level = UI::CreateLevelBar("Level", labelled("Level · 音量条", 40.f));
    // Stretches the parent of the returned image, not the image itself, whose FillAmount is what
    // Start animates.
    view->Level->Owner()->Parent()->GetComponent<UIRect>()->Stretch();

    // The collection book: a scrolling grid of cells.
    UIImage* book = UI::CreatePanel("Book · 图鉴", canvas, PanelStyle::Paper);
    book->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {590.f, 720.f}, {620.f, -140.f});
    UIText* bookTitle =
        UI::CreateText("Heading", book->Owner(), "Book · 图鉴", Theme::FONT_HEADING);
    bookTitle->Bold = true;
    bookTitle->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {520.f, 64.f}, {0.f, -34.f});
    UIScrollView* scroll = UI::CreateScrollView("Cells", book->Owner());
    scroll->GetRect()->Stretch(30.f, 40.f, 26.f, 110.f);
    GameObject* content = scroll->Content->Owner();
    // The content object comes with a vertical layout. It is switched off so that it does not
    // compete with the grid over where the cells go.
    content->GetComponent<UIVerticalLayout>()->SetEnabled(false);
    auto* grid = content->AddComponent<UIGridLayout>();
    // Three cells and two gaps take 3 * 160 + 2 * 14 = 508 of the view's 534. The 20 kinds make 7
    // rows, 7 * 186 + 6 * 14 = 1386 high before padding, against a view of 570, so the content has
    // to scroll.
    grid->CellSize = {160.f, 186.f};
    grid->Columns = 3;
    grid->Spacing = 14.f;
    grid->FitContent = true;
    grid->ChildAlignment = TextAlignment::UpperCenter;
    grid->Pad = {0.f, 18.f, 6.f, 6.f};
    for (const Kind& k : KINDS) {
        UIButton* cell = UI::CreateButton(k.Sprite, content, "", ButtonStyle::Soft);
        // The cell gets its own picture and name below, so the button's built-in label is removed.
        GameObject::Destroy(cell->Owner()->Find("Label"));
        UIImage* frame =
            UI::CreateImage("SelectFrame", cell->Owner(), Theme::UiSprite("SelectFrame"));
        frame->SetSpritePath("UI/SelectFrame");
        frame->BorderScale = 0.6f;
        frame->RaycastTarget = false;
        // Negative margins let the frame stand out 6 beyond the cell on each side, which stays
        // within the 14 between cells.
        frame->GetRect()->Stretch(-6.f, -6.f, -6.f, -6.f);
        // Hidden until a click selects the cell. Start finds the frame by its name, so the name
        // has to match there.
        frame->Owner()->SetActive(false);
        UIImage* icon =
            UI::CreateImage("Icon", cell->Owner(),
                            Sprites::Load(std::string("Sprites/Animals/") + k.Sprite + "_Icon"));
        icon->RaycastTarget = false;
        icon->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {124.f, 124.f}, {0.f, -8.f});
        UIText* name = UI::CreateText("Name", cell->Owner(), k.Name, Theme::FONT_SMALL);
        name->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {150.f, 44.f}, {0.f, 8.f});
        view->Cells.push_back(cell);
    }

    // The bottom strip: the player's walk and the wallet with its income labels.
    UIImage* strip = UI::CreatePanel("Strip", canvas, PanelStyle::Plain);
    strip->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {1830.f, 180.f}, {0.f, 26.f});
    UIImage* runner = UI::CreateImage("Runner", strip->Owner(),
                                      Sprites::Load("SpriteLibraries/Player_Default/Run_0"));
    runner->RaycastTarget = false;
    runner->GetRect()->Place({0.f, 0.f}, {0.5f, 0.f}, {118.f, 168.f}, {110.f, 6.f});
    view->Runner = runner->Owner()->AddComponent<Animator>();
    view->Runner->SetController(MakePlayerAnimatorController());
    // Has to agree with the toggle below, which is switched on without notifying and therefore
    // does not pass its state to the animator.
    view->Runner->SetBool("isRun", true);
    view->RunToggle = UI::CreateToggle("Run", strip->Owner(), "Walk · 走");
    view->RunToggle->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {300.f, 64.f}, {220.f, 30.f});
    view->RunToggle->SetIsOnWithoutNotify(true);
    view->RunSpeed = UI::CreateSlider("RunSpeed", strip->Owner());
    view->RunSpeed->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {300.f, 48.f}, {220.f, -40.f});
    // The point where the mapping in Start gives normal speed: 0.4 + 1.6 * 0.375 = 1.0. The
    // handler is not called, so "runSpeed" keeps the controller's own value until the slider is
    // moved.
    view->RunSpeed->SetValueWithoutNotify(0.375f);
    view->Steps = UI::CreateText("Steps", strip->Owner(), "Steps · 步数  0", Theme::FONT_BODY);
    view->Steps->Alignment = TextAlignment::MiddleLeft;
    view->Steps->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {360.f, 60.f}, {560.f, 0.f});

    UIImage* wallet = UI::CreatePanel("Wallet", strip->Owner(), PanelStyle::Plain);
    wallet->Color = Theme::PAPER_DEEP;
    wallet->Shadow = false;
    wallet->CornerRadius = 48.f;
    wallet->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {420.f, 96.f}, {-40.f, 0.f});
    UIImage* coin = UI::CreateImage("Coin", wallet->Owner(), Theme::UiSprite("Icon_Gold"));
    coin->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {84.f, 84.f}, {12.f, 0.f});
    view->Gold = UI::CreateText("Gold", wallet->Owner(), "12,340", Theme::FONT_HEADING);
    view->Gold->Bold = true;
    view->Gold->Alignment = TextAlignment::MiddleRight;
    view->Gold->GetRect()->Stretch(110.f, 0.f, 34.f, 0.f);
    UIRect* pool = UI::CreateRect("IncomePool", wallet->Owner());
    // Puts the pool's lower edge 34 below the wallet's top edge, so the labels rise up and out of
    // the wallet.
    pool->Place({0.5f, 1.f}, {0.5f, 0.f}, {260.f, 60.f}, {40.f, -34.f});
    view->IncomePool = pool->Owner();

    // Over everything: the input blocker and the toasts.
    GameObject* overlay = UI::CreateCanvas("Overlay", 5);
    view->Blocker = UI::CreateBlocker("UIBlock", overlay, Theme::DIM);
    UIImage* note = UI::CreatePanel("Note", view->Blocker->Owner(), PanelStyle::Paper);
    note->GetRect()->Place({0.5f, 0.5f}, {760.f, 200.f});
    UI::CreateText("Text", note->Owner(), "Input blocked · 输入已屏蔽", Theme::FONT_HEADING)
        ->GetRect()
        ->Stretch(40.f, 20.f, 40.f, 10.f);
    // Hidden, not removed: Co_Block switches this same object on and off.
    view->Blocker->Owner()->SetActive(false);
    // Order 10 against the overlay's 5 keeps toasts visible above the dimmed screen while input is
    // blocked.
    view->Toasts = UI::CreateRect("Toasts", UI::CreateCanvas("Toasts", 10))->Owner();
}

}  // namespace

// Passes on the builder without calling it. "gallery" is also the name the --scene option lists
// for this scene.
void RegisterGalleryScene(int buildIndex) {
    SceneManager::Register(buildIndex, "gallery", BuildGallery);
}

}  // namespace mc
