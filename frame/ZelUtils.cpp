/*
 * Answers small questions for the rest of the app about time, bundles, pointer hits, geometry,
 * text and files. The helpers are mostly independent, with a few shared steps: bundle paths build
 * on one directory lookup, the privacy and agreement texts go through the text loader, and both
 * bracket removers use one line scanner. Failed lookups give an empty optional, an empty text or
 * false, while the tablet query lets a native failure through.
 */
#include "frame/ZelUtils.h"

#include "engine/ui/UISystem.h"

#include "engine/core/Input.h"

#include <openssl/evp.h>

#include <array>
#include <cmath>
#include <fstream>

#include <glm/geometric.hpp>

#include "engine/core/Application.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "frame/ZelConstants.h"
#include "frame/ZelGameInstance.h"
#include "frame/ZelTimeUtil.h"
#include "frame/ZelUtilityPlugin.h"

namespace zel {

namespace {

constexpr std::array<std::uint8_t, 3> kJpegStart = {0xFF, 0xD8, 0xFF};
constexpr std::array<std::uint8_t, 2> kJpegEnd = {0xFF, 0xD9};

// Removes, line by line, the span from the first "(" to the last ")" of the line when the
// span holds a hyphen or no hyphen is asked for: what a greedy "(.*)" or "(.*-.*)" match removes.
std::string RemoveBracketSpans(std::string_view text, bool needHyphen) {
    std::string out;
    out.reserve(text.size());
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        std::size_t lineEnd = text.find('\n', lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        std::string_view line = text.substr(lineStart, lineEnd - lineStart);
        std::size_t open = line.find('(');
        std::size_t close = line.rfind(')');
        // First "(" to last ")" is one span, so "A (x) B (y) C" loses everything from index 2 to
        // 10, including the B. A line whose last ")" comes before its first "(" stays whole.
        bool match = open != std::string_view::npos && close != std::string_view::npos && close > open;
        if (match && needHyphen) {
            // One hyphen anywhere inside the span is enough: "Tang (618-907)" becomes "Tang ",
            // with its space kept, while "Tang (dynasty)" is untouched. Only the ASCII hyphen
            // counts.
            std::size_t hyphen = line.find('-', open + 1);
            match = hyphen != std::string_view::npos && hyphen < close;
        }
        if (match) {
            out.append(line.substr(0, open));
            out.append(line.substr(close + 1));
        } else {
            out.append(line);
        }
        // The last line has no newline to restore. A text that ends in a newline gets one more,
        // empty, pass and so keeps that newline.
        if (lineEnd == text.size()) break;
        out.push_back('\n');
        lineStart = lineEnd + 1;
    }
    return out;
}

}  // namespace

ZelDateTime ZelUtils::GetTimeNowUtc8() {
    if (ZelGameInstance::Instance && ZelGameInstance::Instance->timeUtilComponent) {
        return ZelGameInstance::Instance->timeUtilComponent->GetTimeNowUtc8();
    }
    // No server clock yet (before the game instance exists): the device clock alone.
    return ToZelDateTime(engine::Time::UtcNow()) + std::chrono::hours(8);
}

bool ZelUtils::IsPad() { return ZelUtilityPlugin::IsAndroidPad(); }

bool ZelUtils::IsWin10OrEditor() { return engine::Application::IsEditor(); }

std::optional<std::string> ZelUtils::LoadTextResource(const std::string& path) {
    std::filesystem::path file = engine::Application::ResourcesPath() / (path + ".txt");
    std::optional<std::string> text = engine::files::ReadAll(file);
    if (!text) {
        engine::Log::Warning("text resource '" + path + "' not found at " + file.string());
        return std::nullopt;
    }
    // A leading byte-order mark is not part of the text.
    if (text->starts_with("\xEF\xBB\xBF")) text->erase(0, 3);
    return text;
}

std::string ZelUtils::GetPrivacyMessage() { return LoadTextResource("Documents/privacy").value_or(""); }

std::string ZelUtils::GetAgreementMessage() { return LoadTextResource("Documents/agreement").value_or(""); }

std::optional<std::string> ZelUtils::GetAssetBundleDirectory() {
    std::optional<std::string> platform = ZelConstants::GetPlatformName();
    if (!platform) return std::nullopt;
    return (std::filesystem::path(ZelConstants::AssetBundlesOutputPath) / *platform).string();
}

std::optional<std::string> ZelUtils::GetBundlePath(const std::string& relativePath) {
    std::optional<std::string> directory = GetAssetBundleDirectory();
    if (!directory) return std::nullopt;
    // The path operator drops the directory when its right side is absolute, so relativePath must
    // really be relative.
    return (std::filesystem::path(*directory) / relativePath).string();
}

std::optional<std::string> ZelUtils::GetAssetBundleManifestFilePath() {
    std::optional<std::string> directory = GetAssetBundleDirectory();
    if (!directory) return std::nullopt;
    // The platform name can be read without a test here, because a directory exists only when
    // there is a name. For a name X the path ends in X/X.manifest.
    return (std::filesystem::path(*directory) / *ZelConstants::GetPlatformName()).string() + ".manifest";
}

bool ZelUtils::IsPointerOverUI() { return engine::Input::IsPointerOverUi(); }

bool ZelUtils::IsPointerOverSceneObject(const engine::GameObject* object, glm::vec2 screenPosition, bool searchAll) {
    engine::ui::UISystem* ui = engine::ui::UISystem::Find();
    if (!ui || !object) return false;
    // Kept between calls: a tap test allocates nothing once warmed up.
    static std::vector<engine::ui::RaycastHit> hits;
    ui->RaycastAll(screenPosition, hits);
    if (hits.empty()) return false;
    // Relies on the ray cast listing the topmost element first.
    if (!searchAll) return hits.front().gameObject == object;
    for (const auto& hit : hits)
        if (hit.gameObject == object) return true;
    return false;
}

float ZelUtils::AngleSigned(glm::vec3 v1, glm::vec3 v2, glm::vec3 normal) {
    // The factor is 180 / pi. From (1,0,0) to (0,1,0) about (0,0,1) this is atan2(1, 0), or 90
    // degrees; swapping the vectors gives -90. The normal should have unit length, since its
    // length scales only the first argument and would bend the angle.
    return std::atan2(glm::dot(normal, glm::cross(v1, v2)), glm::dot(v1, v2)) * 57.29578f;
}

float ZelUtils::findQuadraticEquationSmallerSolution(float a, float b, float c) {
    // Gives the smaller root for a positive a: with 1, -3, 2 the square root is 1 and the result
    // (3 - 1) / 2 = 1, the other root being 2. Without real roots the result is NaN.
    return (-b - std::sqrt(b * b - 4.0f * a * c)) / (2.0f * a);
}

float ZelUtils::DeviceDiagonalSizeInInches() {
    float dpi = engine::Screen::Dpi();
    float w = static_cast<float>(engine::Screen::Width()) / dpi;
    float h = static_cast<float>(engine::Screen::Height()) / dpi;
    // Pixels divided by dots per inch are inches: 1200 x 1600 at 200 gives 6 and 8, so a diagonal
    // of 10.
    return std::sqrt(w * w + h * h);
}

int ZelUtils::GetWeekOfYear(ZelDateTime time, const ZelWeekCulture* culture) {
    using namespace std::chrono;
    sys_days day = floor<days>(time);
    year_month_day ymd(day);
    sys_days firstOfYear = sys_days(ymd.year() / January / 1);
    int dayOfYear = static_cast<int>((day - firstOfYear).count());
    weekday firstDay = culture ? culture->firstDayOfWeek : Sunday;
    // Days of the first week that fall before 1 January. Weekday subtraction wraps to 0..6, so it
    // cannot go negative. In 2023, which began on a Sunday, 7 January gives (6 + 0) / 7 + 1 = 1
    // and 8 January gives 2; with Monday as first day the offset is 6 and week 2 starts on 2
    // January.
    int offset = static_cast<int>((weekday(firstOfYear) - firstDay).count());
    return (dayOfYear + offset) / 7 + 1;
}

std::string ZelUtils::ProcessStringToShowInTextField(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Going byte by byte is sound for UTF-8, because a space byte never occurs inside a
        // multi-byte character. The replacement takes two bytes, so the result can outgrow the
        // reserved size.
        if (c == ' ') {
            out += "\u00A0";
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string ZelUtils::RemoveBracketWithYear(std::string_view text) { return RemoveBracketSpans(text, true); }

std::string ZelUtils::RemoveBracketText(std::string_view text) { return RemoveBracketSpans(text, false); }

std::string ZelUtils::GetMd5Hash(std::string_view text) {
    // Sized for the largest digest OpenSSL knows; length then tells how many bytes MD5 really
    // filled, which is 16.
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_md5(), nullptr);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned int i = 0; i < length; ++i) {
        // High half first, so the byte 0xA3 becomes "a3". The bytes are unsigned, which keeps both
        // indexes within 0..15.
        out.push_back(kHex[digest[i] >> 4]);
        out.push_back(kHex[digest[i] & 0xF]);
    }
    return out;
}

bool ZelUtils::IsValidJpegImageFile(const std::filesystem::path& path) {
    std::array<std::uint8_t, 8> head{};
    std::array<std::uint8_t, 2> tail{};
    if (!engine::files::IsRegularFile(path)) return false;
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    file.seekg(0, std::ios::end);
    std::streamoff size = file.tellg();
    if (size < 0) return false;
    // Shorter files skip the reads and leave both buffers zeroed, so the marker comparison at the
    // end turns them down.
    if (size > 8) {
        file.seekg(0);
        file.read(reinterpret_cast<char*>(head.data()), head.size());
        file.seekg(size - 2);
        file.read(reinterpret_cast<char*>(tail.data()), tail.size());
        // One test covers both reads, as a failed stream stays failed through the later seek and
        // read.
        if (!file) return false;
    }
    return ByteArrayStartsWith(head, kJpegStart) && ByteArrayStartsWith(tail, kJpegEnd);
}

bool ZelUtils::ByteArrayStartsWith(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
    // The size test must come first, or the comparison could read past the end of a. An empty b
    // matches everything.
    return a.size() >= b.size() && std::equal(b.begin(), b.end(), a.begin());
}

}  // namespace zel
