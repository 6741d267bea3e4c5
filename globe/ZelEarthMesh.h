#pragma once
// The globe mesh the skins are drawn on: the radius-0.5 sphere of the coordinate conversions in two
// sub-meshes, the western half (longitude -180 to 0, material slot 0) and the eastern half (0 to
// 180, slot 1), each with texture coordinates running 0..1 across its half (u east, v north) so a
// skin half's equirectangular picture fits it. Triangles face outwards.

#include <memory>

#include "engine/scene/Mesh.h"

namespace zel {

// `columns` segments per half along longitude, `rows` along latitude (both at least 2).
std::shared_ptr<engine::Mesh> MakeEarthMesh(int columns = 64, int rows = 64);

}  // namespace zel
