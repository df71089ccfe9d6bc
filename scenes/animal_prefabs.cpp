// The figure templates of the twenty animal kinds, and their animations.
#include "scenes/animal_prefabs.h"

#include <map>

#include "core/animal_data.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source_component.h"
#include "platform/files/resources.h"
#include "platform/physics/circle_collider_2d.h"
#include "platform/physics/rigidbody_2d.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_canvas.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_canvas_group.h"
#include "screens/ui_factory.h"
#include "voice/animal_canvas.h"
#include "voice/animal_prefab.h"
#include "world/animal_pos.h"

namespace mc {

namespace {

// ---- the look ----

// Drawing orders inside the slot's group: the shadow under the body, the label over it
// (the label's order is the slot's resting order, 0 or 1, drawn after the body at 0).
constexpr int SHADOW_ORDER = -1;
constexpr int BODY_ORDER = 0;
// The feet's circle: a figure counts as standing where its feet are.
constexpr float FEET_RADIUS = 0.2f;

// The label: a canvas of 3.4 x 1.1 world units, 100 canvas units each, its bottom edge a
// little above the head.
constexpr Vector2 LABEL_SIZE{3.4f, 1.3f};
constexpr float LABEL_GAP = 0.12f;
constexpr float NAME_FONT = 40.f;
constexpr float INCOME_FONT = 46.f;
constexpr float NAME_HEIGHT = 52.f;
constexpr float INCOME_BASE_Y = NAME_HEIGHT + 2.f;  // the pop-up starts just above the name
constexpr float INCOME_RISE = 54.f;                 // and climbs this far
constexpr const char* INCOME_PATH = "IncomeRow/Income";
constexpr Color NAME_COLOR = Theme::CREAM_TEXT;
constexpr Color NAME_OUTLINE = Theme::Hex(0x4A3426, 0.95f);
constexpr Color INCOME_COLOR = Theme::Hex(0xFFD257);
constexpr Color INCOME_OUTLINE = Theme::Hex(0x6B3F12, 1.f);

// The song: squash, stretch and a wobble back, the mouth open until just before the end.
constexpr float VOICE_MOUTH_CLOSES = 0.94f;
constexpr float BREATH_SECONDS = 2.6f;
constexpr float INCOME_SHOW_SECONDS = 1.4f;
constexpr float INCOME_IN_SECONDS = 0.05f;
constexpr float INCOME_SHRINK_SECONDS = 0.25f;
constexpr float INCOME_FADE_SECONDS = 0.08f;

std::string SingPathOf(const std::string& spritePath) {
    return spritePath + "_Sing";
}

}  // namespace

std::string FigureSpritePathOf(const std::string& prefabPath) {
    const auto slash = prefabPath.find_last_of('/');
    return "Sprites/Animals/" +
           (slash == std::string::npos ? prefabPath : prefabPath.substr(slash + 1));
}

std::shared_ptr<const AnimatorController> MakeFigureAnimatorController(
    const std::string& spritePath) {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> byKind;
    if (auto it = byKind.find(spritePath); it != byKind.end()) return it->second;

    auto idle = std::make_shared<AnimationClip>("Figure_Idle", BREATH_SECONDS, true);
    idle->KeySprite(0.f, spritePath, "Body");
    idle->KeyScale(0.f, Vector2{1.f, 1.f}, "Body", KeyInterp::Smooth)
        .KeyScale(BREATH_SECONDS * 0.5f, Vector2{0.99f, 1.025f}, "Body", KeyInterp::Smooth)
        .KeyScale(BREATH_SECONDS, Vector2{1.f, 1.f}, "Body");

    const float L = AnimalPrefab::BASE_ANIMATION_LENGTH;
    auto voice = std::make_shared<AnimationClip>("Figure_Voice", L, false);
    voice->KeySprite(0.f, SingPathOf(spritePath), "Body")
        .KeySprite(VOICE_MOUTH_CLOSES * L, spritePath, "Body");
    voice->KeyScale(0.f, Vector2{1.f, 1.f}, "Body", KeyInterp::Smooth)
        .KeyScale(0.1f * L, Vector2{1.14f, 0.86f}, "Body", KeyInterp::Smooth)
        .KeyScale(0.28f * L, Vector2{0.9f, 1.14f}, "Body", KeyInterp::Smooth)
        .KeyScale(0.46f * L, Vector2{1.07f, 0.94f}, "Body", KeyInterp::Smooth)
        .KeyScale(0.64f * L, Vector2{0.95f, 1.07f}, "Body", KeyInterp::Smooth)
        .KeyScale(0.82f * L, Vector2{1.03f, 0.97f}, "Body", KeyInterp::Smooth)
        .KeyScale(L, Vector2{1.f, 1.f}, "Body");

    auto c = std::make_shared<AnimatorController>();
    c->AddFloat(AnimalPrefab::VOICE_SPEED, 1.f).AddTrigger(AnimalPrefab::VOICE_TRIGGER);
    c->AddState("Idle", idle);
    c->AddState("Voice", voice).SpeedParameter = AnimalPrefab::VOICE_SPEED;
    c->AddTransition(std::string(AnimatorController::ANY_STATE), "Voice")
        .When(AnimatorCondition::IsSet(AnimalPrefab::VOICE_TRIGGER))
        .AllowSelf();
    c->AddTransition("Voice", "Idle").AtExitTime(1.f);
    byKind[spritePath] = c;
    return c;
}

std::shared_ptr<const AnimatorController> MakeAnimalLabelAnimatorController() {
    static const std::shared_ptr<const AnimatorController> controller = [] {
        auto hidden = std::make_shared<AnimationClip>("Label_Hidden", 0.1f, true);
        hidden->KeyAlpha(0.f, 0.f, INCOME_PATH).KeyPosition(0.f, {0.f, INCOME_BASE_Y}, INCOME_PATH);

        const float T = INCOME_SHOW_SECONDS;
        auto show = std::make_shared<AnimationClip>("Label_ShowIncome", T, false);
        // Over the meadow a half-transparent label cannot be read: it turns opaque at once,
        // and at the end it shrinks away before it fades, so it is never large and faint.
        show->KeyAlpha(0.f, 0.f, INCOME_PATH)
            .KeyAlpha(INCOME_IN_SECONDS, 1.f, INCOME_PATH)
            .KeyAlpha(T - INCOME_FADE_SECONDS, 1.f, INCOME_PATH)
            .KeyAlpha(T, 0.f, INCOME_PATH);
        show->KeyPosition(0.f, {0.f, INCOME_BASE_Y}, INCOME_PATH, KeyInterp::Smooth)
            .KeyPosition(T, {0.f, INCOME_BASE_Y + INCOME_RISE}, INCOME_PATH);
        show->KeyScale(0.f, 0.6f, INCOME_PATH, KeyInterp::Smooth)
            .KeyScale(0.14f, 1.18f, INCOME_PATH, KeyInterp::Smooth)
            .KeyScale(0.3f, 1.f, INCOME_PATH)
            .KeyScale(T - INCOME_SHRINK_SECONDS, 1.f, INCOME_PATH)
            .KeyScale(T - INCOME_FADE_SECONDS, 0.5f, INCOME_PATH)
            .KeyScale(T, 0.2f, INCOME_PATH);

        auto c = std::make_shared<AnimatorController>();
        c->AddTrigger(AnimalCanvas::SHOW_INCOME_TRIGGER);
        c->AddState("Hidden", hidden);
        c->AddState("Show", show);
        c->AddTransition(std::string(AnimatorController::ANY_STATE), "Show")
            .When(AnimatorCondition::IsSet(AnimalCanvas::SHOW_INCOME_TRIGGER))
            .AllowSelf();
        c->AddTransition("Show", "Hidden").AtExitTime(1.f);
        return c;
    }();
    return controller;
}

GameObject* BuildAnimalFigure(GameObject* parent, const std::string& spritePath) {
    const auto slash = spritePath.find_last_of('/');
    const std::string kind = slash == std::string::npos ? spritePath : spritePath.substr(slash + 1);
    SpriteRef picture = Sprites::Load(spritePath, Pivots::BOTTOM_CENTER);
    const float height = picture ? picture->Size().y : 1.5f;

    GameObject* root = GameObject::Create(kind, parent);
    root->SetLayer("Animal");
    auto* figure = root->AddComponent<AnimalPrefab>();
    (void)figure;
    auto* animator = root->AddComponent<Animator>();
    animator->SetController(MakeFigureAnimatorController(spritePath));
    root->AddComponent<AudioSourceComponent>()->Source().SetOutputGroup(AudioMixerGroup::Effects);

    GameObject* shadow = GameObject::Create("Shadow", root);
    shadow->SetLocalPosition({0.f, 0.03f, 0.f});
    shadow->SetLocalScale({std::max(0.8f, picture ? picture->Size().x * 0.75f : 1.f), 1.f, 1.f});
    auto* shadowRenderer = shadow->AddComponent<SpriteRenderer>();
    shadowRenderer->SetSprite(Sprites::Load("World/Slot", Pivots::CENTER));
    shadowRenderer->SetSortingOrder(SHADOW_ORDER);
    shadowRenderer->SetColor({1.f, 1.f, 1.f, 0.8f});

    GameObject* body = GameObject::Create("Body", root);
    auto* bodyRenderer = body->AddComponent<SpriteRenderer>();
    bodyRenderer->SetSprite(picture);
    bodyRenderer->SetSortingOrder(BODY_ORDER);

    // The feet: what the area regions and the camp spots notice (layer "Animal"). A dynamic
    // body, because contacts need one; a trigger, so the figure pushes nothing and nothing
    // pushes it. A press on the feet counts as a press on the figure's slot.
    GameObject* feet = GameObject::Create("Feet", root);
    feet->SetLayer("Animal");
    feet->SetLocalPosition({0.f, FEET_RADIUS, 0.f});
    auto* feetBody = feet->AddComponent<Rigidbody2D>();
    feetBody->SetFixedRotation(true);
    auto* feetArea = feet->AddComponent<CircleCollider2D>();
    feetArea->SetRadius(FEET_RADIUS);
    feetArea->SetIsTrigger(true);
    feet->AddComponent<AnimalPressRelay>();

    GameObject::Create(AnimalPrefab::FOCUS_PIVOT_NAME, root)
        ->SetLocalPosition({0.f, height * 0.5f, 0.f});

    GameObject* label = GameObject::Create("Label", root);
    label->SetLocalPosition({0.f, height + LABEL_GAP + LABEL_SIZE.y * 0.5f, 0.f});
    auto* canvas = label->AddComponent<WorldCanvas>();
    canvas->SetSize(LABEL_SIZE);
    canvas->SetUnitsPerWorldUnit(100.f);
    canvas->SetSortingOrder(0);

    UIText* name = UI::CreateText("Name", label, "", NAME_FONT, NAME_COLOR);
    name->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {LABEL_SIZE.x * 100.f, NAME_HEIGHT},
                           {0.f, 2.f});
    name->Bold = true;
    name->Wrap = false;
    name->ShrinkToFit = true;
    name->MinFontSize = 20.f;
    name->Outline = NAME_OUTLINE;

