/*
 * Runs a choice field whose list is built anew under the root canvas each time it opens. Show
 * makes a clear backdrop and, on it, a panel, a scroll view and one button per option; a click or
 * Enter ends in Choose, which closes the list and then sets the value. _list refers to the
 * backdrop, so Hide removes the whole tree through it. _expanded tells whether that tree is in
 * use, _highlight is the keyboard's row, and _value changes only when an option is set or the
 * options are cleared.
 */
#include "platform/ui/ui_dropdown.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/render/text.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_style.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"

namespace mc {

namespace {

// The open list's backdrop: a press outside the list closes it.
class DropdownBlocker : public UIBehaviour {
  public:
    // The backdrop hangs under the root canvas, not under the dropdown, so the dropdown may be
    // gone first; the press then does nothing.
    Weak<UIDropdown> Owner_;
    bool HandlesPress() const override { return true; }
    void OnPointerDown(const UIPointerEvent&) override {
        if (UIDropdown* d = Owner_.Get()) d->Hide();
    }
};

// The list's pieces, in the widgets' own look.
GameObject* MakeUIObject(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->AddComponent<UIRect>();
    return go;
}

// Pointer events are found through graphics, so the backdrop needs an image although its colour is
// clear.
UIImage* MakeBlocker(GameObject* parent) {
    auto* img = MakeUIObject("Dropdown List", parent)->AddComponent<UIImage>();
    img->Color = Color::Clear();
    img->GetRect()->Stretch();
    return img;
}

UIImage* MakeListPanel(GameObject* parent) {
    auto* img = MakeUIObject("List", parent)->AddComponent<UIImage>();
    img->Color = UIStyle::Current().Surface;
    img->CornerRadius = UIStyle::Current().FieldRadius;
    img->Shadow = true;
    return img;
}

UIScrollView* MakeListScroll(GameObject* parent) {
    GameObject* go = MakeUIObject("Scroll", parent);
    // The viewport catches the wheel and drags between the rows.
    go->AddComponent<UIImage>()->Color = Color::Clear();
    auto* view = go->AddComponent<UIScrollView>();
    GameObject* content = MakeUIObject("Content", go);
    auto* column = content->AddComponent<UIVerticalLayout>();
    // Show repeats this spacing as ItemHeight + 6 in its height and scroll sums, so the two must
    // change together.
    column->Spacing = 6.f;
    column->ControlChildWidth = true;
    column->FitContent = true;
    column->Pad = {6.f, 14.f, 0.f, 0.f};
    view->Content = content->GetComponent<UIRect>();
    return view;
}

// Show looks up the child by the name "Label" and the image on the row's own object, and
// HandleListKey recolours that image; keep both where they are.
UIButton* MakeListItem(std::string name, GameObject* parent, std::string text, float fontSize) {
    GameObject* go = MakeUIObject(std::move(name), parent);
    auto* bg = go->AddComponent<UIImage>();
    auto* button = go->AddComponent<UIButton>();
    button->TargetGraphic = bg;
    bg->CornerRadius = UIStyle::Current().FieldRadius;
    auto* label = MakeUIObject("Label", go)->AddComponent<UIText>();
    label->Text = std::move(text);
    label->FontSize = fontSize;
    label->Color = UIStyle::Current().Ink;
    label->Alignment = TextAlignment::MiddleLeft;
    label->ShrinkToFit = true;
    label->Wrap = false;
    label->GetRect()->Stretch(28.f, 10.f, 28.f, 4.f);
    return button;
}

}  // namespace

// Raises no event. After a refill, choosing option 0 raises none either, because the value is
// already 0.
void UIDropdown::ClearOptions() {
    _options.clear();
    _value = 0;
}

void UIDropdown::AddOptions(const std::vector<std::string>& options) {
    _options.insert(_options.end(), options.begin(), options.end());
}

void UIDropdown::AddOption(std::string option) {
    _options.push_back(std::move(option));
}

// Clamps before comparing: with 3 options, 7 becomes 2, and if 2 is already set the call returns
// false without an event.
bool UIDropdown::Set(int index, bool notify) {
    index = _options.empty() ? 0 : std::clamp(index, 0, int(_options.size()) - 1);
    if (index == _value) return false;
    // Stored before the event, so a handler that reads the dropdown sees the new value.
    _value = index;
    if (notify) OnValueChanged.Raise(_value);
    return true;
}

void UIDropdown::SetValue(int index) {
    Set(index, true);
}

void UIDropdown::SetValueWithoutNotify(int index) {
    Set(index, false);
}

std::string UIDropdown::CaptionText() const {
    // With no options the value is still 0, which this check turns into an empty caption.
    if (_value < 0 || _value >= int(_options.size())) return {};
    return _options[std::size_t(_value)];
}

std::vector<UIButton*> UIDropdown::ItemButtons() const {
    std::vector<UIButton*> out;
    GameObject* list = _list.Get();
    if (!list || !_expanded) return out;
    for (UIButton* b : list->GetComponentsInChildren<UIButton>()) out.push_back(b);
    return out;
}

void UIDropdown::Show() {
    // Returning when already open keeps a second backdrop from replacing the one _list refers to.
    if (_expanded || !IsActiveAndEnabled() || !IsInteractable()) return;
    GameObject* root = UI::RootCanvasObject(Owner());
    auto* canvas = root ? root->GetComponent<UICanvas>() : nullptr;
    if (!canvas) return;
    // The field's rectangle, read below, places the list, so the layout must be up to date first.
    UI::LayoutNow();
    const Vector2 screen = UI::ScreenSize();
    const float scale = canvas->ScaleFor(screen);
    const Rect field = GetRect()->ScreenRect();

    UIImage* blocker = MakeBlocker(root);
    blocker->Owner()->AddComponent<DropdownBlocker>()->Owner_ = this;
    _list = blocker->Owner();
    _expanded = true;

    // At least one row, so a dropdown without options opens a panel of visible height.
    const int rows = std::max(1, std::min(int(_options.size()), MaxVisibleItems));
    const float pad = 14.f;
    // With ItemHeight 50 and 4 visible rows: 4 x 56 + 28 = 252.
    const float height = float(rows) * (ItemHeight + 6.f) + 2.f * pad;
    const float width = field.w / scale;
    // Below the field when it fits, else above it; canvas units, y up from the bottom.
    const float below = (screen.y - (field.y + field.h)) / scale;
    const float above = (screen.y - field.y) / scale;
    // Opens downwards also when neither side has room. On a 1080-high screen at scale 1, a field
    // at y = 900 and 60 high has below = 120 and above = 180; a list of 252 does not fit below,
    // but 180 + 260 stays under 1080, so it opens upwards.
    const bool down = below - height - 8.f >= 0.f || above + height + 8.f > screen.y / scale;
    UIImage* panel = MakeListPanel(blocker->Owner());
    panel->GetRect()->Place({0.f, 0.f}, {0.f, down ? 1.f : 0.f}, {width, height},
                            {field.x / scale, down ? below - 8.f : above + 8.f});

    UIScrollView* scroll = MakeListScroll(panel->Owner());
    scroll->GetRect()->Stretch(pad * 0.5f, pad, pad * 0.5f, pad);
    for (std::size_t i = 0; i < _options.size(); ++i) {
        UIButton* item = MakeListItem("Item " + std::to_string(i), scroll->Content->Owner(),
                                      _options[i], FontSize);
        item->GetRect()->SizeDelta = {width, ItemHeight};
        item->Owner()->Find("Label")->GetComponent<UIText>()->Bold = int(i) == _value;
        auto* bg = item->Owner()->GetComponent<UIImage>();
        bg->Color = int(i) == _value ? UIStyle::Current().Chosen : UIStyle::Current().Surface;
        const int index = int(i);
        // The row holds a plain pointer to the dropdown. OnDisable and OnDestroy therefore both
        // call Hide, which deactivates the rows so that their Click refuses.
        item->OnClick.Subscribe([this, index] { Choose(index); }).Release();
    }
    _highlight = _value;
    // Open with the chosen option in view.
    const float rowsTotal = float(_options.size()) * (ItemHeight + 6.f);
    const float range = rowsTotal - (height - 2.f * pad);
    // When all rows fit there is nothing to scroll, and the division by range is skipped. Position
    // 1 is the top: with ItemHeight 50, 10 options, 4 visible and option 5 chosen, range is 336,
    // offset is 280 - 126 = 154, and the position is about 0.54.
    if (range > 0.f) {
        const float offset =
            std::clamp(float(_value) * (ItemHeight + 6.f) - (height * 0.5f), 0.f, range);
        scroll->SetVerticalNormalizedPosition(1.f - offset / range);
    }
    UI::SetEscapeHandler(this);
}

void UIDropdown::Hide() {
    if (!_expanded) return;
    // Cleared first, so a nested call to Hide returns at once.
    _expanded = false;
    if (GameObject* list = _list.Get()) {
        // Gone from the pointer and the drawing at once; destroyed at the end of the frame.
        list->SetActive(false);
        // Choose gets here from inside a row's own OnClick, so that button must live on until its
        // event has returned.
        GameObject::Destroy(list);
    }
    _list.Reset();
    UI::SetEscapeHandler(nullptr);
}

// Closes first, so a change handler finds the list gone. Choosing the current option only closes
// it.
void UIDropdown::Choose(int index) {
    Hide();
    Set(index, true);
}

void UIDropdown::OnPointerClick(const UIPointerEvent&) {
    if (!IsInteractable()) return;
    if (_expanded) {
        Hide();
    } else {
        Show();
    }
}

bool UIDropdown::HandleListKey(Key key) {
    if (!_expanded) return false;
    const int n = int(_options.size());
    switch (key) {
        case Key::Escape:
            Hide();
            return true;
        case Key::UpArrow:
            // The highlight stops at both ends instead of wrapping round.
            _highlight = std::max(0, _highlight - 1);
            break;
        case Key::DownArrow:
            _highlight = std::min(std::max(0, n - 1), _highlight + 1);
            break;
        case Key::Enter:
            if (n > 0) {
                Choose(_highlight);
            } else {
                Hide();
            }
            return true;
        default:
            return true;  // the open list holds the keyboard
    }
    // Show the highlight on the rows.
    auto items = ItemButtons();
    // Only the background follows the highlight; the bold label stays on the row that was chosen
    // when the list opened.
    for (int i = 0; i < int(items.size()); ++i) {
        auto* bg = items[std::size_t(i)]->Owner()->GetComponent<UIImage>();
        bg->Color = i == _highlight ? UIStyle::Current().Chosen : UIStyle::Current().Surface;
    }
    return true;
}

bool UIDropdown::OnKey(Key key, bool, bool) {
    if (_expanded) return HandleListKey(key);
    if (key == Key::Enter && IsInteractable()) {
        Show();
        return true;
    }
    return false;
}

// The list is not a child of the dropdown, so it would stay on screen if it were not hidden here.
void UIDropdown::OnDisable() {
    UISelectable::OnDisable();
    Hide();
}

void UIDropdown::OnDestroy() {
    Hide();
}

void UIDropdown::DrawUI(const UIDrawContext& ctx) {
    if (!Draw::Active()) return;
    const Rect& r = ctx.ScreenRect;
    const Color tint = UIDraw::WithAlpha(StateTint(), ctx.Alpha);
    UIDraw::Piece("Dropdown", r, ctx.PixelScale, tint, UIStyle::Current().Well);
    const float ps = ctx.PixelScale;
    // Leaves 28 canvas units on the left, like the row labels, and 80 on the right: a field 300
    // wide at scale 1 has text from 28 to 220.
    const Rect textArea{r.x + 28.f * ps, r.y, std::max(0.f, r.w - 108.f * ps), r.h};
    TextStyle style;
    // Rounds to the nearest pixel, and at least 1: size 28 at scale 2/3 gives 19.
    style.PixelSize = std::max(1, int(FontSize * ps + 0.5f));
    style.Tint = UIDraw::Multiply(UIStyle::Current().Ink, tint);
    style.Alignment = TextAlignment::MiddleLeft;
    style.Wrap = false;
    Draw::PushClip(textArea);
    Text::Draw(CaptionText(), textArea, style);
    Draw::PopClip();
}

}  // namespace mc
