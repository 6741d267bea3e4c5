// Pictures of the sample content: flags, mini country maps, globe skins and placeholder pictures,
// and the checks of the hand-written data sets that name them.
#include "tools/generator/SampleDataGenerator.h"

#include "tools/generator/PrimordialDrift.h"

#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <set>

namespace zel::tools {

using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Gives the parsed document, or nullopt with the reason in *error; error is written without a
// check, so callers must pass a real pointer. The parser reports bad syntax by throwing, and the
// catch turns that into the same kind of result as an unreadable file.
std::optional<json> ReadJson(const fs::path& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read " + path.string();
        return std::nullopt;
    }
    try {
        return json::parse(in);
    } catch (const std::exception& e) {
        *error = path.string() + ": " + e.what();
        return std::nullopt;
    }
}

// Blends per channel: t = 0 gives a, t = 1 gives b, and 196 to 150 at 0.5 gives 173. The
// subtraction runs in int, so a falling channel works too. Callers keep t within 0 to 1, since a
// value outside could leave the byte range. The result is opaque whatever the alpha of the inputs.
Rgba Mix(Rgba a, Rgba b, double t) {
    auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
    return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), 255};
}

// The same key gives the same colour throughout a run, but std::hash is not specified across
// standard libraries, so another toolchain may colour the pictures differently.
Rgba HashColour(const std::string& key) {
    const size_t h = std::hash<std::string>{}(key);
    const double hue = static_cast<double>(h % 360);
    // Soft, saturated colours from the hue.
    auto channel = [hue](double offset) {
        const double x = std::fmod(hue + offset, 360.0);
        // A trapezoid over the colour circle: it rises up to 60 degrees, stays at 1 to 180, falls
        // to 0 at 240 and stays there. The three offsets read the same curve a third of a circle
        // apart. Hue 0 gives 70, 70, 220, a blue; no channel leaves 70 to 220.
        const double v = x < 60 ? x / 60 : x < 180 ? 1 : x < 240 ? (240 - x) / 60 : 0;
        return static_cast<uint8_t>(70 + 150 * v);
    };
    return {channel(0), channel(240), channel(120), 255};
}

const Rgba kPrimordialSea{28, 78, 118, 255};

// Equirectangular canvas coordinates of (lat, lon) with an optional shift of the point.
glm::dvec2 MapPixel(double lat, double lon, int width, int height) {
    // Longitude becomes x and latitude becomes y, counted down from the north pole: (0, 0) on a
    // 1024 x 512 canvas lands on (512, 256). Nothing is clamped, so a longitude beyond 180 falls
    // outside the canvas.
    return {(lon + 180.0) / 360.0 * width, (90.0 - lat) / 180.0 * height};
}

// Cuts a world map at its middle column into a western and an eastern file. ok is only ever
// lowered here, so a caller can pass one flag through many calls and test it once at the end.
void SaveHalves(const Canvas& full, const fs::path& dir, const std::string& left, const std::string& right,
                std::string* error, bool& ok) {
    const int half = full.width / 2;
    for (int side = 0; side < 2; ++side) {
        Canvas part(half, full.height);
        for (int y = 0; y < full.height; ++y) {
            for (int x = 0; x < half; ++x) {
                part.At(x, y) = full.At(x + side * half, y);
            }
        }
        // The write stands before "&& ok" so that it still runs after an earlier failure; the
        // other way round, short-circuiting would skip the remaining files.
        ok = WriteJpeg(dir / (side == 0 ? left : right), part, 85, error) && ok;
    }
}

// Averages each block of factor x factor pixels into one. Source columns and rows that do not fill
// a whole block at the right and bottom edge are dropped, and the result is opaque.
Canvas Downscale(const Canvas& source, int factor) {
    Canvas out(source.width / factor, source.height / factor);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy) {
                for (int dx = 0; dx < factor; ++dx) {
                    const Rgba& p = source.At(x * factor + dx, y * factor + dy);
                    r += p.r;
                    g += p.g;
                    b += p.b;
                }
            }
            // The sums are kept in int because four bytes already reach 1020 at factor 2; the
            // division rounds down.
            const int n = factor * factor;
            out.At(x, y) = {static_cast<uint8_t>(r / n), static_cast<uint8_t>(g / n), static_cast<uint8_t>(b / n), 255};
        }
    }
    return out;
}

}  // namespace

