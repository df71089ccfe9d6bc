// The adoption screen in the game scene's core, on the null audio backend with the
// microphone service's fake device, stepped frame by frame.
#include "screens/adopt_view.h"
#include "screens/unlock_view.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/game_hooks.h"
#include "core/host_activity.h"
#include "core/locale_helper.h"
#include "core/save_load_system.h"
#include "core/wallet.h"
#include "game/game_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_system.h"
#include "platform/files/files.h"
#include "platform/files/resources.h"
#include "platform/input/input.h"
#include "platform/microphone/microphone.h"
#include "platform/render/camera.h"
#include "platform/render/render_texture.h"
#include "platform/runtime/engine.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_input_field.h"
#include "platform/ui/ui_selectable.h"
#include "platform/ui/ui_text.h"
#include "scenes/game_core_builder.h"
#include "screens/mic_guide_screen.h"
#include "tests/support/engine_harness.h"
#include "voice/sound_manager.h"
#include "voice/voice_recorder.h"
#include "world/animal_prefab_controller.h"
#include "world/camera_controller.h"

namespace mc {
namespace {

// Drives the recording screen through takes, previews, naming, confirming and closing, and checks
// what the player sees and what reaches the animal and the save file. The fixture builds a whole
// scene for each test, adds a pump that moves sound forward with the frames, and puts a spy in the
// place of the game's hooks. A test acts through the view's handlers or widgets, steps the
// harness, then reads the widgets, the animal, the spy's log or the disk. Time passes only when a
// test steps the harness, so anything that takes time must be stepped through before it is
// checked. Closing the screen destroys the view, so pointers taken earlier must then be fetched
// again.
constexpr int RATE = VoiceRecorder::SAMPLE_RATE_HZ;
constexpr int CHICK = 10001;
// Seconds per step. Limits written as int(4.f / FRAME) come to about 120 steps, which is longer
// than the three seconds a take may last.
constexpr float FRAME = 1.f / 30.f;
using UIState = AdoptView::UIState;

// The audio and the microphone advance once per frame, as in the game.
class AudioPump : public EngineSystem {
  public:
    // Runs on unscaled time, so that playback and recording keep their pace whatever the game's
    // time scale is. Without this call a take would not end and a preview would not finish,
    // however many frames were stepped.
    void BeginFrame() override { AudioSystem::Update(Time::UnscaledDeltaTime()); }
};

// Writes down what the screen asks of the game, then lets the real game do it.
class SpyHooks final : public GameHooks {
  public:
    // The call is logged first and then passed on to the real game, because some tests look for
    // the voice file or the save on disk afterwards.
    void SaveGame(bool lightweight) override {
        Calls.push_back(lightweight ? "save light" : "save full");
        if (GameManager* game = GameManager::Instance()) game->SaveGame(lightweight);
    }
    // Sounds are passed on but not logged. Several tests compare the whole log with a single
    // toast, and a click sound in it would break them.
    void PlaySFX(SFXType type) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
    }
    // Swallowed without a log entry, for the same reason as the sounds.
    void TryEndTutorial() override {}
    void UpdateAnimalsCostumeVoice() override {}
    // The text arrives already translated, so tests build the expected entry with Toast() from the
    // same key.
    void ShowToast(const std::string& text) override { Calls.push_back("toast " + text); }
    int Count(const std::string& call) const {
        return int(std::count(Calls.begin(), Calls.end(), call));
    }
    // In order of arrival. Tests clear it just before the action they examine, since opening or an
    // earlier take may have added entries.
    std::vector<std::string> Calls;
};

// Half a second of silence, a second of a loud tone, then silence: a take with a voice.
std::vector<float> Voice() {
    // Four seconds of samples, more than a take can use, so the recorder reaches its own limit
    // before the input runs out.
    std::vector<float> s(std::size_t(4 * RATE), 0.f);
    for (int i = RATE / 2; i < RATE / 2 + RATE; ++i) {
        // A sine with a peak of 0.3 has an RMS of about 0.21, far above the 0.004 level that
        // another test uses as a quiet room.
        s[std::size_t(i)] = 0.3f * std::sin(float(i) * 0.05f);
    }
    return s;
}

// A finished take as the recorder hands it on: a steady level of `amplitude` (a constant,
// so that resampling to the output rate keeps its RMS).
AudioClipPtr Take(float amplitude, float seconds = 0.5f) {
    // The cast drops a fraction of a frame. With the default of 0.5 seconds the clip holds half of
    // RATE samples.
    const int frames = int(seconds * float(RATE));
    auto clip = AudioClip::Create(VoiceRecorder::TRIMMED_CLIP_NAME, frames, 1, RATE);
    std::vector<float> s(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) s[std::size_t(i)] = amplitude;
    clip->SetData(s, 0);
    return clip;
}

class AdoptViewTest : public ::testing::Test {
  protected:
    // The order matters: the prefabs and both audio services are in place before the scene that
    // uses them is built, and the spy goes in once the scene exists.
    void SetUp() override {
        Log::SetQuiet(true);
        // Deduction turns both literals into const char*, so the two pairs have the same type and
        // can share one list. Only the name is used, to form paths such as Prefabs/Animals/Chick.
        for (const auto& [id, name] : {std::pair{10001, "Chick"}, std::pair{10002, "Duck"}}) {
            (void)id;
            Resources::RegisterPrefab(
                std::string("Prefabs/Animals/") + name,
                [name](GameObject* parent) { return GameObject::Create(name, parent); });
        }
        AudioSystem::Init(false);
        Microphone::Init(false);
        // The builder captures the fixture and writes its result into the member, which is where
        // the tests find the slots, the camera and the screens.
        harness.LoadScene(
            1, [this] { game = BuildGameCore(); }, "game");
        Engine::AddSystem(&pump);
        GameHooks::Install(&spy);
        // A plain pointer copied once. It does not follow a reload, so the closing test looks the
        // view up again.
        view = game.Adopt;
        ASSERT_NE(view, nullptr);
    }
    // The engine and the hooks hold bare pointers to the pump and the spy, so both are taken out
    // while these members still exist. The pump goes before the audio system it updates. Detaching
    // the host matters too, because one test's host writes into a vector local to that test.
    void TearDown() override {
        GameHooks::Uninstall(&spy);
        Engine::RemoveSystem(&pump);
        Microphone::Shutdown();
        AudioSystem::Shutdown();
        HostBridge::Attach(nullptr);
        Log::SetQuiet(false);
    }

