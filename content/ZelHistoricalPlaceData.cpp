/*
 * Derives a historical place's display texts and narration playbacks from its authored fields and
 * caches them on first use. The main text falls back to the slideshow parts when no main
 * description exists. Audio is found through keys built from the item ID, and later edits to the
 * authored fields do not refresh what is already cached.
 */
#include "content/ZelHistoricalPlaceData.h"

#include "content/ZelContentText.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"

namespace zel {

const std::vector<std::string>* ZelHistoricalPlaceData::ProcessedVideoDescCNs() const {
    if (videoDescCNs.empty()) return _ProcessedVideoDescCNs ? &*_ProcessedVideoDescCNs : nullptr;
    // A cached list without entries is built again, whereas a filled one is returned as it is, so
    // pointers to it stay good.
    if (_ProcessedVideoDescCNs && !_ProcessedVideoDescCNs->empty()) return &*_ProcessedVideoDescCNs;
    _ProcessedVideoDescCNs.emplace();
    for (const std::string& part : videoDescCNs)
        if (!part.empty()) _ProcessedVideoDescCNs->push_back(ZelUtils::ProcessStringToShowInTextField(part));
    return &*_ProcessedVideoDescCNs;
}

// The parts arrive already processed, so they are joined without a second pass. An empty cache
// string counts as not computed, so a place without text repeats this work on each call.
const std::string& ZelHistoricalPlaceData::ProcessedMainDescCN() const {
    if (!_ProcessedMainDescCN.empty()) return _ProcessedMainDescCN;
    if (mainDescCN.empty()) {
        std::string joined;
        if (const auto* parts = ProcessedVideoDescCNs()) {
            for (std::size_t i = 0; i < parts->size(); ++i) {
                if (i > 0) joined += "\n\n";
                joined += (*parts)[i];
            }
        }
        _ProcessedMainDescCN = std::move(joined);
    } else {
        _ProcessedMainDescCN = ZelUtils::ProcessStringToShowInTextField(mainDescCN);
    }
    return _ProcessedMainDescCN;
}

const std::string& ZelHistoricalPlaceData::ShortenedItemNameCN() const {
    if (!_ShortenedItemNameCN.empty()) return _ShortenedItemNameCN;
    // UTF-16 makes the length below count characters instead of UTF-8 bytes; a character outside
    // the basic plane counts as two.
    std::u16string name = ZelContentText::Utf8ToUtf16(nameCN);
    std::u16string kept;
    kept.reserve(name.size());
    for (char16_t c : name)
        if (c != u'《' && c != u'》' && c != u'“' && c != u'”') kept += c;
    if (kept.size() > 4) {
        // Rounding up gives the first line the extra character: 5 split as 3 and 2, 7 as 4 and 3.
        const std::size_t firstLine = (kept.size() + 1) / 2;
        kept = kept.substr(0, firstLine) + u"\n" + kept.substr(firstLine);
    }
    _ShortenedItemNameCN = ZelContentText::Utf16ToUtf8(kept);
    return _ShortenedItemNameCN;
}

std::string ZelHistoricalPlaceData::GetAddressableAudioClipKey_MainDescCN() const {
    return "historicalplaces_" + itemID + "_DescriptionCN";
}

// The number follows the ID without a separator: ID "wall" and part 2 give
// "historicalplaces_wall2_videodescriptionCN".
std::string ZelHistoricalPlaceData::GetAddressableAudioClipKey_VideoDescCN(int partNumber) const {
    return "historicalplaces_" + itemID + std::to_string(partNumber) + "_videodescriptionCN";
}

ZelPlaceItemAudioClipPlayback* ZelHistoricalPlaceData::PlayBackMainDescCN() {
    if (!_playbackMainDescCNCreated) {
        // Set before the attempt, so a failed creation is not repeated, unlike the slideshow
        // playbacks below.
        _playbackMainDescCNCreated = true;
        if (!mainDescCN.empty()) _playBackMainDescCN = IZelVocalAudioPlayableExtension::CreatePlayBack(GetAddressableAudioClipKey_MainDescCN());
    }
    return _playBackMainDescCN.get();
}

const std::vector<std::shared_ptr<ZelPlaceItemAudioClipPlayback>>* ZelHistoricalPlaceData::PlayBackVideoDescCNs() {
    if (_playBackVideoDescCNs) return &*_playBackVideoDescCNs;
    // Nothing is stored without a sound manager, so a later read tries again.
    if (!IZelVocalAudioPlayableExtension::SoundManagerExists()) return nullptr;
    std::vector<std::shared_ptr<ZelPlaceItemAudioClipPlayback>> playbacks;
    // Stops at the first empty part (the shown texts skip empty parts and go on; authored lists
    // have no empty part before a filled one).
    int partNumber = 1;
    for (const std::string& part : videoDescCNs) {
        if (part.empty()) break;
        playbacks.push_back(IZelVocalAudioPlayableExtension::CreatePlayBack(GetAddressableAudioClipKey_VideoDescCN(partNumber)));
        ++partNumber;
    }
    // An empty list is stored as well, so a place without parts returns an empty list here and not
    // null.
    _playBackVideoDescCNs = std::move(playbacks);
    return &*_playBackVideoDescCNs;
}

ZelPlaceItemAudioClipPlayback* ZelHistoricalPlaceData::PlayBackNameCN() {
    return GetOrCreatePlayback(_playBackNameCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameCN(*this); });
}

std::string ZelHistoricalPlaceData::AudioClipRemotePackageName() const { return ZelConstants::kPackageName_History; }

}  // namespace zel
