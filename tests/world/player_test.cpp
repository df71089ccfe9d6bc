/*
 * Drives the player character through simulated axes and checks what comes out: body velocity,
 * facing, sprite frames, animator state and footsteps. A frame reads the axes and the next one
 * moves the body, which is why most tests step two frames before looking at the velocity. Frame
 * cycles are tested twice, by calling IdleNext and RunNext directly and by letting the animation
 * clips run. The fixture leaves the animator out, and tests that need one add it and assign it to
 * the player themselves.
 */
#include "world/player.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/animation/animator.h"
#include "platform/audio/audio_system.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_resolver.h"
#include "platform/runtime/time.h"
#include "tests/support/engine_harness.h"
#include "voice/sound_manager.h"
#include "world/player_animator.h"

namespace mc {
namespace {

// One sprite set built in code, so every frame can be told apart.
struct CodeSet {
    std::shared_ptr<SpriteLibraryAsset> Asset;
    // Holds the same sprite references as the asset, so a test can ask whether the renderer shows
    // exactly this set's sprite and not one of the same size from another set.
    std::map<std::string, SpriteRef> Sprites;  // "Run/3" -> sprite
    explicit CodeSet(const std::string& name) : Asset(std::make_shared<SpriteLibraryAsset>(name)) {
        auto add = [&](const std::string& category, int count) {
            for (int i = 0; i < count; ++i) {
                // The width grows with the index: frame 3 is 13 wide.
                SpriteRef s = Sprites::Solid(10 + i, 10);
                Asset->Add(category, std::to_string(i), s);
                Sprites[category + "/" + std::to_string(i)] = s;
            }
        };
        add("Idle", Player::IDLE_FRAMES);
        add("Run", Player::RUN_FRAMES);
    }
};

// The character as the scene builds it: sprite, library, resolver, animator, body, feet.
class PlayerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The axis values are static and outlive a test, so they are cleared before the character
        // is built as well as afterwards.
        Input::ResetForTests();
        GameObject* obj = GameObject::Create("Player");
        obj->SetLayer("Player");
        renderer = obj->AddComponent<SpriteRenderer>();
        library = obj->AddComponent<SpriteLibrary>();
        library->SetSpriteLibraryAsset(set.Asset);
        resolver = obj->AddComponent<SpriteResolver>();
        resolver->SetCategoryAndLabel("Idle", "0");
        rb = obj->AddComponent<Rigidbody2D>();
        obj->AddComponent<BoxCollider2D>()->SetSize({0.7f, 0.3f});
        player = obj->AddComponent<Player>();
        player->spriteRenderer = renderer;
        player->rb = rb;
        // The player changes frames through the resolver and costumes through the library, so both
        // must be the ones on the same object as the renderer.
        player->SetSpriteLibrary(library);
        player->SetSpriteResolver(resolver);
    }
    void TearDown() override { Input::ResetForTests(); }

    void SetAxes(float h, float v) {
        Input::SetAxisForTests("Horizontal", h);
        Input::SetAxisForTests("Vertical", v);
    }
    // Two physics-step frames: the first reads the axes, the second drives the body.
    void Frames(int n = 2) { harness.Step(n, Time::FIXED_DELTA_TIME); }
    // Has the same form as the keys of CodeSet::Sprites, for example "Run/3".
    std::string Shown() const { return resolver->GetCategory() + "/" + resolver->GetLabel(); }

    test::EngineHarness harness;
    CodeSet set{"Default"};
    SpriteRenderer* renderer = nullptr;
    SpriteLibrary* library = nullptr;
    SpriteResolver* resolver = nullptr;
    Rigidbody2D* rb = nullptr;
    Player* player = nullptr;
};

// Expected velocities assume the default speed of 5. On a diagonal each part is 5 / sqrt(2), about
// 3.5355, which keeps the total at 5.
struct AxisCase {
    float H, V;
    Vector2 Velocity;
    bool Running;
};

