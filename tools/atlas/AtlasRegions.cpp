/*
 * Turns a grid of owner numbers into hole-free pieces with simplified outlines and a list of
 * neighbouring owners. Build merges small patches, splits the rest until no piece has a hole, and
 * numbers the pieces in a second grid that Labels reads and Tracer walks. Each traced ring is cut
 * into arcs at its junctions, and the arcs are simplified the same way from both sides, so that
 * neighbours keep a common border. Rings that ProblemOfOutline rejects are rebuilt with finer
 * arcs, together with the rings that share those arcs, until all pass or nothing finer is left.
 */
#include "tools/atlas/AtlasRegions.h"

#include <glm/common.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>

namespace zel::tools {

namespace {

// Directions: east, north, west, south.
constexpr int kStep[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
// The cell left and right of the border walked from a corner in a direction (corner (i, j) is
// the south-west corner of cell (i, j)).
constexpr int kLeftCell[4][2] = {{0, 0}, {-1, 0}, {-1, -1}, {0, -1}};
// Walking east from corner (5, 7), for example, has cell (5, 7) on the left and cell (5, 6) on the
// right.
constexpr int kRightCell[4][2] = {{0, -1}, {0, 0}, {-1, 0}, {-1, -1}};
// Outline points are integers in tenths of a cell, so corner 7 becomes 70. This leaves room to
// place points between corners without leaving integer arithmetic.
constexpr int kTenths = 10;

// Packs a point into one integer, x in the upper half and y in the lower. The unsigned cast keeps
// a negative y from spreading its sign bits over x.
std::int64_t Key(glm::ivec2 p) { return (static_cast<std::int64_t>(p.x) << 32) ^ static_cast<std::uint32_t>(p.y); }
// A fixed order of points, by x and then y. It decides from which end an arc or an edge is
// processed, so the result does not depend on the ring it was reached from.
bool Less(glm::ivec2 a, glm::ivec2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

// Read access to a grid of piece numbers with the border tests built on it. It holds a reference,
// so the vector must outlive it.
class Labels {
public:
    Labels(const std::vector<int>& cells, int width, int height) : cells_(cells), width_(width), height_(height) {}
    // Outside the grid the value is -1, which differs from nobody (0) and from the piece numbers
    // (1 and up). The grid's edge is therefore a border like any other, and the first and last
    // columns do not join.
    int At(int c, int r) const { return (c < 0 || r < 0 || c >= width_ || r >= height_) ? -1 : cells_[static_cast<size_t>(r) * width_ + c]; }
    // The test is directed: the piece must lie on the left. A side between two pieces is thus a
    // border for one of them in one direction and for the other in the opposite one, which makes
    // outer borders run counter-clockwise.
    bool IsBorder(int i, int j, int d, int piece) const {
        return At(i + kLeftCell[d][0], j + kLeftCell[d][1]) == piece && At(i + kRightCell[d][0], j + kRightCell[d][1]) != piece;
    }
    // Three pieces (the outside and nobody count) meet at the corner, or one touches itself there.
    bool IsJunction(int i, int j) const {
        const int ne = At(i, j), nw = At(i - 1, j), sw = At(i - 1, j - 1), se = At(i, j - 1);
        int distinct[4] = {ne, 0, 0, 0};
        int n = 1;
        for (int v : {nw, sw, se}) {
            bool seen = false;
            for (int k = 0; k < n; ++k) seen = seen || distinct[k] == v;
            if (!seen) distinct[n++] = v;
        }
        if (n >= 3) return true;
        // With two values left, only the checkerboard pattern counts, where equal cells face each
        // other across the corner. A straight border or a plain turn also has two values but fails
        // this test.
        return n == 2 && ne == sw && nw == se;
    }

private:
    const std::vector<int>& cells_;
    int width_, height_;
};

}  // namespace

// Patches are 4-connected cells of equal value; cells with 0 belong to none. As the scan for
// starting cells runs upwards, the patches themselves come ordered by their lowest cell.
std::vector<std::vector<int>> AtlasRegions::Patches(const std::vector<int>& values, int width, int height) {
    // Numbers the patches by flood fill, then hands out the cells in one pass over the grid, so each
    // patch's cells come in ascending order without a sort.
    std::vector<int> patchOf(values.size(), -1);
    std::vector<int> sizes;
    std::vector<int> stack;
    for (size_t start = 0; start < values.size(); ++start) {
        if (patchOf[start] >= 0 || values[start] == 0) continue;
        const int value = values[start];
        const int id = static_cast<int>(sizes.size());
        int size = 0;
        stack.assign(1, static_cast<int>(start));
        // A cell is marked when it is pushed, not when it is popped, so it cannot enter the stack
        // twice and be counted twice.
        patchOf[start] = id;
        while (!stack.empty()) {
            const int cell = stack.back();
            stack.pop_back();
            ++size;
            const int c = cell % width, r = cell / width;
            const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
            for (const auto& n : next) {
                // Neighbours stop at the grid's edges. Without the column check, the index of a
                // cell past the last column would fall on the next row.
                if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
                const size_t idx = static_cast<size_t>(n[1]) * width + n[0];
                if (patchOf[idx] < 0 && values[idx] == value) {
                    patchOf[idx] = id;
                    stack.push_back(static_cast<int>(idx));
                }
            }
        }
        sizes.push_back(size);
    }
    std::vector<std::vector<int>> patches(sizes.size());
    for (size_t p = 0; p < sizes.size(); ++p) patches[p].reserve(static_cast<size_t>(sizes[p]));
    for (size_t cell = 0; cell < values.size(); ++cell)
        if (patchOf[cell] >= 0) patches[static_cast<size_t>(patchOf[cell])].push_back(static_cast<int>(cell));
    return patches;
}

namespace {

std::vector<std::vector<int>> Patches(const std::vector<int>& values, int width, int height) { return AtlasRegions::Patches(values, width, height); }

// Gives each patch below minCells to the neighbour it shares the most cell sides with. The list of
// patches is made once, but owners changes during the loop, so a later patch already sees the new
// owners of earlier ones.
void MergeSmallPatches(std::vector<int>& owners, int width, int height, int minCells) {
    for (const auto& patch : Patches(owners, width, height)) {
        if (static_cast<int>(patch.size()) >= minCells) continue;
        const int self = owners[static_cast<size_t>(patch[0])];
        std::map<int, int> shared;
        for (int cell : patch) {
            const int c = cell % width, r = cell / width;
            const int next[4][2] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
            for (const auto& n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= width || n[1] >= height) continue;
                const int o = owners[static_cast<size_t>(n[1]) * width + n[0]];
                // Sides are counted, not cells: one cell that meets the same owner on two sides
                // adds 2.
                if (o != 0 && o != self) ++shared[o];
            }
        }
        // A patch with no other owner beside it keeps best at 0 and is erased. On equal counts the
        // smallest owner value wins, because the map is ordered and the comparison is strict.
        int best = 0, bestCount = 0;
        for (const auto& [o, count] : shared)
            if (count > bestCount) best = o, bestCount = count;
        for (int cell : patch) owners[static_cast<size_t>(cell)] = best;
    }
}

// Splits a patch into pieces without holes (a hole: cells of the patch's box, 8-connected, that do
// not reach the box's outside), cutting along the row where a hole begins.
void SplitHoles(std::vector<int> patch, int width, std::vector<std::vector<int>>& out) {
    // A piece may have several holes and one cut opens only some, so the parts go back on the list
    // until each is free of holes. Every cut leaves cells on both sides, so the parts shrink and
    // the loop ends.
    std::vector<std::vector<int>> work;
    work.push_back(std::move(patch));
    while (!work.empty()) {
        std::vector<int> cells = std::move(work.back());
        work.pop_back();
        int c0 = width, c1 = -1, r0 = 1 << 30, r1 = -1;
        for (int cell : cells) {
            c0 = std::min(c0, cell % width), c1 = std::max(c1, cell % width);
            r0 = std::min(r0, cell / width), r1 = std::max(r1, cell / width);
        }
        // One empty cell of margin on every side joins all of the outside together, so a single
        // flood reaches it.
        const int w = c1 - c0 + 3, h = r1 - r0 + 3;
        auto local = [&](int cell) { return static_cast<size_t>(cell / width - r0 + 1) * w + (cell % width - c0 + 1); };
        std::vector<char> grid(static_cast<size_t>(w) * h, 0);  // 1 inside, 2 outside reached
        for (int cell : cells) grid[local(cell)] = 1;
        // The flood starts in the margin's corner, which cannot be part of the patch. It also
        // steps diagonally, so a gap that meets the outside only across a corner is reached and
        // does not count as a hole.
        std::vector<int> stack{0};
        grid[0] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            const int x = at % w, y = at / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const size_t n = static_cast<size_t>(ny) * w + nx;
                    if (grid[n] == 0) {
                        grid[n] = 2;
                        stack.push_back(static_cast<int>(n));
                    }
                }
        }
        int holeRow = -1;
        for (int y = 0; y < h && holeRow < 0; ++y)
            for (int x = 0; x < w; ++x)
                if (grid[static_cast<size_t>(y) * w + x] == 0) {
                    // Undoes the margin and the box's offset: local row 3 in a box with r0 = 10 is
                    // grid row 12.
                    holeRow = y - 1 + r0;
                    break;
                }
        if (holeRow < 0) {
            out.push_back(std::move(cells));
            continue;
        }
        // The rows below the hole and the rest, each in its 4-connected parts.
        for (int part = 0; part < 2; ++part) {
            std::vector<int> values(static_cast<size_t>(w) * h, 0);
            bool any = false;
            // Part 0 takes the rows before holeRow, part 1 that row and those after it. The hole's
            // first row then lies on the edge of part 1, where it is open to the outside.
            for (int cell : cells)
                if ((cell / width < holeRow) == (part == 0)) values[local(cell)] = 1, any = true;
            if (!any) continue;
            for (const auto& p : Patches(values, w, h)) {
                std::vector<int> global;
                global.reserve(p.size());
                // Back from box coordinates to grid cells, the reverse of `local`.
                for (int l : p) global.push_back((l / w - 1 + r0) * width + (l % w - 1 + c0));
                // Build orders pieces by their first cell and reports errors by it, so the first
                // cell has to be the lowest.
                std::sort(global.begin(), global.end());
                work.push_back(std::move(global));
            }
        }
    }
}

// Walks piece borders along cell sides. The marks cover the whole grid and persist between calls
// of Trace, so each piece can be traced once per Tracer; two bits per side keep the walks of the
// two adjoining pieces apart.
class Tracer {
public:
    Tracer(const Labels& labels, int width, int height)
        : labels_(labels), width_(width), height_(height), horizontal_(static_cast<size_t>(width) * (height + 1), 0),
          vertical_(static_cast<size_t>(width + 1) * height, 0) {}

