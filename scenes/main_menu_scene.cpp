#include "scenes/main_menu_scene.h"

#include "core/advertising_system.h"
#include "core/locale_helper.h"
#include "core/scene_index.h"
#include "platform/audio/audio_listener.h"
#include "platform/files/settings.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "scenes/load_cover.h"
#include "scenes/localization_builder.h"
#include "scenes/main_menu_pages.h"
#include "screens/ui_factory.h"
#include "screens/ui_main.h"
#include "voice/sound_manager.h"

namespace mc {

namespace {

// The emblem's picture is 1024 x 640; its empty ribbon is centred at (512, 520) from the
// top-left and is about 760 x 70 px. The ribbon's place is kept as fractions of the picture,
// so the title follows the emblem at any size.
constexpr Vector2 LOGO_PICTURE{1024.f, 640.f};
constexpr Vector2 RIBBON_CENTRE{512.f, 520.f};
constexpr Vector2 RIBBON_SIZE{760.f, 70.f};
constexpr float LOGO_SCALE = 0.75f;  // 768 x 480 canvas units
// The title fills the ribbon's height (it shrinks to fit if a later emblem is smaller).
constexpr float TITLE_FONT_SIZE = 54.f;

// The Play pill is taller than the standard button; its picture's borders grow with it so
// the ends stay round.
constexpr Vector2 PLAY_SIZE{520.f, 128.f};

// Pieces are placed by their centres (Place with one point would put the pivot at the
// anchor's fractions too).
constexpr Vector2 CENTRE{0.5f, 0.5f};

// In front of the game scene's screens and toasts.
constexpr int LOAD_COVER_ORDER = 1000;

void BuildBackground(GameObject* canvas) {
    UIImage* back = UI::CreateImage("Background", canvas, Theme::UiSprite("MenuBackground"));
    back->RaycastTarget = false;
    // Any window shape: the meadow covers it, cut at the sides or top and bottom, never
    // stretched.
    back->CoverAspect = true;
    back->GetRect()->Stretch();
    if (!back->Sprite) back->Color = Theme::PAPER_DEEP;
}

// The cover over the whole menu: paper, the emblem and "Loading…". It takes the pointer. It
// has a canvas of its own, in front of every other, so it can stay over the game scene while
// that is made ready (load_cover.h).
GameObject* BuildLoadCover() {
    GameObject* canvas = UI::CreateCanvas("LoadCover", LOAD_COVER_ORDER);
    canvas->AddComponent<LoadCover>();
    UIImage* cover = UI::CreateImage("Load", canvas);
    cover->Color = Theme::PAPER;
    cover->RaycastTarget = true;
    cover->GetRect()->Stretch();
    UIImage* logo = UI::CreateImage("LoadLogo", cover->Owner(), Theme::UiSprite("Logo"));
    logo->RaycastTarget = false;
    logo->PreserveAspect = true;
    logo->GetRect()->Place({0.5f, 0.58f}, CENTRE, LOGO_PICTURE * (LOGO_SCALE * 0.7f), {});
    UIText* text = UI::CreateText("LoadText", cover->Owner(), LocaleHelper::Get("MENU_LOADING"),
                                  Theme::FONT_HEADING, Theme::INK);
    text->Wrap = false;
    text->GetRect()->Place({0.5f, 0.3f}, CENTRE, {800.f, 80.f}, {});
    return cover->Owner();
}

void PlayButtonSound(SoundManager* sound) {
    if (sound) sound->PlaySFX(SFXType::SFX_BTNCommon_Up);
}

SoundManager* BuildSound() {
    auto* sound = GameObject::Create("SoundManager")->AddComponent<SoundManager>();
    sound->global = false;  // the game scene builds its own
    sound->LoadDefaultClips();
    sound->UseDefaultMusicSource();
    sound->SetSFXSourcePoolParent(GameObject::Create("SFXSourcePool"));
    return sound;
}

UIText* BuildLogo(GameObject* canvas) {
    const Vector2 size = LOGO_PICTURE * LOGO_SCALE;
    UIImage* logo = UI::CreateImage("Logo", canvas, Theme::UiSprite("Logo"));
    logo->RaycastTarget = false;
    logo->PreserveAspect = true;
    // Centred in the upper half of the screen.
    logo->GetRect()->Place({0.5f, 0.75f}, CENTRE, size, {});

    // Canvas y points up, the picture's y down.
    const Vector2 ribbonAnchor{RIBBON_CENTRE.x / LOGO_PICTURE.x,
                               1.f - RIBBON_CENTRE.y / LOGO_PICTURE.y};
    const Vector2 ribbon = RIBBON_SIZE * LOGO_SCALE;
    UIText* title =
        UI::CreateText("Title", logo->Owner(), "Meadow Choir", TITLE_FONT_SIZE, Theme::CREAM_TEXT);
    title->Bold = true;
    title->Wrap = false;
    // A warm rim of the ribbon's own red keeps the cream letters crisp on its light top.
    title->Outline = Theme::Hex(0xB85A45, 0.85f);
    title->ShrinkToFit = true;
    // Inset so the letters stay clear of the ribbon's folded ends; a little taller than the
    // ribbon's nominal band, which is the height of its ends, not of its bowed middle.
    title->GetRect()->Place(ribbonAnchor, CENTRE, {ribbon.x * 0.8f, ribbon.y * 1.15f}, {});
    return title;
}

UIButton* BuildPlayButton(GameObject* canvas) {
    UIButton* play = UI::CreateButton("Play", canvas, "Play · 开始");
    // Over the open hills between the emblem and the animals of the backdrop.
    play->GetRect()->Place({0.5f, 0.35f}, CENTRE, PLAY_SIZE, {});
    if (auto* pill = play->Owner()->GetComponent<UIImage>())
        pill->BorderScale = PLAY_SIZE.y / Theme::BUTTON_SIZE.y;
    UIText* label = UI::ButtonLabel(play);
    label->FontSize = Theme::FONT_TITLE;
    label->Bold = true;
    return play;
}

}  // namespace

void MainMenuView::Awake() {
    AudioListener::SetVolume(Settings::GetFloat("volume", 1.f));
}

void MainMenuView::Start() {
    if (Sound) Sound->Init();
    _subs.push_back(Play->OnClick.Subscribe([this] { OnClickPlay(); }));
    StartCoroutine(Co_HideLoad());
}

void MainMenuView::Update() {
    // Not while the settings screen is open over the menu.
    if (UI::EnterDown() && !(Pages && Pages->SettingsShown())) OnClickPlay();
}

Routine MainMenuView::Co_HideLoad() {
    co_await WaitForSeconds(HIDE_LOAD_SECONDS);
    if (!_starting) HideLoad();
}

void MainMenuView::HideLoad() {
    if (Load) Load->SetActive(false);
    Log::Info("Main menu: ready");
}

void MainMenuView::OnClickPlay() {
    // A click and an Enter in the same frame, or a second click while the load waits, must
    // not queue the game twice.
    if (_starting) return;
    _starting = true;
    PlayButtonSound(Sound);
    if (Load) {
        Load->SetActive(true);
        // Kept over the game scene until its first view is drawn whole.
        if (auto* cover = Load->Parent()->GetComponent<LoadCover>()) cover->CoverLoadOf(SCENE_GAME);
    }
    StartCoroutine(Co_StartGame());
}

Routine MainMenuView::Co_StartGame() {
    // The cover is drawn at the end of this frame; the game scene is built in the next one,
    // so the player sees the cover instead of a menu that stops answering. The game scene is
    // asked for first, the host's native advertisement second.
    co_await NextFrame{};
    Log::Info("Main menu: loading the game");
    SceneManager::LoadScene(SCENE_GAME);
    AdvertisingSystem::ADShowNative();
}

void BuildMainMenuScene() {
    EnsureLocalizationManager();
    UI::EnsureSystem();
    GameObject* canvas = UI::CreateCanvas("MainMenu");
    auto* view = canvas->AddComponent<MainMenuView>();
    view->Sound = BuildSound();
    BuildBackground(canvas);
    view->Title = BuildLogo(canvas);
    view->Play = BuildPlayButton(canvas);
    view->Pages = BuildMainMenuPages(canvas);
    view->Load = BuildLoadCover();
}

}  // namespace mc
