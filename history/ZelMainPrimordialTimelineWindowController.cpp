/*
 * Turns the geologic units of the primordial earth manager's asset into a flat list of timeline
 * rows and instantiates templates for them under the scroll content. RowsFor fixes the order and
 * kind of the rows. Build then creates either a header or a connector holding a row segment, and
 * the segments size their parts a frame after SetUp. While built_ is set, a new showing only
 * refreshes the highlight; a change to certain themes destroys the rows and clears it. buttonRows
 * keeps the button segments in creation order, and that position is compared with the number of
 * the current map type.
 */
#include "history/ZelMainPrimordialTimelineWindowController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "content/ZelGeochronologicUnit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "frame/ZelDeviceManager.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelOverlayMessageWindowProperties.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "history/ZelPrimordialEarthManager.h"
#include "history/ZelThemeDrawSettings.h"
#include "sdk/core/LongExtensions.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelAnimatedEffects.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;

namespace zel {

using Self = ZelMainPrimordialTimelineWindowController;
using Type = PrimordialTimelineDataType;

namespace {

template <class T>
T* Part(GameObject& root, const char* path) {
    return ui_find::Get<T>(root, path);
}

// Does nothing without an image or a set sprite, so the picture already on the template stays. The
// callback holds only a weak reference, because the row may have been destroyed by the time the
// sprite arrives.
void ShowPicture(ui::Image* image, const std::optional<ZelSpriteAsset>& sprite) {
    if (!image || !sprite || !sprite->IsSet()) return;
    WeakRef<ui::Image> ref(image);
    ZelContentPictures::Load(sprite->key, [ref](std::shared_ptr<Sprite> s) {
        if (ui::Image* i = ref.Get()) i->SetSprite(std::move(s));
    });
}

// Sums the squares of all four channels, so only a colour with every channel near zero counts as
// clear. Opaque black does not, as its alpha alone gives 1. UnitColor returns such a clear colour
// when there are no draw settings.
bool IsClear(Color c) { return c.r * c.r + c.g * c.g + c.b * c.b + c.a * c.a < 0.0000000001f; }

// The two description rows of a text or button row: exactly two lines show both.
void FillDescription(const std::string& description, ui::RichText* row1, ui::RichText* row2, GameObject* row2Go, ui::Image* icon1, ui::Image* icon2,
                     const std::optional<ZelSpriteAsset>& first, const std::optional<ZelSpriteAsset>& second, float size, float scale) {
    // The split gives at least one line even for an empty description. With one line, or three and
    // more, only lines[0] is shown and the second row is hidden.
    const std::vector<std::string> lines = Self::DescriptionLines(description);
    const bool two = lines.size() == 2;
    if (row1) {
        row1->SetText(lines.empty() ? std::string() : lines[0]);
        row1->SetFontSize(size * scale);
        row1->SetFontSizeMax(size * scale);
        // A single line takes the whole panel's height.
        if (Transform* row = row1->GetTransform().Parent())
            if (auto* rect = row->GetGameObject().GetComponent<ui::RectTransform>()) {
                // The first row's container spans the height from 0.5 to 1 when there are two
                // lines, which leaves the lower half to the second row, and from 0 to 1 otherwise.
                // Zero offsets make its edges follow the anchors exactly.
                rect->SetAnchors(Vec2(0, two ? 0.5f : 0.0f), Vec2(1, 1));
                rect->SetOffsetMin(Vec2(0, 0));
                rect->SetOffsetMax(Vec2(0, 0));
            }
    }
    ShowPicture(icon1, first);
    // Hiding the row object takes its icon and text away together, so neither needs clearing when
    // there is no second line.
    if (row2Go) row2Go->SetActive(two);
    if (two && row2) {
        row2->SetText(lines[1]);
        row2->SetFontSize(size * scale);
        row2->SetFontSizeMax(size * scale);
        ShowPicture(icon2, second);
    }
}

// The right panel's two description rows of a text or button row.
void FindDescriptionRows(GameObject& self, GameObject*& row1, GameObject*& row2, ui::Image*& icon1, ui::Image*& icon2, ui::RichText*& text1,
                         ui::RichText*& text2) {
    // The paths are relative to the segment's own object and are shared by the text row and the
    // button row, so both templates need the same names below "#rightPanel".
    row1 = ui_find::Object(self, "#rightPanel/#row1");
    row2 = ui_find::Object(self, "#rightPanel/#row2");
    icon1 = Part<ui::Image>(self, "#rightPanel/#row1/#icon");
    icon2 = Part<ui::Image>(self, "#rightPanel/#row2/#icon");
    text1 = Part<ui::RichText>(self, "#rightPanel/#row1/#text");
    text2 = Part<ui::RichText>(self, "#rightPanel/#row2/#text");
}

// HasMap only searches these names, so their order here has no effect on which button is
// highlighted.
const char* const kMapNames[] = {"LateTriassicMap", "EarlyJurassicMap", "MiddleJurassicMap", "LateJurassicMap", "EarlyCretaceousMap", "LateCretaceousMap"};

// Removes the spaces and looks for the rest inside the map names: "Late Triassic" becomes
// "LateTriassic", which is found in "LateTriassicMap", while "Early Triassic" is found in none.
// The empty name is refused first, because an empty string is found in every string.
bool HasMap(const std::string& englishName) {
    std::string name = englishName;
    name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
    if (name.empty()) return false;
    for (const char* map : kMapNames)
        if (std::string_view(map).find(name) != std::string_view::npos) return true;
    return false;
}

}  // namespace

// ---- Segments ----

void ZelPrimordialTimelineSegment::OnCreation() { rootHLG = GetGameObject().GetComponentInChildren<ui::HorizontalLayoutGroup>(true); }

// Without a layout group every metric stays 0. The width formulas of the segments then give
// nothing above zero, and SetWidth turns that into 0.
ZelPrimordialTimelineSegment::Metrics ZelPrimordialTimelineSegment::Measure() const {
    Metrics m;
    if (!rootHLG) return m;
    if (auto* rect = rootHLG->GetGameObject().GetComponent<ui::RectTransform>()) m.width = rect->GetRect().width;
    m.spacing = rootHLG->Spacing();
    m.left = static_cast<float>(rootHLG->Padding().left);
    m.right = static_cast<float>(rootHLG->Padding().right);
    return m;
}

// Stopping the earlier routine first means that two set-ups within one frame leave only the later
// layout to run.
void ZelPrimordialTimelineSegment::LayoutNextFrame(std::function<void()> layout) {
    layoutRoutine_.Stop();
    // The work is passed as a parameter and not captured: a coroutine keeps its parameters in its
    // own frame, whereas the captures of this local lambda would be gone once the function
    // returns, before the next frame.
    auto routine = [](std::function<void()> work) -> Routine {
        co_await NextFrame();
        work();
    };
    layoutRoutine_ = StartRoutineWhenActive(routine(std::move(layout)));
}

// Long texts can use up more than the free half of a row, so a negative result is raised to 0
// before it reaches the layout element.
void ZelPrimordialTimelineSegment::SetWidth(ui::LayoutElement* element, float width) {
    if (element) element->SetPreferredWidth(std::max(0.0f, width));
}

float ZelPrimordialTimelineSegment::TextWidth(ui::RichText* text) { return text ? text->PreferredWidth() : 0.0f; }

void ZelPrimordialTimelineHeaderWithTimeSegment::OnCreation() {
    ZelPrimordialTimelineSegment::OnCreation();
    GameObject& self = GetGameObject();
    leftHorizontalLineLE = Part<ui::LayoutElement>(self, "#leftLine");
    leftLineImage = Part<ui::Image>(self, "#leftLine");
    rightLineImage = Part<ui::Image>(self, "#rightLine");
    milYearText = Part<ui::RichText>(self, "#milYear");
    headerText = Part<ui::RichText>(self, "#header");
    // The template's sizes are kept so that SetUp scales from them each time. Scaling the current
    // size instead would compound when a segment is set up twice.
    if (milYearText) originalMilYearTextSize = milYearText->FontSize();
    if (headerText) originalHeaderTextSize = headerText->FontSize();
}

void ZelPrimordialTimelineHeaderWithTimeSegment::SetUp(const PrimordialTimelineData& data, Color unitColor) {
    if (milYearText) {
        milYearText->SetText(Self::MillionYearsText(data.millionYears));
        milYearText->SetFontSize(originalMilYearTextSize * data.textSizeScale);
    }
    if (headerText) {
        headerText->SetText(data.text);
        headerText->SetFontSize(originalHeaderTextSize * data.textSizeScale);
    }
    // A clear colour means that no unit colour is known; the text and both lines then keep the
    // colours of the template.
    if (!IsClear(unitColor))
        for (ui::Graphic* g : {static_cast<ui::Graphic*>(headerText), static_cast<ui::Graphic*>(leftLineImage), static_cast<ui::Graphic*>(rightLineImage)})
            if (g) g->SetColor(unitColor);
    LayoutNextFrame([this] {
        const Metrics m = Measure();
        // Gives the left line what remains after the time, half of the header and two gaps, which
        // puts the middle of the header at the middle of the row. With width 700, left inset 10,
        // spacing 10, time 100 and header 80 the line gets 350 - 10 - 20 - 100 - 40 = 180, and 10
        // + 180 + 10 + 100 + 10 + 40 is 350 again.
        SetWidth(leftHorizontalLineLE, m.width / 2 - m.left - 2 * m.spacing - TextWidth(milYearText) - TextWidth(headerText) / 2);
    });
}

void ZelPrimordialTimelineDashedLineWithTimeSegment::OnCreation() {
    ZelPrimordialTimelineSegment::OnCreation();
    GameObject& self = GetGameObject();
    leftDashedLineLE = Part<ui::LayoutElement>(self, "#dashedLine");
    leftDashedLineImage = Part<ui::Image>(self, "#dashedLine");
    milYearText = Part<ui::RichText>(self, "#milYear");
    if (milYearText) originalMilYearTextSize = milYearText->FontSize();
}

// Takes the colour of the epoch below the line, not of the one above; Build passes it from
// NextGeochronUnit.
void ZelPrimordialTimelineDashedLineWithTimeSegment::SetUp(const PrimordialTimelineData& data, Color nextUnitColor) {
    if (milYearText) {
        milYearText->SetText(Self::MillionYearsText(data.millionYears));
        milYearText->SetFontSize(originalMilYearTextSize * data.textSizeScale);
    }
    if (leftDashedLineImage) leftDashedLineImage->SetColor(nextUnitColor);
    LayoutNextFrame([this] {
        const Metrics m = Measure();
        // Taking off one and a half gaps puts the row's middle in the centre of the gap that
        // follows the time, so the time ends half a gap left of the middle.
        SetWidth(leftDashedLineLE, m.width / 2 - m.left - 1.5f * m.spacing - TextWidth(milYearText));
    });
}

void ZelPrimordialTimelineTextRowWithDescSegment::OnCreation() {
    ZelPrimordialTimelineSegment::OnCreation();
    GameObject& self = GetGameObject();
    leadingSpaceLE = Part<ui::LayoutElement>(self, "#leadingSpace");
    centerSpaceLE = Part<ui::LayoutElement>(self, "#centerSpace");
    rightPanelLE = Part<ui::LayoutElement>(self, "#rightPanel");
    rowTextLE = Part<ui::LayoutElement>(self, "#rowText");
    rowText = Part<ui::RichText>(self, "#rowText");
    FindDescriptionRows(self, rightPanelRow1Go, rightPanelRow2Go, rightPanelRow1IconImage, rightPanelRow2IconImage, descRow1Text, descRow2Text);
    if (rowText) originalRowTextSize = rowText->FontSize();
    // One size serves both description rows; the second row's own template size is not read.
    if (descRow1Text) originalDescRowTextSize = descRow1Text->FontSize();
}

void ZelPrimordialTimelineTextRowWithDescSegment::SetUp(const PrimordialTimelineData& data, const std::optional<ZelSpriteAsset>& first,
                                                        const std::optional<ZelSpriteAsset>& second) {
    if (rowText) {
        rowText->SetText(data.text);
        rowText->SetFontSize(originalRowTextSize * data.textSizeScale);
    }
    FillDescription(data.description, descRow1Text, descRow2Text, rightPanelRow2Go, rightPanelRow1IconImage, rightPanelRow2IconImage, first, second,
                    originalDescRowTextSize, data.textSizeScale);
    LayoutNextFrame([this] {
        const Metrics m = Measure();
        // The halves of the row meet in the centre of a gap, so the right panel gives up half a
        // gap and the right inset.
        SetWidth(rightPanelLE, m.width / 2 - m.spacing / 2 - m.right);
        // What the left half has for its three parts once the inset, two whole gaps and half of
        // the middle gap are gone. The text takes half of it and the spaces a quarter each, which
        // centres the text. With width 700, left inset 20 and spacing 10, a is 350 - 20 - 25 =
        // 305, the text gets 152.5 and each space 76.25.
        const float a = m.width / 2 - m.left - 2.5f * m.spacing;
        SetWidth(rowTextLE, a / 2);
        SetWidth(leadingSpaceLE, a / 4);
        SetWidth(centerSpaceLE, a / 4);
    });
}

void ZelPrimordialTimelineButtonRowWithDescSegment::OnCreation() {
    ZelPrimordialTimelineSegment::OnCreation();
    GameObject& self = GetGameObject();
    leadingSpaceLE = Part<ui::LayoutElement>(self, "#leadingSpace");
    buttonWithLineRootLE = Part<ui::LayoutElement>(self, "#buttonWithLine");
    rightPanelLE = Part<ui::LayoutElement>(self, "#rightPanel");
    buttonLE = Part<ui::LayoutElement>(self, "#buttonWithLine/#epochButton");
    buttonTrailSpacerLE = Part<ui::LayoutElement>(self, "#buttonWithLine/#trail");
    epochButton = Part<ui::Button>(self, "#buttonWithLine/#epochButton");
    buttonText = Part<ui::RichText>(self, "#buttonWithLine/#epochButton/#buttonText");
    buttonIcon = ui_find::Object(self, "#buttonWithLine/#epochButton/#buttonIcon");
    buttonInnerImage = Part<ui::Image>(self, "#buttonWithLine/#epochButton/#inner");
    animatedOutline = Part<ZelAnimatedOutline>(self, "#buttonWithLine/#epochButton/#inner");
    buttonOutterBorderGo = ui_find::Object(self, "#buttonWithLine/#epochButton/#border");
    buttonIndicatorGo = ui_find::Object(self, "#buttonWithLine/#epochButton/#indicator");
    FindDescriptionRows(self, rightPanelRow1Go, rightPanelRow2Go, rightPanelRow1IconImage, rightPanelRow2IconImage, descRow1Text, descRow2Text);
    // The button text is scaled through its maximum font size, so that is the value to remember
    // here, unlike the plain font size kept for the description.
    if (buttonText) originalButtonTextSize = buttonText->FontSizeMax();
    if (descRow1Text) originalDescTextSize = descRow1Text->FontSize();
}

void ZelPrimordialTimelineButtonRowWithDescSegment::SetUp(const PrimordialTimelineData& data, const std::optional<ZelSpriteAsset>& first,
                                                          const std::optional<ZelSpriteAsset>& second, Color unitColor) {
    // Copied because the tap comes long after SetUp has returned and data is only a reference. The
    // unit inside the copy is still a plain pointer to an object owned elsewhere.
    sourceData = data;
    if (buttonText) {
        buttonText->SetText(data.text);
        buttonText->SetFontSizeMax(originalButtonTextSize * data.textSizeScale);
        // The text fills the button; the icon is not used.
        if (auto* rect = buttonText->GetGameObject().GetComponent<ui::RectTransform>()) {
            rect->SetOffsetMin(Vec2(0, 0));
            rect->SetOffsetMax(Vec2(0, 0));
        }
    }
    if (buttonIcon) buttonIcon->SetActive(false);
    FillDescription(data.description, descRow1Text, descRow2Text, rightPanelRow2Go, rightPanelRow1IconImage, rightPanelRow2IconImage, first, second,
                    originalDescTextSize, data.textSizeScale);
    if (buttonInnerImage) buttonInnerImage->SetColor(unitColor);
    if (epochButton) {
        // Clears an earlier tap listener before adding the new one, so that setting up the same
        // segment again does not make one tap act twice. The click sound is kept.
        ButtonExtensions::RemoveAllListenersExceptClickSound(*epochButton);
        epochButton->onClick.AddListener(this, &ZelPrimordialTimelineButtonRowWithDescSegment::OnEpochButtonClicked);
    }
    // Copied out for the lambda, which runs a frame later, when the referenced data may no longer
    // exist.
    const float ratio = data.buttonInRightPaneRatio;
    LayoutNextFrame([this, ratio] {
        const Metrics m = Measure();
        SetWidth(rightPanelLE, m.width / 2 - m.spacing / 2 - m.right);
        // The left half holds the leading space and the button group, so one whole gap and half of
        // the middle gap are taken off. The button gets its ratio of a, and c is the equal space
        // on either side. With width 700, left inset 20, spacing 10 and ratio 0.6, a is 315, c is
        // 63 and the button 189; the group is 252, which is the button plus its trailing space.
        const float a = m.width / 2 - m.left - 1.5f * m.spacing;
        const float c = a * (1 - ratio) / 2;
        SetWidth(buttonWithLineRootLE, a - c);
        SetWidth(leadingSpaceLE, c);
        SetWidth(buttonLE, a * ratio);
        SetWidth(buttonTrailSpacerLE, c);
    });
}

// Switches the two looks of the button as a whole: the outline animation, the outline it sits
// beside and the indicator are on while selected, and the plain border is on only while not
// selected.
void ZelPrimordialTimelineButtonRowWithDescSegment::SetSelected(bool selected) {
    selected_ = selected;
    if (animatedOutline) {
        animatedOutline->SetEnabled(selected);
        if (auto* target = animatedOutline->GetGameObject().GetComponent<ui::Outline>()) target->SetEnabled(selected);
    }
    if (buttonOutterBorderGo) buttonOutterBorderGo->SetActive(!selected);
    if (buttonIndicatorGo) buttonIndicatorGo->SetActive(selected);
}

void ZelPrimordialTimelineButtonRowWithDescSegment::OnEpochButtonClicked() {
    // The cast gives null for a missing unit or one that is not an epoch, and the tap is then
    // ignored.
    if (const auto* epoch = dynamic_cast<const ZelGeochronologicUnit_Epoch*>(sourceData.GeochronUnit)) Self::OnEpochTapped(epoch->epochEnum);
}

void ZelPrimordialTimelineConnector::OnCreation() {
    // The line is taken from the first child, whatever its name. Without a child both pointers
    // stay null and Colorize has no effect.
    if (GetTransform().ChildCount() == 0) return;
    GameObject& line = GetTransform().GetChild(0)->GetGameObject();
    verticalLineImage = line.GetComponent<ui::Image>();
    lineImageGradient = line.GetComponent<ui::VerticalGradient>();
}

void ZelPrimordialTimelineConnector::Colorize(Color top, Color bottom) {
    // Ensures that the gradient has been looked up before it is tested, as Build colours a
    // connector right after instantiating it.
    RunCreation();
    if (!lineImageGradient) return;
    lineImageGradient->top = top;
    lineImageGradient->bottom = bottom;
    // The gradient's colours are plain fields, so writing them triggers no redraw; the image has
    // to be marked for rebuilding itself.
    if (verticalLineImage) verticalLineImage->SetVerticesDirty();
}

// ---- The window ----

void Self::DescribeProperties(ui::UIProperties<Self>& p) {
    ZelNewWindowController::DescribeProperties(p);
    p.Field("headerWithTimeSegmentTemplate", &Self::headerWithTimeSegmentTemplate)
        .Field("verticalConnectorSegmentTemplate", &Self::verticalConnectorSegmentTemplate)
        .Field("textRowWithDescriptionSegmentTemplate", &Self::textRowWithDescriptionSegmentTemplate)
        .Field("buttonRowWithDescriptionSegmentTemplate", &Self::buttonRowWithDescriptionSegmentTemplate)
        .Field("DashedLineWithTimeSegmentTemplate", &Self::DashedLineWithTimeSegmentTemplate)
        .Field("templateSegmentWidth", &Self::templateSegmentWidth)
        .Field("headerWithTimeSegmentHeight", &Self::headerWithTimeSegmentHeight)
        .Field("textRowWithDescriptionHeight", &Self::textRowWithDescriptionHeight)
        .Field("DashedLineWithTimeHeight", &Self::DashedLineWithTimeHeight)
        .Field("buttonRowWithDescriptionHeight", &Self::buttonRowWithDescriptionHeight)
        .Field("overallHeightScale", &Self::overallHeightScale)
        .Field("textSizeScale", &Self::textSizeScale)
        .Field("buttonInRightPaneRatio", &Self::buttonInRightPaneRatio);
}

// A value of 252 becomes 252000000 years before it is written in Chinese. The conversion to an
// integer drops any fraction of a year.
std::string Self::MillionYearsText(float millionYears) {
    const float years = millionYears * 1000000.0f;
    return Corvana::longExtensions::GetNumberInChinese(static_cast<std::int64_t>(years)) + "年前";
}

// Splits at each newline and keeps empty pieces, so the result is never empty: "" gives one empty
// line, "a\nb" gives two lines, and "a\n" also gives two, the second one empty.
std::vector<std::string> Self::DescriptionLines(const std::string& description) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = description.find('\n', start);
        lines.push_back(description.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

// Walks the periods once and appends to the list in display order. A period split into n epochs,
// with n at least 1, gives 2n rows: its header, n epoch rows and n - 1 dashed lines between them,
// so three epochs make six rows. The rows point to the units passed in and do not own them.
std::vector<PrimordialTimelineData> Self::RowsFor(const std::vector<const ZelGeochronologicUnit*>& periods, const std::vector<const ZelGeochronologicUnit*>& epochs,
                                                  float scale, float ratio) {
    std::vector<PrimordialTimelineData> rows;
    auto described = [](const ZelGeochronologicUnit& u) { return u.descCn.empty() ? std::string(kMissingDescription) : u.descCn; };
    for (const ZelGeochronologicUnit* unit : periods) {
        const auto* period = dynamic_cast<const ZelGeochronologicUnit_Period*>(unit);
        // Skips entries that are not periods and those before the starting period. The comparison
        // relies on the enum values rising from older to younger periods.
        if (!period || period->periodEnum < kStartingPeriod) continue;
        PrimordialTimelineData header;
        header.DataType = Type::HeaderWithTime;
        header.text = period->nameCn + "开始";
        header.millionYears = period->startMillionYears;
        header.GeochronUnit = period;
        header.textSizeScale = scale;
        rows.push_back(header);
        const bool withEpochs = period->periodEnum == ZelGeochronologicEnum_Periods::Triassic || period->periodEnum == ZelGeochronologicEnum_Periods::Jurassic ||
                                period->periodEnum == ZelGeochronologicEnum_Periods::Cretaceous;
        if (withEpochs) {
            std::vector<const ZelGeochronologicUnit_Epoch*> children;
            for (const ZelGeochronologicUnit* e : epochs)
                if (const auto* epoch = dynamic_cast<const ZelGeochronologicUnit_Epoch*>(e); epoch && epoch->ParentPeriod == period) children.push_back(epoch);
            // Start times count back from today, so the larger value is older and goes first.
            // Epochs with equal starts keep their order from the input.
            std::stable_sort(children.begin(), children.end(), [](auto* a, auto* b) { return a->startMillionYears > b->startMillionYears; });
            for (std::size_t i = 0; i < children.size(); ++i) {
                PrimordialTimelineData row;
                row.DataType = HasMap(children[i]->nameEn) ? Type::TextButtonRowWithDescription : Type::TextRowWithDescription;
                row.text = children[i]->nameCn;
                row.description = described(*children[i]);
                row.GeochronUnit = children[i];
                row.textSizeScale = scale;
                row.buttonInRightPaneRatio = ratio;
                rows.push_back(row);
                // A dashed line is added only between two epochs, never after the last one, where
                // the next period's header follows. Its time is the end of the older epoch.
                // GeochronUnit stays null on this row; the neighbours are in the previous and next
                // fields.
                if (i + 1 < children.size()) {
                    PrimordialTimelineData dashed;
                    dashed.DataType = Type::DashedLineWithTime;
                    dashed.millionYears = children[i]->endMillionYears;
                    dashed.PreviousGeochronUnit = children[i];
                    dashed.NextGeochronUnit = children[i + 1];
                    dashed.textSizeScale = scale;
                    rows.push_back(dashed);
                }
            }
        } else if (period->periodEnum != kEndingPeriod) {
            PrimordialTimelineData row;
            row.DataType = Type::TextRowWithDescription;
            row.text = period->nameCn;
            row.description = described(*period);
            row.GeochronUnit = period;
            row.textSizeScale = scale;
            rows.push_back(row);
        }
        // Everything after the ending period in the list is dropped, so the periods must be given
        // from oldest to youngest.
        if (period->periodEnum >= kEndingPeriod) break;
    }
    return rows;
}

// Leaves the list empty if the manager or its asset is not there yet; WhileShowing calls it again
// in that case. The raw pointers are borrowed from the asset, which must outlive the list.
void Self::InitializeData() {
    orderedTimelineSourceData.clear();
    const ZelPrimordialEarthManager* manager = ZelPrimordialEarthManager::Instance;
    if (!manager || !manager->geochronologicUnitsDataAsset) return;
    std::vector<const ZelGeochronologicUnit*> periods, epochs;
    for (const auto& p : manager->geochronologicUnitsDataAsset->allPeriods) periods.push_back(p.get());
    for (const auto& e : manager->geochronologicUnitsDataAsset->allEpochs) epochs.push_back(e.get());
    orderedTimelineSourceData = RowsFor(periods, epochs, textSizeScale, buttonInRightPaneRatio);
}

void Self::OnEpochTapped(ZelGeochronologicEnum_Epochs epoch) {
    ePrimordialEarthGeochronologicMapType map{};
    // An epoch without a map type ends here, before the manager is asked for permission.
    if (!ZelPrimordialEarthManager::GetMapTypeForEpochEnum(epoch, map)) return;
    const ZelPrimordialEarthManager* manager = ZelPrimordialEarthManager::Instance;
    if (!manager) return;
    switch (manager->CheckMapChangePermission(map)) {
        case ePrimordialEarthChangeMapRequestPermission::CanChangeMap:
            // The map change is announced before the windows are told to close.
            Signals::Get<PrimordialThemeIsAboutToChangeMapSignal>().Dispatch(map, 0.4f);
            Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true);
            break;
        // Nothing is downloaded at this point: the message only offers a button, and its action
        // asks for the download window.
        case ePrimordialEarthChangeMapRequestPermission::RequireDownloading:
            ZelOverlayMessageWindowBuilder()
                .SetMessage("需要先下载远古地球的内容才可以显示这个时期的地图")
                .SetStyle(ZelOverlayMessageWindowProperties::OneButton)
                .SetLeftButtonText("查看")
                .SetLeftButtonCloseSelfThenOpen(true)
                .SetLeftButtonAction([] { Signals::Get<ShowOverlayDownloadRemoteAssetsWindowSignal>().Dispatch(); })
                .DispatchSignal();
            break;
        default: break;
    }
}

void Self::OnCreation() {
    GameObject& self = GetGameObject();
    closeButton = ui_find::Get<ui::Button>(self, "#closeButton");
    scrollRect = ui_find::Get<ui::ScrollRect>(self, "#scroll");
    if (GameObject* content = ui_find::Object(self, "#scroll/#content")) {
        timelineRoot = &content->GetTransform();
        timelineRectTransform = content->GetComponent<ui::RectTransform>();
    }
    InitializeData();
    // Called with the base's name because this class's own OnCreated only forwards to
    // CreatedByEngine; an unqualified call would end up in that override again.
    ZelNewWindowController::OnCreated();
}

void Self::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); });
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &Self::UpdateOnThemeChangeBeganEvent);
    // The map type carried by the signal is ignored, since the selection is read from the
    // manager's current map.
    Signals::Get<LoadPrimordialEarthGeochronologicMapEndedSignal>().AddListener(this, [this](ePrimordialEarthGeochronologicMapType) { UpdateButtonRowSelection(); });
}

