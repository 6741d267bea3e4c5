/*
 * Spreads pieces over a rectangle, treating each as an upright box and testing grid points against
 * the boxes already laid down. The caller fills pieces, areaCenter and areaSize, then calls Place,
 * which sorts, derives the crowding radius and runs PlacePieces. Each settled piece joins
 * placedRects_ and placedCentres_, which the searches for later pieces read, so the order shapes
 * the result. The centres come out in PlacedPieces; the pieces themselves are not moved here.
 */
#include "minigames/jigsaw/PiecePlacer.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "minigames/jigsaw/JigsawRandom.h"
#include "minigames/jigsaw/PuzzlePiece.h"

namespace Tessellor {

using namespace zel::engine;

namespace {

Vec2 SizeOf(const PuzzlePiece* p) { return Vec2(p->size.x, p->size.y); }

}  // namespace

bool PiecePlacer::Place(float compactness) {
    // Large pieces go down while there is still room; the stable sort keeps pieces of equal
    // diagonal in the caller's order.
    std::stable_sort(pieces.begin(), pieces.end(), [](const PuzzlePiece* a, const PuzzlePiece* b) {
        return glm::length(a->size) > glm::length(b->size);
    });
    if (areaCenter == Vec2(0)) {
        Log::Warning("Decomposition area is not set, skipping decomposition");
        return false;
    }
    double w2 = 0, h2 = 0;
    for (const PuzzlePiece* p : pieces) {
        w2 += p->size.x;
        h2 += p->size.y;
    }
    // Counting at least one piece keeps an empty list from dividing by zero.
    const double n = std::max<std::size_t>(pieces.size(), 1);
    const double meanW = w2 / n, meanH = h2 / n;
    // A mean size of 3 by 4 with compactness 0.5 gives 5 * 0.5 = 2.5.
    averageDiagonal = static_cast<float>(std::sqrt(meanW * meanW + meanH * meanH)) * compactness;
    PlacePieces();
    return true;
}

void PiecePlacer::PlacePieces() {
    const Rect area{areaCenter.x - areaSize.x * 0.5f, areaCenter.y - areaSize.y * 0.5f, areaSize.x, areaSize.y};
    placedRects_.clear();
    placedCentres_.clear();
    placedRects_.reserve(pieces.size());
    placedCentres_.reserve(pieces.size());
    Random& random = JigsawRandom();
    for (PuzzlePiece* piece : pieces) {
        const Vec2 size = SizeOf(piece);
        Rect found;
        Vec2 centre;
        if (FindPlaceForPiece(size, found, area)) {
            // Jitter comes after the overlap test, so a piece may end slightly over a neighbour or
            // past the border.
            centre = found.Center() + Vec2(random.Range(-naturalness, naturalness), random.Range(-naturalness, naturalness));
        } else {
            Log::Warning("Could not find optimal placement, minimizing overlap instead.");
            centre = FindLessCrowdedPosition(size, area);
        }
        PlacedPieces[piece] = centre;
        // The stored box surrounds the jittered centre, so later pieces are tested against where
        // this one really lies.
        placedRects_.push_back(Rect{centre.x - size.x * 0.5f, centre.y - size.y * 0.5f, size.x, size.y});
        placedCentres_.push_back(centre);
    }
}

bool PiecePlacer::FindPlaceForPiece(Vec2 pieceSize, Rect& found, const Rect& area) const {
    // A zero step would never advance the scan; the negated test also turns away NaN.
    if (!(naturalness > 0.0f)) return false;
    const Vec2 areaMax = area.Max();
    bool any = false;
    float best = std::numeric_limits<float>::max();
    // Grid points are start + k * step (no running sum), so long scans do not drift.
    for (int ky = 0;; ++ky) {
        const float y = area.y + static_cast<float>(ky) * naturalness;
        if (y > areaMax.y - pieceSize.y) break;
        for (int kx = 0;; ++kx) {
            const float x = area.x + static_cast<float>(kx) * naturalness;
            if (x > areaMax.x - pieceSize.x) break;
            const Rect candidate{x, y, pieceSize.x, pieceSize.y};
            // A point on the area's upper or right border counts as outside.
            const Vec2 cmin = candidate.Min(), cmax = candidate.Max();
            const auto inside = [&](Vec2 p) { return p.x >= area.x && p.y >= area.y && p.x < areaMax.x && p.y < areaMax.y; };
            // Drops a box the breaks let through: in an area from 0 to 2, a box 1 wide at x = 1
            // ends at 2, which is not below 2.
            if (!inside(cmin) || !inside(cmax)) continue;
            const float overlap = CalculateOverlap(candidate);
            // Comparing with exact zero works because boxes that merely touch add nothing to the
            // sum.
            if (overlap == 0.0f) {
                found = candidate;
                return true;
            }
            if (overlap < best) {
                best = overlap;
                found = candidate;
                any = true;
            }
        }
    }
    return any;
}

// Grid points are tried as centres here, not as lower corners, so the piece may stick out of the
// area.
Vec2 PiecePlacer::FindLessCrowdedPosition(Vec2 pieceSize, const Rect& area) const {
    Vec2 best = area.Center();
    if (!(naturalness > 0.0f)) return best;
    float bestScore = std::numeric_limits<float>::max();
    const Vec2 areaMax = area.Max();
    for (int kx = 0;; ++kx) {
        const float x = area.x + static_cast<float>(kx) * naturalness;
        if (x > areaMax.x) break;
        for (int ky = 0;; ++ky) {
            const float y = area.y + static_cast<float>(ky) * naturalness;
            if (y > areaMax.y) break;
            const float score = CalculatePlacementScore(Vec2(x, y), pieceSize);
            if (score < bestScore) {
                bestScore = score;
                best = Vec2(x, y);
            }
        }
    }
    return best;
}

float PiecePlacer::CalculateOverlap(const Rect& rect) const {
    float sum = 0.0f;
    const Vec2 rmin = rect.Min(), rmax = rect.Max();
    for (const Rect& placed : placedRects_) {
        const float w = std::min(rmax.x, placed.x + placed.width) - std::max(rmin.x, placed.x);
        if (w <= 0.0f) continue;
        const float h = std::min(rmax.y, placed.y + placed.height) - std::max(rmin.y, placed.y);
        if (h <= 0.0f) continue;
        sum += w * h;
    }
    return sum;
}

// Adds how far each placed centre intrudes into the crowding radius, plus a mild pull to the
// middle. With radius 2.5, one centre 1.5 away and the area's centre 3 away, the score is 1.0 +
// 0.3 = 1.3.
float PiecePlacer::CalculatePlacementScore(Vec2 position, Vec2) const {
    float score = 0.0f;
    for (const Vec2& c : placedCentres_) score += std::max(0.0f, averageDiagonal - glm::distance(position, c));
    return score + 0.1f * glm::distance(position, areaCenter);
}

}  // namespace Tessellor
