// The head image loader: the default picture of a guest or a platform, a download into the head
// image folder (once; later requests read the saved file), the fallback for a broken file, and the
// refusal of addresses that are not http(s) and of pictures over 2 MiB.

#include "engagement/ZelLogInUserHeadImageLoader.h"

#include "content/ZelStreamingAssetManager.h"
#include "engagement/tests/EngagementFixture.h"
#include "engine/assets/Sprite.h"
#include "engine/testing/LocalHttpServer.h"
#include "engine/ui/RectTransform.h"
#include "frame/ZelConstants.h"

using namespace zel;
using namespace zel::engine;
using namespace zel::engagementtest;

namespace {

// Holds the loader and one head image slot, made of a default Image and a RawImage for the loaded
// picture under a common root. Tests hand both to the loader and judge the outcome by which of the
// two is active.
class HeadImageTest : public EngagementTest {
protected:
    void SetUp() override {
        EngagementTest::SetUp();
        Create("StreamingAssetManager")->AddComponent<ZelStreamingAssetManager>();
        loader = Create("HeadImageLoader")->AddComponent<ZelLogInUserHeadImageLoader>();
        GameObject* root = Create("HeadImage");
        root->AddComponent<ui::RectTransform>()->SetSizeDelta({120, 120});
        defaultImage = Create("Default", &root->GetTransform())->AddComponent<ui::Image>();
        realImage = Create("Real", &root->GetTransform())->AddComponent<ui::RawImage>();
        setting = std::make_shared<ZelLogInUserHeadImageSetting>();
        // Each setting gets a Sprite object of its own, so comparing pointers tells which default
        // was chosen.
        for (auto* sprite : {&setting->defaultHeadSprite, &setting->appleUserHeadSprite, &setting->huaweiUserDefaultHeadSprite})
            *sprite = std::make_shared<Sprite>();
        Step(1);
    }
    // Requests made here share the fixture's one slot, so a later request draws over the result of
    // an earlier one. Platform 1 is the WeChat row of the table below.
    ZelLogInUserHeadImageLoader::LoadHeadImageParameters Params(std::string userId, std::string url, int platform = 1) {
        return {std::move(userId), std::move(url), platform, defaultImage, realImage, setting};
    }
    bool ShowsDefault() const { return defaultImage->GetGameObject().IsActiveSelf() && !realImage->GetGameObject().IsActiveSelf(); }
    // Being active is not enough, because the raw image is already active but transparent during a
    // download. A texture and the white colour mark the end of loading.
    bool ShowsPicture() const {
        return realImage->GetGameObject().IsActiveSelf() && realImage->GetTexture() && realImage->GetColor() == ZelConstants::kUI_WhiteColor;
    }
    ZelLogInUserHeadImageLoader* loader = nullptr;
    ui::Image* defaultImage = nullptr;
    ui::RawImage* realImage = nullptr;
    std::shared_ptr<ZelLogInUserHeadImageSetting> setting;
};

}  // namespace

TEST_F(HeadImageTest, DefaultPicturesFollowTheUserAndThePlatform) {
    struct Row {
        const char* name;
        std::string userId;
        int platform;
        // A pointer to a member lets a row name the setting it expects; it is resolved against the
        // fixture's setting in the loop.
        std::shared_ptr<Sprite> ZelLogInUserHeadImageSetting::*expected;
    } rows[] = {
        {"a guest", "", 2, &ZelLogInUserHeadImageSetting::defaultHeadSprite},
        {"an Apple user without a picture", "42", 2, &ZelLogInUserHeadImageSetting::appleUserHeadSprite},
        {"a Huawei user without a picture", "42", 3, &ZelLogInUserHeadImageSetting::huaweiUserDefaultHeadSprite},
        {"a WeChat user without a picture", "42", 1, &ZelLogInUserHeadImageSetting::defaultHeadSprite},
    };
    for (const auto& row : rows) {
        auto p = Params(row.userId, "", row.platform);
        // The request goes through the signal here, while the other tests call the loader
        // directly, so this also covers the loader's subscription.
        Signals::Get<TryLoadHeadImageSignal>().Dispatch(p);
        EXPECT_EQ(defaultImage->GetSprite(), (*setting).*row.expected) << row.name;
        EXPECT_TRUE(ShowsDefault()) << row.name;
    }
}

