/*
 * Builds the scene objects for the globe's reference lines at start-up, then shows, hides or
 * restyles them as signals arrive. Circles, meridians and the date line become meshes, while the
 * nine-dash and India-Pakistan lines become line renderers that are coloured from code. The
 * India-Pakistan lines wait for the first request, because their colours come with it. Each stored
 * line reference doubles as the mark that the line is already built, so the draw methods can be
 * called again without making copies.
 */
#include "globe/ZelGridManager.h"

#include "content/ZelPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthGeoManager.h"
#include "globe/ZelEarthThemeManager.h"

namespace zel {

using namespace engine;

void ZelGridManager::OnCreated() {
    // An instance that cannot claim the singleton stops here and skips the base class's creation
    // step.
    if (!ClaimSingleton(this)) return;
    ZelManagerBase::OnCreated();
}

void ZelGridManager::OnDestroyed() {
    ZelManagerBase::OnDestroyed();
    // Released last, so this instance still holds the singleton while the base class tears down.
    ReleaseSingleton(this);
}

void ZelGridManager::AddListeners() {
    ZelManagerBase::AddListeners();
    // The handlers do not need OnStarted to have run: SetShown passes over lines that are not
    // built yet, and the India-Pakistan request builds its own.
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &ZelGridManager::UpdateOnThemeChangeBegan);
    Signals::Get<GeographyEarthModeChangeBeganSignal>().AddListener(this, &ZelGridManager::UpdateOnGeographyEarthModeChangeBegan);
    Signals::Get<GeoPoliticalMapWantToDrawIndiaPakistanExtraLinesSignal>().AddListener(
        this, &ZelGridManager::UpdateOnGeoPoliticalMapWantToDrawIndiaPakistanExtraLines);
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(this, &ZelGridManager::UpdateOnKnowledgePlaceSelectionChanged);
}

void ZelGridManager::OnStarted() {
    DrawEquator();
    DrawIDL();
    DrawLatitudeLines();
    DrawLongitudeLines();
    DrawNineDashLine();
    DrawArcticCircle();
    DrawAntarcticCircle();
    DrawTropicOfCancer();
    DrawTropicOfCapricorn();
    // Filled after the draw calls because it copies the references. Filled earlier, it would hold
    // empty ones, and showing or hiding the group would do nothing.
    allNonNDLLines = {equatorLine, idlLine, latitudesRoot, longitudesRoot, arcticCircle, antarcticCircle, tropicOfCancer, tropicOfCapricorn};
    SetNonNDLGridsActive(false);
    SetShown(nineDashLine, true);
    UpdateNineDashLineLooks(false);
}

// The choice is made on each call, so the shared converter is picked up as soon as the geo manager
// exists. Fetch it anew for each use instead of keeping the reference.
ZelGeoCalculator& ZelGridManager::Calculator() {
    if (ZelEarthGeoManager::Instance) return ZelEarthGeoManager::Instance->calc;
    return ownCalc_;
}

glm::vec3 ZelGridManager::GetSphereLocation(float r, glm::vec2 latlon) { return ZelGridGeometry::GetSphereLocation(Calculator(), r, latlon); }

void ZelGridManager::SetShown(const WeakRef<GameObject>& line, bool shown) {
    // A line that was never built, or whose object is gone, yields null and is passed over, so
    // callers need no check of their own.
    if (GameObject* o = line.Get()) o->SetActive(shown);
}

void ZelGridManager::SetNonNDLGridsActive(bool active) {
    for (const auto& line : allNonNDLLines) SetShown(line, active);
}

GameObject* ZelGridManager::MakeLineObject(const std::string& lineTemplate, GameObject* parent, bool meshLine) {
    Transform* under = parent ? &parent->GetTransform() : nullptr;
    GameObject* o = nullptr;
    // Without a usable template a bare object is created, named after the template, or "Line" if
    // the name is empty. From here on o is taken to be set.
    if (!lineTemplate.empty() && Engine::Get().Templates().Has(lineTemplate)) o = Objects::Instantiate(lineTemplate, under);
    if (!o) o = Objects::Create(lineTemplate.empty() ? "Line" : lineTemplate, under);
    // The layer comes from the grid parent even when the line hangs under another root, so that
    // all lines share one layer.
    if (GameObject* grid = gridParent.Get()) o->SetLayer(grid->Layer());
    // The points are already in the parent's space, so an offset or turn left in the template
    // would shift the line off the globe.
    o->GetTransform().SetLocalPosition(Vec3(0.0f));
    o->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    if (meshLine) {
        if (!o->GetComponent<MeshRenderer>()) o->AddComponent<MeshRenderer>();
    } else if (auto* line = o->GetComponent<LineRenderer>(); !line) {
        // Local space makes the line turn with its parent. It is set only on a renderer added
        // here; one that comes with the template keeps its own setting.
        o->AddComponent<LineRenderer>()->SetUseWorldSpace(false);
    }
    return o;
}

