#include "game/game_manager.h"

#include <exception>
#include <set>

#include "core/advertising_system.h"
#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "core/locale_helper.h"
#include "core/save_load_system.h"
#include "core/wallet.h"
#include "core/wav_save_load_manager.h"
#include "platform/files/files.h"
#include "platform/render/screen.h"
#include "platform/runtime/log.h"
#include "platform/runtime/time.h"
#include "screens/costume_manager.h"
#include "screens/setting_view.h"
#include "screens/toast_manager.h"
#include "screens/tutorial_manager.h"
#include "screens/ui_manager.h"
#include "voice/sound_manager.h"
#include "world/animal_prefab_controller.h"
#include "world/area_manager.h"
#include "world/camera_controller.h"
#include "world/camp_manager.h"

namespace mc {

// The game scene's side of GameHooks: each call goes to the manager the core
// record would name, found at the time of the call.
class GameManager::Hooks final : public GameHooks {
  public:
    explicit Hooks(GameManager& game) : _game(game) {}
    void SaveGame(bool lightweight) override { _game.SaveGame(lightweight); }
    void PlaySFX(SFXType type) override {
        if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(type);
    }
    void TryEndTutorial() override {
        if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->TryEndTutorial();
    }
    void UpdateAnimalsCostumeVoice() override {
        if (CostumeManager* costumes = CostumeManager::Instance()) {
            costumes->UpdateAnimalsCostumeVoice();
        }
    }
    void ShowToast(const std::string& text) override { ToastManager::ShowToast(text); }

