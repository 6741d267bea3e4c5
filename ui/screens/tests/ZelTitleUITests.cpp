// The title scene's device roots and the boat bar that shows the globe scene's load.

#include <gtest/gtest.h>

#include <vector>

#include "engine/testing/HeadlessEngine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelSignals.h"
#include "ui/widgets/ZelProgressBarWithBoat.h"
#include "ui/screens/ZelTitleUIController.h"

using namespace zel;
using namespace zel::engine;

namespace {

// Builds small title scenes and progress bars by hand, and reads a bar through its fill amount,
// its boat's horizontal position and whether the boat is active.
class TitleUITest : public zel::engine::testing::EngineTest {
protected:
    void TearDown() override {
        // The device kind is a static flag that outlives the test, so it is put back to phone for
        // whatever runs next.
        ZelDeviceManager::IsPad = false;
        EngineTest::TearDown();
    }
    // A bar 600 units wide with its fill and boat, as the bar's template builds it.
    ZelProgressBarWithBoat* MakeBar(GameObject* parent = nullptr, float minProgressDisplay = 0.05f) {
        GameObject* bar = Create("ProgressBar", parent ? &parent->GetTransform() : nullptr);
        auto* rect = bar->AddComponent<ui::RectTransform>();
        // The width of 600 is the scale for the boat: a fill of 0.25 must put it at x = 150.
        rect->SetSizeDelta({600, 28});
        GameObject* fill = Create("Fill", &bar->GetTransform());
        fill->AddComponent<ui::RectTransform>()->Stretch();
        auto* fillImage = fill->AddComponent<ui::Image>();
        fillImage->SetType(ui::Image::Type::Filled);
        GameObject* boat = Create("Boat", &bar->GetTransform());
        auto* boatRect = boat->AddComponent<ui::RectTransform>();
        // Anchored to the middle of the left edge, so the anchored x is the distance from the
        // bar's start.
        boatRect->SetAnchors({0, 0.5f}, {0, 0.5f});
        boatRect->SetAnchoredPosition({0, 6});
        auto* boatImage = boat->AddComponent<ui::Image>();
        // The values are set in the callback because the bar shows its minimum as soon as it is
        // made; the first test reads 0.05 without stepping a frame.
        return bar->AddComponentWith<ZelProgressBarWithBoat>([&](ZelProgressBarWithBoat& b) {
            b.minProgressDisplay = minProgressDisplay;
            b.filledImage = fillImage;
            b.boatImage = boatImage;
            b.rootRT = rect;
        });
    }
    static float BoatX(ZelProgressBarWithBoat& bar) { return bar.boatImage->GetRectTransform()->AnchoredPosition().x; }
    static float Fill(ZelProgressBarWithBoat& bar) { return bar.filledImage->FillAmount(); }
    static bool BoatShown(ZelProgressBarWithBoat& bar) { return bar.boatImage->GetGameObject().IsActiveSelf(); }
};

TEST_F(TitleUITest, TheBarStartsAtItsMinimumAndIgnoresProgressNotAboveIt) {
    ZelProgressBarWithBoat& bar = *MakeBar();
    EXPECT_FLOAT_EQ(Fill(bar), 0.05f) << "made showing its minimum";
    EXPECT_TRUE(BoatShown(bar));

    // The rows run in order on one bar, so each starts from the fill the last one left. Forcing
    // 0.03 after 0.25 shows that the bar may move backwards and below its minimum, and 1.2 is cut
    // to 1, which puts the boat at 600.
    const struct {
        const char* what;
        float progress;
        bool ignoreMin;
        float fill;
    } rows[] = {
        {"below the minimum", 0.03f, false, 0.05f}, {"at the minimum", 0.05f, false, 0.05f}, {"a quarter", 0.25f, false, 0.25f},
        {"below the minimum, forced", 0.03f, true, 0.03f}, {"past the end", 1.2f, false, 1.0f},
    };
    for (const auto& row : rows) {
        bar.SetProgress(row.progress, row.ignoreMin);
        EXPECT_FLOAT_EQ(Fill(bar), row.fill) << row.what;
        EXPECT_FLOAT_EQ(BoatX(bar), row.fill * 600) << row.what;
        EXPECT_FLOAT_EQ(bar.boatImage->GetRectTransform()->AnchoredPosition().y, 6) << "the boat keeps its height";
    }
}

// With a minimum of 0 the boat starts hidden. Forcing a progress of 0 must not reveal it; the
// first value above 0 does.
TEST_F(TitleUITest, WithoutAMinimumTheBoatWaitsForTheFirstProgress) {
    ZelProgressBarWithBoat& bar = *MakeBar(nullptr, 0.0f);
    EXPECT_FALSE(BoatShown(bar));
    bar.SetProgress(0.0f, true);
    EXPECT_FALSE(BoatShown(bar)) << "no boat for nothing loaded";
    bar.SetProgress(0.1f, false);
    EXPECT_TRUE(BoatShown(bar));
}

TEST_F(TitleUITest, OnlyTheRootOfTheDeviceKindStartsTheLoad) {
    struct Indicator {
        std::vector<bool> shows;
        void On(bool blockInput) { shows.push_back(blockInput); }
    } indicator;
    // The listener is a local object registered by address, so it must be removed before the test
    // returns.
    Signals::Get<ShowLoadingIndicatorSignal>().AddListener(&indicator, &Indicator::On);
    for (const bool pad : {true, false}) {
        indicator.shows.clear();
        ZelDeviceManager::IsPad = pad;
        GameObject* ui = Create("TitleUI");
        GameObject* phone = Create("PhoneUIRoot", &ui->GetTransform());
        GameObject* padRoot = Create("PadUIRoot", &ui->GetTransform());
        // Both roots get a complete window. If the inactive one also started loading, the
        // indicator would be asked for twice.
        for (GameObject* root : {phone, padRoot}) {
            GameObject* window = Create("TitleHomeWindow", &root->GetTransform());
            window->AddComponent<ZelTitleHomeWindowController>()->progressBar = MakeBar(window);
        }
        ui->AddComponentWith<ZelTitleUIController>([&](ZelTitleUIController& c) {
            c.phoneUIRoot = phone;
            c.padUIRoot = padRoot;
        });
        Step();
        EXPECT_EQ(phone->IsActiveSelf(), !pad);
        EXPECT_EQ(padRoot->IsActiveSelf(), pad);
        // Comparing the whole vector checks the number of requests as well as the flag: exactly
        // one, with input not blocked.
        EXPECT_EQ(indicator.shows, std::vector<bool>{false}) << "one window, input left on; pad " << pad;
        Objects::Destroy(ui);
        // Lets the destruction take effect before the next round builds its own title UI.
        Step();
    }
    Signals::Get<ShowLoadingIndicatorSignal>().RemoveListener(&indicator, &Indicator::On);
}

}  // namespace
