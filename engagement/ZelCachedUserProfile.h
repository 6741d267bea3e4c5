#pragma once
// A user profile the account manager keeps in its cache: who a leaderboard entry is, as the web
// service told it. The quiz builds these from leaderboard replies and hands them over with
// RequestToUpdateCachedUserProfilesSignal.

#include <cstdint>
#include <optional>
#include <string>

namespace zel::ZelAccountManagerTypes {

class ZelCachedUserProfile {
public:
    std::int32_t userId = 0;
    // Each none when the service gave an empty text.
    std::optional<std::string> nickname;
    std::optional<std::string> portraitUrl;
    // "weixin", "apple", "huawei" or another platform text.
    std::optional<std::string> platform;

    bool operator==(const ZelCachedUserProfile&) const = default;
};

}  // namespace zel::ZelAccountManagerTypes