void Self::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    // Read again at every showing, and before the routine starts, because Build takes all row
    // colours from these settings. Null is allowed and leads to clear colours.
    drawSettings = game && game->MainSceneSettings ? game->MainSceneSettings->primordialThemeDrawSettings : nullptr;
    if (orderedTimelineSourceData.empty()) InitializeData();
    // Ends a routine left over from an earlier showing, so that two of them cannot wait side by
    // side and both build the rows.
    showing_.Stop();
    showing_ = StartRoutineWhenActive(ShowOrCreateTimeline());
}

Color Self::UnitColor(const ZelGeochronologicUnit* unit) const { return drawSettings ? drawSettings->GetAnyGeochronologicUnitColor(unit) : Color(0, 0, 0, 0); }

Routine Self::ShowOrCreateTimeline() {
    if (built_) {
        UpdateButtonRowSelection();
        co_return;
    }
    // Build derives all widths from the content's rect, so it waits a frame for the layout to give
    // that rect a size.
    co_await NextFrame();
    Build();
    // The segments set their widths a frame after Build, so the heights of the content and of its
    // parent are measured only after this pause.
    co_await WaitSeconds(0.2f);
    const Transform* parent = timelineRoot ? timelineRoot->Parent() : nullptr;
    const ui::RectTransform* view = parent ? parent->GetGameObject().GetComponent<ui::RectTransform>() : nullptr;
    if (view) timelineVisiableHeight = view->GetRect().height;
    if (timelineRectTransform) timelineTotalHeight = timelineRectTransform->GetRect().height;
}

