/*
 * Drives the asset manager against a content host on this machine: measuring pack sizes,
 * downloading, failing, retrying and clearing the cache. BuildHost writes the packs and the
 * catalogue, a local server hands them out, Start brings up the manager for that address, and
 * SceneStarted sends the signal that sets off the catalogue check and the measuring. The work
 * advances with the frames, so the tests step frames until the journal has recorded the awaited
 * event. Listen therefore has to come before SceneStarted, which waits on the journal's count.
 */
#include "content/ZelAddressableManager.h"

#include "content/tests/AddressableFixture.h"

using namespace zel;
using namespace zel::engine;
using zel::engine::testing::HttpFault;
using zel::engine::testing::LocalHttpServer;
using zel::engine::testing::MakePng;
using zel::engine::testing::MakeWav;
using zel::testing::AddressableTest;
using Fault = HttpFault;

namespace {

// Listens to the manager's two events and the catalogue signal.
struct Journal {
    // Keeps each outcome in order instead of only the last one, so a download that reports twice
    // shows up as a second entry.
    std::vector<bool> downloads;
    int sizeChecks = 0;
    int catalogueSignals = 0;
    void OnDownload(bool ok) { downloads.push_back(ok); }
    void OnSizes() { ++sizeChecks; }
    void OnCatalogue() { ++catalogueSignals; }
};

class RemotePacksTest : public AddressableTest {
protected:
    // Three labels remote (the geography pack holds two), the others unknown to every catalogue.
    void BuildHost() {
        ContentHostBuilder b;
        b.AddPack("knowledge", {"knowledgePlacesAssets"})
            .Add({"knowplace_Panda_image", "sprite", "p.png", {}, {}}, MakePng(8, 8, Color(1, 1, 0, 1)))
            .AddEntry("filler", std::string(150000, 'k'));
        b.AddPack("geo", {"geoMapMaterials", "geoPlacesAssets"})
            .Add({"geoplaces_Everest_NameCN", "audio", "e.wav", {}, {}}, MakeWav(1.0f))
            .AddEntry("filler", std::string(90000, 'g'));
        std::string error;
        // A fatal assertion in a helper leaves only the helper. The test itself runs on after a
        // failed write, and its later checks fail as well.
        ASSERT_TRUE(b.WriteTo(host.Path(), &error)) << error;
    }
    std::int64_t PackSize(const std::string& name) {
        // The expected size is read from the pack file on disk, so the tests need no fixed byte
        // counts that would change with the pack format.
        return static_cast<std::int64_t>(std::filesystem::file_size(host / ("packs/" + name + ".pack")));
    }
    void Listen() {
        manager->downloadCompletedEvent.AddListener(&journal, &Journal::OnDownload);
        manager->checkDownloadSizeCompletedEvent.AddListener(&journal, &Journal::OnSizes);
        Signals::Get<AddressableHasInitializedAndUpdatedSignal>().AddListener(&journal, &Journal::OnCatalogue);
    }
    // A game scene started: the catalogue is brought up to date and the sizes measured.
    void SceneStarted() {
        // Remembering the count makes a repeated call wait for its own check: if one check has
        // already finished, the wait ends only at the second.
        const int before = journal.sizeChecks;
        Signals::Get<GameSceneHasStarted>().Dispatch();
        ASSERT_TRUE(FramesUntil([&] { return journal.sizeChecks > before; }));
    }
    // Throws for a label missing from the table, so a misspelled label does not pass for a size.
    std::int64_t Size(const std::string& label) { return manager->PendingRemoteAssetsSize().at(label); }

    Journal journal;
};

}  // namespace

