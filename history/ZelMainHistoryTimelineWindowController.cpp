/*
 * Lays out historical places as template copies down a scrolling list, with the distance between
 * neighbours taken from an integrated curve of length per year. Creation finds the child objects
 * and fills a table of cumulative lengths; the first show builds the entries, waits for the layout
 * and records where they ended up. Later shows reuse these entries and positions to move the ring
 * and scroll. The curve has to be set before creation, since the table is computed only there.
 * Certain theme changes destroy the entries, so the next show rebuilds them.
 */
#include "history/ZelMainHistoryTimelineWindowController.h"

#include <algorithm>
#include <cmath>

#include "content/ZelHistoricalPlaceData.h"
#include "content/ZelPersistentDataManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Signal.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIProperties.h"
#include "engine/ui/UITemplates.h"
#include "frame/ZelMainSceneGameManager.h"
#include "frame/ZelSceneSettings.h"
#include "frame/ZelSignals.h"
#include "globe/ZelEarthThemeManager.h"
#include "history/ZelHistoryAtlasManager.h"
#include "history/ZelThemeDrawSettings.h"
#include "sdk/core/CvnAnimationCurveAsset.h"
#include "ui/frame/ZelUIFind.h"
#include "ui/widgets/ZelContentPictures.h"
#include "ui/widgets/ZelUIExtensions.h"

using namespace zel::engine;

