/*
 * Assembles two hidden widget trees from factory calls and joins their buttons to the view code.
 * BuildAdoptUi gathers the widgets in a References struct while it makes them, hands the filled
 * struct to the AdoptView and then subscribes the buttons, whose handlers call back into the view.
 * The microphone guide is built after that under the same canvas, so it lies in front, and the two
 * buttons that open it are joined last. Fixed captions carry a localization key instead of words,
 * and the guide's animation finds its card by object name, so names here are more than labels.
 */
#include "scenes/game_adopt_ui.h"

#include <memory>
#include <string>

#include "core/localization_manager_help.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_system.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_system.h"
#include "screens/adopt_view.h"
#include "screens/mic_guide_screen.h"
#include "screens/ui_factory.h"
#include "voice/voice_recorder.h"

namespace mc {

namespace {

// Reference-canvas units (1920 x 1080), y up.
constexpr Vector2 PANEL_SIZE{1320.f, 820.f};
// The widths add up to the panel's: 70 margin + 460 picture + 70 gap + 650 controls + 70 margin =
// 1320. Changing one of them moves the gap between the two columns.
constexpr float PICTURE_SIZE = 460.f;
constexpr float MARGIN = 70.f;
constexpr float TOP_ROW = -130.f;  // below the title
constexpr Vector2 CONTROLS_SIZE{650.f, 560.f};

// A label whose text follows the language.
UIText* Label(const std::string& name, GameObject* parent, const char* key, float fontSize,
              Color color = Theme::INK) {
    // The text starts empty; the words come from the helper on the same object, which holds the
    // key.
    UIText* text = UI::CreateText(name, parent, "", fontSize, color);
    text->Owner()->AddComponent<LocalizationManagerHelp>()->key = key;
    return text;
}

// For buttons created with an empty caption: puts the key on the label inside the button. A button
// that has no label is left as it is.
void SetButtonKey(UIButton* button, const char* key) {
    if (UIText* label = UI::ButtonLabel(button)) {
        label->Owner()->AddComponent<LocalizationManagerHelp>()->key = key;
    }
}

// Built on the first call and shared by later ones. It is const because a change would reach all
// guides that use it.
std::shared_ptr<const AnimatorController> MicGuideAnimator() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        // Fades in while the card grows from 90 % with a slight overshoot.
        auto show = std::make_shared<AnimationClip>("MicGuideShow", 0.3f);
        // Keys without a path act on the animator's own object, here the guide's root, so the
        // dimming and the card fade in together. The fade is done at 0.2 s, while the card is
        // still settling back from 103 % to 100 %.
        show->KeyAlpha(0.f, 0.f).KeyAlpha(0.2f, 1.f);
        show->KeyScale(0.f, 0.9f, "Panel", KeyInterp::Smooth)
            .KeyScale(0.2f, 1.03f, "Panel", KeyInterp::Smooth)
            .KeyScale(0.3f, 1.f, "Panel", KeyInterp::Smooth);
        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger(MicGuideScreen::SHOW_TRIGGER);
        c->AddState("Shown");
        c->AddState("Show", show);
        // A transition from any state, itself included: setting the trigger while Show is still
        // running starts it again from the small card. Without AllowSelf a second press during the
        // 0.3 s would not restart it.
        c->AddTransition(std::string(AnimatorController::ANY_STATE), "Show")
            .When(AnimatorCondition::IsSet(MicGuideScreen::SHOW_TRIGGER))
            .AllowSelf();
        // Needs no trigger, only the end of the clip; Shown has no clip of its own.
        c->AddTransition("Show", "Shown").AtExitTime(1.f);
        return c;
    }();
    return controller;
}

