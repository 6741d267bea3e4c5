/*
 * Checks the HTTP client from the address it builds to the error it reports, mostly by sending
 * real requests to a local server and inspecting what arrived. Address building, escaping and the
 * signature are tested directly as plain functions; the other tests set an answer, send a request,
 * pump the main thread and examine the result or the exception. The fixture replaces the client's
 * clock with a field, so signatures are repeatable and a test can move time by hand. Tests that
 * need another address, real time, TLS or a size cap build their own client.
 */
#include "sdk/webservice/CvnHttpClient.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"
#include "engine/testing/LocalHttpServer.h"
#include "sdk/core/CvnExceptions.h"
#include "engine/testing/FreePort.h"
#include "sdk/core/tests/SdkTestSupport.h"

using namespace Corvana;
using namespace Corvana::WebService;
using sdktest::Answer;
using sdktest::SeenRequest;
using sdktest::TestServer;

namespace {

constexpr const char* kAppId = "abcde12345";
constexpr const char* kAppKey = "k3d2gcb4uxw6z8dy2cl7";
// 2023-11-14T22:13:20.123Z
constexpr int64_t kFixedMs = 1700000000123;

std::chrono::system_clock::time_point AtMs(int64_t ms) {
    return std::chrono::system_clock::time_point(std::chrono::milliseconds(ms));
}

// Returns the future's error as an E, or null when there is none or it has another type. The
// pointer refers into the exception object, which holder keeps alive, so the caller must keep
// holder for as long as it uses the pointer.
template <class E, class T>
const E* As(const zel::engine::Future<T>& f, std::exception_ptr& holder) {
    holder = sdktest::ErrorOf(f);
    if (!holder) return nullptr;
    try {
        std::rethrow_exception(holder);
    } catch (const E& e) {
        return &e;
    } catch (...) {
    }
    return nullptr;
}

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        zel::engine::MainThreadQueue::Get().Clear();
        // The extra slash makes every request of this fixture also show that a trailing slash does
        // not double up in the path.
        client = std::make_unique<CvnHttpClient>(kAppId, kAppKey, server.Address() + "/", "proj");
        // The clock reads nowMs at each call, so changing the field changes the signature of the
        // next request. It captures the fixture, which is one reason TearDown destroys the client
        // first.
        client->SetUtcClock([this] { return AtMs(nowMs); });
    }
    void TearDown() override {
        // The client goes before the queue is cleared, so that anything its destruction may still
        // have queued is dropped too.
        client.reset();
        zel::engine::MainThreadQueue::Get().Clear();
    }

    template <class T>
    T Await(const zel::engine::Future<T>& f) {
        EXPECT_TRUE(sdktest::PumpUntilDone(f));
        return f.Get();
    }

    TestServer server{kAppKey};
    std::unique_ptr<CvnHttpClient> client;
    int64_t nowMs = kFixedMs;
};

}  // namespace

