/*
 * Registers templates for the quiz manager and its challenge and practice modes. Building a mode
 * reads its generator and configuration files from the packaged folder, then adds the mode with
 * pointers to both. The manager receives the names under which the two mode templates were
 * registered, so that it can make them. A file that cannot be read or parsed is logged as an error
 * and the object is still built.
 */
#include "app/ZelAppQuiz.h"

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "quiz/ZelQuizChallengeMode.h"
#include "quiz/ZelQuizEditorData.h"
#include "quiz/ZelQuizManager.h"
#include "quiz/ZelQuizMatchModeQuizGenerator.h"
#include "quiz/ZelQuizPracticeMode.h"

using namespace zel::engine;

namespace zel::app {

namespace {

// A packaged file's text, or none with one error line naming it.
std::optional<std::string> Packaged(const std::string& relative) {
    // An empty name means that no file was set, which gives none without an error line; a name
    // that cannot be read does log one.
    if (relative.empty()) return std::nullopt;
    const std::filesystem::path file = Engine::Get().Config().packagedPath / relative;
    std::optional<std::string> text = files::ReadAll(file);
    if (!text) Log::Error("[Quiz] cannot read '" + file.string() + "'");
    return text;
}

// Joins reading and parsing: the reader gets the text, the name for its messages, the object to
// fill and a place for the reason. Without a text the target keeps its defaults, and a failed
// parse is logged rather than passed on to the caller.
template <class Reader, class Target>
void Read(const std::string& relative, Reader read, Target& target) {
    std::optional<std::string> text = Packaged(relative);
    if (!text) return;
    std::string why;
    if (!read(*text, relative, target, &why)) Log::Error("[Quiz] " + why);
}

// The file is read while the component is being set up, so each build of a mode reads it anew.
ZelQuizMatchModeQuizGenerator* AddGenerator(GameObject& o, const std::string& file) {
    return o.AddComponentWith<ZelQuizMatchModeQuizGenerator>(
        [&](ZelQuizMatchModeQuizGenerator& g) { Read(file, &ZelQuizEditorData::ReadGenerator, g); });
}

}  // namespace

// Works on a copy, which the builders below capture by value, so the caller may pass a temporary.
// An empty template name is replaced by the default from a fresh ZelAppQuizData, because a
// positional initialiser with an empty string overrides the member's own default.
void RegisterQuizTemplates(TemplateRegistry& templates, const ZelAppQuizData& given) {
    ZelAppQuizData data = given;
    if (data.challengeModeTemplate.empty()) data.challengeModeTemplate = ZelAppQuizData().challengeModeTemplate;
    if (data.practiceModeTemplate.empty()) data.practiceModeTemplate = ZelAppQuizData().practiceModeTemplate;
    // Generator and configuration come first, since the mode is given pointers to both. All three
    // sit on one object and so share its lifetime.
    templates.Register(data.challengeModeTemplate, [data](GameObject& o) {
        ZelQuizMatchModeQuizGenerator* generator = AddGenerator(o, data.challengeGenerator);
        auto* config = o.AddComponentWith<ZelQuizChallengeModeConfig>(
            [&](ZelQuizChallengeModeConfig& c) { Read(data.challengeConfig, &ZelQuizEditorData::ReadChallengeConfig, c); });
        o.AddComponentWith<ZelQuizChallengeMode>([&](ZelQuizChallengeMode& m) {
            m.generator = generator;
            m.config = config;
        });
    });
    templates.Register(data.practiceModeTemplate, [data](GameObject& o) {
        ZelQuizMatchModeQuizGenerator* generator = AddGenerator(o, data.practiceGenerator);
        auto* config = o.AddComponentWith<ZelQuizPracticeModeConfig>(
            [&](ZelQuizPracticeModeConfig& c) { Read(data.practiceConfig, &ZelQuizEditorData::ReadPracticeConfig, c); });
        o.AddComponentWith<ZelQuizPracticeMode>([&](ZelQuizPracticeMode& m) {
            m.generator = generator;
            m.config = config;
        });
    });
    // Uses the names after the defaults were filled in; the names as given could be empty and
    // would then match no registered template.
    templates.Register("QuizManager", ObjectTemplate{[data](GameObject& o) {
                                                         o.AddComponentWith<ZelQuizManager>([&](ZelQuizManager& m) {
                                                             m.persistentDuringSceneChange = data.persistent;
                                                             m.pureTextCsv = data.pureTextCsv;
                                                             m.challengeModeTemplate = data.challengeModeTemplate;
                                                             m.practiceModeTemplate = data.practiceModeTemplate;
                                                             m.services = ZelQuizServices::FromEngagement();
                                                         });
                                                     },
                                                     [] { return ZelQuizManager::Instance != nullptr; }});
}

}  // namespace zel::app
