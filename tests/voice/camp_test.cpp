/*
 * Plays whole camp songs in simulated frames and checks which figures are paid, in what order and
 * at what game time. MakeCamp builds the camp and the player and must run first, because the
 * spots, the icon and the player are null until then. Figures are made far away and teleported
 * onto spots, so they join the camp through physics triggers and not through a direct call. Payout
 * events collect in one shared list, which Groups and GroupTimes cut into the chords of the last
 * song.
 */
#include "voice/camp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/animal.h"
#include "core/locale_helper.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_source_component.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/input/virtual_pad.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/runtime/log.h"
#include "platform/runtime/random.h"
#include "platform/runtime/time.h"
#include "tests/core/core_test_support.h"
#include "tests/support/engine_harness.h"
#include "voice/animal_prefab.h"
#include "voice/spot.h"

namespace mc {
namespace {

constexpr float DT = 1.f / 60.f;
constexpr float VOICE_SECONDS = 1.2f;
// Figure i earns INCOME + i, so 150 to 154 for five figures, and a payout credited to the wrong
// figure shows up in the amount.
constexpr std::int64_t INCOME = 150;
// Spot radius 0.4 plus feet radius 0.2 reaches 0.6, well under this spacing, so a figure placed on
// one spot cannot touch its neighbour.
constexpr float SPOT_SPACING = 2.f;

// A camp of one kind as the scene builds it (a trigger box with five spot triggers under
// it, a music icon), the player with its feet, and up to seven figures with trigger feet
// on layer "Animal". Every payout is written down with the game time it came at.
class CampTest : public ::testing::Test {
  protected:
    struct Payout {
        int Figure = 0;  // index into figures
        double At = 0.0;
        std::int64_t Amount = 0;
    };

    void SetUp() override {
        AudioSystem::Init(false);
        Log::SetQuiet(true);
    }
    void TearDown() override {
        Log::SetQuiet(false);
        AudioSystem::Shutdown();
    }

    // Leaves the camp ready to sing, with the spots empty and the player outside. The test picks
    // the kind of camp through the template argument, and the rest of the fixture works through
    // the Camp base pointer.
    template <class Kind>
    Camp* MakeCamp() {
        GameObject* root = GameObject::Create("Camp");
        auto* area = root->AddComponent<BoxCollider2D>();
        area->SetSize({12.f, 3.f});
        // Size 12 by 3 around x = 4 covers x from -2 to 10 and y from -1.5 to 1.5, which holds the
        // five spots at x = 0, 2, 4, 6 and 8.
        area->SetOffset({4.f, 0.f});
        area->SetIsTrigger(true);
        camp = root->AddComponent<Kind>();
        Camp::References r;
        for (int k = 0; k < Camp::SPOT_COUNT; ++k) {
            GameObject* obj = GameObject::Create("Spot_0" + std::to_string(k + 1), root);
            obj->SetLocalPosition({SPOT_SPACING * float(k), 0.f, 0.f});
            auto* circle = obj->AddComponent<CircleCollider2D>();
            circle->SetRadius(0.4f);
            circle->SetIsTrigger(true);
            spots[std::size_t(k)] = obj->AddComponent<Spot>();
            // The marker starts under its spot and is the object the tests read to see whether the
            // spot shows as taken.
            markers[std::size_t(k)] = GameObject::Create("InCircle", obj);
            spots[std::size_t(k)]->SetInCircleGO(markers[std::size_t(k)]);
            r.Spots[std::size_t(k)] = spots[std::size_t(k)];
        }
        icon = GameObject::Create("MusicIcon", root);
        r.ActiveMusicIcon = icon;
        // The references go in before the first frame is stepped, so code that runs in a frame
        // already finds them.
        camp->SetReferences(r);

        player = GameObject::Create("Player");
        player->SetLayer("Player");
        // y = 20 is far above the top edge of the area at 1.5, so a test starts with the player
        // outside.
        player->SetPosition({0.f, 20.f, 0.f});
        player->AddComponent<Rigidbody2D>()->SetFixedRotation(true);
        player->AddComponent<BoxCollider2D>()->SetSize({0.7f, 0.3f});
        harness.Step(2, DT);
        return camp;
    }

