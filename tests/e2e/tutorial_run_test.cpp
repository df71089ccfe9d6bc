// The tutorial on the real game binary: a first start opens the dialogue, its three
// sentences are clicked through (clicks in a sentence's first second do nothing; a click
// while it types shows it whole; the next goes on) and the box closes with "대화 끝!".
// Headless, on a deterministic clock (--frame-time), so the script's times are exact.
// Where the box is is measured by building the game scene in this process at the same size.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/locale_helper.h"
#include "platform/runtime/object.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "tests/support/game_run.h"
#include "tests/support/measured_game_scene.h"
#include "tests/support/temp_dir.h"

namespace mc {
namespace {

const std::string TEXT = "DialogueView/Box/Text";

struct Measured {
    std::string Box;
    std::string Sentences[3];
};

// The box's centre in window pixels, and the three sentences in the game's first-start
// language (English: the settings store holds no language and the run's locale is C).
Measured Measure() {
    Measured m;
    test::MeasuredGameScene scene;
    UI::LayoutNow();
    for (Component* c : AllLiveComponents()) {
        GameObject* o = c->Owner();
        if (o->Name() == "Box" && o->ActiveInHierarchy() && o->Parent() != nullptr &&
            o->Parent()->Name() == "DialogueView") {
            const Rect r = o->GetComponent<UIRect>()->ScreenRect();
            std::ostringstream out;
            out << int(std::lround(r.x + r.w / 2)) << " " << int(std::lround(r.y + r.h / 2));
            m.Box = out.str();
            break;
        }
    }
    const char* keys[] = {"DIALOGUE_TALK_01", "DIALOGUE_TALK_02", "DIALOGUE_TALK_03"};
    for (int i = 0; i < 3; ++i) m.Sentences[i] = LocaleHelper::Get(keys[i]);
    return m;
}

TEST(TutorialRunTest, AFirstStartShowsTheTutorialAndItsThreeSentencesAreClickedThrough) {
    test::TempDir dir;
    test::GameRunner game(dir.Path(), dir.File("data"));
    const Measured m = Measure();
    ASSERT_FALSE(m.Box.empty()) << "no dialogue box on a first start";
    // The first sentence must still be typing when clicks unlock at 1 s, the third too.
    ASSERT_GT(m.Sentences[0].size(), 40u);

    const std::string click = "click " + m.Box + "\n";
    const std::string label = "label " + TEXT + "\n";
    std::ostringstream script;
    script << "0.3 " << click << "0.6 " << click  // locked: nothing
           << "0.9 " << label                     // still typing the first
           << "1.1 " << click                     // the whole first sentence
           << "1.2 " << label << "1.5 " << click  // the second begins
           << "2.0 " << click                     // locked again
           << "2.1 " << label << "2.6 " << click  // the whole second sentence
           << "2.7 " << label << "2.9 " << click  // the third begins
           << "4.0 " << click                     // the whole third sentence
           << "4.1 " << label << "4.4 " << click  // the end
           << "4.6 " << label << "4.8 quit\n";
    const test::GameRun run =
        game.Run(script.str(), {"--headless", "--frame-time", "0.02", "--scene", "game"},
                 test::RunAudio::Dummy(), {{"LANG", "C"}, {"LC_ALL", "C"}, {"LANGUAGE", ""}}, 120);
    ASSERT_EQ(run.Process.ExitCode, 0) << run.Process.Stderr;
    const std::string& log = run.Log;

    auto shownAt = [&](std::size_t n) {
        // The n-th label line's text.
        std::size_t pos = 0;
        for (std::size_t i = 0; i <= n; ++i) {
            pos = log.find("Script: " + TEXT + " shows \"", pos);
            if (pos == std::string::npos) return std::string("<none>");
            if (i < n) ++pos;
        }
        const std::size_t from = pos + ("Script: " + TEXT + " shows \"").size();
        return log.substr(from, log.find('\n', from) - from - 1);
    };
    // At 0.9 s the two early clicks had done nothing: the first sentence is still typing.
    const std::string early = shownAt(0);
    EXPECT_FALSE(early.empty());
    EXPECT_LT(early.size(), m.Sentences[0].size());
    EXPECT_EQ(m.Sentences[0].rfind(early, 0), 0u) << early;
    EXPECT_EQ(shownAt(1), m.Sentences[0]);
    // At 2.1 s the locked click had done nothing: the second sentence is typing.
    const std::string second = shownAt(2);
    EXPECT_LT(second.size(), m.Sentences[1].size());
    EXPECT_EQ(m.Sentences[1].rfind(second, 0), 0u) << second;
    EXPECT_EQ(shownAt(3), m.Sentences[1]);
    EXPECT_EQ(shownAt(4), m.Sentences[2]);
    EXPECT_NE(log.find("대화 끝!"), std::string::npos) << log;
    // After the last click the box is gone.
    const std::size_t end = log.find("대화 끝!");
    EXPECT_NE(log.find("Script: no active label " + TEXT, end == std::string::npos ? 0 : end),
              std::string::npos)
        << log;
}

}  // namespace
}  // namespace mc
