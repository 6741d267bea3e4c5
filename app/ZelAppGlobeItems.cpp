/*
 * Registers the templates that the globe's place and dinosaur markers and the selection manager
 * are built from, hangs the surface item manager under the globe and logs selections. The marker
 * templates share BuildMarker and differ in marker type, scaling type, layer and whether the
 * sprite animates. MakeGlobeItems ties groups of surface items to the earth themes and map modes
 * they are drawn in. ZelSelectionLog subscribes to two selection signals when it is created and
 * writes one log line per event.
 */
#include "app/ZelAppGlobeItems.h"

#include <sstream>

#include "engine/core/Log.h"
#include "frame/ZelSignals.h"

#include "audio/ZelSoundManager.h"
#include "content/ZelPlaceData.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/scene/Collider.h"
#include "engine/scene/LayerMask.h"
#include "engine/scene/SpriteRenderer.h"
#include "globe/ZelEarthGeoManager.h"
#include "history/ZelPrimordialEarthManager.h"
#include "interaction/ZelAnimatedObject.h"
#include "interaction/ZelMainSceneSurfaceItemManager.h"
#include "interaction/ZelPlaceMarker.h"
#include "interaction/ZelSelectionManager.h"
#include "interaction/ZelSpriteAnimation.h"
#include "ui/screens/ZelMainUIController.h"