// Writes one picture per entry of facts_, named by itemID, except for entries that review_ gives
// another flag. review_ and facts_ must be filled before the call.
bool SampleDataGenerator::WriteFlags() {
    const fs::path source = options_.shareDir / "iso-flags-png-320x240";
    const fs::path dir = options_.dataDir / "Flags";
    fs::create_directories(dir);
    std::string error;
    auto cards = PictureCards::Open(PictureFonts{}, &error);
    if (!cards) {
        return Fail(error);
    }
    bool ok = true;
    for (size_t i = 0; i < facts_.size(); ++i) {
        const CountryFacts& f = facts_[i];
        if (review_->FlagOf(f.alpha2)) {
            continue;  // shown with its state's flag
        }
        std::string code = f.alpha2;
        // The flag set names its files by lower-case code. The lambda takes unsigned char because
        // std::tolower is undefined for negative char values.
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        const fs::path flag = source / (code + ".png");
        const fs::path target = dir / (f.itemID + ".png");
        // A disputed area shows no state's or territory's flag, whatever the flag set holds for it.
        if (fs::exists(flag) && f.kind != EntityKind::Disputed) {
            // Without overwrite_existing a second run into the same folder would stop at the first
            // flag already there. This overload throws on a failed copy instead of lowering ok.
            fs::copy_file(flag, target, fs::copy_options::overwrite_existing);
            continue;
        }
        // No flag in the set: a picture that says so, rather than a made-up flag.
        if (f.kind != EntityKind::Disputed) {
            // A disputed area gets no note, because for it the missing-flag picture is the
            // intended result and not a gap in the source.
            Note("no flag for " + f.itemID + "; it is marked as missing");
        }
        // As in SaveHalves, the write comes first in the expression so one failure does not keep
        // the remaining flags from being written.
        ok = WritePng(target, cards->MissingFlag(), &error) && ok;
    }
    if (!ok) {
        return Fail(error);
    }
    return true;
}

