/*
 * Builds interface objects in code. A Create function starts from Make, adds the components its
 * kind needs with default looks, and returns the object or component the caller goes on to adjust;
 * larger controls get their labels and icons from CreateText and CreateImage. Sizes and positions
 * set here are starting values. Where a themed picture can't be found, a coloured, rounded shape
 * stands in, so the interface stays usable without the art. Child names matter, as ButtonLabel
 * finds its text by name.
 */
#include "screens/ui_factory.h"

#include "platform/ui/ui_button.h"
#include "platform/ui/ui_canvas.h"
#include "platform/ui/ui_image.h"
#include "screens/ui_theme.h"

namespace mc::UI {

namespace {
GameObject* Make(std::string name, GameObject* parent) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    // Added before anything else, because the functions below fetch this rect to place the object
    // and don't check for null.
    go->AddComponent<UIRect>();
    return go;
}
}  // namespace

GameObject* CreateCanvas(std::string name, int sortingOrder) {
    // The null parent makes the canvas a root object.
    GameObject* go = Make(std::move(name), nullptr);
    go->AddComponent<UICanvas>()->SortingOrder = sortingOrder;
    return go;
}

// Carries no graphic, so it serves to group and place children.
UIRect* CreateRect(std::string name, GameObject* parent) {
    auto* r = Make(std::move(name), parent)->GetComponent<UIRect>();
    r->Stretch();
    return r;
}

UIImage* CreatePanel(std::string name, GameObject* parent, PanelStyle style) {
    auto* img = Make(std::move(name), parent)->AddComponent<UIImage>();
    switch (style) {
        case PanelStyle::Paper:
            img->SetSpritePath("UI/Panel");
            break;
        case PanelStyle::Bark:
            img->SetSpritePath("UI/PanelDark");
            break;
        case PanelStyle::Plain:
            img->Color = Theme::PAPER;
            img->CornerRadius = Theme::RADIUS_PANEL;
            img->Shadow = true;
            break;
    }
    // Plain is left out because it asks for no picture and has its look already.
    if (style != PanelStyle::Plain && !img->Sprite) {
        // Without the picture the panel is still a soft rounded card.
        img->Color = style == PanelStyle::Bark ? Theme::BARK : Theme::PAPER;
        img->CornerRadius = Theme::RADIUS_PANEL;
        img->Shadow = true;
    }
    img->GetRect()->Place({0.5f, 0.5f}, {800.f, 600.f});
    return img;
}

UIImage* CreateImage(std::string name, GameObject* parent, SpriteRef sprite, Color color) {
    auto* img = Make(std::move(name), parent)->AddComponent<UIImage>();
    img->Sprite = std::move(sprite);
    img->Color = color;
    // A picture keeps its proportions, while a plain colour block fills whatever rect it gets. The
    // test reads img->Sprite because the parameter has been moved from by now.
    img->PreserveAspect = img->Sprite != nullptr;
    img->GetRect()->Place({0.5f, 0.5f}, {128.f, 128.f});
    return img;
}

UIText* CreateText(std::string name, GameObject* parent, std::string text, float fontSize,
                   Color color) {
    auto* t = Make(std::move(name), parent)->AddComponent<UIText>();
    t->Text = std::move(text);
    t->FontSize = fontSize;
    t->Color = color;
    // The box height follows the font: size 40 gives 64 units, which leaves room above and below
    // one line.
    t->GetRect()->Place({0.5f, 0.5f}, {600.f, fontSize * 1.6f});
    return t;
}

UIButton* CreateButton(std::string name, GameObject* parent, std::string labelOrIcon,
                       ButtonStyle style) {
    GameObject* go = Make(std::move(name), parent);
    auto* bg = go->AddComponent<UIImage>();
    auto* button = go->AddComponent<UIButton>();
    button->TargetGraphic = bg;
    Color labelColor = Theme::INK;
    switch (style) {
        case ButtonStyle::Primary:
            bg->SetSpritePath("UI/Button");
            button->Looks.PressedSprite = Theme::UiSprite("Button_Pressed");
            button->Looks.DisabledSprite = Theme::UiSprite("Button_Disabled");
            // The tints change only when the pictures exist, since the picture then shows the
            // state and a strong tint would discolour it. Without them the button keeps its
            // default state colours, so pressed and disabled can still differ.
            if (button->Looks.DisabledSprite) button->Looks.Disabled = {1.f, 1.f, 1.f, 0.9f};
            if (button->Looks.PressedSprite) button->Looks.Pressed = Color::White();
            if (!bg->Sprite) {
                bg->Color = Theme::SAGE;
                // Half the button's height as radius rounds the ends fully, giving a pill.
                bg->CornerRadius = Theme::BUTTON_SIZE.y * 0.5f;
            }
            labelColor = Theme::CREAM_TEXT;
            break;
        case ButtonStyle::Soft:
            bg->Color = Theme::PAPER_DEEP;
            bg->CornerRadius = Theme::RADIUS_FIELD;
            break;
        case ButtonStyle::Round:
            bg->SetSpritePath("UI/ButtonRound");
            if (!bg->Sprite) {
                bg->Color = Theme::PAPER;
                bg->CornerRadius = 64.f;
                bg->Shadow = true;
            }
            break;
    }
    if (style == ButtonStyle::Round) {
        go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {128.f, 128.f});
        // For a round button the string names a picture; for the other styles it is the label's
        // text. A round button therefore has no "Label" child, and ButtonLabel returns null for
        // it.
        UIImage* icon = CreateImage("Icon", go, Theme::UiSprite(labelOrIcon));
        // The icon lies over the button's own graphic and must let the pointer through to it.
        icon->RaycastTarget = false;
        // Margins of 20 on each side leave the icon 88 of the button's 128 units.
        icon->GetRect()->Stretch(20.f, 20.f, 20.f, 20.f);
    } else {
        go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, Theme::BUTTON_SIZE);
        UIText* label =
            CreateText("Label", go, std::move(labelOrIcon), Theme::FONT_BODY, labelColor);
        label->Bold = style == ButtonStyle::Primary;
        // Together with Wrap off this keeps the label on one line, made smaller when a translation
        // is too long.
        label->ShrinkToFit = true;
        label->Wrap = false;
        // The pill's lip is at the bottom: the label sits a little above the middle.
        label->GetRect()->Stretch(28.f, 10.f, 28.f, 4.f);
    }
    return button;
}