namespace zel::app {

using namespace engine;

namespace {

// A marker: its sprite, its tap box (a little deeper than the sprite), its breathing (off until
// selected), its zoom sizes and the marker component, which finds the others when it is made.
template <class Marker, class Scaling>
void BuildMarker(GameObject& o, const char* layer, bool animated) {
    // The name was already registered by RegisterGlobeItemTemplates; what Register returns is the
    // layer the object is put on.
    o.SetLayer(LayerMask::Register(layer));
    o.AddComponent<SpriteRenderer>();
    o.AddComponent<BoxCollider>()->SetSize(Vec3(1.0f, 1.0f, 0.2f));
    if (animated) o.AddComponent<ZelSpriteRendererAnimation>();
    o.AddComponent<ZelAnimatedObject>()->SetEnabled(false);
    // The curve is a straight line over the zoom level: 0.045 at level 0, 0.02 at level 1 and so
    // 0.0325 halfway.
    o.AddComponentWith<Scaling>([](Scaling& s) {
        // World size of a one-unit picture: larger zoomed out, where the globe is small.
        s.zoomLevelToLocalScaleCurve = AnimationCurve::Linear(0, 0.045f, 1, 0.02f);
        // Stands on its lower edge.
        s.itemSize = 1.0f;
    });
    // Goes on last, because the marker looks up the renderer, box, animation and scaling when it
    // is made; a component added after it would be missed.
    o.AddComponentWith<Marker>([](Marker& m) {
        m.transformToUpdateCondition = ItemUpdateTransformCondition::Visible;
        // Rises with the zoom level from 0.3 to 1, which gives 0.65 halfway.
        m.zoomLevelToMarkerUpVectorRampCurve = AnimationCurve::Linear(0, 0.3f, 1, 1);
    });
}

}  // namespace

void RegisterGlobeItemTemplates(TemplateRegistry& templates) {
    // Registers the layers at start rather than with the first marker. EarthGeoPlaceLayer is among
    // them although none of the templates below uses it.
    for (const char* layer : {"EarthPlaceMarkerLayer", "EarthGeoPlaceLayer", "EarthDinosaurPlaceLayer"}) LayerMask::Register(layer);
    // The second function tells whether the manager already exists. The marker templates have no
    // such check, since many markers live side by side.
    templates.Register("SelectionManager", ObjectTemplate{[](GameObject& o) { o.AddComponent<ZelSelectionManager>(); },
                                                          [] { return ZelSelectionManager::Instance != nullptr; }});
    templates.Register("KnowledgePlaceStillMarker", [](GameObject& o) {
        BuildMarker<ZelPlaceMarker, ZelPlaceMarkerScalingComponent>(o, "EarthPlaceMarkerLayer", false);
    });
    // Differs from the still marker by the sprite animation component alone.
    templates.Register("KnowledgePlaceAnimatedMarker", [](GameObject& o) {
        BuildMarker<ZelPlaceMarker, ZelPlaceMarkerScalingComponent>(o, "EarthPlaceMarkerLayer", true);
    });
    // Builds the same object as the still marker; it is a separate name, so a change meant for
    // both has to be made in both places.
    templates.Register("CountryMarker", [](GameObject& o) {
        BuildMarker<ZelPlaceMarker, ZelPlaceMarkerScalingComponent>(o, "EarthPlaceMarkerLayer", false);
    });
    templates.Register("DinosaurPlaceMarker", [](GameObject& o) {
        BuildMarker<ZelDinosaurPlaceMarker, ZelDinosaurPlaceMarkerScalingComponent>(o, "EarthDinosaurPlaceLayer", false);
    });
}

void MakeGlobeItems(GameObject& earth) {
    GameObject* items = Objects::Create("SurfaceItems", &earth.GetTransform());
    items->AddComponentWith<ZelMainSceneSurfaceItemManager>([](ZelMainSceneSurfaceItemManager& m) {
        using T = eGroupSurfaceItemThemeDrawCondition;
        using M = eGroupSurfaceItemGeographyEarthModeDrawCondition;
        // The settings are bit flags; joining all four themes means a group with this value is
        // drawn whichever of them is showing.
        const T allThemes = T::KnowledgeEarth | T::GeographyEarth | T::HistoryEarth | T::PrimordialEarth;
        const M allModes = M::PoliticalMapMode | M::SatelliteMapMode | M::NightMapMode | M::WaterMapMode | M::TwelveMonthsMapMode;
        auto& t = m.groupItemsThemeDrawSettings;
        auto& g = m.groupItemsGeographyEarthModeDrawSettings;
        // Place markers and dinosaur markers belong to one theme each, so the two kinds do not
        // appear together.
        t.placeMarkers = T::KnowledgeEarth;
        t.dinosaurMarkers = T::PrimordialEarth;
        // Groups whose items this scene does not make yet stay as the globe has them.
        t.grids = T::UseChildrenSetting;
        // Trees and mountains get a theme setting and a map mode setting. For the other groups the
        // map mode setting keeps its default.
        t.trees = t.mountains = allThemes;
        g.trees = g.mountains = allModes;
        t.citySignages = T::UseChildrenSetting;
        t.primordialGeoLabels = T::PrimordialEarth;
    });
}

// ---- the selection log ----

namespace {
// The switch has no default case, so a compiler that warns about switches can point out a new
// source. A value outside the list gives "?".
const char* SourceName(eSelectionSource source) {
    switch (source) {
        case eSelectionSource::SurfaceTap: return "SurfaceTap";
        case eSelectionSource::SimulatedSurfaceTap: return "SimulatedSurfaceTap";
        case eSelectionSource::ThroughUI: return "ThroughUI";
        case eSelectionSource::Internal: return "Internal";
    }
    return "?";
}

// Works on the interface both marker types implement, so one formatter serves both logs. The
// parameters are fetched once and copied, and the animated sprites appear as a count, not by name.
std::string DescribeHeading(IZelMainHeadingPanelDataBinding& binding) {
    const HeadingPanelUiParameters p = binding.ShowInHeadingPanelUiParameters();
    std::ostringstream out;
    out << "heading: title '" << p.titleText << "', square " << (p.willUseSquareImage ? "yes" : "no") << ", still '"
        << p.stillMarkerSprite.key << "', reference '" << p.markerSpriteReference << "', frames " << p.animatedMarkerSprites.size()
        << ", flip " << (p.spriteFlipX ? "yes" : "no") << ", scale " << p.headingWindowScale << ", offset (" << p.headingWindowOffsetX << ", "
        << p.headingWindowOffsetY << "), badges '" << p.bottomRightImageSprite1.key << "' '" << p.bottomRightImageSprite2.key << "'";
    return out.str();
}
}  // namespace

void ZelSelectionLog::OnCreated() {
    Signals::Get<KnowledgePlaceMarkerSelectionChangedSignal>().AddListener(this, &ZelSelectionLog::OnKnowledge);
    Signals::Get<DinosaurPlaceMarkerSelectionChangedSignal>().AddListener(this, &ZelSelectionLog::OnDinosaur);
}


// A null marker means that nothing is selected now: the line says "none" and the heading part is
// left out, as in "[Selection] knowledge none (source SurfaceTap, sea yes)".
void ZelSelectionLog::OnKnowledge(ZelPlaceMarker* marker, bool oceanic, ZelSelectionEventData& data) {
    std::ostringstream out;
    out << "[Selection] knowledge ";
    if (marker) out << "marker '" << marker->GetGameObject().Name() << "'";
    else out << "none";
    out << " (source " << SourceName(data.source) << ", sea " << (oceanic ? "yes" : "no") << ")";
    if (marker) out << "; " << DescribeHeading(*marker);
    Log::Info(out.str());
}

// Works like OnKnowledge but without the sea flag, for example "[Selection] dinosaur none (source
// Internal)".
void ZelSelectionLog::OnDinosaur(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& data) {
    std::ostringstream out;
    out << "[Selection] dinosaur ";
    if (marker) out << "marker '" << marker->GetGameObject().Name() << "'";
    else out << "none";
    out << " (source " << SourceName(data.source) << ")";
    if (marker) out << "; " << DescribeHeading(*marker);
    Log::Info(out.str());
}

}  // namespace zel::app
