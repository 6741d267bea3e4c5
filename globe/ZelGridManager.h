#pragma once
// The globe scene's reference lines, built once under a grid parent that turns with the globe: the
// equator, circles of latitude, meridians, polar circles, tropics, the date line, the nine-dash line,
// and (when the political map asks) the India-Pakistan lines in the two countries' colours.

#include "engine/core/Color.h"
#include "engine/core/Object.h"
#include "engine/scene/Mesh.h"
#include "frame/ZelManagerBase.h"
#include "frame/ZelSharedEnums.h"
#include "frame/ZelSingleton.h"
#include "globe/ZelGeoCalculator.h"
#include "globe/ZelGridGeometry.h"

#include <string>
#include <vector>

namespace zel {

namespace engine {
class GameObject;
}

class ZelPlaceMarker;
class ZelSelectionEventData;

// Editor-set values of one line. The template is instantiated for the line; without one (or with a
// name no template has) a bare object stands in, given what the line draws with.
struct ZelSurfaceDrawParameters {
    float elevationRatio = 0.0f;
    std::string lineTemplate;
};

struct ZelGridDrawParameters : ZelSurfaceDrawParameters {
    engine::MeshTopology meshFilterType = engine::MeshTopology::Lines;
    // Degrees between the vertices of a circle; a whole number above 0.
    int lineDrawStep = 4;
};

struct ZelLatitudeParameters : ZelGridDrawParameters {
    std::vector<float> anglesToDraw;
};

struct ZelLongitudeParameters : ZelGridDrawParameters {
    // Great circles in a half turn.
    float longitudeStepping = 15.0f;
};

struct ZelNineDashLineParameters : ZelSurfaceDrawParameters {
    float nonSelectedWidth = 0.002f;
    float selectedWidth = 0.004f;
    engine::Color nonSelectedColor{1, 1, 1, 1};
    engine::Color selectedColor{1, 0.85f, 0.2f, 1};
};

struct ZelIndiaPakistanExtraLinesParameters : ZelSurfaceDrawParameters {
    float lineAlpha = 0.7f;
    // World units between each line of control and the centre line.
    float LOCGap = 0.002f;
};

class ZelGridManager : public ZelManagerBase, public ZelSingleton<ZelGridManager> {
public:
    // ---- Editor-set fields ----
    engine::WeakRef<engine::GameObject> gridParent;
    float idlDrawStep = 0.0087309f;
    float ndlDrawStep = 0.0087309f;
    ZelGridDrawParameters equatorParams;
    ZelGridDrawParameters idlParams;
    ZelNineDashLineParameters nineDashLineParams;
    ZelIndiaPakistanExtraLinesParameters indiaPakistanExtraLinesParams;
    ZelLatitudeParameters latitudeParams;
    ZelLongitudeParameters longitudeParams;
    ZelGridDrawParameters arcticCircleParams;
    ZelGridDrawParameters antarcticCircleParams;
    ZelGridDrawParameters tropicOfCancerParams;
    ZelGridDrawParameters tropicOfCapricornParams;

    // ---- Line objects, none until built ----
    engine::WeakRef<engine::GameObject> idlLine, equatorLine, nineDashLine, IndiaPakistanExtraLines, latitudesRoot, longitudesRoot,
        arcticCircle, antarcticCircle, tropicOfCancer, tropicOfCapricorn;
    // Every line but the nine-dash line, in the order equator, date line, latitudes, meridians,
    // Arctic, Antarctic, Cancer, Capricorn; shown and hidden per theme and mode by the surface items.
    std::vector<engine::WeakRef<engine::GameObject>> allNonNDLLines;

    void OnCreated() override;
    void OnDestroyed() override;
    void OnStarted() override;
    void AddListeners() override;

    void SetNonNDLGridsActive(bool active);
    void UpdateNineDashLineLooks(bool isSelected);
    glm::vec3 GetSphereLocation(float r, glm::vec2 latlon);

    void DrawEquator();
    void DrawIDL();
    void DrawLatitudeLines();
    void DrawLongitudeLines();
    void DrawNineDashLine();
    void DrawArcticCircle();
    void DrawAntarcticCircle();
    void DrawTropicOfCancer();
    void DrawTropicOfCapricorn();
    void DrawIndiaPakistanExtraLines(const engine::Color& india, const engine::Color& pakistan);

    void UpdateOnThemeChangeBegan(eEarthTheme theme);
    void UpdateOnGeographyEarthModeChangeBegan(eGeographyEarthMode mode);
    void UpdateOnGeoPoliticalMapWantToDrawIndiaPakistanExtraLines(const engine::Color& india, const engine::Color& pakistan);
    void UpdateOnKnowledgePlaceSelectionChanged(ZelPlaceMarker* marker, bool flag, ZelSelectionEventData& data);

    static constexpr const char* kNineDashLineRootName = "NineDashLineRoot";
    static constexpr const char* kExtraLinesRootName = "IndiaPakistanExtraLinesRoot";

private:
    // The shared converter of the earth geo manager, or this manager's own when there is none.
    ZelGeoCalculator& Calculator();
    engine::GameObject* MakeLineObject(const std::string& lineTemplate, engine::GameObject* parent, bool meshLine);
    engine::GameObject* DrawMeshLine(const ZelGridDrawParameters& params, ZelLineGeometry line, const char* name);
    engine::GameObject* DrawSingleCircle(const ZelGridDrawParameters& params, float latitude, const char* name);
    engine::GameObject* MakePolyline(const ZelSurfaceDrawParameters& params, engine::GameObject* parent, const std::string& name,
                                     const std::vector<glm::vec3>& points);
    void DrawLineOfControl(const engine::Color& india, const engine::Color& pakistan);
    void DrawIndiaPakistanOccupiedBorder(const std::vector<glm::vec2>& points, const engine::Color& color, const std::string& name);
    void ColorExtraLine(engine::GameObject& line, engine::Color color);
    static void SetShown(const engine::WeakRef<engine::GameObject>& line, bool shown);

    ZelGeoCalculator ownCalc_;
};

}  // namespace zel
