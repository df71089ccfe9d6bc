// The figure templates of the catalogue, and the figures in the game scene: spawned on an
// adoption and at load (where the player left them), earning and singing.
#include "scenes/animal_prefabs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/animal_manager.h"
#include "core/data_manager.h"
#include "core/save_load_system.h"
#include "core/wallet.h"
#include "game/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/audio_system.h"
#include "platform/files/resources.h"
#include "platform/render/sorting_group.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_text.h"
#include "scenes/game_core_builder.h"
#include "scenes/game_world.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_canvas.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"
#include "world/animal_prefab_controller.h"

namespace mc {
namespace {

const char* const KINDS[] = {"Chick",    "Duck",    "Rabbit", "Frog",    "Cat",
                             "Dog",      "Pig",     "Sheep",  "Cow",     "Goat",
                             "Hedgehog", "Fox",     "Owl",    "Raccoon", "Reindeer",
                             "Bear",     "Penguin", "Panda",  "Horse",   "Elephant"};

class AnimalPrefabsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        AudioSystem::Init(false);
    }
    void TearDown() override {
        AudioSystem::Shutdown();
        Log::SetQuiet(false);
    }
    // A chick figure named "Pip" paying 5 gold, set in a camp so that it never pays on its
    // own: the tests pay by hand. The animal lives as long as the test.
    AnimalPrefab* ChickInCamp() {
        GameObject* figureObj = BuildAnimalFigure(nullptr, "Sprites/Animals/Chick");
        harness.Step(1, 0.01f);
        auto* figure = figureObj->GetComponent<AnimalPrefab>();
        AnimalData row;
        row.ID = 10001;
        row.Income = 5;
        row.IncomeInterval = 100;
        pip = std::make_unique<Animal>(row, true, "Pip");
        figure->Init(*pip);
        figure->SetIsInCamp(true);
        return figure;
    }
    test::EngineHarness harness;
    std::unique_ptr<Animal> pip;
};

TEST_F(AnimalPrefabsTest, EveryCatalogueRowHasAFinishedTemplateAtItsPath) {
    RegisterAnimalPrefabs();
    for (const char* kind : KINDS) {
        SCOPED_TRACE(kind);
        const std::string path = std::string("Prefabs/Animals/") + kind;
        ASSERT_TRUE(Resources::HasPrefab(path));
        GameObject* figure = Resources::Instantiate(path);
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(Layers::LayerToName(figure->Layer()), "Animal");
        EXPECT_NE(figure->GetComponent<AnimalPrefab>(), nullptr);
        auto* animator = figure->GetComponent<Animator>();
        ASSERT_NE(animator, nullptr);
        ASSERT_NE(animator->Controller(), nullptr);
        EXPECT_GE(animator->Controller()->FindParameter("voiceSpeed"), 0);
        EXPECT_GE(animator->Controller()->FindParameter("voice"), 0);
        ASSERT_NE(figure->GetComponent<AudioSourceComponent>(), nullptr);
        EXPECT_EQ(figure->GetComponent<AudioSourceComponent>()->Source().OutputGroup(),
                  AudioMixerGroup::Effects);
        auto* body = figure->Find("Body")->GetComponent<SpriteRenderer>();
        ASSERT_NE(body->GetSprite(), nullptr) << "drawn from the animal's own picture";
        EXPECT_EQ(body->GetSprite()->Pivot(), Pivots::BOTTOM_CENTER);
        GameObject* pivot = figure->Find("FocusPivot");
        ASSERT_NE(pivot, nullptr);
        EXPECT_NEAR(pivot->LocalPosition().y, body->GetSprite()->Size().y * 0.5f, 1e-4f);
        GameObject* label = figure->Find("Label");
        ASSERT_NE(label, nullptr);
        EXPECT_GT(label->LocalPosition().y, body->GetSprite()->Size().y) << "above the head";
        EXPECT_NE(label->GetComponent<WorldCanvas>(), nullptr);
        auto* canvas = label->GetComponent<AnimalCanvas>();
        ASSERT_NE(canvas, nullptr);
        ASSERT_NE(canvas->NameText(), nullptr);
        ASSERT_NE(canvas->IncomeText(), nullptr);
        EXPECT_GT(canvas->NameText()->Outline.a, 0.f) << "readable over the meadow";
        EXPECT_GT(canvas->IncomeText()->Outline.a, 0.f);
        ASSERT_NE(canvas->GetAnimator(), nullptr);
        EXPECT_GE(canvas->GetAnimator()->Controller()->FindParameter("ShowIncome"), 0);
        // The singing picture exists next to the standing one.
        EXPECT_NE(
            Sprites::Load(std::string("Sprites/Animals/") + kind + "_Sing", Pivots::BOTTOM_CENTER),
            nullptr);
    }
}

