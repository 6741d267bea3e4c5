/*
 * Holds the process-wide map from sprite name to sprite and fills it from sheet indexes on disk.
 * LoadFolder runs LoadSheet over a folder's indexes in sorted order; LoadSheet decodes the pages,
 * checks each sprite and hands them to Add only when the whole sheet is good. Find gives out
 * shared pointers, so a sprite in use outlives its replacement or a Clear.
 */
#include "engine/ui/UISpriteLibrary.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/assets/ImageCodec.h"
#include "engine/core/Files.h"
#include "engine/core/JsonReader.h"
#include "engine/core/Log.h"

namespace zel::engine::ui {
namespace {

// Wants exactly `count` numbers. On failure `out` may be partly written, so callers must not use
// it then.
bool ReadNumbers(const nlohmann::json& j, float* out, std::size_t count) {
    if (!j.is_array() || j.size() != count) return false;
    for (std::size_t i = 0; i < count; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
    }
    return true;
}

}  // namespace

UISpriteLibrary& UISpriteLibrary::Get() {
    // Built on the first call, which the language makes safe across threads.
    static UISpriteLibrary library;
    return library;
}

bool UISpriteLibrary::LoadSheet(const std::filesystem::path& indexFile, std::string* error) {
    // Answers false so that each check can return it directly; `error` may be null.
    auto fail = [&](const std::string& why) {
        if (error) *error = "UI sprite sheet '" + indexFile.string() + "': " + why;
        return false;
    };
    auto text = files::ReadAll(indexFile);
    if (!text) return fail("cannot be read");
    // A failed parse becomes a null JSON value, which the object check below refuses, so both
    // cases share one message.
    const auto doc = ParseJson(*text, indexFile.string(), nullptr).value_or(nlohmann::json());
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("pages") || !doc["pages"].is_array())
        return fail("is not a sheet index (no \"pages\" list)");
    // Collected here first, because a later page or sprite may still fail the sheet and nothing
    // may have been added by then.
    std::vector<std::shared_ptr<Sprite>> made;
    for (const auto& page : doc["pages"]) {
        if (!page.is_object() || !page.contains("file") || !page["file"].is_string()) return fail("a page has no \"file\"");
        // A page is a file beside its index: no folders, no way out of the sheet's folder.
        const std::string file = page["file"].get<std::string>();
        if (file.empty() || file == "." || file == ".." || file.find_first_of("/\\") != std::string::npos)
            return fail("page file '" + file + "' is not a file name beside the index");
        const auto picture = indexFile.parent_path() / file;
        auto bytes = files::ReadAll(picture);
        if (!bytes) return fail("page '" + picture.filename().string() + "' cannot be read");
        std::string why;
        auto texture = image::DecodeKeepingFile(std::move(*bytes), picture.filename().string(), false, &why);
        if (!texture) return fail("page '" + picture.filename().string() + "': " + why);
        texture->name = picture.stem().string();
        // A page without a "sprites" list is accepted and adds none.
        for (const auto& s : page.value("sprites", nlohmann::json::array())) {
            if (!s.is_object() || !s.contains("name") || !s["name"].is_string()) return fail("a sprite has no name");
            const std::string name = s["name"].get<std::string>();
            float rect[4];
            // The rectangle is x, y, width, height and may touch the page's edge: on a page 1024
            // wide, x 1000 with width 24 passes and width 25 fails.
            if (!s.contains("rect") || !ReadNumbers(s["rect"], rect, 4) || rect[2] <= 0 || rect[3] <= 0 || rect[0] < 0 ||
                rect[1] < 0 || rect[0] + rect[2] > static_cast<float>(texture->Width()) ||
                rect[1] + rect[3] > static_cast<float>(texture->Height()))
                return fail("sprite '" + name + "' has no rectangle inside its page");
            float pivot[2] = {0.5f, 0.5f};
            if (s.contains("pivot") && !ReadNumbers(s["pivot"], pivot, 2)) return fail("sprite '" + name + "' has a bad pivot");
            auto sprite = std::make_shared<Sprite>(texture, PixelRect{rect[0], rect[1], rect[2], rect[3]}, Vec2(pivot[0], pivot[1]));
            sprite->name = name;
            float border[4] = {0, 0, 0, 0};
            if (s.contains("border") && !ReadNumbers(s["border"], border, 4)) return fail("sprite '" + name + "' has a bad border");
            sprite->border = {border[0], border[1], border[2], border[3]};
            made.push_back(std::move(sprite));
        }
    }
    for (auto& s : made) Add(std::move(s));
    return true;
}

int UISpriteLibrary::LoadFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        Log::Warning("[UI] no UI sprites: the folder '" + folder.string() + "' does not exist");
        return 0;
    }
    std::vector<std::filesystem::path> sheets;
    for (const auto& e : std::filesystem::directory_iterator(folder, ec))
        if (e.path().extension() == ".json") sheets.push_back(e.path());
    // Directory order is unspecified. Sorting settles which sheet wins a shared name: with a.json
    // and b.json both defining "x", the one from b.json stays.
    std::sort(sheets.begin(), sheets.end());
    int loaded = 0;
    for (const auto& sheet : sheets) {
        std::string error;
        // A broken sheet is logged and skipped; the remaining sheets still load.
        if (LoadSheet(sheet, &error))
            ++loaded;
        else
            Log::Error("[UI] " + error);
    }
    return loaded;
}

// Null is ignored, and a sprite with a name already present replaces the earlier one.
void UISpriteLibrary::Add(std::shared_ptr<Sprite> sprite) {
    if (!sprite) return;
    const std::string name = sprite->name;
    sprites_[name] = std::move(sprite);
}

std::shared_ptr<Sprite> UISpriteLibrary::Find(const std::string& name) const {
    // Looks up without inserting, so asking for an unknown name gives null and leaves Count
    // unchanged.
    auto it = sprites_.find(name);
    return it == sprites_.end() ? nullptr : it->second;
}

// The names come out sorted, since the map iterates in key order.
std::vector<std::string> UISpriteLibrary::Names() const {
    std::vector<std::string> out;
    for (const auto& [name, s] : sprites_) out.push_back(name);
    return out;
}

}  // namespace zel::engine::ui
