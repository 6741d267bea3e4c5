/*
 * Checks the choice between opening an item and offering a download, first as a plain function of
 * the pending bytes and then through the running gate. The fixture listens to the two window
 * signals and records them in a journal, so no window is needed. A test builds the content host,
 * starts the asset manager against an address, dispatches the game start and then asks the gate
 * for a key. The outcome shows either as the open callback or as a new dialog in the journal.
 */
#include "content/ZelDownloadGate.h"

#include "content/tests/AddressableFixture.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"

using namespace zel;
using namespace zel::engine;
using zel::engine::testing::LocalHttpServer;
using zel::engine::testing::MakePng;
using zel::testing::AddressableTest;
using Decision = ZelDownloadGate::Decision;

namespace {

struct Journal {
    // The dialogs are stored as copies, so they can be looked at after the signal has returned.
    std::vector<ZelOverlayMessageWindowProperties> dialogs;
    int downloadWindows = 0;
    void OnDialog(ZelOverlayMessageWindowProperties& p) { dialogs.push_back(p); }
    void OnDownload() { ++downloadWindows; }
};

class DownloadGateTest : public AddressableTest {
protected:
    void SetUp() override {
        AddressableTest::SetUp();
        // The listeners are registered once the base fixture is set up and removed before it is
        // torn down, in reverse order.
        Signals::Get<ShowOverlayMessageWindowSignal>().AddListener(&journal, &Journal::OnDialog);
        Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().AddListener(&journal, &Journal::OnDownload);
    }
    void TearDown() override {
        // The signals outlive the fixture. A listener left behind would point to a destroyed
        // journal when the next test dispatches.
        Signals::Get<ShowOverlayMessageWindowSignal>().RemoveListener(&journal, &Journal::OnDialog);
        Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().RemoveListener(&journal, &Journal::OnDownload);
        AddressableTest::TearDown();
    }
    // The knowledge pack on the content host, with one place picture in it.
    void BuildHost() {
        ContentHostBuilder b;
        b.AddPack("knowledge", {"knowledgePlacesAssets"}).Add({"knowplace_Panda_image", "sprite", "p.png", {}, {}}, MakePng(8, 8, Color(1, 1, 0, 1)));
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(b.WriteTo(host.Path(), &error)) << error;
    }
    // Runs the gate for a key and steps until it decided; whether the item opened.
    bool Gate(const std::string& key) {
        bool opened = false;
        bool decided = false;
        // The wait below looks for a dialog beyond this number. After one offer the journal
        // already holds 1, so a later call has to see 2 before it counts as an offer.
        const std::size_t dialogsBefore = journal.dialogs.size();
        // The callback writes to the locals of this method, so it has to run before Gate returns;
        // the stepping below gives it the frames to do so.
        ZelDownloadGate::OpenOrOfferDownload(key, {"下个地点需要下载知识包才可以查看", "确定"}, [&] { opened = decided = true; });
        // EXPECT is used because ASSERT cannot stand in a function that returns a value. A failure
        // here means that neither outcome came in time.
        EXPECT_TRUE(FramesUntil([&] { return decided || journal.dialogs.size() > dialogsBefore; })) << key;
        return opened;
    }
    Journal journal;
};

}  // namespace

TEST(ZelDownloadGate, OnlyBytesKnownToBePendingOfferTheDownload) {
    EXPECT_EQ(ZelDownloadGate::Decide(0), Decision::Open);
    // Only a positive size leads to an offer, so -1 for "unknown" falls on the same side as 0.
    EXPECT_EQ(ZelDownloadGate::Decide(-1), Decision::Open) << "a failed query opens as if the content were here";
    EXPECT_EQ(ZelDownloadGate::Decide(1), Decision::OfferDownload);
    EXPECT_EQ(ZelDownloadGate::Decide(12 * 1024 * 1024), Decision::OfferDownload);

    const std::map<std::string, std::int64_t> pending = {{"historicalPlacesAssets", 12 * 1024 * 1024}, {"geoPlacesAssets", -1}, {"dinosaurPlacesAssets", 0}};
    EXPECT_EQ(ZelDownloadGate::DecideForLabel(pending, "historicalPlacesAssets"), Decision::OfferDownload);
    EXPECT_EQ(ZelDownloadGate::DecideForLabel(pending, "geoPlacesAssets"), Decision::Open) << "not measured yet";
    EXPECT_EQ(ZelDownloadGate::DecideForLabel(pending, "dinosaurPlacesAssets"), Decision::Open);
    EXPECT_EQ(ZelDownloadGate::DecideForLabel(pending, "primordialMapEventAssets"), Decision::Open) << "no entry";
}

TEST_F(DownloadGateTest, APackOnTheContentHostOffersItsDownloadAndTheOthersOpen) {
    BuildHost();
    LocalHttpServer server(host.Path());
    Start(server.Address());
    Signals::Get<GameSceneHasStarted>().Dispatch();
    // Waits until pending bytes are known; an unknown size would open the item and miss the case
    // under test.
    ASSERT_TRUE(FramesUntil([&] { return manager->GetTotalPendingRemoteAssetsSize() > 0; }));

    EXPECT_FALSE(Gate("knowplace_Panda_image")) << "its pack is still on the host";
    ASSERT_EQ(journal.dialogs.size(), 1u);
    // This refers into the journal's vector and is valid only until another dialog is recorded.
    const ZelOverlayMessageWindowProperties& dialog = journal.dialogs[0];
    EXPECT_EQ(dialog.message, "下个地点需要下载知识包才可以查看");
    EXPECT_EQ(dialog.style, ZelOverlayMessageWindowProperties::OneButton);
    EXPECT_EQ(dialog.leftButtonText, "确定");
    EXPECT_TRUE(dialog.bLeftCloseSelfThenOpen) << "the dialog goes when the download window opens";
    ASSERT_TRUE(dialog.leftButtonAction);
    // Pressing the button is what asks for the download window; showing the dialog alone does not.
    dialog.leftButtonAction();
    EXPECT_EQ(journal.downloadWindows, 1);

    EXPECT_TRUE(Gate("pic_a")) << "packaged content opens";
    EXPECT_TRUE(Gate("knowplace_Nobody_image")) << "a key no catalogue knows (-1) opens";
    // Still the one dialog from the first key: the two items that opened raised none.
    EXPECT_EQ(journal.dialogs.size(), 1u);
}

TEST_F(DownloadGateTest, WithoutTheContentHostTheSizeIsUnknownAndTheItemOpens) {
    BuildHost();
    // No server is started for this loopback address, so the size query cannot succeed.
    Start("http://127.0.0.1:1");
    Signals::Get<GameSceneHasStarted>().Dispatch();
    Frame(5);
    EXPECT_TRUE(Gate("knowplace_Panda_image"));
    EXPECT_TRUE(journal.dialogs.empty());
}

TEST_F(DownloadGateTest, WithoutAnAssetManagerNothingCanBePending) {
    bool opened = false;
    ZelDownloadGate::OpenOrOfferDownload("knowplace_Panda_image", {"需要下载知识包才可以查看"}, [&] { opened = true; });
    // Start was not called, so there is no manager to ask. One frame is enough for the callback to
    // have run.
    Frame();
    EXPECT_TRUE(opened);
}
