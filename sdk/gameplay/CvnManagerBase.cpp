/*
 * Keeps a manager in the game instance's registry for as long as it lives. It is added on
 * creation, or by a routine that looks again each frame until an instance exists, and removed on
 * destruction; until it is added, the instance's readiness check does not count it.
 */
#include "sdk/gameplay/CvnManagerBase.h"

#include "engine/core/Engine.h"
#include "sdk/gameplay/CvnGameInstance.h"

namespace Corvana::GamePlay {

using namespace zel::engine;

void CvnManagerBase::OnCreated() {
    if (CvnGameInstance* instance = CvnGameInstance::BaseInstance()) {
        instance->AddManager(this);
    } else {
        StartRoutineWhenActive(DelayedRegisterWithGameInstance());
    }
    if (persistentDuringSceneChange) Engine::Get().DontDestroyOnLoad(&GetGameObject());
    CvnBehaviour::OnCreated();
}

void CvnManagerBase::OnDestroyed() {
    CvnBehaviour::OnDestroyed();
    if (CvnGameInstance* instance = CvnGameInstance::BaseInstance()) instance->RemoveManager(this);
}

Routine CvnManagerBase::DelayedRegisterWithGameInstance() {
    while (!CvnGameInstance::BaseInstance()) co_await NextFrame();
    CvnGameInstance::BaseInstance()->AddManager(this);
}

}  // namespace Corvana::GamePlay