TEST_F(RemotePacksTest, SceneStartBringsTheCatalogueUpToDateAndMeasuresEveryLabel) {
    BuildHost();
    LocalHttpServer server(host.Path());
    Start(server.Address());
    Listen();
    EXPECT_EQ(manager->remoteAssetsLabels.size(), 7u);
    // Nothing has been measured yet, which the total reports as -1 to keep it apart from 0, where
    // nothing is left to download.
    EXPECT_EQ(manager->GetTotalPendingRemoteAssetsSize(), -1);
    // Opened after Start, so the initializing line expected below has to come from the scene start
    // and not from creating the manager.
    LogCapture log;
    SceneStarted();
    EXPECT_EQ(journal.catalogueSignals, 1);
    EXPECT_EQ(journal.sizeChecks, 1);
    EXPECT_EQ(Size("knowledgePlacesAssets"), PackSize("knowledge"));
    EXPECT_EQ(Size("geoMapMaterials"), PackSize("geo"));
    EXPECT_EQ(Size("geoPlacesAssets"), PackSize("geo"));
    EXPECT_EQ(Size("historicalPlacesAssets"), -1) << "a label no catalogue has is not measured";
    // The total adds up label by label. Both geography labels report the whole shared pack, so it
    // counts twice, while labels at -1 are left out instead of lowering the sum.
    EXPECT_EQ(manager->GetTotalPendingRemoteAssetsSize(), PackSize("knowledge") + 2 * PackSize("geo"));

    auto lines = log.Messages(LogLevel::Log);
    // Gives the position of a line, or the number of lines if it is absent. The final comparison
    // proves that the last line is present, and since each earlier one must lie before it, they
    // are present too.
    auto at = [&](const std::string& text) { return std::find(lines.begin(), lines.end(), text) - lines.begin(); };
    EXPECT_LT(at("Addressable initializing"), at("Addressable check for catalog update"));
    EXPECT_LT(at("Addressable check for catalog update"), at("Addressable catalog has update, updating"));
    EXPECT_LT(at("Addressable catalog has update, updating"), at("Addressable Start Checking download size"));
    EXPECT_LT(at("Addressable Start Checking download size"), static_cast<long>(lines.size()));
    EXPECT_EQ(log.Count(LogLevel::Log, "<color=#87CEFA>PendingRemoteAssetsSize "), 7);
    EXPECT_TRUE(log.Contains("<color=#87CEFA>PendingRemoteAssetsSize historicalPlacesAssets is -1B</color>"));

    // Every start of a game scene checks again; an unchanged catalogue is not fetched again.
    SceneStarted();
    EXPECT_EQ(journal.catalogueSignals, 2);
    // The small hash file is asked for at each scene start; the catalogue itself is fetched only
    // when the hash differs from the known one.
    EXPECT_EQ(server.Requests("/catalog.hash"), 2);
    EXPECT_EQ(server.Requests("/catalog.json"), 1);
}

TEST_F(RemotePacksTest, TotalsAndProgressWithoutADownload) {
    Start();
    struct Row {
        const char* name;
        std::int64_t first, others, total;
        float progress;
    } rows[] = {
        {"all nothing pending", 0, 0, 0, 1.0f},
        {"none measured", -1, -1, -1, 0.0f},
        {"one measured", 5000000, -1, 5000000, 0.0f},
        {"sum of the measured", 7, 3, 7 + 6 * 3, 0.0f},
    };
    for (const Row& row : rows) {
        // Fills the seven labels with the common value first, then overwrites one. In the last row
        // that gives 7 + 6 * 3 = 25, while in the row before it the six values of -1 leave the
        // total at 5000000.
        for (const auto& label : manager->remoteAssetsLabels) manager->pendingAllRemoteAssetsSize[label] = row.others;
        manager->pendingAllRemoteAssetsSize["knowledgePlacesAssets"] = row.first;
        EXPECT_EQ(manager->GetTotalPendingRemoteAssetsSize(), row.total) << row.name;
        EXPECT_FLOAT_EQ(manager->GetDownloadPercentComplete(), row.progress) << row.name;
        // Covers both reasons for not starting: 0 means that nothing is missing, -1 that nothing
        // has been measured. Rows with a positive total are not started here.
        if (row.total <= 0) {
            manager->DownloadAllRemoteAssets();
            EXPECT_FALSE(manager->downloadAllRemoteAssetsHandler.IsValid()) << row.name << ": nothing to download starts nothing";
        }
    }
}

