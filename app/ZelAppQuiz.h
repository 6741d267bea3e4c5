#pragma once
// The quiz's templates: the quiz manager with its editor data and services, and the challenge and
// practice mode objects (each a mode with its generator and configuration) it makes when it starts.

#include <string>

namespace zel::engine {
class TemplateRegistry;
}

namespace zel::app {

// The quiz's editor data (fields of the templates in Editor/Scenes.json).
struct ZelAppQuizData {
    bool persistent = false;
    // The bank's resource name and the two mode templates' names.
    std::string pureTextCsv;
    std::string challengeModeTemplate = "QuizChallengeMode";
    std::string practiceModeTemplate = "QuizPracticeMode";
    // Files of the packaged folder: the generator's data and the modes' configurations.
    std::string challengeGenerator, challengeConfig, practiceGenerator, practiceConfig;
};

void RegisterQuizTemplates(zel::engine::TemplateRegistry& templates, const ZelAppQuizData& data);

}  // namespace zel::app
