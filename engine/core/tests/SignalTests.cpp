/*
 * Checks the signal hub: one handler list per signal class, walked in order of addition, with
 * rules for duplicates, removal, changes during a dispatch, throwing handlers and destroyed engine
 * objects. Most handlers write into gLog, which the fixture points at the running test's own
 * vector, and the test compares that vector with the expected order of calls. Signals are reached
 * through static calls and are shared between tests, so the fixture empties their lists after each
 * one; otherwise a later dispatch could call a handler whose target was a local of an earlier
 * test.
 */
#include "engine/core/Signal.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace zel::engine {
namespace {

struct Ping final : Signal<> {};
struct Pong final : Signal<> {};
struct CountDown final : Signal<int> {};
struct Three final : Signal<int, const std::string&, float> {};

struct Record {
    int value = 0;
};
// The payload is a non-const reference, so handlers can change the sender's own object.
struct RecordSignal final : Signal<Record&> {};

// Every listener writes its name into one shared log, so tests read the call order.
std::vector<std::string>* gLog = nullptr;

// A plain class without the EngineObject base, so the test itself must keep it alive while signals
// it listens to are dispatched. The suffix in each entry tells which method ran.
struct Listener {
    std::string name;
    void OnPing() { gLog->push_back(name); }
    void OnOther() { gLog->push_back(name + ".other"); }
    void OnCount(int n) { gLog->push_back(name + std::to_string(n)); }
    void OnPingConst() const { gLog->push_back(name + ".const"); }
};

void FreePing() { gLog->push_back("free"); }
// Used just for a removal that must find nothing; it is not added to a signal, so "otherFree"
// should not appear in a log.
void OtherFreePing() { gLog->push_back("otherFree"); }

// An engine object that can mark itself destroyed the way the end of a frame does.
struct OwnedListener : EngineObject {
    std::string name;
    explicit OwnedListener(std::string n) : name(std::move(n)) {}
    void OnPing() { gLog->push_back(name); }
    // Marks the object dead while its memory stays valid, which lets a test tell a dead target
    // from a freed one.
    void Kill() { MarkDead(); }
};

class SignalTest : public ::testing::Test {
protected:
    void SetUp() override { gLog = &log; }
    // Runs after the test body, when its local listeners are already gone; the handlers are
    // dropped here without being called. The log dies with the fixture, hence the reset of gLog.
    void TearDown() override {
        Signals::RemoveAllListeners();
        gLog = nullptr;
    }
    std::vector<std::string> log;
};

TEST_F(SignalTest, HubHoldsOneInstancePerClass) {
    EXPECT_EQ(&Signals::Get<Ping>(), &Signals::Get<Ping>());
    // Same payload, different class: a different signal.
    Listener a{"a"};
    Signals::Get<Ping>().AddListener(&a, &Listener::OnPing);
    Signals::Get<Pong>().Dispatch();
    EXPECT_TRUE(log.empty());
    Signals::Get<Ping>().Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
}

TEST_F(SignalTest, DispatchWithoutListenersDoesNothing) {
    // Holds in any test order because the fixture clears the lists after each test.
    EXPECT_FALSE(Signals::Get<CountDown>().HasListeners());
    Signals::Get<CountDown>().Dispatch(3);
    EXPECT_TRUE(log.empty());
}

TEST_F(SignalTest, HandlersRunInOrderOfAdditionAndDuplicatesRunTwice) {
    Listener a{"a"}, b{"b"};
    auto& ping = Signals::Get<Ping>();
    // Member, free and const member handlers share one list, and the second "a" is an entry of its
    // own: five adds give five calls.
    ping.AddListener(&a, &Listener::OnPing);
    ping.AddListener(&FreePing);
    ping.AddListener(&b, &Listener::OnPing);
    ping.AddListener(&a, &Listener::OnPing);
    ping.AddListener(&b, &Listener::OnPingConst);
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "free", "b", "a", "b.const"}));
    EXPECT_EQ(ping.ListenerCount(), 5u);
}

TEST_F(SignalTest, ADuplicateNeedsTwoRemovals) {
    Listener a{"a"};
    auto& ping = Signals::Get<Ping>();
    ping.AddListener(&a, &Listener::OnPing);
    ping.AddListener(&a, &Listener::OnPing);
    ping.RemoveListener(&a, &Listener::OnPing);
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    ping.RemoveListener(&a, &Listener::OnPing);
    ping.Dispatch();
    // The log was not cleared, so the single "a" is from the first dispatch and the second one
    // added nothing.
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(ping.HasListeners());
}