// The song: open mouth and a squash and stretch for exactly the clip's length at its pitch;
// the pop-up: the income fades in, climbs and fades out.
TEST_F(AnimalPrefabsTest, TheFigureSingsWithItsMouthOpenAndThePopUpFades) {
    AnimalPrefab* figure = ChickInCamp();
    GameObject* figureObj = figure->Owner();
    pip->SetVoice(AudioClip::Create("Voice", 500, 1, 1000), true);  // 0.5 s
    figure->GetAudioSource()->SetPitch(2.f);
    auto* body = figureObj->Find("Body")->GetComponent<SpriteRenderer>();
    const std::string standing = body->GetSprite()->Name();

    figure->PlayVoice();
    // At pitch 2 the 0.5 s clip sounds for 0.25 s: the song runs 0.25 s.
    harness.Step(1, 0.025f);
    EXPECT_NE(body->GetSprite()->Name(), standing) << "mouth open";
    harness.Step(2, 0.025f);  // 0.075 s: squashed wide
    const Vector3 s = body->Owner()->LocalScale();
    EXPECT_GT(std::abs(s.x - s.y), 0.1f) << "a visible squash or stretch";
    harness.Step(6, 0.025f);  // 0.225 s: still singing
    EXPECT_TRUE(figure->GetAnimator()->IsInState("Voice"));
    harness.Step(2, 0.025f);  // 0.275 s: done
    EXPECT_TRUE(figure->GetAnimator()->IsInState("Idle"));
    harness.Step(1, 0.025f);
    EXPECT_EQ(body->GetSprite()->Name(), standing) << "mouth closed again";

    auto* canvas = figure->GetAnimalCanvas();
    auto* group = canvas->IncomeText()->Owner()->GetComponent<UICanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->Alpha, 0.f) << "hidden until it pops up";
    EXPECT_EQ(canvas->IncomeText()->Text, "+5");
    EXPECT_EQ(canvas->NameText()->Text, "Pip");
    const float restY = canvas->IncomeText()->GetRect()->AnchoredPosition.y;
    EXPECT_GE(restY, canvas->NameText()->GetRect()->SizeDelta.y) << "above the name";
    figure->AddIncome();
    harness.Step(20, 0.025f);  // 0.5 s
    EXPECT_GT(group->Alpha, 0.9f);
    EXPECT_GT(canvas->IncomeText()->GetRect()->AnchoredPosition.y, restY + 10.f) << "it climbs";
    harness.Step(40, 0.025f);  // 1.5 s
    EXPECT_EQ(group->Alpha, 0.f);
}

TEST_F(AnimalPrefabsTest, TheIncomePopUpIsNeverLargeAndFaint) {
    AnimalPrefab* figure = ChickInCamp();
    GameObject* income = figure->GetAnimalCanvas()->IncomeText()->Owner();
    auto* group = income->GetComponent<UICanvasGroup>();
    // Twice: a second pop-up plays the same way.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        figure->AddIncome();
        float faint = 0.f, shown = 0.f;
        constexpr float DT = 0.005f;
        for (int i = 0; i < 320; ++i) {
            harness.Step(1, DT);
            if (group->Alpha <= 0.02f) continue;
            shown += DT;
            if (group->Alpha < 0.85f && income->LocalScale().x >= 0.5f) faint += DT;
        }
        EXPECT_GT(shown, 1.f) << "the pop-up shows";
        EXPECT_LE(faint, 0.06f) << "seconds the pop-up is large but half transparent";
        EXPECT_EQ(group->Alpha, 0.f) << "gone at the end";
    }
}

// The game scene: adopting the chick puts its figure in slot 10001; it earns its income
// at its interval into the wallet; after a restart it stands where the player left it.
TEST_F(AnimalPrefabsTest, FiguresAppearOnAdoptionAndAtLoadWhereThePlayerLeftThem) {
    GameCoreObjects core;
    GameWorldRefs world;
    auto start = [&] {
        harness.LoadScene(
            1,
            [&] {
                BuildGameWorld(world);
                core = BuildGameCore(&world);
            },
            "game");
    };
    start();
    ASSERT_TRUE(core.Game->LoadCompleted());
    Animal& chick = *AnimalManager::Instance().Find(10001);
    ASSERT_EQ(Wallet::Instance().CurrentGold(), 10);
    AnimalManager::Instance().AdoptAnimal(chick);
    AnimalPrefab* figure = core.Slots->GetAnimalPrefab(10001);
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->Owner()->Parent(), world.AnimalPosList[0]->Owner());
    EXPECT_EQ(Wallet::Instance().CurrentGold(), 0);
    chick.SetName("小鸡 Pip");
    EXPECT_EQ(figure->GetAnimalCanvas()->NameText()->Text, "小鸡 Pip");
    // Income 1 every 3 s, the first after a random part of it: 10 payouts in 30 s (11 only
    // when the first comes at once).
    harness.Step(300, 0.1f);
    EXPECT_GE(Wallet::Instance().CurrentGold(), 10);
    EXPECT_LE(Wallet::Instance().CurrentGold(), 11);

    // The player moved the chick onto the plateau.
    GameObject* slot = world.AnimalPosList[0]->Owner();
    slot->SetPosition({-11.f, -1.5f, 0.f});
    world.AnimalPosList[0]->SetPlaceUpperGround();
    core.Game->SaveGame(true);

    start();
    ASSERT_TRUE(core.Game->LoadCompleted());
    AnimalPrefab* again = core.Slots->GetAnimalPrefab(10001);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->Owner()->Position(), Vector3(-11.f, -1.5f, 0.f));
    EXPECT_EQ(world.AnimalPosList[0]->GetCurrentSortingOrder(), 1);
    EXPECT_EQ(world.AnimalPosList[0]->Owner()->GetComponent<SortingGroup>()->SortingOrder(), 1);
    EXPECT_EQ(again->GetAnimalCanvas()->NameCanvas()->SortingOrder(), 1);
    EXPECT_EQ(again->GetAnimalCanvas()->NameText()->Text, "小鸡 Pip") << "the restored name";
    EXPECT_EQ(core.Slots->GetSpawnedAnimalPrefabList().size(), 1u);
    const std::int64_t before = Wallet::Instance().CurrentGold();
    harness.Step(310, 0.1f);
    EXPECT_GE(Wallet::Instance().CurrentGold(), before + 10) << "and it earns again";
    EXPECT_LE(Wallet::Instance().CurrentGold(), before + 11);
}

}  // namespace
}  // namespace mc
