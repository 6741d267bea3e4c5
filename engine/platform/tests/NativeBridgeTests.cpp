/*
 * Tests the bridge between engine code and a native side, with a scripted side that records calls
 * and plays back answers. One group covers values and handles: types are not converted silently,
 * bad answers become NativeCallError, and wrappers give their handles back even when a call
 * throws. The other covers messages, which may be sent from another thread and wait in the
 * main-thread queue for a pump.
 */
#include "engine/platform/NativeBridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ScriptedNativeSide.h"
#include "engine/core/Tasks.h"

using namespace zel::engine;

namespace {

class NativeBridgeTest : public ::testing::Test {
protected:
    void SetUp() override { MainThreadQueue::Get().Clear(); }
    void TearDown() override { MainThreadQueue::Get().Clear(); }

    // Every test gets a side of its own, so recorded calls, scripts and handle counts start empty.
    std::shared_ptr<ScriptedNativeSide> side = std::make_shared<ScriptedNativeSide>();
};

}  // namespace

TEST_F(NativeBridgeTest, ValuesKeepTheirTypeAndRefuseOthers) {
    // C++ prefers turning a literal's pointer into a bool over building a std::string from it, so
    // the text case needs this check.
    EXPECT_TRUE(NativeValue("abc").IsString()) << "a literal is a text, never a bool";
    EXPECT_TRUE(NativeValue(0x10000000).IsInt());
    EXPECT_TRUE(NativeValue(false).IsBool());
    EXPECT_TRUE(NativeValue(nullptr).IsNull());
    EXPECT_EQ(NativeValue(7).AsInt(), 7);
    EXPECT_THROW(NativeValue("true").AsBool(), NativeCallError);
    EXPECT_THROW(NativeValue(1).AsString(), NativeCallError);
    EXPECT_EQ(NativeValue().AsObject(), NativeObjectId{}) << "null reads as the null object";
    EXPECT_THROW(NativeValue(3).AsObject(), NativeCallError);
}

TEST_F(NativeBridgeTest, HandlesAreReleasedAlsoWhenTheCallFails) {
    NativeClass activityClass(side, kPlayerActivityClassName);
    side->Fail("GetIsPad", "java.lang.NoSuchMethodError");
    {
        NativeObject activity = activityClass.GetStaticObject(kCurrentActivityField);
        ASSERT_TRUE(activity);
        EXPECT_EQ(side->LiveObjects(), 1u);
        EXPECT_THROW(activity.CallBool("GetIsPad"), NativeCallError);
    }
    // The wrapper was destroyed after its call had thrown. One live handle before and none now,
    // with no double release, means it was given back exactly once.
    EXPECT_EQ(side->LiveObjects(), 0u);
    EXPECT_EQ(side->DoubleReleases(), 0u);
}

TEST_F(NativeBridgeTest, MalformedAnswersBecomeErrorsAndNullTextsReadEmpty) {
    NativeObject activity = NativeClass(side, kPlayerActivityClassName).GetStaticObject(kCurrentActivityField);
    // The script answers with a text where the caller wants a bool; even a plausible word is not
    // converted.
    side->Answer("GetIsPad", "yes");
    EXPECT_THROW(activity.CallBool("GetIsPad"), NativeCallError);
    side->Answer("GetTimeString", nullptr);
    EXPECT_EQ(activity.CallString("GetTimeString", {"Asia/Shanghai"}), "");
    EXPECT_THROW(NativeObject().Call("anything"), NativeCallError);
}

TEST_F(NativeBridgeTest, RecordsArgumentsAndOwnsReturnedObjects) {
    NativeObject activity = NativeClass(side, kPlayerActivityClassName).GetStaticObject(kCurrentActivityField);
    // The responder makes a new object at each call, so the returned wrapper owns a handle
    // separate from the intent's.
    side->AnswerWith("addCategory", [this](const NativeCall&) { return NativeValue(side->NewObject("Intent")); });
    {
        NativeObject intent = NativeClass(side, "android.content.Intent").Construct({"some.ACTION"});
        NativeObject same = intent.CallObject("addCategory", {"some.CATEGORY"});
        EXPECT_EQ(side->ClassOf(same.Id()), "Intent");
        // The three are the activity, the constructed intent and the object returned by
        // addCategory. After the block the activity alone remains.
        EXPECT_EQ(side->LiveObjects(), 3u);
    }
    EXPECT_EQ(side->LiveObjects(), 1u);
    auto calls = side->CallsNamed("addCategory");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].args, NativeArgs{"some.CATEGORY"});
    // A construction is recorded under its class name, which is why it is found without a method
    // name.
    EXPECT_EQ(side->CallsNamed("android.content.Intent")[0].args, NativeArgs{"some.ACTION"});
}

TEST_F(NativeBridgeTest, InstallIsScoped) {
    EXPECT_FALSE(NativeBridge::IsInstalled());
    {
        ScopedNativeSide scope(side);
        EXPECT_EQ(NativeBridge::Current(), side);
    }
    EXPECT_FALSE(NativeBridge::IsInstalled());
}

TEST_F(NativeBridgeTest, MessagesArriveOnTheMainThreadAtTheNextPump) {
    std::vector<std::string> got;
    NativeMessageSubscription sub = NativeMessages::Listen(
        "Receiver", [&](std::string_view method, std::string_view text) { got.push_back(std::string(method) + "|" + std::string(text)); });
    // Joining first makes sure the message has been sent, so an empty list shows that it is
    // waiting in the queue and not that the thread is late.
    std::thread([] { NativeMessages::Send("Receiver", "OnAndroidSendMessageResp", "true"); }).join();
    EXPECT_TRUE(got.empty()) << "never delivered inside the native callback";
    MainThreadQueue::Get().Pump();
    EXPECT_EQ(got, std::vector<std::string>{"OnAndroidSendMessageResp|true"});

    sub.Reset();
    EXPECT_FALSE(NativeMessages::HasReceiver("Receiver"));
    // With the subscription gone this message has no receiver, so the count stays at one after the
    // pump.
    NativeMessages::Send("Receiver", "OnAndroidSendMessageResp", "false");
    MainThreadQueue::Get().Pump();
    EXPECT_EQ(got.size(), 1u);
}

TEST_F(NativeBridgeTest, AMessageWithoutReceiverIsDroppedWithoutLoggingItsText) {
    LogCapture capture;
    // The text carries a token. The warning may name the method, but nothing of the text may reach
    // the log.
    NativeMessages::Send("Nobody", "OnAndroidWechatAuthResult", "true;oid;uid;SECRET-TOKEN;7200");
    MainThreadQueue::Get().Pump();
    EXPECT_EQ(capture.Count(LogLevel::Warning, "OnAndroidWechatAuthResult"), 1);
    EXPECT_FALSE(capture.Contains("SECRET-TOKEN"));
}

TEST_F(NativeBridgeTest, TheFirstReceiverUnderANameHearsIt) {
    int first = 0, second = 0;
    auto a = NativeMessages::Listen("Same", [&](std::string_view, std::string_view) { ++first; });
    // Both subscriptions stay alive through the pump, so the second counter remains zero because
    // of the order of listening.
    auto b = NativeMessages::Listen("Same", [&](std::string_view, std::string_view) { ++second; });
    NativeMessages::Send("Same", "M", "");
    MainThreadQueue::Get().Pump();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
}