// Builds the guide under the given canvas, with the screen component and its animator on the root
// and the visible parts below it. It returns hidden, and PlayShowAnim is what the help button
// calls to bring it up.
MicGuideScreen* BuildMicGuide(GameObject* canvas) {
    UIRect* root = UI::CreateRect("MicGuideScreen", canvas);
    root->Stretch();
    // Lets the clip's alpha keys fade the root with everything below it; the panel and the texts
    // have no alpha keys of their own.
    root->Owner()->AddComponent<UICanvasGroup>();
    auto* screen = root->Owner()->AddComponent<MicGuideScreen>();
    auto* animator = root->Owner()->AddComponent<Animator>();
    animator->SetController(MicGuideAnimator());
    screen->SetAnimator(animator);

    // Made before the panel, since later siblings draw in front. It also keeps clicks from
    // reaching the adoption screen behind.
    UI::CreateBlocker("Dim", root->Owner(), Theme::DIM);
    // The clip scales the child called "Panel", so this name and the path in MicGuideAnimator must
    // stay the same.
    UIImage* panel = UI::CreatePanel("Panel", root->Owner());
    panel->GetRect()->Place({0.5f, 0.5f}, {900.f, 560.f});
    GameObject* p = panel->Owner();
    UIText* title = Label("Title", p, "MIC_GUIDE_TITLE", Theme::FONT_HEADING);
    title->Bold = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {800.f, 64.f}, {0.f, -44.f});
    // The rows are placed down from the card's top: title 44 to 108, icon 124 to 234, body 250 to
    // 400, which leaves 16 units between neighbours. A taller row has to push down the ones after
    // it.
    UIImage* icon = UI::CreateImage("Icon", p, Theme::UiSprite("Icon_Mic"), Theme::SAGE_DEEP);
    icon->PreserveAspect = true;
    icon->RaycastTarget = false;
    icon->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {110.f, 110.f}, {0.f, -124.f});
    UIText* body = Label("Body", p, "MIC_GUIDE_BODY", Theme::FONT_BODY);
    // A long translation first wraps at 780 units and then shrinks to stay within the 150 units of
    // height.
    body->Wrap = true;
    body->ShrinkToFit = true;
    body->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {780.f, 150.f}, {0.f, -250.f});
    UIButton* ok = UI::CreateButton("OK", p, "");
    SetButtonKey(ok, "MIC_GUIDE_OK");
    ok->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, Theme::BUTTON_SIZE, {0.f, 44.f});
    // The handler keeps a plain pointer to the screen, whose object is an ancestor of this button.
    ok->OnClick.Subscribe([screen] { screen->OnEndMicGuideScreen(); }).Release();

    root->Owner()->SetActive(false);
    return screen;
}

}  // namespace

