/*
 * Drives the game core in a test harness and checks when the game saves, what a save holds and how
 * a start-up restores it. Most tests call Start(), then step the clock or act on the wallet, the
 * animals or the window focus, and read the outcome from the save file, the number of saves, the
 * log and the recorded host calls. What the start-up is to find, such as a save, voice files or
 * another asset root, has to be in place before Start(). The managers are reached through their
 * shared instances, so a change made through one shows up in the next save.
 */
#include "game/game_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "core/host_activity.h"
#include "core/save_load_system.h"
#include "core/scene_index.h"
#include "core/wallet.h"
#include "core/wav_save_load_manager.h"
#include "platform/files/files.h"
#include "platform/files/resources.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "scenes/game_core_builder.h"
#include "screens/costume_manager.h"
#include "screens/tutorial_manager.h"
#include "tests/game/game_scene_test.h"
#include "tests/support/engine_harness.h"
#include "voice/sound_manager.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"
#include "world/area_manager.h"
#include "world/camera_controller.h"
#include "world/camp_manager.h"
#include "world/player.h"

namespace mc {
namespace {

class GameManagerTest : public test::GameSceneTest {};

// Covers a start with no save file: the state the game begins with, then the first automatic save
// and its contents.
TEST_F(GameManagerTest, AFirstStartHasTenGoldNothingAdoptedAndSavesTenSecondsLater) {
    Start();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "初始化完成"));
    EXPECT_TRUE(game.Game->LoadCompleted());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 10);
    EXPECT_EQ(AnimalManager::Instance().AnimalDict().size(), 20u);
    for (const auto& [id, animal] : AnimalManager::Instance().AnimalDict()) {
        EXPECT_FALSE(animal->IsCollected());
        EXPECT_EQ(Slot(id)->ChildCount(), 0) << "no figure";
    }
    for (CampType camp : ALL_CAMP_TYPES) EXPECT_FALSE(CampManager::Instance()->GetCampState(camp));
    EXPECT_EQ(game.Camera->FollowTarget(), game.Player->Owner());
    EXPECT_EQ(game.Camera->OrthographicSize(), 7.f);

    // Ninety-five steps of 0.1 s stop just short of the ten seconds. The save is then waited for
    // instead of being expected on an exact step, because sums of 0.1f are not exact.
    harness.Step(95, 0.1f);  // 9.5 s
    EXPECT_FALSE(Files::Exists(SaveLoadSystem::SavePath()));
    EXPECT_TRUE(
        harness.StepUntil([] { return Files::Exists(SaveLoadSystem::SavePath()); }, 10, 0.1f));
    EXPECT_EQ(Saves(), 1);
    // The file's own line, then the save's.
    std::vector<std::string> saveLines;
    // rfind with position 0 matches only at the start of the text, so this keeps both save lines
    // in the order they were logged.
    for (const LogLine& l : log.Lines()) {
        if (l.Text.rfind("Saved game data", 0) == 0) saveLines.push_back(l.Text);
    }
    EXPECT_THAT(saveLines,
                ::testing::ElementsAre("Saved game data to: " + SaveLoadSystem::SavePath(),
                                       "Saved game data!"));
    GameSaveData saved = SavedFile();
    EXPECT_EQ(saved.CurrentGold, 10);
    EXPECT_EQ(saved.AnimalSaveDataDict.size(), 20u);
    EXPECT_EQ(saved.AnimalPosSaveDataDict.size(), 20u);
    EXPECT_TRUE(saved.CostumeSaveData.CostumeBuyStateDict.empty());
    EXPECT_EQ(saved.SettingSaveData.ResolutionScreenWidth, Screen::Width());
    EXPECT_EQ(saved.SettingSaveData.FullScreenModeValue, int(Screen::GetFullScreenMode()));
    EXPECT_EQ(saved.SettingSaveData.LanguageCode, "");
}

