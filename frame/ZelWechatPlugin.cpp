/*
 * Carries share and sign-in requests to the Android activity by method name, and turns the texts
 * that come back into typed results. Requests leave through CallWechat, which returns nothing, so
 * a caller can't tell a sent request from a dropped one. Nothing is stored between a request and
 * its answer, so the readers depend only on the text they are given.
 */
#include "frame/ZelWechatPlugin.h"

#include <charconv>
#include <vector>

#include "engine/core/Log.h"
#include "frame/ZelUtilityPlugin.h"

namespace zel {

using namespace zel::engine;

namespace {

// Splits at every ";", keeping empty fields.
std::vector<std::string_view> SplitFields(std::string_view text) {
    // The fields are views into the caller's text, so that text must outlive them. An empty text
    // gives one empty field, not none.
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        std::size_t end = text.find(';', start);
        if (end == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, end - start));
        // After a trailing ";" start equals the text's length, which substr still accepts, so "a;"
        // gives "a" and an empty field.
        start = end + 1;
    }
}

// A decimal 32-bit integer with an optional sign and surrounding blanks.
std::optional<std::int32_t> ParseInt32(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus, so a leading plus is dropped here.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    std::int32_t value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses trailing characters: "7200s" stops at the "s" and gives nothing. A
    // number beyond 32 bits sets error.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

void CallWechat(const std::string& method, const NativeArgs& args = {}) {
    if (!ZelUtilityPlugin::IsOnAndroid()) return;
    if (!ZelWechatPlugin::IsWechatInstalled()) return;
    ZelUtilityPlugin::GetAndroidPlayerActivity().Call(method, args);
}

}  // namespace

bool ZelWechatPlugin::IsWechatInstalled() {
    if (!ZelUtilityPlugin::IsOnAndroid()) return false;
    return ZelUtilityPlugin::GetAndroidPlayerActivity().CallBool("WechatShare_GetIsWechatInstalled");
}

void ZelWechatPlugin::SendLinkContent(const std::string& title, const std::string& description, const std::string& link,
                                      const std::string& thumbnailPath, eWechatScene scene) {
    // Arguments are matched by position, and the scene crosses as its number, so the enum's values
    // are part of the contract with the activity.
    CallWechat("WechatShare_SendLinkContent",
               {title, description, link, thumbnailPath, static_cast<std::int32_t>(scene)});
}

void ZelWechatPlugin::SendImageData(const std::string& imagePath, const std::string& thumbnailPath, eWechatScene scene) {
    CallWechat("WechatShare_SendImageData", {imagePath, thumbnailPath, static_cast<std::int32_t>(scene)});
}

void ZelWechatPlugin::SendAuthRequest() { CallWechat("WechatLogin_SendAuthRequest"); }

void ZelWechatPlugin::RenewUserInfo() { CallWechat("WechatLogin_RenewUserInfo"); }

std::optional<eWechatPlugin_RetState> ZelWechatPlugin::ParseSendMessageResp(std::string_view text) {
    // The match is exact: "True" or "true " ends in the error branch.
    if (text == "true") return eWechatPlugin_RetState::Successful;
    if (text == "false") return eWechatPlugin_RetState::Failed;
    Log::Error("onAndroidSendMessageResp retCode invalid: " + std::string(text));
    return std::nullopt;
}

ZelWechatAuthResult ZelWechatPlugin::ParseAuthResult(std::string_view text) {
    std::vector<std::string_view> fields = SplitFields(text);
    if (fields.size() != 5) return {};
    std::optional<std::int32_t> expire = ParseInt32(fields[4]);
    if (!expire) {
        Log::Warning("WeChat sign-in answer has an expiry that is not a number; taken as a failed sign-in");
        return {};
    }
    ZelWechatAuthResult result;
    // A refused sign-in can still be well formed: "false;;;;0" gives success false with expiry 0,
    // not -1, so test success rather than the expiry.
    result.success = fields[0] == "true";
    result.openid = fields[1];
    result.unionid = fields[2];
    result.accessToken = fields[3];
    result.expire = *expire;
    return result;
}

ZelWechatUserInfoResult ZelWechatPlugin::ParseUserInfoResult(std::string_view text) {
    std::vector<std::string_view> fields = SplitFields(text);
    if (fields.size() != 3) return {};
    // Values fill the struct in member order; since all three are strings, reordering the members
    // would swap them without a compile error.
    return {std::string(fields[0]), std::string(fields[1]), std::string(fields[2])};
}

}  // namespace zel
