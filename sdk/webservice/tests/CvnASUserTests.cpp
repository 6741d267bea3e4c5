/*
 * Runs the user account calls against a local test server and checks three places where a sign-in
 * leaves traces: the current user in memory, the user file on disk, and the session header of
 * later requests. The fixture starts the web service with the test server's address and a
 * temporary folder, so a login travels over HTTP and its result lands in a file the test can read.
 * The current user, the service core and the cipher settings are process-wide, so each fixture
 * sets up what it needs before the first call and undoes it in TearDown. Simulating a new run
 * means clearing the current user while the file stays.
 */
#include "sdk/webservice/CvnASUser.h"

#include <gtest/gtest.h>

#include <fstream>

#include "sdk/core/CvnExceptions.h"
#include "sdk/webservice/CvnJsonConverter.h"
#include "sdk/webservice/CvnWSApplication.h"
#include "sdk/webservice/CvnWSCore.h"
#include "sdk/core/tests/SdkTestSupport.h"
#include "sdk/core/CvnDeploymentCipher.h"

using namespace Corvana;
using namespace Corvana::WebService;
using namespace Corvana::WebService::AccountService;

namespace {

constexpr const char* kAppKey = "k3d2gcb4uxw6z8dy2cl7";
// Answer of the server for a known user. It has no updatedAt and no session token, and score is a
// field without an accessor of its own; the first login test relies on all three.
constexpr const char* kUserAnswer =
    R"({"className":"_CvnASUser","objectId":"o42","userId":"42","nickName":"小明",)"
    R"("profileUrl":"https://img.example.com/1.jpg","authData":{"weixin":{"unionid":"u1"}},)"
    R"("createdAt":"2020-01-02T03:04:05Z","score":10})";

class ASUserTest : public ::testing::Test {
protected:
    // The queue is emptied first so that callbacks left by an earlier test cannot run inside this
    // one. Initialize needs the address and the folder, which exist by now because gtest
    // constructs the fixture's members before SetUp.
    void SetUp() override {
        zel::engine::MainThreadQueue::Get().Clear();
        CvnWSApplication::Initialize("abcde12345", kAppKey, server.Address(), "proj", data.Path());
    }
    // Shuts the service down while the server and the folder still exist, then clears the static
    // state that would otherwise reach the next test: the current user, the registered subclasses
    // and the queued callbacks.
    void TearDown() override {
        CvnWSCore::Shutdown();
        CvnASUser::ResetCurrentUserForTests();
        CvnWSObject::ClearSubclasses();
        zel::engine::MainThreadQueue::Get().Clear();
    }

    // Pumps the main thread until the future is done, since continuations are delivered there;
    // blocking on Get alone could wait for a callback that nobody runs. Get rethrows a stored
    // error, so tests that expect a fault pump by hand and look at IsFaulted instead. EXPECT is
    // used because gtest's ASSERT macros only work in functions returning void.
    template <class T>
    T Await(const zel::engine::Future<T>& f) {
        EXPECT_TRUE(sdktest::PumpUntilDone(f));
        return f.Get();
    }
    void AwaitVoid(const zel::engine::Future<void>& f) {
        EXPECT_TRUE(sdktest::PumpUntilDone(f));
        f.Get();
    }

    std::filesystem::path UserFile() const { return data.Path() / ".cvnasuserdata"; }
    // Reads in binary mode so that two snapshots can be compared byte for byte. A file that cannot
    // be opened gives an empty string, not an error.
    std::string FileBytes() const {
        std::ifstream in(UserFile(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    }

    // The sign-in shared by the tests: one auth entry for weixin, a nickname and no profile URL.
    // What comes back depends on the server.Reply set before the call.
    zel::engine::Future<std::shared_ptr<CvnASUser>> Login() {
        return CvnASUser::LoginWithAuthDataAndUserInfo(
            std::make_shared<CvnDictionary>(CvnDictionary{{"unionid", CvnValue("u1")}}), "weixin", std::string("小明"),
            std::nullopt);
    }

    sdktest::TestServer server{kAppKey};
    sdktest::TempFolder data;
};

}  // namespace

TEST_F(ASUserTest, LoginPostsTheDetailsAndKeepsTheUser) {
    server.Reply(200, kUserAnswer);
    auto user = Await(Login());
    ASSERT_TRUE(user);
    EXPECT_EQ(CvnASUser::CurrentUser(), user);
    EXPECT_EQ(user->UserId(), "42");
    EXPECT_EQ(user->NickName(), "小明");
    // The platform is worked out from the weixin key of authData, while score, which has no
    // accessor, is reached through Item.
    EXPECT_EQ(user->UserPlatform(), CvnASUser::Platform::weixin);
    EXPECT_EQ(*user->Item("score").AsInt32(), 10);

    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "POST");
    EXPECT_EQ(seen[0].path, "/proj/2.0/users");
    EXPECT_TRUE(server.SignatureValid(seen[0]));
    // Compares the whole text, so key order counts too. The profile URL that Login left out is
    // sent as an empty string, not dropped.
    EXPECT_EQ(seen[0].body, R"({"authData":{"weixin":{"unionid":"u1"}},"nickName":"小明","profileUrl":""})");

