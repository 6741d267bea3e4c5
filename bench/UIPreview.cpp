// A scratch tool for looking at screens made from UI templates: builds a template over a plain
// sky-blue backdrop on a headless engine, draws the UI draw data on the processor (textures
// bilinear, glyphs from the signed-distance-field atlas, scissor clips; stencil masks ignored)
// and writes a PNG.
//
//   ui_preview --template NAME [--set path/Component.property=TEXT]... [--width PX] [--height PX]
//              [--reference WxH] [--templates FOLDER] [--sprites FOLDER] --out FILE.png
// The sprites default to the build's generated UI sprite sheet. Pointer input can be scripted:
// --tap X,Y (screen pixels, origin bottom-left) taps there after the first second of frames.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Texture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/platform/Screen.h"
#include "engine/text/TextService.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIDrawData.h"
#include "engine/ui/UISpriteLibrary.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/UITemplates.h"
#include "ui/frame/ZelFrameTemplateComponents.h"
#include "ui/screens/ZelOverlayMessageWindowController.h"
#include "ui/widgets/ZelWidgetTemplates.h"

namespace {

using namespace zel::engine;
using namespace zel::engine::ui;

// A picture of w by h pixels in floating-point RGBA, row after row with four floats per pixel, all
// starting at zero. main fills it with the backdrop, Draw blends the UI over that, and main then
// copies its colours into a Texture for the PNG.
struct Canvas32 {
    int w, h;
    std::vector<float> rgba;
    Canvas32(int width, int height) : w(width), h(height), rgba(static_cast<std::size_t>(width * height * 4), 0) {}
    // Lays c over the pixel by its alpha: red 1 at alpha 0.25 over red 0.6 gives 0.25 + 0.45 =
    // 0.7. Only alpha is clamped. x and y are not checked, so callers must keep them inside the
    // picture, as the loops in Draw and main do.
    void Blend(int x, int y, Color c) {
        float* p = &rgba[static_cast<std::size_t>((y * w + x) * 4)];
        const float a = std::clamp(c.a, 0.0f, 1.0f);
        p[0] = c.r * a + p[0] * (1 - a);
        p[1] = c.g * a + p[1] * (1 - a);
        p[2] = c.b * a + p[2] * (1 - a);
        p[3] = a + p[3] * (1 - a);
    }
};

// Gives the colour that Draw multiplies into the vertex colour. A glyph texel is white with its
// coverage as alpha, so text takes the vertex colour; a reference with no texture gives opaque
// white, so plain shapes show the vertex colour alone.
Color Sample(const UITextureRef& ref, Vec2 uv) {
    if (ref.IsGlyphPage()) {
        auto& atlas = text::TextService::Get().Atlas();
        const std::uint8_t* page = atlas.PagePixels(ref.glyphPage);
        const int size = atlas.PageSize();
        if (!page || size <= 0) return {1, 1, 1, 0};
        // Takes the nearest texel. A coordinate of exactly 1 would land on index size, one past
        // the last texel, so both indices are clamped to size - 1.
        const int x = std::clamp(static_cast<int>(uv.x * static_cast<float>(size)), 0, size - 1);
        const int y = std::clamp(static_cast<int>(uv.y * static_cast<float>(size)), 0, size - 1);
        const float d = static_cast<float>(page[y * size + x]) / 255.0f;
        const float edge = 0.5f, soft = 0.06f;
        // Turns distance into coverage over a narrow ramp round the outline value 0.5: 0.44 and
        // below give 0, 0.5 gives 0.5, 0.56 and above give 1.
        const float a = std::clamp((d - (edge - soft)) / (2 * soft), 0.0f, 1.0f);
        return {1, 1, 1, a};
    }
    if (ref.texture && ref.texture->Width() > 0) {
        // Content textures are not readable: sample a readable copy of each.
        static std::map<const Texture*, std::shared_ptr<Texture>> copies;
        // Sample runs once per covered pixel, so a copy is made on the first use of a texture and
        // kept, keyed by the texture's address, until the program ends. A texture that is already
        // readable is stored as it is.
        auto& copy = copies[ref.texture.get()];
        if (!copy) copy = ref.texture->IsReadable() ? ref.texture : ref.texture->CreateReadableCopy();
        return copy->GetPixelBilinear(uv.x, uv.y);
    }
    return {1, 1, 1, 1};
}

// Rasterises the batches in list order, so later ones cover earlier ones. There is no depth test:
// order alone decides what is on top.
void Draw(const UIDrawData& d, Canvas32& out) {
    for (const UIDrawBatch& b : d.batches) {
        // A mask shape is judged by the alpha of its first vertex: when that is zero the batch is
        // dropped, otherwise it is drawn like any other graphic.
        if (b.writesStencil && d.vertices[d.indices[b.firstIndex]].color.a <= 0) continue;
        for (std::uint32_t i = b.firstIndex; i + 2 < b.firstIndex + b.indexCount + 0; i += 3) {
            const UIVertex& v0 = d.vertices[d.indices[i]];
            const UIVertex& v1 = d.vertices[d.indices[i + 1]];
            const UIVertex& v2 = d.vertices[d.indices[i + 2]];
            float x0 = std::min({v0.position.x, v1.position.x, v2.position.x});
            float x1 = std::max({v0.position.x, v1.position.x, v2.position.x});
            float y0 = std::min({v0.position.y, v1.position.y, v2.position.y});
            float y1 = std::max({v0.position.y, v1.position.y, v2.position.y});
            // The clip only narrows the box of pixels to visit. If triangle and clip do not
            // overlap, the bounds cross and the loops below run zero times.
            if (b.clipped) {
                x0 = std::max(x0, b.clip.xMin());
                x1 = std::min(x1, b.clip.xMax());
                y0 = std::max(y0, b.clip.yMin());
                y1 = std::min(y1, b.clip.yMax());
            }
            const Vec2 a = v0.position, e1 = v1.position - a, e2 = v2.position - a;
            // Twice the signed area of the triangle. Near zero it has no inside and would make the
            // divisions below blow up, so it is skipped. Either winding works, since s and t are
            // divided by the same signed value.
            const float det = e1.x * e2.y - e1.y * e2.x;
            if (std::abs(det) < 1e-9f) continue;
            // Rounding outwards visits each pixel the box touches: 10.3 to 12.2 gives 10, 11 and
            // 12. The limits 0, out.w and out.h keep Blend inside the picture.
            for (int y = std::max(0, static_cast<int>(std::floor(y0))); y < std::min(out.h, static_cast<int>(std::ceil(y1))); ++y)
                for (int x = std::max(0, static_cast<int>(std::floor(x0))); x < std::min(out.w, static_cast<int>(std::ceil(x1))); ++x) {
                    const Vec2 p = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - a;
                    // Solves p = s * e1 + t * e2 for the pixel centre. With e1 (4, 0), e2 (0, 4)
                    // and p (1, 2), det is 16, s is 0.25, t is 0.5 and the weight left for v0 is
                    // 0.25.
                    const float s = (p.x * e2.y - p.y * e2.x) / det;
                    const float t = (e1.x * p.y - e1.y * p.x) / det;
                    if (s < 0 || t < 0 || s + t > 1) continue;
                    const float r = 1 - s - t;
                    const Vec2 uv = v0.uv * r + v1.uv * s + v2.uv * t;
                    const Color vc{v0.color.r * r + v1.color.r * s + v2.color.r * t, v0.color.g * r + v1.color.g * s + v2.color.g * t,
                                   v0.color.b * r + v1.color.b * s + v2.color.b * t, v0.color.a * r + v1.color.a * s + v2.color.a * t};
                    const Color tc = Sample(b.texture, uv);
                    out.Blend(x, y, {vc.r * tc.r, vc.g * tc.g, vc.b * tc.b, vc.a * tc.a});
                }
        }
    }
}

}  // namespace

