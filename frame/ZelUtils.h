#pragma once
// Static helpers of the app: fixed capability answers, geometry, week numbers, text
// clean-up, MD5 texts, file checks and the app-wide "now" of the server clock.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/platform/ARSession.h"

namespace zel::engine {
class GameObject;
}

#include "frame/ZelDateTime.h"

namespace zel {

// The week rule of a culture: weeks start on firstDayOfWeek and week 1 is the week holding
// 1 January.
struct ZelWeekCulture {
    std::chrono::weekday firstDayOfWeek = std::chrono::Sunday;
};

class ZelUtils {
public:
    static bool HasA8Processor() { return true; }
    static bool IsARSupported() { return false; }
    static bool IsPostProcessEnabled() { return false; }
    static bool IsFXAAEnabled() { return true; }
    static bool ShouldAlwaysUseHighResCountryFrontier() { return false; }
    static bool HasAppleSignCapability() { return false; }
    // Asks the native side each time (false off Android); a native failure reaches the caller.
    static bool IsPad();
    // True only inside the engine's editor.
    static bool IsWin10OrEditor();
    // Whether the pointer is over the UI (a screen, window or button takes it first).
    static bool IsPointerOverUI();
    // A UI ray cast at the screen point: with searchAll, whether any element hit is the object;
    // without, whether the topmost one is. No UI or no hit gives false.
    static bool IsPointerOverSceneObject(const zel::engine::GameObject* object, glm::vec2 screenPosition, bool searchAll);
    // An AR-framework state value kept for the app; nothing reads or writes it yet.
    static zel::engine::ARSessionState arSupportState() { return arSupportState_; }
    static void setArSupportState(zel::engine::ARSessionState state) { arSupportState_ = state; }

    // The app-wide now: the server clock's UTC+8 time (device UTC + 8 hours while no clock runs).
    static ZelDateTime GetTimeNowUtc8();

    // The angle in degrees from v1 to v2 about the normal, with its sign:
    // atan2(normal . (v1 x v2), v1 . v2).
    static float AngleSigned(glm::vec3 v1, glm::vec3 v2, glm::vec3 normal);
    static float findQuadraticEquationSmallerSolution(float a, float b, float c);
    // The screen's diagonal from its pixel size and dots per inch.
    static float DeviceDiagonalSizeInInches();

    // The week of the year; without a culture the zh-Hans rule (Sunday to Saturday, week 1
    // holds 1 January), so weeks run 1..53, or 54 in a leap year starting on a Saturday.
    static int GetWeekOfYear(ZelDateTime time, const ZelWeekCulture* culture = nullptr);

    // Every space becomes a no-break space, so text fields never break a line there.
    static std::string ProcessStringToShowInTextField(std::string_view text);
    // Removes each "(...-...)" span (greedy, within a line), such as a year range.
    static std::string RemoveBracketWithYear(std::string_view text);
    // Removes each "(...)" span (greedy, within a line).
    static std::string RemoveBracketText(std::string_view text);

    // MD5 of the text's UTF-8 bytes as 32 lower-case hexadecimal digits; a missing text is empty.
    static std::string GetMd5Hash(std::string_view text);
    // Longer than 8 bytes, starting FF D8 FF and ending FF D9; any read error gives false.
    static bool IsValidJpegImageFile(const std::filesystem::path& path);
    static bool ByteArrayStartsWith(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

    // A text resource: the file of that path under the resources folder with the ".txt" ending,
    // without a leading byte-order mark; none (and a warning naming it) when it cannot be read.
    static std::optional<std::string> LoadTextResource(const std::string& path);
    // The packaged texts "Documents/privacy" and "Documents/agreement" (text resources, read
    // anew each time); empty when missing.
    static std::string GetPrivacyMessage();
    static std::string GetAgreementMessage();

    // "Assets/AssetBundles" joined with the running platform's bundle name; none on a platform
    // without bundles (desktop, editor).
    static std::optional<std::string> GetAssetBundleDirectory();
    static std::optional<std::string> GetBundlePath(const std::string& relativePath);
    // The bundle directory joined with the platform name, followed by ".manifest".
    static std::optional<std::string> GetAssetBundleManifestFilePath();

private:
    static inline zel::engine::ARSessionState arSupportState_ = zel::engine::ARSessionState::None;
};

}  // namespace zel