    auto file = CvnJsonConverter::ReadObject(FileBytes());
    EXPECT_TRUE(file->Get("SessionToken").IsNull());
    EXPECT_EQ(*file->Get("UserId").AsText(), "42");
    EXPECT_EQ(*file->Get("NickName").AsText(), "小明");
    // The file holds the server's view of the user: the request sent an empty profile URL, yet the
    // one from the answer is stored.
    EXPECT_EQ(*file->Get("ProfileUrl").AsText(), "https://img.example.com/1.jpg");
    // The platform is stored as its number, and weixin is 1. Renumbering the enum would change the
    // meaning of files already written.
    EXPECT_EQ(*file->Get("UserPlatform").AsInt32(), 1);
    EXPECT_EQ(*file->Get("ClassName").AsText(), "_CvnASUser");
    EXPECT_EQ(*file->Get("ObjectId").AsText(), "o42");
    EXPECT_EQ(file->Get("CreatedAt").AsDateTime()->ToIso8601(), "2020-01-02T03:04:05Z");
    // The answer had no updatedAt, so the default date of year 1 is written, without the Z that
    // the parsed createdAt keeps.
    EXPECT_EQ(file->Get("UpdatedAt").AsDateTime()->ToIso8601(), "0001-01-01T00:00:00");
}

TEST_F(ASUserTest, ArgumentErrorsSendNothing) {
    struct Row {
        CvnDictionaryPtr details;
        std::string platform;
        const char* name;
    } rows[] = {
        {nullptr, "weixin", "authDetails"},
        {std::make_shared<CvnDictionary>(), "", "platform"},
    };
    for (const auto& row : rows) {
        auto f = CvnASUser::LoginWithAuthDataAndUserInfo(row.details, row.platform, std::nullopt, std::nullopt);
        // No pumping here: bad arguments must fault the future before the call returns.
        ASSERT_TRUE(f.IsFaulted()) << row.name;
        try {
            f.Get();
        } catch (const CvnArgumentNullException& e) {
            // The exception text is exactly the parameter name. An exception of another type is
            // not caught here and makes gtest fail the test.
            EXPECT_STREQ(e.what(), row.name);
        }
    }
    EXPECT_TRUE(server.Seen().empty());
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

// A successful login sets the baseline, then each bad answer must leave both memory and disk
// unchanged. This holds for answers that parse but lack something required: with a null className,
// even the valid userId 9 must not replace user 42.
TEST_F(ASUserTest, FailedLoginLeavesTheUserAndTheFileAsTheyWere) {
    server.Reply(200, kUserAnswer);
    auto first = Await(Login());
    ASSERT_TRUE(first);
    std::string before = FileBytes();

    struct Row {
        const char* name;
        int status;
        std::string body;
    } rows[] = {
        {"refused", 500, R"({"code":1001,"error":"no"})"},
        {"not JSON", 200, "<html>"},
        {"empty answer", 200, ""},
        {"an array", 200, "[1]"},
        {"no user id", 200, R"({"className":"_CvnASUser","nickName":"x"})"},
        {"null class name", 200, R"({"className":null,"userId":"9"})"},
    };
    for (const auto& row : rows) {
        // Seen keeps growing over the whole test, so the count is taken anew before each login and
        // must rise by exactly one.
        size_t requests = server.Seen().size();
        server.Reply(row.status, row.body);
        // A login that the server refuses or answers badly completes with null. It does not fault,
        // unlike BecomeWithUserId below, so callers have to check the result.
        EXPECT_EQ(Await(Login()), nullptr) << row.name;
        EXPECT_EQ(server.Seen().size(), requests + 1) << row.name << ": one request, no retry";
        EXPECT_EQ(CvnASUser::CurrentUser(), first) << row.name;
        EXPECT_EQ(FileBytes(), before) << row.name;
    }
}

TEST_F(ASUserTest, RefusedFirstLoginWritesNoFile) {
    server.Reply(403, R"({"code":1,"error":"x"})");
    EXPECT_EQ(Await(Login()), nullptr);
    EXPECT_EQ(CvnASUser::CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

// Becoming a user by id changes only the current user in memory. Only a login is shown to write
// the file, so a restore by id must not create one.
TEST_F(ASUserTest, BecomeWithUserIdFetchesTheUserWithoutWritingTheFile) {
    server.Reply(200, kUserAnswer);
    auto user = Await(CvnASUser::BecomeWithUserId("42"));
    ASSERT_TRUE(user);
    EXPECT_EQ(CvnASUser::CurrentUser(), user);
    EXPECT_EQ(server.Seen().at(0).path, "/proj/2.0/users/42");
    EXPECT_EQ(server.Seen().at(0).method, "GET");
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

TEST_F(ASUserTest, BecomeWithUserIdRefusesIdsUnfitForAPathBeforeSending) {
    // The server would answer any request with a valid user, so a fault in the loop can only come
    // from the check made before sending.
    server.Reply(200, kUserAnswer);
    for (const char* id : {"a b/../c?d", "../42", "42/tasks", "\xe7\x94\xa8", "x\ny",
                           "0123456789012345678901234567890123456789012345678901234567890123456789"}) {
        auto f = CvnASUser::BecomeWithUserId(id);
        ASSERT_TRUE(sdktest::PumpUntilDone(f));
        ASSERT_TRUE(f.IsFaulted()) << id;
        EXPECT_THROW(f.Get(), CvnArgumentException) << id;
    }
    EXPECT_TRUE(server.Seen().empty());
    // Letters, digits, underscore and hyphen pass. Empty text, dots, percent signs and letters
    // outside ASCII do not, because the id becomes a segment of the request path.
    struct Row {
        const char* id;
        bool safe;
    } rows[] = {{"42", true}, {"user_7-x", true}, {"", false}, {"a.b", false}, {"a%2F", false}, {"é", false}};
    for (const auto& row : rows) EXPECT_EQ(CvnASUser::IsSafeId(row.id), row.safe) << row.id;
    // The longest accepted id has 64 characters; 65 is one too many.
    EXPECT_TRUE(CvnASUser::IsSafeId(std::string(64, 'a')));
    EXPECT_FALSE(CvnASUser::IsSafeId(std::string(65, 'a')));
}

TEST_F(ASUserTest, BecomeWithUserIdFailuresLeaveTheCurrentUser) {
    server.Reply(200, kUserAnswer);
    auto first = Await(CvnASUser::BecomeWithUserId("42"));
    for (auto [status, body] : {std::pair{404, std::string(R"({"code":404,"error":"unknown"})")},
                                std::pair{200, std::string("")}, std::pair{200, std::string("oops")}}) {
        server.Reply(status, body);
        auto f = CvnASUser::BecomeWithUserId("43");
        ASSERT_TRUE(sdktest::PumpUntilDone(f));
        // Here an error status, an empty body and a body that is not JSON all fault the future,
        // and the user from the first call stays current.
        EXPECT_TRUE(f.IsFaulted()) << body;
        EXPECT_EQ(CvnASUser::CurrentUser(), first);
    }
    // An empty id faults at once, without pumping, and with the null-argument type, not the
    // general argument error that malformed ids get.
    auto empty = CvnASUser::BecomeWithUserId("");
    ASSERT_TRUE(empty.IsFaulted());
    EXPECT_THROW(empty.Get(), CvnArgumentNullException);
}

TEST_F(ASUserTest, LogoutForgetsTheUserAndDeletesTheFile) {
    server.Reply(200, kUserAnswer);
    ASSERT_TRUE(Await(Login()));
    ASSERT_TRUE(std::filesystem::exists(UserFile()));
    AwaitVoid(CvnASUser::Logout());
    EXPECT_EQ(CvnASUser::CurrentUser(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
    // Logging out twice must complete without an error, so callers need not check for a user
    // first.
    AwaitVoid(CvnASUser::Logout()) ;  // without a user, and without a file
}

TEST_F(ASUserTest, GetCurrentRestoresTheUserFromTheFile) {
    server.Reply(200, kUserAnswer);
    ASSERT_TRUE(Await(Login()));
    // Clears only the user in memory and leaves the file, which is the state a fresh start finds.
    CvnASUser::ResetCurrentUserForTests();
    auto restored = Await(CvnASUser::GetCurrent());
    ASSERT_TRUE(restored);
    EXPECT_EQ(restored->UserId(), "42");
    EXPECT_EQ(restored->NickName(), "小明");
    EXPECT_EQ(restored->ProfileUrl(), "https://img.example.com/1.jpg");
    EXPECT_EQ(restored->UserPlatform(), CvnASUser::Platform::weixin);
    EXPECT_EQ(restored->ObjectId(), "o42");
    EXPECT_EQ(CvnASUser::CurrentUser(), restored);
}

// An unreadable file counts as no user, not as an error, and is removed so that the next start
// does not stumble over it again.
TEST_F(ASUserTest, GetCurrentDeletesAFileThatDoesNotParse) {
    {
        std::ofstream(UserFile()) << "{ not json";
    }
    EXPECT_EQ(Await(CvnASUser::GetCurrent()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

// An empty id gives no user at all. Absent optional values become empty text, authData included,
// so readers of a user built this way get text and not null.
TEST_F(ASUserTest, GenerateUserTable) {
    EXPECT_EQ(CvnASUser::GenerateUser("", "n", "p"), nullptr);
    auto plain = CvnASUser::GenerateUser("7", std::nullopt, std::nullopt);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->UserId(), "7");
    EXPECT_EQ(plain->NickName(), "");
    EXPECT_EQ(plain->ProfileUrl(), "");
    EXPECT_EQ(*plain->Item("authData").AsText(), "");
    EXPECT_EQ(plain->UserPlatform(), CvnASUser::Platform::unknown);
    EXPECT_EQ(plain->ClassName(), "_CvnASUser");
}

// The keys are tried in a fixed order: weixin, then apple, then huawei. In the first row apple
// stands first in the dictionary and weixin still wins. Only keys of a dictionary count, so the
// plain text "weixin" gives unknown.
TEST_F(ASUserTest, PlatformComesFromTheAuthDataKeys) {
    struct Row {
        CvnValue authData;
        CvnASUser::Platform platform;
    } rows[] = {
        {CvnValue::Dictionary({{"apple", 1}, {"weixin", 1}}), CvnASUser::Platform::weixin},
        {CvnValue::Dictionary({{"huawei", 1}, {"apple", 1}}), CvnASUser::Platform::apple},
        {CvnValue::Dictionary({{"huawei", 1}}), CvnASUser::Platform::huawei},
        {CvnValue::Dictionary({{"google", 1}}), CvnASUser::Platform::unknown},
        {CvnValue("weixin"), CvnASUser::Platform::unknown},
        {CvnValue(), CvnASUser::Platform::unknown},
    };
    for (const auto& row : rows)
        EXPECT_EQ(CvnASUser::GenerateUser("1", std::nullopt, std::nullopt, row.authData)->UserPlatform(), row.platform)
            << row.authData.ToText();
}

namespace {

constexpr const char* kSignedInAnswer =
    R"({"className":"_CvnASUser","objectId":"o42","userId":"42","nickName":"小明","profileUrl":"",)"
    R"("authData":{"weixin":{"unionid":"u1"}},"sessionToken":"s3cr3t-t0k3n"})";

// The session token of the sign-in answer: kept on the user, never among its fields, sent with
// every later request while the user is current, and enciphered in the user file.
class ASUserSessionTest : public ASUserTest {
protected:
    // The cipher has to be configured before the first login, because that login writes the file
    // and can keep the token only when enciphering is possible.
    void SetUp() override {
        ASUserTest::SetUp();
        Corvana::CvnDeploymentCipher::Configure("pw-for-tests", "salt-for-tests");
    }
    void TearDown() override {
        Corvana::CvnDeploymentCipher::Configure("", "");
        ASUserTest::TearDown();
    }
};

}  // namespace

TEST_F(ASUserSessionTest, TheTokenTravelsWithEveryRequestUntilLogout) {
    server.Reply(200, kSignedInAnswer);
    auto user = Await(Login());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->SessionToken, "s3cr3t-t0k3n");
    EXPECT_TRUE(user->Item("sessionToken").IsNull()) << "the token is no field of the user";
    EXPECT_FALSE(server.Seen().at(0).Has("X-CVN-Session")) << "the sign-in itself has none yet";

    // The path does not matter here; any request through the shared client must carry the header
    // while the user is current.
    Await(CvnWSCore::HttpClient()->Get("achievements"));
    EXPECT_EQ(server.Seen().back().Header("X-CVN-Session"), "s3cr3t-t0k3n");
    AwaitVoid(CvnASUser::Logout());
    Await(CvnWSCore::HttpClient()->Get("achievements"));
    EXPECT_FALSE(server.Seen().back().Has("X-CVN-Session"));
}

TEST_F(ASUserSessionTest, TheUserFileIsEncipheredAndGivesTheTokenBackOnlyForItsOwnId) {
    server.Reply(200, kSignedInAnswer);
    ASSERT_TRUE(Await(Login()));
    const std::string bytes = FileBytes();
    // Searching backwards from position 0 can match only at the very start, so this tests for the
    // prefix that marks an enciphered file.
    EXPECT_EQ(bytes.rfind("CVNE1:", 0), 0u);
    EXPECT_EQ(bytes.find("s3cr3t"), std::string::npos);
    EXPECT_EQ(bytes.find("小明"), std::string::npos);

    // A new run: nobody is current; the restore by the stored id sends the file's token.
    CvnASUser::ResetCurrentUserForTests();
    auto restored = Await(CvnASUser::BecomeWithUserId("42"));
    ASSERT_TRUE(restored);
    // This header is the proof that the token came from the file, because the request went out
    // before any answer could supply one.
    EXPECT_EQ(server.Seen().back().Header("X-CVN-Session"), "s3cr3t-t0k3n");
    EXPECT_EQ(restored->SessionToken, "s3cr3t-t0k3n");

    // Another id (an edited preference) gets no token: the service then refuses it.
    CvnASUser::ResetCurrentUserForTests();
    server.Reply(401, R"({"code":401,"error":"no session"})");
    auto other = CvnASUser::BecomeWithUserId("43");
    ASSERT_TRUE(sdktest::PumpUntilDone(other));
    EXPECT_TRUE(other.IsFaulted());
    EXPECT_FALSE(server.Seen().back().Has("X-CVN-Session"));
    EXPECT_EQ(CvnASUser::CurrentUser(), nullptr);

    // The refused attempt for id 43 must not have touched the file, so the user stored there can
    // still be restored with the token.
    auto current = Await(CvnASUser::GetCurrent());
    ASSERT_TRUE(current);
    EXPECT_EQ(current->SessionToken, "s3cr3t-t0k3n");
}

// A file without the prefix is read as plain JSON even when a cipher is configured. This one also
// has no dates, so their absence must not make it unreadable.
TEST_F(ASUserSessionTest, AUserFileOfThePlainEarlierFormStillReads) {
    {
        std::ofstream(UserFile()) << R"({"SessionToken":null,"UserId":"42","NickName":"小明","ProfileUrl":"",)"
                                     R"("UserPlatform":1,"ClassName":"_CvnASUser","ObjectId":"o42"})";
    }
    auto user = Await(CvnASUser::GetCurrent());
    ASSERT_TRUE(user);
    EXPECT_EQ(user->UserId(), "42");
    EXPECT_FALSE(user->SessionToken);
    // An enciphered file that does not decipher is dropped like any unreadable file.
    CvnASUser::ResetCurrentUserForTests();
    {
        std::ofstream(UserFile()) << "CVNE1:00112233445566778899aabbccddeeff";
    }
    EXPECT_EQ(Await(CvnASUser::GetCurrent()), nullptr);
    EXPECT_FALSE(std::filesystem::exists(UserFile()));
}

// Uses the base fixture, which configures no cipher. The answer does bring a token, but the file
// is then plain JSON and the token is written as null instead of in readable form.
TEST_F(ASUserTest, WithoutASavePasswordTheFileKeepsNoToken) {
    server.Reply(200, kSignedInAnswer);
    ASSERT_TRUE(Await(Login()));
    const std::string bytes = FileBytes();
    EXPECT_EQ(bytes.find("s3cr3t"), std::string::npos);
    EXPECT_TRUE(CvnJsonConverter::ReadObject(bytes)->Get("SessionToken").IsNull());
}

TEST_F(ASUserSessionTest, AnAnswerArrivingAfterALogoutDoesNotBecomeCurrent) {
    server.Reply(200, kSignedInAnswer);
    ASSERT_TRUE(Await(Login()));
    server.Reply(200, kUserAnswer);
    // Both calls start before anything is pumped, so the logout comes while the answer is still on
    // its way. The caller still receives the user, but neither the current user nor the client's
    // session token may be set again by the late answer.
    auto resync = CvnASUser::BecomeWithUserId("42");
    auto logout = CvnASUser::Logout();
    auto user = Await(resync);
    AwaitVoid(logout);
    ASSERT_TRUE(user);
    EXPECT_EQ(CvnASUser::CurrentUser(), nullptr);
    EXPECT_FALSE(CvnWSCore::HttpClient()->SessionToken());
}