TEST_F(RemotePacksTest, DownloadingEverythingPendingReportsProgressAndSuccessOnce) {
    BuildHost();
    LocalHttpServer server(host.Path());
    Start(server.Address());
    Listen();
    SceneStarted();
    manager->DownloadAllRemoteAssets();
    ASSERT_TRUE(manager->IsDownloading());
    // A copy of the handle, to compare with after the second request.
    const auto running = manager->downloadAllRemoteAssetsHandler;
    {
        LogCapture log;
        manager->DownloadAllRemoteAssets();  // asked again while it runs
        EXPECT_EQ(manager->downloadAllRemoteAssetsHandler, running) << "the running download is kept";
        EXPECT_EQ(log.Count(LogLevel::Warning, "already running"), 1);
    }
    float progress = 0;
    ASSERT_TRUE(FramesUntil([&] {
        float p = manager->GetDownloadPercentComplete();
        // The comparison starts from 0, so it would also catch the -1 that stands for a failed
        // download.
        EXPECT_GE(p, progress) << "progress only grows";
        progress = p;
        return !journal.downloads.empty();
    }));
    // A few frames more give a wrongly repeated report the time to arrive before the journal is
    // compared.
    Frame(3);
    EXPECT_EQ(journal.downloads, std::vector<bool>{true});
    EXPECT_EQ(Delivery().PackTransfersStarted(), 1) << "the second request was ignored";
    EXPECT_EQ(server.Requests("/packs/knowledge.pack"), 1);
    for (const auto& label : manager->remoteAssetsLabels) EXPECT_EQ(Size(label), 0) << label;
    EXPECT_FALSE(manager->downloadAllRemoteAssetsHandler.IsValid());
    // The handle is already gone here, so the 1 comes from the sizes, which are 0 for each label.
    EXPECT_FLOAT_EQ(manager->GetDownloadPercentComplete(), 1.0f);

    // The downloaded content loads, and its sizes stay 0 at the next scene start.
    std::shared_ptr<AudioClip> clip;
    manager->LoadAudioClipAsync("geoplaces_Everest_NameCN", [&](const std::shared_ptr<AudioClip>& c) { clip = c; });
    ASSERT_TRUE(FramesUntil([&] { return clip != nullptr; }));
    SceneStarted();
    EXPECT_EQ(manager->GetTotalPendingRemoteAssetsSize(), 0);
}

TEST_F(RemotePacksTest, ADownloadThatFailsHalfWayReportsFailureAndLeavesTheCacheUntouched) {
    BuildHost();
    LocalHttpServer server(host.Path());
    Start(server.Address());
    Listen();
    SceneStarted();
    // Kept to show that a failed download does not alter the measured sizes, so the same amount is
    // still pending for the retry.
    const auto sizes = manager->PendingRemoteAssetsSize();
    server.SetFault("/packs/knowledge.pack", Fault::CutHalfway);
    manager->DownloadAllRemoteAssets();
    ASSERT_TRUE(FramesUntil([&] { return !journal.downloads.empty(); }));
    Frame(3);
    EXPECT_EQ(journal.downloads, std::vector<bool>{false});
    // The kept handle is what makes the failure readable here; without it the progress would be
    // worked out from the pending sizes.
    EXPECT_FLOAT_EQ(manager->GetDownloadPercentComplete(), -1.0f);
    EXPECT_EQ(manager->PendingRemoteAssetsSize(), sizes);
    EXPECT_TRUE(Delivery().CachedPacks().empty());
    EXPECT_TRUE(manager->downloadAllRemoteAssetsHandler.IsValid()) << "the failed download's handle is kept";

    // Trying again replaces the failed handle and succeeds.
    server.SetFault("/packs/knowledge.pack", Fault::None);
    manager->DownloadAllRemoteAssets();
    // Asked before a frame has passed, so the new handle must be in place as soon as the request
    // returns.
    EXPECT_GE(manager->GetDownloadPercentComplete(), 0.0f) << "no longer failed once a new download runs";
    ASSERT_TRUE(FramesUntil([&] { return journal.downloads.size() == 2; }));
    EXPECT_TRUE(journal.downloads.back());
    // Two packs serve the three remote labels, because the geography labels share one.
    EXPECT_EQ(Delivery().CachedPacks().size(), 2u);
}