  private:
    GameManager& _game;
};

namespace {

// A scene reference or manager the start-up cannot go on without. The start-up
// stops there, before the game is marked loaded, so no save can overwrite the
// player's file with a half-built game.
template <class T>
bool Present(T* p, const char* what) {
    if (p == nullptr) Log::Error(Fmt("Start-up stopped: no {0} in the scene", what));
    return p != nullptr;
}

}  // namespace

GameManager::GameManager() : _hooks(std::make_unique<Hooks>(*this)) {}

GameManager::~GameManager() {
    GameHooks::Uninstall(_hooks.get());
}

void GameManager::SetReferences(const References& r) {
    _player = r.Player;
    _cameraController = r.CameraController;
    _animalPrefabController = r.AnimalPrefabController;
    _uiManager = r.UIManager;
    _loadingScreen = r.LoadingScreen;
    _micGuideScreen = r.MicGuideScreen;
    _areaManager = r.AreaManager;
}

void GameManager::Awake() {
    // A duplicate that has just destroyed itself must not bring a second game up.
    if (!AwakeSingleton()) return;
    GameHooks::Install(_hooks.get());
    // F11 / Alt+Enter: the display mode is part of the light save, as from the settings.
    _fullScreenToggled = Screen::OnFullScreenToggled().Subscribe([this] { SaveGame(true); });

    if (!DataManager::Instance().Init()) {
        Log::Error("Start-up stopped: the catalogue could not be loaded");
        return;
    }
    AnimalManager::Instance().Init();
    SoundManager* sound = SoundManager::Instance();
    if (!Present(sound, "SoundManager")) return;
    sound->Init();
    if (!Present(_uiManager, "UIManager")) return;
    _uiManager->Init();
    if (!Present(_animalPrefabController, "AnimalPrefabController")) return;
    _animalPrefabController->Init();
    if (!Present(CampManager::Instance(), "CampManager") ||
        !Present(AreaManager::Instance(), "AreaManager") ||
        !Present(TutorialManager::Instance(), "TutorialManager") ||
        !Present(CostumeManager::Instance(), "CostumeManager")) {
        return;
    }

    if (LoadGame()) {
        LoadGameCoroutine();
    } else {
        SetInitData();
    }
    // A sound-effect volume chosen in the menu's settings counts over the saved one.
    SettingView::ApplyStoredVolume();

    if (!Present(_cameraController, "CameraController")) return;
    _cameraController->Init(_player);
    _cameraController->FocusOnPlayer();
    StartCoroutine(AutoSaveLoop());
    _loadCompleted = true;
    Log::Info("初始化完成");
    // The tutorial greets a player who has not adopted an animal yet, once the scene is up.
    TutorialManager::Instance()->TryStartTutorial();
}

void GameManager::OnDestroy() {
    MonoSingleton<GameManager>::OnDestroy();
    GameHooks::Uninstall(_hooks.get());
}

void GameManager::Update() {
    if (!StartCount) return;
    timer += Time::DeltaTime();
    if (timer >= static_cast<float>(CountNum)) {
        AdvertisingSystem::ADCountDown();
        // The excess over 15 s is dropped: one frame makes at most one call.
        timer = 0.f;
    }
}

void GameManager::OnApplicationFocus(bool focus) {
    if (!focus) SaveGame(true);
}

void GameManager::OnApplicationQuit() {
    SaveGame(true);
}

bool GameManager::LoadGame() {
    _data = SaveLoadSystem::LoadGame();
    return _data.has_value();
}

void GameManager::SetInitData() {
    CampManager::Instance()->Init();
    Wallet::Instance().Init(10);
}

void GameManager::LoadGameCoroutine() {
    const GameSaveData& data = *_data;
    Wallet::Instance().Init(data.CurrentGold);
    CampManager::Instance()->Init(data.CampSaveData);
    AreaManager* areas = AreaManager::Instance();
    areas->ChangeStateWindIsland(data.AreaSaveData.IsUnlock_WindIsland);
    areas->ChangeStateDeepCave(data.AreaSaveData.IsUnlock_DeepCave);

    AnimalManager& animals = AnimalManager::Instance();
    for (const auto& [key, record] : data.AnimalSaveDataDict) {
        animals.AnimalCollectStateChange(record.ID, record.IsCollected);
        if (Animal* animal = animals.Find(record.ID)) animal->SetName(record.Name);
    }

    // Each slot goes back to its saved place and order before its figure is
    // created, so the figure appears where the player left it.
    RestoreSlots();

    // A voice read from its file is not marked dirty: its file already holds it,
    // and writing it again would make it a step quieter each time (the file is read
    // at 1/32768 and written at 32767, truncated). Only a new recording is written.
    for (const auto& [id, animal] : animals.AnimalDict()) {
        std::string path =
            Files::Combine(Files::PersistentDataPath(), animal->AnimalData().VoiceFileName);
        if (AudioClipPtr clip = WavSaveLoadManager::Load(path, "LoadedAudio")) {
            animal->SetVoice(std::move(clip), false);
        }
    }

    TutorialManager::Instance()->SetIsTutorialCompleted(data.IsTutorialCompleted);
    // Last, so that a worn animal costume finds every voice in place.
    CostumeManager::Instance()->Init(data.CostumeSaveData);
    SoundManager* sound = SoundManager::Instance();
    sound->SetBGMVolume(data.SettingSaveData.BGMVolume);
    sound->SetSFXVolume(data.SettingSaveData.SFXVolume);
}

void GameManager::RestoreSlots() {
    const GameSaveData& data = *_data;
    AnimalManager& animals = AnimalManager::Instance();
    const auto& slots = _animalPrefabController->GetAnimalPosDict();
    std::set<int> spawned;
    for (const auto& [key, record] : data.AnimalPosSaveDataDict) {
        Animal* animal = animals.Find(record.ID);
        AnimalPos* const* slot = slots.Find(record.ID);
        if (animal == nullptr || slot == nullptr || *slot == nullptr) {
            // A record from another version of the catalogue: skip it, keep loading.
            Log::Error(Fmt("동물을 찾을 수 없습니다 : {0}", record.ID));
            continue;
        }
        (*slot)->Owner()->SetPosition(Vector3(record.X, record.Y, record.Z));
        (*slot)->SetCurrentSortingOrder(record.SortingOrder);
        // Two records naming one animal (a hand-edited file) must not make two figures.
        if (animal->IsCollected() && spawned.insert(record.ID).second) {
            _animalPrefabController->SpawnAnimalPrefab(*animal);
        }
    }
    // An adopted animal whose slot record is missing or lacks its position (an older
    // or damaged file) still gets its figure, in its slot where the scene put it:
    // without one it would neither be seen nor earn.
    for (const auto& [id, animal] : animals.AnimalDict()) {
        if (animal->IsCollected() && spawned.insert(id).second) {
            _animalPrefabController->SpawnAnimalPrefab(*animal);
        }
    }
}

Routine GameManager::AutoSaveLoop() {
    // One wait, made once and awaited again each time.
    WaitForSecondsRealtime wait(AUTO_SAVE_SECONDS);
    while (true) {
        co_await wait;
        SaveGame(true);
    }
}

GameSaveData GameManager::GatherSaveData() const {
    GameSaveData data;
    data.CurrentGold = Wallet::Instance().CurrentGold();
    for (const auto& [id, animal] : AnimalManager::Instance().AnimalDict()) {
        data.AnimalSaveDataDict.Add(id, AnimalSaveData{id, animal->IsCollected(), animal->Name()});
    }
    SoundManager* sound = SoundManager::Instance();
    data.SettingSaveData.BGMVolume = sound->CurrentBGMVolume();
    data.SettingSaveData.SFXVolume = sound->CurrentSFXVolume();
    data.SettingSaveData.IsFullScreen = Screen::FullScreen();
    data.SettingSaveData.ResolutionScreenWidth = Screen::Width();
    data.SettingSaveData.ResolutionScreenHeight = Screen::Height();
    data.SettingSaveData.LanguageCode = "";
    data.SettingSaveData.FullScreenModeValue = static_cast<int>(Screen::GetFullScreenMode());
    data.IsTutorialCompleted = TutorialManager::Instance()->IsTutorialCompleted();
    for (const auto& [key, slot] : _animalPrefabController->GetAnimalPosDict()) {
        Vector3 p = slot->Owner()->Position();
        data.AnimalPosSaveDataDict.Add(
            key, AnimalPosSaveData{key, p.x, p.y, p.z, slot->GetCurrentSortingOrder()});
    }
    AreaManager* areas = AreaManager::Instance();
    data.AreaSaveData = {areas->IsUnlock_WindIsland(), areas->IsUnlock_DeepCave()};
    CampManager* camps = CampManager::Instance();
    data.CampSaveData = {camps->GetCampState(CampType::Forest), camps->GetCampState(CampType::Snow),
                         camps->GetCampState(CampType::Jungle),
                         camps->GetCampState(CampType::Savannah)};
    CostumeManager* costumes = CostumeManager::Instance();
    data.CostumeSaveData = {costumes->CostumeBuyStateDict(), costumes->EquippedCostumeID()};
    return data;
}

void GameManager::SaveGame(bool lightweight) {
    if (_isSaving || !_loadCompleted) return;
    _isSaving = true;
    try {
        SaveLoadSystem::SaveGame(GatherSaveData());
        if (!lightweight) {
            for (const auto& [id, animal] : AnimalManager::Instance().AnimalDict()) {
                if (animal->Voice() && animal->IsVoiceDirty()) {
                    WavSaveLoadManager::Save(*animal->Voice(),
                                             Files::Combine(Files::PersistentDataPath(),
                                                            animal->AnimalData().VoiceFileName));
                    animal->ClearVoiceDirty();
                }
            }
        }
        Log::Info("Saved game data!");
        _saveFailing = false;
    } catch (const std::exception& e) {
        SaveFailed(e.what());
    } catch (...) {
        SaveFailed("unknown error");
    }
    _isSaving = false;
}

void GameManager::SaveFailed(const std::string& why) {
    Log::Error(Fmt("Save failed: {0}", why));
    // The player hears of it once per streak of failures (a full disk fails every
    // auto-save), and again only after a save has gone through in between.
    if (_saveFailing) return;
    _saveFailing = true;
    GameHooks::CallShowToast(LocaleHelper::Get("TOAST_SAVE_FAILED"));
}

}  // namespace mc