void Self::Build() {
    // Returns before built_ is set, so the next showing tries again if the content object was not
    // found.
    if (!timelineRoot || !timelineRectTransform) return;
    built_ = true;
    const float w = timelineRectTransform->GetRect().width;
    // k stretches widths and f stretches heights, independently of each other. A content width of
    // 1050 against a template width of 700 gives k = 1.5. Both divisions fall back to 1 when the
    // divisor is not positive.
    const float k = templateSegmentWidth > 0 ? w / templateSegmentWidth : 1.0f;
    const float screenScale = ZelDeviceManager::GetDeviceScreenScale();
    const float f = (screenScale > 0 ? ZelDeviceManager::GetDeviceHeightScreenScaleOnly() / screenScale : 1.0f) * overallHeightScale;
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    const ZelPrimordialTimelineRowSpritesSettings* sprites = nullptr;
    if (game && game->MainSceneSettings)
        if (auto* holder = game->MainSceneSettings->GetGameObject().GetComponent<ZelThemeDrawSettingsHolder>(); holder && holder->settings)
            sprites = &holder->settings->primordialTimelineRowSprites;
    const auto& rows = orderedTimelineSourceData;
    // The bounds check lets the loop ask about i + 1 on the last row.
    auto isHeaderOrDashed = [&](std::size_t i) { return i < rows.size() && (rows[i].DataType == Type::HeaderWithTime || rows[i].DataType == Type::DashedLineWithTime); };
    int buttonsBefore = 0;
    // A button is highlighted when the count of buttons before it equals the number of the current
    // map type. The order of the button rows therefore has to follow the order of that enum.
    const int current = ZelPrimordialEarthManager::Instance ? static_cast<int>(ZelPrimordialEarthManager::Instance->CurrentGeochronologicMapType) : 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const PrimordialTimelineData& row = rows[i];
        if (row.DataType == Type::HeaderWithTime) {
            GameObject* header = Objects::Instantiate(headerWithTimeSegmentTemplate, timelineRoot);
            // Headers go straight under the root without a connector; a failed instantiation skips
            // just this row.
            if (!header) continue;
            if (auto* element = header->GetComponent<ui::LayoutElement>()) {
                element->SetPreferredWidth(w);
                element->SetPreferredHeight(f * headerWithTimeSegmentHeight);
            }
            if (auto* segment = header->GetComponent<ZelPrimordialTimelineHeaderWithTimeSegment>()) segment->SetUp(row, UnitColor(row.GeochronUnit));
            continue;
        }
        // A dashed row gets a connector of height 0, and the rows around it make room instead by
        // adding half of its height on each side that touches a header or dashed line. With the
        // default sizes and f = 1, a text row between a header and a dashed line is 120 + 30 + 30
        // = 180 high.
        float h = row.DataType == Type::TextRowWithDescription ? textRowWithDescriptionHeight
                  : row.DataType == Type::TextButtonRowWithDescription ? buttonRowWithDescriptionHeight
                                                                       : 0.0f;
        if (row.DataType != Type::DashedLineWithTime) {
            if (i > 0 && isHeaderOrDashed(i - 1)) h += DashedLineWithTimeHeight * 0.5f;
            if (isHeaderOrDashed(i + 1)) h += DashedLineWithTimeHeight * 0.5f;
        }
        GameObject* connectorObject = Objects::Instantiate(verticalConnectorSegmentTemplate, timelineRoot);
        if (!connectorObject) continue;
        if (auto* element = connectorObject->GetComponent<ui::LayoutElement>()) {
            element->SetPreferredWidth(w);
            element->SetPreferredHeight(f * h);
        }
        auto* connector = connectorObject->GetComponent<ZelPrimordialTimelineConnector>();
        // Fills verticalLineImage, which is read just below.
        if (connector) connector->RunCreation();
        if (connector && connector->verticalLineImage)
            if (auto* rect = connector->verticalLineImage->GetGameObject().GetComponent<ui::RectTransform>())
                rect->SetSizeDelta(Vec2(k * rect->GetRect().width, f * h));
        if (row.DataType != Type::DashedLineWithTime && connector) {
            // The gradient runs from this unit's colour to that of the next unit, so a dashed row,
            // which has no unit of its own, is stepped over. One step is enough because RowsFor
            // never puts two dashed rows together. After the last epoch of a period the next entry
            // is a header and gives the new period's colour.
            std::size_t next = i + 1;
            if (next < rows.size() && rows[next].DataType == Type::DashedLineWithTime) ++next;
            connector->Colorize(UnitColor(row.GeochronUnit), next < rows.size() ? UnitColor(rows[next].GeochronUnit) : Color(0, 0, 0, 0));
        }
        std::optional<ZelSpriteAsset> first, second;
        if (sprites) sprites->GetAnyGeochronologicUnitSprite(row.GeochronUnit, first, second);
        // Segments become children of their connector, so destroying the root's children removes
        // them too.
        Transform* parent = &connectorObject->GetTransform();
        switch (row.DataType) {
            case Type::TextRowWithDescription:
                if (GameObject* o = Objects::Instantiate(textRowWithDescriptionSegmentTemplate, parent))
                    if (auto* segment = o->GetComponent<ZelPrimordialTimelineTextRowWithDescSegment>()) segment->SetUp(row, first, second);
                break;
            case Type::TextButtonRowWithDescription:
                if (GameObject* o = Objects::Instantiate(buttonRowWithDescriptionSegmentTemplate, parent))
                    if (auto* segment = o->GetComponent<ZelPrimordialTimelineButtonRowWithDescSegment>()) {
                        segment->SetUp(row, first, second, UnitColor(row.GeochronUnit));
                        // The count rises only together with an entry in buttonRows, so it equals
                        // the index that UpdateButtonRowSelection uses later.
                        segment->SetSelected(buttonsBefore == current);
                        buttonRows.emplace_back(segment);
                        ++buttonsBefore;
                    }
                break;
            case Type::DashedLineWithTime:
                if (GameObject* o = Objects::Instantiate(DashedLineWithTimeSegmentTemplate, parent)) {
                    // The segment has the full dashed height although its connector has none, so
                    // it lies over the room left by the neighbouring rows.
                    if (auto* rect = o->GetComponent<ui::RectTransform>()) rect->SetSizeDelta(Vec2(k * rect->GetRect().width, f * DashedLineWithTimeHeight));
                    if (auto* segment = o->GetComponent<ZelPrimordialTimelineDashedLineWithTimeSegment>()) segment->SetUp(row, UnitColor(row.NextGeochronUnit));
                }
                break;
            default: break;
        }
    }
}