// Draws one square outline map per entry of hiRes_, using facts_ at the same index for its name,
// kind and codes. Region points hold latitude in x and longitude in y, and only pixelOf swaps them
// into picture axes. The first failed write ends the method.
bool SampleDataGenerator::WriteMiniMaps() {
    const fs::path dir = options_.dataDir / "MiniCountryMaps";
    fs::create_directories(dir);
    constexpr int kSize = 256;
    constexpr double kInner = 232.0;
    const Rgba land{74, 144, 217, 255};
    std::string error;
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        const SerializedCountryGeoData& record = hiRes_[i].record;
        // This case has to leave before mainRegionIndex is used, since there is no region it could
        // point to.
        if (record.regions.empty()) {
            // A state too small for the atlas: a dot stands for its islands.
            Canvas dot(kSize, kSize);
            dot.FillCircle(kSize * 0.5, kSize * 0.5, 6, land);
            if (!WritePng(dir / (facts_[i].itemID + ".png"), dot, &error)) {
                return Fail(error);
            }
            continue;
        }
        const SerializedRegionGeoData& main = record.regions[static_cast<size_t>(record.mainRegionIndex)];
        // The main region and the regions near it: far-off islands and territories would shrink the
        // outline people recognise to a dot.
        const glm::dvec2 size = glm::dvec2(main.max - main.min);
        // The window grows by half the main region's size on each side, but by at least 3 degrees,
        // so a small island still takes in its neighbours. A region 10 degrees high and 4 wide
        // gets a margin of 5 in latitude and 3 in longitude.
        const glm::dvec2 margin = glm::max(size * 0.5, glm::dvec2(3.0));
        const glm::dvec2 lo = glm::dvec2(main.min) - margin;
        const glm::dvec2 hi = glm::dvec2(main.max) + margin;
        // Regions split off at the antimeridian are drawn next to the main region, on its side.
        auto shiftOf = [&main](const SerializedRegionGeoData& r) {
            // With a main region from 30 to 180 degrees east, a piece from -180 to -170 ends below
            // 30 - 180 = -150, so it moves by 360 and is drawn from 180 to 190, joined to the main
            // region.
            if (r.max.y < main.min.y - 180.0f) {
                return 360.0;
            }
            if (r.min.y > main.max.y + 180.0f) {
                return -360.0;
            }
            return 0.0;
        };
        // A state's map shows the regions drawn in its colour with it (China's shows 台湾, 香港 and 澳门),
        // and China's the ten-dash line round the islands of the South China Sea.
        std::vector<const SerializedRegionGeoData*> regions;
        for (const auto& r : record.regions) {
            regions.push_back(&r);
        }
        // These regions go through the same shift and window test as the country's own, so one
        // lying far from the main region is still left out.
        for (size_t k = 0; k < hiRes_.size(); ++k) {
            if (k != i && facts_[k].kind == EntityKind::Region && facts_[k].parentCode == facts_[i].alpha2) {
                for (const auto& r : hiRes_[k].record.regions) {
                    regions.push_back(&r);
                }
            }
        }
        const bool tenDashLine = facts_[i].alpha2 == "CN";
        std::vector<std::pair<const SerializedRegionGeoData*, double>> chosen;
        // The box starts inside out, so the first point or region taken in sets both corners. The
        // main region always passes the window test, so the box is never left in this state.
        glm::dvec2 boxLo(1e9), boxHi(-1e9);
        // The dashes enter the box before it is turned into a scale; otherwise the frame would
        // follow the regions alone and could cut the line off.
        if (tenDashLine) {
            for (const auto& dash : tenDashLine_) {
                for (const glm::dvec2& p : dash) {
                    boxLo = glm::min(boxLo, p);
                    boxHi = glm::max(boxHi, p);
                }
            }
        }
        for (const SerializedRegionGeoData* region : regions) {
            const auto& r = *region;
            const double shift = shiftOf(r);
            const glm::dvec2 rmin(r.min.x, r.min.y + shift);
            const glm::dvec2 rmax(r.max.x, r.max.y + shift);
            // Two boxes overlap when neither ends before the other begins, on both axes. A region
            // that touches the window is taken whole, so the final box can reach beyond the
            // window.
            if (rmax.x >= lo.x && rmin.x <= hi.x && rmax.y >= lo.y && rmin.y <= hi.y) {
                chosen.emplace_back(&r, shift);
                boxLo = glm::min(boxLo, rmin);
                boxHi = glm::max(boxHi, rmax);
            }
        }
        const double midLat = (boxLo.x + boxHi.x) * 0.5;
        // A degree of longitude shrinks with the cosine of the latitude: at 60 degrees it is drawn
        // half as wide as a degree of latitude. The floor of 0.3, reached at about 72.5 degrees,
        // keeps polar outlines from becoming slivers.
        const double stretch = std::max(0.3, std::cos(midLat * M_PI / 180.0));
        // The lower bound here and on h keeps the scale finite when the box has no extent.
        const double w = std::max((boxHi.y - boxLo.y) * stretch, 1e-6);
        const double h = std::max(boxHi.x - boxLo.x, 1e-6);
        // One scale for both axes keeps the proportions, and the longer side fills 232 of the 256
        // pixels. A box 10 degrees high and 20 wide around latitude 60 has w = 10 and h = 10, so
        // the scale is 23.2 and the offsets are 12 pixels.
        const double scale = kInner / std::max(w, h);
        const double ox = (kSize - w * scale) * 0.5;
        const double oy = (kSize - h * scale) * 0.5;
        // Latitude is measured down from the northern edge because picture rows grow downward. The
        // longitude must already carry the region's shift, as the box does.
        auto pixelOf = [&](double lat, double lon) { return glm::dvec2(ox + (lon - boxLo.y) * stretch * scale, oy + (boxHi.x - lat) * scale); };
        std::vector<std::vector<glm::dvec2>> polygons;
        std::vector<glm::dvec2> dots;  // islands smaller than a pixel or two
        for (const auto& [r, shift] : chosen) {
            std::vector<glm::dvec2> poly;
            for (const glm::vec2 p : r->latlon) {
                poly.push_back(pixelOf(p.x, p.y + shift));
            }
            // The northern edge gives the smaller row, so lo takes the highest latitude and hi the
            // lowest. Inside this loop both names mean pixel corners and hide the window corners
            // in degrees.
            const glm::dvec2 lo = pixelOf(r->max.x, r->min.y + shift);
            const glm::dvec2 hi = pixelOf(r->min.x, r->max.y + shift);
            // Both sides must be under 2 pixels: a long, thin island is left to the polygon fill.
            // The dot is added to the polygon, not put in its place.
            if (hi.x - lo.x < 2.0 && hi.y - lo.y < 2.0) {
                dots.push_back((lo + hi) * 0.5);
            }
            polygons.push_back(std::move(poly));
        }
        Canvas canvas(kSize, kSize);
        canvas.FillEvenOdd(polygons, land);
        for (const glm::dvec2& d : dots) {
            canvas.FillCircle(d.x, d.y, 1.5, land);
        }
        if (tenDashLine) {
            for (const auto& dash : tenDashLine_) {
                for (size_t k = 1; k < dash.size(); ++k) {
                    const glm::dvec2 a = pixelOf(dash[k - 1].x, dash[k - 1].y);
                    const glm::dvec2 b = pixelOf(dash[k].x, dash[k].y);
                    // The line is made of overlapping circles about half a pixel apart: a stretch
                    // of 10 pixels takes 20 steps and 21 circles. At least one step is needed, or
                    // a very short stretch would divide by zero below.
                    const int steps = std::max(1, static_cast<int>(glm::length(b - a) * 2.0));
                    for (int t = 0; t <= steps; ++t) {
                        const glm::dvec2 at = a + (b - a) * (static_cast<double>(t) / steps);
                        canvas.FillCircle(at.x, at.y, 0.9, land);
                    }
                }
            }
        }
        // Countries smaller than a pixel still show a dot.
        if (w * scale < 3 && h * scale < 3) {
            canvas.FillCircle(kSize * 0.5, kSize * 0.5, 4, land);
        }
        if (!WritePng(dir / (facts_[i].itemID + ".png"), canvas, &error)) {
            return Fail(error);
        }
    }
    return true;
}

