// A scratch tool for looking at text: lays out a text with the font-backed text service, draws it
// from the glyph atlas as the renderer's text shader would, and writes a PNG.
//
//   text_preview [--text TEXT | --file FILE] [--size PX] [--width PX] [--height PX] [--bold]
//                [--align left|center|right|justified] [--auto-size MIN:MAX] [--ellipsis]
//                [--atlas ATLAS.png] --out FILE.png

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/ImageCodec.h"
#include "engine/text/FontTextService.h"
#include "engine/text/TextRasterizer.h"

namespace {

using namespace zel::engine;
using namespace zel::engine::text;

// Used when neither --text nor --file is given. It mixes Chinese text with full-width punctuation,
// quotation marks, a dash, an ellipsis, Latin words and digits, so that one picture shows how they
// sit together on a line.
const char* const kSample =
    "中华人民共和国的首都是北京。长城是中国古代的军事防御工程，是一道高大、坚固而且连绵不断的长垣。"
    "“万里长城”——人们这样称呼它……（英文：The Great Wall）全长约21196千米！";

// Returns 2, which main passes on as the exit status for a bad command line; a file that cannot be
// read or written gives 1 and success gives 0.
int Usage() {
    std::cerr << "usage: text_preview [--text TEXT | --file FILE] [--size PX] [--width PX] [--height PX] [--bold]\n"
                 "                    [--align left|center|right|justified] [--auto-size MIN:MAX] [--ellipsis]\n"
                 "                    [--atlas ATLAS.png] --out FILE.png\n";
    return 2;
}

// A failed open leaves the stream in a failed state and the write after it does nothing, so the
// one test at the end reports a failed open as well as a failed write.
bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    return static_cast<bool>(out);
}

// The atlas page as a grey picture (field bytes as they are; 128 is a glyph's edge).
std::string AtlasPng(const GlyphAtlas& atlas, int page) {
    const int size = atlas.PageSize();
    Texture picture(size, size, true);
    std::vector<std::uint8_t> pixels;
    atlas.CopyPage(page, pixels);
    std::vector<Color> colors(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Maps a byte to the range 0 to 1, so the edge value 128 comes out as a middle grey of
        // about 0.502.
        const float v = pixels[i] / 255.0f;
        colors[i] = Color(v, v, v, 1);
    }
    picture.SetPixels(colors);
    return image::EncodePng(picture);
}

}  // namespace

int main(int argc, char** argv) {
    std::string text = kSample, out, atlasOut;
    FontStyle style{32};
    LayoutSettings settings;
    // A height of 0 leaves the picture's height to the laid-out text, unless --height sets one.
    settings.box = {640, 0};
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Takes the next argument and moves i past it, or returns null when the option stands
        // last. The conditions below compare the name first, so an argument is consumed only by
        // the option that matches. With a trailing "--size" the null makes that condition false,
        // no later branch matches, and the loop ends in Usage.
        auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        const char* v = nullptr;
        if (arg == "--bold") {
            style.bold = true;
        } else if (arg == "--ellipsis") {
            settings.overflow = Overflow::Ellipsis;
        } else if ((arg == "--text") && (v = value())) {
            text = v;
        } else if (arg == "--file" && (v = value())) {
            std::ifstream in(v, std::ios::binary);
            if (!in) {
                std::cerr << "text_preview: cannot read '" << v << "'\n";
                return 1;
            }
            std::stringstream buffer;
            buffer << in.rdbuf();
            text = buffer.str();
        } else if (arg == "--size" && (v = value())) {
            style.size = std::strtof(v, nullptr);
        } else if (arg == "--width" && (v = value())) {
            // strtof gives 0 for text that is not a number, and a width of 0 or less makes the
            // picture as wide as the layout turns out.
            settings.box.x = std::strtof(v, nullptr);
        } else if (arg == "--height" && (v = value())) {
            settings.box.y = std::strtof(v, nullptr);
        } else if (arg == "--align" && (v = value())) {
            const std::string_view a = v;
            // Any other word, a misspelt one included, falls through to Left without a message.
            settings.horizontal = a == "center"      ? HorizontalAlign::Center
                                  : a == "right"     ? HorizontalAlign::Right
                                  : a == "justified" ? HorizontalAlign::Justified
                                                     : HorizontalAlign::Left;
        } else if (arg == "--auto-size" && (v = value())) {
            float low = 0, high = 0;
            // Both numbers are required: "10:45" converts two values and is accepted, while "10"
            // converts one and ends in Usage.
            if (std::sscanf(v, "%f:%f", &low, &high) != 2) return Usage();
            settings.autoSize = true;
            settings.minSize = low;
            settings.maxSize = high;
        } else if (arg == "--out" && (v = value())) {
            out = v;
        } else if (arg == "--atlas" && (v = value())) {
            atlasOut = v;
        } else {
            return Usage();
        }
    }
    // Checked after the loop because the options may come in any order.
    if (out.empty()) return Usage();

    FontTextService service;
    std::cout << "font: " << (service.HasFont() ? service.FontName(style.bold) : "(none, boxes)") << "\n";
    // The layout call receives a span over this single run, so the run has to stay alive while the
    // text is laid out.
    const TextRun run{text, style, Color(0.1f, 0.1f, 0.15f, 1)};
    const TextLayout layout = service.Layout(std::span<const TextRun>(&run, 1), settings);
    const int margin = 16;
    // A positive box side fixes the picture's size, otherwise the layout's own size is used,
    // rounded up so that a fraction of a pixel is not cut off. A width of 640 gives 640 + 2 * 16 =
    // 672, and a text 75.2 high without a set height gives 76 + 32 = 108.
    const int width = static_cast<int>(std::ceil(settings.box.x > 0 ? settings.box.x : layout.size.x)) + 2 * margin;
    const int height = static_cast<int>(std::ceil(settings.box.y > 0 ? settings.box.y : layout.size.y)) + 2 * margin;
    auto picture = std::make_shared<Texture>(width, height, true);
    // The white ground has to be filled in before DrawText, since filling it later would wipe out
    // the text. The cast makes the product a size_t multiplication instead of an int one.
    picture->SetPixels(std::vector<Color>(static_cast<std::size_t>(width) * height, Color(1, 1, 1, 1)));
    DrawText(layout, service.Atlas(), *picture, {static_cast<float>(margin), static_cast<float>(margin)});
    if (!WriteFile(out, image::EncodePng(*picture))) {
        std::cerr << "text_preview: cannot write '" << out << "'\n";
        return 1;
    }
    std::cout << "wrote " << out << " (" << width << "x" << height << ", " << layout.lines.size() << " lines, size "
              << layout.appliedSize << (layout.truncated ? ", truncated" : "") << ")\n";
    // This has to come after the layout, which is what brings the text's glyphs into this new
    // service's atlas. Only page 0 is written; with no page at all the option is passed over and
    // the exit status stays 0.
    if (!atlasOut.empty() && service.Atlas().PageCount() > 0) {
        if (!WriteFile(atlasOut, AtlasPng(service.Atlas(), 0))) {
            std::cerr << "text_preview: cannot write '" << atlasOut << "'\n";
            return 1;
        }
        std::cout << "wrote " << atlasOut << " (atlas page 0 of " << service.Atlas().PageCount() << ")\n";
    }
    return 0;
}
