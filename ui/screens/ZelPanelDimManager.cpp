/*
 * Switches one canvas group between a dimmed alpha and full opacity whenever the signal for the
 * darkened window background reports a change.
 */
#include "ui/screens/ZelPanelDimManager.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "frame/ZelSignals.h"

using namespace zel::engine;

namespace zel {

void ZelPanelDimManager::OnCreated() {
    cg = GetGameObject().GetComponent<ui::CanvasGroup>();
    ZelManagerBase::OnCreated();
}

void ZelPanelDimManager::AddListeners() {
    Signals::Get<WindowDarkenBGVisibilityChangedSignal>().AddListener(this, &ZelPanelDimManager::OnWindowDarkenBGVisibilityChanged);
}

void ZelPanelDimManager::OnWindowDarkenBGVisibilityChanged(bool shown) {
    // Hiding the background sets the alpha to 1, not to the value the group had before dimming.
    if (cg) cg->alpha = shown ? darkenCGAlpha : 1.0f;
}

}  // namespace zel