    // The piece's border as corners one cell apart, counter-clockwise; a corner where the piece
    // touches itself comes twice.
    bool Trace(const std::vector<int>& cells, int piece, std::vector<glm::ivec2>& ring, std::string* error) {
        // A piece that touches itself at a corner gives several loops, because Walk turns left
        // there and closes early. They are joined into one ring below.
        std::vector<std::vector<glm::ivec2>> loops;
        for (int cell : cells) {
            const int c = cell % width_, r = cell / width_;
            // Each side of the cell that is a border starts a loop unless walked already.
            const int starts[4][3] = {{c, r, 0}, {c + 1, r, 1}, {c + 1, r + 1, 2}, {c, r + 1, 3}};
            for (const auto& s : starts) {
                if (!labels_.IsBorder(s[0], s[1], s[2], piece) || Walked(s[0], s[1], s[2])) continue;
                loops.emplace_back();
                Walk(s[0], s[1], s[2], piece, loops.back());
            }
        }
        if (loops.empty()) {
            if (error) *error = "a piece without a border";
            return false;
        }
        ring = std::move(loops[0]);
        std::vector<std::vector<glm::ivec2>> rest(std::make_move_iterator(loops.begin() + 1), std::make_move_iterator(loops.end()));
        while (!rest.empty()) {
            // Rebuilt after every splice, since inserting a loop shifts the positions. For a
            // corner that comes twice, emplace keeps the first position.
            std::unordered_map<std::int64_t, size_t> at;
            for (size_t k = 0; k < ring.size(); ++k) at.emplace(Key(ring[k]), k);
            bool spliced = false;
            for (size_t l = 0; l < rest.size() && !spliced; ++l) {
                const auto& loop = rest[l];
                for (size_t m = 0; m < loop.size(); ++m) {
                    auto found = at.find(Key(loop[m]));
                    if (found == at.end()) continue;
                    std::vector<glm::ivec2> insert;
                    // The loop is turned to start after the common corner and end on it. Ring A B
                    // C and loop B X Y, which meet at B, become A B X Y B C.
                    for (size_t t = 1; t <= loop.size(); ++t) insert.push_back(loop[(m + t) % loop.size()]);
                    ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(found->second) + 1, insert.begin(), insert.end());
                    rest.erase(rest.begin() + static_cast<std::ptrdiff_t>(l));
                    spliced = true;
                    break;
                }
            }
            // No remaining loop shares a corner with the ring, so the piece encloses a separate
            // hole. SplitHoles has to run before tracing to rule this out.
            if (!spliced) {
                if (error) *error = "a piece with a border loop that touches no other (a hole)";
                return false;
            }
        }
        return true;
    }

private:
    // Maps a directed step to the side it runs along. West from corner (5, 2) and east from corner
    // (4, 2) are the same side, so both give the entry for column 4 of corner row 2.
    std::uint8_t& Mark(int i, int j, int d) {
        switch (d) {
            case 0: return horizontal_[static_cast<size_t>(j) * width_ + i];
            case 2: return horizontal_[static_cast<size_t>(j) * width_ + (i - 1)];
            case 1: return vertical_[static_cast<size_t>(j) * (width_ + 1) + i];
            default: return vertical_[static_cast<size_t>(j - 1) * (width_ + 1) + i];
        }
    }
    // Each border is walked once per side: bit 1 for the walk east or north, 2 for west or south.
    static std::uint8_t Bit(int d) { return d < 2 ? 1 : 2; }
    bool Walked(int i, int j, int d) { return (Mark(i, j, d) & Bit(d)) != 0; }

