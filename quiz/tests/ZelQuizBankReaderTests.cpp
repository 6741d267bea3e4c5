// The question bank's reader: the nine columns, quoting, the header, the category word, the
// difficulty, and malformed lines reported and skipped while the reading goes on.

#include <map>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "quiz/ZelQuizBankReader.h"
#include "quiz/ZelQuizRandom.h"

using namespace zel;
using zel::engine::LogCapture;
using zel::engine::LogLevel;

namespace {

constexpr const char* kHeader = "question,a,b,c,d,answer,difficulty,category,explanation\n";

// Puts the header in front of the rows and reads them into new lists, so nothing carries over
// between calls. The seed fixes how the choices are shuffled.
ZelQuizBankLists Read(const std::string& rows, int* skipped = nullptr, std::int32_t seed = 1) {
    ZelQuizBankLists lists;
    ZelQuizRandom random(seed);
    const int n = ZelQuizBankReader::Read(std::string(kHeader) + rows, "bank", random, lists);
    if (skipped) *skipped = n;
    return lists;
}

// Uses at() so that an answer index outside the choices throws and fails the test; a negative one
// becomes a huge index in the cast and throws too.
std::string AnswerText(const ZelQuizData& q) { return q.Choices.at(static_cast<size_t>(q.Answer)); }

}  // namespace

TEST(QuizBankReader, ReadsTheNineColumnsOfEachRow) {
    struct Case {
        const char* name;
        std::string row;
        std::string question;
        std::vector<std::string> choices;  // in file order
        std::string answer;
        int difficulty;
        ePureTextQuizCategory category;
        std::optional<std::string> explanation;
    };
    // Several cases come in pairs that mark a boundary. Empty cells for c and d are dropped, yet
    // an empty choice a is kept and can even be the answer. "地理" is Geography, but with a trailing
    // blank it falls back to History. "3.5" becomes 0, not 3, because the whole cell has to be an
    // integer. An empty explanation is read as no value rather than as an empty text, and a
    // carriage return inside quotes disappears while the line feed stays.
    const Case cases[] = {
        {"plain", "长城位于哪个国家？,中国,印度,日本,韩国,a,1,历史,长城在中国。", "长城位于哪个国家？", {"中国", "印度", "日本", "韩国"}, "中国", 1,
         ePureTextQuizCategory::History, "长城在中国。"},
        {"quoted commas and a doubled quote", "\"1, 2, 3?\",\"a, b\",c,d,e,b,4,地理,\"say \"\"hi\"\"\"", "1, 2, 3?", {"a, b", "c", "d", "e"}, "c", 4,
         ePureTextQuizCategory::Geography, "say \"hi\""},
        {"a quoted line break", "\"two\nlines\",x,y,,,b,0,综合,\"first\r\nsecond\"", "two\nlines", {"x", "y"}, "y", 0,
         ePureTextQuizCategory::GeneralKnowledge, "first\nsecond"},
        {"two choices only", "q,yes,no,,,a,2,地理,", "q", {"yes", "no"}, "yes", 2, ePureTextQuizCategory::Geography, std::nullopt},
        {"an empty choice a still counts", "q,,b,c,,a,3,综合,x", "q", {"", "b", "c"}, "", 3, ePureTextQuizCategory::GeneralKnowledge, "x"},
        {"a category word with a trailing blank is History", "q,a,b,c,d,c,5,地理 ,x", "q", {"a", "b", "c", "d"}, "c", 5,
         ePureTextQuizCategory::History, "x"},
        {"another word is History", "q,a,b,c,d,d,6,体育,x", "q", {"a", "b", "c", "d"}, "d", 6, ePureTextQuizCategory::History, "x"},
        {"an empty difficulty is 0", "q,a,b,c,d,a,,历史,x", "q", {"a", "b", "c", "d"}, "a", 0, ePureTextQuizCategory::History, "x"},
        {"a difficulty that is no number is 0", "q,a,b,c,d,a,3.5,历史,x", "q", {"a", "b", "c", "d"}, "a", 0, ePureTextQuizCategory::History, "x"},
        {"cells after the ninth are ignored", "q,a,b,c,d,b,1,综合,x,more,cells", "q", {"a", "b", "c", "d"}, "b", 1,
         ePureTextQuizCategory::GeneralKnowledge, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts at a value the reader cannot return, so a 0 afterwards shows that the count was
        // really written.
        int skipped = -1;
        ZelQuizBankLists lists = Read(c.row + "\n", &skipped);
        EXPECT_EQ(skipped, 0);
        // Has to stop the test on failure, because the next line uses the first element.
        ASSERT_EQ(lists.all.size(), 1u);
        const ZelPureTextQuiz& q = *lists.all[0];
        EXPECT_EQ(q.QuizType(), eQuizType::PureText);
        EXPECT_EQ(q.Question, c.question);
        // The reader shuffles the choices, so both sides are sorted before comparison; only the
        // set of texts is checked here, and the answer on its own below.
        std::vector<std::string> sorted = q.Choices, expected = c.choices;
        std::sort(sorted.begin(), sorted.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected) << "the choices, in some order";
        EXPECT_EQ(AnswerText(q), c.answer);
        EXPECT_EQ(q.Difficulty, c.difficulty);
        EXPECT_EQ(q.category, c.category);
        EXPECT_EQ(q.Explanation, c.explanation);
        // A sum of one shows that the question is in a single category list and not in two; the
        // category field checked above says which.
        const size_t inCategory = lists.history.size() + lists.geography.size() + lists.generalKnowledge.size();
        EXPECT_EQ(inCategory, 1u) << "also in its category's list";
    }
}

TEST(QuizBankReader, HeaderOnlyGivesFourEmptyLists) {
    // The second text shows that the first line is skipped by its position, not recognised by its
    // content. The third has no line at all, which is not counted as a skipped row.
    for (const char* text : {"question,a,b,c,d,answer,difficulty,category,explanation\n", "anything at all", ""}) {
        ZelQuizBankLists lists;
        ZelQuizRandom random(3);
        EXPECT_EQ(ZelQuizBankReader::Read(text, "bank", random, lists), 0);
        EXPECT_TRUE(lists.all.empty() && lists.history.empty() && lists.geography.empty() && lists.generalKnowledge.empty());
    }
}

TEST(QuizBankReader, MalformedRowsAreLoggedAndSkippedAndTheReadingGoesOn) {
    const std::string rows =
        "first,a,b,c,d,a,1,历史,x\n"
        "short row,a,b,a\n"                      // fewer than nine cells
        "no letter,a,b,c,d,,1,历史,x\n"          // empty answer cell
        "two letters,a,b,c,d,ab,1,历史,x\n"      // not one letter
        "capital,a,b,c,d,A,1,历史,x\n"           // not a to d
        "names nothing,a,b,,,c,1,历史,x\n"       // choice c is empty
        "last,a,b,c,d,d,2,地理,y\n";
    // Must exist before the reading starts, or the warnings would not be captured.
    LogCapture log;
    int skipped = 0;
    ZelQuizBankLists lists = Read(rows, &skipped);
    EXPECT_EQ(skipped, 5);
    ASSERT_EQ(lists.all.size(), 2u) << "the rows after a bad one are read";
    EXPECT_EQ(lists.all[0]->Question, "first");
    EXPECT_EQ(lists.all[1]->Question, "last");
    // The two good rows account for both lists, so none of the bad rows marked "历史" was filed
    // under its category before being rejected.
    EXPECT_EQ(lists.history.size(), 1u);
    EXPECT_EQ(lists.geography.size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, "question bank 'bank': row "), 5) << "one line each, naming the bank and the row";
    // Rows are numbered with the header as 0, so "first" is row 1 and the short row is row 2. Row
    // 6 has a valid letter, but the cell it points to is empty.
    EXPECT_TRUE(log.Contains("row 2 skipped"));
    EXPECT_TRUE(log.Contains("row 6 skipped"));
}

