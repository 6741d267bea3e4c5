/*
 * Turns the JSON text of the model list into part lists, and a part list into a mesh on a scene
 * object. Read checks an entry as a whole before handing it on, so the mesh building can take
 * shapes and numbers as given. AddTo calls BuildMesh, which has AddPart place the corners of one
 * part after another, and AddFace appends them with their shade and triangles. The only state
 * these steps share is the mesh being filled.
 */
#include "interaction/ZelTurnTableModels.h"

#include <cmath>
#include <memory>
#include <optional>

#include "engine/assets/Material.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonReader.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"

namespace zel {

using namespace engine;
using nlohmann::json;

namespace {

// A NaN or infinity would spread through the placing into a part's corners and shades, so ReadPart
// turns such lists away. An empty list passes, as the count is checked separately.
bool Finite(const std::vector<float>& values) {
    for (float v : values)
        if (!std::isfinite(v)) return false;
    return true;
}

// The match is exact and in lower case: "Box" gives nullopt, which Read reports as an unknown
// shape.
std::optional<ZelTurnTableModelPart::Shape> ShapeNamed(const std::string& name) {
    if (name == "box") return ZelTurnTableModelPart::Shape::Box;
    if (name == "pyramid") return ZelTurnTableModelPart::Shape::Pyramid;
    if (name == "cylinder") return ZelTurnTableModelPart::Shape::Cylinder;
    return std::nullopt;
}

// Reads a part's (or a one-box entry's) size, position, rotation and colour; false with the reason.
bool ReadPart(JsonReader& r, ZelTurnTableModelPart& part, std::string* why) {
    const std::vector<float> size = r.Get<std::vector<float>>("size", {1, 1, 1});
    const std::vector<float> position = r.Get<std::vector<float>>("position", {0, 0, 0});
    const std::vector<float> rotation = r.Get<std::vector<float>>("rotation", {0, 0, 0});
    const std::vector<float> color = r.Get<std::vector<float>>("color", {1, 1, 1, 1});
    if (!r.Ok()) return (*why = r.Error(), false);
    // The counts must hold before the fixed indexing below, which reads up to color[3]. Zero sizes
    // pass; AddFace has a fallback for the flat faces they give.
    if (size.size() != 3 || position.size() != 3 || rotation.size() != 3 || color.size() != 4 ||
        !Finite(size) || !Finite(position) || !Finite(rotation) || !Finite(color)) {
        *why = r.File() + ": " + r.Path() + ": needs 3 numbers of size, position and rotation and 4 of colour";
        return false;
    }
    part.size = {size[0], size[1], size[2]};
    part.position = {position[0], position[1], position[2]};
    part.rotation = {rotation[0], rotation[1], rotation[2]};
    part.color = {color[0], color[1], color[2], color[3]};
    return true;
}

// Adds one flat face (a polygon, clockwise seen from outside) in the part's colour and shade.
void AddFace(ZelTurnTableModelMesh& mesh, const std::vector<Vec3>& corners, const Color& color) {
    // The corners arrive scaled and turned, so the normal is that of the face as it lies in the
    // model. The clockwise order makes it point outward: the top of a unit box has the edges (0,
    // 0, 1) and (1, 0, 1), whose cross product is (0, 1, 0). A face needs at least three corners.
    const Vec3 normal = glm::cross(corners[1] - corners[0], corners[2] - corners[0]);
    const float length = glm::length(normal);
    // A part with a zero size has faces without area, whose normal has no length to divide by;
    // they are shaded as if facing up.
    const float shade = ZelTurnTableModels::Shade(length > 0 ? normal / length : Vec3(0, 1, 0));
    // Indices count on from the vertices already there, so parts pile up in one mesh. Corners are
    // not shared between faces, because two faces meeting at a point need different shades there.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const Vec3& c : corners) {
        mesh.vertices.push_back(c);
        mesh.colors.push_back(Color{color.r * shade, color.g * shade, color.b * shade, color.a});
    }
    // A fan from the first corner, which suits convex faces: four corners give 0 1 2 and 0 2 3,
    // and a 24-sided cylinder end gives 22 triangles.
    for (std::uint32_t k = 1; k + 1 < corners.size(); ++k) mesh.triangles.insert(mesh.triangles.end(), {first, first + k, first + k + 1});
}

void AddPart(ZelTurnTableModelMesh& mesh, const ZelTurnTableModelPart& part) {
    const Quat rotation = math::Euler(part.rotation);
    // The order matters: scale along the part's own axes, turn about the middle of the base (the
    // unit shape's origin), then shift. The unit point (0, 1, 0) with size (2, 3, 2), no rotation
    // and position (0, 1, 0) lands at (0, 4, 0).
    auto place = [&](Vec3 unit) { return part.position + math::Rotate(rotation, unit * part.size); };
    switch (part.shape) {
        case ZelTurnTableModelPart::Shape::Box: {
            // Corners of the unit box standing on its base; each face clockwise seen from outside.
            const Vec3 c[8] = {{-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 1, -0.5f}, {0.5f, 1, -0.5f},
                               {-0.5f, 0, 0.5f},  {0.5f, 0, 0.5f},  {-0.5f, 1, 0.5f},  {0.5f, 1, 0.5f}};
            // The bits of a corner's index pick its side: 1 for +x, 2 for the top, 4 for +z. The
            // faces follow as −x, +x, bottom, top, −z, +z.
            const int faces[6][4] = {{0, 4, 6, 2}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 6, 7, 3}, {0, 2, 3, 1}, {4, 5, 7, 6}};
            for (const auto& f : faces) AddFace(mesh, {place(c[f[0]]), place(c[f[1]]), place(c[f[2]]), place(c[f[3]])}, part.color);
            break;
        }
        case ZelTurnTableModelPart::Shape::Pyramid: {
            const Vec3 apex = place({0, 1, 0});
            const Vec3 b[4] = {place({-0.5f, 0, -0.5f}), place({0.5f, 0, -0.5f}), place({0.5f, 0, 0.5f}), place({-0.5f, 0, 0.5f})};
            AddFace(mesh, {b[0], b[1], b[2], b[3]}, part.color);
            // A side runs along its base edge against the base's own direction, hence b[i + 1]
            // before b[i]; the other way round its normal would point inward and its shade would
            // be wrong.
            for (int i = 0; i < 4; ++i) AddFace(mesh, {b[(i + 1) % 4], b[i], apex}, part.color);
            break;
        }
        case ZelTurnTableModelPart::Shape::Cylinder: {
            std::vector<Vec3> bottom, top;
            for (int i = 0; i < ZelTurnTableModels::kCylinderSides; ++i) {
                // The radius is 0.5, so the part's size gives diameters, and unequal width and
                // depth make an ellipse. Step 6 of 24 is a quarter turn, at (0, 0, 0.5).
                const float a = 2.0f * math::kPi * static_cast<float>(i) / ZelTurnTableModels::kCylinderSides;
                const Vec3 unit(0.5f * std::cos(a), 0, 0.5f * std::sin(a));
                bottom.push_back(place(unit));
                top.push_back(place(unit + Vec3(0, 1, 0)));
            }
            const int n = ZelTurnTableModels::kCylinderSides;
            // The angle runs counter-clockwise seen from above, so the top is wound backwards.
            AddFace(mesh, bottom, part.color);
            AddFace(mesh, std::vector<Vec3>(top.rbegin(), top.rend()), part.color);
            for (int i = 0; i < n; ++i) {
                const int j = (i + 1) % n;
                AddFace(mesh, {bottom[static_cast<std::size_t>(j)], bottom[static_cast<std::size_t>(i)], top[static_cast<std::size_t>(i)],
                               top[static_cast<std::size_t>(j)]},
                        part.color);
            }
            break;
        }
    }
}

}  // namespace

