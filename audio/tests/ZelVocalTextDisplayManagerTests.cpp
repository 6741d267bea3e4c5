/*
 * Checks how a text is cut into subtitle lines, how long each line stays, how the spoken line is
 * marked up, and how the routines keep in step with a playing clip. The static helpers run on
 * plain strings. The fixture then plays a 7-second description, starts a subtitle routine on a
 * host component and logs its signals with the clip's time. The last test lets those signals drive
 * a label, so that cutting, timing, markup and drawing are checked together. Positions in a text
 * are UTF-16 indices, and a line's end index is inclusive.
 */
#include "audio/ZelVocalTextDisplayManager.h"

#include "audio/tests/SoundFixture.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Time.h"
#include "engine/core/Utf.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

using namespace zel;
using namespace zel::testing;
using engine::Signals;
using Manager = ZelVocalTextDisplayManager;
using DisplayUiType = Manager::DisplayUiType;

namespace {

// Every line of a text, as the timer walks it.
std::vector<std::string> Lines(bool chinese, const std::string& text, std::vector<float>* weights = nullptr) {
    // The line positions count UTF-16 units: a Chinese character here is one unit but three bytes
    // of UTF-8, so cutting the UTF-8 string by them would split characters.
    const std::u16string t = engine::utf::Utf8ToUtf16(text);
    std::vector<std::string> lines;
    int from = 0;
    while (true) {
        // With 1.0 as the time for one unit of weight, a line's duration is its weight itself,
        // which is what `weights` collects.
        const Manager::Line line = Manager::FindNextLineText(chinese, from, t, 1.0f);
        if (!line.Found()) break;
        // The end is inclusive, hence the + 1: start 9 and end 13 are five characters.
        lines.push_back(engine::utf::Utf16ToUtf8(std::u16string_view(t).substr(static_cast<std::size_t>(line.start),
                                                                               static_cast<std::size_t>(line.end - line.start + 1))));
        if (weights) weights->push_back(line.duration);
        // Going on behind the end mark is what moves the loop forward; it stops when only white
        // space or nothing is left.
        from = line.end + 1;
    }
    return lines;
}

}  // namespace