// Saves asked for while the game is still coming up (here by a handler of the
// wallet's first balance) and saves asked for from inside a save write nothing.
TEST_F(GameManagerTest, SavesAreRefusedBeforeTheStartUpEndsAndDuringASave) {
    // Subscribed before Start() so that it hears the very first balance. The manager may not exist
    // yet at that moment, hence the null check.
    Subscription early = Wallet::Instance().OnGoldChanged.Subscribe([](std::int64_t) {
        if (GameManager* g = GameManager::Instance()) g->SaveGame(false);
    });
    Start();
    early.Reset();
    EXPECT_FALSE(Files::Exists(SaveLoadSystem::SavePath()));
    EXPECT_EQ(Saves(), 0);

    int nested = 0;
    // The hook runs while the outer save is writing its file and asks for another save from there.
    // If that request were not refused, it would write too, reach this hook again and recurse.
    Files::SetFaultHookForTests([&](std::string_view) {
        ++nested;
        game.Game->SaveGame(true);
        return true;
    });
    game.Game->SaveGame(true);
    // The hook holds references to locals of this test, so it is removed before they go out of
    // scope.
    Files::SetFaultHookForTests(nullptr);
    // Shows that the hook really ran; without this the test could pass with no nested save ever
    // tried.
    EXPECT_GT(nested, 0);
    EXPECT_EQ(Saves(), 1);
    EXPECT_EQ(Count("Saved game data to: " + SaveLoadSystem::SavePath()), 1);
}

// The timer counts up to 15 s and restarts from zero, giving at most one notification per step
// however long the step was.
TEST_F(GameManagerTest, TheCountDownNotifiesTheHostEveryFifteenSecondsOfGameTime) {
    Start();
    // Drops the calls made during the start-up, so the counts below begin at zero.
    hostCalls.clear();
    // A single 40 s step passes 15 s more than twice but notifies once. Carrying over the excess
    // of 25 s would make the next step notify again; instead 14 more seconds stay silent and the
    // 15th notifies.
    harness.Step(1, 40.f);
    EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "ADCountDown"), 1);
    EXPECT_EQ(game.Game->CountDownTimer(), 0.f) << "the excess is dropped";
    harness.Step(14, 1.f);
    EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "ADCountDown"), 1);
    harness.Step(1, 1.f);
    EXPECT_EQ(std::count(hostCalls.begin(), hostCalls.end(), "ADCountDown"), 2);
}

// The count-down follows scaled game time and the automatic save real time, so pausing the game
// does not hold back saving.
TEST_F(GameManagerTest, AtTimeScaleZeroTheCountDownStopsButTheAutoSaveGoesOn) {
    Start();
    Time::SetTimeScale(0.f);
    hostCalls.clear();
    // Saves fall due at about 10 s and 20 s; the extra half second leaves room for rounding.
    harness.Step(205, 0.1f);  // 20.5 s of real time
    EXPECT_EQ(game.Game->CountDownTimer(), 0.f);
    EXPECT_TRUE(hostCalls.empty());
    EXPECT_EQ(Saves(), 2);
}

TEST_F(GameManagerTest, LosingFocusSavesEachTimeAndGainingItDoesNot) {
    Start();
    Engine::SetFocus(false);
    // The second loss comes without a gain in between and still saves, so the count below is two
    // and not one.
    Engine::SetFocus(false);
    EXPECT_EQ(Saves(), 2);
    Engine::SetFocus(true);
    EXPECT_EQ(Saves(), 2);
}

