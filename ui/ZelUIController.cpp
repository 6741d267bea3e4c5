/*
 * Builds the root frame object one frame after creation, while a second routine started in
 * OnStarted waits for it and then calls the ready hook.
 */
#include "ui/ZelUIController.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace zel::engine;

namespace zel {

void ZelUIController::OnCreated() {
    ZelManagerBase::OnCreated();
    StartRoutineWhenActive(BuildRootFrame());
}

Routine ZelUIController::BuildRootFrame() {
    // The screen-frame settings arrive asynchronously; the frame is built the frame after.
    co_await NextFrame();
    GameObject* frame = Objects::Create("RootUIFrame", &GetTransform());
    Objects::Create("UICamera", &frame->GetTransform());
    // Set last, because HasInitialized and WaitForRootFrame take this reference as the sign of
    // readiness.
    rootUIFrame = frame;
}

void ZelUIController::OnStarted() { StartRoutineWhenActive(WaitForRootFrame()); }

Routine ZelUIController::WaitForRootFrame() {
    while (!rootUIFrame) co_await NextFrame();
    OnStartRootUIFrameReady();
}

}  // namespace zel