TEST(SubtitleLines, LinesEndAtTheLanguagesEndMarks) {
    struct Case {
        const char* name;
        bool chinese;
        const char* text;
        std::vector<std::string> lines;
    };
    // An end mark is not required for the last line: "done" and "第二行" end with their text. The
    // point in 3.5 does not cut, while the one after "dollars" does.
    const Case cases[] = {
        {"Chinese full stop and exclamation", true, "今天是2024年。明天下雨！", {"今天是2024年。", "明天下雨！"}},
        {"closing quote stays with its line", true, "他说：“走吧。”然后走了。", {"他说：“走吧。”", "然后走了。"}},
        {"decimal point is no end", false, "It costs 3.5 dollars. Next.", {"It costs 3.5 dollars.", "Next."}},
        {"line breaks end lines and are skipped", true, "第一行\n\n第二行", {"第一行", "第二行"}},
        {"English question and semicolon", false, "Why? Because; done", {"Why?", "Because;", "done"}},
        {"only white space", true, " \n\n  ", {}},
        {"empty", false, "", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lines(c.chinese, c.text), c.lines) << c.name;
}

TEST(SubtitleLines, WeightsCountHalfMarksIgnoreQuotesAndAsciiBrackets) {
    std::vector<float> weights;
    Lines(true, "今天是2024年。明天下雨！", &weights);
    // The first line is 3 characters, 4 digits, 1 character and the full stop, each weighing 1: 9
    // in all. The second is 4 characters and its exclamation mark: 5.
    EXPECT_EQ(weights, (std::vector<float>{9.0f, 5.0f}));
    struct Case {
        const char* name;
        bool chinese;
        const char* text;
        float weight;
    };
    // In the first row the ASCII brackets take their content with them, so only the four Chinese
    // characters count; full-width brackets hide nothing and weigh 1 each (4 + 2 = 6). The three
    // half marks make 3 + 2.1 = 5.1. The English row adds up to 5.7 over seven characters, so one
    // of them weighs nothing.
    const Case cases[] = {
        {"ASCII brackets add nothing", true, "长城(Great Wall)很长", 4.0f},
        {"full-width brackets count", true, "长城（万里）", 6.0f},
        {"half marks", true, "一，二、三,", 3.0f + 3 * 0.7f},
        {"ignored marks", true, "“《书》”:\"", 1.0f},
        {"after an unmatched closing bracket a bracket pair no longer hides", true, ")甲(乙)丙", 3.0f},
        {"English comma and colon", false, "a, b: c", 1 + 0.7f + 1 + 1 + 1 + 1},
    };
    for (const Case& c : cases) {
        const std::u16string t = engine::utf::Utf8ToUtf16(c.text);
        const float w = c.chinese ? Manager::GetChineseCharactersWeight(t) : Manager::GetEnglishCharactersWeight(t);
        // Compared with a tolerance because sums of 0.7f are not exact.
        EXPECT_NEAR(w, c.weight, 1e-5f) << c.name;
    }
    // A closing quote ends a line only behind an end mark, here U+3002, the Chinese full stop;
    // behind a letter it is ordinary text. This is what keeps the quote with its line in the
    // cutting test above.
    EXPECT_TRUE(Manager::IsCorrectEndPunctuationWithPrevious(true, u'\u201D', u'\u3002'));
    EXPECT_FALSE(Manager::IsCorrectEndPunctuationWithPrevious(true, u'\u201D', u'A'));
    EXPECT_TRUE(Manager::IsCorrectEndPunctuationWithPrevious(false, u'"', u'!'));
}

TEST(SubtitleMarkup, HighlightSpansAndTheUnhighlightedText) {
    Manager m;
    // The first line takes the indices 0 to 8, the second 9 to 13 and the line breaks 14 and 15;
    // the calls below pass these inclusive bounds.
    const std::string full = "今天是2024年。明天下雨！\n\n";
    const std::string un = "<font=\"Mini J ShaoEr SDF\" material=\"Mini J ShaoEr SDF_unhighlighted_transparent_queue\">";
    const std::string hi = "<font=\"Mini J ShaoEr SDF\" material=\"Mini J ShaoEr SDF_highlighted_transparent_queue\">";
    EXPECT_EQ(m.HighlightMarkup("明天下雨！", full, 9, 13), un + "今天是2024年。</font>" + hi + "明天下雨！</font>" + un + "\n\n</font>");
    // A line at index 0 still gets the span before it, empty, so the markup has three spans
    // wherever the line stands.
    EXPECT_EQ(m.HighlightMarkup("今天是2024年。", full, 0, 8), un + "</font>" + hi + "今天是2024年。</font>" + un + "明天下雨！\n\n</font>");
    // An empty line means nothing to mark: the text comes back without tags.
    EXPECT_EQ(m.HighlightMarkup("", full, 0, 0), full);
    // Unhighlighting the first line gives one plain span; the last one, followed only by white space, the text itself.
    EXPECT_EQ(m.UnHighlightMarkup("今天是2024年。", full, 0, 8), un + full + "</font>");
    EXPECT_EQ(m.UnHighlightMarkup("明天下雨！", full, 9, 13), full);
    EXPECT_EQ(m.UnHighlightMarkup("", full, 0, 0), full);

    struct Alpha {
        float in;
        const char* hex;
    };
    // The alpha is clamped to 0..1, scaled by 255 and cut, not rounded: 0.5 gives 127.5 and so 7F,
    // 0.05 gives 12.75 and so C. Small values get one digit, without a leading zero.
    for (const Alpha a : {Alpha{0.0f, "0"}, Alpha{0.05f, "C"}, Alpha{0.5f, "7F"}, Alpha{1.0f, "FF"}, Alpha{3.0f, "FF"}, Alpha{-1.0f, "0"}})
        EXPECT_EQ(Manager::GetHexAlpha(a.in), a.hex) << a.in;
}

namespace {

class SubtitleTest : public SoundTest {
protected:
    // One signal as text with the clip time it came at; the stream operator makes a failed
    // comparison readable.
    struct Event {
        std::string what;
        float at;
        friend bool operator==(const Event&, const Event&) = default;
        friend std::ostream& operator<<(std::ostream& o, const Event& e) { return o << e.what << " at " << e.at; }
    };

    void SetUp() override {
        SoundTest::SetUp();
        // Lines of weight 9 and 5 over a 7 s description: 4.5 s and 2.5 s.
        AddClip("animals_Panda_DescriptionCN", 7.0f, 0.3f);
        Start();
        window = engine::Objects::Create("Window")->AddComponent<Host>();
        subtitles = engine::Objects::Create("VocalTextDisplayManager")->AddComponent<ZelVocalTextDisplayManager>();
        panda.itemID = "Panda";
        // The weights add up to 14, so each unit of weight gets 7 / 14 = 0.5 s of the clip.
        panda.DescriptionCN = "今天是2024年。明天下雨！";
        Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().AddListener(this, &SubtitleTest::OnStart);
        Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().AddListener(this, &SubtitleTest::OnEnd);
        Signals::Get<VocalTextDisplayManagerShowSubTitleRoutineTerminatedAtStartSignal>().AddListener(this, &SubtitleTest::OnTerminated);
    }
    void TearDown() override {
        Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().RemoveListener(this, &SubtitleTest::OnStart);
        Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().RemoveListener(this, &SubtitleTest::OnEnd);
        Signals::Get<VocalTextDisplayManagerShowSubTitleRoutineTerminatedAtStartSignal>().RemoveListener(this, &SubtitleTest::OnTerminated);
        SoundTest::TearDown();
    }
    // The start index is part of the logged text, so a right line at a wrong position fails too.
    void OnStart(Manager::NextLineData& d) { events.push_back({"start " + d.nextLine + "@" + std::to_string(d.nextLineInFullStartIndex), Since()}); }
    void OnEnd(Manager::NextLineData& d) { events.push_back({"end " + d.nextLine, Since()}); }
    void OnTerminated(DisplayUiType t) { events.push_back({"terminated " + std::to_string(static_cast<int>(t)), Since()}); }
    // Seconds since the description began.
    float Since() const { return std::round((engine::Time::GameTime() - sound->PlayDescStartedTime) * 50.0f) / 50.0f; }

    // Same lines in the same order, each within two frames of its time (a wait ends on a frame step,
    // and a line starts on the frame its predecessor ended).
    static void ExpectEvents(const std::vector<Event>& got, const std::vector<Event>& want) {
        // The sizes must match before the loop, which indexes both lists with one counter.
        ASSERT_EQ(got.size(), want.size()) << ::testing::PrintToString(got);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].what, want[i].what) << i;
            // Two frames of 0.02 s, and a little more for float error.
            EXPECT_NEAR(got[i].at, want[i].at, 0.041f) << got[i].what;
        }
    }

    // Plays the description and steps frames until its status is reached, ten at most. A routine
    // started before that would find no description playing and end at once.
    void StartDescription() {
        sound->PlayVocalPlayableDescCn(panda, true);
        for (int i = 0; i < 10 && sound->VocalStatus() != ePlayVocalStatus::PlayingDescCN; ++i) Frames(1);
        ASSERT_EQ(sound->VocalStatus(), ePlayVocalStatus::PlayingDescCN);
    }

    // Stands in for a window: it only owns the routines, so stopping them on it is what hiding a
    // window does.
    class Host : public engine::Component {};
    Host* window = nullptr;
    ZelVocalTextDisplayManager* subtitles = nullptr;
    ZelAnimalPlaceData panda;
    std::vector<Event> events;
};

}  // namespace