namespace zel {

using Self = ZelMainHistoryTimelineWindowController;

namespace {

template <class T>
T* Optional(GameObject& root, const char* path) {
    Transform* t = root.GetTransform().Find(path);
    return t ? t->GetGameObject().GetComponent<T>() : nullptr;
}

// Keys joined by straight lines (each key's slopes are those of its two neighbouring stretches).
AnimationCurve PiecewiseLinear(const std::vector<Vec2>& points) {
    std::vector<Keyframe> keys;
    // With points (-4000, 1), (0, 2) and (2000, 6) the middle key gets an incoming slope of
    // 0.00025 and an outgoing one of 0.002. The years must strictly grow, because each slope
    // divides by the difference between two of them.
    for (std::size_t i = 0; i < points.size(); ++i) {
        Keyframe k{points[i].x, points[i].y, 0, 0};
        if (i > 0) k.inTangent = (points[i].y - points[i - 1].y) / (points[i].x - points[i - 1].x);
        if (i + 1 < points.size()) k.outTangent = (points[i + 1].y - points[i].y) / (points[i + 1].x - points[i].x);
        // The end keys have a neighbour on one side only and copy that slope to the other; a lone
        // point keeps both at 0.
        if (i == 0) k.inTangent = k.outTangent;
        if (i + 1 == points.size()) k.outTangent = k.inTangent;
        keys.push_back(k);
    }
    return AnimationCurve(std::move(keys));
}

float Integrate(const AnimationCurve& curve, float start, float end, int steps) {
    return Corvana::Math::CvnAnimationCurveAsset::Integrate([&curve](float t) { return curve.Evaluate(t); }, start, end, std::max(1, steps));
}

}  // namespace

// The panel image and the button are both looked up on #eventPanel. The vertical line goes through
// Optional and is null in templates that lack it.
void ZelHistoricalTimelineSegment::OnCreation() {
    GameObject& self = GetGameObject();
    eventPanel = ui_find::Get<ui::Image>(self, "#eventPanel");
    typeIconImage = ui_find::Get<ui::Image>(self, "#typeIcon");
    eventNameLabel = ui_find::Get<ui::TextGraphic>(self, "#eventName");
    yearLabel = ui_find::Get<ui::TextGraphic>(self, "#year");
    dotImage = ui_find::Get<ui::Image>(self, "#dot");
    horizontalLine = ui_find::Get<ui::Image>(self, "#horizontalLine");
    verticalLine = Optional<ui::Image>(self, "#verticalLine");
    eventButton = ui_find::Get<ui::Button>(self, "#eventPanel");
}

void ZelHistoricalTimelineLabel::OnCreation() {
    GameObject& self = GetGameObject();
    labelText = ui_find::Get<ui::TextGraphic>(self, "#labelText");
    yearText = ui_find::Get<ui::TextGraphic>(self, "#yearText");
    eventButton = ui_find::Get<ui::Button>(self, "#labelButton");
}

void Self::DescribeProperties(ui::UIProperties<Self>& p) {
    ZelNewWindowController::DescribeProperties(p);
    p.Field("leftSegmentTemplate", &Self::leftSegmentTemplate)
        .Field("rightSegmentTemplate", &Self::rightSegmentTemplate)
        .Field("verticalConnectorTemplate", &Self::verticalConnectorTemplate)
        .Field("leftLabelTemplate", &Self::leftLabelTemplate)
        .Field("rightLabelTemplate", &Self::rightLabelTemplate)
        .Field("currentAtlasYearRingTemplate", &Self::currentAtlasYearRingTemplate)
        .Field("templateSegmentWidth", &Self::templateSegmentWidth)
        .Field("templateSegmentHeight", &Self::templateSegmentHeight)
        .Field("templateLabelWidth", &Self::templateLabelWidth)
        .Field("templateLabelHeight", &Self::templateLabelHeight)
        .Field("timelineOverallScale", &Self::timelineOverallScale)
        .Field("eventPanelHorizontalRandomOffset", &Self::eventPanelHorizontalRandomOffset)
        // [year, length per year] pairs, joined by straight lines.
        .Custom("timeScaleCurve", [](Self& w, const ui::TemplateJson& v, ui::TemplateBuild& b) {
            std::vector<Vec2> points;
            if (!v.is_array() || v.size() < 2) {
                b.Warn("timeScaleCurve wants at least two [year, length] pairs");
                return false;
            }
            for (const auto& item : v) {
                Vec2 point;
                if (!b.ReadVec2(item, point, "timeScaleCurve")) return false;
                // PiecewiseLinear divides by the gap between years, so two equal years would
                // divide by zero and are refused along with falling ones.
                if (!points.empty() && point.x <= points.back().x) {
                    b.Warn("timeScaleCurve: the years must grow");
                    return false;
                }
                points.push_back(point);
            }
            // The curve is replaced only once every pair has passed; a refused list leaves the
            // earlier curve in place, by default a constant 1.
            w.timeScaleCurve = PiecewiseLinear(points);
            return true;
        });
}

// Adds up the curve one century at a time with one integration step per year. With the constant
// curve 1 the entry for -3900 is 100 and the one for 2000 is 6000.
std::map<int, float> Self::BuildLengthCache(const AnimationCurve& curve) {
    std::map<int, float> cache{{kFirstCachedYear, 0.0f}};
    float sum = 0;
    for (int start = kFirstCachedYear; start < kLastCachedYear; start += 100) {
        sum += Integrate(curve, static_cast<float>(start), static_cast<float>(start + 100), 100);
        cache[start + 100] = sum;
    }
    return cache;
}

float Self::GetYearTimelineLength(const std::map<int, float>& cache, const AnimationCurve& curve, int year) {
    // Years beyond the table share the length of its nearest end: -10000 is drawn at -4000 with
    // length 0, and 2010 falls together with 2000.
    if (year < kFirstCachedYear || year > kLastCachedYear) {
        const int clamped = std::clamp(year, kFirstCachedYear, kLastCachedYear);
        Log::Warning("[HistoryTimeline] year " + std::to_string(year) + " lies outside the timeline; drawn at " + std::to_string(clamped));
        year = clamped;
    }
    // Division truncates towards zero, which rounds negative years up, so a further 100 is
    // subtracted to start no later than the year: -3950 gives -3900, then -4000. For 1950 the
    // start is 1800, and the constant curve 1 yields 5800 + 150 = 5950. Whole centuries integrate
    // from -4000 on a base of 0.
    const int start = year % 100 != 0 ? (year / 100) * 100 - 100 : kFirstCachedYear;
    const auto at = cache.find(start);
    const float base = at != cache.end() ? at->second : 0.0f;
    return base + Integrate(curve, static_cast<float>(start), static_cast<float>(year), year - start);
}

std::optional<float> Self::ScrollPositionFor(float position, float segmentHeight, float total, float visible) {
    // A timeline no taller than its view does not scroll.
    if (total == 0 || visible == 0 || total <= visible) return std::nullopt;
    // Half an entry is taken off the position and the rest is measured against the distance that
    // can be scrolled. Position 660, height 120, total 3000 and view 600 give 600 / 2400 = 0.25,
    // returned as 0.75, since 1 stands for the top of the list.
    const float v = std::clamp((position - segmentHeight * 0.5f) / (total - visible), 0.0f, 1.0f);
    return 1.0f - v;
}

void Self::OnCreation() {
    GameObject& self = GetGameObject();
    closeButton = ui_find::Get<ui::Button>(self, "#closeButton");
    scrollRect = ui_find::Get<ui::ScrollRect>(self, "#scroll");
    if (GameObject* content = ui_find::Object(self, "#scroll/#content")) {
        timelineRoot = &content->GetTransform();
        timelineRectTransform = content->GetComponent<ui::RectTransform>();
    }
    cachedYearTimelineLength = BuildLengthCache(timeScaleCurve);
    ZelNewWindowController::OnCreated();
}

void Self::AddListeners() {
    ZelNewWindowController::AddListeners();
    if (closeButton) closeButton->onClick.AddListener(this, [] { Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true); });
    Signals::Get<ThemeChangeBeganSignal>().AddListener(this, &Self::UpdateOnThemeChangeBeganEvent);
}