    // The first step must be a border of the piece. The walk ends only when corner and direction
    // both match the start, as a corner alone may be passed twice.
    void Walk(int i0, int j0, int d0, int piece, std::vector<glm::ivec2>& loop) {
        int i = i0, j = j0, d = d0;
        do {
            loop.emplace_back(i, j);
            Mark(i, j, d) |= Bit(d);
            i += kStep[d][0];
            j += kStep[d][1];
            // Keep the piece on the left, turning left first: at a corner where the piece touches
            // itself this closes the loop around the cell just passed.
            for (int turn : {1, 0, 3}) {
                // Turn 1 is left, 0 straight on and 3 right, counted in quarter turns. Going back
                // is not tried, since the piece would then lie on the other side.
                const int nd = (d + turn) % 4;
                if (labels_.IsBorder(i, j, nd, piece)) {
                    d = nd;
                    break;
                }
            }
        } while (!(i == i0 && j == j0 && d == d0));
    }

    const Labels& labels_;
    int width_, height_;
    std::vector<std::uint8_t> horizontal_, vertical_;
};

// The nearest point is clamped to the segment's ends. When both ends coincide, as in the first
// step on a closed arc, this is the plain distance to that point.
double DistanceToSegment(glm::dvec2 p, glm::dvec2 a, glm::dvec2 b) {
    const glm::dvec2 ab = b - a;
    const double len2 = ab.x * ab.x + ab.y * ab.y;
    double t = len2 > 0 ? ((p - a).x * ab.x + (p - a).y * ab.y) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    const glm::dvec2 q = a + ab * t - p;
    return std::sqrt(q.x * q.x + q.y * q.y);
}

