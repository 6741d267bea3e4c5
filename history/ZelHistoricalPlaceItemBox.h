#pragma once
// The box of a historical place over the history globe: its short name, its type's icon and
// colours; a tap opens the place's details window and says its name.

#include "history/ZelScreenSpaceBoxWithLineLocatorWidget.h"

namespace zel {

class ZelHistoricalPlaceData;

class ZelHistoricalPlaceItemBox : public ZelScreenSpaceBoxWithLineLocatorWidget {
public:
    // None until set up: the box stays inert.
    ZelHistoricalPlaceData* ItemData = nullptr;

    void SetUp(ZelHistoricalPlaceData& place);
    void OnBoxButtonClicked() override;

protected:
    bool IsSetUp() const override { return ItemData != nullptr; }
};

}  // namespace zel