    // A figure far from the camp; `voiced` gives it a VOICE_SECONDS voice.
    AnimalPrefab* MakeFigure(bool voiced = true, float voiceSeconds = VOICE_SECONDS) {
        // Read before the vectors grow, so the same index fits the animal, the figure and the
        // payouts recorded for it.
        const int index = int(figures.size());
        AnimalData row;
        row.ID = 10001 + index;
        row.Income = INCOME + index;
        row.IncomeInterval = 1000;  // never pays on its own within a test
        // The Animal sits behind a pointer, so adding more figures can reallocate the vector
        // without moving the object that Init and the event subscription refer to.
        animals.push_back(std::make_unique<Animal>(row, true, "A" + std::to_string(index)));
        GameObject* root = GameObject::Create("Figure" + std::to_string(index));
        // The row starts at x = -20 and runs left in steps of 3, clear of the area's left edge at
        // -2 and of the other figures' feet.
        root->SetPosition({-20.f - 3.f * float(index), 0.f, 0.f});
        root->AddComponent<AudioSourceComponent>();
        auto* figure = root->AddComponent<AnimalPrefab>();
        GameObject* feet = GameObject::Create("Feet", root);
        // The collider belongs to this child, so moving the root carries the feet along and the
        // trigger meets the spot.
        feet->SetLayer("Animal");
        feet->AddComponent<Rigidbody2D>()->SetFixedRotation(true);
        auto* circle = feet->AddComponent<CircleCollider2D>();
        circle->SetRadius(0.2f);
        circle->SetIsTrigger(true);
        figure->Init(*animals.back());
        if (voiced) {
            // At 1000 samples a second the sample count is the length in milliseconds: 1.2 s gives
            // 1200. Rounding keeps a float product just below a whole number from losing a sample.
            figure->ChangeVoiceClip(AudioClip::Create(
                "Voice" + std::to_string(index), int(std::lround(voiceSeconds * 1000.f)), 1, 1000));
        }
        subscriptions.push_back(
            animals.back()->OnAddIncomePerSecond.Subscribe([this, index](std::int64_t gold) {
                // Payouts made in one frame carry the same game time, which is what lets Groups
                // put them back together as a chord.
                payouts.push_back({index, Time::TimeSinceStart(), gold});
            }));
        figures.push_back(figure);
        return figure;
    }

    // Moves a figure onto spot `number` (1..5) and lets the physics notice.
    void PlaceOnSpot(AnimalPrefab* figure, int number) {
        // Spot numbers count from 1 while the array counts from 0. The three frames give the
        // trigger time to report before a test looks at the spot.
        figure->Owner()->SetPosition(spots[std::size_t(number - 1)]->Owner()->Position());
        harness.Step(3, DT);
    }
    void MoveAway(AnimalPrefab* figure) {
        // Also clear of the starting row, whose seventh figure stands at x = -38. Figures sent
        // away share this one position.
        figure->Owner()->SetPosition({-40.f, 0.f, 0.f});
        harness.Step(3, DT);
    }
    void WalkIn() {
        // The centre of the trigger area, so the player's small box lies wholly inside it.
        player->SetPosition({4.f, 0.f, 0.f});
        harness.Step(3, DT);
    }
    void WalkOut() {
        player->SetPosition({0.f, 20.f, 0.f});
        harness.Step(3, DT);
    }

