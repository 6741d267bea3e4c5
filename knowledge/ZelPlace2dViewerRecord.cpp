/*
 * Turns the viewer's record into a kind and picture key, then ties that kind to a subtitle display
 * type. Of picks the kind from the pointer type held in the variant, DisplayTypeOf maps it to a
 * display type, and IsViewerLine recognises the same four types on incoming lines. A new kind has
 * to be added in all three.
 */
#include "knowledge/ZelPlace2dViewerRecord.h"

#include <type_traits>

#include "audio/ZelVocalTextDisplayManager.h"
#include "content/ZelGeoPlaceData.h"
#include "content/ZelPlaceData.h"
#include "content/ZelPrimordialMapEventData.h"
#include "content/ZelPrimordialPlaceData.h"

namespace zel {

ZelPlace2dViewerRecord::KindAndKey ZelPlace2dViewerRecord::Of(const Record& record) {
    return std::visit(
        [](auto* item) -> KindAndKey {
            using Item = std::remove_pointer_t<decltype(item)>;
            // Tested before any branch dereferences the item; the default result is Invalid with
            // an empty key.
            if (!item) return {};
            // The types are compared exactly, and whatever matches none of the three is taken as a
            // map event.
            if constexpr (std::is_same_v<Item, ZelPlaceData>) return {ePlaceType::KnowledgePlace, item->ContentImageAddressableKey()};
            else if constexpr (std::is_same_v<Item, ZelGeoPlaceData>) return {ePlaceType::GeoPlace, item->ContentImageAddressableKey()};
            else if constexpr (std::is_same_v<Item, ZelDinosaurPlaceData>) return {ePlaceType::DinosaurPlace, item->ContentImageAddressableKey()};
            else return {ePlaceType::PrimordialMapEvent, item->ContentImageAddressableKey()};
        },
        record);
}

bool ZelPlace2dViewerRecord::DisplayTypeOf(ePlaceType kind, DisplayUiType& type) {
    switch (kind) {
        case ePlaceType::KnowledgePlace: type = DisplayUiType::KnowledgePlace2dFullScreen; return true;
        case ePlaceType::GeoPlace: type = DisplayUiType::GeoPlace2dFullScreen; return true;
        case ePlaceType::DinosaurPlace: type = DisplayUiType::DinosaurPlace2dFullScreen; return true;
        case ePlaceType::PrimordialMapEvent: type = DisplayUiType::PrimordialMapEvent2dFullScreen; return true;
        // The output argument keeps its old value here, so callers must check the result before
        // using it.
        default: return false;
    }
}

bool ZelPlace2dViewerRecord::IsViewerLine(DisplayUiType type) {
    return type == DisplayUiType::KnowledgePlace2dFullScreen || type == DisplayUiType::GeoPlace2dFullScreen ||
           type == DisplayUiType::DinosaurPlace2dFullScreen || type == DisplayUiType::PrimordialMapEvent2dFullScreen;
}

}  // namespace zel