// Expects a unit normal. +x gives 0.8, −x 0.7, −z 0.9 and +z 0.6; a face tilted up towards +x and
// −z can reach about 1.05.
float ZelTurnTableModels::Shade(Vec3 n) { return 0.75f + 0.25f * n.y + 0.05f * n.x - 0.15f * n.z; }

// `warnings` must point to a list, as it is written to without a check. Good entries come out in
// file order, and names are not compared, so duplicates are kept.
std::vector<ZelTurnTableModel> ZelTurnTableModels::Read(std::string_view text, std::vector<std::string>* warnings) {
    const std::string file = "TurnTableModels.json";
    std::vector<ZelTurnTableModel> out;
    std::string why;
    std::optional<json> doc = ParseJsonObject(text, file, &why);
    if (!doc) {
        warnings->push_back(why);
        return out;
    }
    JsonReader root(*doc, file);
    for (JsonReader& entry : root.Objects("models")) {
        ZelTurnTableModel model;
        const std::optional<std::string> name = entry.Require<std::string>("name");
        if (!entry.Ok() || !name || name->empty()) {
            warnings->push_back(entry.Ok() ? file + ": " + entry.Path() + ": needs a name" : entry.Error());
            continue;
        }
        model.name = *name;
        bool ok = true;
        // With "parts" present, the entry's own size, position, rotation and colour are not read.
        if (entry.Has("parts")) {
            std::vector<JsonReader> parts = entry.Objects("parts");
            if (!entry.Ok() || parts.empty() || parts.size() > kMaxParts) {
                warnings->push_back(entry.Ok() ? file + ": " + entry.Path() + ": needs 1 to " + std::to_string(kMaxParts) + " parts" : entry.Error());
                continue;
            }
            for (JsonReader& p : parts) {
                ZelTurnTableModelPart part;
                const std::string shape = p.Get<std::string>("shape", "box");
                const auto known = ShapeNamed(shape);
                if (!p.Value().is_object()) why = file + ": " + p.Path() + ": should be an object";
                else if (!p.Ok()) why = p.Error();
                else if (!known) why = file + ": " + p.Path() + ": the shape '" + shape + "' is none of box, pyramid, cylinder";
                // `why` may still hold the text of an earlier skipped entry, so the conditions are
                // tested again instead of looking at the string.
                if (!p.Value().is_object() || !p.Ok() || !known) {
                    ok = false;
                    break;
                }
                part.shape = *known;
                if (!ReadPart(p, part, &why)) {
                    ok = false;
                    break;
                }
                model.parts.push_back(part);
            }
        } else {
            ZelTurnTableModelPart box;
            ok = ReadPart(entry, box, &why);
            // A box that failed to read is added too, but `ok` then drops the whole model below.
            model.parts.push_back(box);
        }
        if (!ok) {
            warnings->push_back(why);
            continue;
        }
        out.push_back(std::move(model));
    }
    // A fault in the outer object is reported last and does not take away the entries already
    // read.
    if (!root.Ok()) warnings->push_back(root.Error());
    return out;
}

ZelTurnTableModelMesh ZelTurnTableModels::BuildMesh(const ZelTurnTableModel& model) {
    ZelTurnTableModelMesh mesh;
    for (const ZelTurnTableModelPart& part : model.parts) AddPart(mesh, part);
    return mesh;
}

void ZelTurnTableModels::AddTo(GameObject& object, const ZelTurnTableModel& model) {
    ZelTurnTableModelMesh built = BuildMesh(model);
    auto mesh = std::make_shared<Mesh>(model.name);
    mesh->SetVertices(std::move(built.vertices));
    mesh->SetColors(std::move(built.colors));
    mesh->SetTriangles(std::move(built.triangles));
    mesh->RecalculateNormals();
    object.AddComponent<MeshFilter>()->SetSharedMesh(mesh);
    auto material = std::make_shared<Material>("Zel/Lit");
    material->name = model.name;
    object.AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(material));
}

}  // namespace zel