    // Starts the song and steps until it ended; its length in seconds.
    double Sing() {
        // Earlier payouts are dropped so that the groups describe this song alone. The clock is
        // read before StartHarmony, so the length returned includes the wait for the first frame.
        payouts.clear();
        start = Time::TimeSinceStart();
        camp->StartHarmony();
        EXPECT_TRUE(camp->IsHarmonyPlaying());
        // 2000 frames are about 33 s of game time, far beyond the longest song here of about 6.5
        // s, so a song that never ends fails the test and does not hang it.
        EXPECT_TRUE(harness.StepUntil([&] { return !camp->IsHarmonyPlaying(); }, 2000, DT));
        return Time::TimeSinceStart() - start;
    }

    // The payouts grouped by the frame they came in, as figure numbers 1-based by spot.
    std::vector<std::vector<int>> Groups() const {
        // The numbers follow the order in which figures were made. They equal spot numbers only if
        // the test puts the first figure on spot 1, the second on spot 2 and so on.
        std::vector<std::vector<int>> groups;
        double last = -1.0;
        for (const Payout& p : payouts) {
            // Frames are about 0.0167 s apart, so a gap above 1e-6 means a new frame. Figures 0
            // and 1 paid at 1.2 s and figure 2 at 2.4 s give {{1, 2}, {3}}.
            if (groups.empty() || std::abs(p.At - last) > 1e-6) groups.emplace_back();
            groups.back().push_back(p.Figure + 1);
            last = p.At;
        }
        return groups;
    }
    // Seconds between the song's start and each group.
    std::vector<double> GroupTimes() const {
        // Uses the start that Sing stored, so it is meaningful only after Sing and before the
        // payouts are cleared.
        std::vector<double> times;
        for (const Payout& p : payouts)
            if (times.empty() || std::abs(p.At - start - times.back()) > 1e-6)
                times.push_back(p.At - start);
        return times;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    test::EngineHarness harness;
    // The fixture does not delete the objects behind these raw pointers.
    Camp* camp = nullptr;
    std::array<Spot*, Camp::SPOT_COUNT> spots{};
    std::array<GameObject*, Camp::SPOT_COUNT> markers{};
    GameObject* icon = nullptr;
    GameObject* player = nullptr;
    std::vector<std::unique_ptr<Animal>> animals;
    std::vector<AnimalPrefab*> figures;
    // Declared after the animals and therefore destroyed before them, while the events they
    // subscribe to still exist.
    std::vector<Subscription> subscriptions;
    std::vector<Payout> payouts;
    double start = 0.0;
};

struct PatternCase {
    const char* Name;
    std::vector<std::vector<int>> Groups;  // spots singing together, in order
    double Seconds;                        // one frame + the groups' voices + 0.5 s
};

// The parameter is an index that picks both the row of the table and the kind of camp, so the two
// must stay in the same order.
class CampPatternTest : public CampTest, public ::testing::WithParamInterface<int> {};

TEST_P(CampPatternTest, EachKindSingsItsPatternOnceWithEveryIncomePaidOnce) {
    // Seconds is the number of groups times 1.2 s plus the closing 0.5 s: Savannah has 2 × 1.2 +
    // 0.5 = 2.9. The upper bound below allows for the frames.
    const std::vector<PatternCase> cases = {
        {"Forest", {{1, 2, 3, 4, 5}}, 1.7},
        {"Jungle", {{1}, {2}, {3}, {4}, {5}}, 6.5},
        {"Savannah", {{1, 2}, {3, 4, 5}}, 2.9},
    };
    const PatternCase& c = cases[std::size_t(GetParam())];
    SCOPED_TRACE(c.Name);
    if (GetParam() == 0) MakeCamp<ForestCamp>();
    if (GetParam() == 1) MakeCamp<JungleCamp>();
    if (GetParam() == 2) MakeCamp<SavannahCamp>();
    // Figure k goes on spot k, which makes the numbers from Groups readable as spot numbers.
    for (int k = 1; k <= 5; ++k) PlaceOnSpot(MakeFigure(), k);
    for (AnimalPrefab* f : figures) EXPECT_TRUE(f->IsInCamp());
    for (GameObject* m : markers) EXPECT_TRUE(m->ActiveSelf());

    // The sum of the waits, plus at most a frame of lateness per wait (the engine resumes a
    // routine on the first frame after its wait is over).
    const double seconds = Sing();
    EXPECT_GE(seconds, c.Seconds - 0.02);
    // The allowance is one frame for the opening wait, one per group and one for the closing
    // pause. Jungle gets 7 frames, about 0.117 s, so it may take up to about 6.618 s.
    EXPECT_LE(seconds, c.Seconds + double(c.Groups.size() + 2) * DT + 1e-3);
    // The comparison is exact, so the order of payouts inside a chord counts as well as the order
    // of the chords.
    EXPECT_EQ(Groups(), c.Groups);
    // Each group starts when the one before has sung its 1.2 s (after the first frame).
    const std::vector<double> times = GroupTimes();
    ASSERT_EQ(times.size(), c.Groups.size());
    for (std::size_t g = 1; g < times.size(); ++g)
        EXPECT_NEAR(times[g] - times[g - 1], VOICE_SECONDS, 0.05);
    std::map<int, std::int64_t> paid;
    // Amounts are summed per figure, so a second payout to the first figure would read 300 where
    // 150 is expected.
    for (const Payout& p : payouts) paid[p.Figure] += p.Amount;
    ASSERT_EQ(paid.size(), 5u);
    for (const auto& [figure, amount] : paid) EXPECT_EQ(amount, INCOME + figure);
    // Every figure was given its voice to play.
    for (AnimalPrefab* f : figures) EXPECT_EQ(f->GetAudioSource()->Clip(), f->GetVoiceClip());
}

INSTANTIATE_TEST_SUITE_P(Kinds, CampPatternTest, ::testing::Values(0, 1, 2));

TEST_F(CampTest, GroupWaitsForItsLongestVoiceAtItsPitch) {
    // Savannah sings spots 1 and 2 together and then 3 to 5, so one song tests both the longest
    // voice and the pitch. Spots 4 and 5 stay empty and add no time.
    MakeCamp<SavannahCamp>();
    PlaceOnSpot(MakeFigure(true, 0.6f), 1);
    PlaceOnSpot(MakeFigure(true, 2.0f), 2);
    // A 2 s voice at pitch 2 (the Wind Island) counts 1 s.
    AnimalPrefab* fast = MakeFigure(true, 2.0f);
    fast->SetPitch(2.f);
    // The tolerance of 0.1 tells the rules apart: ignoring the pitch would give about 4.5 s, and
    // waiting for the shorter voice of the first chord about 2.1 s.
    PlaceOnSpot(fast, 3);
    // frame + max(0.6, 2.0) + 1.0 + 0.5
    EXPECT_NEAR(Sing(), 3.5 + DT, 0.1);
}

TEST_F(CampTest, SnowSingsOneByOneInTheOrderItsShuffleDraws) {
    MakeCamp<SnowCamp>();
    for (int k = 1; k <= 5; ++k) PlaceOnSpot(MakeFigure(), k);
    std::vector<std::vector<int>> orders;
    for (std::uint32_t seed : {3u, 11u, 29u, 71u}) {
        std::vector<int> expected = {1, 2, 3, 4, 5};
        // Seeding alike before the prediction and before the song makes both draw the same order.
        // This holds only while the song's shuffle is the first to use Random after the seed and
        // starts from spots 1 to 5 in order.
        Random::Seed(seed);
        SnowCamp::Shuffle(expected);
        Random::Seed(seed);
        const double seconds = Sing();
        EXPECT_GE(seconds, 6.5 - 0.02);
        EXPECT_LE(seconds, 6.5 + 7 * DT + 1e-3);
        std::vector<std::vector<int>> groups = Groups();
        // Fatal, because the loop below reads the first element of each group.
        ASSERT_EQ(groups.size(), 5u);
        std::vector<int> order;
        for (const auto& g : groups) {
            ASSERT_EQ(g.size(), 1u);
            order.push_back(g[0]);
        }
        EXPECT_EQ(order, expected) << "seed " << seed;
        orders.push_back(order);
    }
    // A new order each time, not one fixed order.
    std::sort(orders.begin(), orders.end());
    // std::unique drops only neighbouring duplicates, hence the sort. Four seeds must give at
    // least two different orders.
    EXPECT_GT(std::unique(orders.begin(), orders.end()) - orders.begin(), 1);
}

// The fixed seed makes the counts repeat from run to run, so the tolerances cannot fail by chance
// on one run and pass on the next.
TEST(SnowCampShuffle, EveryOrderIsEquallyLikely) {
    Random::Seed(12345);
    constexpr int RUNS = 60000;
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < RUNS; ++i) {
        std::vector<int> list = {0, 1, 2};
        SnowCamp::Shuffle(list);
        ++seen[list];
    }
    // Three items have 6 orders, each expected 10000 times with a margin of 500. A shuffle that
    // swaps each place with a random one of all three would give about 8889 or 11111 and fail.
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, count] : seen) EXPECT_NEAR(count, RUNS / 6, RUNS / 6 * 0.05);