// The first adoption saves three times: the payment (full, animal not yet
// adopted), the end of the tutorial (light) and the adoption (full), all before
// the adoption is announced. Later adoptions save twice.
TEST_F(GameManagerTest, AnAdoptionSavesInItsOrderBeforeItIsAnnounced) {
    Start();
    // Each handler reads the save file at the moment it is called, so the entries record what was
    // already on disk when the event went out.
    std::vector<std::string> seen;
    // Captured by reference: setting it to 10002 later makes the same handler look at the second
    // animal.
    int watched = 10001;
    Subscription paid = Wallet::Instance().OnGoldChanged.Subscribe([&](std::int64_t gold) {
        GameSaveData f = SavedFile();
        seen.push_back(
            "paid " + std::to_string(gold) + " saved " + std::to_string(Saves()) +
            (f.AnimalSaveDataDict.Find(watched)->IsCollected ? " adopted" : " not adopted"));
    });
    Subscription adopted = AnimalManager::Instance().OnAdoptAnimal.Subscribe([&](Animal& a) {
        GameSaveData f = SavedFile();
        seen.push_back("adopted " + std::to_string(a.AnimalData().ID) + " saved " +
                       std::to_string(Saves()) + (f.IsTutorialCompleted ? " tutorial done" : ""));
    });
    AnimalManager::Instance().AdoptAnimal(AnimalOf(10001));
    EXPECT_THAT(seen, ::testing::ElementsAre("paid 0 saved 1 not adopted",
                                             "adopted 10001 saved 3 tutorial done"));
    EXPECT_EQ(Slot(10001)->ChildCount(), 1) << "the figure stands in its slot";
    EXPECT_TRUE(TutorialManager::Instance()->IsTutorialCompleted());

    // The first adoption took the balance from 10 to 0; these 40 pay for the second exactly, so it
    // too ends at 0.
    Wallet::Instance().AddGold(40);
    // AddGold itself raised OnGoldChanged and left an entry, which is dropped here.
    seen.clear();
    watched = 10002;
    AnimalManager::Instance().AdoptAnimal(AnimalOf(10002));
    EXPECT_THAT(seen, ::testing::ElementsAre("paid 0 saved 4 not adopted",
                                             "adopted 10002 saved 5 tutorial done"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "튜토리얼 이미 완료"));
}

// A very short mono clip with every sample at `level`, so that two recordings differ by one number
// and can be compared byte by byte once encoded.
AudioClipPtr Voice(float level) {
    auto clip = AudioClip::Create("take", 100, 1, 16000);
    std::vector<float> samples(100, level);
    clip->SetData(samples, 0);
    return clip;
}

// A saved game in the middle of play.
GameSaveData MidGame() {
    GameSaveData d;
    // All twenty animals get a record, but only 10001 and 10003 are adopted. The slots stand 3
    // apart along x, so 10005 is at (10005 - 10001) * 3 = 12; 10001 alone also has a height of
    // 4.5, a sorting order of 1 and a name that is not plain ASCII.
    for (int id = 10001; id <= 10020; ++id) {
        bool collected = id == 10001 || id == 10003;
        d.AnimalSaveDataDict.Add(id, {id, collected, id == 10001 ? "Pip 삐약" : ""});
        d.AnimalPosSaveDataDict.Add(
            id, {id, float(id - 10001) * 3.f, id == 10001 ? 4.5f : 0.f, 0.f, id == 10001 ? 1 : 0});
    }
    d.AnimalPosSaveDataDict.Add(99999, {99999, 1.f, 1.f, 0.f, 0});  // from another catalogue
    d.CurrentGold = 777;
    d.SettingSaveData.BGMVolume = 0.25f;
    d.SettingSaveData.SFXVolume = 0.5f;
    d.IsTutorialCompleted = true;
    // The values in an area or camp record differ, so a restore that mixed up two fields would
    // show: the first area is open and the second is not, and of the camps only Snow is.
    d.AreaSaveData = {true, false};
    d.CampSaveData = {false, true, false, false};
    d.CostumeSaveData.CostumeBuyStateDict.Add(CostumeID::Duck, true);
    d.CostumeSaveData.EquippedCostumeID = CostumeID::Duck;
    return d;
}