TEST_F(SignalTest, RemovalTakesOutTheMostRecentEqualEntry) {
    Listener a{"a"}, b{"b"};
    auto& ping = Signals::Get<Ping>();
    ping.AddListener(&a, &Listener::OnPing);
    ping.AddListener(&b, &Listener::OnPing);
    ping.AddListener(&a, &Listener::OnPing);
    // The list is a, b, a at this point; taking out the last "a" leaves a, b.
    ping.RemoveListener(&a, &Listener::OnPing);
    ping.Dispatch();
    // Had the first "a" gone, the order would be b, a.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

TEST_F(SignalTest, RemovalMatchesTargetAndMethodOnly) {
    // Both carry the same name, so they differ by address alone: a match goes by identity, not by
    // content.
    Listener a{"a"}, twin{"a"};
    auto& ping = Signals::Get<Ping>();
    ping.AddListener(&a, &Listener::OnPing);
    ping.AddListener(&a, &Listener::OnOther);
    ping.AddListener(&FreePing);

    struct Case {
        const char* what;
        std::function<void()> remove;
    };
    const std::vector<Case> misses = {
        {"another object of the same class", [&] { ping.RemoveListener(&twin, &Listener::OnPing); }},
        {"another method of the same object", [&] { ping.RemoveListener(&a, &Listener::OnPingConst); }},
        {"another free function", [&] { ping.RemoveListener(&OtherFreePing); }},
    };
    // A removal that finds no match must leave all three entries in place and raise no error.
    for (const Case& c : misses) {
        c.remove();
        EXPECT_EQ(ping.ListenerCount(), 3u) << c.what;
    }

    // The constness of the target pointer is not part of the handler.
    const Listener* constA = &a;
    // The add brings the count to 4, and the removal through the non-const pointer brings it back
    // to 3.
    ping.AddListener(constA, &Listener::OnPingConst);
    ping.RemoveListener(&a, &Listener::OnPingConst);
    EXPECT_EQ(ping.ListenerCount(), 3u);

    // A handler made anew for the same object and method undoes the earlier add.
    auto method = &Listener::OnPing;
    ping.RemoveListener(&a, method);
    ping.RemoveListener(&FreePing);
    // With OnPing and the free function gone, OnOther is the one entry left.
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a.other"}));
}

TEST_F(SignalTest, DispatchWalksTheListAsItStoodWhenItBegan) {
    Listener late{"late"}, removed{"removed"};
    auto& ping = Signals::Get<Ping>();
    // Changes the list from inside its own dispatch in three ways: it adds a handler, removes one
    // that is still to come, and removes itself.
    struct Mutator {
        Listener* late;
        Listener* removed;
        void OnPing() {
            gLog->push_back("mutator");
            Signals::Get<Ping>().AddListener(late, &Listener::OnPing);
            Signals::Get<Ping>().RemoveListener(removed, &Listener::OnPing);
            Signals::Get<Ping>().RemoveListener(this, &Mutator::OnPing);
        }
    } mutator{&late, &removed};
    ping.AddListener(&mutator, &Mutator::OnPing);
    ping.AddListener(&removed, &Listener::OnPing);

    ping.Dispatch();
    // Added during the dispatch: not called by it. Removed during it: still called by it.
    EXPECT_EQ(log, (std::vector<std::string>{"mutator", "removed"}));
    log.clear();
    // The first dispatch left "late" as the only entry, so neither "mutator" nor "removed" runs
    // again.
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"late"}));
}

TEST_F(SignalTest, RemovingEverythingDuringDispatchStillFinishesIt) {
    Listener a{"a"};
    struct Clearer {
        // Empties the hub, including the list being walked, so the dispatch must keep its own hold
        // on the entries it has yet to call.
        void OnPing() { Signals::RemoveAllListeners(); }
    } clearer;
    auto& ping = Signals::Get<Ping>();
    ping.AddListener(&clearer, &Clearer::OnPing);
    ping.AddListener(&a, &Listener::OnPing);
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(ping.HasListeners());
}

TEST_F(SignalTest, NestedDispatchRunsTheWholeListInside) {
    struct Recurser {
        void OnCount(int n) {
            gLog->push_back("r" + std::to_string(n));
            // The check on n ends the recursion at 0.
            if (n > 0) Signals::Get<CountDown>().Dispatch(n - 1);
        }
    } recurser;
    Listener tail{"t"};
    auto& count = Signals::Get<CountDown>();
    count.AddListener(&recurser, &Recurser::OnCount);
    count.AddListener(&tail, &Listener::OnCount);
    count.Dispatch(2);
    // Dispatch(2) logs r2 and starts Dispatch(1) before its own tail runs; that logs r1 and starts
    // Dispatch(0), which logs r0 and t0. Unwinding then gives t1 and t2. If nested dispatches were
    // queued instead, t2 would come before r1.
    EXPECT_EQ(log, (std::vector<std::string>{"r2", "r1", "r0", "t0", "t1", "t2"}));
}

