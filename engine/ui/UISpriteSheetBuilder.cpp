/*
 * Draws the UI's sprite page in memory and lists where each sprite lies on it. Shapes come first,
 * computed from distance formulas, then icons rendered from a font; a shelf packer gives each its
 * place. The packer counts rows from the page's top while the texture and the recorded rectangles
 * count from the bottom, and two small lambdas in BuildUISpriteSheet do that conversion. The
 * result becomes sprites directly through MakeSprites, or a PNG and a JSON index in the form
 * UISpriteLibrary::LoadSheet reads.
 */
#include "engine/ui/UISpriteSheetBuilder.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/assets/ImageCodec.h"
#include "engine/assets/Sprite.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/text/Font.h"

namespace zel::engine::ui {
namespace {

constexpr int kPage = 1024;
// Empty pixels around each sprite, so that filtered sampling at its edge does not pick up a
// neighbour.
constexpr int kGap = 2;

// Signed distance to a rounded rectangle centred at the origin (negative inside).
float RoundedBox(Vec2 p, Vec2 halfSize, float radius) {
    // q is measured from the centre of the corner's circle. With half size 31 and radius 22, the
    // point (31, 0) gives q = (22, -9) and distance 22 + 0 - 22 = 0, on the edge; the origin gives
    // q = (-9, -9) and -9 - 22 = -31.
    const Vec2 q = glm::abs(p) - halfSize + Vec2(radius);
    return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Coverage 0..1 of one pixel from a distance in pixels (a one-pixel soft edge).
float Cover(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

struct Shape {
    const char* name;
    int size;
    Vec4 border;
    // Alpha 0..1 at a pixel centre, in pixels from the sprite's lower-left corner.
    std::function<float(Vec2 p, float size)> alpha;
};

// Most outlines stop one pixel short of the sprite to leave room for the soft edge: at size 64 the
// edge lies 31 from the centre, and the outermost pixel centre, at 31.5, gets Cover(0.5) = 0. A
// nine-slice border must hold the margin and the corner radius, or stretching bends the corners: 1
// + 22 = 23 fits in 24.
std::vector<Shape> Shapes() {
    auto centred = [](Vec2 p, float size) { return p - Vec2(size * 0.5f); };
    return {
        {"panel_round", 64, Vec4(24), [=](Vec2 p, float s) { return Cover(RoundedBox(centred(p, s), Vec2(s * 0.5f - 1), 22)); }},
        {"button_pill", 64, Vec4(31), [=](Vec2 p, float s) { return Cover(RoundedBox(centred(p, s), Vec2(s * 0.5f - 1), 31)); }},
        {"circle", 64, Vec4(0), [=](Vec2 p, float s) { return Cover(glm::length(centred(p, s)) - (s * 0.5f - 1)); }},
        {"ring", 64, Vec4(0),
         [=](Vec2 p, float s) {
             // The product of two covers keeps a band 5 pixels wide inside the edge: d = -2 gives
             // 1 * 1, while d = -8 gives 1 * Cover(3) = 0.
             const float d = glm::length(centred(p, s)) - (s * 0.5f - 1);
             return Cover(d) * Cover(-d - 5);
         }},
        {"outline_round", 64, Vec4(24),
         [=](Vec2 p, float s) {
             // The same band as the ring's, 4 pixels wide, following the rounded box.
             const float d = RoundedBox(centred(p, s), Vec2(s * 0.5f - 1), 22);
             return Cover(d) * Cover(-d - 4);
         }},
        // Rounded top corners, square bottom: a tab standing on a bar.
        {"tab_top", 64, Vec4(20, 4, 20, 20),
         [=](Vec2 p, float s) {
             // y grows upward, so c.y < 0 is the lower half. There only the sides are tested,
             // which fills down to the last row. The halves meet without a seam, because beside
             // the middle the rounded distance is also |x| - 31.
             const Vec2 c = centred(p, s);
             const float rounded = RoundedBox(c, Vec2(s * 0.5f - 1), 18);
             return c.y < 0 ? Cover(std::abs(c.x) - (s * 0.5f - 1)) : Cover(rounded);
         }},
        // A soft shadow to lay under panels: alpha falls off over 16 pixels outside a rounded box.
        {"shadow_soft", 96, Vec4(40),
         [=](Vec2 p, float s) {
             // The box's half size is 48 - 17 = 31, so the 16 pixels of falloff end one pixel
             // inside the sprite. Squaring t softens the tail: d = 8 gives t = 0.5 and alpha 0.25.
             const float d = RoundedBox(centred(p, s), Vec2(s * 0.5f - 17), 22);
             const float t = std::clamp(1 - d / 16, 0.0f, 1.0f);
             return d <= 0 ? 1.0f : t * t;
         }},
        {"square", 16, Vec4(0), [](Vec2, float) { return 1.0f; }},
    };
}

// A shelf packer over one page, filling from the top-left.
struct Packer {
    // x and y are the next free corner, counted from the page's top left; shelf is the height of
    // the tallest sprite in the current row.
    int x = kGap, y = kGap, shelf = 0;
    bool Place(int w, int h, int& outX, int& outTop) {
        // A row ends when the sprite and its gap no longer fit: with x at 1004, a 96 wide icon
        // needs 1102, so it starts a new row below the tallest sprite.
        if (x + w + kGap > kPage) {
            x = kGap;
            y += shelf + kGap;
            shelf = 0;
        }
        if (y + h + kGap > kPage) return false;
        outX = x;
        outTop = y;
        x += w + kGap;
        shelf = std::max(shelf, h);
        return true;
    }
};

}  // namespace

// Each name becomes a sprite called "icon_" plus the name, so renaming an entry changes what
// templates must ask for.
const std::vector<UIIcon>& DefaultUIIcons() {
    static const std::vector<UIIcon> icons = {
        {"close", 0xE5CD},        {"back", 0xE5C4},         {"home", 0xE88A},        {"settings", 0xE8B8},  {"star", 0xE838},
        {"favorite", 0xE87D},     {"volume_up", 0xE050},    {"volume_off", 0xE04F},  {"share", 0xE80D},     {"camera", 0xE3B0},
        {"search", 0xE8B6},       {"info", 0xE88E},         {"chevron_left", 0xE5CB}, {"chevron_right", 0xE5CC}, {"check", 0xE876},
        {"add", 0xE145},          {"remove", 0xE15B},       {"play", 0xE037},        {"pause", 0xE034},     {"place", 0xE55F},
        {"globe", 0xE80B},        {"quiz", 0xE8FD},         {"history", 0xE889},     {"menu", 0xE5D2},      {"lock", 0xE897},
        {"download", 0xE2C4},     {"mic", 0xE029},          {"category", 0xE574},    {"extension", 0xE87B}, {"view_3d", 0xE84D},
        {"person", 0xE7FD},       {"help", 0xE887},         {"music_note", 0xE405},  {"voice", 0xE91F},     {"timeline", 0xE922},
        {"pets", 0xE91D},         {"notifications", 0xE7F4},
        // The lists' open sections and the country row.
        {"expand_more", 0xE5CF},  {"flag", 0xE153},
        {"fullscreen", 0xE5D0},   {"translate", 0xE8E2},    {"stop", 0xE047},        {"image", 0xE3F4},     {"movie", 0xE02C},
    };
    return icons;
}

// If no font can be opened here, the sheet is still built, with the shapes only.
std::filesystem::path DefaultIconFontPath() { return "/usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf"; }

BuiltSpriteSheet BuildUISpriteSheet(const std::filesystem::path& iconFont) {
    BuiltSpriteSheet sheet;
    sheet.page = std::make_shared<Texture>(kPage, kPage);
    Texture& page = *sheet.page;
    Packer packer;
    // Writes alpha at (px, py) of a sprite whose top-left corner is at (left, top) from the page's top.
    auto put = [&](int left, int top, int h, int px, int py, float a) {
        // py counts from the sprite's bottom, so it is flipped within the sprite and then within
        // the page: top 2, height 64 and py 0 give row 1023 - 65 = 958. That equals the y recorded
        // by `add`, 1024 - 2 - 64, and the two must stay in step. The colour is white throughout;
        // only alpha carries the shape.
        page.SetPixel(left + px, kPage - 1 - (top + (h - 1 - py)), {1, 1, 1, a});
    };
    auto add = [&](const std::string& name, int w, int h, Vec4 border, int left, int top) {
        BuiltSprite s;
        s.name = name;
        s.x = left;
        s.y = kPage - top - h;
        s.width = w;
        s.height = h;
        s.border = border;
        sheet.sprites.push_back(s);
    };
    for (const Shape& shape : Shapes()) {
        int left = 0, top = 0;
        if (!packer.Place(shape.size, shape.size, left, top)) break;
        // Sampled at pixel centres, hence the 0.5: a 64 pixel shape is then symmetric about 32.
        for (int py = 0; py < shape.size; ++py)
            for (int px = 0; px < shape.size; ++px)
                put(left, top, shape.size, px, py, shape.alpha({px + 0.5f, py + 0.5f}, static_cast<float>(shape.size)));
        add(shape.name, shape.size, shape.size, shape.border, left, top);
    }

    std::string error;
    std::unique_ptr<text::Font> font = iconFont.empty() ? nullptr : text::Font::Open({iconFont, 0}, &error);
    if (!font) {
        // Not a failure of the build: the shapes are already placed, and the caller gets them with
        // the problem noted.
        sheet.problems.push_back("UI sprites: no icons, the icon font '" + iconFont.string() + "' cannot be opened" +
                                 (error.empty() ? "" : ": " + error));
        Log::Warning(sheet.problems.back());
        return sheet;
    }
    constexpr int kIcon = 96, kIconPixels = 80;
    for (const UIIcon& icon : DefaultUIIcons()) {
        // Glyph 0 stands for a character the font lacks. It is not rendered, so the empty image
        // reports it below instead of a placeholder box being drawn.
        const std::uint32_t glyph = font->GlyphFor(icon.codePoint);
        text::GlyphImage image = glyph ? font->Render(glyph, kIconPixels, false) : text::GlyphImage{};
        if (image.coverage.width <= 0) {
            sheet.problems.push_back(std::string("UI sprites: the icon font has no glyph for '") + icon.name + "'");
            Log::Warning(sheet.problems.back());
            continue;
        }
        int left = 0, top = 0;
        if (!packer.Place(kIcon, kIcon, left, top)) {
            sheet.problems.push_back("UI sprites: the page is full");
            Log::Warning(sheet.problems.back());
            break;
        }
        // The icon's em box (80 px) centred in the sprite; the glyph sits at its offsets from the
        // em box's baseline, which the font puts at the box's bottom.
        const int ox = (kIcon - kIconPixels) / 2 + image.left;
        // image.top is the glyph's height above the baseline, which lies 80 rows below the box's
        // top: a top of 70 starts the glyph 8 + 10 = 18 rows down.
        const int oyTop = (kIcon - kIconPixels) / 2 + (kIconPixels - image.top);
        for (int gy = 0; gy < image.coverage.height; ++gy)
            for (int gx = 0; gx < image.coverage.width; ++gx) {
                const int px = ox + gx, pyFromTop = oyTop + gy;
                // A glyph may reach beyond its em box; past the 8 pixel margin it is cut, so that
                // it cannot draw into a neighbouring sprite.
                if (px < 0 || px >= kIcon || pyFromTop < 0 || pyFromTop >= kIcon) continue;
                const float a = static_cast<float>(image.coverage.pixels[static_cast<std::size_t>(gy * image.coverage.width + gx)]) / 255.0f;
                put(left, top, kIcon, px, kIcon - 1 - pyFromTop, a);
            }
        // The full 96 pixel cell is recorded, not the glyph's tight box, so the icons keep their
        // common scale and alignment.
        add(std::string("icon_") + icon.name, kIcon, kIcon, Vec4(0), left, top);
    }
    return sheet;
}

std::string BuiltSpriteSheet::IndexJson(const std::string& pageFile) const {
    nlohmann::json list = nlohmann::json::array();
    for (const BuiltSprite& s : sprites) {
        nlohmann::json j = {{"name", s.name}, {"rect", {s.x, s.y, s.width, s.height}}};
        // A zero border is left out, since LoadSheet starts from zeros when the entry is absent.
        if (s.border != Vec4(0)) j["border"] = {s.border.x, s.border.y, s.border.z, s.border.w};
        list.push_back(std::move(j));
    }
    // The explicit array keeps "pages" a list even with its single page, as LoadSheet requires.
    nlohmann::json doc = {{"pages", nlohmann::json::array({{{"file", pageFile}, {"sprites", list}}})}};
    return doc.dump(1);
}

std::vector<std::shared_ptr<Sprite>> BuiltSpriteSheet::MakeSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    for (const BuiltSprite& s : sprites) {
        // The centred pivot matches LoadSheet's default. The index carries no pivot, so a sheet
        // read back from disk gives the same one.
        auto sprite = std::make_shared<Sprite>(page,
                                               PixelRect{static_cast<float>(s.x), static_cast<float>(s.y), static_cast<float>(s.width),
                                                         static_cast<float>(s.height)},
                                               Vec2(0.5f, 0.5f));
        sprite->name = s.name;
        sprite->border = s.border;
        out.push_back(std::move(sprite));
    }
    return out;
}

// Missing icons do not make this fail; a sheet with shapes only is written and answers true.
bool WriteUISpriteSheet(const std::filesystem::path& folder, const std::filesystem::path& iconFont, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const BuiltSpriteSheet sheet = BuildUISpriteSheet(iconFont);
    const std::string png = image::EncodePng(*sheet.page);
    // Binary mode keeps the PNG's bytes from newline translation on platforms that do it.
    std::ofstream pageOut(folder / "UISprites.png", std::ios::binary);
    pageOut << png;
    std::ofstream indexOut(folder / "UISprites.json");
    indexOut << sheet.IndexJson("UISprites.png");
    // A folder that could not be created shows up here, because a stream that failed to open tests
    // false.
    if (!pageOut || !indexOut) {
        if (error) *error = "UI sprites: cannot write into '" + folder.string() + "'";
        return false;
    }
    return true;
}

}  // namespace zel::engine::ui