// Marks the points to keep between first and last; the caller marks the two ends itself. Points
// and tolerance must be in the same unit.
void DouglasPeucker(const std::vector<glm::ivec2>& points, size_t first, size_t last, double tolerance, std::vector<char>& keep) {
    if (last <= first + 1) return;
    double worst = -1.0;
    size_t at = first;
    for (size_t k = first + 1; k < last; ++k) {
        const double d = DistanceToSegment(points[k], points[first], points[last]);
        // Of equally distant points the first one wins, so the outcome depends on the walking
        // direction. SimplifyArc therefore fixes the direction beforehand.
        if (d > worst) worst = d, at = k;
    }
    if (worst <= tolerance) return;
    keep[at] = 1;
    DouglasPeucker(points, first, at, tolerance, keep);
    DouglasPeucker(points, at, last, tolerance, keep);
}

// An arc from junction to junction (or a whole ring without junction, first point repeated at the
// end), simplified the same whichever way it is walked.
std::vector<glm::ivec2> SimplifyArc(std::vector<glm::ivec2> arc, double tolerance) {
    // Expects at least two points.
    const size_t n = arc.size();
    // An open arc is walked from its smaller end. A closed one has equal ends, so its second and
    // second-last points decide instead.
    const bool reversed = Less(arc[n - 1], arc[0]) || (arc[0] == arc[n - 1] && n > 2 && Less(arc[n - 2], arc[1]));
    if (reversed) std::reverse(arc.begin(), arc.end());
    std::vector<char> keep(n, 0);
    // The ends stay in place at every tolerance, so arcs that meet at a junction still meet after
    // simplification.
    keep[0] = keep[n - 1] = 1;
    if (tolerance > 0) {
        DouglasPeucker(arc, 0, n - 1, tolerance, keep);
    } else {
        std::fill(keep.begin(), keep.end(), 1);
    }
    std::vector<glm::ivec2> out;
    for (size_t k = 0; k < n; ++k)
        if (keep[k]) out.push_back(arc[k]);
    // The caller joins arcs in ring order, so the direction it passed in is restored.
    if (reversed) std::reverse(out.begin(), out.end());
    return out;
}

