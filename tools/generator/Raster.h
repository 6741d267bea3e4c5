/*
 * Defines the canvas that the generator draws on, with its polygon fill, and declares the PNG and
 * JPEG functions that load and store it. Pixels lie in one vector, row after row from the top, and
 * the fills and file functions depend on that layout. The polygon fill is a template so that a
 * caller can shade each covered pixel by its position; the plain colour version passes it a small
 * lambda.
 */
#pragma once
// Small picture helpers of the sample-data generator: RGBA canvases, even-odd polygon fill, PNG and
// JPEG files.

#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace zel::tools {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

struct Canvas {
    Canvas() = default;
    Canvas(int w, int h, Rgba fill = {0, 0, 0, 0}) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

    // There is no range check: x must be in [0, width) and y in [0, height). On a canvas 10 wide,
    // (3, 2) is element 23.
    Rgba& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Rgba& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    // Fills the union of the polygons by the even-odd rule, sampling each pixel at its centre.
    // Points are canvas pixel coordinates (x right, y down).
    template <typename Fn>
    void FillEvenOdd(const std::vector<std::vector<glm::dvec2>>& polygons, Fn&& shade);
    void FillEvenOdd(const std::vector<std::vector<glm::dvec2>>& polygons, Rgba colour) {
        FillEvenOdd(polygons, [colour](Rgba& p, int, int) { p = colour; });
    }
    void FillCircle(double cx, double cy, double radius, Rgba colour);
    void FillRect(int x0, int y0, int x1, int y1, Rgba colour);

    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;
};

bool WritePng(const std::filesystem::path& path, const Canvas& canvas, std::string* error);
// Any PNG, as RGBA.
bool ReadPng(const std::filesystem::path& path, Canvas& canvas, std::string* error);
bool WriteJpeg(const std::filesystem::path& path, const Canvas& canvas, int quality, std::string* error);
bool ReadJpeg(const std::filesystem::path& path, Canvas& canvas, std::string* error);

template <typename Fn>
void Canvas::FillEvenOdd(const std::vector<std::vector<glm::dvec2>>& polygons, Fn&& shade) {
    // Crossings of all polygons share one list per row, so a ring inside another cuts a hole.
    std::vector<double> crossings;
    for (int y = 0; y < height; ++y) {
        const double sy = y + 0.5;
        crossings.clear();
        for (const auto& poly : polygons) {
            const size_t n = poly.size();
            for (size_t i = 0, j = n - 1; i < n; j = i++) {
                const glm::dvec2 a = poly[i];
                const glm::dvec2 b = poly[j];
                // The half-open test counts a corner lying on the sample line once, and skips
                // level edges, so the division below is never by zero.
                if ((a.y <= sy && sy < b.y) || (b.y <= sy && sy < a.y)) {
                    crossings.push_back(a.x + (sy - a.y) * (b.x - a.x) / (b.y - a.y));
                }
            }
        }
        std::sort(crossings.begin(), crossings.end());
        for (size_t k = 0; k + 1 < crossings.size(); k += 2) {
            // The first pixel whose centre is at or right of the crossing. Crossings 2.3 and 5.6
            // give 2 and 6, so columns 2 to 5 are shaded.
            int x0 = static_cast<int>(std::ceil(crossings[k] - 0.5));
            int x1 = static_cast<int>(std::ceil(crossings[k + 1] - 0.5));
            x0 = std::max(x0, 0);
            x1 = std::min(x1, width);
            for (int x = x0; x < x1; ++x) {
                shade(At(x, y), x, y);
            }
        }
    }
}

}  // namespace zel::tools
