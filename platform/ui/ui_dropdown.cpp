#include "platform/ui/ui_dropdown.h"

#include <algorithm>

#include "platform/render/render.h"
#include "platform/render/text.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_draw.h"
#include "platform/ui/ui_factory.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_theme.h"

namespace mc {

namespace {

// The open list's backdrop: a press outside the list closes it.
class DropdownBlocker : public UIBehaviour {
  public:
    Weak<UIDropdown> Owner_;
    bool HandlesPress() const override { return true; }
    void OnPointerDown(const UIPointerEvent&) override {
        if (UIDropdown* d = Owner_.Get()) d->Hide();
    }
};

}  // namespace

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

bool UIDropdown::Set(int index, bool notify) {
    index = _options.empty() ? 0 : std::clamp(index, 0, int(_options.size()) - 1);
    if (index == _value) return false;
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
    if (_expanded || !IsActiveAndEnabled() || !IsInteractable()) return;
    GameObject* root = UI::RootCanvasObject(Owner());
    auto* canvas = root ? root->GetComponent<UICanvas>() : nullptr;
    if (!canvas) return;
    UI::LayoutNow();
    const Vector2 screen = UI::ScreenSize();
    const float scale = canvas->ScaleFor(screen);
    const Rect field = GetRect()->ScreenRect();

    UIImage* blocker = UI::CreateBlocker("Dropdown List", root);
    blocker->Owner()->AddComponent<DropdownBlocker>()->Owner_ = this;
    _list = blocker->Owner();
    _expanded = true;

    const int rows = std::max(1, std::min(int(_options.size()), MaxVisibleItems));
    const float pad = 14.f;
    const float height = float(rows) * (ItemHeight + 6.f) + 2.f * pad;
    const float width = field.w / scale;
    // Below the field when it fits, else above it; canvas units, y up from the bottom.
    const float below = (screen.y - (field.y + field.h)) / scale;
    const float above = (screen.y - field.y) / scale;
    const bool down = below - height - 8.f >= 0.f || above + height + 8.f > screen.y / scale;
    UIImage* panel = UI::CreatePanel("List", blocker->Owner(), PanelStyle::Plain);
    panel->CornerRadius = Theme::RADIUS_FIELD;
    panel->GetRect()->Place({0.f, 0.f}, {0.f, down ? 1.f : 0.f}, {width, height},
                            {field.x / scale, down ? below - 8.f : above + 8.f});

    UIScrollView* scroll = UI::CreateScrollView("Scroll", panel->Owner(), 6.f);
    scroll->GetRect()->Stretch(pad * 0.5f, pad, pad * 0.5f, pad);
    scroll->Content->Owner()->GetComponent<UIVerticalLayout>()->Pad = {6.f, 14.f, 0.f, 0.f};
    for (std::size_t i = 0; i < _options.size(); ++i) {
        UIButton* item = UI::CreateButton("Item " + std::to_string(i), scroll->Content->Owner(),
                                          _options[i], ButtonStyle::Soft);
        item->GetRect()->SizeDelta = {width, ItemHeight};
        if (UIText* label = UI::ButtonLabel(item)) {
            label->Alignment = TextAlignment::MiddleLeft;
            label->FontSize = FontSize;
            label->Bold = int(i) == _value;
        }
        auto* bg = item->Owner()->GetComponent<UIImage>();
        bg->Color = int(i) == _value ? Theme::Hex(0xF9DDB0) : Theme::PAPER;
        const int index = int(i);
        item->OnClick.Subscribe([this, index] { Choose(index); }).Release();
    }
    _highlight = _value;
    // Open with the chosen option in view.
    const float rowsTotal = float(_options.size()) * (ItemHeight + 6.f);
    const float range = rowsTotal - (height - 2.f * pad);
    if (range > 0.f) {
        const float offset =
            std::clamp(float(_value) * (ItemHeight + 6.f) - (height * 0.5f), 0.f, range);
        scroll->SetVerticalNormalizedPosition(1.f - offset / range);
    }
    UI::SetEscapeHandler(this);
}

void UIDropdown::Hide() {
    if (!_expanded) return;
    _expanded = false;
    if (GameObject* list = _list.Get()) {
        // Gone from the pointer and the drawing at once; destroyed at the end of the frame.
        list->SetActive(false);
        GameObject::Destroy(list);
    }
    _list.Reset();
    UI::SetEscapeHandler(nullptr);
}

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
    for (int i = 0; i < int(items.size()); ++i) {
        auto* bg = items[std::size_t(i)]->Owner()->GetComponent<UIImage>();
        bg->Color = i == _highlight ? Theme::Hex(0xF9DDB0) : Theme::PAPER;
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
    UIDraw::Piece("Dropdown", r, ctx.PixelScale, tint, Theme::PAPER_DEEP);
    const float ps = ctx.PixelScale;
    const Rect textArea{r.x + 28.f * ps, r.y, std::max(0.f, r.w - 108.f * ps), r.h};
    TextStyle style;
    style.PixelSize = std::max(1, int(FontSize * ps + 0.5f));
    style.Tint = UIDraw::Multiply(Theme::INK, tint);
    style.Alignment = TextAlignment::MiddleLeft;
    style.Wrap = false;
    Draw::PushClip(textArea);
    Text::Draw(CaptionText(), textArea, style);
    Draw::PopClip();
}

}  // namespace mc
