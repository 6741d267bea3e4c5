#pragma once
// The globe's markers in the app: their templates, the selection and surface item managers, and
// the seams through which they reach the sound manager and the primordial earth.

#include "engine/core/Component.h"
#include "interaction/ZelSelection.h"

namespace zel::engine {
class GameObject;
class TemplateRegistry;
}  // namespace zel::engine

namespace zel {
class ZelPlaceMarker;
class ZelDinosaurPlaceMarker;
}  // namespace zel

namespace zel::app {

void RegisterGlobeItemTemplates(engine::TemplateRegistry& templates);
// The surface item manager at the globe's centre, so that the items turn with the globe.
void MakeGlobeItems(engine::GameObject& earth);

// Writes every knowledge and dinosaur selection to the log with the heading window's parameters,
// which is how a headless run shows what a tap selected.
class ZelSelectionLog : public engine::Component {
public:
    void OnCreated() override;

private:
    void OnKnowledge(ZelPlaceMarker* marker, bool oceanic, ZelSelectionEventData& data);
    void OnDinosaur(ZelDinosaurPlaceMarker* marker, ZelSelectionEventData& data);
};

}  // namespace zel::app
