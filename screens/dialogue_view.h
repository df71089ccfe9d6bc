#pragma once
// The tutorial's dialogue box: the tutor's picture beside a text box in which three
// sentences are typed out one UTF-16 unit at a time (0.03 s of game time apart). For the
// first second of each sentence a click does nothing; then the arrow shows, a click while
// the sentence is still typing shows it whole, and a click on a whole sentence goes on.
// After the third sentence the box writes "대화 끝!", raises OnEndDialogue once and closes.
// The tutor looks happy for the first and third sentence and sad for the second.
//
//   dialogue->Open([] { /* the player has read the tutorial */ });
#include <array>
#include <functional>
#include <string>

#include "platform/render/sprite.h"
#include "platform/runtime/coroutine.h"
#include "platform/runtime/event.h"
#include "platform/runtime/object.h"

namespace mc {

class GameObject;
class UIButton;
class UIImage;
class UIText;

class DialogueView : public Component {
  public:
    static constexpr int SENTENCE_COUNT = 3;

    struct References {
        UIText* DialogueText = nullptr;
        GameObject* Arrow = nullptr;
        UIImage* CharacterImage = nullptr;
        SpriteRef HappyImage;
        SpriteRef SadImage;
        UIButton* SkipButton = nullptr;  // its click calls OnClickSkipButton
    };
    void SetReferences(const References& references);

    bool IsShown() const { return Owner()->ActiveSelf(); }
    int CurrentIndex() const { return _currentIndex; }
    bool CanSkip() const { return _canSkip; }
    bool IsTyping() const { return _typingCoroutine.IsRunning(); }
    const std::string& ShownText() const;
    const SpriteRef& ShownCharacterSprite() const;
    float TypingSpeed() const { return _typingSpeed; }
    float SkipUnlockDelay() const { return _skipUnlockDelay; }

    // Follows `onEndDialogue` with OnEndDialogue, takes the three sentences, shows the box
    // and types the first sentence (a second opening in one run starts over from it).
    void Open(std::function<void()> onEndDialogue);
    void ShowSentence();
    void NextSentence();
    // Raises OnEndDialogue, forgets its listeners, stops the routines and hides the box.
    void Close();
    void OnClickSkipButton();
    // Happy for sentences 0 and 2, sad for 1; any other index leaves the picture.
    void UpdateCharacterImage(int index);
    void StopTypingCoroutine();
    void StopUnlockCoroutine();

    Event<> OnEndDialogue;

    void OnDestroy() override;

  private:
    Routine Co_Typing(std::string sentence);
    Routine Co_Unlock(float delay);

    Weak<UIText> _dialogueTextRef;
    Weak<GameObject> _arrow;
    Weak<UIImage> _characterImage;
    SpriteRef _happyImage;
    SpriteRef _sadImage;
    std::array<std::string, SENTENCE_COUNT> _sentenceLocaleKeys{};
    // Fixed: not scene settings.
    const float _typingSpeed = 0.03f;
    const float _skipUnlockDelay = 1.f;
    int _currentIndex = 0;
    bool _canSkip = false;
    Coroutine _typingCoroutine;
    Coroutine _unlockCoroutine;
    Subscription _skipClick;
};

}  // namespace mc
