#pragma once
// What the world camera follows and how much of the world it shows (the orthographic size:
// half the visible height in world units).
//
// The world is seen through one orthographic camera that a virtual camera (FollowCamera)
// steers; this controller sets the virtual camera's follow target and lens size. The
// start-up gives it the player and points it at the player. Three timed looks show
// something and then come back to the player: the guide to a new animal after the adoption
// screen closes, the look at a newly opened area, and the look at a newly bought camp.
// The looks do not cancel or queue one another: each sets the follow target at its own
// moments, so a later look is cut short when an earlier one comes back to the player.
#include <functional>

#include "platform/render/follow_camera.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class AnimalPrefab;
class FollowCamera;
class Player;

class CameraController : public Component {
  public:
    static constexpr float PLAYER_ORTHOGRAPHIC_SIZE = 7.f;
    static constexpr float ANIMAL_ORTHOGRAPHIC_SIZE = 3.f;   // close-up on a figure
    static constexpr float FOCUS_SECONDS = 3.f;              // on the animal, area or camp
    static constexpr float GUIDE_TOAST_DELAY_SECONDS = 1.f;  // after coming back

    // Scene setting: the virtual camera whose follow target and size this controller sets.
    void SetVirtualCamera(FollowCamera* virtualCamera);
    FollowCamera* VirtualCamera() const { return _virtualCamera.Get(); }

    // Stores the character to come back to. When nothing answers OnGetAnimalPrefab yet, the
    // scene's AnimalPrefabController is asked for the figures, so the guide shows the new
    // animal instead of holding still.
    void Init(Player* player);
    // Follow the player's object with orthographic size 7.
    void FocusOnPlayer();
    // Follow the figure's "FocusPivot" child (the figure itself without one), size 3.
    void FocusOnAnimal(AnimalPrefab* animalPrefab);

    // Start the matching routine on this controller.
    void GuideToAnimalPos(const Animal& animal);
    void StartFocusOnArea(GameObject* area);
    void StartFocusOnCamp(GameObject* camp);

    // The guide: OnStartFocusOnAnimal; follow the "FocusPivot" of the figure that
    // OnGetAnimalPrefab returns for the animal's ID (none without a handler or a figure); 3 s; back
    // to the player and OnEndFocusOnAnimal; the first time in a run, 1 s later the
    // "TOAST_GUIDEPLACE" toast.
    Routine Co_GuideToAnimalPos(const Animal& animal);
    // OnStartFocusOnArea; follow the area object (inactive or not); 3 s; back to the player
    // and OnEndFocusOnArea.
    Routine Co_FocusOnArea(GameObject* area);
    // The same with the camp object and OnStartFocusOnCamp / OnEndFocusOnCamp.
    Routine Co_FocusOnCamp(GameObject* camp);

    GameObject* FollowTarget() const { return _followTarget.Get(); }
    float OrthographicSize() const { return _orthographicSize; }
    bool IsShowMovingGuide() const { return _isShowMovingGuide; }

    Event<> OnStartFocusOnAnimal;
    Event<> OnEndFocusOnAnimal;
    Event<> OnStartFocusOnArea;
    Event<> OnEndFocusOnArea;
    Event<> OnStartFocusOnCamp;
    Event<> OnEndFocusOnCamp;
    // Asked by the guide for the figure of an animal ID; may return nullptr.
    std::function<AnimalPrefab*(int animalId)> OnGetAnimalPrefab;

  private:
    void SetFollowTarget(GameObject* target);
    void SetOrthographicSize(float size);
    GameObject* PlayerObject() const;
    // What the camera looks at on a figure: its "FocusPivot", else the figure's object.
    static GameObject* FocusPointOf(AnimalPrefab* animalPrefab);
    void ShowGuideToast();

    Weak<FollowCamera> _virtualCamera;
    Weak<Player> _player;
    bool _isShowMovingGuide = false;
    Weak<GameObject> _followTarget;
    float _orthographicSize = PLAYER_ORTHOGRAPHIC_SIZE;
};

}  // namespace mc
