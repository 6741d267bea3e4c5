#pragma once
// The input records of screens: what a caller hands a window or a panel when it opens it. They
// live in this folder (below the UI) because records such as the message dialog's are made by
// folders below the UI and sent to it by signal.

#include <memory>

namespace zel {

// How a window opens while another is open.
enum class WindowPriority : int {
    // Opens at once, whatever is open.
    ForceForeground = 0,
    // Waits in the queue while a window is open or others wait.
    Enqueue = 1,
};

// The layer a panel is shown in; later layers are drawn over earlier ones.
enum class PanelPriority : int { None = 0, Prioritary = 1, Tutorial = 2, Blocker = 3 };

// Marker of any screen's input record.
class IScreenProperties {
public:
    virtual ~IScreenProperties() = default;
};

class IWindowProperties : public IScreenProperties {
public:
    virtual WindowPriority GetWindowQueuePriority() const = 0;
    virtual void SetWindowQueuePriority(WindowPriority value) = 0;
    virtual bool GetHideOnForegroundLost() const = 0;
    virtual void SetHideOnForegroundLost(bool value) = 0;
    virtual bool GetIsPopup() const = 0;
    virtual void SetIsPopup(bool value) = 0;
    virtual bool GetIsOverlay() const = 0;
    virtual void SetIsOverlay(bool value) = 0;
    // Whether the four values above are the caller's rather than the window template's.
    virtual bool GetSuppressTemplateProperties() const = 0;
    virtual void SetSuppressTemplateProperties(bool value) = 0;
};

class IPanelProperties : public IScreenProperties {
public:
    virtual PanelPriority GetPriority() const = 0;
    virtual void SetPriority(PanelPriority value) = 0;
};

class WindowProperties : public IWindowProperties {
public:
    WindowProperties() = default;
    explicit WindowProperties(bool suppressTemplateProperties)
        : hideOnForegroundLost(false), SuppressTemplateProperties(suppressTemplateProperties) {}
    WindowProperties(WindowPriority priority, bool hideOnForegroundLost, bool suppressTemplateProperties)
        : hideOnForegroundLost(hideOnForegroundLost),
          windowQueuePriority(priority),
          SuppressTemplateProperties(suppressTemplateProperties) {}

    bool hideOnForegroundLost = true;
    WindowPriority windowQueuePriority = WindowPriority::ForceForeground;
    bool isPopup = false;
    bool isOverlay = false;
    bool SuppressTemplateProperties = false;

    WindowPriority GetWindowQueuePriority() const override { return windowQueuePriority; }
    void SetWindowQueuePriority(WindowPriority value) override { windowQueuePriority = value; }
    bool GetHideOnForegroundLost() const override { return hideOnForegroundLost; }
    void SetHideOnForegroundLost(bool value) override { hideOnForegroundLost = value; }
    bool GetIsPopup() const override { return isPopup; }
    void SetIsPopup(bool value) override { isPopup = value; }
    bool GetIsOverlay() const override { return isOverlay; }
    void SetIsOverlay(bool value) override { isOverlay = value; }
    bool GetSuppressTemplateProperties() const override { return SuppressTemplateProperties; }
    void SetSuppressTemplateProperties(bool value) override { SuppressTemplateProperties = value; }
};

class PanelProperties : public IPanelProperties {
public:
    PanelPriority priority = PanelPriority::None;

    PanelPriority GetPriority() const override { return priority; }
    void SetPriority(PanelPriority value) override { priority = value; }
};

// A window record that tells a fresh opening (OpenAsNew set when made) from a return from the
// window history, which shows the window again with the record it was first opened with.
class ZelNewWindowProperties : public WindowProperties {
public:
    bool OpenAsNew = true;
};

}  // namespace zel
