#include "ui/frame/ZelWebPage.h"

#include "engine/core/Log.h"
#include "engine/core/Services.h"

namespace zel {

bool ZelWebPage::Open(const std::string& url) {
    if (url.empty()) {
        engine::Log::Info("[WebPage] no address set for this page");
        return false;
    }
    // A settings file could hold any text: a file, intent or script address is never handed on.
    if (!url.starts_with("https://") && !url.starts_with("http://")) {
        engine::Log::Warning("[WebPage] not opening '" + url + "': not an http or https address");
        return false;
    }
    const auto& open = engine::Services::Get<ZelWebPageServices>().open;
    if (!open) {
        engine::Log::Info("[WebPage] no browser here to open " + url);
        return false;
    }
    open(url);
    return true;
}

}  // namespace zel