// The address is made of base, project, version 2.0 and path, in that order. The two flags leave
// out the version or the project independently; with both off, only base and path remain. Slashes
// at the end of the base are stripped, however many there are, while those inside the path stay as
// they are.
TEST(HttpClientUrl, AddressTable) {
    CvnHttpClient slash(kAppId, kAppKey, "https://ws.example.com/", "P");
    CvnHttpClient many(kAppId, kAppKey, "https://ws.example.com///", "P");
    CvnHttpClient none(kAppId, kAppKey, "https://ws.example.com", "P");
    struct Row {
        const char* name;
        const CvnHttpClient& client;
        std::string path;
        bool api, project;
        std::string expected;
    } rows[] = {
        {"trailing slash removed", slash, "users/42", true, true, "https://ws.example.com/P/2.0/users/42"},
        {"several trailing slashes", many, "users/42", true, true, "https://ws.example.com/P/2.0/users/42"},
        {"no trailing slash", none, "users/42", true, true, "https://ws.example.com/P/2.0/users/42"},
        {"server clock: neither project nor version", slash, "getCurrentTime", false, false,
         "https://ws.example.com/getCurrentTime"},
        {"version only", slash, "versions", true, false, "https://ws.example.com/2.0/versions"},
        {"project only", slash, "versions", false, true, "https://ws.example.com/P/versions"},
        {"fixed paths keep their slashes", none, "users/7/leaderboard/weekly/score", true, true,
         "https://ws.example.com/P/2.0/users/7/leaderboard/weekly/score"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.client.BuildUrl(row.path, nullptr, row.api, row.project), row.expected) << row.name;
}

// Names and values are both escaped and the pairs keep the dictionary's order. The value "a b&c=d"
// becomes a%20b%26c%3Dd, so its & and = cannot start a new pair. Numbers and booleans go out in
// their text form.
TEST(HttpClientUrl, QueryValuesAreEncodedAndKeepTheirOrder) {
    CvnHttpClient c(kAppId, kAppKey, "https://ws.example.com", "P");
    CvnDictionary query{{"b", CvnValue("plain42")}, {"a", CvnValue("a b&c=d")}, {"n", CvnValue(100)}, {"x y", CvnValue(true)}};
    // Data cannot add pairs or change the path; ordinary values go unchanged.
    EXPECT_EQ(c.BuildUrl("leaderboard", &query, true, true),
              "https://ws.example.com/P/2.0/leaderboard?b=plain42&a=a%20b%26c%3Dd&n=100&x%20y=true");
}

// Letters, digits and - . _ ~ stay; every other byte becomes a percent sign and two uppercase hex
// digits. Escaping works on UTF-8 bytes, so one Chinese character gives three groups. The length 3
// is passed explicitly because a C string would end at the zero byte.
TEST(HttpClientUrl, EscapeDataStringTable) {
    struct Row {
        std::string in, out;
    } rows[] = {
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"oT8Zz5dV2", "oT8Zz5dV2"},
        {"a b", "a%20b"},
        {"../etc", "..%2Fetc"},
        {"&=?/#%+", "%26%3D%3F%2F%23%25%2B"},
        {"中", "%E4%B8%AD"},
        {std::string("a\0b", 3), "a%00b"},
    };
    for (const auto& row : rows) EXPECT_EQ(CvnHttpClient::EscapeDataString(row.in), row.out) << row.in;
}

TEST(HttpClientSignature, KnownAnswerForFixedTimeAndKey) {
    CvnHttpClient c(kAppId, kAppKey, "https://ws.example.com", "P");
    // The signature is a hex digest, a comma and the milliseconds that went into it. The fixture's
    // client, with another address and project, must send the same value, so neither of those is
    // part of the digest.
    EXPECT_EQ(c.MakeSignature(kFixedMs), "a19c69a6f23532eb2d56839c0dfe46b2,1700000000123");
}

TEST_F(HttpClientTest, GetCarriesTheFrameHeadersAndDecodesTheAnswer) {
    server.Reply(200, R"({"userId":"42","score":5,"big":2147483647,"ratio":5.0,"when":"2020-01-02T03:04:05Z",)"
                      R"("list":[1,"a"],"nested":{"z":1,"a":2}})");
    auto answer = Await(client->Get("users/42"));
    ASSERT_TRUE(answer);

    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 1u);
    const SeenRequest& req = seen[0];
    EXPECT_EQ(req.method, "GET");
    EXPECT_EQ(req.path, "/proj/2.0/users/42");
    EXPECT_EQ(req.Header("User-Agent"), "CvnSDK/2.0");
    EXPECT_EQ(req.Header("Accept"), "application/json");
    EXPECT_EQ(req.Header("X-CVN-Id"), kAppId);
    EXPECT_EQ(req.Header("X-CVN-Development"), "false");
    // Same time, id and key as in the known-answer test, so this ties the header that is really
    // sent to MakeSignature.
    EXPECT_EQ(req.Header("X-CVN-Sign"), "a19c69a6f23532eb2d56839c0dfe46b2,1700000000123");
    EXPECT_TRUE(server.SignatureValid(req));
    // A request without a body must not announce a content type.
    EXPECT_FALSE(req.Has("Content-Type"));
    EXPECT_TRUE(req.body.empty());

    EXPECT_EQ(*answer->Get("userId").AsText(), "42");
    // The reader picks the number type from the text: 5 is a 32-bit integer, 5.0 stays a float
    // although it is whole, and 2147483647 already counts as 64-bit. The error codes further down
    // depend on that last case.
    EXPECT_TRUE(answer->Get("score").IsInt32());
    EXPECT_TRUE(answer->Get("big").IsInt64());
    EXPECT_TRUE(answer->Get("ratio").IsFloat());
    // Text that looks like an ISO date is turned into a date while reading, so AsText is not the
    // way to get at such a field.
    ASSERT_TRUE(answer->Get("when").IsDateTime());
    EXPECT_EQ(answer->Get("when").AsDateTime()->ToIso8601(), "2020-01-02T03:04:05Z");
    auto nested = answer->Get("nested").AsDictionary();
    ASSERT_TRUE(nested);
    EXPECT_EQ(nested->Entries()[0].first, "z") << "object order is kept";
}