// Restores a full save and two voice files, checks each manager, then saves again and compares the
// files' contents.
TEST_F(GameManagerTest, TheStartUpRestoresEverythingTheFileHolds) {
    SaveLoadSystem::SaveGame(MidGame());
    WavSaveLoadManager::Save(*Voice(0.5f), DataFile("Voice_10001_Chick.wav"));
    // 10002 is not adopted, and 10003 is adopted but gets no voice file, so voices are seen to
    // depend on the file and not on the adoption.
    WavSaveLoadManager::Save(*Voice(-0.25f), DataFile("Voice_10002_Duck.wav"));
    // Writing the prepared save also logs, and those lines must not be taken for ones from the
    // start-up.
    log.Clear();
    Start();
    ASSERT_TRUE(game.Game->LoadCompleted());

    EXPECT_EQ(Wallet::Instance().CurrentGold(), 777);
    EXPECT_TRUE(CampManager::Instance()->GetCampState(CampType::Snow));
    EXPECT_FALSE(CampManager::Instance()->GetCampState(CampType::Forest));
    EXPECT_TRUE(AreaManager::Instance()->IsUnlock_WindIsland());
    EXPECT_FALSE(AreaManager::Instance()->IsUnlock_DeepCave());
    EXPECT_TRUE(AnimalOf(10001).IsCollected());
    EXPECT_EQ(AnimalOf(10001).Name(), "Pip 삐약");
    EXPECT_TRUE(AnimalOf(10003).IsCollected());
    EXPECT_FALSE(AnimalOf(10002).IsCollected());
    // Slots are back where the player left them; figures only for adopted animals.
    EXPECT_EQ(Slot(10001)->Position(), Vector3(0.f, 4.5f, 0.f));
    EXPECT_EQ(Slot(10005)->Position(), Vector3(12.f, 0.f, 0.f));
    EXPECT_EQ(game.SlotList[0]->GetCurrentSortingOrder(), 1);
    EXPECT_EQ(Slot(10001)->ChildCount(), 1);
    EXPECT_EQ(Slot(10003)->ChildCount(), 1);
    EXPECT_EQ(Slot(10002)->ChildCount(), 0);
    // A record for an unknown animal is logged as an error and skipped; the start-up still
    // completes.
    EXPECT_TRUE(log.Contains(LogLevel::Error, "동물을 찾을 수 없습니다 : 99999"));
    // Voices come back for adopted and not adopted animals alike, not dirty: their
    // files already hold them.
    ASSERT_NE(AnimalOf(10001).Voice(), nullptr);
    EXPECT_EQ(AnimalOf(10001).Voice()->Name(), "LoadedAudio");
    EXPECT_FALSE(AnimalOf(10001).IsVoiceDirty());
    ASSERT_NE(AnimalOf(10002).Voice(), nullptr);
    EXPECT_EQ(AnimalOf(10003).Voice(), nullptr);
    EXPECT_TRUE(TutorialManager::Instance()->IsTutorialCompleted());
    EXPECT_EQ(CostumeManager::Instance()->EquippedCostumeID(), CostumeID::Duck);
    EXPECT_TRUE(CostumeManager::Instance()->IsBuyCostume(CostumeID::Duck));
    EXPECT_EQ(SoundManager::Instance()->CurrentBGMVolume(), 0.25f);
    EXPECT_EQ(SoundManager::Instance()->CurrentSFXVolume(), 0.5f);
    // The worn costume came back quietly: no effect was played (every pooled source
    // is idle but the one the sound manager's Init hands out) and nothing was saved.
    EXPECT_EQ(SoundManager::Instance()->SFXSourcePool().size(),
              std::size_t(SoundManager::Instance()->PoolCount() - 1));
    EXPECT_EQ(Saves(), 0);

    // Saved again, the file holds the same game (the display is the window's own).
    game.Game->SaveGame(true);
    GameSaveData expected = MidGame();
    expected.AnimalPosSaveDataDict = OrderedDict<int, AnimalPosSaveData>();
    // The loop runs over a member of the temporary that MidGame() returns, which keeps the whole
    // temporary alive until the loop ends. Going through a function that returns a reference would
    // not.
    for (const auto& [id, pos] : MidGame().AnimalPosSaveDataDict) {
        // The record of the unknown animal had no slot to go to, so it is absent from the new
        // save.
        if (id != 99999) expected.AnimalPosSaveDataDict.Add(id, pos);
    }
    GameSaveData saved = SavedFile();
    // Taking the saved settings over makes that part equal by definition, so the music volume is
    // checked on its own below.
    expected.SettingSaveData = saved.SettingSaveData;
    EXPECT_EQ(saved, expected);
    EXPECT_EQ(saved.SettingSaveData.BGMVolume, 0.25f);
}