// Writes each globe skin as a left and a right half. Besides the files it leaves epochLand_ filled
// for later steps, so it must run before anything that reads those masks, and after hiRes_ and
// facts_ are complete.
bool SampleDataGenerator::WriteSkins() {
    const fs::path dir = options_.dataDir / "Skins";
    fs::create_directories(dir);
    std::string error;
    Canvas day, night;
    if (!ReadJpeg(options_.shareDir / "xplanet/images/earth.jpg", day, &error) ||
        !ReadJpeg(options_.shareDir / "xplanet/images/night.jpg", night, &error)) {
        return Fail(error);
    }
    bool ok = true;
    // The knowledge and the satellite skin are the same photo under two file names.
    SaveHalves(day, dir, "earthKnowledgeMapMaterial_L.jpg", "earthKnowledgeMapMaterial_R.jpg", &error, ok);
    SaveHalves(day, dir, "earthSatelliteMapMaterial_L.jpg", "earthSatelliteMapMaterial_R.jpg", &error, ok);
    SaveHalves(Downscale(day, 2), dir, "nonA8EarthSatelliteMapMaterial_L.jpg", "nonA8EarthSatelliteMapMaterial_R.jpg", &error, ok);
    SaveHalves(night, dir, "earthNightMapMaterial_L.jpg", "earthNightMapMaterial_R.jpg", &error, ok);

    // Generated skins are drawn at half the photo's size from the land mask of the detailed outlines.
    const int W = 1024;
    const int H = 512;
    // The loops below read dayHalf at every pixel of W x H, so the reduced photo has to cover that
    // size. A photo of 2048 x 1024 gives the factor 2 and fits exactly.
    const Canvas dayHalf = Downscale(day, day.width / W);
    // Turns every region into a pixel polygon after passing each point through move. The country
    // index goes along so that a mover can treat countries differently, as the epoch maps do by
    // continent.
    auto landPolygons = [&](const std::function<glm::dvec2(size_t country, glm::dvec2 latlon)>& move) {
        std::vector<std::vector<glm::dvec2>> polygons;
        for (size_t i = 0; i < hiRes_.size(); ++i) {
            for (const auto& r : hiRes_[i].record.regions) {
                std::vector<glm::dvec2> poly;
                for (const glm::vec2 p : r.latlon) {
                    const glm::dvec2 q = move(i, glm::dvec2(p));
                    poly.push_back(MapPixel(q.x, q.y, W, H));
                }
                polygons.push_back(std::move(poly));
            }
        }
        return polygons;
    };
    const auto modern = landPolygons([](size_t, glm::dvec2 p) { return p; });
    // White marks land on black, which lets isLand test a single channel. All the skins of today's
    // world below share this mask.
    Canvas mask(W, H, {0, 0, 0, 255});
    // Each polygon on its own, so overlapping regions (an enclave and its surroundings) stay land.
    for (const auto& poly : modern) {
        mask.FillEvenOdd({poly}, Rgba{255, 255, 255, 255});
    }
    auto isLand = [&mask](int x, int y) { return mask.At(x, y).r > 0; };

    Canvas water(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const Rgba p = dayHalf.At(x, y);
            // The weights 3, 6 and 1 add up to 10, so the grey stays within a byte: 100, 150, 50
            // gives 125.
            const uint8_t grey = static_cast<uint8_t>((p.r * 3 + p.g * 6 + p.b) / 10);
            // Land is a faded relief, 60 percent of the way to cream, so grey 100 becomes 181,
            // 177, 166. Water gets one flat blue, which drops the photo's own sea tones.
            water.At(x, y) = isLand(x, y) ? Mix({grey, grey, grey, 255}, {235, 228, 210, 255}, 0.6) : Rgba{24, 84, 160, 255};
        }
    }
    SaveHalves(water, dir, "earthWaterMapMaterial_L.jpg", "earthWaterMapMaterial_R.jpg", &error, ok);

    // month counts from 0. In month 0 the snow line stands near 42.5 degrees north and 73.5 south,
    // in month 6 the other way round; the two lines always add up to 116.
    for (int month = 0; month < 12; ++month) {
        // Snow reaches furthest from the pole in each hemisphere's winter.
        const double north = 58.0 - 16.0 * std::cos(2.0 * M_PI * (month - 0.5) / 12.0);
        const double south = 58.0 + 16.0 * std::cos(2.0 * M_PI * (month - 0.5) / 12.0);
        Canvas skin(W, H);
        for (int y = 0; y < H; ++y) {
            // The half pixel takes the latitude at the row's centre: row 0 is about 89.82 degrees,
            // and no row falls exactly on the equator.
            const double lat = 90.0 - (y + 0.5) * 180.0 / H;
            const double line = lat >= 0 ? north : south;
            // Snow fades in over 6 degrees poleward of the line: with the line at 42.5, latitude
            // 45.5 gives t = 0.5. The factor 0.85 below lets some of the photo show even through
            // full snow.
            const double t = std::clamp((std::abs(lat) - line) / 6.0, 0.0, 1.0);
            for (int x = 0; x < W; ++x) {
                const Rgba p = dayHalf.At(x, y);
                skin.At(x, y) = isLand(x, y) ? Mix(p, {245, 248, 252, 255}, t * 0.85) : p;
            }
        }
        char left[64], right[64];
        // The two digits run from 00 to 11, matching the zero-based month.
        std::snprintf(left, sizeof left, "twelveMonthsMapMaterials_L_%02d.jpg", month);
        std::snprintf(right, sizeof right, "twelveMonthsMapMaterials_R_%02d.jpg", month);
        SaveHalves(skin, dir, left, right, &error, ok);
    }

    Canvas history(W, H);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // The grain is a fixed pattern that repeats every 17 pixels, so each run draws the
            // same picture. n stays below 0.08, which moves land by at most about 30 percent
            // toward its darker tone and sea by about 23 percent.
            const double n = ((x * 7 + y * 13) % 17) / 17.0 * 0.08;  // a little paper grain
            history.At(x, y) = isLand(x, y) ? Mix({196, 164, 112, 255}, {150, 118, 76, 255}, n * 4) : Mix({226, 208, 168, 255}, {210, 190, 150, 255}, n * 3);
        }
    }
    SaveHalves(history, dir, "historicalEarthMapMaterial_L.jpg", "historicalEarthMapMaterial_R.jpg", &error, ok);

    // Epoch maps: today's continents moved back toward one land mass, fully for the Late Triassic and
    // hardly for the Late Cretaceous. The land of each map is kept to place the epoch's records on it.
    const char* mapNames[PrimordialDrift::kMapCount] = {"LateTriassicMap", "EarlyJurassicMap", "MiddleJurassicMap",
                                                        "LateJurassicMap", "EarlyCretaceousMap", "LateCretaceousMap"};
    // Emptied first so that a repeated call does not append a second series; the position in
    // epochLand_ is the map number.
    epochLand_.clear();
    for (int map = 0; map < PrimordialDrift::kMapCount; ++map) {
        const auto moved = landPolygons([&](size_t country, glm::dvec2 p) {
            return PrimordialDrift::Move(facts_[country].sourceContinent, map, p);
        });
        Canvas skin(W, H, kPrimordialSea);
        // The land colour goes from olive toward tan as the drift amount of the map grows, so the
        // epochs differ in tone as well as in outline.
        const Rgba landColour = Mix({120, 132, 72, 255}, {164, 140, 92, 255}, PrimordialDrift::Amount(map));
        // The mask is kept apart from the skin so that land can be looked up as plain black and
        // white, without the colours or the losses of the saved JPEG.
        Canvas land(W, H, {0, 0, 0, 255});
        for (const auto& poly : moved) {
            // Filled one by one as for the mask above: countries moved by different amounts can
            // overlap, and an even-odd fill of all at once would punch holes there.
            skin.FillEvenOdd({poly}, landColour);
            land.FillEvenOdd({poly}, Rgba{255, 255, 255, 255});
        }
        epochLand_.push_back(std::move(land));
        SaveHalves(skin, dir, std::string(mapNames[map]) + "Material_L.jpg", std::string(mapNames[map]) + "Material_R.jpg", &error, ok);
    }
    if (!ok) {
        return Fail(error);
    }
    return true;
}

