/*
 * Derives what primordial places show and play, and for dinosaur records also the epoch, the age
 * text and the list of countries. The description, playbacks and epoch are kept in the record
 * after the first successful request. The age and country texts are built anew on each call, so
 * the country names depend on whether the catalogue exists at that moment.
 */
#include "content/ZelPrimordialPlaceData.h"

#include <charconv>
#include <cstdint>

#include "content/ZelContentServices.h"
#include "content/ZelContentText.h"
#include "content/ZelCountryPlaceData.h"
#include "content/ZelGeochronologicUnit.h"
#include "content/ZelPersistentDataManager.h"
#include "frame/ZelConstants.h"
#include "frame/ZelUtils.h"
#include "sdk/core/LongExtensions.h"

namespace zel {

const std::string& ZelPrimordialPlaceData::ProcessedDescriptionCN() const {
    if (!DescriptionCN.empty() && _processedDescriptionCN.empty())
        _processedDescriptionCN = ZelUtils::ProcessStringToShowInTextField(DescriptionCN);
    return _processedDescriptionCN;
}

ZelPlaceItemAudioClipPlayback* ZelPrimordialPlaceData::PlayBackNameCN() {
    return GetOrCreatePlayback(_playBackNameCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameCN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPrimordialPlaceData::PlayBackNameEN() {
    return GetOrCreatePlayback(_playBackNameEN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackNameEN(*this); });
}

ZelPlaceItemAudioClipPlayback* ZelPrimordialPlaceData::PlayBackDescCN() {
    return GetOrCreatePlayback(_playBackDescCN, [this] { return IZelVocalAudioPlayableExtension::CreatePlayBackDescCN(*this); });
}

// Looked up by the exact Chinese text; the map sorts by key, so iteration does not follow the
// order written here.
const std::map<std::string, std::string> ZelDinosaurPlaceData::kBiologicalOrderCnEnMapping = {
    {"兽脚亚目", "Theropoda"},
    {"剑龙亚目", "Stegosauria"},
    {"有鳞目", "Squamata"},
    {"蜥脚下目", "Sauropoda"},
    {"古翼手龙下目", "Archaeopterodactyloidea"},
    {"翼龙目", "Pterosauria"},
    {"蛇颈龙目", "Plesiosauria"},
    {"蜥脚形亚目", "Sauropodomorpha"},
    {"蜥臀目", "Saurischia"},
    {"角龙亚目", "Ceratopsia"},
    {"鱼龙目", "Ichthyosauria"},
    {"鸟脚亚目", "Ornithopoda"},
    {"鸟臀目", "Ornithischia"},
};

std::string ZelDinosaurPlaceData::AudioClipRemotePackageName() const { return ZelConstants::kPackageName_Dinosaur; }

ZelGeochronologicUnit_Epoch* ZelDinosaurPlaceData::AppearInEpochObject() {
    const auto& primordialUnits = ZelContentServices::Get().primordialUnits;
    ZelGeochronologicUnitsDataAsset* units = primordialUnits ? primordialUnits() : nullptr;
    // With no units to search, the answer is whatever an earlier call stored.
    if (units == nullptr) return _AppearInEpochObject;
    if (_AppearInEpochObject != nullptr && !_AppearInEpochObject->nameEn.empty()) return _AppearInEpochObject;
    _AppearInEpochObject = nullptr;
    for (const auto& epoch : units->allEpochs) {
        if (epoch->epochEnum == appearInEpochEnum) {
            // The first epoch with the matching value decides. If its English name is empty the
            // result stays null, and the next call searches again. The data set keeps ownership;
            // the record holds only a bare pointer.
            if (!epoch->nameEn.empty()) _AppearInEpochObject = epoch.get();
            break;
        }
    }
    return _AppearInEpochObject;
}

std::string ZelDinosaurPlaceData::GetReadableAppearYearText() const {
    if (appearInMilYearsText.empty()) return {};
    const auto parse = [](const std::string& piece, std::int32_t& out) {
        const std::string trimmed = ZelContentText::Trim(piece);
        const char* first = trimmed.data();
        const char* last = trimmed.data() + trimmed.size();
        // std::from_chars does not accept a leading plus sign, so it is stepped over here.
        if (first != last && *first == '+') ++first;
        auto [end, ec] = std::from_chars(first, last, out);
        // The whole piece must be a number: "66" passes, while "66.5", an empty piece or a value
        // beyond 32 bits fails.
        return first != last && ec == std::errc() && end == last;
    };
    const auto pieces = ZelContentText::Split(appearInMilYearsText, "-");
    // In 64 bits: a whole number of million years times a million overflows 32 bits above 2147.
    std::int64_t years = 0;
    bool known = false;
    if (pieces.size() == 2) {
        std::int32_t a = 0;
        std::int32_t b = 0;
        known = parse(pieces[0], a) && parse(pieces[1], b);
        // A range becomes its midpoint, cut to a whole million: "70-65" gives 135 / 2 = 67, so
        // 67000000 years.
        if (known) years = ((static_cast<std::int64_t>(a) + b) / 2) * 1000000;
    } else if (pieces.size() == 1) {
        std::int32_t a = 0;
        known = parse(pieces[0], a);
        if (known) years = static_cast<std::int64_t>(a) * 1000000;
    } else {
        // Three or more pieces give an empty text, whereas one or two pieces with an unreadable
        // number give the unknown wording below.
        return {};
    }
    return (known ? Corvana::longExtensions::GetNumberInChinese(years) : std::string("未知")) + "年前";
}

std::string ZelDinosaurPlaceData::GetFoundInCountriesChineseText() const {
    if (foundInCountryText.empty()) return {};
    std::string joined;
    bool first = true;
    for (const std::string& raw : ZelContentText::Split(foundInCountryText, ",")) {
        const std::string piece = ZelContentText::Trim(raw);
        std::string name;
        ZelCountryPlaceData* country =
            ZelPersistentDataManager::Instance ? ZelPersistentDataManager::Instance->GetCountryByEnglishName(piece) : nullptr;
        // The catalogue is asked first, so the fixed Antarctica name serves only when no record
        // matches. Any other unmatched name is shown as written, trimmed.
        if (country != nullptr)
            name = country->NameCN;
        else if (piece == "Antarctica")
            name = "南极洲";
        else
            name = piece;
        // The flag tracks position rather than content, so an empty first name is still followed
        // by a separator.
        if (!first) joined += "，";
        joined += name;
        first = false;
    }
    return joined;
}

}  // namespace zel
