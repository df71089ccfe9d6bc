#include "screens/dialogue_view.h"

#include <vector>

#include "core/locale_helper.h"
#include "platform/runtime/log.h"
#include "platform/ui/ui_button.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "voice/sound_manager.h"

namespace mc {

namespace {

const std::string EMPTY;
const SpriteRef NO_SPRITE;

// The text shown after each typed UTF-16 unit of a UTF-8 sentence: one entry per unit.
// A character outside the basic plane is two units; after its first half the text shown
// is still the one before it (half a character cannot be drawn), after the second it is
// there whole. A malformed byte counts as one unit of its own.
std::vector<std::size_t> PrefixLengthPerUnit(const std::string& s) {
    std::vector<std::size_t> ends;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        if (i + len > s.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        if (len == 4) ends.push_back(i);  // the first half of a surrogate pair
        i += len;
        ends.push_back(i);
    }
    return ends;
}

}  // namespace

void DialogueView::SetReferences(const References& r) {
    _dialogueTextRef = r.DialogueText;
    _arrow = r.Arrow;
    _characterImage = r.CharacterImage;
    _happyImage = r.HappyImage;
    _sadImage = r.SadImage;
    _skipClick.Reset();
    if (r.SkipButton != nullptr)
        _skipClick = r.SkipButton->OnClick.Subscribe([this] { OnClickSkipButton(); });
}

const std::string& DialogueView::ShownText() const {
    UIText* text = _dialogueTextRef.Get();
    return text != nullptr ? text->Text : EMPTY;
}

const SpriteRef& DialogueView::ShownCharacterSprite() const {
    UIImage* image = _characterImage.Get();
    return image != nullptr ? image->Sprite : NO_SPRITE;
}

void DialogueView::Open(std::function<void()> onEndDialogue) {
    if (onEndDialogue) OnEndDialogue.Subscribe(std::move(onEndDialogue)).Release();
    _sentenceLocaleKeys = {"DIALOGUE_TALK_01", "DIALOGUE_TALK_02", "DIALOGUE_TALK_03"};
    // Every opening starts from the first sentence: a box opened again in the same run
    // would otherwise stand empty after the last one and close at the next click.
    _currentIndex = 0;
    Owner()->SetActive(true);
    ShowSentence();
}

void DialogueView::ShowSentence() {
    if (_currentIndex >= SENTENCE_COUNT) return;
    StopTypingCoroutine();
    StopUnlockCoroutine();
    _canSkip = false;
    if (GameObject* arrow = _arrow.Get()) arrow->SetActive(false);
    UpdateCharacterImage(_currentIndex);
    _typingCoroutine =
        StartCoroutine(Co_Typing(LocaleHelper::Get(_sentenceLocaleKeys[_currentIndex])));
    _unlockCoroutine = StartCoroutine(Co_Unlock(_skipUnlockDelay));
}

Routine DialogueView::Co_Typing(std::string sentence) {
    UIText* text = _dialogueTextRef.Get();
    if (text != nullptr) text->Text.clear();
    const std::vector<std::size_t> ends = PrefixLengthPerUnit(sentence);
    for (std::size_t i = 0; i < ends.size(); ++i) {
        if ((text = _dialogueTextRef.Get()) != nullptr) text->Text = sentence.substr(0, ends[i]);
        co_await WaitForSeconds(_typingSpeed);
    }
    _typingCoroutine = Coroutine();
}

Routine DialogueView::Co_Unlock(float delay) {
    co_await WaitForSeconds(delay);
    _canSkip = true;
    if (GameObject* arrow = _arrow.Get()) arrow->SetActive(true);
    _unlockCoroutine = Coroutine();
}

void DialogueView::OnClickSkipButton() {
    if (!_canSkip) return;
    if (SoundManager* sound = SoundManager::Instance()) sound->PlaySFX(SFXType::SFX_BTNCommon_Up);
    if (_typingCoroutine.IsRunning()) {
        StopTypingCoroutine();
        if (UIText* text = _dialogueTextRef.Get();
            text != nullptr && _currentIndex < SENTENCE_COUNT)
            text->Text = LocaleHelper::Get(_sentenceLocaleKeys[_currentIndex]);
        return;
    }
    NextSentence();
}

void DialogueView::NextSentence() {
    ++_currentIndex;
    if (_currentIndex < SENTENCE_COUNT) {
        ShowSentence();
        return;
    }
    if (UIText* text = _dialogueTextRef.Get()) text->Text.clear();
    Log::Info("대화 끝!");
    Close();
}

void DialogueView::Close() {
    OnEndDialogue.Raise();
    OnEndDialogue.Clear();
    StopTypingCoroutine();
    StopUnlockCoroutine();
    Owner()->SetActive(false);
}

void DialogueView::UpdateCharacterImage(int index) {
    UIImage* image = _characterImage.Get();
    if (image == nullptr) return;
    if (index == 0 || index == 2) {
        image->Sprite = _happyImage;
    } else if (index == 1) {
        image->Sprite = _sadImage;
    }
}

void DialogueView::StopTypingCoroutine() {
    if (_typingCoroutine) StopCoroutine(_typingCoroutine);
    _typingCoroutine = Coroutine();
}

void DialogueView::StopUnlockCoroutine() {
    if (_unlockCoroutine) StopCoroutine(_unlockCoroutine);
    _unlockCoroutine = Coroutine();
}

void DialogueView::OnDestroy() {
    _skipClick.Reset();
    OnEndDialogue.Clear();
}

}  // namespace mc