// Reports each problem through Fail and goes on, so one run lists many of them. It also fills
// pictures_, which WritePictureCards draws, so it must run first. A required field that is absent
// makes at() throw instead of being reported. The result reads the generator-wide errors_, so
// errors counted by earlier steps make it false too.
bool SampleDataGenerator::CheckHandWrittenSets() {
    std::string error;
    // Aliases count as valid names as well, so the dinosaur records may use either form.
    std::set<std::string> countryNames;
    for (size_t i = 0; i < hiRes_.size(); ++i) {
        countryNames.insert(hiRes_[i].englishName);
        for (const auto& a : facts_[i].aliases) {
            countryNames.insert(a);
        }
    }
    // A file that cannot be read is reported here; the callers only skip its checks and go on with
    // the next set.
    auto load = [&](const std::string& file) -> std::optional<json> {
        auto value = ReadJson(options_.dataDir / file, &error);
        if (!value) {
            Fail(error);
        }
        return value;
    };
    // Identifiers become part of picture file names, so two records sharing one would end up with
    // the same picture.
    auto uniqueIds = [&](const std::string& file, const json& list, const char* idField) {
        std::set<std::string> ids;
        for (const json& r : list) {
            const std::string id = r.at(idField).get<std::string>();
            if (id.empty() || !ids.insert(id).second) {
                Fail(file + ": the identifier \"" + id + "\" is empty or used twice");
            }
        }
    };
    // Pictures the sets name: a card per record (glyph chosen by its identifier, its Chinese name
    // as the title) and the marker sprites; a file named twice is drawn once.
    std::set<std::string> files;
    auto card = [&](const std::string& key, const std::string& glyphKey, const std::string& title) {
        const std::string file = "Pictures/" + key + ".png";
        if (files.insert(file).second) {
            pictures_.push_back({file, glyphKey, title, false});
        }
    };
    // An absent field arrives as null and is passed over, like an empty string. The first mention
    // of a file fixes its glyph, title and kind, so the order of the calls matters: a file named
    // both as marker and as turntable thumbnail is drawn as a marker.
    auto sprite = [&](const json& value, const std::string& glyphKey, const std::string& title, bool marker) {
        if (value.is_string() && !value.get<std::string>().empty() && files.insert(value.get<std::string>()).second) {
            pictures_.push_back({value.get<std::string>(), glyphKey, title, marker});
        }
    };
    // The data sets spell the field in different ways. The first spelling that holds a string
    // wins, and a record with none gets an empty title.
    auto nameOf = [](const json& r) {
        for (const char* field : {"NameCN", "nameCN", "nameCn"}) {
            if (r.contains(field) && r.at(field).is_string()) {
                return r.at(field).get<std::string>();
            }
        }
        return std::string();
    };
    const std::pair<const char*, const char*> knowledgeSets[] = {
        {"MaroviAnimalDataAsset.json", "Animals"},       {"MaroviWonderDataAsset.json", "Wonders"},
        {"MaroviCultureDataAsset.json", "Cultures"},     {"MaroviSceneryDataAsset.json", "Sceneries"},
        {"MaroviTransportDataAsset.json", "Transports"}, {"MaroviPeopleDataAsset.json", "PeopleList"}};
    // Declared outside the loop, so a Chinese name must be unique across all the knowledge sets,
    // while identifiers are checked within each set.
    std::set<std::string> chineseNames;
    for (const auto& [file, field] : knowledgeSets) {
        const auto set = load(file);
        if (!set) {
            continue;
        }
        const json& list = set->at(field);
        uniqueIds(file, list, "itemID");
        for (const json& r : list) {
            const std::string id = r.at("itemID").get<std::string>();
            card("knowplace_" + id + "_image", id, nameOf(r));
            sprite(r.value("StillMarkerSprite", json()), id, "", true);
            sprite(r.value("ItemMenuThumbnail", json()), id, "", true);
            sprite(r.value("TurnTableThumbnail", json()), id, nameOf(r), false);
            if (!chineseNames.insert(r.at("NameCN").get<std::string>()).second) {
                Fail(std::string(file) + ": the Chinese name " + r.at("NameCN").get<std::string>() + " is used twice");
            }
        }
    }
    if (const auto set = load("MaroviGeoPlaceDataAsset.json")) {
        uniqueIds("geo places", set->at("GeoPlaces"), "itemID");
        for (const json& r : set->at("GeoPlaces")) {
            const std::string id = r.at("itemID").get<std::string>();
            card("geoplace_" + id + "_image", id, nameOf(r));
        }
    }
    if (const auto set = load("MaroviHistoricalPlaceDataAsset.json")) {
        uniqueIds("historical places", set->at("HistoricalPlaces"), "itemID");
        for (const json& r : set->at("HistoricalPlaces")) {
            const std::string id = r.at("itemID").get<std::string>();
            card("historicalplace_" + id + "_image", id, nameOf(r));
            // Slides are numbered from 1 to form their glyph keys: a record "x" needs rows
            // x_part1, x_part2 and so on in the glyph table.
            int part = 0;
            for (const json& s : r.at("videoContentImages")) {
                sprite(s, id + "_part" + std::to_string(++part), nameOf(r), false);
            }
            if (r.at("videoContentImages").size() != r.at("videoDescCNs").size()) {
                Fail("historical place " + id + ": one picture per slideshow part");
            }
        }
    }
    if (const auto set = load("ZelDinosaurPlaceDataAsset.json")) {
        uniqueIds("dinosaurs", set->at("dinosaurPlaces"), "itemID");
        for (const json& r : set->at("dinosaurPlaces")) {
            const std::string id = r.at("itemID").get<std::string>();
            card("dinoplace_" + id + "_image", id, nameOf(r));
            // The record does not name its marker, so the path is built from the identifier. The
            // title goes along because a neutral marker, drawn when no glyph fits, takes it.
            if (files.insert("Pictures/dinoplace_" + id + "_marker.png").second) {
                pictures_.push_back({"Pictures/dinoplace_" + id + "_marker.png", id, nameOf(r), true});
            }
            std::string found = r.at("foundInCountryText").get<std::string>();
            size_t start = 0;
            // Splits at commas and trims spaces: "China, Mongolia" gives "China" and "Mongolia".
            // After the last piece start becomes size + 1, which ends the loop. Empty pieces, as
            // after a trailing comma, are passed over.
            while (start <= found.size()) {
                size_t end = found.find(',', start);
                if (end == std::string::npos) {
                    end = found.size();
                }
                std::string piece = found.substr(start, end - start);
                piece.erase(0, piece.find_first_not_of(' '));
                piece.erase(piece.find_last_not_of(' ') + 1);
                if (!piece.empty() && !countryNames.count(piece)) {
                    Fail("dinosaur " + id + ": \"" + piece + "\" is no country name");
                }
                start = end + 1;
            }
        }
    }
    if (const auto set = load("ZelPrimordialMapEventDataAsset.json")) {
        uniqueIds("map events", set->at("events"), "id");
        for (const json& r : set->at("events")) {
            const std::string id = r.at("id").get<std::string>();
            card("mapEvent_" + id + "_image", id, nameOf(r));
            sprite(r.value("sprite", json()), id, "", true);
            // The three lists are parallel: entry k of each belongs to the same map, so unequal
            // lengths would leave a map without a position.
            const size_t n = r.at("appearInMaps").size();
            if (r.at("latitudes").size() != n || r.at("longitudes").size() != n) {
                Fail("map event " + id + ": maps, latitudes and longitudes differ in length");
            }
        }
    }
    if (const auto units = load("ZelGeochronologicUnitsDataAsset.json")) {
        if (units->at("allEpochs").size() < 6) {
            Fail("the units data set needs the six epochs of the primordial maps");
        }
    }
    for (const char* file : {"Localization/localizedText_zhCN.json", "Localization/localizedText_en.json"}) {
        const auto table = load(file);
        if (!table) {
            continue;
        }
        std::set<std::string> keys;
        for (const json& item : table->at("items")) {
            // The items form a list, so a repeated key survives parsing and can be found here.
            if (!keys.insert(item.at("key").get<std::string>()).second) {
                Fail(std::string(file) + ": key " + item.at("key").get<std::string>() + " twice");
            }
        }
        for (const char* key : {"ui-wechatshare-message", "notification-local-nolaunchtitle", "notification-local-nolaunchbody",
                                "notification-local-tryquiztitle", "notification-local-tryquizbody"}) {
            if (!keys.count(key)) {
                Fail(std::string(file) + " lacks the key " + key);
            }
        }
    }
    return errors_ == 0;
}

