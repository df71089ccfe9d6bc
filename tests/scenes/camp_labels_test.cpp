// The names and income pop-ups of the figures on a camp's spots, in the game scene at the
// window shapes players use: no two names run into each other, every name reads (whole, or
// cut short with dots when it is too long), and a song's pop-ups cross no name, no other
// pop-up and not the camp's play badge while they rise.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "core/animal.h"
#include "core/animal_manager.h"
#include "core/wallet.h"
#include "platform/audio/audio_system.h"
#include "platform/render/camera.h"
#include "platform/render/screen.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "platform/runtime/object.h"
#include "platform/runtime/scene_manager.h"
#include "platform/ui/ui_canvas_group.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "scenes/scene_registry.h"
#include "tests/support/drawn_text.h"
#include "tests/support/engine_harness.h"
#include "tests/support/seeded_game.h"
#include "tests/support/ui_targets.h"
#include "voice/animal_canvas.h"
#include "voice/animal_prefab.h"
#include "voice/camp.h"
#include "voice/spot.h"
#include "world/camp_manager.h"

namespace mc {
namespace {

// Characters (code points) in a UTF-8 text.
int Characters(const std::string& text) {
    int n = 0;
    // UTF-8 bytes after a character's first have the form 10xxxxxx, so masking with 0xC0 leaves
    // 0x80 and they are not counted. "Ösel" is five bytes but counts 4, "はな" is six bytes and
    // counts 2.
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

// The parameter of every test here: one size given to both the window and the UI, so that world
// and UI pixels agree.
struct Shape {
    int Width, Height;
};
const std::vector<Shape> SHAPES = {{1280, 720}, {1920, 1080}, {800, 600}, {600, 1000}};

// Five animals by ID, spot 1 first.
struct Lineup {
    const char* What;
    // Index k stands on spot k + 1. An ID may appear once in a lineup: its slot can be in one
    // place, so a second entry would leave the earlier spot empty.
    std::array<int, 5> IDs;
};
const std::vector<Lineup> LINEUPS = {
    {"as in the play-through", {10003, 10005, 10002, 10004, 10006}},
    {"small beside tall", {10001, 10020, 10002, 10016, 10013}},
    {"the tallest", {10020, 10019, 10016, 10015, 10018}},
};

struct NameSet {
    const char* What;
    // Index k names the animal at the same index of the lineup. An empty string is a case of its
    // own: nothing may be shown for it.
    std::array<std::string, 5> Names;
};
// The name field takes 16 characters.
const std::vector<NameSet> NAMES = {
    {"as in the play-through", {"はな", "민지", "Mabel", "Бублик", "Ösel"}},
    {"longest English",
     {"WWWWWWWWWWWWWWWW", "Bartholomew Fizz", "MMMMMMMMMMMMMMMM", "Wilhelmina Grace",
      "Maximilian Otter"}},
    {"longest Chinese",
     {"小黄小黄小黄小黄小黄小黄小黄小黄", "大白兔大白兔大白兔大白兔大白兔大",
      "咪咪咪咪咪咪咪咪咪咪咪咪咪咪咪咪", "青蛙王子青蛙王子青蛙王子青蛙王子",
      "旺财旺财旺财旺财旺财旺财旺财旺财"}},
    {"mixed, some without a name", {"Pip 小黄", "", "Long Name Number", "团团", ""}},
};

class CampLabelsTest : public ::testing::TestWithParam<Shape> {
  protected:
    void SetUp() override {
        Log::SetQuiet(true);
        AudioSystem::Init(false);
        const Shape shape = GetParam();
        Screen::SetResolution(shape.Width, shape.Height, FullScreenMode::Windowed);
        UI::SetHeadlessScreenSize({float(shape.Width), float(shape.Height)});
        // The save has to be on disk before the scene is loaded, since loading the scene is what
        // reads it.
        test::SeedAdoptedGame(harness.DataDir(), 20, 1000000);
        RegisterGameScenes();
        SceneManager::LoadSceneNow(SCENE_GAME);
        // A fatal failure in SetUp keeps the test body from running, so the tests use `camp`
        // without checking it again. TearDown still runs.
        ASSERT_TRUE(
            harness.StepUntil([] { return test::FindShown("Collection") != nullptr; }, 600));
        harness.Step(10);
        ASSERT_TRUE(CampManager::Instance()->BuyCamp(CampType::Forest));
        harness.Step(2);
        camp = FindObjectOfType<ForestCamp>();
        ASSERT_NE(camp, nullptr);
    }
    // The screen size, the log and the audio are global and outlive the fixture, so they are put
    // back for the tests that follow. The harness is a member and is destroyed only after this.
    void TearDown() override {
        Engine::Shutdown();
        AudioSystem::Shutdown();
        UI::SetHeadlessScreenSize({1920.f, 1080.f});
        Screen::ResetForTests();
        Log::SetQuiet(false);
    }

    // Puts the lineup on the spots (and everyone else back where it stood), and the
    // camera on the camp.
    void Stand(const Lineup& lineup) {
        for (AnimalPrefab* f : FindObjectsOfType<AnimalPrefab>()) {
            GameObject* slot = f->Owner()->Parent();
            const auto home = homes.find(slot);
            // The first call meets each slot where the scene put it and records that as its home;
            // later calls send it back there. 10020, for one, leaves spot 2 of the second lineup
            // before it takes spot 1 of the third. A test must not move a slot before its first
            // Stand.
            if (home == homes.end()) {
                homes[slot] = slot->Position();
            } else {
                slot->SetPosition(home->second);
            }
        }
        // Frames with the spots cleared, so that the figures of the last lineup have left before
        // the next ones arrive.
        harness.Step(2);
        for (int k = 0; k < 5; ++k) {
            GameObject* slot = FindSlot(lineup.IDs[std::size_t(k)]);
            // A fatal assertion returns from Stand only, not from the test that called it. The
            // tests' own null checks on the labels stop them when a spot stayed empty.
            ASSERT_NE(slot, nullptr);
            slot->SetPosition(camp->GetSpot(k + 1)->Owner()->Position());
        }
        if (Camera* cam = Camera::Main())
            cam->Owner()->SetPosition(
                {camp->Owner()->Position().x, camp->Owner()->Position().y + 1.5f, -10.f});
        harness.Step(3);
    }
    // Gives the slot, the figure's parent, because moving the slot carries the figure along. Null
    // when no figure found has this ID; a figure without an animal is passed over.
    static GameObject* FindSlot(int id) {
        for (AnimalPrefab* f : FindObjectsOfType<AnimalPrefab>())
            if (f->Animal() && f->Animal()->AnimalData().ID == id) return f->Owner()->Parent();
        return nullptr;
    }
    // Entry k - 1 belongs to spot k, in step with the lineup and the name set. An empty spot gives
    // null rather than being left out, which would shift the others.
    std::vector<AnimalCanvas*> HeldLabels() const {
        std::vector<AnimalCanvas*> out;
        for (int k = 1; k <= 5; ++k) {
            AnimalPrefab* f = camp->GetSpot(k)->GetCurrentAnimalPrefab();
            out.push_back(f ? f->GetAnimalCanvas() : nullptr);
        }
        return out;
    }
    // A world rectangle where the main camera shows it now (pixels, top-left origin).
    static Rect OnScreen(const Rect& world) {
        const Camera* cam = Camera::Main();
        // World y grows upward and screen y downward, so the top-left corner is at y + h. A world
        // rectangle {0, 0, 2, 1} is taken by its corners (0, 1) and (2, 0), which keeps width and
        // height positive.
        const Vector2 tl = cam->WorldToScreenPoint({world.x, world.y + world.h, 0.f});
        const Vector2 br = cam->WorldToScreenPoint({world.x + world.w, world.y, 0.f});
        return {tl.x, tl.y, br.x - tl.x, br.y - tl.y};
    }
    // Lays the label out where the main camera sees it now, as drawing it does.
    static void LayOut(AnimalCanvas& label) {
        WorldCanvas* canvas = label.NameCanvas();
        const Camera* cam = Camera::Main();
        ASSERT_NE(cam, nullptr);
        CanvasPlacement p;
        p.ScreenRect = OnScreen(canvas->WorldRect());
        // Pixels per canvas unit: at 100 pixels and 50 canvas units to the world unit, each canvas
        // unit covers 2 pixels.
        p.PixelsPerUnit = cam->PixelsPerUnit() / canvas->UnitsPerWorldUnit();
        WorldCanvas::GetDrawer()(*canvas, p);
    }

    // Gives the line-up's five figures the set's names and lets their labels settle.
    void Name(const Lineup& lineup, const NameSet& set) {
        for (int k = 0; k < 5; ++k)
            AnimalManager::Instance()
                .Find(lineup.IDs[std::size_t(k)])
                ->SetName(set.Names[std::size_t(k)]);
        harness.Step(2);
    }

    test::EngineHarness harness;
    Camp* camp = nullptr;
    // Keyed by slot. The fixture is made anew for each test, so no position outlasts the scene it
    // was read in.
    std::map<GameObject*, Vector3> homes;
};

TEST_P(CampLabelsTest, NamesOfAFullCampNeverRunIntoEachOtherAndEveryOneReads) {
    for (const Lineup& lineup : LINEUPS) {
        SCOPED_TRACE(lineup.What);
        Stand(lineup);
        for (const NameSet& set : NAMES) {
            SCOPED_TRACE(set.What);
            Name(lineup, set);
            const std::vector<AnimalCanvas*> labels = HeldLabels();
            std::vector<Rect> drawn;
            for (int k = 0; k < 5; ++k) {
                AnimalCanvas* label = labels[std::size_t(k)];
                ASSERT_NE(label, nullptr) << "spot " << k + 1 << " holds its figure";
                LayOut(*label);
                const UIText& name = *label->NameText();
                const std::string& whole = set.Names[std::size_t(k)];
                // Whole, or its beginning and dots ("…" after Chinese, "..." after letters).
                if (name.Text != whole) {
                    // True when the characters average three bytes, as Chinese ones take. Sixteen
                    // of them make 48 bytes; "Bartholomew Fizz" has 16 characters in 16 bytes, and
                    // "Pip 小黄" 6 in 10, so both of these expect "...".
                    const bool cjk = Characters(whole) * 3 == int(whole.size());
                    const std::string dots = cjk ? "…" : "...";
                    // Must come before the subtraction below, which is unsigned and would wrap on
                    // a text shorter than the dots.
                    ASSERT_GT(name.Text.size(), dots.size()) << whole;
                    const std::string kept = name.Text.substr(0, name.Text.size() - dots.size());
                    EXPECT_EQ(name.Text.substr(kept.size()), dots) << name.Text;
                    // Searching backwards from position 0 can match only there, so this asks
                    // whether the name begins with what was kept.
                    EXPECT_EQ(whole.rfind(kept, 0), 0u) << name.Text;
                    EXPECT_GE(Characters(kept), 4) << "four characters or more show";
                }
                const Rect& r = name.GetRect()->ScreenRect();
                const int px = name.FittedPixelSize(name.GetRect()->PixelScale(), r.w, r.h);
                EXPECT_GE(px, 10) << "pixels of " << whole;
                // No frame passes between the five labels, so the rectangles belong to the same
                // moment and can be compared.
                drawn.push_back(test::DrawnLetters(name));
            }
            for (int i = 0; i < 5; ++i)
                for (int j = i + 1; j < 5; ++j)
                    EXPECT_FALSE(test::Intersect(drawn[std::size_t(i)], drawn[std::size_t(j)]))
                        << "spots " << i + 1 << " and " << j + 1 << ": \""
                        << labels[std::size_t(i)]->NameText()->Text << "\" and \""
                        << labels[std::size_t(j)]->NameText()->Text << "\"";
        }
    }
}

TEST_P(CampLabelsTest, ASongsPopUpsCrossNoNameAndNoOtherPopUp) {
    for (const Lineup& lineup : LINEUPS) {
        SCOPED_TRACE(lineup.What);
        Stand(lineup);
        for (const NameSet& set : {NAMES[0], NAMES[1]}) {
            SCOPED_TRACE(set.What);
            Name(lineup, set);
            const std::vector<AnimalCanvas*> labels = HeldLabels();
            // Also covers the figures used without a check below: a label is null when its spot
            // holds nobody.
            for (AnimalCanvas* label : labels) ASSERT_NE(label, nullptr);
            const std::int64_t before = Wallet::Instance().CurrentGold();
            // The whole forest sings as one chord: five pop-ups at once.
            for (int k = 1; k <= 5; ++k) camp->GetSpot(k)->GetCurrentAnimalPrefab()->AddIncome();
            // No frame has run since `before` was read, so the gain comes from these payouts and
            // not from income earned over time.
            EXPECT_GT(Wallet::Instance().CurrentGold(), before);
            // The play badge over the camp shows while the player is in it, as in a song.
            const Rect badgeInWorld =
                camp->Owner()->Find("MusicIcon")->GetComponent<SpriteRenderer>()->WorldBounds();
            int shownFrames = 0;
            for (int frame = 0; frame < 100; ++frame) {
                harness.Step(1);
                // Projected anew each frame, like the labels, so that all are compared through the
                // same camera position.
                const Rect badge = OnScreen(badgeInWorld);
                std::vector<Rect> names, incomes;
                for (AnimalCanvas* label : labels) {
                    LayOut(*label);
                    names.push_back(test::DrawnLetters(*label->NameText()));
                    const auto* group = label->IncomeText()->Owner()->GetComponent<UICanvasGroup>();
                    // A fully transparent pop-up can cross nothing. `incomes` may therefore hold
                    // fewer than five, and its index is not a spot number.
                    if (group->Alpha > 0.f)
                        incomes.push_back(test::DrawnLetters(*label->IncomeText()));
                }
                shownFrames += !incomes.empty();
                for (std::size_t i = 0; i < incomes.size(); ++i) {
                    for (std::size_t j = i + 1; j < incomes.size(); ++j)
                        EXPECT_FALSE(test::Intersect(incomes[i], incomes[j]))
                            << "two pop-ups at frame " << frame;
                    for (const Rect& n : names)
                        EXPECT_FALSE(test::Intersect(incomes[i], n))
                            << "a pop-up over a name at frame " << frame;
                    EXPECT_FALSE(test::Intersect(incomes[i], badge))
                        << "a pop-up behind the play badge at frame " << frame;
                }
            }
            // Without this the test would pass with no pop-up ever visible, as the loops above
            // would have nothing to compare.
            EXPECT_GT(shownFrames, 30) << "the pop-ups showed";
        }
    }
}

TEST_P(CampLabelsTest, AFigureThatLeavesTheSpotsGetsItsOwnLabelBack) {
    const Lineup& lineup = LINEUPS[0];
    const std::string longName = NAMES[1].Names[0];
    // Index 1 is spot 2. The figure is still at home here, so the place and width read below are
    // those of its own label, before the camp changes them.
    AnimalManager::Instance().Find(lineup.IDs[1])->SetName(longName);
    GameObject* slot = FindSlot(lineup.IDs[1]);
    ASSERT_NE(slot, nullptr);
    AnimalCanvas* label = slot->GetComponentInChildren<AnimalCanvas>();
    ASSERT_NE(label, nullptr);
    const Vector3 ownPlace = label->Owner()->LocalPosition();
    const float ownWidth = label->NameText()->GetRect()->SizeDelta.x;
    Stand(lineup);
    // A default LabelLayout stands for the label's own arrangement. Fatal, because getting it back
    // proves nothing if it was never given up.
    ASSERT_NE(label->Layout(), LabelLayout{}) << "laid out among the others";
    EXPECT_NE(label->NameText()->Text, longName) << "cut short in the camp";
    EXPECT_NE(label->Owner()->LocalPosition(), ownPlace) << "spot 2 stands a row higher";
    // Dragged away from the camp, onto the meadow.
    slot->SetPosition(homes[slot]);
    harness.Step(3);
    EXPECT_EQ(camp->GetSpot(2)->GetCurrentAnimalPrefab(), nullptr);
    EXPECT_EQ(label->Layout(), LabelLayout{});
    EXPECT_EQ(label->NameText()->Text, longName);
    EXPECT_EQ(label->Owner()->LocalPosition(), ownPlace);
    // An exact comparison of floats: the width has to return to the very value it had.
    EXPECT_EQ(label->NameText()->GetRect()->SizeDelta.x, ownWidth);
    // Spot 2 is left out because it is empty now and has no figure to ask.
    for (int k : {1, 3, 4, 5})
        EXPECT_NE(camp->GetSpot(k)->GetCurrentAnimalPrefab()->GetAnimalCanvas()->Layout(),
                  LabelLayout{})
            << "spot " << k << " still in the camp";
}

INSTANTIATE_TEST_SUITE_P(Shapes, CampLabelsTest, ::testing::ValuesIn(SHAPES),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                             // Test names may hold only letters, digits and underscores, hence
                             // "1280x720". They must also differ, so a size can be listed only
                             // once in SHAPES.
                             return std::to_string(info.param.Width) + "x" +
                                    std::to_string(info.param.Height);
                         });

}  // namespace
}  // namespace mc
