#include "engine/assets/Downloader.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/assets/Sha256.h"
#include "engine/core/Files.h"
#include "engine/core/Settings.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/TempFolder.h"
#include "engine/testing/Waiting.h"

using namespace zel::engine;
using zel::engine::testing::HttpFault;
using zel::engine::testing::LocalHttpServer;
using zel::engine::testing::PumpUntil;
using zel::engine::testing::TempFolder;
using Fault = HttpFault;

namespace {

class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::Get().Clear();
        body = std::string(300000, 'b');
        for (std::size_t i = 0; i < body.size(); i += 7) body[i] = static_cast<char>(i);
        host.Write("files/big.bin", body);
        server = std::make_unique<LocalHttpServer>(host.Path());
    }
    void TearDown() override { MainThreadQueue::Get().Clear(); }

    DownloadRequest Request(const std::string& file) {
        DownloadRequest r;
        r.address = server->Address() + "/files/" + file;
        r.destination = out / "got.bin";
        r.expectedBytes = static_cast<std::int64_t>(body.size());
        r.expectedSha256 = Sha256::HexOf(body);
        return r;
    }

    TempFolder host, out;
    std::string body;
    std::unique_ptr<LocalHttpServer> server;
};

}  // namespace

TEST_F(DownloaderTest, AWholeFileArrivesWithItsDigestAndProgress) {
    TransferProgress progress;
    DownloadResult r = download::ToFile(Request("big.bin"), &progress);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.httpStatus, 200);
    EXPECT_EQ(r.bytes, static_cast<std::int64_t>(body.size()));
    EXPECT_EQ(progress.received.load(), r.bytes);
    EXPECT_EQ(files::ReadAll(out / "got.bin"), body);
}

TEST_F(DownloaderTest, FailedDownloadsLeaveNoPartialFile) {
    struct Row {
        const char* name;
        Fault fault;
        const char* expect;
    } rows[] = {
        {"cut half-way", Fault::CutHalfway, ""},
        {"corrupt", Fault::Corrupt, "SHA-256"},
        {"oversized", Fault::Oversized, "larger than expected"},
        {"missing", Fault::NotFound, "404"},
    };
    for (const Row& row : rows) {
        server->SetFault("/files/big.bin", row.fault);
        DownloadResult r = download::ToFile(Request("big.bin"));
        EXPECT_FALSE(r.ok) << row.name;
        EXPECT_NE(r.error.find(row.expect), std::string::npos) << row.name << ": " << r.error;
        EXPECT_FALSE(std::filesystem::exists(out / "got.bin")) << row.name;
    }
}

TEST_F(DownloaderTest, LocalFoldersAndFileAddressesWorkLikeAHost) {
    DownloadRequest r = Request("big.bin");
    r.address = (host / "files/big.bin").string();
    EXPECT_TRUE(download::ToFile(r).ok);
    r.address = "file://" + (host / "files/big.bin").string();
    EXPECT_TRUE(download::ToFile(r).ok);
    r.expectedBytes = 10;
    DownloadResult small = download::ToFile(r);
    EXPECT_FALSE(small.ok);
    EXPECT_FALSE(std::filesystem::exists(out / "got.bin"));
}

TEST_F(DownloaderTest, AnAsynchronousDownloadCompletesOnTheMainThread) {
    auto d = FileDownload::Start(Request("big.bin"));
    ASSERT_TRUE(PumpUntil([&] { return d->IsDone(); }));
    EXPECT_TRUE(d->Result().Get().ok);
    EXPECT_FLOAT_EQ(d->Progress(), 1.0f);
    EXPECT_EQ(files::ReadAll(out / "got.bin"), body);
}

TEST_F(DownloaderTest, AbortingADownloadUnderWayRemovesItsPartialFile) {
    // The server sends half the file and then waits: the abort meets a transfer with bytes on disk.
    server->SetFault("/files/big.bin", Fault::Stall);
    auto d = FileDownload::Start(Request("big.bin"));
    ASSERT_TRUE(PumpUntil([&] { return d->BytesReceived() > 0; }));
    EXPECT_TRUE(std::filesystem::exists(out / "got.bin")) << "the partial file is there while the transfer runs";
    d->Abort();
    ASSERT_TRUE(PumpUntil([&] { return d->IsDone(); }));
    const DownloadResult& r = d->Result().Get();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.aborted) << r.error;
    EXPECT_FALSE(std::filesystem::exists(out / "got.bin"));
}

