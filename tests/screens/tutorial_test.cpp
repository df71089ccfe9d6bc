// The tutorial and its dialogue box: opening on a first start (never once completed, the
// flag restored from the save), typing per UTF-16 unit, the one-second lock, completing
// then going on, the tutor's pictures, the end of the dialogue and of the tutorial.
#include <gtest/gtest.h>

#include "core/game_save_data.h"
#include "core/locale_helper.h"
#include "core/localization_manager.h"
#include "core/save_load_system.h"
#include "platform/ui/ui_text.h"
#include "screens/dialogue_view.h"
#include "screens/tutorial_manager.h"
#include "screens/ui_theme.h"
#include "tests/screens/hub_scene_fixture.h"

namespace mc {
namespace {

constexpr float DT = 0.005f;  // 6 frames per typed unit

// The number of UTF-16 units of a UTF-8 text.
std::size_t Utf16Units(const std::string& s) {
    // Bytes of the form 10xxxxxx continue a character and are skipped, so each character is
    // counted at its first byte. A first byte from 0xF0 up starts a four-byte character, which
    // takes two UTF-16 units. For "a", an emoji, a Chinese character and "b" the sum is 1 + 2 + 1
    // + 1 = 5. The input must be valid UTF-8.
    std::size_t n = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if ((c & 0xC0) != 0x80) n += c >= 0xF0 ? 2 : 1;
    }
    return n;
}

class TutorialTest : public test::HubSceneTest {
  protected:
    // Both accessors dereference without a check, so a test calls Start first.
    TutorialManager& Tutorial() { return *TutorialManager::Instance(); }
    DialogueView& View() { return *Tutorial().DialogueView(); }
    std::string Sentence(int i) {
        static const char* keys[] = {"DIALOGUE_TALK_01", "DIALOGUE_TALK_02", "DIALOGUE_TALK_03"};
        return LocaleHelper::Get(keys[i]);
    }
    // Sets a sentence's text in the current table.
    void SetSentence(const char* key, const std::string& text) {
        // AddKey takes its input from the manager's temp fields. Both languages get the same text,
        // so the result does not depend on the one in use.
        LocalizationManager* l = LocalizationManager::Instance();
        l->tempKey = key;
        l->tempEN = text;
        l->tempCN = text;
        l->AddKey();
    }
    // Adding 0.5 rounds to the nearest frame, since the float division may land just under a whole
    // number: 0.03 s is 6 frames and 0.045 s is 9.
    void Wait(float seconds) { harness.Step(int(seconds / DT + 0.5f), DT); }
};

TEST_F(TutorialTest, AFirstStartOpensTheDialogueOnTheFirstSentenceWithTheHappyTutor) {
    Start();
    ASSERT_NE(Tutorial().DialogueView(), nullptr);
    EXPECT_TRUE(View().IsShown());
    EXPECT_EQ(View().CurrentIndex(), 0);
    EXPECT_EQ(View().ShownCharacterSprite(), Theme::UiSprite("Tutor_Happy"));
    EXPECT_FALSE(View().CanSkip());
    EXPECT_FALSE(Tutorial().IsTutorialCompleted());
}

// The save has to be written before Start, which is where the flag is restored. After that even a
// direct TryStartTutorial must neither raise the start event nor open the dialogue.
TEST_F(TutorialTest, ARestoredCompletedFlagKeepsTheDialogueClosed) {
    GameSaveData data;
    data.CurrentGold = 10;
    data.IsTutorialCompleted = true;
    SaveLoadSystem::SaveGame(data);
    Start();
    EXPECT_TRUE(Tutorial().IsTutorialCompleted());
    EXPECT_FALSE(View().IsShown());
    EXPECT_TRUE(log.Contains(LogLevel::Info, "튜토리얼 이미 완료"));
    int started = 0;
    Subscription s = Tutorial().OnStartTutorial.Subscribe([&] { ++started; });
    Tutorial().TryStartTutorial();
    EXPECT_EQ(started, 0);
    EXPECT_FALSE(View().IsShown());
}

TEST_F(TutorialTest, ItTypesOneUtf16UnitEvery30Milliseconds) {
    Start();
    // A character outside the basic plane is two units: half of it shows nothing new.
    const std::string a = "a", smile = "\xF0\x9F\x98\x80", han = "\xE8\x8D\x89";
    SetSentence("DIALOGUE_TALK_01", a + smile + han + "b");
    // The dialogue opened in Start with the old sentence; closing and opening it makes it type the
    // new one from its first unit.
    View().Close();
    View().Open(nullptr);
    // One entry per unit, five in all. The emoji's first half adds nothing visible, which is why
    // "a" stands twice, and its second half completes the character.
    const std::vector<std::string> expected = {a, a, a + smile, a + smile + han,
                                               a + smile + han + "b"};
    EXPECT_EQ(View().ShownText(), expected[0]) << "the first unit at once";
    for (std::size_t k = 1; k < expected.size(); ++k) {
        // The first wait is one and a half steps, so the checks fall at 45, 75, 105 and 135 ms,
        // midway between the units due every 30 ms. A frame of drift then cannot change the
        // outcome.
        Wait(k == 1 ? 0.03f + 0.015f : 0.03f);  // the middle of each step
        EXPECT_EQ(View().ShownText(), expected[k]) << k;
        EXPECT_TRUE(View().IsTyping()) << "one wait after the last unit";
    }
    // The last unit appears at 120 ms and typing ends one wait later, at 150 ms; this step reaches
    // 165 ms.
    Wait(0.03f);
    EXPECT_FALSE(View().IsTyping());
}

TEST_F(TutorialTest, ClicksWaitASecondThenCompleteTheSentenceThenGoOn) {
    Start();
    // The first unit shows at once, so the rest of the sentence must need more than 1 / 0.03, that
    // is 33 whole steps. A shorter sentence would be finished before the lock opens, and the click
    // that completes it could not be tested.
    ASSERT_GT(Utf16Units(Sentence(0)) - 1, std::size_t(1.f / 0.03f)) << "still typing at 1 s";
    GameObject* box = View().Owner()->Find("Box");
    ASSERT_NE(box, nullptr);
    auto* skip = box->GetComponent<UIButton>();

    // Locked for the first second: a click does nothing and plays nothing.
    Wait(0.5f);
    const std::string partial = View().ShownText();
    ClickOn(skip);
    EXPECT_EQ(Playing(SFXType::SFX_BTNCommon_Up), 0);
    EXPECT_EQ(View().CurrentIndex(), 0);
    EXPECT_TRUE(View().IsTyping());
    EXPECT_FALSE(View().Owner()->Find("Box/Arrow")->ActiveSelf());

    // Together with the first half second this makes 1.05 s, just past the lock, while the
    // sentence is still being typed.
    Wait(0.55f);
    EXPECT_TRUE(View().CanSkip());
    EXPECT_TRUE(View().Owner()->Find("Box/Arrow")->ActiveSelf());
    ASSERT_TRUE(View().IsTyping());
    ClickOn(skip);
    EXPECT_EQ(View().ShownText(), Sentence(0)) << "the whole sentence at once";
    EXPECT_FALSE(View().IsTyping());
    EXPECT_EQ(View().CurrentIndex(), 0);
    EXPECT_GT(Playing(SFXType::SFX_BTNCommon_Up), 0);
    EXPECT_TRUE(View().CanSkip());

    // The same button now acts differently: the click before completed the sentence and stayed on
    // index 0, and with typing over this one moves on.
    ClickOn(skip);
    EXPECT_EQ(View().CurrentIndex(), 1);
    EXPECT_FALSE(View().CanSkip()) << "locked again for the new sentence";
    EXPECT_EQ(View().ShownCharacterSprite(), Theme::UiSprite("Tutor_Sad"));
}

TEST_F(TutorialTest, ThePicturesAreHappySadHappyAndTheEndClosesOnce) {
    Start();
    int viewEnds = 0, managerEnds = 0;
    Subscription s = Tutorial().OnEndDialogue.Subscribe([&] { ++managerEnds; });
    // The handle is released because it is a temporary that ends with this statement; the count of
    // 1 further down shows that the listener stayed. The manager's handle is kept in a variable
    // instead.
    View().OnEndDialogue.Subscribe([&] { ++viewEnds; }).Release();
    const char* pictures[] = {"Tutor_Happy", "Tutor_Sad", "Tutor_Happy"};
    for (int i = 0; i < DialogueView::SENTENCE_COUNT; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(View().CurrentIndex(), i);
        EXPECT_EQ(View().ShownCharacterSprite(), Theme::UiSprite(pictures[i]));
        // Long enough for any sentence to be typed out.
        Wait(0.03f * float(Utf16Units(Sentence(i))) + 0.1f);
        EXPECT_EQ(View().ShownText(), Sentence(i));
        // Cleared before each click, so the end message found after the loop must come from the
        // last one.
        log.Clear();
        View().OnClickSkipButton();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "대화 끝!"));
    EXPECT_EQ(View().ShownText(), "");
    EXPECT_FALSE(View().IsShown());
    // The index ends one past the last sentence, which is 2.
    EXPECT_EQ(View().CurrentIndex(), 3);
    EXPECT_EQ(viewEnds, 1);
    EXPECT_EQ(managerEnds, 1);
    // A listener still attached would be called a second time here.
    View().Close();
    EXPECT_EQ(viewEnds, 1) << "the view's listeners were removed";

