#include "globe/ZelTerrainParticleData.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace zel {

namespace {

float ParseNumber(std::string_view piece) {
    // Surrounding blanks and line breaks belong to the layout of the file, not to the number.
    const auto first = piece.find_first_not_of(" \t\r\n");
    piece = piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
    if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
    float value = 0.0f;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (error != std::errc() || end != piece.data() + piece.size()) return 0.0f;
    return value;
}

}  // namespace

std::vector<ZelTerrainParticleEntry> ZelTerrainParticleData::ParsePos(std::string_view text) {
    std::vector<float> numbers;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '[' && text[i] != ']' && text[i] != ',') continue;
        const std::string_view piece = text.substr(start, i - start);
        // Empty pieces (two separators in a row) are skipped, and so are blank ones: a line break
        // between two groups must not shift every later number by one.
        if (piece.find_first_not_of(" \t\r\n") != std::string_view::npos) numbers.push_back(ParseNumber(piece));
        start = i + 1;
    }
    std::vector<ZelTerrainParticleEntry> entries(numbers.size() / 4);
    for (size_t k = 0; k < entries.size(); ++k) {
        entries[k].position = glm::vec3(numbers[4 * k + 2], numbers[4 * k + 1], numbers[4 * k]);
        entries[k].spriteType = numbers[4 * k + 3];
    }
    return entries;
}

std::vector<ZelTerrainParticle> ZelTerrainParticleData::MakeParticles(const std::vector<ZelTerrainParticleEntry>& entries, float earthScale,
                                                                       float particleSize, glm::vec2 sizeVariance, engine::Random& random) {
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    const float low = std::min(sizeVariance.x, sizeVariance.y), high = std::max(sizeVariance.x, sizeVariance.y);
    std::vector<ZelTerrainParticle> particles;
    particles.reserve(entries.size());
    for (const ZelTerrainParticleEntry& e : entries) {
        ZelTerrainParticle p;
        p.position = e.position * earthScale;
        p.startSize = particleSize * (low + (high - low) * unit(random));
        const float r1 = unit(random), r2 = unit(random), r3 = unit(random);
        p.customData = glm::vec4(r1, r2, r3, e.spriteType);
        particles.push_back(p);
    }
    return particles;
}

}  // namespace zel
