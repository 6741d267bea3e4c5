/*
 * Checks the process-wide settings of the web service: which values Initialize accepts, what it
 * sets up, and what becomes of the HTTP client when it is replaced or dropped. A refused
 * Initialize must leave the state as it was, whether that was empty or already set up. The
 * settings and the subclass registry are static, so the fixture resets both after each test.
 */
#include "sdk/webservice/CvnWSCore.h"

#include <gtest/gtest.h>

#include "sdk/webservice/CvnASUser.h"
#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnWSApplication.h"
#include "sdk/core/tests/SdkTestSupport.h"

using namespace Corvana;
using namespace Corvana::WebService;

namespace {
class WSCoreTest : public ::testing::Test {
protected:
    void TearDown() override {
        // Without this reset a client made by one test would still be there in the next, and the
        // checks for a null client would fail.
        CvnWSCore::Shutdown();
        CvnWSObject::ClearSubclasses();
    }
};
}  // namespace

TEST_F(WSCoreTest, InitializeNamesTheFirstEmptySettingAndChangesNothing) {
    // Settings are checked in the order appId, appKey, server, project, and the first bad one is
    // named: with server and project both empty the answer is "server". The last two rows have a
    // server text that is filled in but refused, once for plain http to another host and once for
    // its scheme.
    struct Row {
        std::string appId, appKey, server, project, expected;
    } rows[] = {
        {"", "", "", "", "appId"},
        {"", "key", "https://s", "p", "appId"},
        {"id", "", "", "p", "appKey"},
        {"id", "key", "", "", "server"},
        {"id", "key", "https://s", "", "project"},
        {"id", "key", "http://ws.example.com", "p", "server"},
        {"id", "key", "ftp://127.0.0.1", "p", "server"},
    };
    for (const auto& row : rows) {
        try {
            CvnWSCore::Initialize(row.appId, row.appKey, row.server, row.project);
            ADD_FAILURE() << "no error for " << row.expected;
        } catch (const CvnArgumentException& e) {
            EXPECT_EQ(std::string(e.what()), row.expected);
        }
        EXPECT_EQ(CvnWSCore::HttpClient(), nullptr);
        EXPECT_TRUE(CvnWSCore::AppId().empty());
    }
}

TEST_F(WSCoreTest, ReplacingOrDroppingTheClientShutsItDownForThoseStillHoldingIt) {
    for (bool replace : {true, false}) {
        CvnWSCore::Initialize("abcde12345", "k3d2gcb4uxw6z8dy2cl7", "http://127.0.0.1:9", "proj");
        // This reference keeps the client alive after CvnWSCore lets go of it, so the request
        // below meets a client that is shut down but not destroyed.
        auto held = CvnWSCore::HttpClient();
        if (replace)
            CvnWSCore::Initialize("abcde12345", "k3d2gcb4uxw6z8dy2cl7", "http://127.0.0.1:9", "proj");
        else
            CvnWSCore::Shutdown();
        // Drops work queued earlier, so the pumping below starts from an empty queue.
        zel::engine::MainThreadQueue::Get().Clear();
        auto pending = held->Get("x");
        ASSERT_TRUE(sdktest::PumpUntilDone(pending));
        ASSERT_TRUE(pending.Error()) << "a shut-down client sends nothing";
        try {
            // The future stores its error as an exception pointer, and rethrowing it is the way to
            // check its type and reason.
            std::rethrow_exception(pending.Error());
        } catch (const CvnHttpRequestException& e) {
            EXPECT_EQ(e.GetReason(), CvnHttpRequestException::Reason::Cancelled) << (replace ? "replaced" : "dropped");
        } catch (...) {
            ADD_FAILURE() << "not the transport's error";
        }
    }
}

TEST_F(WSCoreTest, InitializeMakesTheOneClient) {
    CvnWSCore::Initialize("abcde12345", "k3d2gcb4uxw6z8dy2cl7", "https://ws.example.com/", "proj");
    auto client = CvnWSCore::HttpClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->AppId(), "abcde12345");
    EXPECT_EQ(client->SdkVersion(), "2.0");
    EXPECT_EQ(client->ApiVersion(), "2.0");
    EXPECT_EQ(CvnWSCore::Project(), "proj");
    // The server was given with a trailing slash, yet the joined address has a single slash before
    // "proj". The null parameters add no query.
    EXPECT_EQ(client->BuildUrl("users", nullptr, true, true), "https://ws.example.com/proj/2.0/users");

    // A later failed check leaves the first settings in place.
    EXPECT_THROW(CvnWSCore::Initialize("other", "", "x", "y"), CvnArgumentException);
    EXPECT_EQ(CvnWSCore::HttpClient(), client);
    EXPECT_EQ(CvnWSCore::AppId(), "abcde12345");
}

TEST_F(WSCoreTest, ApplicationStartUpRegistersTheUserAndTheFileStore) {
    sdktest::TempFolder data;
    CvnWSApplication::Initialize("abcde12345", "k3d2gcb4uxw6z8dy2cl7", "https://ws.example.com", "proj", data.Path());
    auto info = CvnWSObject::GetSubclassInfo("_CvnASUser");
    ASSERT_NE(info, nullptr);
    // The cast succeeds only if Create used the registered factory, because an unregistered name
    // yields a plain CvnWSObject.
    EXPECT_TRUE(std::dynamic_pointer_cast<AccountService::CvnASUser>(CvnWSObject::Create("_CvnASUser")));
    ASSERT_NE(CvnWSCore::PersistenceController(), nullptr);
    EXPECT_EQ(CvnWSCore::PersistenceController()->Persistence()->GetPersistencePath(), data.Path());
}

// Plain http only reaches this machine's 127.0.0.1; everything else goes over TLS.
TEST_F(WSCoreTest, PlainHttpIsAcceptedOnlyFor127001) {
    struct Row {
        const char* server;
        bool accepted;
    } rows[] = {
        {"https://ws.example.com", true},     {"HTTPS://ws.example.com/base", true}, {"https://", false},
        {"http://127.0.0.1", true},           {"http://127.0.0.1:8123", true},       {"http://127.0.0.1/x", true},
        {"http://127.0.0.1.example.com", false}, {"http://localhost:80", false},     {"http://10.0.0.1", false},
        {"http://ws.example.com", false},     {"file:///etc", false},                {"127.0.0.1:80", false},
    };
    for (const auto& row : rows) EXPECT_EQ(CvnHttpClient::IsAcceptedServer(row.server), row.accepted) << row.server;
}