TEST_F(SubtitleTest, LinesFollowTheClipByWeightWithoutAGap) {
    StartDescription();
    (void)window->StartRoutine(subtitles->ShowKnowledgePlaceDetailsSubTitleRoutine(*window, panda));
    // Runs a little past the clip's 7 s so that the last "end" is in the log.
    Seconds(7.2f);
    // The first line lasts 9 * 0.5 = 4.5 s, and the second starts at that same time and ends at 14
    // * 0.5 = 7 s.
    ExpectEvents(events, {{"start 今天是2024年。@0", 0.0f},
                                          {"end 今天是2024年。", 4.5f},
                                          {"start 明天下雨！@9", 4.5f},
                                          {"end 明天下雨！", 7.0f}});
}

TEST_F(SubtitleTest, AWindowOpenedLateCatchesUpAndShortRemaindersAreSkipped) {
    StartDescription();
    Seconds(5.0f);
    // At 5 s the second line has 2 s left: it shows at once for those 2 s.
    (void)window->StartRoutine(subtitles->ShowKnowledgePlaceDetailsSubTitleRoutine(*window, panda));
    Seconds(2.2f);
    // The end stays at 7 s: opening late shortens a line and does not shift it. The first line,
    // over since 4.5 s, sends no signals at all.
    ExpectEvents(events, {{"start 明天下雨！@9", 5.0f}, {"end 明天下雨！", 7.0f}});

    // With fades of 1 s and 0.5 s, a first line with 1.2 s left is skipped; the next shows in full.
    events.clear();
    // Playing again also restarts the time that Since() counts from, so the times below begin at 0
    // once more.
    StartDescription();
    // The first line ends at 4.5 s, so 1.2 s are left, less than the 1.0 + 0.5 s that the two
    // fades take.
    Seconds(3.3f);
    (void)window->StartRoutine(subtitles->Show2dKnowledgeFullScreenSubTitleRoutine(*window, panda, 1.0f, 0.5f));
    Seconds(4.0f);
    // The end comes at 7.0 - 0.5 = 6.5 s, which leaves the closing fade its time before the clip
    // is over.
    ExpectEvents(events, {{"start 明天下雨！@9", 4.5f}, {"end 明天下雨！", 6.5f}});
}