// The order of creation is also the drawing order: dim, panel, click blocker, and then the guide
// as a sibling of the whole screen. Moving a block changes what covers what.
AdoptUiObjects BuildAdoptUi(GameObject* parent) {
    // Comes before the first widget is made, whichever parent is used.
    UI::EnsureSystem();
    AdoptUiObjects out;
    out.Canvas = parent ? parent : UI::CreateCanvas("AdoptCanvas", ADOPT_CANVAS_SORTING_ORDER);

    UIRect* root = UI::CreateRect("AdoptView", out.Canvas);
    root->Stretch();
    GameObject* screen = root->Owner();
    AdoptView* view = screen->AddComponent<AdoptView>();
    out.View = view;
    AdoptView::References refs;

    // The recorder lives with the screen: closing the screen ends a take with it.
    refs.VoiceRecorder = GameObject::Create("VoiceRecorder", screen)->AddComponent<VoiceRecorder>();
    // Made by the audio system, not as a child of the screen like the recorder, so it is not part
    // of this widget tree. It plays through the Effects group.
    refs.PreviewAudioSource = AudioSystem::CreateSource();
    refs.PreviewAudioSource->SetOutputGroup(AudioMixerGroup::Effects);

    UI::CreateBlocker("Dim", screen, Theme::DIM);
    UIImage* panel = UI::CreatePanel("Panel", screen);
    panel->GetRect()->Place({0.5f, 0.5f}, PANEL_SIZE);
    GameObject* p = panel->Owner();

    UIText* title = Label("Title", p, "ADOPT_TITLE", Theme::FONT_TITLE);
    title->Bold = true;
    title->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {1000.f, 80.f}, {0.f, -36.f});
    refs.CloseButton = UI::CreateButton("Close", p, "Icon_Close", ButtonStyle::Round);
    refs.CloseButton->GetRect()->Place({1.f, 1.f}, {1.f, 1.f}, {96.f, 96.f}, {-28.f, -28.f});

    // The picture of the animal, with its name below it.
    UIImage* frame = UI::CreateImage("PictureFrame", p, nullptr, Theme::PAPER_DEEP);
    frame->CornerRadius = Theme::RADIUS_PANEL;
    frame->RaycastTarget = false;
    frame->GetRect()->Place({0.f, 1.f}, {0.f, 1.f}, {PICTURE_SIZE, PICTURE_SIZE},
                            {MARGIN, TOP_ROW});
    // Shows the preview camera's picture once the screen opens for an animal.
    refs.PreviewImage = UI::CreateImage("Preview", frame->Owner(), nullptr, Color::Clear());
    // The image starts with a clear colour so that the paper frame shows until there is a picture.
    // The inset of 14 on each side leaves a 432-unit square in the 460-unit frame, and
    // PreserveAspect keeps the picture from being stretched to it.
    refs.PreviewImage->PreserveAspect = true;
    refs.PreviewImage->RaycastTarget = false;
    refs.PreviewImage->GetRect()->Stretch(14.f, 14.f, 14.f, 14.f);
    UIText* nameLabel =
        Label("NameLabel", p, "ADOPT_NAME_LABEL", Theme::FONT_SMALL, Theme::INK_SOFT);
    nameLabel->Alignment = TextAlignment::LowerLeft;
    nameLabel->Wrap = false;
    // Placed up from the panel's bottom: field 56 to 144, label 150 to 190, while the picture ends
    // at 820 - 130 - 460 = 230.
    nameLabel->GetRect()->Place({0.f, 0.f}, {0.f, 0.f}, {PICTURE_SIZE, 40.f}, {MARGIN, 150.f});
    refs.NameInputField = UI::CreateInputField("NameInput", p, "");
    refs.NameInputField->GetRect()->Place({0.f, 0.f}, {0.f, 0.f}, {PICTURE_SIZE, 88.f},
                                          {MARGIN, 56.f});

    // The recording controls.
    UIRect* record = UI::CreateRect("Record", p);
    record->Place({1.f, 1.f}, {1.f, 1.f}, CONTROLS_SIZE, {-MARGIN, TOP_ROW});
    // The view gets the group's object, so the guide text, buttons, timer and level bar can be
    // switched together.
    refs.Record = record->Owner();
    refs.MicGuideText =
        Label("MicGuideText", refs.Record, "ADOPT_MIC_GUIDE", Theme::FONT_BODY, Theme::INK_SOFT);
    refs.MicGuideText->Wrap = true;
    refs.MicGuideText->ShrinkToFit = true;
    refs.MicGuideText->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {CONTROLS_SIZE.x, 130.f}, {});

    // Starts 150 below the group's top: 130 for the guide text and a gap of 20. Inside, the record
    // button spans 20 to 340 and the play button 380 to 630.
    UIRect* startGroup = UI::CreateRect("RecordStart", refs.Record);
    startGroup->Place({0.5f, 1.f}, {0.5f, 1.f}, {CONTROLS_SIZE.x, 110.f}, {0.f, -150.f});
    refs.RecordStartGO = startGroup->Owner();
    refs.RecordStartButton = UI::CreateButton("RecordButton", refs.RecordStartGO, "");
    SetButtonKey(refs.RecordStartButton, "ADOPT_RECORD_BUTTON");
    refs.RecordStartButton->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {320.f, 96.f}, {20.f, 0.f});
    refs.PlayButton = UI::CreateButton("PlayButton", refs.RecordStartGO, "", ButtonStyle::Soft);
    SetButtonKey(refs.PlayButton, "ADOPT_PLAY_BUTTON");
    refs.PlayButton->GetRect()->Place({1.f, 0.5f}, {1.f, 0.5f}, {250.f, 88.f}, {-20.f, 0.f});

    // Takes exactly the same rectangle as RecordStart, so the two states swap without moving the
    // rest. Neither is switched off here; the view receives both objects.
    UIRect* recording = UI::CreateRect("Recording", refs.Record);
    recording->Place({0.5f, 1.f}, {0.5f, 1.f}, {CONTROLS_SIZE.x, 110.f}, {0.f, -150.f});
    refs.RecordingGO = recording->Owner();
    UIImage* mic =
        UI::CreateImage("Icon", refs.RecordingGO, Theme::UiSprite("Icon_Mic"), Theme::BERRY);
    mic->PreserveAspect = true;
    mic->RaycastTarget = false;
    mic->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {84.f, 84.f}, {60.f, 0.f});
    UIText* listening =
        Label("Listening", refs.RecordingGO, "ADOPT_RECORDING", Theme::FONT_HEADING, Theme::BERRY);
    listening->Alignment = TextAlignment::MiddleLeft;
    listening->Wrap = false;
    listening->GetRect()->Place({0.f, 0.5f}, {0.f, 0.5f}, {460.f, 96.f}, {170.f, 0.f});

    refs.TimerText = UI::CreateText("Timer", refs.Record, "00:00", Theme::FONT_TITLE);
    refs.TimerText->Bold = true;
    refs.TimerText->GetRect()->Place({0.5f, 1.f}, {0.5f, 1.f}, {CONTROLS_SIZE.x, 84.f},
                                     {0.f, -286.f});
    refs.WaveImage = UI::CreateLevelBar("Level", refs.Record);
    // The factory returns the image inside the bar, so it is the parent that has to be placed.
    // Placing the image itself would shift it within the bar.
    refs.WaveImage->Owner()->Parent()->GetComponent<UIRect>()->Place({0.5f, 1.f}, {0.5f, 1.f},
                                                                     {600.f, 44.f}, {0.f, -394.f});
    // Not among the view's references; it is joined to the guide further down, once that exists.
    UIButton* help = UI::CreateButton("MicHelp", refs.Record, "Icon_Mic", ButtonStyle::Round);
    // Beside the timer, clear of the play and Done buttons below.
    help->GetRect()->Place({1.f, 1.f}, {1.f, 1.f}, {84.f, 84.f}, {-10.f, -286.f});

    // A child of the panel and not of Record, so it can be shown while the recording controls are
    // hidden. The extra 45 centres it over their column, (650 - 560) / 2, and the 150 puts it on
    // the row of the record button.
    refs.NoPermissionButton = UI::CreateButton("NoPermission", p, "", ButtonStyle::Soft);
    SetButtonKey(refs.NoPermissionButton, "ADOPT_NO_PERMISSION");
    refs.NoPermissionButton->GetRect()->Place({1.f, 1.f}, {1.f, 1.f}, {560.f, 96.f},
                                              {-(MARGIN + 45.f), TOP_ROW - 150.f});
    refs.NoPermissionButton->Owner()->SetActive(false);

    // Listen again and confirm.
    refs.BottomPlayButton = UI::CreateButton("BottomPlay", p, "Icon_Play", ButtonStyle::Round);
    refs.BottomPlayButton->GetRect()->Place({1.f, 0.f}, {1.f, 0.f}, {96.f, 96.f}, {-400.f, 50.f});
    refs.ConfirmButton = UI::CreateButton("Confirm", p, "");
    SetButtonKey(refs.ConfirmButton, "ADOPT_CONFIRM_BUTTON");
    refs.ConfirmButton->GetRect()->Place({1.f, 0.f}, {1.f, 0.f}, Theme::BUTTON_SIZE,
                                         {-MARGIN, 50.f});

    // Over everything on the screen, the close button included, while a take or its
    // playback runs.
    refs.UiBlockGO = UI::CreateBlocker("UIBlock", screen)->Owner();
    refs.UiBlockGO->SetActive(false);

    // Comes after the last widget is made, because refs is a local and nothing is added to it
    // afterwards.
    view->SetReferences(refs);
    refs.RecordStartButton->OnClick.Subscribe([view] { view->OnClickRecordStartButton(); })
        .Release();
    refs.PlayButton->OnClick.Subscribe([view] { view->OnClickPlayButton(); }).Release();
    // Both play buttons share one handler, so the view cannot tell from the call which was
    // pressed.
    refs.BottomPlayButton->OnClick.Subscribe([view] { view->OnClickPlayButton(); }).Release();
    refs.ConfirmButton->OnClick.Subscribe([view] { view->OnClickCompleteButton(); }).Release();
    refs.CloseButton->OnClick.Subscribe([view] { view->OnClickCloseButton(); }).Release();

    out.MicGuide = BuildMicGuide(out.Canvas);
    // A copy of the pointer for the handlers below, so that they do not refer to the local out,
    // which is gone after the return.
    MicGuideScreen* guide = out.MicGuide;
    help->OnClick.Subscribe([guide] { guide->PlayShowAnim(); }).Release();
    // Refused: ask the host again, and explain what the microphone is for.
    refs.NoPermissionButton->OnClick
        .Subscribe([view, guide] {
            view->GetMicPermission();
            guide->PlayShowAnim();
        })
        .Release();

    screen->SetActive(false);
    return out;
}

}  // namespace mc
