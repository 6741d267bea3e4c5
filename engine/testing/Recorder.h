#pragma once
// A component that writes down every engine callback it gets, for tests of the frame order.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace zel::engine::testing {

// Appends "<name>.<callback>" to a shared journal for every engine callback.
class Recorder : public Component {
public:
    Recorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
    void OnCreated() override { Add("created"); }
    void OnEnabled() override { Add("enabled"); }
    void OnStarted() override { Add("started"); }
    void OnPhysicsStep(float) override { Add("physics"); }
    void OnFrame() override { Add("frame"); }
    void OnLateFrame() override { Add("late"); }
    void OnDisabled() override { Add("disabled"); }
    void OnDestroyed() override { Add("destroyed"); }
    void OnAppFocus(bool focus) override { Add(focus ? "focus" : "blur"); }

private:
    void Add(const char* what) { journal_->push_back(name_ + "." + what); }
    std::vector<std::string>* journal_;
    std::string name_;
};

}  // namespace zel::engine::testing
