/*
 * Checks how an event keeps and calls its listeners: order, duplicates, removal, changes during a
 * call, exceptions, and entries that end with a connection, an owner or the list itself. The
 * handlers write to one log through a file-wide pointer, which the fixture aims at its own vector
 * for the length of a test. Each test builds a list, invokes it and compares the log.
 */
#include "engine/core/Event.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::engine {
namespace {

struct OnChanged final : Event<float> {};
struct OnTapped final : Event<> {};

// Lets free functions and captureless lambdas log too. It is null outside a test, so a handler
// must not run before SetUp or after TearDown.
std::vector<std::string>* gLog = nullptr;

struct Listener {
    std::string name;
    void OnChanged(float v) { gLog->push_back(name + std::to_string(static_cast<int>(v))); }
    void OnTapped() { gLog->push_back(name); }
    // Has the same signature as OnChanged, so removing it shows that an entry is matched by its
    // method as well as its object.
    void OnOtherChange(float) {}
};

void FreeTapped() { gLog->push_back("free"); }

// Derives from EngineObject, so that an event can end this listener's entries when the object is
// destroyed.
struct OwnedListener : EngineObject {
    void OnTapped() { gLog->push_back("owned"); }
};

// An owner exposing its events as fields.
struct Owner {
    OnChanged changed;
    OnTapped tapped;
};

class EventTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    void TearDown() override { gLog = nullptr; }
    std::vector<std::string> log;
};

TEST_F(EventTest, OrderDuplicatesAndRemovalOfTheMostRecentEntry) {
    Owner owner;
    Listener a{"a"}, b{"b"};
    owner.changed.AddListener(&a, &Listener::OnChanged);
    owner.changed.AddListener(&b, &Listener::OnChanged);
    owner.changed.AddListener(&a, &Listener::OnChanged);
    owner.changed.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "a1"}));

    log.clear();
    // The list a, b, a loses its last entry and becomes a, b. Taking the first one instead would
    // leave b, a and log in that order.
    owner.changed.RemoveListener(&a, &Listener::OnChanged);
    owner.changed.RemoveListener(&b, &Listener::OnOtherChange);  // not in the list: nothing
    owner.changed.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2"}));
}

TEST_F(EventTest, EachOwnerInstanceHasItsOwnList) {
    Owner first, second;
    Listener a{"a"};
    first.tapped.AddListener(&a, &Listener::OnTapped);
    second.tapped.Invoke();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(second.tapped.HasListeners());
    EXPECT_TRUE(first.tapped.HasListeners());
}

