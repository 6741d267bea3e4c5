/*
 * Tests the server through the real downloader, over actual connections. They cover routing with
 * the record of requests, the faults that alter an answer, and the two that block it, where a
 * second thread downloads while the test's thread lets go or stops the server.
 */
#include "engine/testing/LocalHttpServer.h"

#include <gtest/gtest.h>

#include <thread>

#include "engine/assets/Downloader.h"
#include "engine/testing/TempFolder.h"

using namespace zel::engine;
using namespace zel::engine::testing;

TEST(LocalHttpServerTest, RoutesSeeTheRequestAndTheirCaptures) {
    LocalHttpServer server;
    server.Get("/items/(\\w+)", [](const SeenRequest& r) { return HttpAnswer::Text("item " + r.matches.at(1)); });
    // The query is no part of what the pattern matches, so capture 1 is "panda" and x arrives as a
    // parameter.
    FetchResult got = download::ToMemory(server.Url("/items/panda?x=1"), 1024);
    ASSERT_TRUE(got.ok) << got.error;
    EXPECT_EQ(got.body, "item panda");
    EXPECT_EQ(download::ToMemory(server.Url("/nothing"), 1024).httpStatus, 404);
    ASSERT_EQ(server.Seen().size(), 2u);
    EXPECT_EQ(server.Seen()[0].Param("x"), "1");
    EXPECT_EQ(server.Requests("/items/panda"), 1);
}

TEST(LocalHttpServerTest, FaultsChangeTheAnswersOfOnePath) {
    TempFolder root;
    const std::string body(10000, 'a');
    root.Write("f.bin", body);
    LocalHttpServer server;
    server.ServeFolder(root.Path(), "/files/");
    struct Row {
        const char* name;
        HttpFault fault;
        bool ok;
        std::size_t size;
    } rows[] = {
        {"none", HttpFault::None, true, body.size()},
        {"not found", HttpFault::NotFound, false, 0},
        {"cut half-way", HttpFault::CutHalfway, false, 0},
        {"oversized", HttpFault::Oversized, true, body.size() + 4096},
        {"corrupt", HttpFault::Corrupt, true, body.size()},
    };
    // One server serves all rows, each setting its fault anew. A cut download must leave no
    // partial body, while the oversized one has 10000 + 4096 = 14096 bytes, well under the limit
    // of 1 << 20.
    for (const Row& row : rows) {
        server.SetFault("/files/f.bin", row.fault);
        FetchResult got = download::ToMemory(server.Url("/files/f.bin"), 1 << 20);
        EXPECT_EQ(got.ok, row.ok) << row.name << ": " << got.error;
        EXPECT_EQ(got.body.size(), row.size) << row.name;
        // The length is unchanged here, so only comparing the content shows the damage.
        if (row.fault == HttpFault::Corrupt) {
            EXPECT_NE(got.body, body);
        }
    }
}

TEST(LocalHttpServerTest, HeldAnswersWaitForReleaseAndStoppingFreesThem) {
    LocalHttpServer server;
    server.AnswerAll([](const SeenRequest&) { return HttpAnswer::Text("late"); });
    // The empty path puts the fault on every path.
    server.SetFault("", HttpFault::Hold);
    FetchResult got;
    std::thread client([&] { got = download::ToMemory(server.Url("/a"), 1024); });
    while (server.Seen().empty()) std::this_thread::yield();
    // Comes only after the request was recorded, and got is read only after the join, as the
    // client thread writes it.
    server.Release();
    client.join();
    EXPECT_EQ(got.body, "late");

    LocalHttpServer stalled;
    stalled.AnswerAll([](const SeenRequest&) { return HttpAnswer::Text(std::string(1000, 's')); });
    stalled.SetFault("", HttpFault::Stall);
    std::thread cut([&] { got = download::ToMemory(stalled.Url("/b"), 1 << 20); });
    while (stalled.Seen().empty()) std::this_thread::yield();
    stalled.Stop();
    cut.join();
    EXPECT_FALSE(got.ok) << "a stalled answer ends cut off when the server stops";
}
