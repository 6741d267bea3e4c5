// Arbitrary bytes as a border point file of the history atlas: read twice to the same regions, every
// point a finite coordinate, and every region of a sensible size made into a region and triangulated
// as the atlas manager does, without a crash.
#include <cmath>
#include <cstdint>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "globe/ZelRegionGeo.h"
#include "globe/ZelRegionTriangulator.h"
#include "history/ZelHistoryAtlasBorderFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zel::fuzz::Quiet();
    const auto text = zel::fuzz::Text(data, size);
    zel::ZelHistoryAtlasBorderFile::Regions regions, again;
    const auto result = zel::ZelHistoryAtlasBorderFile::Parse(text, "fuzz_borders", regions);
    const auto second = zel::ZelHistoryAtlasBorderFile::Parse(text, "fuzz_borders", again);
    if (regions != again || result.colorText != second.colorText || result.problems != second.problems) __builtin_trap();
    std::vector<glm::dvec2> scratch;
    for (const auto& [id, points] : regions) {
        for (const glm::vec2& p : points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::fabs(p.x) > 1000 || std::fabs(p.y) > 1000) __builtin_trap();
        // The grid of interior points grows with the area: the ranges of the globe only.
        if (points.size() > 512) continue;
        bool onGlobe = true;
        for (const glm::vec2& p : points) onGlobe = onGlobe && std::fabs(p.x) <= 90 && std::fabs(p.y) <= 180;
        if (!onGlobe) continue;
        zel::ZelRegionGeo region;
        region.UpdatePointsAndRect(points);
        zel::ZelTriangleList triangles;
        (void)zel::ZelRegionTriangulator::BuildTriangleList(region, 2.9f, scratch, triangles);
    }
    return 0;
}