TEST_F(SubtitleTest, NoDescriptionPlayingOrHidingTheWindowEndsTheSubtitles) {
    (void)window->StartRoutine(subtitles->ShowKnowledgePlaceDetailsSubTitleRoutine(*window, panda));
    ZelGeoPlaceData lake;
    (void)window->StartRoutine(subtitles->ShowGeoPlaceDetailsSubTitleRoutine(*window, lake));
    // No frame was stepped: a routine runs up to its first wait inside StartRoutine, and both
    // ended there. The numbers below are their DisplayUiType values.
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "terminated 1");
    EXPECT_EQ(events[1].what, "terminated 5");

    events.clear();
    StartDescription();
    (void)window->StartRoutine(subtitles->ShowKnowledgePlaceDetailsSubTitleRoutine(*window, panda));
    Seconds(1.0f);
    window->StopAllRoutines();
    // Long enough for the remaining signals to come if the routine still ran. A line cut off this
    // way has a "start" but gets no "end", so listeners cannot count on pairs.
    Seconds(7.0f);
    ExpectEvents(events, {{"start 今天是2024年。@0", 0.0f}});
}

namespace {
// What a details window does with its label: highlight each line on its start, reset it on its end.
struct HighlightingWindow {
    ZelVocalTextDisplayManager* subtitles = nullptr;
    engine::ui::RichText* label = nullptr;
    std::string full;
    // Inclusive index of the line's last character, counted in UTF-16 like the start: 9 + 5 - 1 =
    // 13 for the second line.
    static int LastIndex(const Manager::NextLineData& d) {
        return d.nextLineInFullStartIndex + static_cast<int>(engine::utf::Utf8ToUtf16(d.nextLine).size()) - 1;
    }
    // The markup is built from the plain full text each time, not from what the label shows, so
    // tags do not pile up from line to line.
    void OnStart(Manager::NextLineData& d) { subtitles->HighlightRichText(label, d.nextLine, full, d.nextLineInFullStartIndex, LastIndex(d)); }
    void OnEnd(Manager::NextLineData& d) { subtitles->UnHighlightRichText(label, d.nextLine, full, d.nextLineInFullStartIndex, LastIndex(d)); }
};
}  // namespace

TEST_F(SubtitleTest, TheSpokenLineIsHighlightedInTheWindowsLabelInStepWithTheClip) {
    engine::GameObject* labelObject = engine::Objects::Create("Description");
    labelObject->AddComponent<engine::ui::RectTransform>()->SetSizeDelta({600, 200});
    HighlightingWindow host;
    host.subtitles = subtitles;
    host.label = labelObject->AddComponent<engine::ui::RichText>();
    host.full = panda.DescriptionCN + "\n\n";
    host.label->SetText(host.full);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().AddListener(&host, &HighlightingWindow::OnStart);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().AddListener(&host, &HighlightingWindow::OnEnd);
    // Alphas the label draws its first and last glyph with: the highlighted material opaque, the
    // unhighlighted one faded.
    auto ends = [&]() -> std::pair<float, float> {
        const auto& vertices = host.label->GetMesh().vertices;
        // No glyphs drawn: -1 matches no row, so the checks fail instead of reading an empty list.
        if (vertices.empty()) return {-1, -1};
        return {vertices.front().color.a, vertices.back().color.a};
    };
    StartDescription();
    (void)window->StartRoutine(subtitles->ShowKnowledgePlaceDetailsSubTitleRoutine(*window, panda));
    struct Row {
        float at;
        float first, last;
    };
    // 1.0 s lies within the first line (0 to 4.5 s), 5.0 s within the second (4.5 to 7 s), and 7.5
    // s after the clip.
    const Row rows[] = {
        {1.0f, 1.0f, 0.45f},  // the first line is spoken
        {5.0f, 0.45f, 1.0f},  // the second
        {7.5f, 1.0f, 1.0f},   // done: the last line's end leaves the full text as it was
    };
    float now = 0;
    for (const Row& row : rows) {
        // Rows hold times since the start, so only the difference is stepped: 1, then 4, then 2.5
        // s.
        Seconds(row.at - now);
        now = row.at;
        const auto [first, last] = ends();
        EXPECT_NEAR(first, row.first, 0.02f) << "at " << row.at << ": " << host.label->GetText();
        EXPECT_NEAR(last, row.last, 0.02f) << "at " << row.at << ": " << host.label->GetText();
    }
    EXPECT_EQ(host.label->GetText(), host.full);
    subtitles->HighlightRichText(nullptr, "明天下雨！", host.full, 9, 13);  // no label: nothing to do
    // `host` is a local: its listeners must go before it leaves the scope, or a later signal would
    // call a dead object.
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineStartSignal>().RemoveListener(&host, &HighlightingWindow::OnStart);
    Signals::Get<VocalTextDisplayManagerSubTitleNextLineEndSignal>().RemoveListener(&host, &HighlightingWindow::OnEnd);
}