    // The pop-up rises in a row of its own, which a camp lifts over the names around it.
    UIRect* incomeRow = UI::CreateRect("IncomeRow", label);
    incomeRow->Stretch();
    UIText* income = UI::CreateText("Income", incomeRow->Owner(), "", INCOME_FONT, INCOME_COLOR);
    income->GetRect()->Place({0.5f, 0.f}, {0.5f, 0.f}, {LABEL_SIZE.x * 100.f, 60.f},
                             {0.f, INCOME_BASE_Y});
    income->Bold = true;
    income->Wrap = false;
    income->Outline = INCOME_OUTLINE;
    // Faded as a group, so the outline fades with the digits.
    income->Owner()->AddComponent<UICanvasGroup>()->Alpha = 0.f;

    auto* labelAnimator = label->AddComponent<Animator>();
    labelAnimator->SetController(MakeAnimalLabelAnimatorController());
    auto* labelCanvas = label->AddComponent<AnimalCanvas>();
    labelCanvas->SetReferences(name, income, labelAnimator, canvas);
    labelCanvas->SetIncomeRow(incomeRow);
    return root;
}

void RegisterAnimalPrefabs() {
    std::string error;
    const auto text = Resources::LoadText("Data/Animal/AnimalData");
    const auto catalogue = text ? AnimalDataSO::FromJson(*text, &error) : std::nullopt;
    if (!catalogue) {
        Log::Warning("Figure templates: the catalogue could not be read, no figures: " + error);
        return;
    }
    for (const AnimalData& row : catalogue->AnimalDataList) {
        const std::string spritePath = FigureSpritePathOf(row.PrefabPath);
        Resources::RegisterPrefab(row.PrefabPath, [spritePath](GameObject* parent) {
            return BuildAnimalFigure(parent, spritePath);
        });
    }
}

}  // namespace mc
