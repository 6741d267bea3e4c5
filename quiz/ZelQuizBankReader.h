#pragma once
// The question bank: a CSV text of nine columns (question, choices a to d, answer letter,
// difficulty, category word, explanation) read once into the full list and one list per category.
// The first line is a header. A malformed line is reported and skipped; the reading goes on.

#include <string>
#include <string_view>

#include "quiz/ZelQuizData.h"

namespace zel {

class ZelQuizRandom;

struct ZelQuizBankLists {
    ZelPureTextQuizList all;
    ZelPureTextQuizList history;
    ZelPureTextQuizList geography;
    ZelPureTextQuizList generalKnowledge;

    void Clear();
    // The list of a category (History, Geography, GeneralKnowledge), the full bank for Mixed,
    // none for the generated categories.
    ZelPureTextQuizList* ListOf(eQuestionCategory category);
};

class ZelQuizBankReader {
public:
    // Category words of column 7.
    static constexpr std::string_view kHistoryWord = "历史";
    static constexpr std::string_view kGeographyWord = "地理";
    static constexpr std::string_view kGeneralKnowledgeWord = "综合";

    // Appends the questions of `text` to the lists, each with its choices in an order drawn from
    // `random`. `sourceName` names the bank in log lines. Returns the number of lines skipped.
    static int Read(std::string_view text, const std::string& sourceName, ZelQuizRandom& random, ZelQuizBankLists& lists);
};

}  // namespace zel