// Takes the geometry by value so that its indices can be moved into the mesh instead of copied.
// The vertices are copied into the engine's vector type.
GameObject* ZelGridManager::DrawMeshLine(const ZelGridDrawParameters& params, ZelLineGeometry line, const char* name) {
    auto mesh = std::make_shared<Mesh>(std::string(name));
    mesh->hideFlags = HideFlags::DontSave;
    mesh->SetVertices(std::vector<Vec3>(line.vertices.begin(), line.vertices.end()));
    // On a mismatch the object is still created and returned. The caller's reference is then
    // filled, and later draw calls do not try again.
    if (!mesh->SetIndices(std::move(line.indices), params.meshFilterType))
        Log::Warning(std::string("[Grid] ") + name + ": the indices do not fit the mesh topology; the line is left empty");
    GameObject* o = MakeLineObject(params.lineTemplate, gridParent.Get(), true);
    o->SetName(name);
    o->AddComponent<MeshFilter>()->SetSharedMesh(std::move(mesh));
    return o;
}

GameObject* ZelGridManager::DrawSingleCircle(const ZelGridDrawParameters& params, float latitude, const char* name) {
    ZelLineGeometry line;
    // Each single circle has a mesh of its own, so numbering starts at 0 and the returned last
    // index is not needed.
    ZelGridGeometry::GetLatitudePointsAndIndices(params.elevationRatio, latitude, params.lineDrawStep, line.vertices, line.indices, 0);
    return DrawMeshLine(params, std::move(line), name);
}

void ZelGridManager::DrawEquator() {
    // The check keeps a repeated call from laying a second line over the first. The other draw
    // methods begin with the same test on their own reference.
    if (!equatorLine) equatorLine = DrawSingleCircle(equatorParams, ZelGridGeometry::kEquator, "Equator");
}
void ZelGridManager::DrawArcticCircle() {
    if (!arcticCircle) arcticCircle = DrawSingleCircle(arcticCircleParams, ZelGridGeometry::kArcticCircle, "ArcticCircle");
}
void ZelGridManager::DrawAntarcticCircle() {
    if (!antarcticCircle) antarcticCircle = DrawSingleCircle(antarcticCircleParams, ZelGridGeometry::kAntarcticCircle, "AntarcticCircle");
}
void ZelGridManager::DrawTropicOfCancer() {
    if (!tropicOfCancer) tropicOfCancer = DrawSingleCircle(tropicOfCancerParams, ZelGridGeometry::kTropicOfCancer, "TropicOfCancer");
}
void ZelGridManager::DrawTropicOfCapricorn() {
    if (!tropicOfCapricorn) tropicOfCapricorn = DrawSingleCircle(tropicOfCapricornParams, ZelGridGeometry::kTropicOfCapricorn, "TropicOfCapricorn");
}

void ZelGridManager::DrawLatitudeLines() {
    if (latitudesRoot) return;
    // All the angles share one mesh, so the circles are shown and hidden together. An empty angle
    // list gives an object with an empty mesh.
    latitudesRoot = DrawMeshLine(latitudeParams,
                                 ZelGridGeometry::LatitudeCircles(latitudeParams.elevationRatio, latitudeParams.anglesToDraw, latitudeParams.lineDrawStep),
                                 "Latitudes");
}

void ZelGridManager::DrawLongitudeLines() {
    if (longitudesRoot) return;
    // With the default stepping of 15 and step of 4 this is 15 circles of 91 vertices, 1365
    // vertices and 1350 segments in one mesh.
    longitudesRoot = DrawMeshLine(
        longitudeParams,
        ZelGridGeometry::MeridianCircles(longitudeParams.elevationRatio, longitudeParams.longitudeStepping, longitudeParams.lineDrawStep),
        "Longitudes");
}

