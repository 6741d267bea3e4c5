#pragma once
// The gate before an item whose pictures and narration come in a remote content pack: the item
// opens when nothing of its pack is left to download, otherwise a one-button dialog offers the
// content-pack download window instead. Markers, lists, details windows and the theme window
// decide the same way.

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "engine/core/Tasks.h"

namespace zel {

class ZelDownloadGate {
public:
    enum class Decision { Open, OfferDownload };

    // The dialog that offers the download: its message and its one button's text.
    struct Prompt {
        std::string message;
        std::string buttonText = "查看";
    };

    // Bytes still to download above 0 offer the download; 0 opens, and so does -1 (the query
    // failed): an unknown amount must not keep a child from content that may well be there.
    static Decision Decide(std::int64_t pendingBytes);
    // The theme window's form, over the pending sizes per remote label: only a label known to be
    // pending (above 0) offers the download; a label not measured yet (-1) or missing opens.
    static Decision DecideForLabel(const std::map<std::string, std::int64_t>& pendingSizes, const std::string& label);

    // The bytes still to download for a content key (ZelAddressableManager::GetDownloadSizeAsync);
    // 0 at once without an asset manager, when nothing can be pending.
    static engine::Future<std::int64_t> PendingBytes(const std::string& contentKey);

    // The dialog: the message, style OneButton, the button marked to close the dialog when the next
    // window opens, and as its action the content-pack download window.
    static void ShowDownloadPrompt(const Prompt& prompt);

    // Once the pending size is known, opens or shows the prompt. A query that faults opens nothing
    // and logs one line naming the prompt's message.
    static void OpenOrOfferDownload(engine::Future<std::int64_t> pendingBytes, Prompt prompt, std::function<void()> open);
    static void OpenOrOfferDownload(const std::string& contentKey, Prompt prompt, std::function<void()> open);
};

}  // namespace zel
