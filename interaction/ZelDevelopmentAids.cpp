/*
 * Drives a test-scene turntable and feeds two on-screen readouts. The turntable polls input every
 * frame: a single pointer turns or pans the listed models, and a two-point gesture changes the
 * main camera's field of view. The test-scene interaction holds no settings here; it registers
 * with the turntable manager and asks it for camera and settings on each call. The readouts find
 * their text component at start and then write to it only when the shown value changes.
 */
#include "interaction/ZelDevelopmentAids.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/scene/Camera.h"
#include "engine/ui/Text.h"
#include "frame/ZelUtils.h"
#include "interaction/ZelCameraController.h"
#include "interaction/ZelInputManager.h"
#include "interaction/ZelTurnTableManager.h"

namespace zel {

using namespace engine;

// ---- test-scene turntable -----------------------------------------------------------------------

const char* RokTurntableRotateZoom::StyleName(eRokSingleTouchStyle style) {
    switch (style) {
        case eRokSingleTouchStyle::horizontalRotate:
            return "horizontalRotate";
        case eRokSingleTouchStyle::VerticalRotate:
            return "VerticalRotate";
        case eRokSingleTouchStyle::FreeRotate:
            return "FreeRotate";
        case eRokSingleTouchStyle::Pan:
            return "Pan";
    }
    return "";
}

// Exactly two touches count, so a third finger ends the gesture. Where the mouse is allowed, the
// right button stands in for them, its press and release frames included, unless the left button
// is in use too.
bool RokTurntableRotateZoom::HasValidTwoPointGesture() const {
    if (Input::TouchCount() == 2) return true;
    if (!ZelUtils::IsWin10OrEditor()) return false;
    const bool right = Input::GetMouseButtonDown(1) || Input::GetMouseButton(1) || Input::GetMouseButtonUp(1);
    const bool left = Input::GetMouseButtonDown(0) || Input::GetMouseButton(0) || Input::GetMouseButtonUp(0);
    return right && !left;
}

void RokTurntableRotateZoom::OnFrame() {
    const Vec3 pointer(ZelInputManager::PointerPosition(), 0);
    if (ZelInputManager::HasValidSingleTouch()) {
        // Makes the first movement of a drag zero; otherwise it would be measured from where the
        // previous drag ended.
        if (ZelInputManager::HasSingleTouchBegan()) lastTouchPosition0 = pointer;
        if (ZelInputManager::HasSingleTouchDown()) {
            const Vec3 moved = pointer - lastTouchPosition0;
            const bool vertical = singleTouchStyle == eRokSingleTouchStyle::VerticalRotate || singleTouchStyle == eRokSingleTouchStyle::FreeRotate;
            const bool horizontal = singleTouchStyle == eRokSingleTouchStyle::horizontalRotate || singleTouchStyle == eRokSingleTouchStyle::FreeRotate;
            for (const auto& ref : models) {
                GameObject* model = ref.Get();
                if (!model) continue;
                Transform& t = model->GetTransform();
                if (singleTouchStyle == eRokSingleTouchStyle::Pan) {
                    // The offset is added in the parent's space, so the model's own rotation does
                    // not bend the pan, and depth stays put because the pointer's z is 0.
                    t.SetLocalPosition(t.LocalPosition() + moved * panScale);
                } else {
                    // Both turns are about the model's own axes, so in FreeRotate the second uses
                    // the up axis as already tilted by the first. With rotationScale 0.5, a drag
                    // of (10, 4) turns by 2 about right and by -5 about up.
                    t.Rotate(math::Right(), vertical ? moved.y * rotationScale : 0.0f, Space::Self);
                    t.Rotate(math::Up(), horizontal ? -moved.x * rotationScale : 0.0f, Space::Self);
                }
            }
            // Moved on only after the loop, so that all models get the same step and the next
            // frame adds just the new movement.
            lastTouchPosition0 = pointer;
        }
    }

    if (!HasValidTwoPointGesture()) {
        pinchDistanceDelta = 0;
        currentRMBPosition = lastRMBPosition = Vec2(0);
        return;
    }
    if (Input::TouchCount() == 2) {
        const Touch a = Input::GetTouch(0), b = Input::GetTouch(1);
        // The previous distance comes from the touches' own deltas, so nothing is stored between
        // frames. Touches at x 100 and 300 that moved by -10 and 10 give 200 - 180 = 20, positive
        // when spreading.
        pinchDistanceDelta = glm::distance(a.position, b.position) - glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    } else {
        currentRMBPosition = Input::MousePosition();
        // Zero on the press frame: the last position is still the (0, 0) of the reset, and the
        // difference would be the whole mouse x. Only sideways movement zooms.
        pinchDistanceDelta = Input::GetMouseButton(1) && !Input::GetMouseButtonDown(1) ? currentRMBPosition.x - lastRMBPosition.x : 0.0f;
        lastRMBPosition = currentRMBPosition;
    }
    // Without a change the field of view is left alone, even if it was set outside the limits
    // elsewhere.
    if (pinchDistanceDelta != 0) {
        if (Camera* camera = Camera::Main())
            camera->fieldOfView = std::clamp(camera->fieldOfView + pinchDistanceDelta * pinchScale, minFOV, maxFOV);
    }
}

// Puts models at their parent's origin, unrotated, not back in the pose they started with; style
// and field of view stay.
void RokTurntableRotateZoom::ResetAll() {
    for (const auto& ref : models) {
        if (GameObject* model = ref.Get()) {
            model->GetTransform().SetLocalRotation(math::Identity());
            model->GetTransform().SetLocalPosition(Vec3(0));
        }
    }
}

void RokTurntableRotateZoom::ToggleRotationStyle(GameObject* button) {
    // Steps through the enum's numeric values, 3 wrapping to 0. The style changes even without a
    // button to label.
    singleTouchStyle = static_cast<eRokSingleTouchStyle>((static_cast<int>(singleTouchStyle) + 1) % 4);
    if (!button) return;
    if (auto* text = button->GetComponentInChildren<ui::Text>(true)) text->SetText(StyleName(singleTouchStyle));
}

// ---- debug marker -------------------------------------------------------------------------------

void ZelDebugSphere::OnStarted() {
    sphereData.latitude = 1.2983272f;
    sphereData.longitude = 104.37245f;
}

// ---- test-scene interaction ---------------------------------------------------------------------

void ZelTurnTableTestSceneInteraction::OnCreatedHook() {
    ZelTurnTableInteractionBase::OnCreatedHook();
    if (ZelTurnTableManager* manager = ZelTurnTableManager::Instance) manager->RegisterModelInteractionEvents(this);
}

// Unregisters before the base teardown, the reverse of creation; the manager may already be gone
// by then.
void ZelTurnTableTestSceneInteraction::OnDestroyed() {
    if (ZelTurnTableManager* manager = ZelTurnTableManager::Instance) manager->UnregisterModelInteractionEvents(this);
    ZelTurnTableInteractionBase::OnDestroyed();
}

Camera* ZelTurnTableTestSceneInteraction::GetTurnTableCamera() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager ? manager->turnTableCamera() : nullptr;
}

