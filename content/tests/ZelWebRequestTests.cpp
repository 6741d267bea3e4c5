/*
 * Tests how an address is classified, read and saved. Classify sorts it into remote, local or
 * refused, Get answers through a future with bytes or an error, and DownloadToFile puts the result
 * into a file. The cases fix the limits: local files only from the packaged and the data folder,
 * remote bodies only up to the given size, and no redirect from HTTP to a file. A local server
 * plays the remote side, so nothing is fetched from an outside host.
 */
#include "ContentFixture.h"

#include "content/ZelWebRequest.h"
#include "engine/core/Files.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/Waiting.h"

using namespace zel;
using zel::engine::testing::HttpAnswer;
using zel::engine::testing::LocalHttpServer;
using zel::engine::testing::SeenRequest;
using zel::testing::ContentTest;
using Kind = ZelWebRequest::Kind;

namespace {

// Pumps until the answer is there. If the wait runs out, the expectation fails and an empty result
// is returned instead of reading an unfinished future.
ZelWebRequestResult Await(const engine::Future<ZelWebRequestResult>& f) {
    EXPECT_TRUE(engine::testing::PumpUntil([&] { return f.IsDone(); }));
    return f.IsDone() ? f.Get() : ZelWebRequestResult{};
}

}  // namespace

TEST_F(ContentTest, AddressesAreFetchedOnlyFromTheAppsFoldersAndOverHttp) {
    const std::string packaged = (PackagedDir() / "MiniCountryMaps" / "Chile.png").string();
    const std::string data = (DataDir() / "headImgs" / "me.jpg").string();
    // The scheme is matched without regard to case. The folder rule looks at where a path leads,
    // not at how it begins: the one with ".." starts with the packaged folder but ends outside it
    // and is refused.
    struct Row {
        std::string address;
        Kind kind;
    } rows[] = {
        {"https://example.org/head.jpg", Kind::Remote},
        {"HTTP://example.org/head.jpg", Kind::Remote},
        {packaged, Kind::LocalFile},
        {"file://" + packaged, Kind::LocalFile},
        // The data folder's form: "file:///" followed by the absolute path.
        {"file:///" + data, Kind::LocalFile},
        {"file:///etc/passwd", Kind::Refused},
        {"/etc/passwd", Kind::Refused},
        {(PackagedDir() / ".." / "outside.png").string(), Kind::Refused},
        {"ftp://example.org/head.jpg", Kind::Refused},
        {"gopher://example.org/", Kind::Refused},
        {"relative/path.png", Kind::Refused},
        {"", Kind::Refused},
    };
    for (const Row& row : rows) EXPECT_EQ(ZelWebRequest::Classify(row.address), row.kind) << row.address;
    std::filesystem::path file;
    ASSERT_EQ(ZelWebRequest::Classify("file:///" + data, &file), Kind::LocalFile);
    EXPECT_EQ(file, std::filesystem::path(data));
}

TEST_F(ContentTest, LocalFilesAreReadAndRefusedAddressesFailWithTheReason) {
    WritePackaged("a.txt", "packaged bytes");
    auto ok = Await(ZelWebRequest::Get((PackagedDir() / "a.txt").string()));
    EXPECT_TRUE(ok.succeeded);
    EXPECT_EQ(ok.bytes, "packaged bytes");
    auto refused = Await(ZelWebRequest::Get("file:///etc/hostname"));
    EXPECT_FALSE(refused.succeeded);
    // The reason must name the folder rule, so the test cannot pass merely because the file is
    // absent on this machine.
    EXPECT_NE(refused.error.find("outside the packaged and the data folder"), std::string::npos);
    // Its folder is allowed but the file is not there, so it passes the classification and fails
    // in the reading.
    auto missing = Await(ZelWebRequest::Get((PackagedDir() / "b.txt").string()));
    EXPECT_FALSE(missing.succeeded);
}