    // Five spots: each spot lands on each place a fifth of the time.
    std::array<std::array<int, 5>, 5> at{};
    for (int i = 0; i < RUNS; ++i) {
        std::vector<int> list = {0, 1, 2, 3, 4};
        SnowCamp::Shuffle(list);
        // The table is indexed by spot, then by place. Each of the 25 cells should hold about
        // 12000, with a margin of 600.
        for (int place = 0; place < 5; ++place)
            ++at[std::size_t(list[std::size_t(place)])][std::size_t(place)];
    }
    for (const auto& row : at)
        for (int count : row) EXPECT_NEAR(count, RUNS / 5, RUNS / 5 * 0.05);

    // An empty list must come through without an element being read, and a list of one must come
    // back unchanged.
    std::vector<int> empty;
    SnowCamp::Shuffle(empty);
    std::vector<int> one = {7};
    SnowCamp::Shuffle(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST_F(CampTest, EmptySpotsAreSkippedWithoutAWait) {
    MakeCamp<JungleCamp>();
    // The first figure stands on spot 2 and the second on spot 4, so the groups below name figures
    // 1 and 2, not spots.
    PlaceOnSpot(MakeFigure(), 2);
    PlaceOnSpot(MakeFigure(), 4);
    LogCapture log;
    // frame + two voices + 0.5 s: the three empty spots cost nothing.
    EXPECT_NEAR(Sing(), DT + 2 * VOICE_SECONDS + 0.5, 0.1);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{1}, {2}}));
    int empties = 0;
    // The message carries the size of the group that was empty. Jungle sings spot by spot, so each
    // empty spot logs its own line with a 1.
    for (const LogLine& line : log.Lines())
        if (line.Text == "1개의 spot 모두 비어있습니다.") ++empties;
    EXPECT_EQ(empties, 3);
}

