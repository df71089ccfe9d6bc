#include "scenes/main_menu_pages.h"

#include "core/localization_manager_help.h"
#include "platform/ui/ui_button.h"
#include "scenes/setting_builder.h"
#include "screens/ui_factory.h"
#include "screens/ui_main.h"

namespace mc {

namespace {

constexpr Vector2 BUTTON{300.f, 80.f};
constexpr float MARGIN = 36.f;
constexpr float STEP = BUTTON.y + 20.f;

// A soft button in a column along the top edge: the right corner (corner.x 1) or the left
// (0), `row` buttons down from the top.
UIButton* MenuButton(GameObject* canvas, const char* name, const char* key, Vector2 corner, int row,
                     float fontSize) {
    UIButton* button = UI::CreateButton(name, canvas, "", ButtonStyle::Soft);
    const float x = corner.x > 0.5f ? -MARGIN : MARGIN;
    button->GetRect()->Place(corner, corner, BUTTON, {x, -MARGIN - STEP * float(row)});
    UIText* label = UI::ButtonLabel(button);
    label->FontSize = fontSize;
    label->ShrinkToFit = true;
    label->Owner()->AddComponent<LocalizationManagerHelp>()->key = key;
    return button;
}

}  // namespace

UI_Main* BuildMainMenuPages(GameObject* canvas) {
    UI_Main::References refs;
    // The top-right corner, clear of the emblem and of the animals on the grass.
    const Vector2 right{1.f, 1.f};
    refs.SettingButton =
        MenuButton(canvas, "Settings", "MENU_SETTING_BUTTON", right, 0, Theme::FONT_BODY);
    refs.QuitButton = MenuButton(canvas, "Quit", "SETTING_QUIT_BUTTON", right, 1, Theme::FONT_BODY);
    // The host's pages in the top-left corner.
    const Vector2 left{0.f, 1.f};
    refs.PrivacyButton =
        MenuButton(canvas, "Privacy", "MENU_PRIVACY_BUTTON", left, 0, Theme::FONT_SMALL);
    refs.AccountButton =
        MenuButton(canvas, "Account", "MENU_ACCOUNT_BUTTON", left, 1, Theme::FONT_SMALL);
    refs.MoreButton = MenuButton(canvas, "More", "MENU_MORE_BUTTON", left, 2, Theme::FONT_SMALL);
    refs.SettingView = BuildSettingView(canvas, SettingPlace::MainMenu);
    auto* pages = canvas->AddComponent<UI_Main>();
    pages->SetReferences(refs);
    return pages;
}

}  // namespace mc
