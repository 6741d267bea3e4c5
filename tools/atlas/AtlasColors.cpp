#include "tools/atlas/AtlasColors.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace zel::tools {

namespace {

AtlasColor FromHsl(double h, double s, double l) {
    const double c = (1 - std::abs(2 * l - 1)) * s;
    const double hp = h / 60.0;
    const double x = c * (1 - std::abs(std::fmod(hp, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    if (hp < 1) r = c, g = x;
    else if (hp < 2) r = x, g = c;
    else if (hp < 3) g = c, b = x;
    else if (hp < 4) g = x, b = c;
    else if (hp < 5) r = x, b = c;
    else r = c, b = x;
    const double m = l - c / 2;
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v * 255.0), 0L, 255L)); };
    return {byte(r + m), byte(g + m), byte(b + m)};
}

}  // namespace

std::string AtlasColor::Text() const {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", r, g, b);
    return text;
}

const std::vector<AtlasColor>& AtlasColors::Families() {
    static const std::vector<AtlasColor> families = [] {
        std::vector<AtlasColor> out;
        // Twelve hues a step of 150 degrees apart (so neighbours in the list differ widely), in
        // three tones; the water's deep blue is never near.
        const double tones[3][2] = {{0.62, 0.72}, {0.50, 0.58}, {0.45, 0.82}};
        for (const auto& tone : tones)
            for (int k = 0; k < 12; ++k) out.push_back(FromHsl(std::fmod(20.0 + k * 150.0, 360.0), tone[0], tone[1]));
        return out;
    }();
    return families;
}

bool AtlasColors::Assign(const std::vector<int>& entities, const std::set<std::pair<int, int>>& neighbours, std::map<int, AtlasColor>& out,
                         std::string* error) {
    std::map<int, std::set<int>> adjacent;
    for (const auto& [a, b] : neighbours) {
        adjacent[a].insert(b);
        adjacent[b].insert(a);
    }
    // Entities with most neighbours choose first; ties by id, so the result depends on nothing else.
    std::vector<int> order = entities;
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const size_t da = adjacent[a].size(), db = adjacent[b].size();
        return da != db ? da > db : a < b;
    });
    const auto& families = Families();
    std::map<int, int> familyOf;
    std::vector<int> used(families.size(), 0);
    std::set<AtlasColor> taken;
    for (int e : order) {
        std::vector<char> blocked(families.size(), 0);
        for (int n : adjacent[e])
            if (auto f = familyOf.find(n); f != familyOf.end()) blocked[static_cast<size_t>(f->second)] = 1;
        // The free family used least so far, so the families fill evenly.
        int best = -1;
        for (size_t f = 0; f < families.size(); ++f)
            if (!blocked[f] && (best < 0 || used[f] < used[static_cast<size_t>(best)])) best = static_cast<int>(f);
        if (best < 0) {
            if (error) *error = "entity " + std::to_string(e) + " has neighbours in every colour family";
            return false;
        }
        familyOf[e] = best;
        // A shade of the family no entity has yet: small steps of each channel.
        const AtlasColor base = families[static_cast<size_t>(best)];
        for (int k = used[static_cast<size_t>(best)];; ++k) {
            const int dr = (k % 5 - 2) * 3, dg = (k / 5 % 5 - 2) * 3, db = (k / 25 % 5 - 2) * 3 + (k / 125) * 7;
            auto channel = [](int v, int d) { return static_cast<std::uint8_t>(std::clamp(v + d, 0, 255)); };
            const AtlasColor c{channel(base.r, dr), channel(base.g, dg), channel(base.b, db)};
            if (c.InWaterBand() || taken.count(c)) continue;
            taken.insert(c);
            out[e] = c;
            used[static_cast<size_t>(best)] = k + 1;
            break;
        }
    }
    return true;
}

}  // namespace zel::tools