using ArcKey = std::pair<std::int64_t, std::int64_t>;

// Identifies an arc by its smaller end and the point after it, the same from either side. The
// second point separates arcs that leave the same junction. The direction test must stay the same
// as in SimplifyArc.
ArcKey KeyOfArc(const std::vector<glm::ivec2>& arc) {
    const size_t n = arc.size();
    const bool reversed = Less(arc[n - 1], arc[0]) || (arc[0] == arc[n - 1] && n > 2 && Less(arc[n - 2], arc[1]));
    return reversed ? ArcKey{Key(arc[n - 1]), Key(arc[n - 2])} : ArcKey{Key(arc[0]), Key(arc[1])};
}

// The traced ring cut into arcs at its junctions (corners in tenths of a cell).
struct RingArcs {
    // Each arc holds both of its end points, so the last point of one is the first of the next.
    std::vector<std::vector<glm::ivec2>> arcs;
};

// Takes the ring from Trace, whose corners are one cell apart, drops those in the middle of
// straight runs and cuts what remains at the junctions.
RingArcs ArcsOf(const std::vector<glm::ivec2>& corners, const Labels& labels) {
    // Corners where the border turns or meets a junction.
    const size_t n = corners.size();
    std::vector<glm::ivec2> kept;
    std::vector<char> junction;
    for (size_t k = 0; k < n; ++k) {
        const glm::ivec2 prev = corners[(k + n - 1) % n], at = corners[k], next = corners[(k + 1) % n];
        const bool j = labels.IsJunction(at.x, at.y);
        // All steps have length one, so two steps differ exactly when the border changes
        // direction.
        const bool turn = (at - prev) != (next - at);
        if (j || turn) {
            // Junctions are kept even on a straight run, because a neighbour's border ends there
            // and both rings need the point.
            kept.push_back(at * kTenths);
            junction.push_back(j ? 1 : 0);
        }
    }
    RingArcs out;
    const size_t m = kept.size();
    size_t first = m;
    for (size_t k = 0; k < m; ++k)
        if (junction[k]) {
            // Starting at a junction keeps the place where Trace happened to begin from splitting
            // an arc in two.
            first = k;
            break;
        }
    if (first == m) {
        // No junction: one closed arc from its smallest corner.
        size_t start = 0;
        for (size_t k = 1; k < m; ++k)
            if (Less(kept[k], kept[start])) start = k;
        std::vector<glm::ivec2> arc;
        // Running to m inclusive repeats the starting corner at the end, which closes the arc.
        for (size_t t = 0; t <= m; ++t) arc.push_back(kept[(start + t) % m]);
        out.arcs.push_back(std::move(arc));
        return out;
    }
    std::vector<glm::ivec2> arc{kept[first]};
    // The last step returns to the first junction and finishes the last arc. With a single
    // junction the result is one arc that starts and ends there.
    for (size_t t = 1; t <= m; ++t) {
        const size_t k = (first + t) % m;
        arc.push_back(kept[k]);
        if (junction[k]) {
            out.arcs.push_back(std::move(arc));
            arc = {kept[k]};
        }
    }
    return out;
}

