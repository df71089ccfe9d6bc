#include "voice/animal_canvas.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "core/animal.h"
#include "platform/animation/animator.h"
#include "platform/render/text.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"

namespace mc {

void AnimalCanvas::SetReferences(UIText* nameText, UIText* incomeText, Animator* animator,
                                 WorldCanvas* nameCanvas) {
    _nameText = nameText;
    _incomeText = incomeText;
    _animator = animator;
    _nameCanvas = nameCanvas;
    if (incomeText) _incomeStart = incomeText->GetRect()->AnchoredPosition;
}

void AnimalCanvas::Init(Animal& animal) {
    Log::Info("动物UI预制体初始化");
    _animal = &animal;
    // The callback uses this object, so the subscription is held in a member and dropped in
    // Release.
    _nameSubscription =
        animal.OnNameChanged.Subscribe([this](const std::string& name) { UpdateNameText(name); });
    // The loader gives names back before the figures are made, so the label starts with the
    // animal's current name rather than empty.
    UpdateNameText(animal.Name());
    UpdateIncomeText();
}

void AnimalCanvas::Release() {
    _nameSubscription.Reset();
    // The texts keep their last content; UpdateIncomeText does nothing from here on.
    _animal = nullptr;
}

void AnimalCanvas::UpdateNameText(const std::string& name) {
    _name = name;
    ShowName();
}

void AnimalCanvas::ShowName() {
    if (_nameText == nullptr) return;
    if (_layout.NameRoom <= 0.f) {
        _nameText->Text = _name;
        return;
    }
    _nameText->Text = FitName(_name, _nameText->FontSize, _nameText->MinFontSize, _nameText->Bold,
                              _layout.NameRoom);
}

namespace {

// Length in bytes of the UTF-8 sequence that starts with `lead` (a stray byte counts as one).
std::size_t SequenceLength(unsigned char lead) {
    if (lead >= 0xF0) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC0) return 2;
    return 1;
}

// Text at the size it is laid out with at one pixel per canvas unit.
float WidthOf(const std::string& text, float fontSize, bool bold) {
    return Text::Measure(text, UIText::ScaledPixelSize(fontSize, 1.f), 0.f, bold).x;
}

constexpr const char* ELLIPSIS = "\xE2\x80\xA6";  // …

// The dots that end a name cut short: the font draws "…" in the middle of the line, as
// Chinese and Japanese want it after their characters; after letters the dots sit on the
// line ("...").
std::string EllipsisAfter(const std::string& kept) {
    std::size_t lead = kept.size();
    while (lead > 0 && (static_cast<unsigned char>(kept[lead - 1]) & 0xC0) == 0x80) --lead;
    if (lead == 0) return ELLIPSIS;
    const auto* p = reinterpret_cast<const unsigned char*>(kept.data()) + lead - 1;
    std::uint32_t cp = p[0];
    if (cp >= 0xF0 && kept.size() - (lead - 1) >= 4) {
        cp = ((cp & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
    } else if (cp >= 0xE0 && kept.size() - (lead - 1) >= 3) {
        cp = ((cp & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
    } else if (cp >= 0xC0 && kept.size() - (lead - 1) >= 2) {
        cp = ((cp & 0x1Fu) << 6) | (p[1] & 0x3Fu);
    }
    // CJK radicals, kana, ideographs, Hangul and the full-width forms, and the ideographs
    // beyond the first plane.
    const bool wide = (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                      (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
                      cp >= 0x20000;
    return wide ? ELLIPSIS : "...";
}

}  // namespace

std::string AnimalCanvas::FitName(const std::string& name, float fontSize, float minFontSize,
                                  bool bold, float room) {
    const float smallest = std::min(fontSize, minFontSize);
    // A little short of the room: at other pixel sizes the letters come out a hair wider.
    const float fits = room - 2.f;
    if (name.empty() || WidthOf(name, smallest, bold) <= fits) return name;
    // The first characters, as many as fit with the dots after them.
    std::vector<std::size_t> ends;
    for (std::size_t i = 0; i < name.size();) {
        i = std::min(name.size(), i + SequenceLength(static_cast<unsigned char>(name[i])));
        ends.push_back(i);
    }
    const auto cut = [&](std::size_t k) {  // the first k characters and their dots
        std::string kept = k == 0 ? std::string() : name.substr(0, ends[k - 1]);
        // A cut never ends in a space: "Long Name..." rather than "Long ...".
        while (!kept.empty() && kept.back() == ' ') kept.pop_back();
        return kept + EllipsisAfter(kept);
    };
    std::size_t lo = 0, hi = ends.size();
    while (lo < hi) {
        const std::size_t mid = (lo + hi + 1) / 2;
        if (WidthOf(cut(mid), smallest, bold) <= fits) {
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    return cut(lo);
}

void AnimalCanvas::KeepRest() {
    if (_restKept) return;
    _restKept = true;
    _restPosition = Owner()->LocalPosition();
    if (_nameText) {
        _restNameSize = _nameText->GetRect()->SizeDelta;
        _restNameMinFont = _nameText->MinFontSize;
    }
    if (_incomeText) {
        _restIncomeSize = _incomeText->GetRect()->SizeDelta;
        _restIncomeShrinks = _incomeText->ShrinkToFit;
    }
}

void AnimalCanvas::SetLayout(const LabelLayout& layout) {
    if (layout == _layout && _restKept) return;
    KeepRest();
    _layout = layout;
    const float perUnit = _nameCanvas ? _nameCanvas->UnitsPerWorldUnit() : 100.f;
    Owner()->SetLocalPosition(
        {_restPosition.x, _restPosition.y + layout.NameLift / perUnit, _restPosition.z});
    if (_nameText) {
        UIRect* rect = _nameText->GetRect();
        rect->SizeDelta = {layout.NameRoom > 0.f ? layout.NameRoom : _restNameSize.x,
                           _restNameSize.y};
        _nameText->MinFontSize =
            layout.NameMinFontSize > 0.f ? layout.NameMinFontSize : _restNameMinFont;
    }
    if (_incomeRow) _incomeRow->AnchoredPosition = {0.f, layout.IncomeLift};
    if (_incomeText) {
        _incomeText->GetRect()->SizeDelta = {
            layout.IncomeRoom > 0.f ? layout.IncomeRoom : _restIncomeSize.x, _restIncomeSize.y};
        _incomeText->ShrinkToFit = layout.IncomeRoom > 0.f || _restIncomeShrinks;
    }
    ShowName();
}

namespace {

// The letters of `text` laid out in `box` (canvas units, x, y = bottom-left), centred, at
// the size the text takes there, with the outline; then drawn at `scale` about `pivot`.
Rect LettersIn(const UIText& text, const Rect& box, Vector2 pivot, float scale) {
    const int px = text.FittedPixelSize(1.f, box.w, box.h);
    const Vector2 letters =
        text.Text.empty() ? Vector2{0.f, box.h} : Text::Measure(text.Text, px, 0.f, text.Bold);
    const float rim = text.Text.empty() ? 0.f : std::max(1.f, float(px) / 16.f);
    const float w = letters.x + 2.f * rim;
    const float h = std::max(letters.y, box.h) + 2.f * rim;
    const Rect r{box.x + (box.w - w) * 0.5f, box.y + (box.h - h) * 0.5f, w, h};
    const float ox = box.x + box.w * pivot.x, oy = box.y + box.h * pivot.y;
    return {ox + (r.x - ox) * scale, oy + (r.y - oy) * scale, r.w * scale, r.h * scale};
}

// A point-anchored rectangle placed at `position` in a parent of `parent` size.
Rect Placed(const UIRect& rect, Vector2 parent, Vector2 position) {
    const Vector2 box = rect.SizeDelta;
    return {parent.x * rect.AnchorMin.x + position.x - rect.Pivot.x * box.x,
            parent.y * rect.AnchorMin.y + position.y - rect.Pivot.y * box.y, box.x, box.y};
}

}  // namespace

Rect AnimalCanvas::IncomeWorldRect(float scale, float lift) const {
    if (_incomeText == nullptr || _nameCanvas == nullptr) return {};
    const float perUnit = _nameCanvas->UnitsPerWorldUnit();
    const Vector3 at = Owner()->Position();
    const Vector2 size = _nameCanvas->Size();
    const float left = at.x + _nameCanvas->Offset().x - size.x * 0.5f;
    const float bottom = at.y + _nameCanvas->Offset().y - size.y * 0.5f;
    const UIRect* rect = _incomeText->GetRect();
    const Rect box =
        Placed(*rect, size * perUnit, {_incomeStart.x, _incomeStart.y + _layout.IncomeLift + lift});
    if (_incomeText->Text.empty()) return {};
    const Rect r = LettersIn(*_incomeText, box, rect->Pivot, scale);
    return {left + r.x / perUnit, bottom + r.y / perUnit, r.w / perUnit, r.h / perUnit};
}

Rect AnimalCanvas::NameWorldRect(float lift) const {
    if (_nameText == nullptr || _nameCanvas == nullptr) return {};
    const UIRect* rect = _nameText->GetRect();
    const float perUnit = _nameCanvas->UnitsPerWorldUnit();
    const Vector3 at = Owner()->Position();
    const Vector2 size = _nameCanvas->Size();
    // The canvas's bottom-left corner, and the name's box in it (point anchors).
    const float left = at.x + _nameCanvas->Offset().x - size.x * 0.5f;
    const float bottom = at.y + _nameCanvas->Offset().y - size.y * 0.5f + lift / perUnit;
    const Vector2 box = rect->SizeDelta;
    const float boxX =
        size.x * perUnit * rect->AnchorMin.x + rect->AnchoredPosition.x - rect->Pivot.x * box.x;
    const float boxY =
        size.y * perUnit * rect->AnchorMin.y + rect->AnchoredPosition.y - rect->Pivot.y * box.y;
    if (_nameText->Text.empty()) {
        return {left + (boxX + box.x * 0.5f) / perUnit, bottom + boxY / perUnit, 0.f,
                box.y / perUnit};
    }
    // The letters at their fitted size, centred in the box, with the outline around them.
    const int px = _nameText->FittedPixelSize(1.f, box.x, box.y);
    const Vector2 letters = Text::Measure(_nameText->Text, px, 0.f, _nameText->Bold);
    const float rim = std::max(1.f, float(px) / 16.f);
    const float w = letters.x + 2.f * rim;
    const float h = std::max(letters.y, box.y) + 2.f * rim;
    return {left + (boxX + (box.x - w) * 0.5f) / perUnit,
            bottom + (boxY + (box.y - h) * 0.5f) / perUnit, w / perUnit, h / perUnit};
}

void AnimalCanvas::UpdateIncomeText() {
    if (_incomeText && _animal) {
        _incomeText->Text = "+" + std::to_string(_animal->AnimalData().Income);
    }
}

void AnimalCanvas::PlayIncomeTextAnim() {
    if (_animator) _animator->SetTrigger(SHOW_INCOME_TRIGGER);
}

void AnimalCanvas::SetNameCanvasSortingOrder(int sortingOrder) {
    if (_nameCanvas) _nameCanvas->SetSortingOrder(sortingOrder);
}

}  // namespace mc
