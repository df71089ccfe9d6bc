#pragma once
// The short full-screen view that announces a newly adopted animal: its catalogue name
// and its silhouette turning into its icon. The view's own appearance animation calls
// OnSoundPlay (SFX_UnlockAnimal) as the icon appears and OnFinishUnlockView at its
// end, which hands the animal on (the hub opens the adoption screen) and hides the
// view. A click, Enter or Space (controller A or Start) once the icon has appeared
// skips the rest of the animation straight to that hand-off.
#include <functional>

#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class Animal;
class Animator;
class UIImage;
class UIButton;
class UIText;

class UnlockView : public Component {
  public:
    using FinishCallback = std::function<void(Animal&)>;

    // The names of the animation's events.
    static constexpr const char* SOUND_EVENT = "OnSoundPlay";
    static constexpr const char* FINISH_EVENT = "OnFinishUnlockView";

    // Scene settings.
    struct References {
        UIText* NameText = nullptr;
        UIImage* AnimalIcon = nullptr;
        UIImage* AnimalShadowIcon = nullptr;
        mc::Animator* Animator = nullptr;  // the appearance animation, events bound here
        UIButton* SkipButton = nullptr;    // full-screen: a click skips once the icon is shown
    };
    void SetReferences(const References& references);

    mc::Animal* Animal() const { return _animal; }
    bool IsShown() const { return Owner()->ActiveSelf(); }

    // Opens the view for the animal; `onFinishUnlockView` gets it when the view ends.
    void Show(mc::Animal& animal, FinishCallback onFinishUnlockView);
    // Forgets the animal and the callback, deactivates the view.
    void Hide();
    // The end of the animation: the callback with the animal (if any), then Hide.
    void OnFinishUnlockView();
    // SFX_UnlockAnimal, called by the animation as the icon appears.
    void OnSoundPlay();

    void Update() override;

  private:
    void Skip();

    Weak<UIText> _nameText;
    Weak<UIImage> _animalIcon;
    Weak<UIImage> _animalShadowIcon;
    Weak<mc::Animator> _animator;
    mc::Animal* _animal = nullptr;
    FinishCallback _onFinishUnlockView;
    bool _soundPlayed = false;
    Subscription _skipClick;
    Subscription _languageChanged;
};

}  // namespace mc