void ZelGridManager::DrawIDL() {
    if (idlLine) return;
    // The default idlDrawStep of 0.0087309 is about one degree of arc on a sphere of radius 0.5,
    // which keeps the long stretches between table points on the curve.
    idlLine = DrawMeshLine(idlParams,
                           ZelGridGeometry::DensifiedPolyline(Calculator(), ZelGridGeometry::Radius(idlParams.elevationRatio), idlDrawStep,
                                                              ZelGridGeometry::IdlCoordinates()),
                           "IDL");
}

GameObject* ZelGridManager::MakePolyline(const ZelSurfaceDrawParameters& params, GameObject* parent, const std::string& name,
                                         const std::vector<glm::vec3>& points) {
    GameObject* o = MakeLineObject(params.lineTemplate, parent, false);
    o->SetName(name);
    // Never null here: MakeLineObject adds a line renderer when the template brings none.
    auto* line = o->GetComponent<LineRenderer>();
    const std::vector<Vec3> positions(points.begin(), points.end());
    // The count is set before the positions, so the renderer matches this list whatever number of
    // points its template held.
    line->SetPositionCount(static_cast<int>(positions.size()));
    line->SetPositions(positions);
    return o;
}

void ZelGridManager::DrawNineDashLine() {
    if (nineDashLine) return;
    // The root draws nothing itself. It groups the dashes so that one SetActive call covers them
    // all, and UpdateNineDashLineLooks finds them as its children.
    GameObject* root = Objects::Create(kNineDashLineRootName, gridParent ? &gridParent->GetTransform() : nullptr);
    root->GetTransform().SetLocalPosition(Vec3(0.0f));
    root->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    nineDashLine = root;
    const float r = ZelGridGeometry::Radius(nineDashLineParams.elevationRatio);
    int n = 0;
    for (const auto& dash : ZelGridGeometry::NineDashLineCoordinates()) {
        const ZelLineGeometry line = ZelGridGeometry::DensifiedPolyline(Calculator(), r, ndlDrawStep, dash);
        // Each dash gets its own renderer, which keeps the gaps open. The renderer joins its
        // points in order, so the index pairs are dropped. Names count from NineDashLine_1.
        MakePolyline(nineDashLineParams, root, "NineDashLine_" + std::to_string(++n), line.vertices);
    }
}

void ZelGridManager::UpdateNineDashLineLooks(bool isSelected) {
    GameObject* root = nineDashLine.Get();
    // A selection can change before the dashes are built; there is nothing to restyle then.
    if (!root) return;
    const Color color = isSelected ? nineDashLineParams.selectedColor : nineDashLineParams.nonSelectedColor;
    const float width = isSelected ? nineDashLineParams.selectedWidth : nineDashLineParams.nonSelectedWidth;
    // Colour and width are both written on each call, so going back to the unselected look undoes
    // everything the selected one set. Children without a line renderer are skipped.
    for (Transform* child : root->GetTransform().Children()) {
        if (auto* line = child->GetGameObject().GetComponent<LineRenderer>()) {
            line->SetColors(color, color);
            line->SetWidths(width, width);
        }
    }
}

void ZelGridManager::ColorExtraLine(GameObject& o, Color color) {
    // The alpha that came with the country's colour is replaced by the editor value, 0.7 by
    // default. The colour is passed by value, so the caller's copy keeps its own alpha.
    color.a = indiaPakistanExtraLinesParams.lineAlpha;
    if (auto* line = o.GetComponent<LineRenderer>()) line->SetColors(color, color);
}

void ZelGridManager::DrawIndiaPakistanExtraLines(const Color& india, const Color& pakistan) {
    // Once the lines exist, the colours of a later request are not applied.
    if (IndiaPakistanExtraLines) return;
    GameObject* root = Objects::Create(kExtraLinesRootName, gridParent ? &gridParent->GetTransform() : nullptr);
    root->GetTransform().SetLocalPosition(Vec3(0.0f));
    root->GetTransform().SetLocalRotation(Quat(1, 0, 0, 0));
    // Has to be stored before the calls below, because they read it back as the parent of their
    // lines.
    IndiaPakistanExtraLines = root;
    DrawLineOfControl(india, pakistan);
    DrawIndiaPakistanOccupiedBorder(ZelGridGeometry::IndiaOccupiedKashmirBorder(), india, "IndiaKeshmirBorder");
    DrawIndiaPakistanOccupiedBorder(ZelGridGeometry::PakistanOccupiedKashmirBorder(), pakistan, "PakistanKeshmirBorder");
}

