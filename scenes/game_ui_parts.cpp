/*
 * Supplies the building blocks the screens share, returning raw pointers to the pieces a caller
 * must fill or switch later. Builders only create and place objects; prices and amounts start
 * empty, and localized labels get their words through a key. Two small components then work on
 * every update: WidthFitsText follows the changing text of labels in a row, and SameFontSize
 * settles one size for a group. Positions and sizes come from the Look structs, in canvas units.
 */
#include "scenes/game_ui_parts.h"

#include <algorithm>
#include <cmath>

#include "core/localization_manager_help.h"
#include "platform/render/text.h"

namespace mc::GameUIParts {

UIText* LocalizedText(std::string name, GameObject* parent, const char* key, float fontSize,
                      Color color) {
    UIText* text = UI::CreateText(std::move(name), parent, "", fontSize, color);
    text->Owner()->AddComponent<LocalizationManagerHelp>()->key = key;
    return text;
}

// Measures at the font size in canvas units, rounded to a whole number, so the result can be used
// directly as a rectangle width. Four units of slack are added before the cap: a text measured at
// 300 asks for 304, but with a MaxWidth of 250 it gets 250.
void WidthFitsText::Update() {
    UIText* text = Owner()->GetComponent<UIText>();
    if (text == nullptr) return;
    const int size = int(std::lround(text->FontSize));
    const float width = Text::Measure(text->Text, size, 0.f, text->Bold).x + 4.f;
    text->GetRect()->SizeDelta.x = std::min(width, MaxWidth);
}

// Give the label its final FontSize before adding it: that value is kept as its upper limit, and
// Update overwrites the label's own. Shrinking is turned off so that the label does not also fit
// itself.
void SameFontSize::Add(UIText* label) {
    if (label == nullptr) return;
    _members.push_back({label, label->FontSize});
    label->ShrinkToFit = false;
}

void SameFontSize::Update() {
    // Each label's own fit in the rectangle it was last laid out in, then the smallest for all.
    int smallest = 0;
    float scale = 0.f;
    for (const Member& m : _members) {
        UIText* label = m.Label.Get();
        // Destroyed and inactive labels do not influence the minimum, though an inactive one still
        // receives the common size below.
        if (label == nullptr || !label->Owner()->ActiveInHierarchy()) continue;
        const UIRect* rect = label->GetRect();
        const float ps = rect->PixelScale();
        if (ps <= 0.f) continue;
        scale = ps;
        const Rect& r = rect->ScreenRect();
        // The fit starts from the stored size, not the current one. Starting from the current one,
        // the group could only shrink and would not grow back when a language has shorter words.
        const int px = UIText::FitPixelSize(label->Text, m.FontSize, label->MinFontSize,
                                            label->Wrap, label->Bold, ps, r.w, r.h);
        smallest = smallest == 0 ? px : std::min(smallest, px);
    }
    // Nothing could be measured yet, so the sizes stay as they are; this also avoids dividing by a
    // scale of 0.
    if (smallest == 0) return;
    for (const Member& m : _members)
        if (UIText* label = m.Label.Get())
            label->FontSize = std::min(m.FontSize, float(smallest) / scale);
}

CoinAmount BuildCoinAmount(GameObject* parent, float height, float fontSize, Color color) {
    UIRect* row = UI::CreateRect("CoinAmount", parent);
    row->Stretch();
    auto* layout = row->Owner()->AddComponent<UIHorizontalLayout>();
    layout->Spacing = 8.f;
    layout->ChildAlignment = TextAlignment::MiddleCenter;
    CoinAmount out;
    out.Coin = UI::CreateImage("Coin", row->Owner(), Theme::UiSprite("Icon_Gold"));
    out.Coin->RaycastTarget = false;
    out.Coin->GetRect()->SizeDelta = {height, height};
    out.Amount = UI::CreateText("Amount", row->Owner(), "", fontSize, color);
    out.Amount->Bold = true;
    out.Amount->Wrap = false;
    out.Amount->Alignment = TextAlignment::MiddleLeft;
    // Only the height lasts; WidthFitsText replaces the width with that of the text, up to its
    // default cap of 600.
    out.Amount->GetRect()->SizeDelta = {fontSize * 5.f, height};
    out.Amount->Owner()->AddComponent<WidthFitsText>();
    return out;
}

}  // namespace mc::GameUIParts

