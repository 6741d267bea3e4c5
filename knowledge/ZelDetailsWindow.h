#pragma once
// What the six details windows share: the two-line title, the content picture in a box of 16 by 10,
// the narrated description whose spoken line is highlighted, the read buttons, close and return,
// previous and next through the title bar, and on hiding the end of the window's timed work, its
// narration and its pictures. Each window keeps only its record and what differs.
//
// The description is narrated by the narration service and followed by the subtitle timer, which
// announces the lines of one display kind; the window highlights a line only while the narration
// of a description plays and the window is shown, and restarts the timer at every change of the
// narration status so a caught-up timer never keeps captioning an older narration.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "audio/ZelVocalTextDisplayManager.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "frame/ZelPlaceWindowProperties.h"
#include "frame/ZelSignals.h"
#include "ui/frame/ZelTemplateCreation.h"
#include "ui/frame/ZelWindowController.h"

namespace zel::engine {
class Component;
class GameObject;
class Sprite;
class Texture;
}  // namespace zel::engine

namespace zel::engine::ui {
class Button;
class Graphic;
class LayoutElement;
class RawImage;
class RectTransform;
class ScrollRect;
class TextGraphic;
}  // namespace zel::engine::ui

namespace zel {

class ZelSpriteToggler;
class ZelLatLonItemData;
enum class ePlayVocalStatus : int;

// The parts and behaviour of the pattern, apart from the window base the six controllers derive from.
class ZelDetailsWindowPattern {
public:
    using DisplayUiType = ZelVocalTextDisplayManagerTypes::DisplayUiType;
    using NextLineData = ZelVocalTextDisplayManagerTypes::NextLineData;

    // Height of the content box over its width: 16 by 10.
    static constexpr float kContentBoxAspect = 0.625f;
    // How fast the globe flies to the neighbouring item.
    static constexpr float kFlyToLerpSpeed = 0.01f;

    virtual ~ZelDetailsWindowPattern() = default;

    // ---- Parts, found by id at creation; any may be missing from a template ----
    engine::ui::Button* closeButton = nullptr;
    engine::ui::Button* returnButton = nullptr;
    engine::ui::Button* readDescriptionButton = nullptr;
    engine::ui::Button* readTitleButton = nullptr;
    engine::ui::Button* toggleFullScreenButton = nullptr;
    engine::ui::Button* translateButton = nullptr;
    engine::ui::TextGraphic* titleTextLine1 = nullptr;
    engine::ui::TextGraphic* titleTextLine2 = nullptr;
    engine::ui::TextGraphic* descriptionCnText = nullptr;
    engine::ui::TextGraphic* descriptionEnText = nullptr;
    engine::ui::ScrollRect* descriptionScrollRect = nullptr;
    engine::ui::RawImage* contentImage = nullptr;
    engine::ui::RectTransform* contentImageParentRT = nullptr;
    engine::ui::LayoutElement* contentImageParentLE = nullptr;
    ZelSpriteToggler* readDescButtonSpriteTogger = nullptr;
    ZelSpriteToggler* translateButtonSpriteTogger = nullptr;

    // Raised with the new language flag.
    engine::Event<bool> descLanguageChangeEvent;
    // Raised with true while the description is narrated, false when that ends.
    engine::Event<bool> readDescChangeEvent;

    // The language of the description shown (Chinese-only windows stay true).
    bool DescIsChinese() const { return descIsChinese_; }
    // The text the label of the current language shows without highlight; line indices refer to it.
    std::string UnHighlightedDescriptionText() const;
    // The label of the current language.
    engine::ui::TextGraphic* CurrentDescriptionLabel() const;

    // ---- Handlers the six share ----
    void OnSoundManagerSpeechPlayStatusChanged(ePlayVocalStatus now, ePlayVocalStatus old);
    void UpdateOnSubTitleNextLineStart(NextLineData& line);
    void UpdateOnSubTitleNextLineEnd(NextLineData& line);
    void UpdateOnSubTitleRoutineTerminatedAtStart(DisplayUiType type);
    void OnTitleNavigationButtonClicked(IWindowController* window, bool forward);
    // The language switch: the other label, scrolled to its top; highlighting goes on only when the
    // narration that plays is of the language now shown.
    void OnTranslateButtonClicked();