TEST_F(EventTest, RemoveAllLeavesNoListeners) {
    Owner owner;
    Listener a{"a"};
    owner.tapped.AddListener(&a, &Listener::OnTapped);
    owner.tapped.AddListener(&FreeTapped);
    EXPECT_EQ(owner.tapped.ListenerCount(), 2u);
    owner.tapped.RemoveAllListeners();
    EXPECT_FALSE(owner.tapped.HasListeners());
    owner.tapped.Invoke();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventTest, InvocationWalksASnapshot) {
    Owner owner;
    Listener late{"late"}, removed{"removed"};
    struct Mutator {
        Owner* owner;
        Listener* late;
        Listener* removed;
        void OnTapped() {
            gLog->push_back("mutator");
            owner->tapped.AddListener(late, &Listener::OnTapped);
            owner->tapped.RemoveListener(removed, &Listener::OnTapped);
        }
    } mutator{&owner, &late, &removed};
    owner.tapped.AddListener(&mutator, &Mutator::OnTapped);
    owner.tapped.AddListener(&removed, &Listener::OnTapped);
    owner.tapped.Invoke();
    // The running call keeps to the list as it stood at the start: the listener added during it is
    // not called yet, and the one removed during it still is.
    EXPECT_EQ(log, (std::vector<std::string>{"mutator", "removed"}));
    log.clear();
    // Otherwise the second call would add the late listener once more.
    owner.tapped.RemoveListener(&mutator, &Mutator::OnTapped);
    owner.tapped.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(EventTest, AThrowingListenerEndsTheInvocation) {
    Owner owner;
    Listener after{"after"};
    struct Thrower {
        void OnTapped() { throw std::runtime_error("boom"); }
    } thrower;
    owner.tapped.AddListener(&thrower, &Thrower::OnTapped);
    owner.tapped.AddListener(&after, &Listener::OnTapped);
    LogCapture capture;
    // Keeps the expected error off the console; the capture still records it.
    Log::SetEchoEnabled(false);
    EXPECT_NO_THROW(owner.tapped.Invoke()) << "the owner carries on";
    Log::SetEchoEnabled(true);
    EXPECT_TRUE(log.empty()) << "the listener after it is not called";
    EXPECT_EQ(capture.Count(LogLevel::Error, "boom"), 1);
    // Throwing does not unsubscribe a listener: both entries stay for the next call.
    EXPECT_EQ(owner.tapped.ListenerCount(), 2u);
}

TEST_F(EventTest, ListenerOfADestroyedEngineObjectIsNeverCalled) {
    Owner owner;
    auto owned = std::make_unique<OwnedListener>();
    owner.tapped.AddListener(owned.get(), &OwnedListener::OnTapped);
    owner.tapped.AddListener(&FreeTapped);
    owned.reset();
    // The entry no longer counts once its object is gone, even before the next call.
    EXPECT_EQ(owner.tapped.ListenerCount(), 1u);
    owner.tapped.Invoke();
    EXPECT_EQ(log, (std::vector<std::string>{"free"}));
}

TEST_F(EventTest, TheOwnerMayGoAwayDuringItsOwnInvocation) {
    auto owner = std::make_unique<Owner>();
    struct Destroyer {
        std::unique_ptr<Owner>* owner;
        void OnTapped() { owner->reset(); }
    } destroyer{&owner};
    Listener after{"after"};
    owner->tapped.AddListener(&destroyer, &Destroyer::OnTapped);
    owner->tapped.AddListener(&after, &Listener::OnTapped);
    // The first listener frees the event that is being invoked. The call must therefore work from
    // state that does not belong to the event, and it still reaches the second listener.
    owner->tapped.Invoke();
    EXPECT_EQ(owner, nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

// Callables share the list with member and free handlers: same order, same snapshot, same
// isolation. A callable ends through its connection, with its owner, or with RemoveAllListeners.
TEST_F(EventTest, CallablesRunInOrderAndEndThroughTheirConnectionOrTheirOwner) {
    Owner owner;
    Listener a{"a"};
    auto owned = std::make_unique<OwnedListener>();
    owner.changed.AddListener(&a, &Listener::OnChanged);
    Connection lambda = owner.changed.AddListener([](float v) { gLog->push_back("lambda" + std::to_string(static_cast<int>(v))); });
    std::function<void(float)> stored = [](float) { gLog->push_back("stored"); };
    owner.changed.AddListener(stored);
    Connection withOwner = owner.changed.AddListener(owned.get(), [](float) { gLog->push_back("owned"); });
    owner.changed.Invoke(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "lambda1", "stored", "owned"}));

    log.clear();
    EXPECT_TRUE(lambda.Connected());
    lambda.Disconnect();
    EXPECT_FALSE(lambda.Connected());
    lambda.Disconnect();  // again: nothing
    // The lambda captures nothing, so its entry ends purely because the owner passed with it is
    // destroyed.
    owned.reset();
    EXPECT_FALSE(withOwner.Connected()) << "ended with its owner";
    owner.changed.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "stored"}));
    EXPECT_EQ(owner.changed.ListenerCount(), 2u);
}

TEST_F(EventTest, AConnectionOutlivesItsListAndAScopedOneEndsItsEntry) {
    // Declared outside the block so that it outlives the event's owner.
    Connection orphan;
    {
        Owner owner;
        orphan = owner.tapped.AddListener(&FreeTapped);
        {
            ScopedConnection scoped = owner.tapped.AddListener([] { gLog->push_back("scoped"); });
            owner.tapped.Invoke();
        }
        // The scoped connection ended with the inner block, so this call adds just one more
        // \"free\".
        owner.tapped.Invoke();
        EXPECT_EQ(log, (std::vector<std::string>{"free", "scoped", "free"}));
        EXPECT_TRUE(orphan.Connected());
        owner.tapped.RemoveAllListeners();
        EXPECT_FALSE(orphan.Connected()) << "cleared with the list";
        // Connected anew, so that the check after the block sees the connection end through the
        // list's destruction and not through the clearing above.
        orphan = owner.tapped.AddListener(&FreeTapped);
    }
    EXPECT_FALSE(orphan.Connected()) << "the list is gone";
    // Disconnecting after the list is gone must do nothing and must not touch the freed list.
    orphan.Disconnect();
}

}  // namespace
}  // namespace zel::engine