// An older or hand-edited file: the adopted 10003 has no slot record, 10005 one
// without its position, and two records name 10001. Each adopted animal still
// gets exactly one figure.
TEST_F(GameManagerTest, EveryAdoptedAnimalGetsOneFigureWhateverItsSlotRecords) {
    GameSaveData d = MidGame();
    // Makes 10005 the third adopted animal, next to 10001 and 10003.
    d.AnimalSaveDataDict.Find(10005)->IsCollected = true;
    OrderedDict<int, AnimalPosSaveData> positions;
    for (const auto& [id, pos] : d.AnimalPosSaveDataDict) {
        if (id != 10003) positions.Add(id, pos);
    }
    // Only the ID inside the record changes; its key stays 10002. The file then has two records
    // naming 10001 and none naming 10002.
    positions.Find(10002)->ID = 10001;
    d.AnimalPosSaveDataDict = positions;
    std::string text = ToJsonText(d);
    // 12.0 is the x of 10005 in MidGame(). The field is cut out of the text because the struct
    // always has a value for it and could not express a missing one.
    const std::string x5 = "\"X\": 12.0,";
    ASSERT_NE(text.find(x5), std::string::npos);
    text.erase(text.find(x5), x5.size());
    // Written directly, since SaveGame takes a struct and would put the field back. The text is
    // encoded first, as the loader expects.
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(),
                                   std::string_view(SaveLoadSystem::EncryptAndDecrypt(text))));
    Start();
    ASSERT_TRUE(game.Game->LoadCompleted());
    int figures = 0;
    // Summing over all twenty slots also catches a second figure for 10001 or one standing in the
    // slot of an animal that is not adopted.
    for (int id = 10001; id <= 10020; ++id) figures += Slot(id)->ChildCount();
    EXPECT_EQ(figures, 3);
    EXPECT_EQ(Slot(10001)->ChildCount(), 1);
    EXPECT_EQ(Slot(10003)->ChildCount(), 1);
    EXPECT_EQ(Slot(10005)->ChildCount(), 1);
    EXPECT_EQ(Slot(10003)->Position(), Vector3(-15.f, 0.f, 0.f)) << "where the scene put it";
}

// SaveGame(true) is the light save and leaves voices alone; SaveGame(false) writes the dirty ones
// and clears their flag.
TEST_F(GameManagerTest, AFullSaveWritesEachChangedVoiceOnce) {
    Start();
    const std::string chick = DataFile("Voice_10001_Chick.wav");
    AnimalOf(10001).SetVoice(Voice(0.5f), true);
    game.Game->SaveGame(true);
    EXPECT_FALSE(Files::Exists(chick)) << "a light-weight save writes no voice";
    game.Game->SaveGame(false);
    EXPECT_EQ(Files::ReadAllBytes(chick), WavSaveLoadManager::Encode(*Voice(0.5f)));
    EXPECT_FALSE(AnimalOf(10001).IsVoiceDirty());
    // With the file gone, a second write would be visible; were it still there, an identical
    // rewrite could not be told from none.
    ASSERT_TRUE(Files::Remove(chick));
    game.Game->SaveGame(false);
    EXPECT_FALSE(Files::Exists(chick)) << "an unchanged voice is not written again";
}

// A voice that stays dirty is tried again by a later full save, so a failed write does not lose
// the recording.
TEST_F(GameManagerTest, AVoiceThatCannotBeWrittenFailsTheSaveAndStaysDirty) {
    Start();
    // A directory that already has the voice file's name makes writing that file fail.
    std::filesystem::create_directory(DataFile("Voice_10001_Chick.wav"));
    AnimalOf(10001).SetVoice(Voice(0.5f), true);
    // Brings the balance from 10 to 15, which tells this save's contents from those of an
    // untouched game.
    Wallet::Instance().AddGold(5);
    game.Game->SaveGame(false);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Save failed: "));
    EXPECT_TRUE(AnimalOf(10001).IsVoiceDirty());
    EXPECT_EQ(SavedFile().CurrentGold, 15) << "the save file was written before the voice";
    // A light save skips the voice that still cannot be written. That it succeeds also shows that
    // the failed save did not leave the manager refusing new ones, as it does during a save.
    game.Game->SaveGame(true);
    EXPECT_EQ(Saves(), 1) << "the next save goes through";
}

