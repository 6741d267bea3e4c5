// What the lower folders need of the higher ones, as the app provides it at start.

#include <gtest/gtest.h>

#include "app/tests/AppFixture.h"
#include "content/ZelContentServices.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Log.h"
#include "globe/ZelEarthGeoManager.h"
#include "ui/screens/ZelMainSettingsWindowController.h"

namespace zel {
namespace {

class AppServices : public testing::AppFixture {
protected:
    void TearDown() override { StopApp(); }
};

// Every member the app fills is set; the ones whose parts are not made yet are each named once.
TEST_F(AppServices, StartingNamesEachServiceTheAppCannotFillOnce) {
    engine::LogCapture log;
    StartApp();
    const std::vector<std::string> unset = {
        "services of ZelMainUIController: 'navigateToGeoPlaceDetails' is not set",
        "services of ZelMainHomeTopBarPanelController: 'doableTaskCount' is not set",
    };
    for (const std::string& line : unset) EXPECT_EQ(log.Count(engine::LogLevel::Warning, line), 1) << line;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "is not set; it does without"), static_cast<int>(unset.size()));
    EXPECT_TRUE(ZelContentServices::Get().spherePointFromLatLon);
    EXPECT_TRUE(engine::Services::Get<ZelMainSettingsWindowServices>().isWechatAvailable) << "the help page's web page button asks WeChat";
}

// The content records reach the globe's geometry through the earth geo manager of the running scene.
TEST_F(AppServices, ACountryRecordFindsItsGeometryOnTheGlobe) {
    StartApp();
    ASSERT_TRUE(StartGlobeScene());
    ZelEarthGeoManager* globe = ZelEarthGeoManager::Instance;
    ASSERT_TRUE(globe);
    const auto& services = ZelContentServices::Get();
    EXPECT_EQ(services.countryGeoByName("China"), globe->GetCountryGeo("China"));
    EXPECT_NE(services.countryGeoByName("China"), nullptr);
    EXPECT_EQ(services.collectedCountryGeoNames().size(), globe->CollectedCountryGeoData().size());
    ZelCountryPlaceData* china = ZelPersistentDataManager::Instance ? ZelPersistentDataManager::Instance->GetCountryByChineseName("中国") : nullptr;
    ASSERT_TRUE(china);
    EXPECT_EQ(china->CountryGeo(), globe->GetCountryGeo("China"));
}

}  // namespace
}  // namespace zel
