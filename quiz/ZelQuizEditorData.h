#pragma once
// The quiz's editor data read from its JSON files: the generator's probability lists, shares,
// bands and curves (data/ZelQuizMatchModeQuizGenerator.json), the two modes' configurations with the
// challenge's score curves (data/Editor/QuizModes.json) and the practice choices asset. Each reader
// reports the first problem naming the file and the field, and then changes nothing.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"

namespace zel::engine {
class JsonReader;
}

namespace zel {

class ZelQuizMatchModeQuizGenerator;
class ZelQuizChallengeModeConfig;
class ZelQuizPracticeModeConfig;

class ZelQuizEditorData {
public:
    // A curve as a list of keys {"time", "value"} with optional "inTangent" and "outTangent".
    static std::optional<engine::AnimationCurve> ReadCurve(engine::JsonReader& owner, std::string_view field);

    static bool ReadGenerator(std::string_view text, const std::string& file, ZelQuizMatchModeQuizGenerator& generator,
                              std::string* error = nullptr);
    // The "challenge" and "practice" objects of the modes file.
    static bool ReadChallengeConfig(std::string_view text, const std::string& file, ZelQuizChallengeModeConfig& config,
                                    std::string* error = nullptr);
    static bool ReadPracticeConfig(std::string_view text, const std::string& file, ZelQuizPracticeModeConfig& config,
                                   std::string* error = nullptr);
};

}  // namespace zel