TEST_F(PlayerTest, AnyDeflectionGivesFullSpeedInItsDirection) {
    const std::vector<AxisCase> cases = {
        {0.f, 0.f, {0.f, 0.f}, false},
        {0.3f, 0.f, {5.f, 0.f}, true},         // a slight push right is full speed
        {1.f, 1.f, {3.5355f, 3.5355f}, true},  // diagonals are as fast as straight lines
        {0.f, -1.f, {0.f, -5.f}, true},
        {-0.5f, 0.5f, {-3.5355f, 3.5355f}, true},
        {0.000005f, 0.f, {0.f, 0.f}, false},  // below the dead length: released
    };
    // The cases share one character with no reset between them. The last one follows a running
    // case, so it also shows that releasing the axes brings the velocity back to zero.
    for (const AxisCase& c : cases) {
        SetAxes(c.H, c.V);
        Frames();
        EXPECT_NEAR(rb->Velocity().x, c.Velocity.x, 1e-3f) << c.H << "," << c.V;
        EXPECT_NEAR(rb->Velocity().y, c.Velocity.y, 1e-3f) << c.H << "," << c.V;
        const Vector2 d = player->InputDirection();
        // The direction has length 1 while running, whatever the deflection: a push of 0.3 gives
        // (1, 0). Released, it is the zero vector.
        EXPECT_NEAR(d.x * d.x + d.y * d.y, c.Running ? 1.f : 0.f, 1e-4f);
    }
}

TEST_F(PlayerTest, MoveSpeedIsASceneSetting) {
    player->moveSpeed = 8.f;
    SetAxes(-1.f, 0.f);
    Frames();
    EXPECT_NEAR(rb->Velocity().x, -8.f, 1e-3f);
}

struct FacingCase {
    const char* Name;
    std::vector<Vector2> Axes;  // one frame each
    bool FacingRight;
};

TEST_F(PlayerTest, FacesTheLastHorizontalDirection) {
    const std::vector<FacingCase> cases = {
        {"start", {{0, 0}}, false},
        {"right", {{1, 0}}, true},
        {"right then stop", {{1, 0}, {0, 0}}, true},
        {"right then up", {{0.4f, 0}, {0, 1}}, true},
        {"left", {{1, 0}, {-0.2f, 0}}, false},
        {"left then down", {{-1, 0}, {0, -1}}, false},
    };
    for (const FacingCase& c : cases) {
        // The character is shared by all cases, so each begins facing left again; otherwise a case
        // would inherit the facing of the one before.
        player->isFacingRight = false;
        renderer->SetFlipX(false);
        for (Vector2 a : c.Axes) {
            SetAxes(a.x, a.y);
            // One frame is enough here, because facing changes in the frame that reads the axes,
            // while the velocity follows a frame later.
            Frames(1);
        }
        EXPECT_EQ(player->isFacingRight, c.FacingRight) << c.Name;
        // The unmirrored sprites face left: facing right is the mirrored picture.
        EXPECT_EQ(renderer->FlipX(), c.FacingRight) << c.Name;
    }
}

TEST_F(PlayerTest, StandingStillReappliesTheRememberedFacing) {
    SetAxes(1.f, 0.f);
    Frames(1);
    renderer->SetFlipX(false);  // something else un-mirrored the picture
    // This push is purely vertical and says nothing about left or right. The mirrored picture can
    // only come back from the facing remembered in the first frame.
    SetAxes(0.f, 0.5f);
    Frames(1);
    EXPECT_TRUE(renderer->FlipX());
}

TEST_F(PlayerTest, ALockedCharacterStandsStillAndKeepsItsFacing) {
    auto* anim = player->Owner()->AddComponent<Animator>();
    anim->SetController(MakePlayerAnimatorController());
    player->animator = anim;
    SetAxes(1.f, 0.f);
    Frames();
    // The run flag must be seen set first, or finding it cleared under the lock would prove
    // nothing.
    ASSERT_TRUE(anim->GetBool("isRun"));

    player->MoveLock();
    SetAxes(-1.f, 0.f);
    Frames();
    EXPECT_FALSE(anim->GetBool("isRun"));
    EXPECT_NEAR(rb->Velocity().x, 0.f, 1e-4f);
    EXPECT_TRUE(player->isFacingRight) << "locked: the left push does not turn it";

    // The left push from before is still held. Unlocking alone must let it through, without new
    // input.
    player->MoveUnlock();
    Frames();
    EXPECT_NEAR(rb->Velocity().x, -5.f, 1e-3f);
    EXPECT_FALSE(player->isFacingRight);
}

TEST_F(PlayerTest, FrameCyclesWrapAndResetEachOther) {
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        player->IdleNext();
        shown.push_back(Shown());
    }
    // Each call advances before it shows, so from counter 0 the first frame seen is 1. With three
    // standing frames the counter then goes 2, 0, 1.
    EXPECT_EQ(shown, (std::vector<std::string>{"Idle/1", "Idle/2", "Idle/0", "Idle/1"}));

    shown.clear();
    for (int i = 0; i < 7; ++i) {
        player->RunNext();
        shown.push_back(Shown());
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"Run/1", "Run/2", "Run/3", "Run/4", "Run/5", "Run/0",
                                               "Run/1"}));
    // The four standing steps had left this counter at 1, so the zero comes from RunNext.
    EXPECT_EQ(player->currentIdle, 0) << "running restarts the standing cycle";
    EXPECT_EQ(renderer->GetSprite(), set.Sprites["Run/1"]);

    // The run counter stands at 1 after seven steps through six frames. IdleNext has to clear it,
    // so that the next run starts over.
    player->IdleNext();  // the first standing frame after a run
    EXPECT_EQ(Shown(), "Idle/1");
    EXPECT_EQ(player->currentRun, 0);
}

