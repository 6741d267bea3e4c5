#pragma once
// The title scene: shows the device's title screen and, once its UI is ready, loads the globe
// scene while the boat bar fills its first half.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace zel {

class ZelProgressBarWithBoat;

class ZelTitleUIController : public zel::engine::Component {
public:
    zel::engine::WeakRef<zel::engine::GameObject> phoneUIRoot;
    zel::engine::WeakRef<zel::engine::GameObject> padUIRoot;
    void OnStarted() override;
};

class ZelTitleHomeWindowController : public zel::engine::Component {
public:
    ZelProgressBarWithBoat* progressBar = nullptr;
    void OnCreated() override;
    void OnTitleUiIsReady();

private:
    zel::engine::Routine StartLoadingMainScene();
};

}  // namespace zel
