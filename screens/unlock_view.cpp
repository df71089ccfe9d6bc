#include "screens/unlock_view.h"

#include "core/advertising_system.h"
#include "core/animal.h"
#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "platform/animation/animator.h"
#include "platform/input/input.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "voice/sound_manager.h"

namespace mc {

void UnlockView::SetReferences(const References& r) {
    _nameText = r.NameText;
    _animalIcon = r.AnimalIcon;
    _animalShadowIcon = r.AnimalShadowIcon;
    _animator = r.Animator;
    if (r.Animator != nullptr) {
        r.Animator->BindEvent(SOUND_EVENT, [this] { OnSoundPlay(); });
        r.Animator->BindEvent(FINISH_EVENT, [this] { OnFinishUnlockView(); });
    }
    _skipClick.Reset();
    if (r.SkipButton != nullptr) _skipClick = r.SkipButton->OnClick.Subscribe([this] { Skip(); });
}

void UnlockView::Show(mc::Animal& animal, FinishCallback onFinishUnlockView) {
    Log::Info("展示解锁界面");
    _animal = &animal;
    _onFinishUnlockView = std::move(onFinishUnlockView);
    _soundPlayed = false;
    // The kind's name, in the language of the moment (also after a change while it shows).
    auto showName = [this] {
        if (UIText* name = _nameText.Get(); name != nullptr && _animal != nullptr)
            name->Text = LocaleHelper::Get(_animal->AnimalData().NameLocalKey);
    };
    showName();
    if (LocalizationManager* texts = LocalizationManager::Instance())
        _languageChanged = texts->onLanguageChange.Subscribe(showName);
    Log::Info("展示解锁界面1");
    if (UIImage* icon = _animalIcon.Get()) icon->SetSpritePath(animal.AnimalData().IconPath);
    Log::Info("展示解锁界面2");
    if (UIImage* shadow = _animalShadowIcon.Get())
        shadow->SetSpritePath(animal.AnimalData().IconShadowPath);
    Log::Info("展示解锁界面3");
    // Activation restarts the animation from its beginning.
    Owner()->SetActive(true);
    // Nothing under the view keeps the keyboard.
    UI::ClearFocus();
    AdvertisingSystem::ADShowNative();
    Log::Info("展示完毕解锁界面");
}

void UnlockView::Hide() {
    _languageChanged.Reset();
    _animal = nullptr;
    _onFinishUnlockView = nullptr;
    Owner()->SetActive(false);
}

void UnlockView::OnFinishUnlockView() {
    // Taken first: the callback may open a screen that shows this view again.
    FinishCallback callback = std::move(_onFinishUnlockView);
    mc::Animal* animal = _animal;
    _onFinishUnlockView = nullptr;
    if (callback && animal != nullptr) callback(*animal);
    // A callback that showed the view again for another animal keeps it open.
    if (_animal == animal) Hide();
}

void UnlockView::OnSoundPlay() {
    _soundPlayed = true;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SFXType::SFX_UnlockAnimal);
}

void UnlockView::Skip() {
    // Before the icon has appeared the view is still arriving: a stray click does not
    // cut it short.
    if (_soundPlayed && _animal != nullptr) OnFinishUnlockView();
}

void UnlockView::Update() {
    if (UI::EnterDown() || Input::GetKeyDown(Key::Space)) Skip();
}

}  // namespace mc