TEST_F(HttpClientTest, PostSendsCompactJsonWithTheExactContentType) {
    server.Reply(200, "{}");
    CvnValue body = CvnValue::Dictionary({{"authData", CvnValue::Dictionary({{"weixin", CvnValue::Dictionary({{"unionid", "u1"}})}})},
                                          {"nickName", "小明"},
                                          {"n", 3},
                                          {"f", 1.5}});
    Await(client->Post("users", nullptr, body));
    auto req = server.Seen().at(0);
    EXPECT_EQ(req.method, "POST");
    EXPECT_EQ(req.Header("Content-Type"), "application/json");
    EXPECT_EQ(req.body, R"({"authData":{"weixin":{"unionid":"u1"}},"nickName":"小明","n":3,"f":1.5})");
    EXPECT_TRUE(server.SignatureValid(req));
}

TEST_F(HttpClientTest, PutAndDeleteUseTheirMethods) {
    server.Reply(200, "");
    // The server answers with an empty body, which is a success without a value, so Await must not
    // throw here.
    Await(client->Put("users/1/tasks/t1", nullptr, CvnValue::Dictionary({{"done", true}})));
    Await(client->Delete("users/1"));
    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "PUT");
    EXPECT_EQ(seen[0].body, R"({"done":true})");
    EXPECT_EQ(seen[1].method, "DELETE");
    EXPECT_TRUE(seen[1].body.empty());
    EXPECT_FALSE(seen[1].Has("Content-Type"));
}

// The signature depends on the time and not on the path: requests a and b share a millisecond and
// a signature, and one millisecond later it differs. The server's check must accept both.
TEST_F(HttpClientTest, SignatureFollowsTheMillisecond) {
    server.Reply(200, "{}");
    Await(client->Get("a"));
    Await(client->Get("b"));
    nowMs += 1;
    Await(client->Get("c"));
    auto seen = server.Seen();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].Header("X-CVN-Sign"), seen[1].Header("X-CVN-Sign")) << "same millisecond, same signature";
    EXPECT_NE(seen[1].Header("X-CVN-Sign"), seen[2].Header("X-CVN-Sign"));
    for (const auto& req : seen) EXPECT_TRUE(server.SignatureValid(req));
}

// Passing headers of one's own removes the signature, while the id and development headers stay. A
// caller that still needs a signed request has to supply that header itself. Values that are not
// text are sent in text form, so 7 arrives as "7".
TEST_F(HttpClientTest, CallerHeadersReplaceTheSignatureOnly) {
    server.Reply(200, "{}");
    auto headers = std::make_shared<CvnDictionary>(CvnDictionary{{"X-Custom", CvnValue("yes")}, {"X-Num", CvnValue(7)}});
    Await(client->Get("a", headers));
    auto req = server.Seen().at(0);
    EXPECT_FALSE(req.Has("X-CVN-Sign"));
    EXPECT_EQ(req.Header("X-CVN-Development"), "false");
    EXPECT_EQ(req.Header("X-CVN-Id"), kAppId);
    EXPECT_EQ(req.Header("X-Custom"), "yes");
    EXPECT_EQ(req.Header("X-Num"), "7");
}

