#pragma once
// The regular latitude/longitude grid the atlas generator draws each snapshot on. Drawing the
// features into cells (the smallest feature wins where features overlap) repairs the source's
// rings once for all: self-crossing rings, overlaps and gaps between neighbours, rings across the
// antimeridian or around a pole all become cells, and the outlines traced back from the cells are
// simple polygons whose neighbours share their borders exactly.

#include "tools/atlas/AtlasSource.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace zel::tools {

class AtlasGrid {
public:
    // `cell` in degrees; 360 and 180 must be whole multiples of it.
    explicit AtlasGrid(double cell = 0.1);

    double Cell() const { return cell_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    std::size_t CellCount() const { return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_); }
    int Index(int column, int row) const { return row * width_ + column; }
    int ColumnOf(int index) const { return index % width_; }
    int RowOf(int index) const { return index / width_; }
    // Corner coordinates: corner column i lies at longitude -180 + i * cell, row j at latitude
    // -90 + j * cell.
    double CornerLon(int i) const { return -180.0 + i * cell_; }
    double CornerLat(int j) const { return -90.0 + j * cell_; }
    // The cell whose area holds the point (clamped to the grid).
    int CellAt(double lon, double lat) const;

    // Calls `visit` once with every cell whose centre lies inside the polygon by the even-odd
    // rule over all its rings. Rings may repeat their first point and may cross the antimeridian
    // (their longitudes are unrolled and wrapped back) or go around a pole (closed through it).
    void Rasterize(const LonLatPolygon& polygon, const std::function<void(int cell)>& visit) const;

    // Area of a polygon in square degrees (outer ring less holes, as unrolled), the measure of
    // "smaller" where features overlap.
    static double Area(const LonLatPolygon& polygon);

private:
    double cell_;
    int width_;
    int height_;
};

}  // namespace zel::tools
