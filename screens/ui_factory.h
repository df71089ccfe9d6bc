#pragma once
// Builders for UI objects in the game's look. Scene builders and screens make their widgets
// with these, so every screen shares one style; each returns the main component, whose
// Owner() is the new object and whose GetRect() places it (UIRect::Place / Stretch).
//
//   GameObject* canvas = UI::CreateCanvas("Canvas");
//   UIImage* panel = UI::CreatePanel("Settings", canvas);
//   panel->GetRect()->Place({0.5f, 0.5f}, {900.f, 700.f});
//   UIButton* close = UI::CreateButton("Close", panel->Owner(), "Close");
//   close->OnClick.Subscribe([] { ... }).Release();
#include <string>

#include "platform/render/sprite.h"
#include "platform/runtime/math.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_dropdown.h"
#include "platform/ui/ui_graphic.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_slider.h"
#include "platform/ui/ui_text.h"
#include "screens/ui_theme.h"
#include "platform/ui/ui_toggle.h"

namespace mc {

enum class PanelStyle {
    Paper,  // the cream panel (Panel.svg) with its own soft shadow
    Bark,   // the dark wooden panel (PanelDark.svg)
    Plain,  // a rounded rectangle in Theme::PAPER with a soft shadow, no sprite
};

enum class ButtonStyle {
    Primary,  // the sage pill (Button.svg, pressed and disabled pictures)
    Soft,     // a flat rounded cream button, for rows and secondary actions
    Round,    // the round cream button (ButtonRound.svg) for an icon
};

namespace UI {

// A root canvas covering the window (1920 x 1080 reference).
GameObject* CreateCanvas(std::string name, int sortingOrder = 0);
// An empty UI object (a group) filling its parent.
UIRect* CreateRect(std::string name, GameObject* parent);
UIImage* CreatePanel(std::string name, GameObject* parent, PanelStyle style = PanelStyle::Paper);
UIImage* CreateImage(std::string name, GameObject* parent, SpriteRef sprite = nullptr,
                     Color color = Color::White());
UIText* CreateText(std::string name, GameObject* parent, std::string text,
                   float fontSize = Theme::FONT_BODY, Color color = Theme::INK);
// A button with a centred label (child "Label") or, for Round, an icon (child "Icon" with
// the UI sprite `labelOrIcon`).
UIButton* CreateButton(std::string name, GameObject* parent, std::string labelOrIcon,
                       ButtonStyle style = ButtonStyle::Primary);
UIText* ButtonLabel(UIButton* button);
UISlider* CreateSlider(std::string name, GameObject* parent);
// A toggle with its label on the right (child "Label").
UIToggle* CreateToggle(std::string name, GameObject* parent, std::string label);
UIDropdown* CreateDropdown(std::string name, GameObject* parent);
UIInputField* CreateInputField(std::string name, GameObject* parent, std::string placeholder);
// A scroll view whose Content (child "Content") is a column that grows with its rows:
// add rows under scroll->Content->Owner().
UIScrollView* CreateScrollView(std::string name, GameObject* parent, float rowSpacing = 12.f);
// A full-size image that catches the pointer: `color` Clear for an invisible overlay,
// Theme::DIM to darken what lies behind a modal screen.
UIImage* CreateBlocker(std::string name, GameObject* parent, Color color = Color::Clear());
// A filled bar (the microphone level): back and fill pictures, the fill's FillAmount 0..1.
UIImage* CreateLevelBar(std::string name, GameObject* parent);

}  // namespace UI

}  // namespace mc