void Self::UpdateButtonRowSelection() {
    const int current = ZelPrimordialEarthManager::Instance ? static_cast<int>(ZelPrimordialEarthManager::Instance->CurrentGeochronologicMapType) : 0;
    // Works by position, so a row whose weak reference has expired is skipped but keeps its place,
    // and the later indices still match their map types.
    for (std::size_t i = 0; i < buttonRows.size(); ++i)
        if (auto* row = buttonRows[i].Get()) row->SetSelected(static_cast<int>(i) == current);
}

void Self::UpdateOnThemeChangeBeganEvent(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    // The begin call is paired with the finish call at the end, so an early return in between
    // would leave the pair open.
    if (themes) themes->ObjectBeginThemeChange(this);
    if (theme == eEarthTheme::KnowledgeEarth || theme == eEarthTheme::GeographyEarth || theme == eEarthTheme::HistoryEarth) {
        // Only the built rows go; orderedTimelineSourceData is kept. Clearing built_ makes the
        // next showing build them again with freshly read colours.
        buttonRows.clear();
        if (timelineRoot)
            for (int i = timelineRoot->ChildCount() - 1; i >= 0; --i) Objects::Destroy(&timelineRoot->GetChild(i)->GetGameObject());
        built_ = false;
    }
    if (themes) themes->ObjectFinishThemeChange(this);
}

}  // namespace zel