// A transfer has an overall deadline by its size: a host that trickles bytes (never slow enough
// for the stall limit) is cut off there, and leaves no partial file.
TEST_F(DownloaderTest, AHostThatTricklesIsCutOffAtTheDeadlineOfTheSize) {
    struct Row {
        std::int64_t bytes;
        double seconds;
    };
    for (const Row& row : {Row{0, 60}, Row{32 * 1024 * 10, 70}, Row{12 * 1024 * 1024, 60 + 384}, Row{-1, 660}})
        EXPECT_DOUBLE_EQ(download::DeadlineSeconds(row.bytes), row.seconds) << row.bytes;

    server->SetFault("/files/big.bin", HttpFault::Trickle);
    DownloadRequest request = Request("big.bin");
    request.deadlineSeconds = 0.5;
    const auto started = std::chrono::steady_clock::now();
    DownloadResult r = download::ToFile(request);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("took too long"), std::string::npos) << r.error;
    EXPECT_GT(r.bytes, 0) << "bytes were coming";
    EXPECT_LT(took, 10.0);
    EXPECT_FALSE(std::filesystem::exists(out / "got.bin"));
}

TEST(DownloadAddressTest, CredentialsNeverReachLogLinesAndPathsJoin) {
    EXPECT_EQ(download::Redact("https://user:secret@cdn.example/packs/a.pack"), "https://cdn.example/packs/a.pack");
    EXPECT_EQ(download::Redact("https://cdn.example/a@b"), "https://cdn.example/a@b");
    EXPECT_EQ(download::Join("https://cdn.example/content", "catalog.json"), "https://cdn.example/content/catalog.json");
    EXPECT_EQ(download::Join("https://cdn.example/content/", "catalog.json"), "https://cdn.example/content/catalog.json");
    EXPECT_EQ(download::Join("/srv/content", "packs/a.pack"), "/srv/content/packs/a.pack");
    EXPECT_TRUE(download::IsRemoteAddress("http://x"));
    EXPECT_FALSE(download::IsRemoteAddress("file:///x"));
}

// A download asked for over https never continues in the clear: a redirect to http fails it
// before anything is asked of the plain server, while https to https and http to http still
// follow.
TEST(DownloadRedirectTest, HttpsNeverFollowsARedirectToHttp) {
    const Settings saved = Settings::Current();
    LocalHttpServer plain;
    plain.Get("/catalog.json", [](const auto&) { return zel::engine::testing::HttpAnswer::Text("plain"); });
    plain.Get("/hop", [&](const auto&) { return zel::engine::testing::HttpAnswer::RedirectTo(plain.Url("/catalog.json")); });
    LocalHttpServer tls({.https = true});
    tls.Get("/secure.json", [](const auto&) { return zel::engine::testing::HttpAnswer::Text("secure"); });
    tls.Get("/to-https", [&](const auto&) { return zel::engine::testing::HttpAnswer::RedirectTo(tls.Url("/secure.json")); });
    tls.Get("/to-http", [&](const auto&) { return zel::engine::testing::HttpAnswer::RedirectTo(plain.Url("/catalog.json")); });
    Settings trusting;
    trusting.Set("caFile", tls.CertificateFile().string());
    Settings::SetCurrent(trusting);

    FetchResult secure = download::ToMemory(tls.Url("/to-https"), 1000, nullptr);
    EXPECT_TRUE(secure.ok) << secure.error;
    EXPECT_EQ(secure.body, "secure");
    FetchResult downgraded = download::ToMemory(tls.Url("/to-http"), 1000, nullptr);
    EXPECT_FALSE(downgraded.ok);
    EXPECT_EQ(plain.Requests("/catalog.json"), 0) << "nothing is asked in the clear";
    FetchResult hop = download::ToMemory(plain.Url("/hop"), 1000, nullptr);
    EXPECT_TRUE(hop.ok) << hop.error;
    EXPECT_EQ(hop.body, "plain");
    Settings::SetCurrent(saved);
}