TEST_F(HttpClientTest, AdditionalAndRuntimeHeaders) {
    server.Reply(200, "{}");
    // Fixed headers are added to each request. A pair with an empty name or an empty value is
    // ignored, and the request still goes out.
    client->AddAddtionalHeader("X-Extra", "1");
    client->AddAddtionalHeader("", "ignored");
    client->AddAddtionalHeader("X-Empty", "");
    // A runtime header is asked for when a request is made, and the request waits for its future.
    // A result without a value means the header is left out, not sent empty.
    client->AddRuntimeHeaderTask("X-Runtime", [] {
        return zel::engine::Future<std::optional<std::string>>::FromValue(std::string("late"));
    });
    client->AddRuntimeHeaderTask("X-Absent", [] {
        return zel::engine::Future<std::optional<std::string>>::FromValue(std::nullopt);
    });
    // A runtime header the request already carries is not asked for.
    bool asked = false;
    // X-Extra is already set as a fixed header, so this task must not even be called. The flag
    // shows that, because the value "1" alone would not tell whether the task had run.
    client->AddRuntimeHeaderTask("X-Extra", [&asked] {
        asked = true;
        return zel::engine::Future<std::optional<std::string>>::FromValue(std::string("2"));
    });
    Await(client->Get("a"));
    auto req = server.Seen().at(0);
    EXPECT_EQ(req.Header("X-Extra"), "1");
    EXPECT_FALSE(req.Has("X-Empty"));
    EXPECT_EQ(req.Header("X-Runtime"), "late");
    EXPECT_FALSE(req.Has("X-Absent"));
    EXPECT_FALSE(asked);
}

TEST_F(HttpClientTest, QueryDataArrivesWhole) {
    server.Reply(200, "{}");
    auto query = std::make_shared<CvnDictionary>(CvnDictionary{{"name", CvnValue("a b&c=d")}, {"id", CvnValue("oT8Zz5dV2")}});
    Await(client->Get("users/userProfile", nullptr, query));
    auto req = server.Seen().at(0);
    // The params are what the server decoded, so a count of two shows that the & inside the name
    // did not split it. The target checked below is the raw request line before decoding.
    EXPECT_EQ(req.params.size(), 2u) << "a data value must not add pairs";
    EXPECT_EQ(req.params.find("name")->second, "a b&c=d");
    EXPECT_NE(req.target.find("id=oT8Zz5dV2"), std::string::npos) << "ordinary ids go on the wire unchanged";
}

// The code comes from the body only if that is a JSON object whose code reads as a 32-bit integer;
// otherwise the HTTP status and the raw body are used. For 3000000000 with status 400 the result
// is therefore code 400, and the error text "x" is not used. With a valid code but a missing or
// null error, the code is kept and the raw body becomes the message.
TEST_F(HttpClientTest, RefusedRequestsGiveTheServersCodeAndMessage) {
    struct Row {
        const char* name;
        int status;
        std::string body;
        int32_t code;
        std::string message;
    } rows[] = {
        {"code and error", 400, R"({"code":1001,"error":"user not found"})", 1001, "user not found"},
        {"code without error keeps the code, raw body", 400, R"({"code":1001})", 1001, R"({"code":1001})"},
        {"null error", 400, R"({"code":1001,"error":null})", 1001, R"({"code":1001,"error":null})"},
        {"error of another type in its text form", 400, R"({"code":1001,"error":{"a":1}})", 1001, R"({"a":1})"},
        {"not JSON", 502, "<html>Bad gateway</html>", 502, "<html>Bad gateway</html>"},
        {"code beyond 32 bits", 400, R"({"code":3000000000,"error":"x"})", 400, R"({"code":3000000000,"error":"x"})"},
        {"2147483647 is not a 32-bit code", 400, R"({"code":2147483647,"error":"x"})", 400,
         R"({"code":2147483647,"error":"x"})"},
        {"code as text", 400, R"({"code":"1001","error":"x"})", 400, R"({"code":"1001","error":"x"})"},
        {"array body", 500, "[1,2]", 500, "[1,2]"},
        {"empty body", 404, "", 404, ""},
        {"cut JSON", 500, R"({"code":10)", 500, R"({"code":10)"},
    };
    for (const auto& row : rows) {
        server.Reply(row.status, row.body);
        std::exception_ptr holder;
        auto* error = As<CvnHttpResponseErrorStatusException>(client->Get("x"), holder);
        ASSERT_NE(error, nullptr) << row.name;
        EXPECT_EQ(error->Code(), row.code) << row.name;
        // An empty body must give a message that is present and empty; an absent one would show up
        // here as "<absent>".
        EXPECT_EQ(error->Message().value_or("<absent>"), row.message) << row.name;
        // The exception text joins both parts, so the first row reads "1001 - user not found".
        // With an empty message the separator remains.
        EXPECT_EQ(std::string(error->what()), std::to_string(row.code) + " - " + row.message) << row.name;
    }
}