// The main file is damaged after two saves, so 500 gold can only have come from the backup; the
// damaged file would have given 777.
TEST_F(GameManagerTest, AnUnreadableSaveIsSetAsideAndTheBackupRestored) {
    GameSaveData older = MidGame();
    older.CurrentGold = 500;
    SaveLoadSystem::SaveGame(older);
    SaveLoadSystem::SaveGame(MidGame());  // older becomes the backup
    ASSERT_TRUE(
        Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view("\x7f\x00garbage", 9)));
    Start();
    EXPECT_TRUE(game.Game->LoadCompleted());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 500);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Failed to load game data from"));
    int aside = 0;
    for (const auto& e : std::filesystem::directory_iterator(harness.DataDir())) {
        // The name goes on after this prefix, so only the prefix is compared.
        aside += e.path().filename().string().rfind("save.json.unreadable-", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
    harness.Step(101, 0.1f);
    // The restored figures earn meanwhile, so the file holds 500 or more, up to the balance.
    EXPECT_GE(Saves(), 1) << "the game goes on saving";
    const std::int64_t saved = SavedFile().CurrentGold;
    EXPECT_GE(saved, 500);
    EXPECT_LE(saved, Wallet::Instance().CurrentGold());
}

// Only one file was ever written here, so there is no backup to fall back on and the game begins
// with its usual ten gold.
TEST_F(GameManagerTest, WithNothingReadableTheGameStartsAfreshAndKeepsTheBrokenFile) {
    ASSERT_TRUE(Files::WriteAtomic(SaveLoadSystem::SavePath(), std::string_view("{")));
    Start();
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 10);
    // Just over ten seconds, so the automatic save has put a new save.json in place before the
    // kept copy is looked for.
    harness.Step(101, 0.1f);
    EXPECT_EQ(SavedFile().CurrentGold, 10);
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(harness.DataDir())) {
        if (e.path().filename().string().rfind("save.json.unreadable-", 0) == 0) {
            kept = Files::ReadAllText(e.path().string()) == "{";
        }
    }
    EXPECT_TRUE(kept);
}

// A second manager in the same scene must go away without running the start-up or replacing the
// shared instance.
TEST_F(GameManagerTest, ADuplicateGameManagerDoesNotStartASecondGame) {
    // Start() is not used, because the second manager has to be created while the scene is being
    // built, after the first.
    harness.LoadScene(
        SCENE_GAME,
        [this] {
            game = BuildGameCore();
            game.Game->global = true;
            // Wired like the first, so that a start-up it ran would go to its end.
            GameManager::References refs;
            refs.Player = game.Player;
            refs.CameraController = game.Camera;
            refs.AnimalPrefabController = game.Slots;
            refs.UIManager = game.UI;
            refs.AreaManager = game.Areas;
            GameObject::Create("SecondGameManager")
                ->AddComponent<GameManager>()
                ->SetReferences(refs);
        },
        "game");
    harness.Step();
    // This line is logged at the end of a start-up, so a single one means that only one start-up
    // got there.
    EXPECT_EQ(Count("初始化完成"), 1);
    EXPECT_EQ(GameManager::Instance(), game.Game);
    EXPECT_EQ(FindObjectsOfType<GameManager>().size(), 1u);
}

// A start-up that stopped early holds no restored game, and saving that state would overwrite the
// player's progress. The manager therefore does not save at all until loading has completed.
TEST_F(GameManagerTest, AMissingCatalogueStopsTheStartUpBeforeAnySave) {
    Resources::SetAssetRoot(harness.DataDir());  // no assets here
    SaveLoadSystem::SaveGame(MidGame());
    const auto before = Files::ReadAllBytes(SaveLoadSystem::SavePath());
    Start();
    // Put back at once, because the asset root is global and would otherwise stay wrong for the
    // tests that follow.
    Resources::SetAssetRoot(MC_ASSET_DIR);
    EXPECT_FALSE(game.Game->LoadCompleted());
    // Twelve seconds pass the time of the automatic save, and the focus loss is the other trigger;
    // neither may change a byte of the file.
    harness.Step(120, 0.1f);
    Engine::SetFocus(false);
    EXPECT_EQ(Files::ReadAllBytes(SaveLoadSystem::SavePath()), before);
}

}  // namespace
}  // namespace mc