    // Looked up on each call instead of being stored, so that after a reload the tests see the
    // animal that the manager holds then.
    Animal& Chick() { return *AnimalManager::Instance().Find(CHICK); }
    // Adopts the chick with the starting gold and opens the screen for it.
    Animal& OpenForChick() {
        // The real adoption is used, since the later figure and save checks need an animal that
        // the game itself counts as collected.
        Animal& chick = Chick();
        AnimalManager::Instance().AdoptAnimal(chick);
        EXPECT_TRUE(chick.IsCollected());
        // The adoption opened the unlock view, which would open this screen again when its
        // animation ends; these tests open it themselves, at a moment they choose.
        game.Screens.Unlock->Hide();
        // Drops whatever the adoption logged, so that a test counting saves starts from zero.
        spy.Calls.clear();
        view->Show(chick);
        return chick;
    }
    // Records a take through the record button from the fake microphone.
    void RecordTake(const std::vector<float>& input) {
        // Plugs in the device anew each time, so each take starts with its own samples and a
        // device removed by an earlier case is replaced.
        Microphone::UseFakeDevice("Desk Microphone", input, RATE);
        view->OnClickRecordStartButton();
        // An ASSERT inside a helper leaves only the helper. The test goes on after a failure here,
        // so its later failures may merely follow from this one.
        ASSERT_EQ(view->State(), UIState::Recording);
        // Waits for the state to change, not for a fixed number of frames, because the recorder
        // decides when the take ends.
        ASSERT_TRUE(harness.StepUntil([&] { return view->State() != UIState::Recording; },
                                      int(4.f / FRAME), FRAME));
    }
    // 0 dB means the music plays at full level. The lookup is checked as well, because a failed
    // one would leave the initial 0 and look just like unmuted music.
    float BGMDecibels() const {
        float db = 0.f;
        EXPECT_TRUE(AudioSystem::Mixer().GetFloat(AudioMixer::BGM_VOLUME, &db));
        return db;
    }
    // Goes through the view member on each call, so it yields the new screen's widgets as soon as
    // that pointer is replaced.
    const AdoptView::References& R() const { return view->Refs(); }
    std::string Toast(const char* key) const { return "toast " + LocaleHelper::Get(key); }

