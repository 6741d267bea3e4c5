#pragma once
// Dims a panel while the darkened background behind pop-up windows is shown.

#include "engine/core/Object.h"
#include "frame/ZelManagerBase.h"

namespace zel::engine::ui {
class CanvasGroup;
}

namespace zel {

class ZelPanelDimManager : public ZelManagerBase {
public:
    // Not read: the background is followed through its visibility signal.
    engine::WeakRef<engine::GameObject> windowsDarkenBG;
    // The panel's alpha while the background is shown.
    float darkenCGAlpha = 0.5f;
    engine::ui::CanvasGroup* cg = nullptr;

    void OnCreated() override;
    void AddListeners() override;
    void OnWindowDarkenBGVisibilityChanged(bool shown);
};

}  // namespace zel
