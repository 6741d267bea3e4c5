/*
 * Tests the loading of pictures from packaged files, the data folder and HTTP, and the copying of
 * files into the data folder. GetStreamingTexture is a routine run by a caller component: on
 * success the manager stores the picture in loadedTextures and the callback gets a raw pointer to
 * it, while a failure calls nothing. The tests therefore step frames until a callback has left its
 * mark, or step a few frames and check that it has not. CopyPackagedFile differs in that it
 * reports both outcomes, as a bool.
 */
#include "ContentFixture.h"

#include <stdexcept>

#include "content/ZelCountryPlaceData.h"
#include "content/ZelPackagedFiles.h"
#include "content/ZelStreamingAssetManager.h"
#include "engine/core/Files.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/testing/Waiting.h"

using namespace zel;
using zel::engine::testing::HttpAnswer;
using zel::engine::testing::LocalHttpServer;
using zel::engine::testing::SeenRequest;

namespace {

// Adds to the content fixture a manager, a component to run routines on, and the bytes of a real
// flag picture that tests put into folders or serve over HTTP.
class StreamingTest : public zel::testing::ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        flag = engine::files::ReadAll(std::filesystem::path(ZEL_SOURCE_DIR) / "data" / "Flags" / "Chile.png").value_or("");
        // An unreadable sample would otherwise show up later as a puzzling decoding failure, so
        // the test stops here.
        ASSERT_FALSE(flag.empty());
        manager = engine::Objects::Create("streaming")->AddComponent<ZelStreamingAssetManager>();
        caller = engine::Objects::Create("window")->AddComponent<Caller>();
    }
    // An empty component that only gives the routines an owner other than the manager.
    struct Caller : engine::Component {};
    // Steps frames until the condition holds; the work may run on a worker thread.
    bool StepUntil(const std::function<bool()>& done) { return engine::testing::StepUntil(Engine(), done); }
    std::string flag;
    ZelStreamingAssetManager* manager = nullptr;
    Caller* caller = nullptr;
};

}  // namespace

TEST_F(StreamingTest, APackagedPictureIsLoadedKeptAndFreedWithTheOthers) {
    WritePackaged("MiniCountryMaps/Chile.png", flag);
    ZelCountryPlaceData chile;
    chile.itemID = "Chile";
    const std::string address = ZelStreamingAssetManager::GetMiniMapImageStreamingPath(chile);
    EXPECT_EQ(address, (ZelPackagedFiles::Root() / "MiniCountryMaps" / "Chile.png").string());
    engine::Texture* shown = nullptr;
    int calls = 0;
    (void)caller->StartRoutine(manager->GetStreamingTexture(address, [&](engine::Texture* t) {
        ++calls;
        shown = t;
    }));
    ASSERT_TRUE(StepUntil([&] { return calls > 0; }));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Width(), 320);
    ASSERT_EQ(manager->loadedTextures.size(), 1u);
    EXPECT_EQ(manager->loadedTextures[0].get(), shown);
    // A weak pointer does not keep the picture alive, so it shows whether loadedTextures held the
    // last reference when the list is cleared.
    std::weak_ptr<engine::Texture> kept = manager->loadedTextures[0];
    // Each request makes a new picture: nothing is cached by address.
    (void)caller->StartRoutine(manager->GetStreamingTexture(address, [&](engine::Texture*) { ++calls; }));
    ASSERT_TRUE(StepUntil([&] { return calls > 1; }));
    EXPECT_EQ(manager->loadedTextures.size(), 2u);
    manager->DestroyLoadedTextures();
    EXPECT_TRUE(manager->loadedTextures.empty());
    EXPECT_TRUE(kept.expired());
    // A second call, now on an empty list, must be harmless.
    manager->DestroyLoadedTextures();
}

