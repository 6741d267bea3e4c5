/*
 * Gives UI tests a text service with predictable sizes and a fixture that runs a real engine
 * against it. In the text service, Layout does all the placing; Measure returns the size Layout
 * reports, and FitSize searches for a font size by calling Measure, which Layout in turn uses for
 * automatic sizing. The fixture installs the screen size and the text service before it builds the
 * engine, and takes them down in the opposite order. Tests then make objects under the canvas,
 * step frames and inject touches, each of which runs one frame.
 */
#pragma once
// A headless engine with one overlay canvas over a 750 x 1334 screen, a text service with fixed
// metrics, and helpers to make UI objects and to press the screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Utf.h"
#include "engine/platform/Screen.h"
#include "engine/text/TextService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace zel::engine::ui::testing {

// Every ASCII character is half an em wide, every other one a full em; lines are 1.2 em; lines
// wrap at the box's width between any two characters. Glyphs are laid out from the top-left.
class FixedTextService final : public text::TextService {
public:
    using TextService::Layout;
    static float Advance(char32_t c, float size) { return c < 0x80 ? 0.5f * size : size; }
    text::TextLayout Layout(std::span<const text::TextRun> runs, const text::LayoutSettings& s) override {
        text::TextLayout out;
        float scale = 1.0f;
        const float reference = runs.empty() ? 16.0f : runs.front().style.size;
        if (s.autoSize && !runs.empty()) {
            std::string all;
            for (const auto& r : runs) all += r.utf8;
            // The fitted size becomes one factor for all runs, so their proportions survive. With
            // a first run of 20 fitted to 15 the factor is 0.75, and a run of 40 is laid out at
            // 30. The search itself measures the joined text in the first run's style.
            scale = FitSize(all, runs.front().style, s.box, s.minSize, s.maxSize) / reference;
        }
        out.appliedSize = reference * scale;
        float lineHeight = 0;
        for (const auto& r : runs) lineHeight = std::max(lineHeight, 1.2f * r.style.size * scale * s.lineSpacing);
        // Text without runs still takes one line, of 1.2 * 16 = 19.2 units.
        if (runs.empty()) lineHeight = 1.2f * reference;
        // One entry per line, opened with the first line, so the entry count is also the line
        // count.
        std::vector<float> widths{0};
        float x = 0;
        for (int ri = 0; ri < static_cast<int>(runs.size()); ++ri) {
            const float size = runs[ri].style.size * scale;
            int offset = 0;
            for (char32_t c : utf::Utf8ToCodePoints(runs[ri].utf8)) {
                // Length of the character in UTF-8, so that byteOffset points into the run's own
                // text; the offset starts again at 0 for each run.
                const int bytes = c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
                // The x > 0 test keeps a character wider than the box on its line; without it an
                // empty line would be added before it. The small tolerance lets an exact fit stay:
                // in a box 50 wide at size 20, five ASCII characters reach 50 and the sixth wraps.
                if (c == U'\n' || (s.wrap && s.box.x > 0 && x + Advance(c, size) > s.box.x + 1e-3f && x > 0)) {
                    widths.push_back(0);
                    x = 0;
                    if (c == U'\n') {
                        offset += bytes;
                        continue;
                    }
                }
                text::PlacedGlyph g;
                // Heights are counted down from 0 here because the top is known only after all
                // lines are counted; the shift follows below.
                g.position = {x, -static_cast<float>(widths.size()) * lineHeight};
                g.size = {Advance(c, size), size};
                g.color = runs[ri].color;
                g.tag = runs[ri].tag;
                g.run = ri;
                g.byteOffset = offset;
                g.line = static_cast<int>(widths.size()) - 1;
                g.fontSize = size;
                out.glyphs.push_back(g);
                x += Advance(c, size);
                widths.back() = x;
                offset += bytes;
            }
        }
        float width = 0;
        for (float w : widths) width = std::max(width, w);
        out.size = {width, lineHeight * static_cast<float>(widths.size())};
        // A box without a height is replaced by the text's own height, which puts the last
        // baseline at 0. With a box 100 high and lines of 24, the first baseline is 76 and the
        // second 52.
        const float top = s.box.y > 0 ? s.box.y : out.size.y;
        for (auto& g : out.glyphs) g.position.y += top;
        for (int i = 0; i < static_cast<int>(widths.size()); ++i) {
            text::LineInfo info;
            info.width = widths[i];
            info.baseline = top - static_cast<float>(i + 1) * lineHeight;
            out.lines.push_back(info);
        }
        return out;
    }
    Vec2 Measure(std::string_view utf8, text::FontStyle style, float maxWidth) override {
        text::LayoutSettings s;
        s.box = {maxWidth, 0};
        // A width of zero or less means unlimited, so only line feeds break the text.
        s.wrap = maxWidth > 0;
        return Layout(utf8, style, s).size;
    }
    float FitSize(std::string_view utf8, text::FontStyle style, Vec2 box, float minSize, float maxSize) override {
        // Walks down from the largest size in steps of 1 and takes the first that fits; a box side
        // of zero or less sets no limit. The smallest size is returned untested, so the text may
        // still overflow there. From 20 with a minimum of 10.5 it tries 20 to 11, then gives 10.5.
        for (float size = maxSize; size > minSize; size -= 1.0f) {
            style.size = size;
            const Vec2 m = Measure(utf8, style, box.x);
            if ((box.x <= 0 || m.x <= box.x + 1e-3f) && (box.y <= 0 || m.y <= box.y + 1e-3f)) return size;
        }
        return minSize;
    }
    float LineHeight(text::FontStyle style) override { return 1.2f * style.size; }
    bool HasGlyphs(std::string_view, bool) override { return true; }
    text::GlyphAtlas& Atlas() override { return atlas_; }

private:
    struct NoAtlas final : text::GlyphAtlas {
        int PageCount() const override { return 0; }
        int PageSize() const override { return 0; }
        const std::uint8_t* PagePixels(int) const override { return nullptr; }
        std::uint64_t PageVersion(int) const override { return 0; }
        float Spread() const override { return 4; }
        float BaseSize() const override { return 32; }
    } atlas_;
};

