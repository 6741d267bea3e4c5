#pragma once
// Development components that lean on the globe's interaction: a model turntable for test
// scenes (free of the turntable manager's rules), the zoom-level and narration-status readouts,
// a debug marker record on the globe, and the test scenes' turntable interaction.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/ZelLatLonItemData.h"
#include "engine/core/Services.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "interaction/ZelTurnTableInteractionBase.h"

namespace zel::engine {
class GameObject;
namespace ui {
class Text;
}
}  // namespace zel::engine

namespace zel {

class ZelCameraController;
class ZelEarthInteraction;

enum class eRokSingleTouchStyle : int { horizontalRotate = 0, VerticalRotate = 1, FreeRotate = 2, Pan = 3 };

// Turns, moves and zooms a few models of a test scene: one finger by its style, two fingers (or
// the right button on the desktop) change the main camera's field of view.
class RokTurntableRotateZoom : public engine::Component {
public:
    float rotationScale = 10.0f;
    float pinchScale = 1.0f;
    float panScale = 1.0f;
    float minFOV = 30.0f;
    float maxFOV = 80.0f;
    eRokSingleTouchStyle singleTouchStyle = eRokSingleTouchStyle::horizontalRotate;
    engine::Vec3 lastTouchPosition0{0};
    engine::Vec2 currentRMBPosition{0};
    engine::Vec2 lastRMBPosition{0};
    float pinchDistanceDelta = 0;
    std::vector<engine::WeakRef<engine::GameObject>> models;

    void OnFrame() override;
    // Every model back to no rotation at local position zero.
    void ResetAll();
    // To the next style; the button's child text shows its name.
    void ToggleRotationStyle(engine::GameObject* button);
    static const char* StyleName(eRokSingleTouchStyle style);

private:
    bool HasValidTwoPointGesture() const;
};

class ZelDebugSphereData : public ZelLatLonItemData {};

// A debug marker record at a fixed place on the globe.
class ZelDebugSphere : public engine::Component {
public:
    engine::WeakRef<ZelEarthInteraction> earthInteraction;
    ZelDebugSphereData sphereData;
    void OnStarted() override;
};

// The turntable interaction of test scenes: it asks the turntable manager, without the viewer's
// touch rules.
class ZelTurnTableTestSceneInteraction : public ZelTurnTableInteractionBase {
public:
    engine::WeakRef<engine::GameObject> renderProjectionImage;

    void OnCreatedHook() override;
    void OnDestroyed() override;
    engine::Camera* GetTurnTableCamera() override;
    const ZelTurnTableInteractionSetting* GetInteractionSetting() override;
    const ZelTurnTableAutoRotateSetting* GetAutoRotateSetting() override;
    bool CanAutoRotate() override;
};

// What the narration readout needs of the sound manager, which lives above (engine::Services).
struct ZelVocalStatusTextServices {
    static constexpr const char* kConsumer = "ZelVocalStatusText";
    // The sound manager's status number, or none without a sound manager.
    std::function<std::optional<int>()> statusSource;
    template <class Check>
    void Describe(Check& check) const {
        check("statusSource", statusSource);
    }
};

// Shows the sound manager's narration status by name.
class ZelVocalStatusText : public engine::Component {
public:
    engine::WeakRef<engine::ui::Text> m_Text;

    void OnStarted() override;
    void OnFrame() override;
    // "Stopped", "PlayingNameCN", ... ; the number itself for a status without a name.
    static std::string StatusName(int status);
};

// Shows the main camera's zoom level as "ZL: " and the per-cent value right-aligned in six
// characters with one decimal, rewritten only when the level changes.
class ZelZoomLevelText : public engine::Component {
public:
    engine::WeakRef<engine::ui::Text> m_Text;
    float prevZoomLevel = -1;
    engine::WeakRef<ZelCameraController> mainCameraController;

    void OnStarted() override;
    void OnFrame() override;
    static std::string Format(float zoomLevel);
};

}  // namespace zel
