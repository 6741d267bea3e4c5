// Writes the quiz's question bank from the sample content:
//   zel_make_quiz_bank [--data DIR] [--flags FILE] [--out FILE]
// defaults: data/, tools/sample-data/flag-facts.json, data/Resources/Quiz/PureTextQuizzes.csv.

#include <cstdio>
#include <filesystem>
#include <string>

#include "engine/core/Files.h"
#include "tools/quizbank/QuizBankGenerator.h"

// Parses the options, loads the sources, generates the questions in memory and only then touches
// the output path, so a failed load leaves an existing bank as it was. Exit codes are 0 for
// success, 1 for a load or write failure and 2 for an unknown option.
int main(int argc, char** argv) {
    std::filesystem::path data = "data", flags = "tools/sample-data/flag-facts.json", out = "data/Resources/Quiz/PureTextQuizzes.csv";
    // Options are read as name and value pairs, so i steps by two; a repeated option keeps its
    // last value.
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--data") data = argv[i + 1];
        else if (option == "--flags") flags = argv[i + 1];
        else if (option == "--out") out = argv[i + 1];
        else {
            std::fprintf(stderr, "unknown option %s\n", option.c_str());
            return 2;
        }
    }
    std::string error;
    std::optional<zel::tools::QuizBankSources> sources = zel::tools::QuizBankSources::Load(data, flags, &error);
    if (!sources) {
        std::fprintf(stderr, "cannot make the question bank: %s\n", error.c_str());
        return 1;
    }
    // The constructor takes the sources by reference; declared earlier in main, they are destroyed
    // after the generator.
    zel::tools::QuizBankGenerator generator(*sources);
    const auto questions = generator.Generate();
    std::filesystem::create_directories(out.parent_path());
    if (!zel::engine::files::WriteAtomic(out, zel::tools::QuizBankGenerator::ToCsv(questions))) {
        std::fprintf(stderr, "cannot write %s\n", out.string().c_str());
        return 1;
    }
    std::printf("%zu questions written to %s\n", questions.size(), out.string().c_str());
    return 0;
}