void Self::WhileShowing() {
    ZelNewWindowController::WhileShowing();
    // An earlier run may still be waiting in its build or layout pause, so it is stopped before
    // the next begins; otherwise two runs could work on the same entries.
    showing_.Stop();
    showing_ = StartRoutineWhenActive(ShowOrCreateTimeline());
}

std::optional<std::string> Self::CurrentYearPlaceId() const {
    ZelHistoryAtlasManager* atlas = ZelHistoryAtlasManager::Instance;
    return atlas ? atlas->GetCurrentDisplayYearFirstHistoricalPlaceId() : std::nullopt;
}

Routine Self::ShowOrCreateTimeline() {
    if (HasEntries()) {
        const std::optional<std::string> id = CurrentYearPlaceId();
        CreateYearIndicator(id);
        if (id && !id->empty()) ScrollToPlace(*id);
        co_return;
    }
    co_await NextFrame();
    Build();
    CreateYearIndicator(CurrentYearPlaceId());
    // The layout needs time to place the new entries, so positions and heights are read only after
    // this pause.
    co_await WaitSeconds(0.2f);
    // Entries lie at negative y below the root, so the sign is flipped to give a distance
    // downwards: -660 is stored as 660. Entries destroyed during the pause are left out.
    buttonVerticalPositions.clear();
    for (const auto& [id, entry] : spawnedTimelinePlaceButtons)
        if (GameObject* o = entry.Get()) buttonVerticalPositions[id] = -o->GetTransform().LocalPosition().y;
    // The content's parent serves as the viewport; its height and the content's height are the two
    // sizes ScrollPositionFor needs.
    const Transform* parent = timelineRoot ? timelineRoot->Parent() : nullptr;
    const ui::RectTransform* view = parent ? parent->GetGameObject().GetComponent<ui::RectTransform>() : nullptr;
    if (view) timelineVisiableHeight = view->GetRect().height;
    if (timelineRectTransform) timelineTotalHeight = timelineRectTransform->GetRect().height;
}