namespace mc::GameUIParts {

// Everything hangs below Root, so switching that one object shows or hides the whole screen.
ScreenPanel BuildScreenPanel(GameObject* screens, const char* rootName, const char* panelName,
                             const char* titleKey, const ScreenPanelLook& look) {
    ScreenPanel out;
    out.Root = UI::CreateBlocker(rootName, screens, Theme::DIM)->Owner();
    UIImage* panel = UI::CreatePanel(panelName, out.Root, PanelStyle::Paper);
    panel->GetRect()->Place({0.5f, 0.5f}, look.Size, look.Position);
    out.Panel = panel->Owner();
    out.Title = LocalizedText("Title", out.Panel, titleKey, Theme::FONT_TITLE);
    out.Title->Bold = true;
    out.Title->Wrap = false;
    out.Title->ShrinkToFit = look.TitleShrinks;
    // TitleTop is used with its sign, so a negative value moves the title down into the panel.
    out.Title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, look.TitleSize, {0.f, look.TitleTop});
    return out;
}

UIButton* BuildCornerCloseButton(GameObject* panel, const char* name) {
    UIButton* close = UI::CreateButton(name, panel, "Icon_Close", ButtonStyle::Round);
    // The button's centre is moved in by half its size, 52 of 104, so its outer edges line up with
    // the panel's top and right edges.
    close->GetRect()->Place({1.f, 1.f}, {0.5f, 0.5f}, {104.f, 104.f}, {-52.f, -52.f});
    return close;
}

void BuildDivider(GameObject* panel, float height, Vector2 position) {
    UIImage* divider = UI::CreateImage("Divider", panel, nullptr, Theme::PAPER_DEEP);
    divider->CornerRadius = 3.f;
    divider->RaycastTarget = false;
    // The pivot is at the bottom centre, so the line grows upwards from `position` and half its
    // width lies on either side.
    divider->GetRect()->Place({0.f, 0.f}, {0.5f, 0.f}, {6.f, height}, position);
}

UIScrollView* BuildCellGrid(GameObject* panel, const CellGridLook& look) {
    UIScrollView* scroll = UI::CreateScrollView("Cells", panel);
    scroll->GetRect()->Place({0.f, 0.f}, {0.f, 0.f}, look.Size, look.Position);
    GameObject* content = scroll->Content->Owner();
    // The scroll view's content comes with a vertical layout, which would place the same cells as
    // the grid, so it has to be off.
    content->GetComponent<UIVerticalLayout>()->SetEnabled(false);
    auto* grid = content->AddComponent<UIGridLayout>();
    grid->CellSize = {look.CellSize, look.CellSize};
    grid->Columns = look.Columns;
    grid->Spacing = look.Spacing;
    // The content grows with its rows, which is what gives the view something to scroll: five
    // cells in two columns make three rows.
    grid->FitContent = true;
    grid->ChildAlignment = TextAlignment::UpperCenter;
    grid->Pad = look.Pad;
    return scroll;
}

UIButton* BuildCellButton(GameObject* content, const std::string& name, float cellSize) {
    UIButton* button = UI::CreateButton(name, content, "", ButtonStyle::Soft);
    // CreateButton also makes a text child, found here by its name; a cell has no use for it.
    GameObject::Destroy(button->Owner()->Find("Label"));
    button->GetRect()->SizeDelta = {cellSize, cellSize};
    return button;
}

GameObject* BuildSelectFrame(GameObject* cell) {
    UIImage* frame = UI::CreateImage("SelectFrame", cell, nullptr);
    frame->SetSpritePath("UI/SelectFrame");
    frame->BorderScale = 0.6f;
    frame->RaycastTarget = false;
    // Negative insets push the frame 6 units past the cell on each side, so a 200 cell gets a 212
    // frame. With a grid spacing under 6 it would reach into the neighbouring cells.
    frame->GetRect()->Stretch(-6.f, -6.f, -6.f, -6.f);
    frame->Owner()->SetActive(false);
    return frame->Owner();
}

