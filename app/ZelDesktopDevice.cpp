/*
 * Fills one settings struct from the app's settings and returns it by value; the engine is not
 * read here, only captured for later clock queries.
 */
#include "app/ZelDesktopDevice.h"

#include "engine/core/Engine.h"
#include "engine/core/Settings.h"

namespace zel::app {

engine::DesktopNativeSettings DesktopDeviceSettings(const engine::Settings& settings, engine::Engine& engine,
                                                    const std::filesystem::path& dataPath) {
    engine::DesktopNativeSettings native;
    // Assigned only when the key exists, so an explicit false stays distinct from an absent key,
    // which leaves the field's initial state.
    if (settings.Has("isPad")) native.isTablet = settings.GetBool("isPad", false);
    native.messageReceiverObject = "SocialMediaManagerGO";
    // Holds the engine by reference and reads its clock at each call, so the engine must outlive
    // every copy of this callback.
    native.utcNow = [&engine] { return engine.GetClock().UtcNow(); };
    native.dataPath = dataPath;
    native.wechatInstalled = settings.GetBool("wechatInstalled", false);
    native.wechatShareSucceeds = settings.GetBool("wechatShareSucceeds", true);
    // The field's own initial value is the fallback, so a missing key changes nothing.
    native.wechatOpenId = settings.GetOr("wechatTestOpenId", native.wechatOpenId);
    native.wechatUnionId = settings.GetOr("wechatTestUnionId", native.wechatUnionId);
    native.wechatAccessToken = settings.GetOr("wechatTestAccessToken", "");
    native.wechatNickname = settings.GetOr("wechatTestNickname", native.wechatNickname);
    // The stand-in web service serves the test identity's picture.
    native.wechatHeadImageUrl = settings.GetOr("wechatTestHeadImageUrl", "");
    if (native.wechatHeadImageUrl.empty()) {
        // Reached only without an explicit picture address. A server of "host//" gives
        // "host/headimgs/wxtest.jpg"; an empty or all-slash one leaves the address empty.
        std::string server = settings.GetOr("server", "");
        while (!server.empty() && server.back() == '/') server.pop_back();
        if (!server.empty()) native.wechatHeadImageUrl = server + "/headimgs/wxtest.jpg";
    }
    native.notificationsAuthorised = settings.GetBool("notificationsAuthorised", true);
    return native;
}

}  // namespace zel::app
