/*
 * Decides from the number of bytes still pending whether content opens or a download is offered
 * instead. A content key is first turned into a future size, and the decision is taken when that
 * future completes. Callers that already hold a size or a size future can enter at the later
 * steps.
 */
#include "content/ZelDownloadGate.h"

#include <exception>

#include "content/ZelAddressableManager.h"
#include "engine/core/Log.h"
#include "engine/core/Signal.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSignals.h"

namespace zel {

using namespace engine;

ZelDownloadGate::Decision ZelDownloadGate::Decide(std::int64_t pendingBytes) {
    return pendingBytes > 0 ? Decision::OfferDownload : Decision::Open;
}

ZelDownloadGate::Decision ZelDownloadGate::DecideForLabel(const std::map<std::string, std::int64_t>& pendingSizes, const std::string& label) {
    const auto found = pendingSizes.find(label);
    return found == pendingSizes.end() ? Decision::Open : Decide(found->second);
}

// The no-manager case returns an already completed future, so callers handle both cases through
// the same OnComplete path.
Future<std::int64_t> ZelDownloadGate::PendingBytes(const std::string& contentKey) {
    if (ZelAddressableManager* assets = ZelAddressableManager::Instance) return assets->GetDownloadSizeAsync(contentKey);
    Promise<std::int64_t> none;
    none.SetValue(0);
    return none.GetFuture();
}

void ZelDownloadGate::ShowDownloadPrompt(const Prompt& prompt) {
    ZelOverlayMessageWindowBuilder()
        .SetMessage(prompt.message)
        .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
        .SetLeftButtonText(prompt.buttonText)
        .SetLeftButtonCloseSelfThenOpen(true)
        .SetLeftButtonAction([] { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); })
        .DispatchSignal();
}

// The callback owns the prompt and the open action, because it may run after this call has
// returned. An empty open action is skipped quietly.
void ZelDownloadGate::OpenOrOfferDownload(Future<std::int64_t> pendingBytes, Prompt prompt, std::function<void()> open) {
    pendingBytes.OnComplete([open = std::move(open), prompt = std::move(prompt)](const Future<std::int64_t>& done) {
        // The try block covers the size query, the open action and the prompt alike, so an
        // exception thrown by open() is also logged here and goes no further.
        try {
            if (Decide(done.Get()) == Decision::Open) {
                if (open) open();
                return;
            }
            ShowDownloadPrompt(prompt);
        } catch (const std::exception& e) {
            Log::Error("[ZelDownloadGate] not opened ('" + prompt.message + "'): " + e.what());
        } catch (...) {
            Log::Error("[ZelDownloadGate] not opened ('" + prompt.message + "'): unknown error");
        }
    });
}

void ZelDownloadGate::OpenOrOfferDownload(const std::string& contentKey, Prompt prompt, std::function<void()> open) {
    OpenOrOfferDownload(PendingBytes(contentKey), std::move(prompt), std::move(open));
}

}  // namespace zel
