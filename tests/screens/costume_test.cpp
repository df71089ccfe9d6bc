// Costumes: buying with its three refusals, equipping (the character's sprite set, the
// lent voice and how it follows the costume animal's recordings, the light save, the
// sound and the toast), and the costume screen (selection, scroll, panel states, the
// purchase notice and the cells' subscriptions).
#include <gtest/gtest.h>

#include "core/costume_id.h"
#include "core/data_manager.h"
#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "core/save_load_system.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/sprite_library.h"
#include "platform/ui/ui_scroll_view.h"
#include "platform/ui/ui_text.h"
#include "screens/costume_buy_notice_view.h"
#include "screens/costume_cell.h"
#include "screens/costume_detail_panel.h"
#include "screens/costume_manager.h"
#include "screens/costume_ui.h"
#include "screens/toast_manager.h"
#include "screens/toast_message.h"
#include "tests/screens/hub_scene_fixture.h"
#include "voice/animal_prefab.h"
#include "world/animal_prefab_controller.h"
#include "world/player.h"

namespace mc {
namespace {

// These are animal ids, taken by AnimalOf, Adopt and Figure. Costumes have their own key type, so
// a test of the duck costume uses both DUCK and CostumeID::Duck.
constexpr int CHICK = 10001;
constexpr int DUCK = 10002;
constexpr int RABBIT = 10003;

// Each test runs in a loaded game scene and reaches the managers through their instances. The
// helpers look objects up on each call, because a test may load the scene again and replace them.
class CostumeTest : public test::HubSceneTest {
  protected:
    // The base SetUp goes first: it registers the animal prefabs and sets the screen size that the
    // scene loaded by Start() relies on. No host is attached here.
    void SetUp() override {
        HubSceneTest::SetUp();
        Start();
    }
    CostumeManager& Costumes() { return *CostumeManager::Instance(); }
    // The argument true lets the search find the screen while it is hidden, which is its state
    // before Show() and after Hide().
    CostumeUI& Screen() {
        CostumeUI* ui = FindObjectOfType<CostumeUI>(true);
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    // Reads the price from the game data, so balances are set relative to it. Only the panel test
    // pins the shown figure, "500".
    static std::int64_t Cost(CostumeID id) {
        return DataManager::Instance().GetCostumeData(id)->BuyCost;
    }
    // Tests compare clips by pointer, so each call gives a distinct voice and the name serves only
    // to tell them apart.
    static AudioClipPtr Clip(const std::string& name) {
        return AudioClip::Create(name, 100, 1, 1000);
    }
    // Replaces the balance with exactly the adoption cost, whatever was there before. A test that
    // needs gold for a costume must therefore call SetGold after Adopt, not before.
    void Adopt(int id) {
        Animal& animal = AnimalOf(id);
        SetGold(animal.AnimalData().AdoptCost);
        AnimalManager::Instance().AdoptAnimal(animal);
    }
    AnimalPrefab* Figure(int id) { return game.Slots->GetAnimalPrefab(id); }
    std::vector<std::string> ToastTexts() {
        std::vector<std::string> texts;
        for (ToastMessage* t : Ui().Toasts->Toasts()) texts.push_back(t->Message());
        return texts;
    }
};

// Worn and bought are separate states: Default is worn from the start, yet IsBuyCostume is false
// for it as for the others. Asking about a costume without a purchase entry also logs an error, so
// the log is checked after the call.
TEST_F(CostumeTest, AFreshStartWearsDefaultAndOwnsNothing) {
    EXPECT_EQ(Costumes().EquippedCostumeID(), CostumeID::Default);
    for (CostumeID id : ALL_COSTUME_IDS) {
        SCOPED_TRACE(std::string(CostumeIDName(id)));
        EXPECT_FALSE(Costumes().IsBuyCostume(id));
        EXPECT_TRUE(log.Contains(LogLevel::Error,
                                 "코스튬을 찾을 수 없습니다. " + std::string(CostumeIDName(id))));
    }
}

TEST_F(CostumeTest, EachRefusalLogsItsLineAndChangesNothing) {
    // The duck costume: the duck must be adopted first; it costs 500.
    struct Case {
        const char* What;
        bool AdoptDuck;
        std::int64_t Gold;  // relative to the price
        bool BuyFirst;
        const char* Line;
    };
    // With the price at 500 the cases start from 500, 499 and 1000 gold. Each one breaks a single
    // condition and meets the others, so the logged line shows which check refused.
    for (Case c : {Case{"duck not adopted, gold enough", false, 0, false,
                        "코스튬 구매 조건을 충족하지 않습니다. Duck"},
                   Case{"one gold short", true, -1, false, "골드가 부족합니다. Duck"},
                   Case{"bought twice", true, 0, true, "이미 구매한 코스튬입니다. Duck"}}) {
        SCOPED_TRACE(c.What);
        // Loading again fills `game` with the new scene's objects, so a case does not work on
        // those of the case before.
        harness.LoadScene(
            1, [this] { game = BuildGameCore(); }, "game");
        harness.Step();
        // Puts the duck back to not adopted, so an adoption made in an earlier case cannot meet
        // the condition here.
        AnimalOf(DUCK).SetIsCollected(false);
        if (c.AdoptDuck) Adopt(DUCK);
        const std::int64_t gold = Cost(CostumeID::Duck) + c.Gold;
        // The repeat case gets twice the price: from 1000 the first purchase leaves 500, still
        // enough for a second. Lack of gold therefore cannot be the reason for the refusal.
        SetGold(c.BuyFirst ? gold * 2 : gold);
        if (c.BuyFirst) Costumes().BuyCostume(CostumeID::Duck);
        // Balance and entry count are read after the preparatory purchase, so the later comparison
        // covers the refused call alone.
        const std::int64_t before = Wallet::Instance().CurrentGold();
        const auto boughtBefore = Costumes().CostumeBuyStateDict().size();
        int raised = 0;
        // Subscribing only now keeps the event of the preparatory purchase out of the count.
        Subscription s = Costumes().OnBuyCostume.Subscribe([&](CostumeID) { ++raised; });
        // Drops the lines written while setting up, so that only the call below can supply the
        // expected one.
        log.Clear();
        Costumes().BuyCostume(CostumeID::Duck);
        EXPECT_TRUE(log.Contains(LogLevel::Info, c.Line));
        EXPECT_EQ(Wallet::Instance().CurrentGold(), before);
        // The size is compared because a refusal must not even add an entry marked false.
        EXPECT_EQ(Costumes().CostumeBuyStateDict().size(), boughtBefore);
        EXPECT_EQ(raised, 0);
        EXPECT_EQ(Costumes().EquippedCostumeID(), CostumeID::Default);
    }
}

TEST_F(CostumeTest, BuyingPaysSavesTheMarkAndDoesNotEquip) {
    Adopt(DUCK);
    // Comes after Adopt, which overwrites the balance. With a price of 500 this sets 507, and the
    // 7 left over shows that exactly the price was taken.
    SetGold(Cost(CostumeID::Duck) + 7);
    std::vector<CostumeID> raised;
    Subscription s = Costumes().OnBuyCostume.Subscribe([&](CostumeID id) { raised.push_back(id); });
    Costumes().BuyCostume(CostumeID::Duck);
    EXPECT_EQ(raised, std::vector<CostumeID>{CostumeID::Duck});
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 7);
    EXPECT_TRUE(Costumes().IsBuyCostume(CostumeID::Duck));
    EXPECT_EQ(Costumes().EquippedCostumeID(), CostumeID::Default) << "buying does not equip";
    // The payment's save already holds the purchase.
    auto saved = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(saved.has_value());
    // Find gives a pointer, so a missing entry (null) and an entry holding false fail on different
    // lines.
    const bool* mark = saved->CostumeSaveData.CostumeBuyStateDict.Find(CostumeID::Duck);
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(*mark);
    EXPECT_EQ(saved->CostumeSaveData.EquippedCostumeID, CostumeID::Default);
}

TEST_F(CostumeTest, EquippingReskinsSavesLightlyPlaysTheSoundAndShowsTheFixedToast) {
    // The character gets a sprite library component of the test's own, so the asset that equipping
    // puts on it can be read back.
    auto* library = game.Player->Owner()->AddComponent<SpriteLibrary>();
    game.Player->SetSpriteLibrary(library);
    std::vector<CostumeID> raised;
    Subscription s =
        Costumes().OnEquipCostume.Subscribe([&](CostumeID id) { raised.push_back(id); });
    // None of these costumes is bought first: EquipCostume itself does not ask for a purchase.
    // Ending on Default also covers the way back from a costume to the plain look.
    for (CostumeID id : {CostumeID::Frog, CostumeID::Cat, CostumeID::Default}) {
        SCOPED_TRACE(std::string(CostumeIDName(id)));
        Costumes().EquipCostume(id);
        EXPECT_EQ(Costumes().EquippedCostumeID(), id);
        EXPECT_TRUE(Costumes().IsEquippedCostume(id));
        const auto expected =
            SpriteLibraryAsset::Load(DataManager::Instance().GetCostumeData(id)->SpriteLibraryPath);
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(library->Asset(), expected);
        EXPECT_GT(Playing(SFXType::SFX_AdoptComplete), 0);
        auto saved = SaveLoadSystem::LoadGame();
        ASSERT_TRUE(saved.has_value());
        EXPECT_EQ(saved->CostumeSaveData.EquippedCostumeID, id) << "the light save";
        // Sixty steps of 0.05 make 3 seconds. The toasts must be gone before the last check, which
        // expects exactly one in the list.
        harness.Step(60, 0.05f);  // the toast plays out
    }
    EXPECT_EQ(raised,
              (std::vector<CostumeID>{CostumeID::Frog, CostumeID::Cat, CostumeID::Default}));
    // In Chinese and in English alike.
    LocalizationManager::Instance()->SetLanguage(LocalizationManager::MyLanguage::English);
    // The language is English by now, yet the expected text stays Chinese: the toast is a fixed
    // string and does not go through localization.
    Costumes().EquipCostume(CostumeID::Duck);
    EXPECT_EQ(ToastTexts(), std::vector<std::string>{"已更改服装"});
}

TEST_F(CostumeTest, RestoringASaveDressesTheCharacterWithoutSavingSoundOrToast) {
    auto* library = game.Player->Owner()->AddComponent<SpriteLibrary>();
    game.Player->SetSpriteLibrary(library);
    // Lets whatever the scene start set off run out first, since the checks below expect no toast
    // and no playing sound at all.
    harness.Step(60, 0.05f);
    CostumeSaveData saved;
    saved.CostumeBuyStateDict.Set(CostumeID::Frog, true);
    saved.EquippedCostumeID = CostumeID::Frog;
    // Init takes the saved state directly instead of going through EquipCostume. It must still
    // dress the character, but without the feedback a player's own choice gives.
    Costumes().Init(saved);
    EXPECT_EQ(Costumes().EquippedCostumeID(), CostumeID::Frog);
    EXPECT_TRUE(Costumes().IsBuyCostume(CostumeID::Frog));
    EXPECT_EQ(library->Asset(), SpriteLibraryAsset::Load("SpriteLibraries/Player_Frog"));
    EXPECT_TRUE(ToastTexts().empty());
    EXPECT_EQ(Playing(SFXType::SFX_AdoptComplete), 0);
}

TEST_F(CostumeTest, TheCostumeAnimalsVoiceGoesToEveryFigureAndFollowsItsRecordings) {
    Adopt(CHICK);
    Adopt(DUCK);
    Adopt(RABBIT);
    AudioClipPtr chickVoice = Clip("chick");
    // The first voices are set with false before any costume is worn; the later takes are set with
    // true while the duck's costume is on.
    AnimalOf(CHICK).SetVoice(chickVoice, false);
    AudioClipPtr duckVoice = Clip("duck");
    AnimalOf(DUCK).SetVoice(duckVoice, false);

    Costumes().EquipCostume(CostumeID::Duck);
    // The rabbit was never given a voice and still gets the lent one, and the duck's own figure is
    // treated like the others.
    for (int id : {CHICK, DUCK, RABBIT}) {
        SCOPED_TRACE(id);
        ASSERT_NE(Figure(id), nullptr);
        EXPECT_TRUE(Figure(id)->IsApplyCostumeVoiceClip());
        EXPECT_EQ(Figure(id)->CostumeVoiceClip(), duckVoice);
    }
    // A re-recording of the duck changes every figure at once.
    AudioClipPtr retake = Clip("duck again");
    AnimalOf(DUCK).SetVoice(retake, true);
    for (int id : {CHICK, DUCK, RABBIT}) EXPECT_EQ(Figure(id)->CostumeVoiceClip(), retake) << id;
    // Another animal's new take changes nothing of the lent voice.
    AnimalOf(CHICK).SetVoice(Clip("chick again"), true);
    // The chick is the one to check, as its own voice has just changed: the new take must not
    // replace the duck's clip in the costume slot.
    EXPECT_EQ(Figure(CHICK)->CostumeVoiceClip(), retake);

    // A costume without an animal gives every figure its own voice back.
    Costumes().EquipCostume(CostumeID::Default);
    // Both the flag and the clip are checked, so no figure keeps a pointer to the duck's clip
    // after the costume is off.
    for (int id : {CHICK, DUCK, RABBIT}) {
        EXPECT_FALSE(Figure(id)->IsApplyCostumeVoiceClip()) << id;
        EXPECT_EQ(Figure(id)->CostumeVoiceClip(), nullptr) << id;
    }
}

TEST_F(CostumeTest, AWornCostumeWhoseAnimalHasNoVoiceLendsNothingUntilItIsRecorded) {
    Adopt(CHICK);
    Adopt(DUCK);
    Adopt(10004);  // the frog, not recorded yet
    AnimalOf(CHICK).SetVoice(Clip("chick"), false);
    AudioClipPtr duckVoice = Clip("duck");
    AnimalOf(DUCK).SetVoice(duckVoice, false);
    Costumes().EquipCostume(CostumeID::Duck);
    // Makes sure the duck's voice really is lent at this point; otherwise the false flags after
    // the change to the frog would prove nothing.
    ASSERT_EQ(Figure(CHICK)->CostumeVoiceClip(), duckVoice);

    // From the duck's costume to the frog's: the duck's voice goes, and nothing comes yet.
    Costumes().EquipCostume(CostumeID::Frog);
    for (int id : {CHICK, DUCK, 10004}) EXPECT_FALSE(Figure(id)->IsApplyCostumeVoiceClip()) << id;
    // The frog's first take is lent at once.
    AudioClipPtr frogVoice = Clip("frog");
    // The costume is not equipped again here, so setting the voice must by itself reach the
    // figures.
    AnimalOf(10004).SetVoice(frogVoice, true);
    for (int id : {CHICK, DUCK, 10004}) {
        EXPECT_TRUE(Figure(id)->IsApplyCostumeVoiceClip()) << id;
        EXPECT_EQ(Figure(id)->CostumeVoiceClip(), frogVoice) << id;
    }
}

TEST_F(CostumeTest, TheScreenSelectsTheWornCostumeAndScrollsToItsCell) {
    struct Case {
        CostumeID Worn;
        float Scroll;
    };
    // A scroll position of 1 is the top of the list and 0 the bottom. Of the five costumes only
    // Cat needs the list moved down to bring its cell into view.
    for (Case c :
         {Case{CostumeID::Default, 1.f}, Case{CostumeID::Duck, 1.f}, Case{CostumeID::Reindeer, 1.f},
          Case{CostumeID::Frog, 1.f}, Case{CostumeID::Cat, 0.f}}) {
        SCOPED_TRACE(std::string(CostumeIDName(c.Worn)));
        Costumes().EquipCostume(c.Worn);
        // Starts halfway, a value no case expects, so the result must come from Show() and not
        // from the round before.
        Screen().ScrollRect()->SetVerticalNormalizedPosition(0.5f);
        Screen().Show();
        EXPECT_TRUE(Screen().IsShown());
        EXPECT_EQ(Screen().SelectedCostumeID(), c.Worn);
        EXPECT_FLOAT_EQ(Screen().ScrollRect()->VerticalNormalizedPosition(), c.Scroll);
        ASSERT_EQ(Screen().Cells().size(), ALL_COSTUME_IDS.size());
        // Cells stand in the order of ALL_COSTUME_IDS, which other tests rely on when they pick a
        // cell by index. Exactly one cell may carry the selection and the worn mark.
        for (std::size_t i = 0; i < ALL_COSTUME_IDS.size(); ++i) {
            CostumeCell* cell = Screen().Cells()[i];
            EXPECT_EQ(cell->CostumeID(), ALL_COSTUME_IDS[i]);
            EXPECT_EQ(cell->IsSelected(), cell->CostumeID() == c.Worn);
            EXPECT_EQ(cell->IsEquippedShown(), cell->CostumeID() == c.Worn);
        }
        EXPECT_EQ(Screen().DetailPanel()->ShownCostumeID(), c.Worn);
        Screen().Hide();
        EXPECT_FALSE(Screen().IsShown());
    }
}

TEST_F(CostumeTest, OpeningAndClosingManyTimesLeavesOneSubscriptionPerCell) {
    // Counted before the first Show(), so the later figure can be given as an increase that does
    // not depend on other subscribers.
    const std::size_t before = Costumes().OnEquipCostume.Count();
    // Over 25 rounds each of the five costumes is selected five times. If every opening subscribed
    // anew, the count would grow with the rounds instead of staying at six above the start.
    for (int i = 0; i < 25; ++i) {
        Screen().Show();
        Screen().SelectCostumeCell(ALL_COSTUME_IDS[std::size_t(i) % ALL_COSTUME_IDS.size()]);
        Screen().Hide();
    }
    // The screen is hidden at this point, so the cells keep their subscriptions while closed.
    for (CostumeCell* cell : Screen().Cells()) EXPECT_TRUE(cell->IsSubscribed());
    // The cells' five, and the detail panel's one.
    EXPECT_EQ(Costumes().OnEquipCostume.Count(), before + ALL_COSTUME_IDS.size() + 1);
    EXPECT_EQ(Costumes().OnBuyCostume.Count(), 1u);
}

// The steps build on each other: adoption, balance, purchase and equipping carry over from one
// block to the next, so their order matters.
TEST_F(CostumeTest, TheDetailPanelShowsEachStateAndFollowsTheBalanceLive) {
    Screen().Show();
    CostumeDetailPanel& panel = *Screen().DetailPanel();
    const auto& parts = panel.Parts();
    // Looks at the whole parent chain, so a part that is active itself but lies under a hidden
    // parent counts as not shown.
    auto shown = [](auto* part) { return part != nullptr && part->Owner()->ActiveInHierarchy(); };
    auto shownGO = [](GameObject* o) { return o != nullptr && o->ActiveInHierarchy(); };

    // The worn costume offers neither button, though Default was never bought.
    ASSERT_EQ(Screen().SelectedCostumeID(), CostumeID::Default);
    EXPECT_FALSE(shown(parts.BuyButton));
    EXPECT_FALSE(shown(parts.EquipButton));
    EXPECT_TRUE(shownGO(parts.WearingGO));

    // Not buyable: the duck is not adopted.
    ClickOn(Screen().Cells()[1]->SelectButton());
    EXPECT_FALSE(shownGO(parts.WearingGO));
    ASSERT_EQ(Screen().SelectedCostumeID(), CostumeID::Duck);
    EXPECT_EQ(parts.NameText->Text, LocaleHelper::Get("Costume_Name_Duck"));
    EXPECT_EQ(parts.BuyCostText->Text, "500");
    EXPECT_TRUE(shownGO(parts.LockDimd));
    EXPECT_TRUE(shownGO(parts.ConditionTextGO));
    EXPECT_NE(parts.ConditionText->Text.find(LocaleHelper::Get("Animal_Name_Duck")),
              std::string::npos);
    EXPECT_TRUE(shownGO(parts.BuyButtonDimd));
    // While the duck is not adopted the buy button stays visible beneath its dimming cover; it is
    // not removed.
    EXPECT_TRUE(shown(parts.BuyButton));
    EXPECT_FALSE(shown(parts.EquipButton));

    // Buyable but short of gold: the price is red; it turns white as the balance grows.
    Adopt(DUCK);
    // One short of the price, 499 of 500. The panel is not reopened or clicked between here and
    // the color checks, so it must follow the adoption and the balance by itself.
    SetGold(Cost(CostumeID::Duck) - 1);
    EXPECT_FALSE(shownGO(parts.LockDimd));
    EXPECT_FALSE(shownGO(parts.ConditionTextGO));
    EXPECT_FALSE(shownGO(parts.BuyButtonDimd));
    EXPECT_EQ(parts.BuyCostText->Color, (Color{1.f, 0.f, 0.f, 1.f}));
    // Brings the balance to exactly 500, which shows that a balance equal to the price is enough.
    Wallet::Instance().AddGold(1);
    EXPECT_EQ(parts.BuyCostText->Color, (Color{1.f, 1.f, 1.f, 1.f}));

    // Bought through the button: the notice, the equip button instead of the buy button.
    ClickOn(parts.BuyButton);
    EXPECT_TRUE(Costumes().IsBuyCostume(CostumeID::Duck));
    ASSERT_TRUE(panel.CostumeBuyNoticeView()->IsShown());
    EXPECT_EQ(panel.CostumeBuyNoticeView()->CostumeNameText()->Text,
              LocaleHelper::Get("Costume_Name_Duck"));
    EXPECT_FALSE(shown(parts.BuyButton));
    EXPECT_TRUE(shown(parts.EquipButton));
    // ClickOn presses a point on the screen, not a given widget, so the notice is closed before
    // the next click is aimed at the panel.
    panel.CostumeBuyNoticeView()->Hide();

    // Worn through the button: neither button, and the cell's mark moves.
    ClickOn(parts.EquipButton);
    EXPECT_EQ(Costumes().EquippedCostumeID(), CostumeID::Duck);
    EXPECT_FALSE(shown(parts.BuyButton));
    EXPECT_FALSE(shown(parts.EquipButton));
    EXPECT_TRUE(Screen().Cells()[1]->IsEquippedShown());
    EXPECT_FALSE(Screen().Cells()[0]->IsEquippedShown());

    // Default, worn at the start but never bought: now that it is off, it is bought (for
    // nothing) before it can be worn again.
    ClickOn(Screen().Cells()[0]->SelectButton());
    EXPECT_TRUE(shown(parts.BuyButton));
    EXPECT_EQ(parts.BuyCostText->Text, "0");
    // The duck took the whole 500, so this purchase goes through with an empty wallet because
    // Default costs 0.
    ClickOn(parts.BuyButton);
    EXPECT_TRUE(shown(parts.EquipButton));
}

TEST_F(CostumeTest, EscapeClosesTheScreenWithTheClosingSound) {
    Screen().Show();
    // The enum needs its namespace here because the fixture's method Key hides the type's name.
    Key(mc::Key::Escape);
    EXPECT_FALSE(Screen().IsShown());
    EXPECT_GT(Playing(SFXType::SFX_BTNCommon_Down), 0);
}

TEST_F(CostumeTest, TheBarsCostumeButtonOpensTheScreen) {
    // Attached after the scene has loaded, so calls made during loading are not recorded and the
    // list below can be compared as a whole.
    HostBridge::Attach(std::make_unique<test::HostCallRecorder>(hostCalls));
    ASSERT_TRUE(Ui().Bar.Costume->Owner()->ActiveSelf());
    ClickOn(Ui().Bar.Costume);
    EXPECT_TRUE(Screen().IsShown());
    EXPECT_GT(Playing(SFXType::SFX_PaperShow), 0);
    // The recorder adds a first argument after a space, so the bare name also shows that the call
    // had no arguments.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"ADShowNative"}));
}

}  // namespace
}  // namespace mc