TEST_F(StreamingTest, AFailedLoadCallsNothingAndKeepsNothing) {
    WritePackaged("broken.png", "not a picture");
    Write(Root() / "outside.png", flag);
    int calls = 0;
    // Four ways to fail: no file, bytes that are no picture, a good picture outside the allowed
    // folders, and a scheme that is not fetched.
    for (const std::string& address : {(PackagedDir() / "missing.png").string(), (PackagedDir() / "broken.png").string(),
                                      (Root() / "outside.png").string(), std::string("ftp://127.0.0.1/x.png")}) {
        (void)caller->StartRoutine(manager->GetStreamingTexture(address, [&](engine::Texture*) { ++calls; }));
        // There is no callback to wait for, so a fixed number of frames gives an unwanted one the
        // chance to arrive.
        Step(3);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(manager->loadedTextures.empty());
}

TEST_F(StreamingTest, AnErrorInTheCallbackEndsTheRoutineQuietly) {
    WritePackaged("a.png", flag);
    bool called = false;
    auto handle = caller->StartRoutine(manager->GetStreamingTexture((PackagedDir() / "a.png").string(), [&](engine::Texture*) {
        called = true;
        throw std::runtime_error("window gone");
    }));
    ASSERT_TRUE(StepUntil([&] { return called; }));
    EXPECT_FALSE(handle.IsRunning());
    // The picture is stored before the callback runs, so the exception does not lose it: the
    // manager still owns it and can free it with the others.
    EXPECT_EQ(manager->loadedTextures.size(), 1u);
}

TEST_F(StreamingTest, ARemoteHeadImageIsFetchedOverHttp) {
    LocalHttpServer server;
    const std::string bytes = flag;
    server.Get("/head.png", [bytes](const SeenRequest&) { return HttpAnswer::Text(bytes, "image/png"); });
    engine::Texture* got = nullptr;
    (void)caller->StartRoutine(manager->GetStreamingTexture(server.Url("/head.png"), [&](engine::Texture* t) { got = t; }));
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
    EXPECT_EQ(got->Height(), 240);

    // Stored in the data folder, then shown from there.
    const auto saved = DataDir() / "headImgs" / "user1.png";
    // Filled only on success, so it serves both as the wait condition and as the check of the
    // reported path.
    std::string savedTo;
    (void)caller->StartRoutine(ZelStreamingAssetManager::CopyStreamFileTo(server.Url("/head.png"), saved, [&](const std::string& p) { savedTo = p; }));
    ASSERT_TRUE(StepUntil([&] { return !savedTo.empty(); }));
    EXPECT_EQ(savedTo, saved.string());
    const std::string local = ZelStreamingAssetManager::GetSavedHeadImageStreamingPath(saved.string());
    EXPECT_EQ(local, "file:///" + saved.string());
    // Without this reset the wait below would end at once on the picture fetched before.
    got = nullptr;
    (void)caller->StartRoutine(manager->GetStreamingTexture(local, [&](engine::Texture* t) { got = t; }));
    ASSERT_TRUE(StepUntil([&] { return got != nullptr; }));
}

TEST_F(StreamingTest, ACopyThatFailsCallsNothing) {
    bool called = false;
    const auto output = DataDir() / "copy.png";
    (void)caller->StartRoutine(ZelStreamingAssetManager::CopyStreamFileTo((PackagedDir() / "missing.png").string(), output,
                                                                    [&](const std::string&) { called = true; }));
    Step(3);
    EXPECT_FALSE(called);
    // A failed copy must not leave a file behind that a later lookup would take for the picture.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(StreamingTest, OnlyPathsOfTheDataFolderGetTheFileScheme) {
    // The folder alone decides, not whether the file exists: x.png is never written. Packaged
    // paths and web addresses come back unchanged.
    const std::string inData = (DataDir() / "x.png").string();
    EXPECT_EQ(ZelStreamingAssetManager::GetPlatformSpecificStreamingPath(inData), "file:///" + inData);
    const std::string packaged = (PackagedDir() / "x.png").string();
    EXPECT_EQ(ZelStreamingAssetManager::GetPlatformSpecificStreamingPath(packaged), packaged);
    EXPECT_EQ(ZelStreamingAssetManager::GetPlatformSpecificStreamingPath("https://a/b.png"), "https://a/b.png");
}

TEST_F(StreamingTest, APackagedFileIsCopiedAndTheCallerHearsOnALaterFrame) {
    WritePackaged("SharedScreenShots/share01.jpg", "share");
    std::vector<bool> results;
    ZelStreamingAssetManager::CopyPackagedFile("SharedScreenShots/share01.jpg", DataDir() / "SharedScreenShots" / "share01.jpg",
                                               [&](bool ok) { results.push_back(ok); });
    ZelStreamingAssetManager::CopyPackagedFile("SharedScreenShots/missing.jpg", DataDir() / "SharedScreenShots" / "missing.jpg",
                                               [&](bool ok) { results.push_back(ok); });
    // This path climbs out of the packaged folder. It is refused, yet still reports false like the
    // missing file.
    ZelStreamingAssetManager::CopyPackagedFile("../outside.jpg", DataDir() / "outside.jpg", [&](bool ok) { results.push_back(ok); });
    // Nothing may be reported inside the calls themselves, so a caller can finish its own work
    // first. One frame later all three results are there, in the order of the calls.
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, (std::vector<bool>{true, false, false}));
    EXPECT_EQ(engine::files::ReadAll(DataDir() / "SharedScreenShots" / "share01.jpg"), std::optional<std::string>("share"));
}