TEST_F(CampTest, AnEmptyCampOnlyLogsAndPauses) {
    MakeCamp<ForestCamp>();
    LogCapture log;
    // Forest is a single group of five, so there is one message with a 5, no voice to wait for,
    // and just the first frame and the closing pause.
    EXPECT_NEAR(Sing(), DT + 0.5, 0.05);
    EXPECT_TRUE(payouts.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "5개의 spot 모두 비어있습니다."));
}

TEST_F(CampTest, AVoicelessFigureIsSkippedAndTheSongStillEnds) {
    MakeCamp<JungleCamp>();
    PlaceOnSpot(MakeFigure(), 1);
    AnimalPrefab* mute = MakeFigure(false);
    PlaceOnSpot(mute, 2);
    PlaceOnSpot(MakeFigure(), 3);
    // The voiceless figure does hold its spot, so what is tested is the missing voice and not an
    // empty spot.
    EXPECT_TRUE(mute->IsInCamp());
    EXPECT_NEAR(Sing(), DT + 2 * VOICE_SECONDS + 0.5, 0.1);
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{1}, {3}}));
    EXPECT_FALSE(mute->GetAudioSource()->IsPlaying());

    // The same in a chord: the voiceless one neither sets the wait nor earns.
    payouts.clear();
    // Once these two leave, the voiceless figure is alone in the camp and the song shrinks to one
    // frame plus 0.5 s.
    MoveAway(figures[0]);
    MoveAway(figures[2]);
    EXPECT_NEAR(Sing(), DT + 0.5, 0.05);
    EXPECT_TRUE(payouts.empty());
    EXPECT_FALSE(camp->IsHarmonyPlaying());
}