TEST(QuizBankReader, TheAnswerFollowsItsLetterWhateverOrderTheChoicesTake) {
    const std::string rows = "q1,w,x,y,z,a,1,历史,e\nq2,w,x,y,z,b,1,历史,e\nq3,w,x,y,z,c,1,历史,e\nq4,w,x,y,z,d,1,历史,e\n";
    const std::string expected[] = {"w", "x", "y", "z"};
    std::map<std::string, int> firstChoices;
    // 200 seeds with four questions each give 800 shuffles. The rows keep their file order, so
    // question i can be matched with expected[i], while the choices inside it move.
    for (std::int32_t seed = 1; seed <= 200; ++seed) {
        ZelQuizBankLists lists = Read(rows, nullptr, seed);
        ASSERT_EQ(lists.all.size(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(AnswerText(*lists.all[i]), expected[i]) << "seed " << seed;
            ++firstChoices[lists.all[i]->Choices.front()];
        }
    }
    EXPECT_EQ(firstChoices.size(), 4u) << "the order is drawn, not kept";
    // An even shuffle puts each text first about 800 / 4 = 200 times. The margin of 60 is roughly
    // five standard deviations, wide enough for chance but not for a choice that tends to stay in
    // place. The seeds are the same in every run, so the counts are too.
    for (const auto& [choice, count] : firstChoices) EXPECT_NEAR(count, 200, 60) << choice;
}

// The answer is found by its text after the shuffle, so with equal texts the index names the first
// of them, even though letter b pointed to the second in the file.
TEST(QuizBankReader, TwoChoicesOfOneTextAnswerWithTheFirstAfterShuffling) {
    ZelQuizBankLists lists = Read("q,same,same,other,,b,1,历史,x\n");
    ASSERT_EQ(lists.all.size(), 1u);
    const ZelPureTextQuiz& q = *lists.all[0];
    EXPECT_EQ(AnswerText(q), "same");
    // For the order other, same, same the answer has to be 1 and the loop checks index 0; when the
    // answer is 0 there is nothing before it to check.
    for (size_t i = 0; i < static_cast<size_t>(q.Answer); ++i) EXPECT_NE(q.Choices[i], "same");
}
