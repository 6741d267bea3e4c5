#pragma once
// Operations on a screen frame by universal id: each adds the device prefix ("Pad_" on a pad,
// else "Phone_") before it reaches the frame. An id that is not universal (it already carries a
// prefix) does nothing, quietly, and every query answers false.

#include <memory>
#include <string>

#include "ui/frame/UIFrame.h"

namespace zel::UIFrameExtensions {

// "Pad_" or "Phone_" by device followed by the universal id.
std::string DeviceSpecificId(const std::string& universalId);

void OpenDeviceSpecificWindow(UIFrame& frame, const std::string& id, bool animate = true);
void OpenDeviceSpecificWindow(UIFrame& frame, const std::string& id, std::shared_ptr<IScreenProperties> properties,
                              bool animate = true);
void CloseDeviceSpecificWindow(UIFrame& frame, const std::string& id, bool animate = true);
void ShowDeviceSpecificPanel(UIFrame& frame, const std::string& id, bool animate = true);
void ShowDeviceSpecificPanel(UIFrame& frame, const std::string& id, std::shared_ptr<IScreenProperties> properties,
                             bool animate = true);
void HideDeviceSpecificPanel(UIFrame& frame, const std::string& id, bool animate = true);
bool IsDeviceSpecificWindowOpen(const UIFrame& frame, const std::string& id);
bool IsDeviceSpecificPanelOpen(const UIFrame& frame, const std::string& id);
bool IsDeviceSpecificScreenRegistered(const UIFrame& frame, const std::string& id, ScreenKind& kind);

}  // namespace zel::UIFrameExtensions