// Splits every edge longer than `maxLength` (tenths of a cell) into equal parts. The globe draws an
// edge as a chord, which sinks below the globe's surface in its middle when the edge is long (a
// straight border along a parallel, the cut of a hole). The points of an edge are computed from its
// smaller end, so the two rings sharing the edge get the same points.
void Densify(std::vector<glm::ivec2>& ring, double maxLength) {
    // Zero or a negative length turns the splitting off.
    if (maxLength <= 0) return;
    std::vector<glm::ivec2> out;
    const size_t n = ring.size();
    for (size_t k = 0; k < n; ++k) {
        const glm::ivec2 a = ring[k], b = ring[(k + 1) % n];
        out.push_back(a);
        const double length = std::hypot(static_cast<double>(b.x - a.x), static_cast<double>(b.y - a.y));
        // An edge of length 250 with maxLength 100 gives ceil(2.5) = 3 parts, with new points at
        // 83 and 167 from its smaller end.
        const int parts = static_cast<int>(std::ceil(length / maxLength));
        if (parts < 2) continue;
        const bool forward = Less(a, b);
        const glm::ivec2 from = forward ? a : b, to = forward ? b : a;
        std::vector<glm::ivec2> inner;
        for (int t = 1; t < parts; ++t)
            inner.emplace_back(from.x + static_cast<int>(std::lround(static_cast<double>(to.x - from.x) * t / parts)),
                               from.y + static_cast<int>(std::lround(static_cast<double>(to.y - from.y) * t / parts)));
        // The points were made from the smaller end, so they are turned round when the ring runs
        // the other way.
        if (!forward) std::reverse(inner.begin(), inner.end());
        out.insert(out.end(), inner.begin(), inner.end());
    }
    ring = std::move(out);
}

// Moves each pass of a corner the ring passes twice a tenth of a cell into the ring's inside.
void SeparateTouchingCorners(std::vector<glm::ivec2>& ring) {
    std::map<std::int64_t, std::vector<size_t>> at;
    for (size_t k = 0; k < ring.size(); ++k) at[Key(ring[k])].push_back(k);
    const size_t n = ring.size();
    // The moves go into a copy, so the angles of later corners are still measured against unmoved
    // neighbours.
    std::vector<glm::ivec2> moved = ring;
    for (const auto& [key, positions] : at) {
        if (positions.size() < 2) continue;
        for (size_t k : positions) {
            const glm::dvec2 v = ring[k], a = ring[(k + n - 1) % n], b = ring[(k + 1) % n];
            const double out = std::atan2(b.y - v.y, b.x - v.x), in = std::atan2(a.y - v.y, a.x - v.x);
            // In a counter-clockwise ring the inside spans the angle from the outgoing edge
            // counter-clockwise to the incoming one. Arriving from the west and leaving north
            // gives 90 to 180 degrees, a middle of 135 and a move of (-1, +1).
            double span = in - out;
            while (span <= 0) span += 2 * M_PI;
            while (span > 2 * M_PI) span -= 2 * M_PI;
            const double mid = out + span / 2;
            moved[k] = ring[k] + glm::ivec2(static_cast<int>(std::lround(std::cos(mid))), static_cast<int>(std::lround(std::sin(mid))));
        }
    }
    ring = std::move(moved);
}

// Returns 1 when c lies left of the line from a to b, -1 when right and 0 when on it. The products
// are taken in 64 bits to avoid overflow.
int Orient(glm::ivec2 a, glm::ivec2 b, glm::ivec2 c) {
    const std::int64_t v = static_cast<std::int64_t>(b.x - a.x) * (c.y - a.y) - static_cast<std::int64_t>(b.y - a.y) * (c.x - a.x);
    return (v > 0) - (v < 0);
}

// Tests only the bounding box, so it is valid only for a point already known to be on the line.
bool OnSegment(glm::ivec2 a, glm::ivec2 b, glm::ivec2 p) {
    return std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) && std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y);
}

// Touching counts as meeting. The first test covers segments that cross, the second those that lie
// on one line or end on each other.
bool SegmentsMeet(glm::ivec2 p1, glm::ivec2 p2, glm::ivec2 q1, glm::ivec2 q2) {
    const int o1 = Orient(p1, p2, q1), o2 = Orient(p1, p2, q2), o3 = Orient(q1, q2, p1), o4 = Orient(q1, q2, p2);
    if (o1 != o2 && o3 != o4) return true;
    return (o1 == 0 && OnSegment(p1, p2, q1)) || (o2 == 0 && OnSegment(p1, p2, q2)) || (o3 == 0 && OnSegment(q1, q2, p1)) ||
           (o4 == 0 && OnSegment(q1, q2, p2));
}

}  // namespace