TEST_F(CampTest, ASecondFigureOnATakenSpotIsIgnored) {
    MakeCamp<ForestCamp>();
    AnimalPrefab* first = MakeFigure();
    AnimalPrefab* second = MakeFigure();
    PlaceOnSpot(first, 1);
    // Both figures now touch the same trigger, and the spot must keep the one that came first.
    PlaceOnSpot(second, 1);
    EXPECT_EQ(spots[0]->GetCurrentAnimalPrefab(), first);
    EXPECT_TRUE(first->IsInCamp());
    EXPECT_FALSE(second->IsInCamp());
    // It keeps counting toward its own payout.
    const float timer = second->IncomeTimer();
    // Six frames are 0.1 s, enough for a running timer to move.
    harness.Step(6, DT);
    EXPECT_GT(second->IncomeTimer(), timer);
    Sing();
    EXPECT_EQ(Groups(), (std::vector<std::vector<int>>{{1}}));

    // The other figure leaving changes nothing; the held one leaving frees the spot.
    MoveAway(second);
    // The spot gets an exit from a figure it does not hold and must not let go of the one it does.
    EXPECT_EQ(spots[0]->GetCurrentAnimalPrefab(), first);
    EXPECT_TRUE(markers[0]->ActiveSelf());
    MoveAway(first);
    EXPECT_EQ(spots[0]->GetCurrentAnimalPrefab(), nullptr);
    EXPECT_FALSE(first->IsInCamp());
    EXPECT_FALSE(markers[0]->ActiveSelf());
}

TEST_F(CampTest, ThePlayerInsideShowsTheIconAndTheGuideOnce) {
    // Recording starts before the camp exists, so a call made while it is being set up would count
    // too.
    test::RecordingHooks hooks;
    MakeCamp<ForestCamp>();
    EXPECT_FALSE(icon->ActiveSelf());
    WalkIn();
    EXPECT_TRUE(camp->IsPlayerInCamp());
    EXPECT_TRUE(icon->ActiveSelf());
    WalkOut();
    EXPECT_FALSE(camp->IsPlayerInCamp());
    EXPECT_FALSE(icon->ActiveSelf());
    WalkIn();
    const long toasts = std::count(hooks.Calls.begin(), hooks.Calls.end(),
                                   "toast " + LocaleHelper::Get("CAMPSHOPUI_TOAST_CAMPGUIDE"));
    EXPECT_EQ(toasts, 1);
    // The second walk in must not repeat the toast, and no other hook may have been called either.
    EXPECT_EQ(hooks.Calls.size(), 1u);
}