TEST_F(RemotePacksTest, ClearingTheCacheMeasuresAgainWithoutOverlappingChecks) {
    BuildHost();
    LocalHttpServer server(host.Path());
    Start(server.Address());
    Listen();
    SceneStarted();
    manager->DownloadAllRemoteAssets();
    ASSERT_TRUE(FramesUntil([&] { return !journal.downloads.empty(); }));
    // Starting from 0 makes the sizes at the end meaningful: they can be positive again only
    // through a new measurement.
    ASSERT_EQ(manager->GetTotalPendingRemoteAssetsSize(), 0);

    // A scene start's check is under way when the cache is cleared.
    const int checks = journal.sizeChecks;
    Signals::Get<GameSceneHasStarted>().Dispatch();
    // Waits until the check is really running, so that clearing the cache falls into the middle of
    // it.
    ASSERT_TRUE(FramesUntil([&] { return manager->IsCheckingDownloadSize(); }));
    manager->DeleteAssetCache();
    ASSERT_TRUE(FramesUntil([&] { return journal.sizeChecks > checks; }));
    // Thirty frames leave room for a second check to finish, which would raise the count by 2
    // instead of 1.
    Frame(30);
    EXPECT_EQ(journal.sizeChecks, checks + 1) << "the running check started over instead of a second one running beside it";
    EXPECT_TRUE(Delivery().CachedPacks().empty());
    EXPECT_EQ(Size("knowledgePlacesAssets"), PackSize("knowledge"));
    EXPECT_EQ(Size("geoPlacesAssets"), PackSize("geo"));
}

TEST_F(RemotePacksTest, SizesOfSingleKeysListsAndReferences) {
    BuildHost();
    LocalHttpServer server(host.Path());
    Start(server.Address());
    Listen();
    SceneStarted();
    // Building the table already starts the six requests, so they run side by side and the loop
    // only waits for each in turn. A packaged asset costs 0, an unknown key or an empty reference
    // gives -1, and a list may mix keys with labels and sums their packs.
    struct Row {
        const char* name;
        Future<std::int64_t> size;
        std::int64_t expect;
    } rows[] = {
        {"remote picture", manager->GetDownloadSizeAsync("knowplace_Panda_image"), PackSize("knowledge")},
        {"packaged clip", manager->GetDownloadSizeAsync("voice"), 0},
        {"unknown key", manager->GetDownloadSizeAsync("knowplace_Nobody_image"), -1},
        {"list over two packs", manager->GetDownloadSizeAsync(std::vector<std::string>{"knowplace_Panda_image", "geoPlacesAssets"}),
         PackSize("knowledge") + PackSize("geo")},
        {"reference", manager->GetDownloadSizeAsync(AssetReferenceAudioClip("geoplaces_Everest_NameCN")), PackSize("geo")},
        {"empty reference", manager->GetDownloadSizeAsync(AssetReferenceAudioClip()), -1},
    };
    for (Row& row : rows) {
        ASSERT_TRUE(FramesUntil([&] { return row.size.IsDone(); })) << row.name;
        EXPECT_EQ(row.size.Get(), row.expect) << row.name;
    }
}

TEST_F(RemotePacksTest, WithoutANetworkSizesStayUnmeasuredAndNothingDownloads) {
    BuildHost();
    // No content host answers at this address, so the catalogue check fails and the labels keep
    // their -1.
    Start("http://127.0.0.1:1");
    Listen();
    SceneStarted();
    EXPECT_EQ(journal.catalogueSignals, 1) << "a failed check still announces the catalogue";
    EXPECT_EQ(manager->GetTotalPendingRemoteAssetsSize(), -1);
    // With a total of -1 the request starts nothing, which leaves the progress at 0 and not at the
    // -1 of a failed download.
    manager->DownloadAllRemoteAssets();
    EXPECT_FALSE(manager->downloadAllRemoteAssetsHandler.IsValid());
    EXPECT_FLOAT_EQ(manager->GetDownloadPercentComplete(), 0.0f);
}
