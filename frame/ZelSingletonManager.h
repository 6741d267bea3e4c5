#pragma once
// A manager that is also a singleton: claims Instance before joining the registry.

#include "frame/ZelManagerBase.h"
#include "frame/ZelSingleton.h"

namespace zel {

template <class T>
class ZelSingletonManager : public ZelManagerBase, public ZelSingleton<T> {
public:
    void OnCreated() override {
        if (!ZelSingleton<T>::ClaimSingleton(static_cast<T*>(this))) return;
        ZelManagerBase::OnCreated();
    }
    void OnDestroyed() override {
        ZelManagerBase::OnDestroyed();
        ZelSingleton<T>::ReleaseSingleton(static_cast<T*>(this));
    }
};

}  // namespace zel