TEST_F(PlayerTest, ACostumeShowsTheSameFrameFromTheNewSet) {
    // Carries the same categories and labels as the default set. The resolver keeps its "Run/3"
    // and looks that up in the new asset, so a costume needs matching names.
    CodeSet duck("Duck");
    for (int i = 0; i < 3; ++i) player->RunNext();
    ASSERT_EQ(renderer->GetSprite(), set.Sprites["Run/3"]);
    player->ChangeCostume(duck.Asset);
    EXPECT_EQ(library->Asset(), duck.Asset);
    EXPECT_EQ(renderer->GetSprite(), duck.Sprites["Run/3"]);
    // Changing the costume leaves the frame counter alone: the cycle goes on from 3 to 4 and does
    // not restart.
    player->RunNext();
    EXPECT_EQ(renderer->GetSprite(), duck.Sprites["Run/4"]);
}

TEST_F(PlayerTest, TheAnimationClipsDriveTheFrames) {
    auto* anim = player->Owner()->AddComponent<Animator>();
    anim->SetController(MakePlayerAnimatorController());
    player->animator = anim;
    SetAxes(1.f, 0.f);
    harness.Step(1, 0.02f);                  // reads the axes: isRun
    // 0.6 s in steps of 0.02 s makes 30 frames.
    harness.Step(int(0.6f / 0.02f), 0.02f);  // one run cycle
    EXPECT_TRUE(anim->IsInState("Run"));
    EXPECT_EQ(resolver->GetCategory(), "Run");

    SetAxes(0.f, 0.f);
    harness.Step(2, 0.02f);
    EXPECT_TRUE(anim->IsInState("Idle"));
    // Running kept the standing counter at 0, and the idle clip's first call to IdleNext moves it
    // to 1 before showing it.
    EXPECT_EQ(Shown(), "Idle/1") << "the standing cycle starts at its second frame";
    harness.Step(int(1.5f / 0.02f), 0.02f);  // a whole breath later
    EXPECT_EQ(resolver->GetCategory(), "Idle");
}

TEST_F(PlayerTest, EachRunCycleTakesTwoFootsteps) {
    ASSERT_FALSE(AudioSystem::Init(false));  // the null output: silent, still timed
    // Shuts audio down on every way out of the test body. Being declared before the clip and the
    // other locals, it is destroyed after them.
    struct AudioOff {
        ~AudioOff() { AudioSystem::Shutdown(); }
    } audioOff;
    constexpr int RATE = AudioSystem::OUTPUT_RATE;
    // At one second the clip outlasts the 0.6 s run cycle. The first footstep is therefore still
    // playing when the second starts, and both can be counted at the end.
    auto step = AudioClip::Create("SFX_PlayerStep", RATE, 1, RATE);  // one second long
    GameObject* soundObj = GameObject::Create("SoundManager");
    auto* sound = soundObj->AddComponent<SoundManager>();
    sound->global = false;
    sound->SetClipLists({}, {step});
    // The clip lists, pool size and pool parent are all set before Init.
    sound->SetPoolCount(8);
    GameObject* pool = GameObject::Create("Pool", soundObj);
    sound->SetSFXSourcePoolParent(pool);
    sound->Init();

    auto* anim = player->Owner()->AddComponent<Animator>();
    anim->SetController(MakePlayerAnimatorController());
    player->animator = anim;
    auto stepsPlaying = [&] {
        int n = 0;
        for (GameObject* child : pool->Children()) {
            // Every child of the pool is expected to carry this part. Checking the clip as well
            // keeps other sounds out of the count.
            auto* src = child->GetComponent<PooledSFXSource>();
            if (child->ActiveSelf() && src->Source().IsPlaying() && src->Source().Clip() == step)
                ++n;
        }
        return n;
    };
    harness.Step(1, 0.02f);
    EXPECT_EQ(stepsPlaying(), 0) << "standing still is silent";
    SetAxes(1.f, 0.f);
    harness.Step(1, 0.02f);                  // isRun
    harness.Step(int(0.6f / 0.02f), 0.02f);  // one run cycle
    EXPECT_EQ(stepsPlaying(), 2);
}

}  // namespace
}  // namespace mc