// Returns an empty string for a simple counter-clockwise ring, otherwise what is wrong with it.
// The ring closes implicitly and must not repeat its first point.
std::string AtlasRegions::ProblemOfOutline(const std::vector<glm::ivec2>& ring) {
    const size_t n = ring.size();
    if (n < 3) return "fewer than three points";
    // Twice the signed area by the shoelace sum, positive for a counter-clockwise ring.
    std::int64_t area2 = 0;
    for (size_t i = 0, j = n - 1; i < n; j = i++) area2 += static_cast<std::int64_t>(ring[j].x) * ring[i].y - static_cast<std::int64_t>(ring[i].x) * ring[j].y;
    if (area2 <= 0) return "not counter-clockwise or without area";
    glm::ivec2 lo = ring[0], hi = ring[0];
    for (const auto& p : ring) lo = glm::min(lo, p), hi = glm::max(hi, p);
    // Sizes the buckets so that a ring covers about as many as it has points: an extent of 1000
    // with 100 points gives buckets of 100.
    const double side = std::max(1.0, std::max(hi.x - lo.x, hi.y - lo.y) / std::sqrt(static_cast<double>(n)));
    const int bucket = std::max(1, static_cast<int>(side));
    std::unordered_map<std::int64_t, std::vector<int>> buckets;
    for (size_t s = 0; s < n; ++s) {
        const glm::ivec2 a = ring[s], b = ring[(s + 1) % n];
        if (a == b) return "a repeated point";
        // Two consecutive edges going back over each other.
        const glm::ivec2 c = ring[(s + 2) % n];
        // Consecutive edges are left out of the pair test below, so an edge folding back on the
        // one before has to be found here: the three points are in line and the dot product is
        // negative.
        if (Orient(a, b, c) == 0 && (static_cast<std::int64_t>(b.x - a.x) * (c.x - b.x) + static_cast<std::int64_t>(b.y - a.y) * (c.y - b.y)) < 0)
            return "a spike";
        // An edge enters every bucket its bounding box touches. Two edges that meet therefore
        // share at least the bucket of their meeting point.
        const glm::ivec2 from = (glm::min(a, b) - lo) / bucket, to = (glm::max(a, b) - lo) / bucket;
        for (int y = from.y; y <= to.y; ++y)
            for (int x = from.x; x <= to.x; ++x) buckets[(static_cast<std::int64_t>(x) << 32) | static_cast<std::uint32_t>(y)].push_back(static_cast<int>(s));
    }
    for (const auto& [key, segments] : buckets) {
        for (size_t u = 0; u < segments.size(); ++u)
            for (size_t v = u + 1; v < segments.size(); ++v) {
                const size_t s = static_cast<size_t>(segments[u]), t = static_cast<size_t>(segments[v]);
                // Consecutive edges share an end point and would count as touching.
                if ((s + 1) % n == t || (t + 1) % n == s) continue;
                if (SegmentsMeet(ring[s], ring[(s + 1) % n], ring[t], ring[(t + 1) % n])) return "edges that cross or touch";
            }
    }
    return {};
}