// Points at the manager's own settings rather than a copy, so it must not be kept beyond the
// manager's life; null without a manager.
const ZelTurnTableInteractionSetting* ZelTurnTableTestSceneInteraction::GetInteractionSetting() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager ? &manager->interactionSettings : nullptr;
}

const ZelTurnTableAutoRotateSetting* ZelTurnTableTestSceneInteraction::GetAutoRotateSetting() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager ? &manager->autoRotateSettings : nullptr;
}

bool ZelTurnTableTestSceneInteraction::CanAutoRotate() {
    ZelTurnTableManager* manager = ZelTurnTableManager::Instance;
    return manager && manager->CanAutoRotate();
}

// ---- readouts -----------------------------------------------------------------------------------

std::string ZelVocalStatusText::StatusName(int status) {
    // The position in this table is the status number, so the order must follow the source's
    // numbering. 5 gives "PlayingPhrase", while 6 or -1 is shown as the bare number.
    static const char* const kNames[] = {"Stopped", "PlayingNameCN", "PlayingNameEN", "PlayingDescCN", "PlayingDescEN", "PlayingPhrase"};
    if (status >= 0 && status < static_cast<int>(std::size(kNames))) return kNames[status];
    return std::to_string(status);
}

void ZelVocalStatusText::OnStarted() {
    if (!m_Text) m_Text = GetGameObject().GetComponent<ui::Text>();
}

void ZelVocalStatusText::OnFrame() {
    ui::Text* text = m_Text.Get();
    if (!text) return;
    // Looked up every frame, so a source set or replaced after start is picked up. No source, or a
    // source without a status, empties the text.
    const auto& statusSource = engine::Services::Get<ZelVocalStatusTextServices>().statusSource;
    const std::optional<int> status = statusSource ? statusSource() : std::nullopt;
    std::string shown = status ? StatusName(*status) : std::string();
    if (text->GetText() != shown) text->SetText(std::move(shown));
}

std::string ZelZoomLevelText::Format(float zoomLevel) {
    char buffer[32];
    // Width 6 keeps the text's length steady as digits change: 0.5 becomes 50.0 with two spaces of
    // padding, 1.0 becomes 100.0 with one.
    std::snprintf(buffer, sizeof buffer, "ZL: %6.1f%%", static_cast<double>(zoomLevel) * 100.0);
    return buffer;
}

void ZelZoomLevelText::OnStarted() {
    if (!m_Text) m_Text = GetGameObject().GetComponent<ui::Text>();
    // Taken once from the camera that is main at this moment; a later change of main camera is not
    // followed.
    if (Camera* camera = Camera::Main()) mainCameraController = camera->GetGameObject().GetComponent<ZelCameraController>();
}

void ZelZoomLevelText::OnFrame() {
    ZelCameraController* controller = mainCameraController.Get();
    ui::Text* text = m_Text.Get();
    if (!controller || !text) return;
    const float level = controller->GetZoomLevel();
    // Compares with the last level written, not with the text, so a text changed from elsewhere
    // stays until the zoom moves.
    if (level == prevZoomLevel) return;
    prevZoomLevel = level;
    text->SetText(Format(level));
}

}  // namespace zel