    // A second opening in the same run starts from the first sentence.
    Tutorial().TryStartTutorial();
    EXPECT_TRUE(View().IsShown());
    EXPECT_EQ(View().CurrentIndex(), 0);
    // The first unit shows as soon as the dialogue opens, so the shown text may be empty only if
    // the sentence is.
    EXPECT_EQ(View().ShownText().empty(), Sentence(0).empty());
    EXPECT_EQ(View().ShownCharacterSprite(), Theme::UiSprite("Tutor_Happy"));
}

TEST_F(TutorialTest, TheFirstAdoptionEndsTheTutorialSavesAndClosesTheDialogue) {
    Start();
    int ends = 0;
    Subscription s = Tutorial().OnEndTutorial.Subscribe([&] { ++ends; });
    Animal& chick = AnimalOf(10001);
    // The wallet holds exactly the cost, the least with which the adoption should succeed.
    SetGold(chick.AnimalData().AdoptCost);
    AnimalManager::Instance().AdoptAnimal(chick);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(Tutorial().IsTutorialCompleted());
    EXPECT_FALSE(View().IsShown()) << "its sentences have been followed";
    // Read back through the save system, which shows that the end of the tutorial was saved and
    // not just set in memory.
    auto saved = SaveLoadSystem::LoadGame();
    ASSERT_TRUE(saved.has_value());
    EXPECT_TRUE(saved->IsTutorialCompleted);

    // The log is cleared so that the message below must come from the second adoption. That one
    // finds the tutorial completed and must not raise the end event again.
    log.Clear();
    Animal& duck = AnimalOf(10002);
    SetGold(duck.AnimalData().AdoptCost);
    AnimalManager::Instance().AdoptAnimal(duck);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "튜토리얼 이미 완료"));
    Tutorial().TryStartTutorial();
    EXPECT_FALSE(View().IsShown());
}

TEST_F(TutorialTest, TheSentencesLeadToTheBookAndTheFirstAdoption) {
    Start();
    for (auto lang :
         {LocalizationManager::MyLanguage::English, LocalizationManager::MyLanguage::简体中文}) {
        LocalizationManager::Instance()->SetLanguage(lang);
        const std::string book = LocaleHelper::Get("HUB_BOOK_BUTTON");
        // The third sentence has to contain the book button's label word for word, in both
        // languages. Changing the label in the table without changing the sentence fails here.
        EXPECT_NE(Sentence(2).find(book), std::string::npos) << Sentence(2) << " / " << book;
        for (int i = 0; i < 3; ++i) EXPECT_FALSE(Sentence(i).empty());
    }
}

}  // namespace
}  // namespace mc
