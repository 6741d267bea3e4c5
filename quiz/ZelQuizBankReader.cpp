/*
 * Turns a bank's CSV text into shared question records and files each one in the full list and in
 * its category's list. Read sends each row after the header through Problem first, and the code
 * that indexes the cells by column and answer letter relies on that check. Both lists hold the
 * same shared_ptr, so a change to a question shows in both. Read only appends: reading a bank
 * again without Clear doubles its questions.
 */
#include "quiz/ZelQuizBankReader.h"

#include <charconv>
#include <optional>
#include <vector>

#include "engine/core/Log.h"
#include "quiz/ZelQuizRandom.h"
#include "sdk/core/CvnCsvReader.h"

namespace zel {

namespace {

constexpr size_t kColumns = 9;

// Strips spaces and tabs only. The result is a view into the caller's text, so it must not outlive
// it.
std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// A whole number, or 0 for anything else (the way the editor's importer read the cell).
int ParseDifficulty(std::string_view cell) {
    std::string_view text = Trimmed(cell);
    // from_chars accepts no leading plus, so one is removed first: "+3" reads as 3.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole cell must be used up: "2x" stops before the x and gives 0, as does a number too
    // large for int.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return 0;
    return value;
}

// The word is compared exactly, without trimming. Whatever matches neither word counts as History,
// so a row is not refused for its category.
ePureTextQuizCategory CategoryOf(std::string_view word) {
    if (word == ZelQuizBankReader::kGeographyWord) return ePureTextQuizCategory::Geography;
    if (word == ZelQuizBankReader::kGeneralKnowledgeWord) return ePureTextQuizCategory::GeneralKnowledge;
    return ePureTextQuizCategory::History;
}

// Why a line cannot be a question, or none when it can.
std::optional<std::string> Problem(const std::vector<std::string>& cells) {
    // Must stay the first test, since the lines below and Read index the cells up to column 8.
    // Extra cells are allowed.
    if (cells.size() < kColumns) return "it has " + std::to_string(cells.size()) + " cells, not " + std::to_string(kColumns);
    const std::string& letter = cells[5];
    if (letter.size() != 1) return "its answer cell '" + letter + "' is not one letter";
    if (letter[0] < 'a' || letter[0] > 'd') return "its answer letter '" + letter + "' is not a to d";
    // The choices stand in columns 1 to 4: 'c' gives 1 + 2 = column 3.
    const size_t column = 1 + static_cast<size_t>(letter[0] - 'a');
    // Choice a is always a choice, even when empty; b to d only when filled.
    if (column > 1 && cells[column].empty()) return "its answer letter '" + letter + "' names an empty choice";
    return std::nullopt;
}

}  // namespace

void ZelQuizBankLists::Clear() {
    all.clear();
    history.clear();
    geography.clear();
    generalKnowledge.clear();
}

// The pointer leads into this object, not to a copy, so reordering or clearing through it changes
// the bank.
ZelPureTextQuizList* ZelQuizBankLists::ListOf(eQuestionCategory category) {
    switch (category) {
        case eQuestionCategory::History: return &history;
        case eQuestionCategory::Geography: return &geography;
        case eQuestionCategory::GeneralKnowledge: return &generalKnowledge;
        case eQuestionCategory::Mixed: return &all;
        default: return nullptr;
    }
}

int ZelQuizBankReader::Read(std::string_view text, const std::string& sourceName, ZelQuizRandom& random, ZelQuizBankLists& lists) {
    int skipped = 0;
    Corvana::IO::CvnCsvReader::LoadFromString(text, [&](int32_t lineIndex, std::vector<std::string>& cells) {
        if (lineIndex == 0) return;  // the header, whatever it holds
        if (std::optional<std::string> problem = Problem(cells)) {
            ++skipped;
            engine::Log::Warning("[Quiz] question bank '" + sourceName + "': row " + std::to_string(lineIndex) +
                                 " skipped: " + *problem);
            return;
        }
        auto quiz = std::make_shared<ZelPureTextQuiz>();
        quiz->Difficulty = ParseDifficulty(cells[6]);
        quiz->Question = cells[0];
        quiz->Choices.push_back(cells[1]);
        for (size_t c = 2; c <= 4; ++c)
            if (!cells[c].empty()) quiz->Choices.push_back(cells[c]);
        quiz->category = CategoryOf(cells[7]);
        if (!cells[8].empty()) quiz->Explanation = cells[8];

        // The text is copied before the shuffle, because afterwards the letter no longer tells the
        // position. If the text of cell b lands at index 3, Answer becomes D.
        const std::string answer = cells[1 + static_cast<size_t>(cells[5][0] - 'a')];
        random.Shuffle(quiz->Choices);
        for (size_t i = 0; i < quiz->Choices.size(); ++i) {
            if (quiz->Choices[i] == answer) {
                quiz->Answer = static_cast<eQuizAnswer>(i);
                break;
            }
        }

        lists.all.push_back(quiz);
        switch (quiz->category) {
            case ePureTextQuizCategory::History: lists.history.push_back(quiz); break;
            case ePureTextQuizCategory::Geography: lists.geography.push_back(quiz); break;
            case ePureTextQuizCategory::GeneralKnowledge: lists.generalKnowledge.push_back(quiz); break;
        }
    });
    return skipped;
}

}  // namespace zel