UIText* ButtonLabel(UIButton* button) {
    if (!button) return nullptr;
    // Depends on the child name given in CreateButton; the two have to change together.
    GameObject* label = button->Owner()->Find("Label");
    return label ? label->GetComponent<UIText>() : nullptr;
}

UISlider* CreateSlider(std::string name, GameObject* parent) {
    GameObject* go = Make(std::move(name), parent);
    // An invisible graphic over the whole slider catches the pointer for it.
    go->AddComponent<UIImage>()->Color = Color::Clear();
    auto* s = go->AddComponent<UISlider>();
    go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {520.f, 56.f});
    return s;
}

UIToggle* CreateToggle(std::string name, GameObject* parent, std::string label) {
    GameObject* go = Make(std::move(name), parent);
    go->AddComponent<UIImage>()->Color = Color::Clear();
    auto* t = go->AddComponent<UIToggle>();
    go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {420.f, 64.f});
    UIText* text = CreateText("Label", go, std::move(label));
    text->Alignment = TextAlignment::MiddleLeft;
    text->Wrap = false;
    // A long label in a narrow panel gets smaller rather than running past its edge.
    text->ShrinkToFit = true;
    // Keeps the left 148 of the 420 units clear of the label, which leaves it 272 at the default
    // size.
    text->GetRect()->Stretch(148.f, 0.f, 0.f, 0.f);
    return t;
}

UIDropdown* CreateDropdown(std::string name, GameObject* parent) {
    GameObject* go = Make(std::move(name), parent);
    // Invisible but needed, as in CreateSlider: it gives the dropdown an area that the pointer can
    // hit.
    go->AddComponent<UIImage>()->Color = Color::Clear();
    auto* d = go->AddComponent<UIDropdown>();
    go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {480.f, 80.f});
    return d;
}

UIInputField* CreateInputField(std::string name, GameObject* parent, std::string placeholder) {
    GameObject* go = Make(std::move(name), parent);
    go->AddComponent<UIImage>()->Color = Color::Clear();
    auto* f = go->AddComponent<UIInputField>();
    f->Placeholder = std::move(placeholder);
    go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {560.f, 96.f});
    return f;
}

UIScrollView* CreateScrollView(std::string name, GameObject* parent, float rowSpacing) {
    GameObject* go = Make(std::move(name), parent);
    // The viewport catches the wheel and drags between the rows.
    go->AddComponent<UIImage>()->Color = Color::Clear();
    auto* view = go->AddComponent<UIScrollView>();
    go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {600.f, 500.f});
    // Rows belong under this child, reached through view->Content, and not under the view itself.
    // The layout stacks them, gives them the column's width and fits the content to their total
    // height, which is what the view scrolls.
    GameObject* content = Make("Content", go);
    auto* column = content->AddComponent<UIVerticalLayout>();
    column->Spacing = rowSpacing;
    column->ControlChildWidth = true;
    column->FitContent = true;
    column->Pad = {16.f, 28.f, 12.f, 12.f};
    view->Content = content->GetComponent<UIRect>();
    return view;
}

// Covers the whole parent and leaves RaycastTarget at its default, so that it can catch the
// pointer before what lies behind it, even with a clear colour.
UIImage* CreateBlocker(std::string name, GameObject* parent, Color color) {
    auto* img = Make(std::move(name), parent)->AddComponent<UIImage>();
    img->Color = color;
    img->GetRect()->Stretch();
    return img;
}

// Returns the fill, not the background, because callers set the level through its FillAmount. To
// move or resize the whole bar, use the fill's parent object.
UIImage* CreateLevelBar(std::string name, GameObject* parent) {
    GameObject* go = Make(std::move(name), parent);
    auto* back = go->AddComponent<UIImage>();
    back->SetSpritePath("UI/LevelBar_Back");
    if (!back->Sprite) {
        back->Color = Theme::PAPER_DEEP;
        back->CornerRadius = 20.f;
    }
    // Neither part takes the pointer, so the bar doesn't block what is under it.
    back->RaycastTarget = false;
    go->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {520.f, 40.f});
    auto* fill = Make("Fill", go)->AddComponent<UIImage>();
    fill->SetSpritePath("UI/LevelBar_Fill");
    if (!fill->Sprite) {
        fill->Color = Theme::SAGE;
        fill->CornerRadius = 20.f;
    }
    fill->Type = ImageType::Filled;
    fill->Method = FillMethod::Horizontal;
    // Starts empty; 0.25 would show a quarter of the bar's width.
    fill->FillAmount = 0.f;
    fill->RaycastTarget = false;
    fill->GetRect()->Stretch();
    return fill;
}

}  // namespace mc::UI