TEST_F(HttpClientTest, SuccessAnswersThatAreNotTheShapeFailWithTheReadersError) {
    // Brackets opened 300 deep and not closed: the reader has to report an error instead of
    // exhausting the stack. The string must outlive the array below, which only holds a pointer
    // into it.
    std::string deep(300, '[');
    // Get without a type expects one JSON object. Valid JSON of another kind fails as well, and so
    // does a second object after the first.
    const char* bodies[] = {"not json", R"({"a":)", "[1,2]", "5", R"("text")", "{} {}", "\xff\xfe", deep.c_str()};
    for (const char* body : bodies) {
        server.Reply(200, body);
        std::exception_ptr holder;
        EXPECT_NE(As<CvnJsonReaderException>(client->Get("x"), holder), nullptr) << body;
    }
}

// An empty body with a success status is no error: it gives a null pointer for dictionaries and a
// null value for CvnValue. Callers must check before they dereference the answer.
TEST_F(HttpClientTest, EmptySuccessBodyIsAbsent) {
    server.Reply(200, "");
    EXPECT_EQ(Await(client->Get("x")), nullptr);
    server.Reply(204, "");
    EXPECT_TRUE(Await(client->Get<CvnValue>("x")).IsNull());
}

TEST_F(HttpClientTest, AnswerShapes) {
    server.Reply(200, R"({"achievements":[{"id":"a1"},null],"tasks":null})");
    // The type argument selects how the answer is read. Here an object of arrays becomes a list of
    // names, each with its dictionaries.
    auto lists = Await(client->Get<CvnDictionaryListsPtr>("achievements"));
    ASSERT_TRUE(lists);
    ASSERT_EQ(lists->size(), 2u);
    EXPECT_EQ(lists->at(0).second.size(), 2u);
    EXPECT_EQ(*lists->at(0).second[0]->Get("id").AsText(), "a1");
    // A null element stays in its place as a null pointer, so positions match the answer and
    // callers have to check each entry. A null in place of a whole list becomes an empty list.
    EXPECT_EQ(lists->at(0).second[1], nullptr);
    EXPECT_TRUE(lists->at(1).second.empty());

    // Null is accepted for a list, but a number is not: the whole answer then fails instead of
    // losing one entry.
    server.Reply(200, R"({"achievements":5})");
    std::exception_ptr holder;
    EXPECT_NE(As<CvnJsonReaderException>(client->Get<CvnDictionaryListsPtr>("x"), holder), nullptr);

    server.Reply(200, "[1,2,3]");
    auto list = Await(client->Get<CvnListPtr>("x"));
    ASSERT_TRUE(list);
    EXPECT_EQ(list->size(), 3u);
}

TEST_F(HttpClientTest, RefusedConnectionFailsWithTheTransportError) {
    // Takes a port that is free at this moment, so nothing listens there and the connection is
    // refused at once without waiting for a time-out.
    CvnHttpClient offline(kAppId, kAppKey, "http://127.0.0.1:" + std::to_string(zel::engine::testing::FreePort()), "proj");
    std::exception_ptr holder;
    auto* error = As<CvnHttpRequestException>(offline.Get("x"), holder);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetReason(), CvnHttpRequestException::Reason::CouldNotConnect);
}

TEST_F(HttpClientTest, SlowAnswerFailsWithATimeOut) {
    // The server takes the request but holds back the answer, so the connection succeeds and only
    // the client's own 200 ms limit can end the wait.
    server.HoldAnswers();
    client->SetTimeout(std::chrono::milliseconds(200));
    std::exception_ptr holder;
    auto* error = As<CvnHttpRequestException>(client->Get("x"), holder);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetReason(), CvnHttpRequestException::Reason::TimedOut);
}

