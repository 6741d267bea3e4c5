#include "tools/generator/TurnTableThumbnails.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Files.h"

namespace zel::tools {

namespace {

using engine::Vec3;

// The view of the turntable's first frame: turned a little about the vertical and looked at from
// a little above, the camera along +z (left-handed, y up).
constexpr float kYawDegrees = 30.0f;
constexpr float kPitchDegrees = 22.0f;
// Pixels per picture pixel along each side, averaged down for smooth edges.
constexpr int kSamples = 3;

Vec3 ToView(Vec3 p) {
    const float yaw = kYawDegrees * engine::math::kDeg2Rad;
    const float pitch = kPitchDegrees * engine::math::kDeg2Rad;
    // Turn the model about y, then tip its top toward the viewer (who stands at -z), so the back
    // rises on the picture as seen from above.
    const Vec3 turned(p.x * std::cos(yaw) + p.z * std::sin(yaw), p.y, -p.x * std::sin(yaw) + p.z * std::cos(yaw));
    return {turned.x, turned.y * std::cos(pitch) + turned.z * std::sin(pitch), -turned.y * std::sin(pitch) + turned.z * std::cos(pitch)};
}

uint8_t Byte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

std::string TurnTableThumbnails::FileName(const std::string& modelName) { return "turntable_" + modelName + ".png"; }

Canvas TurnTableThumbnails::Draw(const ZelTurnTableModel& model) {
    const ZelTurnTableModelMesh mesh = ZelTurnTableModels::BuildMesh(model);
    const int w = kWidth * kSamples, h = kHeight * kSamples;
    // A soft field, lighter toward the top.
    std::vector<Rgba> big(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const float t = static_cast<float>(y) / static_cast<float>(h);
        const Rgba field{Byte(0.93f - 0.10f * t), Byte(0.95f - 0.08f * t), Byte(0.98f - 0.05f * t), 255};
        std::fill(big.begin() + static_cast<std::ptrdiff_t>(y) * w, big.begin() + static_cast<std::ptrdiff_t>(y + 1) * w, field);
    }
    std::vector<Vec3> view(mesh.vertices.size());
    Vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (std::size_t i = 0; i < view.size(); ++i) {
        view[i] = ToView(mesh.vertices[i]);
        lo = glm::min(lo, view[i]);
        hi = glm::max(hi, view[i]);
    }
    if (!view.empty()) {
        // Fitted inside a margin of an eighth on every side, centred.
        const float scale = std::min(w * 0.75f / std::max(hi.x - lo.x, 1e-6f), h * 0.75f / std::max(hi.y - lo.y, 1e-6f));
        const float ox = w * 0.5f - (lo.x + hi.x) * 0.5f * scale, oy = h * 0.5f + (lo.y + hi.y) * 0.5f * scale;
        auto screen = [&](Vec3 v) { return Vec3(ox + v.x * scale, oy - v.y * scale, v.z); };
        std::vector<float> depth(big.size(), std::numeric_limits<float>::max());
        for (std::size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
            const Vec3 a = screen(view[mesh.triangles[t]]), b = screen(view[mesh.triangles[t + 1]]), c = screen(view[mesh.triangles[t + 2]]);
            // Clockwise seen from outside is clockwise on the screen too, whose y runs down: the
            // signed area is then positive, and faces turned away are culled.
            const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            if (area <= 0) continue;
            const engine::Color& col = mesh.colors[mesh.triangles[t]];
            const Rgba colour{Byte(col.r), Byte(col.g), Byte(col.b), 255};
            const int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
            const int x1 = std::min(w - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
            const int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
            const int y1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
            for (int y = y0; y <= y1; ++y) {
                for (int x = x0; x <= x1; ++x) {
                    const float px = x + 0.5f, py = y + 0.5f;
                    const float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
                    const float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
                    const float wc = 1.0f - wa - wb;
                    if (wa < 0 || wb < 0 || wc < 0) continue;
                    const float z = wa * a.z + wb * b.z + wc * c.z;
                    float& d = depth[static_cast<size_t>(y) * w + x];
                    if (z >= d) continue;
                    d = z;
                    big[static_cast<size_t>(y) * w + x] = colour;
                }
            }
        }
    }
    Canvas canvas(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            int r = 0, g = 0, b = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const Rgba& p = big[static_cast<size_t>(y * kSamples + sy) * w + (x * kSamples + sx)];
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            }
            constexpr int n = kSamples * kSamples;
            canvas.At(x, y) = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
        }
    }
    return canvas;
}

bool TurnTableThumbnails::Run(const std::filesystem::path& modelsFile, const std::filesystem::path& outFolder, std::string* error) {
    const auto text = engine::files::ReadAll(modelsFile);
    if (!text) return (*error = "cannot read " + modelsFile.string(), false);
    std::vector<std::string> problems;
    const auto models = ZelTurnTableModels::Read(*text, &problems);
    if (!problems.empty()) return (*error = problems.front(), false);
    std::error_code ec;
    std::filesystem::create_directories(outFolder, ec);
    if (ec) return (*error = "cannot make " + outFolder.string() + ": " + ec.message(), false);
    for (const ZelTurnTableModel& model : models)
        if (!WritePng(outFolder / FileName(model.name), Draw(model), error)) return false;
    return true;
}

}  // namespace zel::tools