// Draws what CheckHandWrittenSets collected, with glyphs_ loaded beforehand. A picture that cannot
// be drawn is reported and skipped, so one run shows every missing glyph.
bool SampleDataGenerator::WritePictureCards() {
    std::string error;
    auto cards = PictureCards::Open(PictureFonts{}, &error);
    if (!cards) {
        return Fail(error);
    }
    for (const PictureItem& item : pictures_) {
        const auto glyph = glyphs_.find(item.glyphKey);
        if (glyph == glyphs_.end()) {
            Fail(item.file + ": no glyph for " + item.glyphKey + " in picture-glyphs.tsv");
            continue;
        }
        // The tint hangs on the glyph key and not on the file, so the card and the marker of one
        // record share a colour.
        const Rgba tint = HashColour(item.glyphKey);
        // "-": no glyph of the font shows the thing, and a wrong one would teach a wrong picture.
        const bool neutral = glyph->second == "-";
        // Neutral pictures need no glyph lookup and are wrapped in an optional only to give the
        // branches one type. An empty result therefore means that the font lacks the glyph.
        const auto canvas = neutral       ? std::optional<Canvas>(item.marker ? cards->NeutralMarker(item.title) : cards->NeutralCard(item.title))
                            : item.marker ? cards->Marker(glyph->second, tint)
                                          : cards->Card(glyph->second, item.title, tint);
        if (!canvas) {
            Fail(item.file + ": the emoji font has no glyph " + glyph->second);
            continue;
        }
        // Sprite paths come from the data sets and may name any subfolder, so the parent folder is
        // created for each picture.
        const fs::path file = options_.dataDir / item.file;
        fs::create_directories(file.parent_path());
        if (!WritePng(file, *canvas, &error)) {
            Fail(error);
        }
    }
    return errors_ == 0;
}

}  // namespace zel::tools