bool AtlasRegions::Build(const AtlasGrid& grid, std::vector<int>& owners, const AtlasRegionOptions& options, AtlasRegionSet& out,
                         std::string* error) {
    const int width = grid.Width(), height = grid.Height();
    // The result is filled only after all outlines are valid, so on failure it stays empty. The
    // merge of small patches has changed `owners` by then all the same.
    out = {};
    MergeSmallPatches(owners, width, height, options.minCells);

    std::vector<std::vector<int>> pieces;
    for (auto& patch : Patches(owners, width, height)) SplitHoles(std::move(patch), width, pieces);
    // The order by lowest cell makes the piece numbers independent of the order in which
    // SplitHoles finishes its parts.
    std::sort(pieces.begin(), pieces.end(), [](const auto& a, const auto& b) { return a.front() < b.front(); });
    // Piece p is stored as p + 1, because 0 stands for cells without an owner.
    std::vector<int> pieceOf(owners.size(), 0);
    for (size_t p = 0; p < pieces.size(); ++p)
        for (int cell : pieces[p]) pieceOf[static_cast<size_t>(cell)] = static_cast<int>(p) + 1;

    const Labels labels(pieceOf, width, height);
    Tracer tracer(labels, width, height);
    std::vector<RingArcs> rings(pieces.size());
    for (size_t p = 0; p < pieces.size(); ++p) {
        std::vector<glm::ivec2> corners;
        if (!tracer.Trace(pieces[p], static_cast<int>(p) + 1, corners, error)) return false;
        rings[p] = ArcsOf(corners, labels);
    }

    // Simplification levels per arc: a ring that comes out invalid simplifies its arcs less.
    const double levels[] = {options.tolerance * kTenths, options.tolerance * kTenths / 2, options.tolerance * kTenths / 4, 0.0};
    // Index into `levels`, stored per arc and not per ring, so both sides of a border use the same
    // tolerance. An arc not listed is at 0; a tolerance of 1.2 gives 12, 6, 3 and 0.
    std::map<ArcKey, int> level;
    std::vector<std::vector<glm::ivec2>> outlines(pieces.size());
    std::vector<size_t> todo(pieces.size());
    for (size_t p = 0; p < todo.size(); ++p) todo[p] = p;
    // Each further round needs at least one arc moved to a finer level, and levels end at 3, so
    // the loop ends.
    while (!todo.empty()) {
        std::set<size_t> again;
        for (size_t p : todo) {
            std::vector<glm::ivec2> ring;
            for (const auto& arc : rings[p].arcs) {
                const auto found = level.find(KeyOfArc(arc));
                const std::vector<glm::ivec2> simple = SimplifyArc(arc, levels[found == level.end() ? 0 : found->second]);
                // The last point is left out because the next arc begins with it. For the last arc
                // that is the ring's first point, so the ring does not repeat it.
                ring.insert(ring.end(), simple.begin(), simple.end() - 1);
            }
            Densify(ring, options.maxEdge * kTenths);
            SeparateTouchingCorners(ring);
            const std::string problem = ProblemOfOutline(ring);
            outlines[p] = std::move(ring);
            if (problem.empty()) continue;
            bool lowered = false;
            for (const auto& arc : rings[p].arcs) {
                int& l = level[KeyOfArc(arc)];
                if (l < 3) ++l, lowered = true;
            }
            // All arcs already keep every corner and the ring is still invalid, so nothing finer
            // can be tried.
            if (!lowered) {
                if (error) *error = "piece at cell " + std::to_string(pieces[p].front()) + ": " + problem;
                return false;
            }
            again.insert(p);
        }
        // Lowering an arc changes the ring on its other side too.
        std::set<size_t> next = again;
        if (!again.empty()) {
            std::map<ArcKey, std::vector<size_t>> users;
            // Lists the rings by arc, which finds the pieces on the other side of each changed
            // arc. They are rebuilt even if they were valid, or the two borders would no longer
            // match.
            for (size_t p = 0; p < rings.size(); ++p)
                for (const auto& arc : rings[p].arcs) users[KeyOfArc(arc)].push_back(p);
            for (size_t p : again)
                for (const auto& arc : rings[p].arcs)
                    for (size_t q : users[KeyOfArc(arc)]) next.insert(q);
        }
        todo.assign(next.begin(), next.end());
    }

    out.pieces.resize(pieces.size());
    for (size_t p = 0; p < pieces.size(); ++p) {
        AtlasPiece& piece = out.pieces[p];
        // The cells are moved out here, so `pieces[p]` must not be read after this.
        piece.cells = std::move(pieces[p]);
        // All cells of a piece have the same owner, so the first one is enough.
        piece.owner = owners[static_cast<size_t>(piece.cells.front())];
        piece.minColumn = width, piece.maxColumn = -1, piece.minRow = height, piece.maxRow = -1;
        for (int cell : piece.cells) {
            piece.minColumn = std::min(piece.minColumn, cell % width), piece.maxColumn = std::max(piece.maxColumn, cell % width);
            piece.minRow = std::min(piece.minRow, cell / width), piece.maxRow = std::max(piece.maxRow, cell / width);
        }
        piece.outline = std::move(outlines[p]);
    }

    std::set<std::pair<int, int>> neighbours;
    // Stores the smaller owner first, so a pair met from either side enters the set once. Cells
    // without an owner have no neighbours.
    auto touch = [&](int a, int b) {
        if (a != 0 && b != 0 && a != b) neighbours.insert({std::min(a, b), std::max(a, b)});
    };
    for (int r = 0; r < height; ++r)
        for (int c = 0; c < width; ++c) {
            const int o = owners[static_cast<size_t>(r) * width + c];
            // The column wraps here, so owners that meet across the antimeridian are neighbours
            // although their outlines end at the grid's edge. Rows do not wrap.
            touch(o, owners[static_cast<size_t>(r) * width + (c + 1) % width]);
            if (r + 1 < height) touch(o, owners[static_cast<size_t>(r + 1) * width + c]);
        }
    out.neighbours.assign(neighbours.begin(), neighbours.end());
    return true;
}

}  // namespace zel::tools
