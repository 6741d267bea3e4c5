#include "frame/ZelManagerBase.h"

#include "engine/core/Engine.h"
#include "frame/ZelGameInstance.h"

using namespace zel::engine;

namespace zel {

void ZelManagerBase::OnCreated() {
    joined_ = true;
    if (ZelGameInstance::Instance)
        ZelGameInstance::Instance->AddManager(this);
    else
        StartRoutineWhenActive(DelayedRegisterWithGameInstance());  // an inactive manager joins once activated
    if (persistentDuringSceneChange) Objects::DontDestroyOnLoad(&GetGameObject());
    AddListeners();
}

void ZelManagerBase::OnDestroyed() {
    if (!joined_) return;
    RemoveListeners();
    if (ZelGameInstance::Instance) ZelGameInstance::Instance->RemoveManager(this);
}

Routine ZelManagerBase::DelayedRegisterWithGameInstance() {
    // Checked once a frame, from the creation frame on.
    while (!ZelGameInstance::Instance) co_await NextFrame();
    ZelGameInstance::Instance->AddManager(this);
}

}  // namespace zel