// Reads the arguments, builds the template under a canvas, steps the engine, plays the taps and
// then draws one picture. Returns 2 for bad arguments, 1 when the preview template cannot be
// loaded or instantiated, and 0 after writing.
int main(int argc, char** argv) {
    std::string name, outFile, folder = std::string(ZEL_SOURCE_DIR) + "/data/ui";
    std::string sprites = std::string(ZEL_BINARY_DIR) + "/Generated/UI";
    std::vector<std::pair<std::string, std::string>> sets;
    std::vector<Vec2> taps;
    int width = 750, height = 1334;
    // The canvas's reference resolution (a phone held upright unless told).
    int refWidth = 750, refHeight = 1334;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the argument after the current one by moving i. An option standing last gets an
        // empty text.
        auto next = [&]() -> std::string { return i + 1 < argc ? argv[++i] : ""; };
        if (arg == "--template") name = next();
        else if (arg == "--out") outFile = next();
        else if (arg == "--templates") folder = next();
        else if (arg == "--sprites") sprites = next();
        else if (arg == "--width") width = std::atoi(next().c_str());
        else if (arg == "--height") height = std::atoi(next().c_str());
        else if (arg == "--reference") {
            const std::string wh = next();
            const auto x = wh.find('x');
            if (x != std::string::npos) {
                refWidth = std::atoi(wh.substr(0, x).c_str());
                refHeight = std::atoi(wh.substr(x + 1).c_str());
            }
        } else if (arg == "--tap") {
            const std::string xy = next();
            const auto comma = xy.find(',');
            if (comma != std::string::npos) taps.emplace_back(std::stof(xy.substr(0, comma)), std::stof(xy.substr(comma + 1)));
        } else if (arg == "--set") {
            const std::string kv = next();
            // Splits at the first equals sign, so the value may hold more of them: a.b=1=2 sets
            // a.b to 1=2.
            const auto eq = kv.find('=');
            if (eq != std::string::npos) sets.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        }
    }
    // atoi gives 0 for text that does not start with a number, so such sizes are caught here too.
    if (name.empty() || outFile.empty() || width <= 0 || height <= 0 || refWidth <= 0 || refHeight <= 0) {
        std::cerr << "usage: ui_preview --template NAME [--set path/Component.property=TEXT]... [--width PX] [--height PX] "
                     "[--reference WxH] --out FILE.png\n";
        return 2;
    }
    Screen::SetSize(width, height);
    EngineConfig config;
    config.persistPreferences = false;
    Engine engine(config);
    GameObject* root = Objects::Create("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    root->AddComponent<GraphicRaycaster>();
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {static_cast<float>(refWidth), static_cast<float>(refHeight)};
    UISpriteLibrary::Get().LoadFolder(sprites);
    UITemplateLibrary& library = UITemplateLibrary::Get();
    zel::RegisterZelWidgetTemplates(library);
    zel::RegisterFrameTemplateComponents(library);
    zel::RegisterMessageDialogTemplateComponents(library);
    if (library.LoadFolder(folder) == 0) std::cerr << "no templates loaded from " << folder << "\n";
    // Templates that make objects by template name (indicators, list rows) find them.
    library.RegisterWith(engine.Templates());
    // Values set on the instance, as a controller would.
    std::string setDoc = "{\"templates\": {\"Preview\": {\"template\": \"" + name + "\", \"set\": {";
    for (std::size_t k = 0; k < sets.size(); ++k) {
        // Key and value become JSON strings here so that dump() adds the quotes and escapes; a
        // quotation mark or backslash in a value would otherwise break the document.
        TemplateJson key = sets[k].first, value = sets[k].second;
        setDoc += (k ? "," : "") + key.dump() + ":" + value.dump();
    }
    setDoc += "}}}}";
    std::string error;
    if (!library.LoadText(setDoc, "preview", &error)) {
        std::cerr << error << "\n";
        return 1;
    }
    if (!library.Instantiate("Preview", &root->GetTransform())) return 1;
    // A second of frames: animations that play when shown have finished.
    engine.StepFrames(60);
    for (Vec2 p : taps) {
        // Press and release go into separate frames, so the UI sees the touch begin before it
        // ends. The 60 frames after each tap let its effects play out before the next tap or the
        // picture.
        for (TouchPhase phase : {TouchPhase::Began, TouchPhase::Ended}) {
            FrameInput in;
            in.touches.push_back({0, p, {0, 0}, phase, 1});
            Input::Inject(in);
            engine.StepFrames(1);
        }
        engine.StepFrames(60);
    }
    const UIDrawData& d = UISystem::Get().BuildDrawData();
    Canvas32 picture(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The opaque backdrop runs from (0.35, 0.62, 0.86) at row 0 towards (0.6, 0.82, 0.96)
            // at the last row. It must be laid before Draw, which blends over what is there.
            const float t = static_cast<float>(y) / static_cast<float>(height);
            picture.Blend(x, y, {0.35f + 0.25f * t, 0.62f + 0.2f * t, 0.86f + 0.1f * t, 1});
        }
    Draw(d, picture);
    Texture tex(width, height);
    std::vector<Color> pixels(static_cast<std::size_t>(width * height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = {picture.rgba[i * 4], picture.rgba[i * 4 + 1], picture.rgba[i * 4 + 2], 1};
    tex.SetPixels(pixels);
    std::ofstream(outFile, std::ios::binary) << image::EncodePng(tex);
    std::cout << outFile << ": " << d.batches.size() << " batches, " << d.indices.size() / 3 << " triangles\n";
    return 0;
}