    // Whether a narration status is that of a description in either language.
    static bool IsDescriptionStatus(ePlayVocalStatus status);
    // The narration status now (Stopped without a sound manager).
    static ePlayVocalStatus CurrentVocalStatus();

protected:
    // ---- What each window says ----
    virtual engine::Component& Owner() = 0;
    virtual IWindowController& Window() = 0;
    virtual DisplayUiType Kind() const = 0;
    // The record's description in one language, without the trailing blank line.
    virtual std::string DescriptionOf(bool chinese) const = 0;
    virtual bool HasRecord() const = 0;
    // The subtitle timer's routine for the window's record (there is one).
    virtual engine::Routine SubTitleRoutine() = 0;
    // Previous or next, for this window while it is shown.
    virtual void StepTo(bool forward) = 0;
    // The read button's face and the phrase's; the country window adds its phrase.
    virtual void OnNarrationFacesChanged(ePlayVocalStatus now, ePlayVocalStatus old);
    // Whether a narration status change restarts the subtitles now (the historical window says no
    // while its slideshow is open).
    virtual bool RestartsSubTitlesOnStatusChange() const { return true; }

    // ---- Shared steps ----
    // Finds the common parts under the window's object; the country window has no content box.
    void FindCommonParts(engine::GameObject& window, bool withContentBox);
    virtual bool HasContentBox() const { return true; }
    // The shared template's parts a window does without ("#translateButton").
    static void HideParts(engine::GameObject& window, std::initializer_list<const char*> ids);
    // Buttons and signals every window hears; the window adds its own buttons.
    void AddCommonListeners(engine::Component& owner);
    // The language: stores it (raising the translate face when it changed), shows the label of it
    // with the unhighlighted text and hides the other.
    void SetDescIsChinese(bool chinese);
    // The translate button is shown exactly when there is an English description.
    void ShowTranslateButtonFor(const std::string& englishDescription);
    // Close (before every window closes) and return: the window is left for good.
    virtual void OnLeavingForGood() {}
    // Puts the unhighlighted text back into the label of the current language.
    void PutBackUnHighlightedText();
    void ScrollDescriptionToTop();
    // A fresh opening: the description at its top, the read button's face off.
    void ResetDescriptionOnFreshOpening() {
        ScrollDescriptionToTop();
        readDescChangeEvent.Invoke(false);
    }
    // Before the read button toggles the narration: no routine goes on, the text is plain.
    void StopSubTitleAndUnHighlight() {
        StopSubTitle();
        PutBackUnHighlightedText();
    }
    // Hidden for good: the narration stops and the loaded pictures go.
    static void StopNarrationAndReleasePictures() {
        StopNarration();
        ReleaseLoadedPictures();
    }
    void StartCheckSubTitle();
    void StopSubTitle();
    // Stops the window's routines and restarts the subtitle timer with the plain text.
    void RestartSubTitle();
    // On the next frame the content box becomes 16 by 10 at its width then.
    void ResizeContentBoxNextFrame();
    // The content picture: transparent and without texture, the streamed textures destroyed.
    void ClearContentImage();
    // Loads the sprite under the key; on success the picture shows it fitted inside the box and
    // `then` runs. A picture for a record the window has left meanwhile is dropped.
    void LoadContentPicture(const std::string& key, std::function<void()> then = nullptr);
    // Shows a texture in the content picture, opaque, fitted inside (or filling) the box.
    void ShowInContentImage(std::shared_ptr<engine::Texture> texture, bool fill);
    // The view report of the view-all achievements; nothing for an empty id.
    static void ReportViewed(const std::string& achievementId, const std::string& itemId);
    // The close button: every window closes.
    static void CloseAll();
    // The return button: back to the list the window was opened from.
    void CloseThisWindow();
    // The steps before the next window opens for the same screen, and the globe's flight.
    static void SetPendingCloseCurrentThenOpenNew();
    static void FlyTo(const ZelLatLonItemData* item);
    // The stop of the narration and the release of the loaded pictures.
    static void StopNarration();
    static void ReleaseLoadedPictures();
    // Counts builds so that a picture loaded for an earlier record is dropped.
    std::uint64_t build_ = 0;
    bool descIsChinese_ = true;
    engine::RoutineHandle subTitleRoutine_;
};

// The pattern over the window base: hooks in the base's order. `Record` is the window's record.
template <class Properties>
class ZelDetailsWindow : public ZelNewWindowController<Properties>, public ZelTemplateCreation, public ZelDetailsWindowPattern {
public:
    void OnCreated() override { CreatedByEngine(); }

protected:
    engine::Component& Owner() override { return *this; }
    IWindowController& Window() override { return *this; }
    void OnCreation() override {
        FindCommonParts(this->GetGameObject(), HasContentBox());
        FindOwnParts(this->GetGameObject());
        ZelNewWindowController<Properties>::OnCreated();
    }
    void AddListeners() override {
        ZelNewWindowController<Properties>::AddListeners();
        AddCommonListeners(*this);
        AddOwnListeners();
    }
    void WhileHiding() override {
        ZelNewWindowController<Properties>::WhileHiding();
        StopSubTitle();
    }
    void DefaultSetUpOnPropertiesSet() override {}
    virtual void FindOwnParts(engine::GameObject&) {}
    virtual void AddOwnListeners() {}
};

}  // namespace zel
