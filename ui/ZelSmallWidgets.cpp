/*
 * Turns an object by a fixed angle per physics step, whatever the step's length, preferring its
 * RectTransform to the plain transform.
 */
#include "ui/ZelSmallWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelLoadingIconSpinner::OnPhysicsStep(float) {
    const float degrees = static_cast<float>(counterClock ? -rotation : rotation);
    if (auto* rect = GetGameObject().GetComponent<RectTransform>())
        rect->SetLocalRotationZ(degrees);
    else
        GetTransform().SetLocalEulerAngles({0, 0, degrees});
    rotation += rotateSpeed;
    // At 3 degrees a step, 359 becomes 362 and wraps to 2.
    if (rotation > 360) rotation -= 360;
    if (rotation < -360) rotation += 360;
}

}  // namespace zel