TEST_F(HttpClientTest, ShuttingDownFailsTransfersInFlight) {
    server.HoldAnswers();
    auto pending = client->Get("x");
    // Destroying the client must complete its open requests with Cancelled. Otherwise code waiting
    // on such a future would hang for good.
    client.reset();
    std::exception_ptr holder;
    auto* error = As<CvnHttpRequestException>(pending, holder);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->GetReason(), CvnHttpRequestException::Reason::Cancelled);
}

TEST_F(HttpClientTest, HeaderLineBreaksFailTheRequestWithoutSendingIt) {
    // A line break inside a value would start a second header on the wire. The request must fail
    // as an argument error before anything is sent, which the empty list of seen requests
    // confirms.
    auto headers = std::make_shared<CvnDictionary>(CvnDictionary{{"X-Bad", CvnValue("a\r\nX-Injected: 1")}});
    std::exception_ptr holder;
    EXPECT_NE(As<CvnArgumentException>(client->Get("x", headers), holder), nullptr);
    EXPECT_TRUE(server.Seen().empty());
}

// An address that is not http or https must fail as a request error. It must not be read from the
// local disk, which a transfer library may otherwise support.
TEST_F(HttpClientTest, OnlyWebAddressesAreFetched) {
    CvnHttpClient files(kAppId, kAppKey, "file:///etc", "passwd");
    std::exception_ptr holder;
    EXPECT_NE(As<CvnHttpRequestException>(files.Get("x", nullptr, nullptr, false, true), holder), nullptr);
}

// This client gets no clock of its own, so the test shows what it uses by default. The signature
// must carry the real time even when the engine's clock has been set elsewhere, since the server
// compares it with its own.
TEST(HttpClientClock, TheSignatureCarriesTheRealTimeWhileFramesAreSimulated) {
    // A frame-stepped run: the engine's clock is simulated and its wall time is years off.
    zel::engine::EngineConfig config;
    config.persistPreferences = false;
    zel::engine::Engine engine(config);
    engine.GetManualClock()->SetUtcNow(AtMs(kFixedMs));
    engine.StepFrames(10);
    TestServer server{kAppKey};
    CvnHttpClient client(kAppId, kAppKey, server.Address(), "proj");
    // Real time is taken on both sides of the request, and the signed time must lie between the
    // two. This avoids a tolerance that could fail on a slow machine.
    auto before = std::chrono::system_clock::now();
    auto f = client.Get("a");
    ASSERT_TRUE(sdktest::PumpUntilDone(f));
    auto after = std::chrono::system_clock::now();
    const SeenRequest seen = server.Seen().at(0);
    ASSERT_TRUE(server.SignatureValid(seen));
    std::string sign = seen.Header("X-CVN-Sign");
    // The number after the comma is the signed time in milliseconds.
    int64_t ms = std::stoll(sign.substr(sign.find(',') + 1));
    // Cuts both bounds down to whole milliseconds like the signed value; with finer bounds, a
    // request in the same millisecond as "before" would seem to be too early.
    auto toMs = [](auto t) { return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count(); };
    EXPECT_GE(ms, toMs(before));
    EXPECT_LE(ms, toMs(after));
}

TEST_F(HttpClientTest, SeveralRequestsMayBeInFlightAtOnce) {
    // The answer echoes the request's path, so each future can be matched with the request it
    // belongs to.
    server.SetHandler([](const SeenRequest& req) { return Answer{200, R"({"path":")" + req.path + R"("})"}; });
    std::vector<zel::engine::Future<CvnDictionaryPtr>> pending;
    // All eight requests are started before the first one is awaited. They may finish in any
    // order, and each future must still hold its own answer.
    for (int i = 0; i < 8; ++i) pending.push_back(client->Get("item/" + std::to_string(i)));
    for (int i = 0; i < 8; ++i) {
        auto answer = Await(pending[i]);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer->Get("path").AsText(), "/proj/2.0/item/" + std::to_string(i));
    }
}

