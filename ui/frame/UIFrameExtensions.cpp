/*
 * Turns a universal screen id into the id registered for the current device and passes the request
 * on to the frame. Each call first checks the id, then builds the prefixed one and makes a single
 * call on the frame, so nothing is stored here between calls.
 */
#include "ui/frame/UIFrameExtensions.h"

#include "frame/ZelConstants.h"
#include "frame/ZelDeviceManager.h"

namespace zel::UIFrameExtensions {

namespace {
bool Valid(const std::string& id) { return ZelDeviceManager::CheckUniversalScreenIdValidity(id); }
}  // namespace

std::string DeviceSpecificId(const std::string& universalId) {
    // On a pad "Shop" becomes "Pad_Shop". The id is not checked here, so a caller that skips Valid
    // and passes "Pad_Shop" would get "Pad_Pad_Shop".
    return std::string(ZelDeviceManager::IsPad ? ZelConstants::kPadScreenIdPrefix : ZelConstants::kPhoneScreenIdPrefix) +
           universalId;
}

void OpenDeviceSpecificWindow(UIFrame& frame, const std::string& id, bool animate) {
    if (Valid(id)) frame.OpenWindow(DeviceSpecificId(id), animate);
}

void OpenDeviceSpecificWindow(UIFrame& frame, const std::string& id, std::shared_ptr<IScreenProperties> properties,
                              bool animate) {
    // The record moves on to the frame only when the id passes; otherwise this function's
    // reference is dropped on return.
    if (Valid(id)) frame.OpenWindow(DeviceSpecificId(id), std::move(properties), animate);
}

void CloseDeviceSpecificWindow(UIFrame& frame, const std::string& id, bool animate) {
    if (Valid(id)) frame.CloseWindow(DeviceSpecificId(id), animate);
}

void ShowDeviceSpecificPanel(UIFrame& frame, const std::string& id, bool animate) {
    if (Valid(id)) frame.ShowPanel(DeviceSpecificId(id), animate);
}

void ShowDeviceSpecificPanel(UIFrame& frame, const std::string& id, std::shared_ptr<IScreenProperties> properties,
                             bool animate) {
    if (Valid(id)) frame.ShowPanel(DeviceSpecificId(id), std::move(properties), animate);
}

void HideDeviceSpecificPanel(UIFrame& frame, const std::string& id, bool animate) {
    if (Valid(id)) frame.HidePanel(DeviceSpecificId(id), animate);
}

bool IsDeviceSpecificWindowOpen(const UIFrame& frame, const std::string& id) {
    return Valid(id) && frame.IsWindowOpen(DeviceSpecificId(id));
}

bool IsDeviceSpecificPanelOpen(const UIFrame& frame, const std::string& id) {
    return Valid(id) && frame.IsPanelOpen(DeviceSpecificId(id));
}

bool IsDeviceSpecificScreenRegistered(const UIFrame& frame, const std::string& id, ScreenKind& kind) {
    // Set before the check, since a rejected id never reaches the frame and kind would otherwise
    // keep the caller's old value.
    kind = ScreenKind::None;
    return Valid(id) && frame.IsScreenRegistered(DeviceSpecificId(id), kind);
}

}  // namespace zel::UIFrameExtensions
