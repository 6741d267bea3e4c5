#pragma once
// Packs pieces into one dealing area: each piece, largest first, goes to the first spot of a grid
// scan where it overlaps no piece already placed (else to the spot of least overlap, else to the
// least crowded point), slightly jittered.

#include <map>
#include <vector>

#include "engine/core/Math.h"

namespace Tessellor {

class PuzzlePiece;

class PiecePlacer {
public:
    struct Rect {
        float x = 0, y = 0, width = 0, height = 0;
        zel::engine::Vec2 Min() const { return {x, y}; }
        zel::engine::Vec2 Max() const { return {x + width, y + height}; }
        zel::engine::Vec2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    };

    zel::engine::Vec2 areaCenter{0}, areaSize{0};
    std::vector<PuzzlePiece*> pieces;
    // Grid step of the search and largest random jitter.
    float naturalness = 0.05f;
    // Crowding radius, set by Place.
    float averageDiagonal = 0.0f;
    // The centre given to each piece.
    std::map<PuzzlePiece*, zel::engine::Vec2> PlacedPieces;

    // False (with a warning) when the area is not set (its centre is the origin).
    bool Place(float compactness);
    void PlacePieces();
    // The first zero-overlap candidate, else the one of least overlap (the earliest on ties);
    // false when no candidate fits inside the area.
    bool FindPlaceForPiece(zel::engine::Vec2 pieceSize, Rect& found, const Rect& area) const;
    zel::engine::Vec2 FindLessCrowdedPosition(zel::engine::Vec2 pieceSize, const Rect& area) const;
    // Sum of the areas of intersection with the pieces placed so far.
    float CalculateOverlap(const Rect& rect) const;
    float CalculatePlacementScore(zel::engine::Vec2 position, zel::engine::Vec2 size) const;

private:
    // The placed pieces' rectangles in placing order (what the overlap sums walk).
    std::vector<Rect> placedRects_;
    std::vector<zel::engine::Vec2> placedCentres_;
};

}  // namespace Tessellor