TEST(HttpClientTls, AServerWithoutATrustedCertificateIsRefused) {
    // The test server's certificate is self-signed, made for this run: nobody trusts it.
    zel::engine::testing::LocalHttpServer tls({.https = true});
    tls.AnswerAll([](const SeenRequest&) { return zel::engine::testing::HttpAnswer::Text("{}", "application/json"); });
    zel::engine::MainThreadQueue::Get().Clear();
    CvnHttpClient c(kAppId, kAppKey, tls.Address(), "proj");
    std::exception_ptr holder;
    auto* error = As<CvnHttpRequestException>(c.Get("x"), holder);
    ASSERT_NE(error, nullptr);
    // The failure must be reported as a TLS error and not as a general connection error, so that
    // callers can tell the two apart.
    EXPECT_EQ(error->GetReason(), CvnHttpRequestException::Reason::Tls) << error->what();
    EXPECT_TRUE(tls.Seen().empty()) << "nothing reaches an unverified server";
}

// Answers are capped like content downloads: one at the cap is taken, a longer one fails its
// request, whether the server gives its length or streams it in chunks.
TEST(HttpClientLimits, AnswersLongerThanTheCapFailTheirRequest) {
    zel::engine::MainThreadQueue::Get().Clear();
    zel::engine::testing::LocalHttpServer server;
    // The frame around the letters takes 8 bytes, 6 before and 2 after, so 992 letters make
    // exactly 1000 bytes and 993 make 1001. The cap counts the whole body, not just the value.
    const std::string atCap = R"({"a":")" + std::string(992, 'a') + R"("})";
    const std::string overCap = R"({"a":")" + std::string(993, 'a') + R"("})";
    // One route serves all four cases: the first group of the pattern chooses how the answer is
    // sent, the second which body it has.
    server.Get("/proj/2.0/(sized|chunked)/(at|over)", [&](const SeenRequest& req) {
        auto answer = zel::engine::testing::HttpAnswer::Text(req.matches[2] == "at" ? atCap : overCap, "application/json");
        // A chunked answer states no length in advance, so the client has to count the bytes as
        // they arrive instead of relying on a header.
        answer.chunked = req.matches[1] == "chunked";
        return answer;
    });
    CvnHttpClient client(kAppId, kAppKey, server.Address(), "proj");
    client.SetMaxAnswerBytes(1000);
    for (const char* kind : {"sized", "chunked"}) {
        auto at = client.Get(std::string(kind) + "/at");
        ASSERT_TRUE(sdktest::PumpUntilDone(at));
        ASSERT_TRUE(at.Get()) << kind;
        EXPECT_EQ(at.Get()->Get("a").AsText()->size(), 992u) << kind;
        std::exception_ptr holder;
        auto* error = As<CvnHttpRequestException>(client.Get(std::string(kind) + "/over"), holder);
        ASSERT_NE(error, nullptr) << kind;
        EXPECT_NE(std::string(error->what()).find("larger than 1000 bytes"), std::string::npos) << error->what();
    }
}

TEST(HttpClientLimits, TheCapIsTheSettingMaxAnswerBytesSixteenMiBByDefault) {
    // The settings are shared by the whole process, so a copy is kept and put back at the end.
    const zel::engine::Settings saved = zel::engine::Settings::Current();
    struct Row {
        const char* setting;  // none: not set
        int64_t bytes;
    } rows[] = {{nullptr, 16 * 1024 * 1024}, {"4096", 4096}, {"lots", 16 * 1024 * 1024}, {"-5", 16 * 1024 * 1024}};
    for (const Row& row : rows) {
        zel::engine::Settings s;
        if (row.setting) s.Set("maxAnswerBytes", row.setting);
        // The settings must be in place before the client is built, so each row makes its own
        // client. No request is sent, and the address is only a placeholder.
        zel::engine::Settings::SetCurrent(s);
        CvnHttpClient client(kAppId, kAppKey, "http://127.0.0.1:1", "proj");
        EXPECT_EQ(client.MaxAnswerBytes(), row.bytes) << (row.setting ? row.setting : "unset");
    }
    // The loop uses EXPECT and not ASSERT, so a failing row does not return early and skip this
    // restore.
    zel::engine::Settings::SetCurrent(saved);
}
