#pragma once
// The box of a map event over the primordial globe: its Chinese name and its own picture; a tap
// opens the event's details window and says both its names.

#include "history/ZelScreenSpaceBoxWithLineLocatorWidget.h"

namespace zel {

class ZelPrimordialMapEventData;

class ZelPrimordialEventItemBox : public ZelScreenSpaceBoxWithLineLocatorWidget {
public:
    // None until set up: the box stays inert.
    ZelPrimordialMapEventData* ItemData = nullptr;

    void SetUp(ZelPrimordialMapEventData& event);
    void OnBoxButtonClicked() override;

protected:
    bool IsSetUp() const override { return ItemData != nullptr; }
};

}  // namespace zel
