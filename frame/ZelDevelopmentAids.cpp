/*
 * Feeds coloured points to a particle system, turns bracketed number texts into vectors and
 * carries a few small scene components. New points are stored and flagged, and the next frame
 * hands them over. Positions and normals share one parser and differ only in their brackets and
 * target lists.
 */
#include "frame/ZelDevelopmentAids.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "frame/ZelSignals.h"

namespace zel {

using namespace engine;

namespace {

// Clamped to 0..1, to 0..255 rounded half to even, back as a float channel.
float To8Bit(float channel) {
    // A channel of 0.5 scales to 127.5, which rounds to the even 128 and comes back as about
    // 0.502.
    const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
    return static_cast<float>(std::nearbyint(scaled)) / 255.0f;
}

// Splits at any of `separators`, dropping empty pieces.
std::vector<std::string_view> Split(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = text.find_first_of(separators, start);
        const std::size_t stop = end == std::string_view::npos ? text.size() : end;
        // Neighbouring separators leave nothing between them: "[1,2,3][4,5,6]" split at "[]" gives
        // "1,2,3" and "4,5,6". The pieces are views into the text, which must outlive them.
        if (stop > start) pieces.push_back(text.substr(start, stop - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return pieces;
}

float ParseFloatOrZero(std::string_view piece) {
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.front()))) piece.remove_prefix(1);
    while (!piece.empty() && std::isspace(static_cast<unsigned char>(piece.back()))) piece.remove_suffix(1);
    // from_chars accepts a leading minus but no plus, so a plus is taken off first.
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    float value = 0;
    auto [ptr, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be used up: "1.5" gives 1.5, while "1.5x" and a number out of range
    // give 0.
    if (ec != std::errc() || ptr != piece.data() + piece.size()) return 0.0f;
    return value;
}

void ParseTriples(std::string_view text, std::string_view outer, std::vector<float>& values, std::vector<Vec3>& vectors) {
    values.clear();
    vectors.clear();
    for (std::string_view group : Split(text, outer))
        for (std::string_view piece : Split(group, ","))
            values.push_back(ParseFloatOrZero(piece));
    // Triples are counted off from one flat run of values, whatever group each came from. Seven
    // values make two vectors; the seventh stays only in the value list.
    vectors.assign(values.size() / 3, Vec3(0));
    for (std::size_t i = 0; i < vectors.size() * 3; ++i) vectors[i / 3][static_cast<int>(i % 3)] = values[i];
}

}  // namespace

void PointCloud::SetPoints(const std::vector<Vec3>& positions, const std::vector<Color>& colors) {
    cloud.assign(positions.size(), Particle{});
    for (std::size_t i = 0; i < positions.size(); ++i) {
        cloud[i].position = positions[i];
        cloud[i].startSize = 0.1f;
        const Color c = i < colors.size() ? colors[i] : Color{1, 1, 1, 1};
        cloud[i].startColor = Color{To8Bit(c.r), To8Bit(c.g), To8Bit(c.b), To8Bit(c.a)};
    }
    bPointsUpdated = true;
}

void PointCloud::OnFrame() {
    if (!bPointsUpdated) return;
    if (auto* system = GetGameObject().GetComponent<ParticleSystem>()) system->SetParticles(cloud);
    // The flag is cleared even when the object has no particle system, so one added later gets
    // these points only after another SetPoints.
    bPointsUpdated = false;
}

void SamplingPointsList::GetPosFromFile() {
    Log::Info("Parse Text...");
    // The two members hold the text itself, not a path to it.
    ParsePos(PositionFile);
    ParseNM(NormalFile);
}

void SamplingPointsList::ParsePos(std::string_view text) { ParseTriples(text, "[]", floatValPOS, Positions); }

void SamplingPointsList::ParseNM(std::string_view text) { ParseTriples(text, "()", floatValNM, Normals); }

void RokGetTargetFPS::OnStarted() {
    if (ui::Text* text = myText.Get()) text->SetText("TargetFPS: " + std::to_string(Application::TargetFrameRate()));
}

void ZelDebugUnloadUnusdAssetsButton::UnloadUnusedAssets() { Signals::Get<RequestUnloadUnusedAssetsSignal>().Dispatch(); }

void ZelAndroidRequestPermissionManager::OnCreated() {
    // Base set-up runs only after a successful claim; OnDestroyed undoes the two in reverse order,
    // and only for the object Instance points to.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
}

void ZelAndroidRequestPermissionManager::OnDestroyed() {
    if (Instance != this) return;
    ZelManagerBase::OnDestroyed();
    ReleaseSingleton(this);
}

}  // namespace zel