TEST_F(ContentTest, RemoteAnswersAreCappedAndRedirectsStayOnHttp) {
    LocalHttpServer server;
    server.Get("/small", [](const SeenRequest&) { return HttpAnswer::Text("hello"); });
    server.Get("/big", [](const SeenRequest&) { return HttpAnswer::Text(std::string(4096, 'x')); });
    server.Get("/stream", [](const SeenRequest&) {
        // No length announced: the cap has to stop the body as it arrives.
        HttpAnswer a = HttpAnswer::Text(std::string(8192, 'y'), "application/octet-stream");
        a.chunked = true;
        return a;
    });
    server.Get("/missing", [](const SeenRequest&) { return HttpAnswer::Status(404); });
    // A redirect must not turn a remote address into a read of a local file. The next route shows
    // that a redirect within HTTP is still followed.
    server.Get("/to-file", [](const SeenRequest&) { return HttpAnswer::RedirectTo("file:///etc/hostname"); });
    server.Get("/to-small", [](const SeenRequest&) { return HttpAnswer::RedirectTo("/small"); });

    // The cap is 1024 bytes: the 5 bytes of "hello" fit, while the 4096 of /big and the 8192 of
    // /stream do not.
    auto small = Await(ZelWebRequest::Get(server.Url("/small"), 1024));
    EXPECT_TRUE(small.succeeded) << small.error;
    EXPECT_EQ(small.bytes, "hello");
    EXPECT_EQ(small.status, 200);
    struct Row {
        const char* path;
        const char* error;
    } failures[] = {
        {"/big", "is larger than expected"},
        {"/stream", "is larger than expected"},
        {"/missing", "refused with HTTP status 404"},
        {"/to-file", ""},
    };
    for (const Row& row : failures) {
        auto r = Await(ZelWebRequest::Get(server.Url(row.path), 1024));
        EXPECT_FALSE(r.succeeded) << row.path;
        // A body stopped by the cap must not come back in part, or a caller could take the piece
        // for the whole.
        EXPECT_TRUE(r.bytes.empty()) << row.path;
        EXPECT_NE(r.error.find(row.error), std::string::npos) << row.path << ": " << r.error;
    }
    auto redirected = Await(ZelWebRequest::Get(server.Url("/to-small"), 1024));
    EXPECT_TRUE(redirected.succeeded);
    EXPECT_EQ(redirected.bytes, "hello");
}

TEST_F(ContentTest, AFailedDownloadLeavesNoPartialFileAndKeepsTheOldOne) {
    LocalHttpServer server;
    server.Get("/picture", [](const SeenRequest&) { return HttpAnswer::Text("new picture", "image/jpeg"); });
    server.Get("/big", [](const SeenRequest&) { return HttpAnswer::Text(std::string(4096, 'x'), "image/jpeg"); });
    const auto output = DataDir() / "headImgs" / "me.jpg";

    auto ok = Await(ZelWebRequest::DownloadToFile(server.Url("/picture"), output, 1024));
    EXPECT_TRUE(ok.succeeded) << ok.error;
    EXPECT_EQ(engine::files::ReadAll(output), std::optional<std::string>("new picture"));

    // The 4096 bytes break the cap of 1024 when a good file is already in place. The old content
    // must survive, so a download may not write straight over its output, and the ".part" file
    // next to it must be gone too.
    auto failed = Await(ZelWebRequest::DownloadToFile(server.Url("/big"), output, 1024));
    EXPECT_FALSE(failed.succeeded);
    EXPECT_EQ(engine::files::ReadAll(output), std::optional<std::string>("new picture"));
    EXPECT_FALSE(std::filesystem::exists(output.string() + ".part"));

    // The same failure with no earlier file: nothing may appear under either name.
    const auto other = DataDir() / "other.jpg";
    EXPECT_FALSE(Await(ZelWebRequest::DownloadToFile(server.Url("/big"), other, 1024)).succeeded);
    EXPECT_FALSE(std::filesystem::exists(other));
    EXPECT_FALSE(std::filesystem::exists(other.string() + ".part"));

    // A packaged file copies into the data folder.
    WritePackaged("SharedScreenShots/share01.jpg", "share");
    const auto copy = DataDir() / "share01.jpg";
    EXPECT_TRUE(Await(ZelWebRequest::DownloadToFile((PackagedDir() / "SharedScreenShots/share01.jpg").string(), copy)).succeeded);
    EXPECT_EQ(engine::files::ReadAll(copy), std::optional<std::string>("share"));
}