void ZelGridManager::DrawLineOfControl(const Color& india, const Color& pakistan) {
    const float r = ZelGridGeometry::Radius(indiaPakistanExtraLinesParams.elevationRatio);
    const auto centre = ZelGridGeometry::SpherePoints(Calculator(), r, ZelGridGeometry::LineOfControlCoordinates());
    std::vector<glm::vec3> indiaSide, pakistanSide;
    // The gap applies to each side, so the two lines stand twice that far apart: 0.004 with the
    // default of 0.002.
    ZelGridGeometry::OffsetLines(centre, indiaPakistanExtraLinesParams.LOCGap, indiaSide, pakistanSide);
    ColorExtraLine(*MakePolyline(indiaPakistanExtraLinesParams, IndiaPakistanExtraLines.Get(), "IndiaLineOfControl", indiaSide), india);
    ColorExtraLine(*MakePolyline(indiaPakistanExtraLinesParams, IndiaPakistanExtraLines.Get(), "PakistanLineOfControl", pakistanSide), pakistan);
}

// Unlike the line of control, this border belongs to one side only, so it is a single line through
// the table points with no offset.
void ZelGridManager::DrawIndiaPakistanOccupiedBorder(const std::vector<glm::vec2>& points, const Color& color, const std::string& name) {
    const float r = ZelGridGeometry::Radius(indiaPakistanExtraLinesParams.elevationRatio);
    const auto line = ZelGridGeometry::SpherePoints(Calculator(), r, points);
    ColorExtraLine(*MakePolyline(indiaPakistanExtraLinesParams, IndiaPakistanExtraLines.Get(), name, line), color);
}

void ZelGridManager::UpdateOnThemeChangeBegan(eEarthTheme theme) {
    auto* themes = ZelEarthThemeManager::Instance;
    // Paired with the finish call at the end. The cases leave by break, not return, so that the
    // finish is reached for every theme.
    if (themes) themes->ObjectBeginThemeChange(this);
    switch (theme) {
        case eEarthTheme::KnowledgeEarth:
            SetShown(IndiaPakistanExtraLines, false);
            SetShown(nineDashLine, true);
            break;
        // The India-Pakistan lines are left alone here, because in this theme the map mode decides
        // about them in the handler below.
        case eEarthTheme::GeographyEarth:
            SetShown(nineDashLine, true);
            break;
        case eEarthTheme::HistoryEarth:
        case eEarthTheme::PrimordialEarth:
            SetShown(IndiaPakistanExtraLines, false);
            SetShown(nineDashLine, false);
            break;
        default:
            break;
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

void ZelGridManager::UpdateOnGeographyEarthModeChangeBegan(eGeographyEarthMode mode) {
    // Modes other than the political map hide the lines. Entering the political map before they
    // are built does nothing here; the draw request then builds and shows them.
    SetShown(IndiaPakistanExtraLines, mode == eGeographyEarthMode::PoliticalMapMode);
}

void ZelGridManager::UpdateOnGeoPoliticalMapWantToDrawIndiaPakistanExtraLines(const Color& india, const Color& pakistan) {
    DrawIndiaPakistanExtraLines(india, pakistan);
    // Needed even though the draw call came first: lines built earlier may have been hidden since
    // by a theme or mode change, and the draw call leaves existing lines as they are.
    SetShown(IndiaPakistanExtraLines, true);
}

void ZelGridManager::UpdateOnKnowledgePlaceSelectionChanged(ZelPlaceMarker* marker, bool, ZelSelectionEventData&) {
    const auto& placeOfMarker = ZelEarthGeoManagerServices::Get().placeOfMarker;
    // A null marker, a lookup that has not been set or a marker without a place all give null,
    // which leads to the unselected look.
    const ZelPlaceData* place = marker && placeOfMarker ? placeOfMarker(marker) : nullptr;
    // The name is compared exactly, so changing this place's English name in the data would stop
    // the dashes from being highlighted.
    UpdateNineDashLineLooks(place && place->nameEN == "China");
}

}  // namespace zel
