/*
 * Builds the settings screen as a tree of UI objects and leaves it inactive. The local helpers
 * each make one piece: a row returns an empty slot, and the slider or dropdown helper fills that
 * slot. Each control's pointer is gathered in one References struct, which goes to the SettingView
 * component at the end. Text that must follow the language is created empty and gets a helper
 * component holding its table key.
 */
#include "scenes/setting_builder.h"

#include <string>

#include "core/localization_manager_help.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "screens/setting_view.h"
#include "screens/ui_factory.h"

namespace mc {

namespace {

constexpr Vector2 PANEL_SIZE{1160.f, 900.f};
constexpr float ROW_WIDTH = 1020.f;
constexpr float ROW_HEIGHT = 84.f;
// Rows are 84 high and start 100 apart, which leaves a gap of 16 between them.
constexpr float ROW_STEP = 100.f;
constexpr float FIRST_ROW_TOP = 150.f;  // from the panel's top edge
constexpr float CAPTION_WIDTH = 320.f;
constexpr float PERCENT_WIDTH = 120.f;
constexpr Vector2 TOP_CENTRE{0.5f, 1.f};

// A label whose text is the table's text of `key`, now and after every language change.
void Localize(UIText* text, const char* key) {
    text->Owner()->AddComponent<LocalizationManagerHelp>()->key = key;
}

// Row `index` of the panel: a caption on the left and the returned slot for the control.
GameObject* Row(GameObject* panel, int index, const char* name, const char* captionKey) {
    UIRect* row = UI::CreateRect(name, panel);
    // Y grows upwards from the anchor, so going down the panel is negative. Row 0 starts 150 below
    // the top edge; row 5 starts at 150 + 5 * 100 = 650 and ends at 734, and the rest of the 900
    // is left for the bottom buttons.
    row->Place(TOP_CENTRE, TOP_CENTRE, {ROW_WIDTH, ROW_HEIGHT},
               {0.f, -(FIRST_ROW_TOP + ROW_STEP * float(index))});
    UIText* caption = UI::CreateText("Caption", row->Owner(), "", Theme::FONT_BODY, Theme::INK);
    caption->Alignment = TextAlignment::MiddleLeft;
    caption->Wrap = false;
    // A long translation has to stay within 300 units on one line, or it would run into the
    // control beside it.
    caption->ShrinkToFit = true;
    caption->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {CAPTION_WIDTH - 20.f, ROW_HEIGHT}, {});
    Localize(caption, captionKey);
    UIRect* slot = UI::CreateRect("Slot", row->Owner());
    // The slot begins where the caption column ends, so a control gets 1020 - 320 = 700 units of
    // width.
    slot->Stretch(CAPTION_WIDTH, 0.f, 0.f, 0.f);
    return slot->Owner();
}

// A volume slider with its percentage on the right.
void VolumeRow(GameObject* slot, const char* name, UISlider** slider, UIText** percent) {
    *slider = UI::CreateSlider(name, slot);
    (*slider)->GetRect()->Stretch(0.f, 10.f, PERCENT_WIDTH + 16.f, 10.f);
    (*slider)->KeyStep = 0.05f;
    *percent = UI::CreateText("Percent", slot, "100%", Theme::FONT_BODY, Theme::INK);
    (*percent)->Alignment = TextAlignment::MiddleRight;
    (*percent)->Wrap = false;
    (*percent)->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {PERCENT_WIDTH, ROW_HEIGHT}, {});
}

UIDropdown* DropdownRow(GameObject* slot, const char* name) {
    UIDropdown* dropdown = UI::CreateDropdown(name, slot);
    dropdown->GetRect()->Stretch();
    // The dropdown is handed back empty; nothing in this builder adds options to it.
    dropdown->ClearOptions();
    return dropdown;
}

UIButton* BottomButton(GameObject* panel, const char* name, const char* key, ButtonStyle style,
                       float x) {
    UIButton* button = UI::CreateButton(name, panel, "", style);
    // `x` is the offset of the button's centre from the panel's centre line. At -210 and 210, two
    // buttons 380 wide end and begin at -20 and 20, a gap of 40.
    button->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {380.f, Theme::BUTTON_SIZE.y}, {x, 52.f});
    Localize(UI::ButtonLabel(button), key);
    return button;
}

}  // namespace

SettingView* BuildSettingView(GameObject* parent, SettingPlace place) {
    UIRect* root = UI::CreateRect("SettingView", parent);
    root->Stretch();
    // The dimmed backdrop takes every press that misses the panel.
    UI::CreateBlocker("Backdrop", root->Owner(), Theme::DIM);

    // Created after the backdrop so that it lies over it and its controls get their own presses.
    UIImage* panel = UI::CreatePanel("Panel", root->Owner());
    panel->GetRect()->Place({0.5f, 0.5f}, PANEL_SIZE);
    GameObject* p = panel->Owner();

    UIText* title = UI::CreateText("Title", p, "", Theme::FONT_TITLE, Theme::INK);
    title->Bold = true;
    title->Wrap = false;
    title->GetRect()->Place(TOP_CENTRE, TOP_CENTRE, {800.f, 90.f}, {0.f, -30.f});
    Localize(title, "SETTING_TITLE");

    SettingView::References refs;
    refs.ExitButton = UI::CreateButton("Exit", p, "Icon_Close", ButtonStyle::Round);
    // The button's centre sits 40 inside both edges of the corner, and half its size is 52, so it
    // sticks out of the panel by 12.
    refs.ExitButton->GetRect()->Place({1.f, 1.f}, {0.5f, 0.5f}, {104.f, 104.f}, {-40.f, -40.f});

    VolumeRow(Row(p, 0, "Music", "SETTING_MUSIC"), "BgmSlider", &refs.BgmSlider,
              &refs.BgmVolumeText);
    VolumeRow(Row(p, 1, "SoundEffects", "SETTING_SFX"), "SfxSlider", &refs.SfxSlider,
              &refs.SfxVolumeText);
    refs.FullscreenToggle =
        UI::CreateToggle("Fullscreen", Row(p, 2, "FullScreen", "SETTING_FULLSCREEN"), "");
    refs.FullscreenToggle->GetRect()->Stretch();
    refs.ResolutionDropdown =
        DropdownRow(Row(p, 3, "Resolution", "SETTING_RESOLUTION"), "ResolutionDropdown");
    refs.LanguageDropdown =
        DropdownRow(Row(p, 4, "Language", "SETTING_LANGUAGE"), "LanguageDropdown");
    refs.MicrophoneDropdown =
        DropdownRow(Row(p, 5, "Microphone", "SETTING_MIC"), "MicrophoneDropdown");

    // With two buttons they stand on either side of the middle; in the main menu BackMenuButton is
    // not set and Quit takes the centre.
    if (place == SettingPlace::GameScene) {
        refs.BackMenuButton =
            BottomButton(p, "BackMenu", "SETTING_BACK_MENU_BUTTON", ButtonStyle::Soft, -210.f);
        refs.QuitButton =
            BottomButton(p, "QuitGame", "SETTING_QUIT_BUTTON", ButtonStyle::Primary, 210.f);
    } else {
        refs.QuitButton =
            BottomButton(p, "QuitGame", "SETTING_QUIT_BUTTON", ButtonStyle::Primary, 0.f);
    }

    auto* view = root->Owner()->AddComponent<SettingView>();
    view->SetReferences(refs);
    root->Owner()->SetActive(false);
    return view;
}

}  // namespace mc