TEST_F(CampTest, SpaceTwiceStartsOneSongAndOnlyWhileInside) {
    MakeCamp<ForestCamp>();
    PlaceOnSpot(MakeFigure(), 1);
    PlaceOnSpot(MakeFigure(), 2);
    // Outside: ignored.
    Input::SimulateKeyDown(Key::Space);
    // The key is held for one frame and released for another, so this press is over before the
    // next one begins.
    harness.Step(1, DT);
    Input::SimulateKeyUp(Key::Space);
    harness.Step(1, DT);
    EXPECT_FALSE(camp->IsHarmonyPlaying());

    WalkIn();
    // A space typed into a text field (a name on the adoption screen) is no song.
    Input::StartTextInput({0.f, 0.f, 10.f, 10.f});
    // The player is inside by now, so only the active text input can be what keeps the song from
    // starting.
    Input::SimulateKeyDown(Key::Space);
    harness.Step(1, DT);
    Input::SimulateKeyUp(Key::Space);
    Input::StopTextInput();
    harness.Step(1, DT);
    EXPECT_FALSE(camp->IsHarmonyPlaying());

    // The second press comes 6 frames after the first, while the song of about 1.7 s is still
    // running. Exactly two payouts at the end show that it neither restarted the song nor queued
    // another.
    for (int press = 0; press < 2; ++press) {
        Input::SimulateKeyDown(Key::Space);
        harness.Step(1, DT);
        EXPECT_TRUE(camp->IsHarmonyPlaying());
        Input::SimulateKeyUp(Key::Space);
        harness.Step(5, DT);
    }
    ASSERT_TRUE(harness.StepUntil([&] { return !camp->IsHarmonyPlaying(); }, 2000, DT));
    EXPECT_EQ(payouts.size(), 2u);
    // Input state is static and would carry over into the next test.
    Input::ResetForTests();
}

TEST_F(CampTest, TheControllersAAndThePlayBadgeStartTheSongToo) {
    MakeCamp<ForestCamp>();
    PlaceOnSpot(MakeFigure(), 1);
    WalkIn();
    if (VirtualPad::Attach()) {
        // Gives the new pad two frames to be noticed before its button goes down.
        harness.Step(2, DT);
        VirtualPad::SetButton(PadButton::A, true);
        harness.Step(2, DT);
        VirtualPad::SetButton(PadButton::A, false);
        EXPECT_TRUE(camp->IsHarmonyPlaying());
        ASSERT_TRUE(harness.StepUntil([&] { return !camp->IsHarmonyPlaying(); }, 2000, DT));
        EXPECT_EQ(payouts.size(), 1u);
        VirtualPad::Detach();
    } else {
        // Without a pad the test is marked as failed, but the badge below is still checked.
        ADD_FAILURE() << "no virtual controller";
    }

    // This test does not go through Sing, so it must drop the pad song's payout itself.
    payouts.clear();
    auto* badge = icon->AddComponent<CampPlayBadge>();
    badge->SetCamp(camp);
    icon->SendPointerDown();
    // Checked with no frame in between: the pointer press must start the song directly.
    EXPECT_TRUE(camp->IsHarmonyPlaying());
    icon->SendPointerDown();
    ASSERT_TRUE(harness.StepUntil([&] { return !camp->IsHarmonyPlaying(); }, 2000, DT));
    EXPECT_EQ(payouts.size(), 1u);
    Input::ResetForTests();
}

TEST_F(CampTest, ACampTakenOutOfTheWorldMidSongCanSingAgain) {
    MakeCamp<JungleCamp>();
    PlaceOnSpot(MakeFigure(), 1);
    camp->StartHarmony();
    // Five frames are about 0.08 s, well inside the 1.2 s voice, so the song is cut off halfway.
    harness.Step(5, DT);
    camp->Owner()->SetActive(false);
    harness.Step(1, DT);
    EXPECT_FALSE(camp->IsHarmonyPlaying());
    camp->StartHarmony();  // out of the world: nothing starts
    EXPECT_FALSE(camp->IsHarmonyPlaying());
    camp->Owner()->SetActive(true);
    // Lets the camp run a few frames in the world again before it is asked to sing.
    harness.Step(3, DT);
    camp->StartHarmony();
    EXPECT_TRUE(camp->IsHarmonyPlaying());
}

}  // namespace
}  // namespace mc
