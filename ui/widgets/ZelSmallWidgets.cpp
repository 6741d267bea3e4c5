/*
 * Runs a spinner that advances an angle on each physics step, and title buttons that turn clicks
 * into a signal. The navigation widget looks up its window once at creation, then both buttons go
 * through one handler that dispatches that window with the direction.
 */
#include "ui/widgets/ZelSmallWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "frame/ZelSignals.h"
#include "ui/frame/IUIScreenController.h"
#include "ui/widgets/ZelUIExtensions.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIProperties.h"

using namespace zel::engine;
using namespace zel::engine::ui;

namespace zel {

void ZelLoadingIconSpinner::OnPhysicsStep(float) {
    // counterClock flips only the angle shown; the stored rotation still advances by rotateSpeed.
    const float degrees = static_cast<float>(counterClock ? -rotation : rotation);
    if (auto* rect = GetGameObject().GetComponent<RectTransform>())
        rect->SetLocalRotationZ(degrees);
    else
        GetTransform().SetLocalEulerAngles({0, 0, degrees});
    rotation += rotateSpeed;
    // Exactly 360 is kept: with a speed of 3 the count runs 357, 360, then 363 becomes 3. One
    // subtraction is enough while the speed stays within 360 a step.
    if (rotation > 360) rotation -= 360;
    if (rotation < -360) rotation += 360;
}

void ZelTitleNavigationWidget::OnCreation() {
    rootWindow = nullptr;
    // The search starts at the widget's own object and stops at the first controller, so an inner
    // window wins over an outer one.
    for (Transform* t = &GetTransform(); t && !rootWindow; t = t->Parent()) rootWindow = t->GetGameObject().GetComponent<IWindowController>();
    // Owned by the widget: the buttons stop asking for it once it is gone.
    if (Button* left = leftButton.Get()) left->onClick.AddListener(this, [this] { OnNavigationButtonClicked(false); });
    if (Button* right = rightButton.Get()) right->onClick.AddListener(this, [this] { OnNavigationButtonClicked(true); });
}

void ZelTitleNavigationWidget::OnNavigationButtonClicked(bool forward) {
    Signals::Get<TitleNavigationButtonClickedSignal>().Dispatch(rootWindow, forward);
}


// ---- Template properties ----

void ZelLoadingIconSpinner::DescribeProperties(engine::ui::UIProperties<ZelLoadingIconSpinner>& p) {
    p.Field("rotateSpeed", &ZelLoadingIconSpinner::rotateSpeed).Field("counterClock", &ZelLoadingIconSpinner::counterClock);
}

void ZelTitleNavigationWidget::DescribeProperties(engine::ui::UIProperties<ZelTitleNavigationWidget>& p) {
    p.Ref("leftButton", &ZelTitleNavigationWidget::leftButton).Ref("rightButton", &ZelTitleNavigationWidget::rightButton);
}

void MultiImageTargetGraphics::DescribeProperties(engine::ui::UIProperties<MultiImageTargetGraphics>& p) { p.Refs("targetGraphics", &MultiImageTargetGraphics::targetGraphics); }

}  // namespace zel