TEST_F(SignalTest, AThrowingHandlerEndsTheDispatchIsLoggedOnceAndKeepsSubscriptions) {
    Listener before{"before"}, after{"after"};
    // An engine object, so that the report can name it.
    struct Thrower : EngineObject {
        // Lets the same subscription throw in the first dispatch and run normally in the second.
        bool armed = true;
        std::string Describe() const override { return "the thrower"; }
        void OnPing() {
            gLog->push_back("thrower");
            if (armed) throw std::runtime_error("handler failed");
        }
    } thrower;
    auto& ping = Signals::Get<Ping>();
    ping.AddListener(&before, &Listener::OnPing);
    ping.AddListener(&thrower, &Thrower::OnPing);
    ping.AddListener(&after, &Listener::OnPing);

    LogCapture capture;
    // Silences the echo while the error is provoked; the capture still receives it.
    Log::SetEchoEnabled(false);
    EXPECT_NO_THROW(ping.Dispatch()) << "the dispatcher carries on";
    Log::SetEchoEnabled(true);
    EXPECT_EQ(log, (std::vector<std::string>{"before", "thrower"})) << "the handlers after it are not called";
    const std::vector<LogEntry> entries = capture.Entries();
    // An ASSERT, because entries[0] is read below. The capture counts every entry, so the dispatch
    // may log nothing besides this one error.
    ASSERT_EQ(entries.size(), 1u);
    const std::string& line = entries[0].message;
    EXPECT_EQ(entries[0].level, LogLevel::Error);
    // Signal class, target, exception type and exception text. The type must appear in readable
    // form; with GCC and Clang, typeid alone yields a mangled name.
    for (const char* part : {"Ping", "the thrower", "std::runtime_error", "handler failed"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " missing from: " << line;

    log.clear();
    // Nothing is added again: all three handlers running below shows that the exception cost no
    // subscription, not even the thrower's.
    thrower.armed = false;
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"before", "thrower", "after"}));
}

TEST_F(SignalTest, HandlerOfADestroyedEngineObjectIsNeverCalled) {
    auto gone = std::make_unique<OwnedListener>("gone");
    auto dying = std::make_unique<OwnedListener>("dying");
    OwnedListener kept("kept");
    auto& ping = Signals::Get<Ping>();
    ping.AddListener(gone.get(), &OwnedListener::OnPing);
    // Holds a bare pointer and calls Kill in both dispatches, which works because "dying" stays
    // allocated to the end of the test.
    struct Killer {
        OwnedListener* victim;
        void OnPing() { victim->Kill(); }
    } killer{dying.get()};
    ping.AddListener(&killer, &Killer::OnPing);
    ping.AddListener(dying.get(), &OwnedListener::OnPing);
    ping.AddListener(&kept, &OwnedListener::OnPing);

    gone.reset();  // destroyed without removing its handler
    // Four were added; the entry of the freed object no longer counts, even before a dispatch has
    // passed over it.
    EXPECT_EQ(ping.ListenerCount(), 3u);
    ping.Dispatch();
    // "dying" was destroyed by an earlier handler of the same dispatch.
    EXPECT_EQ(log, (std::vector<std::string>{"kept"}));
    // The killer and "kept" remain; "dying" stopped counting once it was marked dead.
    EXPECT_EQ(ping.ListenerCount(), 2u);

    // A later change of the list leaves the dead entries behind.
    ping.AddListener(&FreePing);
    log.clear();
    ping.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "free"}));
    // The killer, "kept" and the free function. The killer writes nothing to the log, which is why
    // only two names appear.
    EXPECT_EQ(ping.ListenerCount(), 3u);
}

TEST_F(SignalTest, PayloadObjectsArriveByReference) {
    Record record{1};
    struct Editor {
        const Record* seen = nullptr;
        void OnRecord(Record& r) {
            seen = &r;
            r.value *= 10;
        }
    } editor;
    auto& signal = Signals::Get<RecordSignal>();
    signal.AddListener(&editor, &Editor::OnRecord);
    // Added twice on purpose: two calls on one object give 1 * 10 * 10 = 100, while a copied
    // payload would leave the record at 1.
    signal.AddListener(&editor, &Editor::OnRecord);
    signal.Dispatch(record);
    EXPECT_EQ(editor.seen, &record);
    EXPECT_EQ(record.value, 100);
}

TEST_F(SignalTest, ThreePayloadValuesArriveInOrder) {
    struct Reader {
        // std::to_string prints a float with six decimals, so 7, "x" and 0.5 give "7x0.500000".
        void OnThree(int a, const std::string& b, float c) { gLog->push_back(std::to_string(a) + b + std::to_string(c)); }
    } reader;
    // A handler may take a payload by value where the signal passes a reference.
    struct ByValue {
        // The int widens to long, the float to double, and the string is copied from the
        // reference.
        void OnThree(long a, std::string b, double) { gLog->push_back(b + std::to_string(a)); }
    } byValue;
    auto& three = Signals::Get<Three>();
    three.AddListener(&reader, &Reader::OnThree);
    three.AddListener(&byValue, &ByValue::OnThree);
    // The literal becomes a temporary string that lives until Dispatch returns, so handlers may
    // read the reference but must not keep it.
    three.Dispatch(7, "x", 0.5f);
    EXPECT_EQ(log, (std::vector<std::string>{"7x0.500000", "x7"}));
}

}  // namespace
}  // namespace zel::engine