    // Declared first and therefore destroyed last, after the pump, the spy and the other members.
    test::EngineHarness harness;
    AudioPump pump;
    SpyHooks spy;
    GameCoreObjects game;
    AdoptView* view = nullptr;
};

// ---------------------------------------------------------------------------
// What each state shows.

struct StateRow {
    const char* Name;
    // A plain integer, so that the table can also hold 7, a value that is none of the four states.
    int State;
    // Whether the screen holds a take. Rows without one must come first, since the test hands a
    // take over once and does not remove it again.
    bool Take;
    // block, recordStart, recordStartEnabled, recording, playEnabled, confirmShown,
    // confirmEnabled, bottomPlayShown, bottomPlayEnabled, micGuide
    std::array<bool, 10> Expect;
};

// Sets each state directly and compares ten flags with the table. For example, a preview with a
// take keeps the confirm button shown but disabled, whereas the recorded state with the same take
// enables it.
TEST_F(AdoptViewTest, EachStateShowsAndEnablesItsControls) {
    const StateRow rows[] = {
        {"Idle", 0, false, {0, 1, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"Recording", 1, false, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"Recorded, no take", 2, false, {0, 1, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"PlayingPreview, no take", 3, false, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"Idle, take", 0, true, {0, 1, 1, 0, 0, 0, 0, 0, 0, 1}},
        {"Recording, take", 1, true, {1, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
        {"Recorded, take", 2, true, {0, 1, 1, 0, 1, 1, 1, 1, 1, 0}},
        {"PlayingPreview, take", 3, true, {1, 1, 0, 0, 0, 1, 0, 1, 0, 0}},
        {"another value", 7, true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    OpenForChick();
    bool haveTake = false;
    for (const StateRow& row : rows) {
        // Handing over a take changes the state as well, which does no harm because the row's own
        // state is set afterwards.
        if (row.Take && !haveTake) {
            view->OnRecordingEnd(Take(0.3f));
            haveTake = true;
        }
        // These are never touched by the table: give them marks to find afterwards.
        R().PlayButton->Owner()->SetActive(true);
        R().CloseButton->Interactable = true;
        R().Record->SetActive(true);
        R().NoPermissionButton->Owner()->SetActive(false);

        view->SetState(UIState(row.State));
        const std::array<bool, 10> seen = {
            R().UiBlockGO->ActiveSelf(),         R().RecordStartGO->ActiveSelf(),
            R().RecordStartButton->Interactable, R().RecordingGO->ActiveSelf(),
            R().PlayButton->Interactable,        R().ConfirmButton->Owner()->ActiveSelf(),
            R().ConfirmButton->Interactable,     R().BottomPlayButton->Owner()->ActiveSelf(),
            R().BottomPlayButton->Interactable,  R().MicGuideText->Owner()->ActiveSelf(),
        };
        // Comparing the arrays as a whole prints all ten flags when a row fails, in the order
        // given at the struct.
        EXPECT_EQ(seen, row.Expect) << row.Name;
        EXPECT_TRUE(R().PlayButton->Owner()->ActiveSelf()) << row.Name;
        EXPECT_TRUE(R().CloseButton->Interactable) << row.Name;
        EXPECT_TRUE(R().Record->ActiveSelf()) << row.Name;
        EXPECT_FALSE(R().NoPermissionButton->Owner()->ActiveSelf()) << row.Name;
    }
}

// Opens and closes the screen twice and counts what the host, the animal and the camera are told,
// then plays the host's answers about the permission.
TEST_F(AdoptViewTest, ShowOpensIdleWithTheAnimalsNameAndHideClosesAndGuidesTheCamera) {
    std::vector<std::string> hostCalls;
    struct Host final : HostActivity {
        // A pointer to the test's own vector, because the host object is moved into the bridge and
        // the test can't read it there.
        std::vector<std::string>* Calls;
        void Call(std::string_view m, const std::vector<std::string>&) override {
            Calls->emplace_back(m);
        }
    };
    auto host = std::make_unique<Host>();
    host->Calls = &hostCalls;
    HostBridge::Attach(std::move(host));
    std::vector<bool> processing;
    Subscription s =
        Chick().OnChangeIsAdoptProcessing.Subscribe([&](bool p) { processing.push_back(p); });
    int guides = 0;
    Subscription g = game.Camera->OnStartFocusOnAnimal.Subscribe([&] { ++guides; });

    // One round with an empty name and one with a name, so that text left over from a previous
    // opening would show up.
    for (const char* name : {"", "Pip"}) {
        Chick().SetName(name);
        // The timer and the bar get values that an opened screen must not show. Without them the
        // checks for 00:00 and an empty bar could pass on untouched widgets.
        R().TimerText->Text = "09:99";
        R().WaveImage->FillAmount = 0.7f;
        view->Show(Chick());
        EXPECT_TRUE(view->Owner()->ActiveSelf());
        EXPECT_EQ(view->CurrentAnimal(), &Chick());
        EXPECT_EQ(view->State(), UIState::Idle);
        EXPECT_EQ(R().NameInputField->Text(), name);
        EXPECT_EQ(R().NameInputField->CharacterLimit(), AdoptView::NAME_LENGTH_LIMIT);
        EXPECT_EQ(R().TimerText->Text, "00:00");
        EXPECT_EQ(R().WaveImage->FillAmount, 0.f);
        view->Hide();
        EXPECT_FALSE(view->Owner()->ActiveSelf());
        EXPECT_EQ(view->CurrentAnimal(), nullptr);
    }
    // Each of the two rounds asks once for the permission, reports true on opening and false on
    // closing, and starts one camera focus. These totals are taken before the screen is opened a
    // third time below.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"GetMicPermission", "GetMicPermission"}));
    EXPECT_EQ(processing, (std::vector<bool>{true, false, true, false}));
    EXPECT_EQ(guides, 2);
    // The host's answers reach the screen by name.
    view->Show(Chick());
    // The return value tells that the name found a receiver. A refusal swaps the recording
    // controls for the permission button, and a later grant swaps them back without reopening the
    // screen.
    EXPECT_TRUE(HostCallbacks::Receive(HostCallbacks::NO_PERMISSION));
    EXPECT_FALSE(R().Record->ActiveSelf());
    EXPECT_TRUE(R().NoPermissionButton->Owner()->ActiveSelf());
    EXPECT_FALSE(R().RecordStartGO->ActiveSelf());
    EXPECT_TRUE(HostCallbacks::Receive(HostCallbacks::YES_PERMISSION));
    EXPECT_TRUE(R().Record->ActiveSelf());
    EXPECT_FALSE(R().NoPermissionButton->Owner()->ActiveSelf());
    EXPECT_TRUE(R().RecordStartGO->ActiveSelf());
}

// Follows the preview camera from being switched off, through the open screen, to being switched
// off again.
TEST_F(AdoptViewTest, ThePictureIsThePreviewCameraInFrontOfTheAnimalsPlaceWhileOpen) {
    GameObject* cameraObject = GameObject::Create("PreviewCamera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->SetTargetTexture(RenderTexture::Create(64, 64));
    // Starts disabled, so that the later check proves that opening the screen switched it on.
    camera->SetEnabled(false);
    game.Slots->SetPreviewCamera(camera);
    GameObject* slot = game.SlotList[0]->Owner();
    // A place away from the origin, so that a camera that ignored the slot and used the offset
    // alone would end up in the wrong position.
    slot->SetPosition({4.f, -2.f, 0.f});

    OpenForChick();
    EXPECT_EQ(cameraObject->Position(),
              Vector3(4.f, -2.f, 0.f) + AnimalPrefabController::PREVIEW_CAMERA_OFFSET);
    EXPECT_TRUE(camera->Enabled());
    EXPECT_EQ(R().PreviewImage->Sprite, camera->TargetTexture()->Sprite());
    view->Hide();
    EXPECT_FALSE(camera->Enabled()) << "it draws only for the screen";

    // An animal without a slot: the error, and the camera stays where it was.
    LogCapture log;
    // A default AnimalData carries the ID 0, which belongs to no slot here and is the number at
    // the end of the expected message.
    Animal stray(AnimalData{}, true, "");
    game.Slots->PreviewCameraFocus_ToAnimalSpawnPos(stray);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "동물 스폰 위치를 찾을 수 없습니다 : 0"));
    EXPECT_EQ(cameraObject->Position(),
              Vector3(4.f, -2.f, 0.f) + AnimalPrefabController::PREVIEW_CAMERA_OFFSET);
}

// ---------------------------------------------------------------------------
// The timer.

TEST_F(AdoptViewTest, TheTimerCountsSecondsAndHundredthsAndStopsAtThreeSeconds) {
    OpenForChick();
    // The routine alone, without a take that would end at 3 s and stop it.
    view->SetState(UIState::Recording);
    view->StartTimerCoroutine();
    EXPECT_EQ(R().TimerText->Text, "00:00");
    // One long frame is enough, since the timer shows elapsed time and not a number of frames.
    harness.Step(1, 1.47f);
    EXPECT_EQ(R().TimerText->Text, "01:47");
    harness.Step(1, 1.73f);  // 3.2 s
    EXPECT_EQ(R().TimerText->Text, "03:00");
    view->SetState(UIState::Recorded);
    harness.Step(1, 0.5f);
    EXPECT_EQ(R().TimerText->Text, "03:00") << "the routine ends with the state";

    // Hundredths are cut off, not rounded: 2.999 gives 02:99. Values beyond the limit stay at it,
    // so 3.2 gives 03:00, and negative ones count as zero.
    const std::pair<float, const char*> cases[] = {
        {0.f, "00:00"}, {0.05f, "00:05"}, {1.47f, "01:47"}, {2.999f, "02:99"},
        {3.f, "03:00"}, {3.2f, "03:00"},  {-1.f, "00:00"},
    };
    for (const auto& [t, text] : cases) EXPECT_EQ(AdoptView::FormatTimer(t, 3.f), text) << t;
}

// ---------------------------------------------------------------------------
// Takes.

TEST_F(AdoptViewTest, ATakeBecomesTheVoiceAndIsSavedAtOnce) {
    Animal& chick = OpenForChick();
    std::vector<float> levels;
    // Stores the bar's fill minus the reported level at each change. The result is 0 only if the
    // screen has already drawn that same level when this later subscriber runs.
    Subscription s = view->Refs().VoiceRecorder->OnLevelChanged.Subscribe(
        [&](float l) { levels.push_back(R().WaveImage->FillAmount - l); });
    RecordTake(Voice());

    EXPECT_EQ(view->State(), UIState::Recorded);
    // Must hold before the next lines, which read through the pointer.
    ASSERT_TRUE(chick.Voice());
    EXPECT_EQ(chick.Voice(), view->LastTrimmedClip());
    EXPECT_EQ(chick.Voice()->Name(), VoiceRecorder::TRIMMED_CLIP_NAME);
    EXPECT_EQ(spy.Count("save full"), 1);
    // Looks for the voice file on disk, which shows that the save went through the real game and
    // not just into the spy's log.
    EXPECT_TRUE(Files::Exists(
        Files::Combine(Files::PersistentDataPath(), chick.AnimalData().VoiceFileName)));
    EXPECT_FALSE(chick.IsVoiceDirty());
    EXPECT_EQ(BGMDecibels(), 0.f) << "the music is back";
    EXPECT_TRUE(R().ConfirmButton->Owner()->ActiveSelf());
    EXPECT_TRUE(R().ConfirmButton->Interactable);
    EXPECT_EQ(R().WaveImage->FillAmount, 0.f);
    ASSERT_FALSE(levels.empty());
    for (float d : levels) EXPECT_EQ(d, 0.f) << "the level bar shows the recorder's level";

    // A second take replaces the voice and saves again.
    const AudioClipPtr first = chick.Voice();
    // The log is not cleared between the takes, so the full saves add up to two.
    RecordTake(Voice());
    EXPECT_NE(chick.Voice(), first);
    EXPECT_EQ(spy.Count("save full"), 2);
}

// Starts the take by hand, because RecordTake() returns only once the take is over.
TEST_F(AdoptViewTest, WhileATakeRunsTheMusicIsMutedAndTheScreenBlocked) {
    OpenForChick();
    Microphone::UseFakeDevice("Desk Microphone", Voice(), RATE);
    view->OnClickRecordStartButton();
    EXPECT_EQ(BGMDecibels(), AudioMixer::SILENCE_DB);
    EXPECT_TRUE(R().UiBlockGO->ActiveSelf());
    // Thirty frames are one second, which lies inside the tone that runs from 0.5 to 1.5 seconds.
    // The take is still running there and the bar has something to show.
    harness.Step(30, FRAME);
    EXPECT_EQ(view->State(), UIState::Recording);
    EXPECT_GT(R().WaveImage->FillAmount, 0.f);
}

// Mend: a recorder that cannot start must not leave the screen blocked in Recording.
TEST_F(AdoptViewTest, ARecorderThatCannotStartLeavesTheScreenWhereItWas) {
    struct Case {
        const char* Name;
        // A plain function pointer suffices, since the lambdas in the table capture nothing.
        void (*Unplug)();
    };
    // The first case starts the service again without plugging in a fake device. The second plugs
    // one in and pulls it out before the recording starts.
    const Case cases[] = {
        {"no microphone service", [] { Microphone::Init(false); }},
        {"the microphone was unplugged",
         [] {
             Microphone::UseFakeDevice("Desk Microphone", {0.5f}, RATE);
             Microphone::DisconnectFakeDevice();
         }},
    };
    Animal& chick = OpenForChick();
    for (const Case& c : cases) {
        for (const bool afterATake : {false, true}) {
            SCOPED_TRACE(std::string(c.Name) + (afterATake ? ", after a take" : ""));
            // Puts the screen back to Idle. The chick may still have a voice from an earlier
            // round, yet the confirm button depends on a take made since this opening, as the last
            // check of the loop shows.
            view->Show(chick);
            if (afterATake) RecordTake(Voice());
            const UIState before = view->State();
            const AudioClipPtr voice = chick.Voice();
            spy.Calls.clear();
            // Comes after the optional take, which still needs a working microphone.
            c.Unplug();
            view->OnClickRecordStartButton();
            EXPECT_EQ(view->State(), before);
            EXPECT_FALSE(R().UiBlockGO->ActiveSelf());
            EXPECT_TRUE(R().RecordStartButton->Interactable);
            EXPECT_EQ(BGMDecibels(), 0.f) << "the music is back";
            // Comparing the whole log also proves that nothing was saved.
            EXPECT_EQ(spy.Calls, std::vector<std::string>{Toast("TOAST_MIC_FAILED")});
            // A missing translation would make both sides of the comparison above equally empty,
            // so the text itself is checked too.
            EXPECT_NE(LocaleHelper::Get("TOAST_MIC_FAILED"), "");
            // Runs longer than a take can last, so a timer or a wait left over from the failed
            // start would show itself by changing the state.
            harness.Step(int(4.f / FRAME), FRAME);
            EXPECT_EQ(view->State(), before) << "nothing is waiting for a take";
            EXPECT_EQ(chick.Voice(), voice);
            EXPECT_EQ(R().ConfirmButton->Interactable, afterATake);
        }
    }
}

// Mend: a take in which nothing was heard keeps the voice the animal had.
TEST_F(AdoptViewTest, ATakeInWhichNothingWasHeardKeepsTheVoiceAndTellsThePlayer) {
    Animal& chick = OpenForChick();
    // Not pure silence: a steady level of 0.004 has to count as nothing heard, as the background
    // noise of a real room would.
    const std::vector<float> hush(std::size_t(4 * RATE), 0.004f);  // a quiet room
    for (const bool afterATake : {false, true}) {
        SCOPED_TRACE(afterATake ? "after a take" : "first take");
        view->Show(chick);
        if (afterATake) RecordTake(Voice());
        // Idle in the first round and Recorded in the second. The quiet take passes through
        // Recording and has to return to whichever of the two it was.
        const UIState before = view->State();
        const AudioClipPtr voice = chick.Voice();
        // Kept apart from the voice, because the preview plays the screen's own clip and a quiet
        // take must replace neither.
        const AudioClipPtr take = view->LastTrimmedClip();
        spy.Calls.clear();

        RecordTake(hush);
        EXPECT_EQ(view->State(), before);
        EXPECT_EQ(chick.Voice(), voice);
        EXPECT_EQ(view->LastTrimmedClip(), take);
        EXPECT_EQ(spy.Calls, std::vector<std::string>{Toast("TOAST_MIC_SILENT")});
        EXPECT_NE(LocaleHelper::Get("TOAST_MIC_SILENT"), "");
        EXPECT_EQ(BGMDecibels(), 0.f);
        EXPECT_FALSE(R().UiBlockGO->ActiveSelf());
        EXPECT_TRUE(R().RecordStartButton->Interactable) << "the player can try again";
    }
    // The silent fallback and the raw capture of a microphone that wrote nothing count as
    // nothing heard; a trimmed take does not.
    EXPECT_FALSE(VoiceRecorder::HeardSomething(nullptr));
    EXPECT_FALSE(VoiceRecorder::HeardSomething(
        AudioClip::Create(VoiceRecorder::SILENT_CLIP_NAME, 8820, 1, RATE)));
    EXPECT_FALSE(VoiceRecorder::HeardSomething(AudioClip::Create("Microphone", 3 * RATE, 1, RATE)));
    EXPECT_TRUE(VoiceRecorder::HeardSomething(Take(0.3f)));
}

// ---------------------------------------------------------------------------
// The preview.

TEST_F(AdoptViewTest, ThePreviewPlaysWithTheFigureAndItsLevelFillsTheBar) {
    Animal& chick = OpenForChick();
    int figureVoices = 0;
    Subscription s = chick.OnPlayVoice.Subscribe([&] { ++figureVoices; });
    struct Case {
        float Amplitude;
        float Fill;
    };
    // The bar shows 10 × RMS: full at an RMS of 0.1 or more.
    for (const Case c : {Case{0.05f, 0.5f}, Case{0.02f, 0.2f}, Case{0.1f, 1.f}, Case{0.4f, 1.f}}) {
        SCOPED_TRACE(c.Amplitude);
        // Hands the take over directly, without the microphone, so that its level is known
        // exactly.
        view->OnRecordingEnd(Take(c.Amplitude, 0.5f));
        const int before = figureVoices;
        view->OnClickPlayButton();
        EXPECT_EQ(figureVoices, before + 1) << "the figure sings at the same time";
        EXPECT_EQ(view->State(), UIState::PlayingPreview);
        // Three frames are a tenth of a second, well inside the half-second clip, so the level is
        // measured on steady sound.
        harness.Step(3, FRAME);
        // A small tolerance for the resampling to the output rate.
        EXPECT_NEAR(R().WaveImage->FillAmount, c.Fill, 1e-3f);
        // Pressing again while it plays does nothing.
        view->OnClickPlayButton();
        EXPECT_EQ(figureVoices, before + 1);
        EXPECT_FALSE(R().RecordStartButton->Interactable);
        EXPECT_FALSE(R().ConfirmButton->Interactable);
        EXPECT_TRUE(R().ConfirmButton->Owner()->ActiveSelf());

        // Sixty frames are two seconds, ample for a clip of half a second. The wait looks at the
        // audio source because the state changes later than the sound ends.
        ASSERT_TRUE(
            harness.StepUntil([&] { return !R().PreviewAudioSource->IsPlaying(); }, 60, FRAME));
        harness.Step(1, FRAME);
        EXPECT_EQ(R().WaveImage->FillAmount, 0.f);
        EXPECT_EQ(view->State(), UIState::PlayingPreview) << "0.1 s after the end";
        // Four more frames add about 0.13 seconds and so pass the delay of 0.1 seconds after which
        // the controls come back.
        harness.Step(4, FRAME);
        EXPECT_EQ(view->State(), UIState::Recorded);
        EXPECT_TRUE(R().PlayButton->Interactable);
        EXPECT_TRUE(R().ConfirmButton->Interactable);
    }
    // All samples are zero, so the RMS is 0 and the bar stays empty.
    const float loud[256] = {};
    EXPECT_EQ(AdoptView::PreviewWaveFill(loud, 256), 0.f);
}

// ---------------------------------------------------------------------------
// The name.

TEST_F(AdoptViewTest, TheNameTakesSixteenCharactersInAnyScriptAndRenamesAtOnce) {
    Animal& chick = OpenForChick();
    std::vector<std::string> names;
    Subscription s =
        chick.OnNameChanged.Subscribe([&](const std::string& n) { names.push_back(n); });
    // The limit counts code points, not bytes: sixteen Chinese characters take 48 bytes and are
    // all kept. The cut is made exactly at the limit, so the English name keeps its trailing
    // space.
    const std::pair<std::string, std::string> cases[] = {
        {"Pip", "Pip"},
        {"小鸡小鸡小鸡小鸡小鸡小鸡小鸡小鸡小鸡", "小鸡小鸡小鸡小鸡小鸡小鸡小鸡小鸡"},
        {"Sunny Buttercup Meadowlark", "Sunny Buttercup "},
        {"한글이름도좋아요열여섯자를넘겨봅니다", "한글이름도좋아요열여섯자를넘겨봅"},
        {"Éloïse the chick!", "Éloïse the chick"},
    };
    for (const auto& [typed, kept] : cases) {
        R().NameInputField->SetText(typed);
        EXPECT_EQ(R().NameInputField->Text(), kept);
        // Checks the table itself, so that a mistyped expected name can't pass for the rule.
        EXPECT_EQ(Utf8::CodePointCount(kept), std::min(16, Utf8::CodePointCount(typed)));
        EXPECT_EQ(chick.Name(), kept);
    }
    // Typed one character at a time: the 17th is refused.
    R().NameInputField->SetText("");
    // Emptying the field may itself rename the animal, so the list is cleared after it and before
    // the typing.
    names.clear();
    R().NameInputField->Focus();
    // Eighteen attempts against a limit of sixteen. The two refused ones must not send a name
    // change either.
    for (int i = 0; i < 18; ++i) {
        TextInputEvent e;
        e.Text = "鸭";
        R().NameInputField->OnTextInput(e);
    }
    EXPECT_EQ(Utf8::CodePointCount(chick.Name()), 16);
    EXPECT_EQ(names.size(), 16u) << "every accepted character renames the animal";
}

// ---------------------------------------------------------------------------
// Confirming and closing.

TEST_F(AdoptViewTest, ConfirmingEndsTheProcessAndKeepsTheScene) {
    Animal& chick = OpenForChick();
    RecordTake(Voice());
    R().NameInputField->SetText("Pip");
    int ends = 0;
    Subscription s = AnimalManager::Instance().OnProcessEndAdoptEdit.Subscribe([&](Animal& a) {
        EXPECT_EQ(&a, &chick);
        ++ends;
    });
    // A weak handle turns null when the screen is destroyed, whereas a plain pointer would keep
    // its value and prove nothing.
    const Weak<AdoptView> screen(view);
    ASSERT_TRUE(R().ConfirmButton->Click());
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(view->Owner()->ActiveSelf());
    // The closing test sees its reload finished after the same two frames, so a reload started by
    // confirming would show here.
    harness.Step(2, FRAME);
    EXPECT_EQ(screen.Get(), view) << "confirming does not reload the scene";
    ASSERT_NE(game.Slots->GetAnimalPrefab(CHICK), nullptr);
    EXPECT_EQ(game.Camera->FollowTarget(), game.Slots->GetAnimalPrefab(CHICK)->FocusPivot())
        << "the camera goes to the new figure's focus point";
}

TEST_F(AdoptViewTest, EnterConfirmsOnceATakeExistsUnlessSomethingCoversTheButton) {
    OpenForChick();
    // A full press and release with a frame after each, so that the next call counts as a new key
    // press.
    auto pressEnter = [&] {
        Input::SimulateKeyDown(Key::Enter);
        harness.Step(1, FRAME);
        Input::SimulateKeyUp(Key::Enter);
        harness.Step(1, FRAME);
    };
    pressEnter();
    EXPECT_TRUE(view->IsOpen()) << "nothing to confirm before a take";
    RecordTake(Voice());
    // The guide comes with the scene, so it is looked up there and not created.
    auto* guide = FindObjectOfType<MicGuideScreen>(true);
    ASSERT_NE(guide, nullptr);
    guide->PlayShowAnim();
    pressEnter();
    EXPECT_TRUE(view->IsOpen()) << "the microphone guide lies over the screen";
    guide->OnEndMicGuideScreen();
    pressEnter();
    EXPECT_FALSE(view->IsOpen());
}

// Mend: closing without confirming reloads the scene from the save file, so the name typed
// on the screen must be in it.
TEST_F(AdoptViewTest, ClosingReloadsTheSceneAndKeepsTheNameTyped) {
    // The second round runs in the scene that the first one reloaded, so it also covers a chick
    // restored from the save.
    for (const bool afterATake : {false, true}) {
        SCOPED_TRACE(afterATake ? "after a take" : "no take");
        Animal& chick = Chick();
        // Only the first round pays for an adoption. In the second the chick is already collected
        // and the screen is simply opened.
        if (!chick.IsCollected())
            OpenForChick();
        else
            view->Show(chick);
        if (afterATake) RecordTake(Voice());
        // The names differ, so a name left over from the first round would fail in the second.
        const std::string name = afterATake ? "小黄" : "Pip";
        R().NameInputField->SetText(name);
        const Weak<AdoptView> before(view);
        ASSERT_TRUE(R().CloseButton->Click());
        EXPECT_FALSE(view->Owner()->ActiveSelf());
        harness.Step(2, FRAME);

        ASSERT_EQ(before.Get(), nullptr) << "the scene was reloaded";
        // Reads the file itself, so that the name is proved to be on disk and not just in the
        // manager's memory.
        auto saved = SaveLoadSystem::ReadFile(SaveLoadSystem::SavePath(), nullptr);
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->AnimalSaveDataDict.Find(CHICK)->Name, name);
        EXPECT_EQ(Chick().Name(), name) << "the new scene restored it";
        // The first round makes no take, so the restored chick has no voice. The second round's
        // voice has to survive the reload.
        EXPECT_EQ(Chick().Voice() != nullptr, afterATake);
        // The new scene has its own screen.
        view = FindObjectOfType<AdoptView>(true);
        ASSERT_NE(view, nullptr);
        // Put in again after the reload, so that the second round's calls reach the spy as they
        // did after SetUp().
        GameHooks::Install(&spy);
    }
}

}  // namespace
}  // namespace mc