TEST_F(HeadImageTest, APictureIsDownloadedOnceAndReadFromTheDeviceAfterwards) {
    const std::string url = service->Address() + "/headimgs/wxtest.jpg";
    auto p = Params("100001", url);
    loader->TryLoadRealHeadImage(p);
    EXPECT_TRUE(realImage->GetGameObject().IsActiveSelf());
    EXPECT_EQ(realImage->GetColor(), ZelConstants::kUI_TransparentColor) << "transparent while it loads";
    ASSERT_TRUE(Wait([&] { return ShowsPicture(); }));
    EXPECT_TRUE(ZelAccountManager::HasSavedProfileImage("100001", url));
    EXPECT_EQ(ServiceCount("/headimgs/wxtest.jpg"), 1);

    // Without clearing the texture the wait below would succeed at once on the first picture and
    // prove nothing about the second load.
    realImage->SetTexture(nullptr);
    loader->TryLoadRealHeadImage(p);
    ASSERT_TRUE(Wait([&] { return ShowsPicture(); }));
    EXPECT_EQ(ServiceCount("/headimgs/wxtest.jpg"), 1) << "the saved picture serves";
}

// A saved file that is no JPEG (cut short, empty) falls back to the default and stays on disk.
TEST_F(HeadImageTest, ABrokenSavedPictureFallsBackToTheDefault) {
    const std::string url = "https://img.example.com/u.jpg";
    const std::string file = ZelAccountManager::GetSavedProfileImageFullPath("42", url);
    // The second sample starts like a JPEG but ends after nine bytes. Its length is given
    // explicitly because the fourth byte is zero, and a plain literal would stop there with three
    // bytes.
    for (std::string bytes : {std::string(), std::string("\xFF\xD8\xFF\x00\x01\x02\x03\x04\x05", 9)}) {
        // The folder for saved pictures may not exist yet; on the second pass it does, which this
        // call accepts.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path());
        engine::files::WriteAtomic(file, bytes);
        auto p = Params("42", url);
        loader->TryLoadRealHeadImage(p);
        // There is no wait here: the fallback has to be in place when the call returns.
        EXPECT_TRUE(ShowsDefault()) << bytes.size();
        EXPECT_TRUE(std::filesystem::exists(file));
    }
}

TEST_F(HeadImageTest, OnlyHttpAddressesAndPicturesUpTo2MiBAreFetched) {
    // These are two other schemes, a bare path, an http address without a host and a script
    // address.
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/a.jpg", "/etc/hosts", "http:///x.jpg", "javascript:1"}) {
        auto p = Params("42", url);
        loader->TryLoadRealHeadImage(p);
        EXPECT_TRUE(ShowsDefault()) << url;
        EXPECT_FALSE(ZelAccountManager::HasSavedProfileImage("42", url)) << url;
    }
    // The address is the one that downloads well in the test above, which leaves the user id as
    // the reason for the default picture.
    auto unfit = Params("../42", service->Address() + "/headimgs/wxtest.jpg");
    loader->TryLoadRealHeadImage(unfit);
    EXPECT_TRUE(ShowsDefault()) << "an unfit user id names no file";

    engine::testing::LocalHttpServer big;
    big.Get("/big.jpg", [](const auto&) {
        // The body carries the JPEG start and end markers, so its size is what matters: 3 MiB plus
        // 2 bytes, 3145730 in all, against a limit of 2097152.
        std::string body = "\xFF\xD8\xFF";
        body.resize(3 * 1024 * 1024, 'x');
        body += "\xFF\xD9";
        return engine::testing::HttpAnswer::Text(body, "image/jpeg");
    });
    auto p = Params("42", big.Url("/big.jpg"));
    loader->TryLoadRealHeadImage(p);
    // Seeing the request arrive first rules out that the file is missing merely because nothing
    // was asked for.
    ASSERT_TRUE(Wait([&] { return big.Requests("/big.jpg") == 1; }));
    // The transfer ends (refused past 2 MiB) a little after the request arrived.
    Wait([&] { return false; }, std::chrono::milliseconds(500));
    EXPECT_FALSE(ZelAccountManager::HasSavedProfileImage("42", big.Url("/big.jpg")));
    EXPECT_FALSE(ShowsPicture()) << "a failed download leaves the slot empty";
}