void Self::Build() {
    ZelPersistentDataManager* content = ZelPersistentDataManager::Instance;
    if (!content || !timelineRoot || !timelineRectTransform) return;
    const float w = timelineRectTransform->GetRect().width;
    // Templates are drawn for templateSegmentWidth; k stretches them to the actual width, so 1050
    // over 700 gives 1.5. A template width of 0 or less means no scaling.
    const float k = templateSegmentWidth > 0 ? w / templateSegmentWidth : 1.0f;
    const ZelMainSceneGameManager* game = ZelMainSceneGameManager::Instance;
    const ZelHistoricalPlaceDrawSetting* draw = game && game->MainSceneSettings ? game->MainSceneSettings->historicalPlaceDrawSettings : nullptr;
    // Both previous and length count from year -4000 in curve units, so the first gap is the
    // stretch from -4000 to the first place.
    float previous = 0;
    int i = 0;
    for (ZelHistoricalPlaceData* place : content->OrderedHistoricalPlaces()) {
        if (!place) continue;
        const bool label = place->IsLabel();
        const float h = label ? templateLabelHeight : templateSegmentHeight;
        const float length = GetYearTimelineLength(cachedYearTimelineLength, timeScaleCurve, place->startTime.year);
        const float gap = (length - previous) * timelineOverallScale;
        // An entry takes up h of the gap itself and a connector fills the rest: a gap of 300 with
        // a 120 segment leaves 180. With a smaller gap the entries simply follow each other.
        if (h < gap) {
            if (GameObject* connector = Objects::Instantiate(verticalConnectorTemplate, timelineRoot)) {
                connector->GetTransform().SetLocalScale(Vec3(k, k, 1));
                if (auto* element = connector->GetComponent<ui::LayoutElement>()) {
                    element->SetPreferredWidth(element->PreferredWidth() * k);
                    // The layout gets the scaled height while the image inside stays in template
                    // units, as its parent's scale already enlarges it: with k 1.5 that is 270
                    // against 180.
                    element->SetPreferredHeight(k * (gap - h));
                }
                if (connector->GetTransform().ChildCount() > 0)
                    if (auto* image = connector->GetTransform().GetChild(0)->GetGameObject().GetComponent<ui::RectTransform>())
                        image->SetSizeWithCurrentAnchors(ui::Axis::Vertical, gap - h);
            }
        }
        const std::string& tpl = label ? (i % 2 == 0 ? leftLabelTemplate : rightLabelTemplate) : (i % 2 == 0 ? leftSegmentTemplate : rightSegmentTemplate);
        GameObject* entry = Objects::Instantiate(tpl, timelineRoot);
        if (entry) {
            spawnedTimelinePlaceButtons[place->itemID] = WeakRef<GameObject>(entry);
            entry->GetTransform().SetLocalScale(Vec3(k, k, 1));
            if (auto* element = entry->GetComponent<ui::LayoutElement>()) {
                element->SetPreferredWidth(w);
                element->SetPreferredHeight(k * h);
            }
            if (entry->GetTransform().ChildCount() > 0)
                if (auto* first = entry->GetTransform().GetChild(0)->GetGameObject().GetComponent<ui::RectTransform>())
                    first->SetAnchoredPosition(first->AnchoredPosition() + Vec2(0, (k - 1) * h * 0.5f));
            const std::string id = place->itemID;
            const std::string year = place->startTime.ToYearString();
            if (auto* l = entry->GetComponent<ZelHistoricalTimelineLabel>()) {
                if (l->labelText) l->labelText->SetText(place->ShortenedItemNameCN());
                if (l->yearText) l->yearText->SetText(year);
                if (l->eventButton) l->eventButton->onClick.AddListener(this, [this, id] { OnEntryTapped(id); });
            } else if (auto* s = entry->GetComponent<ZelHistoricalTimelineSegment>()) {
                if (s->eventNameLabel) s->eventNameLabel->SetText(place->ShortenedItemNameCN());
                if (s->yearLabel) s->yearLabel->SetText(year);
                // The type serves as an index into the setting's lists; converted to an unsigned
                // value, a negative one becomes huge and fails the size checks, leaving the
                // template's colours.
                const auto type = static_cast<std::size_t>(place->type);
                if (draw && type < draw->placeTextColors.size() && s->eventNameLabel) s->eventNameLabel->SetColor(draw->placeTextColors[type]);
                if (draw && type < draw->placeColors.size()) {
                    for (ui::Image* image : {s->horizontalLine, s->dotImage, s->eventPanel})
                        if (image) image->SetColor(draw->placeColors[type]);
                }
                if (draw && type < draw->placeIconSprites.size() && draw->placeIconSprites[type].IsSet() && s->typeIconImage) {
                    // The picture may arrive after the timeline has been destroyed, so the
                    // callback holds a weak reference and drops the sprite if the icon is gone.
                    WeakRef<ui::Image> icon(s->typeIconImage);
                    ZelContentPictures::Load(draw->placeIconSprites[type].key, [icon](std::shared_ptr<Sprite> sprite) {
                        if (ui::Image* image = icon.Get()) image->SetSprite(std::move(sprite));
                    });
                }
                // The offset is a range, not a vector: x and y are the two bounds of a random
                // horizontal shift, and (0, 0) turns it off.
                if (eventPanelHorizontalRandomOffset != Vec2(0, 0) && s->eventButton)
                    if (auto* rect = s->eventButton->GetGameObject().GetComponent<ui::RectTransform>())
                        rect->SetAnchoredPosition(rect->AnchoredPosition() +
                                                  Vec2(Engine::Get().Random().Range(eventPanelHorizontalRandomOffset.x, eventPanelHorizontalRandomOffset.y), 0));
                if (s->eventButton) s->eventButton->onClick.AddListener(this, [this, id] { OnEntryTapped(id); });
            }
        }
        previous = length;
        ++i;
    }
}