// Fixture owning one engine per test. The component pointers refer to the canvas object and are
// not owned here, so they must not be used once the engine is reset.
struct UITest : ::testing::Test {
    UITest() {
        Screen::SetSize(750, 1334);
        text::TextService::SetForTesting(std::make_shared<FixedTextService>());
        EngineConfig config;
        config.persistPreferences = false;
        engine = std::make_unique<Engine>(config);
        GameObject* root = Objects::Create("Canvas");
        canvasRect = root->AddComponent<RectTransform>();
        canvas = root->AddComponent<Canvas>();
        raycaster = root->AddComponent<GraphicRaycaster>();
    }
    ~UITest() override {
        // Members are destroyed only after this body has run, so without the explicit reset the
        // engine would outlive the text service and the screen size it was built with.
        engine.reset();
        text::TextService::SetForTesting(nullptr);
        Screen::Reset();
    }

    // A UI object under `parent` (the canvas when null), centred anchors, the given size.
    RectTransform* Make(const std::string& name, RectTransform* parent = nullptr, Vec2 size = {100, 100}, Vec2 position = {0, 0}) {
        // The parent is given at creation, before the size and position are set relative to it.
        GameObject* o = Objects::Create(name, parent ? &parent->GetTransform() : &canvasRect->GetTransform());
        auto* r = o->AddComponent<RectTransform>();
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(position);
        return r;
    }
    template <class T>
    T* MakeWith(const std::string& name, RectTransform* parent = nullptr, Vec2 size = {100, 100}, Vec2 position = {0, 0}) {
        // The RectTransform is already on the object when T is added, so T can find it from the
        // start.
        return Make(name, parent, size, position)->GetGameObject().AddComponent<T>();
    }

    void Frame(float dt = 1.0f / 60.0f) { engine->StepFrames(1, dt); }
    void Frames(int n, float dt = 1.0f / 60.0f) { engine->StepFrames(n, dt); }
    void Touch(Vec2 p, TouchPhase phase, int finger = 0) {
        FrameInput in;
        // Each call carries a single touch, so two fingers pressed through this helper arrive in
        // different frames.
        in.touches.push_back({finger, p, {0, 0}, phase, 1});
        Input::Inject(in);
        Frame();
    }
    // A finger down and up at one point over two frames.
    void Tap(Vec2 p) {
        Touch(p, TouchPhase::Began);
        Touch(p, TouchPhase::Ended);
    }
    // Screen pixels of the centre of a rectangle.
    static Vec2 CentreOf(const RectTransform* r) { return r->GetScreenRect().Center(); }

    std::unique_ptr<Engine> engine;
    RectTransform* canvasRect = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
};

}  // namespace zel::engine::ui::testing
