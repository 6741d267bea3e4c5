/*
 * Checks when a behaviour's listener hooks run, using a component that writes each call into a
 * journal. The hooks follow the component's lifetime, not its active state.
 */
#include "sdk/core/CvnBehaviour.h"

#include "engine/testing/HeadlessEngine.h"

using namespace Corvana::Core;

namespace {

class Listening : public CvnBehaviour {
public:
    // The journal is borrowed and must outlive the component, since RemoveListeners still writes
    // to it at destruction.
    explicit Listening(std::vector<std::string>* journal) : journal_(journal) {}
    void AddListeners() override { journal_->push_back("add"); }
    void RemoveListeners() override { journal_->push_back("remove"); }

private:
    std::vector<std::string>* journal_;
};

class BehaviourTest : public zel::engine::testing::EngineTest {};

}  // namespace

TEST_F(BehaviourTest, ListenersAreAddedAtCreationAndRemovedAtDestruction) {
    std::vector<std::string> journal;
    auto* object = Create("o");
    object->AddComponent<Listening>(&journal);
    EXPECT_EQ(journal, (std::vector<std::string>{"add"}));
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(journal.size(), 1u) << "deactivation does not touch the listeners";
    engine->Destroy(object);
    EXPECT_EQ(journal.size(), 1u) << "destruction takes effect at the end of the frame";
    // Destroy only marks the object, so the frame has to end before "remove" appears.
    engine->StepFrame();
    EXPECT_EQ(journal, (std::vector<std::string>{"add", "remove"}));
}
