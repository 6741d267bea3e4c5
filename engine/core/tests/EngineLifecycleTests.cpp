/*
 * Drives a headless Engine frame by frame and checks what components and objects go through:
 * creation, activation, per-frame callbacks, reparenting and destruction, and also time scaling,
 * weak references, queued input, subscriptions and seeded randomness. Recording components append
 * a line per callback to a Journal. A test usually sets up its objects, clears the journal to drop
 * the setup lines, steps some frames of a chosen length and compares the whole journal, so a
 * missing, extra or misplaced callback fails alike.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Event.h"
#include "engine/core/Input.h"
#include "engine/core/Signal.h"
#include "engine/core/Time.h"
#include "engine/testing/Recorder.h"

using namespace zel::engine;
using zel::engine::testing::Recorder;
using Journal = std::vector<std::string>;

namespace {
// Drops the physics lines and keeps the order of the rest, so a test can compare frame callbacks
// without depending on whether the accumulated time has reached a physics step.
Journal WithoutPhysics(const Journal& j) {
    Journal out;
    for (auto& e : j)
        if (e.find(".physics") == std::string::npos) out.push_back(e);
    return out;
}
}  // namespace

namespace {

EngineConfig Headless() {
    EngineConfig config;
    config.persistPreferences = false;
    return config;
}

// Adds a Recorder from inside its own first OnFrame, so the new component appears while the
// frame's pass over components is under way. The flag keeps later frames from adding another.
class Spawner : public Component {
public:
    explicit Spawner(Journal* j) : journal(j) {}
    void OnFrame() override {
        if (!spawned) {
            spawned = true;
            GetGameObject().AddComponent<Recorder>(journal, "late-comer");
        }
    }
    Journal* journal;
    bool spawned = false;
};

}  // namespace

TEST(EngineLifecycle, CreationIsEagerAndTheFrameRunsInOrder) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<Recorder>(&j, "a");
    EXPECT_EQ(j, (Journal{"a.created", "a.enabled"}));
    j.clear();
    // 0.02 s of frame time: exactly one physics step, which comes first.
    engine.StepFrames(1, 0.02f);
    EXPECT_EQ(j, (Journal{"a.started", "a.physics", "a.frame", "a.late"}))
        << "a component starts before its first physics step and frame";
}

TEST(EngineLifecycle, PhysicsStepsCatchUpWithFrameTime) {
    Engine engine(Headless());
    engine.StepFrames(3, 1.0f / 60.0f);  // 0.05 s: steps at 0.02 and 0.04
    EXPECT_EQ(engine.PhysicsStepCount(), 2);
    // The earlier frames leave 0.01 s over, short of the next step at 0.06, and this frame adds
    // nothing to it. It still counts as a frame, which makes 3 + 1 = 4.
    engine.StepFrames(1, 0.0f);
    EXPECT_EQ(engine.PhysicsStepCount(), 2) << "a frame of no time runs no physics step";
    EXPECT_EQ(engine.FrameCount(), 4);
}

TEST(EngineLifecycle, InactiveObjectCreatesEagerlyAndEnablesOnActivation) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* o = engine.CreateObject("pooled");
    o->SetActive(false);
    // Adding to an inactive object runs the creation callback at once but holds back the enabling
    // one until SetActive(true).
    o->AddComponent<Recorder>(&j, "p");
    EXPECT_EQ(j, (Journal{"p.created"}));
    engine.StepFrames(1);
    EXPECT_EQ(j, (Journal{"p.created"})) << "an inactive object gets no frame callbacks";
    o->SetActive(true);
    engine.StepFrames(1, 0.01f);
    EXPECT_EQ(WithoutPhysics(j), (Journal{"p.created", "p.enabled", "p.started", "p.frame", "p.late"}));
}

TEST(EngineLifecycle, DeactivatingAParentDisablesTheSubtreeButNotInactiveChildren) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->GetTransform());
    GameObject* sleeping = engine.CreateObject("sleeping", &parent->GetTransform());
    parent->AddComponent<Recorder>(&j, "parent");
    child->AddComponent<Recorder>(&j, "child");
    // Switched off by its own flag before it gets a component, so its Recorder is created but
    // never enabled. Toggling the parent must leave it that way, which is why no \"sleeping\" line
    // appears below.
    sleeping->SetActive(false);
    sleeping->AddComponent<Recorder>(&j, "sleeping");
    j.clear();
    parent->SetActive(false);
    EXPECT_EQ(j, (Journal{"parent.disabled", "child.disabled"}));
    // The two queries differ here: the child's own flag is still on, but an ancestor is off. That
    // kept flag is what lets the child come back when the parent does.
    EXPECT_FALSE(child->IsActiveInHierarchy());
    EXPECT_TRUE(child->IsActiveSelf());
    j.clear();
    parent->SetActive(true);
    EXPECT_EQ(j, (Journal{"parent.enabled", "child.enabled"}));
}

TEST(EngineLifecycle, ActivityFollowsReparentingAcrossInactiveAncestors) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* asleep = engine.CreateObject("asleep");
    GameObject* middle = engine.CreateObject("middle", &asleep->GetTransform());
    asleep->SetActive(false);
    GameObject* awake = engine.CreateObject("awake");
    GameObject* item = engine.CreateObject("item", &awake->GetTransform());
    GameObject* leaf = engine.CreateObject("leaf", &item->GetTransform());
    leaf->AddComponent<Recorder>(&j, "leaf");
    j.clear();

    // Moved below an inactive grandparent: the whole moved subtree goes inactive, and back.
    item->GetTransform().SetParent(&middle->GetTransform(), false);
    // The middle object's own flag is on. It is inactive through its parent, so the check has to
    // look past the direct parent to every ancestor.
    EXPECT_FALSE(item->IsActiveInHierarchy());
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    EXPECT_EQ(j, (Journal{"leaf.disabled"}));
    asleep->SetActive(true);
    EXPECT_TRUE(leaf->IsActiveInHierarchy());
    // An inactive object in the middle keeps its subtree inactive whatever happens above it.
    middle->SetActive(false);
    // With the middle object off by its own flag, switching the top one off and on changes nothing
    // for the leaf, so neither call adds a line to the journal.
    asleep->SetActive(false);
    asleep->SetActive(true);
    EXPECT_FALSE(leaf->IsActiveInHierarchy());
    // Without a parent the item no longer depends on the inactive middle object, so its subtree
    // wakes at once.
    item->GetTransform().SetParent(nullptr, false);
    EXPECT_TRUE(leaf->IsActiveInHierarchy());
    // One pair for each real change: the move under the sleeping ancestor disables, waking that
    // ancestor enables, switching the middle off disables, and detaching enables.
    EXPECT_EQ(j, (Journal{"leaf.disabled", "leaf.enabled", "leaf.disabled", "leaf.enabled"}));
}

namespace {
// Per-frame callbacks declared in each of the ways a component type can have them.
struct CountsFrames : Component {
    int frames = 0;
    void OnFrame() override { ++frames; }
};
// Overrides nothing itself, so the callback is found only if the lookup counts what a base class
// overrides.
struct InheritsFrames : CountsFrames {};
// Overrides the callbacks privately. They are still reachable through Component's virtual
// functions, and the lookup must not be misled by the access level.
class HidesFrames final : public Component {
public:
    int frames = 0, lates = 0, steps = 0;

private:
    void OnFrame() override { ++frames; }
    void OnLateFrame() override { ++lates; }
    void OnPhysicsStep(float) override { ++steps; }
};
struct BaseWithLate : Component {
    int lates = 0;

protected:
    void OnLateFrame() override { ++lates; }
};
struct DerivedOfBaseWithLate : BaseWithLate {};
}  // namespace

TEST(EngineLifecycle, EveryWayOfDeclaringAPerFrameCallbackGetsCalled) {
    // The set of callbacks a type has is worked out at compile time. A callback missing from it
    // would show up as a type the engine never calls in that pass, so these checks guard the
    // counts further down.
    static_assert(detail::PerFrameCallbacksOf<Component>() == 0);
    static_assert(detail::PerFrameCallbacksOf<CountsFrames>() == kFrameCallback);
    static_assert(detail::PerFrameCallbacksOf<InheritsFrames>() == kFrameCallback);
    static_assert(detail::PerFrameCallbacksOf<HidesFrames>() == kEveryPerFrameCallback);
    static_assert(detail::PerFrameCallbacksOf<DerivedOfBaseWithLate>() == kLateFrameCallback);

    Engine engine(Headless());
    GameObject* o = engine.CreateObject("o");
    auto* counts = o->AddComponent<CountsFrames>();
    // This way of adding hands the new component to a callable, empty here. The component must be
    // entered for its per-frame callbacks just as with AddComponent.
    auto* inherits = o->AddComponentWith<InheritsFrames>([](InheritsFrames&) {});
    auto* hides = o->AddComponent<HidesFrames>();
    auto* late = o->AddComponent<DerivedOfBaseWithLate>();
    // Frames of 0.02 s bring one physics step each, so the step count matches the frame count of
    // 3.
    engine.StepFrames(3, 0.02f);
    EXPECT_EQ(counts->frames, 3);
    EXPECT_EQ(inherits->frames, 3);
    EXPECT_EQ(hides->frames, 3);
    EXPECT_EQ(hides->lates, 3);
    EXPECT_EQ(hides->steps, 3);
    EXPECT_EQ(late->lates, 3);
    // Destroyed ones drop out of every pass, the others carry on.
    Objects::Destroy(counts);
    Objects::Destroy(hides);
    engine.StepFrames(2, 0.02f);
    EXPECT_EQ(inherits->frames, 5);
    EXPECT_EQ(late->lates, 5);
}

TEST(EngineLifecycle, DestroyTakesEffectAtTheEndOfTheFrameAndDisablesFirst) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* parent = engine.CreateObject("parent");
    GameObject* child = engine.CreateObject("child", &parent->GetTransform());
    auto* rp = parent->AddComponent<Recorder>(&j, "parent");
    child->AddComponent<Recorder>(&j, "child");
    // Uses up the start callbacks, so that after the clear the journal holds nothing but what the
    // destruction causes.
    engine.StepFrames(1);
    WeakRef<Recorder> ref(rp);
    WeakRef<GameObject> childRef(child);
    j.clear();
    // Destroy only marks the object here: the references still hold and no callback has run. The
    // marked subtree gets no frame callbacks in the next frame, at whose end it is disabled and
    // destroyed, parent before child.
    engine.Destroy(parent);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    EXPECT_TRUE(j.empty());
    engine.StepFrames(1, 0.01f);
    EXPECT_EQ(WithoutPhysics(j), (Journal{"parent.disabled", "child.disabled", "parent.destroyed", "child.destroyed"}))
        << "no frame callbacks after Destroy; every component is disabled before any is destroyed";
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_TRUE(engine.AllObjects().empty());
}

TEST(EngineLifecycle, DestroyingOneComponentKeepsItsObject) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* o = engine.CreateObject("o");
    auto* a = o->AddComponent<Recorder>(&j, "a");
    o->AddComponent<Recorder>(&j, "b");
    engine.Destroy(a);
    // The search leaves out the marked component straight away, before the frame that really
    // destroys it.
    EXPECT_EQ(o->GetComponents<Recorder>().size(), 1u) << "a component being destroyed is not found";
    engine.StepFrames(1, 0.01f);
    EXPECT_EQ(o->Components().size(), 1u);
    EXPECT_NE(std::find(j.begin(), j.end(), "a.destroyed"), j.end());
}

TEST(EngineLifecycle, ComponentAddedDuringAFrameWaitsForTheNext) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    GameObject* o = engine.CreateObject("o");
    o->AddComponent<Spawner>(&j);
    engine.StepFrames(1, 0.01f);
    // Creation and enabling run inside AddComponent, in the middle of the frame. The start
    // callback waits for the next frame, and so does the late pass, although this frame's late
    // pass had not yet run when the component was added.
    EXPECT_EQ(j, (Journal{"late-comer.created", "late-comer.enabled"}));
    engine.StepFrames(1, 0.01f);
    EXPECT_EQ(WithoutPhysics(j), (Journal{"late-comer.created", "late-comer.enabled", "late-comer.started", "late-comer.frame",
                          "late-comer.late"}));
}

TEST(EngineLifecycle, FocusReachesActiveComponentsOnly) {
    Journal j;  // outlives the engine, whose shutdown still reports
    Engine engine(Headless());
    engine.CreateObject("on")->AddComponent<Recorder>(&j, "on");
    GameObject* off = engine.CreateObject("off");
    off->AddComponent<Recorder>(&j, "off");
    off->SetActive(false);
    // Drops the lines from creating both objects and from switching one off, leaving the focus
    // change alone to be seen.
    j.clear();
    engine.SetAppFocus(false);
    EXPECT_EQ(j, (Journal{"on.blur"}));
}

TEST(EngineLifecycle, ReparentingKeepsWorldOrLocalPlacement) {
    Engine engine(Headless());
    GameObject* parent = engine.CreateObject("parent");
    parent->GetTransform().SetLocalPosition({10, 0, 0});
    GameObject* a = engine.CreateObject("a");
    a->GetTransform().SetLocalPosition({1, 2, 3});
    a->GetTransform().SetParent(&parent->GetTransform(), true);
    // Keeping the world position means the local one takes up the difference: 1 - 10 = -9.
    EXPECT_NEAR(a->GetTransform().Position().x, 1, 1e-5);
    EXPECT_NEAR(a->GetTransform().LocalPosition().x, -9, 1e-5);
    GameObject* b = engine.CreateObject("b");
    b->GetTransform().SetLocalPosition({1, 2, 3});
    b->GetTransform().SetParent(&parent->GetTransform(), false);
    // Keeping the local position moves the object with its new parent instead: 10 + 1 = 11.
    EXPECT_NEAR(b->GetTransform().Position().x, 11, 1e-5);
    EXPECT_EQ(parent->GetTransform().Find("b"), &b->GetTransform());
}

TEST(EngineLifecycle, TimeIsScaledButUnscaledTimeIsNot) {
    Engine engine(Headless());
    engine.SetTimeScale(0.5f);
    engine.StepFrames(10, 0.1f);
    // Ten frames of 0.1 s make 1.0 s unscaled, and half of that at a time scale of 0.5.
    EXPECT_NEAR(Time::GameTime(), 0.5f, 1e-4);
    EXPECT_NEAR(Time::UnscaledTime(), 1.0f, 1e-4);
    EXPECT_EQ(Time::FrameCount(), 10);
}

namespace {
struct Greeter {
    virtual ~Greeter() = default;
    virtual int Greet() const = 0;
};
// The interface has no tie to the engine's classes, so a weak reference to it has to learn of the
// object's end through the Component side of this type.
struct GreeterComponent : Component, Greeter {
    int Greet() const override { return 7; }
};
struct PlainGreeter : Greeter {
    int Greet() const override { return 1; }
};
}  // namespace

TEST(EngineLifecycle, AWeakReferenceToAnInterfaceReadsAsGoneWithItsComponent) {
    Engine engine(Headless());
    GameObject* o = engine.CreateObject("greeter");
    WeakRef<Greeter> greeter = o->AddComponent<GreeterComponent>();
    ASSERT_TRUE(greeter);
    EXPECT_EQ(greeter->Greet(), 7);
    engine.Destroy(o);
    EXPECT_TRUE(greeter) << "destruction takes effect at the end of the frame";
    engine.StepFrames(1);
    EXPECT_FALSE(greeter);
    // WasSet stays true after the target is gone, which tells a reference whose object died from
    // one that never held anything.
    EXPECT_TRUE(greeter.WasSet());

    // No engine object behind it: nothing can say when it goes, so it is not held at all.
    PlainGreeter plain;
    WeakRef<Greeter> unwatched(&plain);
    EXPECT_FALSE(unwatched.WasSet());
}

TEST(FrameInputSets, QueuedInputIsReadForOneFrameAndOutOfRangeValuesAreDropped) {
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    FrameInput input;
    // The conversion from a set of ints keeps the values that have a button slot and drops the
    // others without an error, so four entries become two.
    input.mouseDown = std::set<int>{0, 2, 9, -1};  // as a device side keeps them
    input.keysDown = {KeyCode::Escape, KeyCode::Tab};
    EXPECT_EQ(input.mouseDown.size(), 2u) << "buttons 9 and -1 have no place";
    engine.QueueInput(input);
    engine.StepFrames(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonDown(2));
    EXPECT_FALSE(Input::GetMouseButtonDown(9));
    // Back was not queued. Escape was, and the two read as the same key.
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Tab));
    // Nothing is queued for this frame, so the earlier input must not carry over.
    engine.StepFrames(1);
    EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "a press lasts one frame";
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

namespace {

struct Rang final : Signal<> {};

// Subscribes at creation and never unsubscribes; notes what it hears, and rings once when destroyed.
class Subscriber : public Component {
public:
    Subscriber(Journal* j, std::string n, Event<>* e = nullptr) : journal(j), name(std::move(n)), event(e) {}
    void OnCreated() override {
        Signals::Get<Rang>().AddListener(this, &Subscriber::Heard);
        // The lambda captures this, so the component is passed as the entry's owner. Without an
        // owner the entry would outlive the component and call into freed memory.
        if (event) event->AddListener(this, [this] { journal->push_back(name + ".event"); });
    }
    void OnDestroyed() override {
        journal->push_back(name + ".destroyed");
        // Rings while the component is being destroyed, which shows whether its own subscription
        // has already ended by then.
        Signals::Get<Rang>().Dispatch();
    }
    void Heard() { journal->push_back(name + ".rang"); }
    Journal* journal;
    std::string name;
    Event<>* event;
};

}  // namespace

// A component's subscriptions end with it: from the start of its destruction it hears nothing, not
// even the components destroyed in the same step, and it never has to unsubscribe.
TEST(EngineLifecycle, AComponentsSubscriptionsEndWithItsDestruction) {
    Journal j;
    Engine engine(Headless());
    Event<> tapped;
    GameObject* parent = engine.CreateObject("parent");
    parent->AddComponent<Subscriber>(&j, "a", &tapped);
    GameObject* child = engine.CreateObject("child", &parent->GetTransform());
    child->AddComponent<Subscriber>(&j, "b", &tapped);
    GameObject* other = engine.CreateObject("other");
    other->AddComponent<Subscriber>(&j, "kept");
    // All three components listen to the signal, but only the first two were given the event,
    // hence 3 and 2.
    EXPECT_EQ(Signals::Get<Rang>().ListenerCount(), 3u);
    EXPECT_EQ(tapped.ListenerCount(), 2u);

    engine.Destroy(parent);
    engine.StepFrames(1, 0.02f);
    // The first to go logs its end and rings, which the other two hear. Then the child logs its
    // end and rings, and by now only \"kept\" is left to hear it.
    EXPECT_EQ(j, (Journal{"a.destroyed", "b.rang", "kept.rang", "b.destroyed", "kept.rang"}))
        << "a, destroyed first, hears neither its own ring nor b's";
    EXPECT_EQ(Signals::Get<Rang>().ListenerCount(), 1u);
    EXPECT_EQ(tapped.ListenerCount(), 0u);
    j.clear();
    tapped.Invoke();
    Signals::Get<Rang>().Dispatch();
    EXPECT_EQ(j, (Journal{"kept.rang"}));
    // The signal is looked up by type and not through the engine, so its list is emptied here to
    // leave nothing for a later test.
    Signals::Get<Rang>().RemoveAllListeners();
}

// The engine's random source repeats with its seed: two engines seeded alike draw alike, another
// seed draws otherwise.
TEST(EngineLifecycle, TheRandomSourceRepeatsWithItsSeed) {
    // Each call makes its own engine and draws four numbers from it, so every sequence begins at
    // the start of its seed and the calls share no state.
    auto draws = [](std::uint32_t seed) {
        EngineConfig config;
        config.persistPreferences = false;
        config.randomSeed = seed;
        Engine engine(config);
        EXPECT_EQ(engine.RandomSeed(), seed);
        std::vector<std::uint32_t> out;
        for (int i = 0; i < 4; ++i) out.push_back(engine.Random()());
        return out;
    };
    EXPECT_EQ(draws(7), draws(7));
    EXPECT_NE(draws(7), draws(8));
}
