#pragma once
// The turntable's models of the sample content: simple solids (boxes, four-sided pyramids and
// upright cylinders) put together in the editor data (Editor/TurnTableModels.json) and made into
// one mesh each when the model's template is built. Shading is baked into the vertex colours, so
// a model reads as solid without lights, lightest on top.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace zel::engine {
class GameObject;
}

namespace zel {

struct ZelTurnTableModelPart {
    enum class Shape { Box, Pyramid, Cylinder };
    Shape shape = Shape::Box;
    // Width, height and depth; the part stands on the middle of its base.
    engine::Vec3 size{1.0f};
    // Where the middle of its base stands in the model.
    engine::Vec3 position{0.0f};
    // Euler angles in degrees (z, then x, then y), about the middle of its base.
    engine::Vec3 rotation{0.0f};
    engine::Color color{1, 1, 1, 1};
};

struct ZelTurnTableModel {
    std::string name;
    std::vector<ZelTurnTableModelPart> parts;
};

// The triangles of a model: positions, one colour per vertex, clockwise seen from outside.
struct ZelTurnTableModelMesh {
    std::vector<engine::Vec3> vertices;
    std::vector<engine::Color> colors;
    std::vector<std::uint32_t> triangles;
};

class ZelTurnTableModels {
public:
    // The most parts a model may have, so a broken file cannot ask for an endless mesh.
    static constexpr std::size_t kMaxParts = 256;
    // Sides of a cylinder.
    static constexpr int kCylinderSides = 24;

    // {"models": [{"name": "...", "size": [x, y, z], "color": [r, g, b, a]}, ...]}: one box per
    // entry; or {"name": "...", "parts": [{"shape": "box" | "pyramid" | "cylinder", "size": [...],
    // "position": [...], "rotation": [...], "color": [...]}, ...]}. An entry without a name, with
    // a malformed field, an unknown shape or too many parts is reported in `warnings` (file and
    // field) and skipped.
    static std::vector<ZelTurnTableModel> Read(std::string_view text, std::vector<std::string>* warnings);

    static ZelTurnTableModelMesh BuildMesh(const ZelTurnTableModel& model);
    // The shade of a face by its outward normal: 1 on top, 0.5 underneath, the sides between,
    // the side facing the viewer (−z) lighter than the one facing away.
    static float Shade(engine::Vec3 outwardNormal);

    // Gives the object the model's mesh and an unlit material that shows its vertex colours.
    static void AddTo(engine::GameObject& object, const ZelTurnTableModel& model);
};

}  // namespace zel