GameObject* BuildShopCard(GameObject* shop, const std::string& name, const std::string& picture,
                          const char* nameKey, const ShopCardLook& look) {
    UIImage* card = UI::CreateImage(name, shop, nullptr, Theme::PAPER_DEEP);
    card->CornerRadius = 28.f;
    card->RaycastTarget = false;
    card->GetRect()->Place({0.5f, 0.5f}, look.Size, look.Position);
    GameObject* c = card->Owner();
    UIImage* pic = UI::CreateImage("Picture", c);
    pic->SetSpritePath(picture);
    pic->PreserveAspect = true;
    pic->RaycastTarget = false;
    // PictureTop and NameTop are positive distances downwards and are negated here, unlike
    // TitleTop in ScreenPanelLook.
    pic->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, look.PictureSize, {0.f, -look.PictureTop});
    UIText* title = LocalizedText("Name", c, nameKey, Theme::FONT_HEADING);
    title->Bold = true;
    title->Wrap = false;
    title->ShrinkToFit = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, look.NameSize, {0.f, -look.NameTop});
    return c;
}

// Builds the pill in layers: a clear click area, the two frames, then the row of label, coin and
// price. Both frames are left active, so the caller has to show one, hide the other and set
// TargetGraphic to match.
PriceButton BuildPriceButton(GameObject* parent, const char* name, const char* labelKey,
                             const PriceButtonLook& look) {
    PriceButton b;
    UIImage* hit = UI::CreateImage(name, parent, nullptr, Color::Clear());
    hit->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, look.Size, look.Position);
    b.Button = hit->Owner()->AddComponent<UIButton>();
    b.Button->Looks.Pressed = {0.9f, 0.9f, 0.88f, 1.f};
    GameObject* body = hit->Owner();
    // Only the visible parts move under Pulse. The click area stays outside, so it keeps its size
    // while the pill is scaled.
    if (look.Pulse) {
        b.Pulse = UI::CreateRect("Pulse", body)->Owner();
        body = b.Pulse;
    }
    // Scales the frame's border with the height, so a pill half as tall as the standard button
    // gets a border scale of 0.5.
    const float border = look.Size.y / Theme::BUTTON_SIZE.y;
    UIImage* on = UI::CreateImage("Frame_ON", body);
    on->SetSpritePath("UI/Button");
    on->BorderScale = border;
    on->RaycastTarget = false;
    on->GetRect()->Stretch();
    UIImage* off = UI::CreateImage("Frame_OFF", body);
    off->SetSpritePath("UI/Button_Disabled");
    off->BorderScale = border;
    off->RaycastTarget = false;
    off->GetRect()->Stretch();
    b.FrameOn = on->Owner();
    b.FrameOff = off->Owner();
    b.Button->TargetGraphic = on;

    UIRect* row = UI::CreateRect("Row", body);
    row->Stretch(look.Row.Left, look.Row.Bottom, look.Row.Right, look.Row.Top);
    auto* layout = row->Owner()->AddComponent<UIHorizontalLayout>();
    layout->Spacing = look.Spacing;
    layout->ChildAlignment = TextAlignment::MiddleCenter;
    b.Label =
        LocalizedText("Label", row->Owner(), labelKey, Theme::FONT_HEADING, Theme::CREAM_TEXT);
    b.Label->Bold = true;
    b.Label->Wrap = false;
    b.Label->GetRect()->SizeDelta = look.LabelSize;
    // With the default look the widest row is 250 + 58 + 200 plus two gaps of 10, or 528 units;
    // with 30 of padding at each end the pill needs 588 to hold it.
    b.Label->Owner()->AddComponent<WidthFitsText>()->MaxWidth = look.LabelMaxWidth;
    UIImage* coin = UI::CreateImage("Coin", row->Owner(), Theme::UiSprite("Icon_Gold"));
    coin->RaycastTarget = false;
    coin->GetRect()->SizeDelta = {look.CoinSize, look.CoinSize};
    b.Cost = UI::CreateText("Cost", row->Owner(), "", Theme::FONT_HEADING, Color::White());
    b.Cost->Bold = true;
    b.Cost->Wrap = false;
    b.Cost->Outline = Theme::Hex(0x3B2A1E, 0.55f);
    b.Cost->GetRect()->SizeDelta = look.CostSize;
    b.Cost->Owner()->AddComponent<WidthFitsText>()->MaxWidth = look.CostMaxWidth;
    return b;
}

}  // namespace mc::GameUIParts