void Self::CreateYearIndicator(const std::optional<std::string>& placeId) {
    // The old ring goes first, so a call without an id only clears it.
    if (GameObject* ring = spawnedAtlasYearRingObject.Get()) Objects::Destroy(ring);
    spawnedAtlasYearRingObject = WeakRef<GameObject>();
    if (!placeId || !HasEntries()) return;
    // A year whose first place has no entry gets no ring.
    const auto at = spawnedTimelinePlaceButtons.find(*placeId);
    GameObject* entry = at != spawnedTimelinePlaceButtons.end() ? at->second.Get() : nullptr;
    if (!entry || entry->GetTransform().ChildCount() == 0) return;
    spawnedAtlasYearRingObject = WeakRef<GameObject>(Objects::Instantiate(currentAtlasYearRingTemplate, entry->GetTransform().GetChild(0)));
}

void Self::ScrollToPlace(const std::string& placeId) {
    const auto at = buttonVerticalPositions.find(placeId);
    if (at == buttonVerticalPositions.end() || !scrollRect) return;
    if (const auto v = ScrollPositionFor(at->second, templateSegmentHeight, timelineTotalHeight, timelineVisiableHeight)) scrollRect->SetVerticalNormalizedPosition(*v);
}

void Self::OnEntryTapped(const std::string& placeId) {
    CreateYearIndicator(placeId);
    Signals::Get<HistoricalPlaceTimelineButtonIsAboutToBeClickedSignal>().Dispatch(placeId);
    Signals::Get<RequestCloseAllWindowsSignal>().Dispatch(true);
}

void Self::DestroyTimeline() {
    // Children are removed from the last to the first, so the remaining indices stay valid even if
    // a destroyed child leaves the list at once. Connectors go too, as they are children of the
    // same root.
    if (timelineRoot)
        for (int i = timelineRoot->ChildCount() - 1; i >= 0; --i) Objects::Destroy(&timelineRoot->GetChild(i)->GetGameObject());
    spawnedTimelinePlaceButtons.clear();
    buttonVerticalPositions.clear();
    spawnedAtlasYearRingObject = WeakRef<GameObject>();
}

void Self::UpdateOnThemeChangeBeganEvent(eEarthTheme theme) {
    ZelEarthThemeManager* themes = ZelEarthThemeManager::Instance;
    if (themes) themes->ObjectBeginThemeChange(this);
    // With the map of entries emptied, HasEntries turns false and the next show builds everything
    // anew; for other themes the timeline is kept.
    if (theme == eEarthTheme::KnowledgeEarth || theme == eEarthTheme::GeographyEarth || theme == eEarthTheme::PrimordialEarth) DestroyTimeline();
    if (themes) themes->ObjectFinishThemeChange(this);
}

}  // namespace zel
