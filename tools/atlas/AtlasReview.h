#pragma once
// The two reviewed tables the atlas generator applies over the historical basemaps:
//
// The name table (TSV, one source name a line: name, Chinese, from, to): every entity of the maps
// with its Chinese name as school textbooks write it and the years it existed ("-" for an open
// end, negative before the common era). The Chinese column may instead say
//   "=Other"  the line is a spelling of Other (a variant or a garbled source name): the same entity;
//   "@Group"  the line is one of the peoples of Group (a group entity of its own line): it keeps
//             its own entity but is drawn and named as part of the group;
//   "!"       the text is not a name (a number left in a ruler column): it names no ruler.
// The correction table (JSON): dated fixes of one snapshot, each with its reason. See
// AtlasCorrection.

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zel::tools {

struct AtlasEntity {
    // The table's English name of the entity (the key of its own line).
    std::string key;
    std::string chinese;
    int from = -100000;
    int to = 100000;
    // The group this entity belongs to, or empty.
    std::string group;
    bool IsGroupMember() const { return !group.empty(); }
    bool ExistsIn(int year) const { return from <= year && year <= to; }
};

// A dated correction of one snapshot (the table may give one correction for several). It matches the features of the snapshot whose entity is
// `name` (or, with `subjecto`, whose ruler column names that entity), optionally only the part of
// them inside a box or inside an entity of another snapshot (`within`), or outside it (`outside`).
struct AtlasCorrection {
    int snapshot = 0;
    std::string name;
    std::string subjecto;
    // Longitude and latitude bounds: west, south, east, north.
    std::optional<std::vector<double>> box;
    struct Reference {
        int snapshot = 0;
        std::string name;
    };
    std::optional<Reference> within;
    bool outside = false;
    // The entity that held the place that year ("" drops the place: nobody is drawn there).
    std::optional<std::string> resolve;
    // The entity that rules the place that year ("" for the place itself).
    std::optional<std::string> ruler;
    std::string reason;
    // Position in the table, for reports.
    int line = 0;
};

class AtlasReview {
public:
    // Reads both tables; none with the reason (file and line) on the first error. Every name a
    // line or a correction points at must have a line of its own.
    static std::optional<AtlasReview> Parse(const std::string& namesText, const std::string& namesFile, const std::string& correctionsText,
                                            const std::string& correctionsFile, std::string* error);

    // The entity a source name stands for (through a spelling line), or none when the table has no
    // line for it.
    const AtlasEntity* Find(const std::string& sourceName) const;
    const AtlasEntity* Entity(const std::string& key) const;
    // Whether the table says the text is no name.
    bool IsNotAName(const std::string& sourceName) const { return notNames_.count(sourceName) != 0; }
    // The corrections of one snapshot, in table order.
    std::vector<const AtlasCorrection*> CorrectionsOf(int snapshot) const;
    const std::vector<AtlasCorrection>& Corrections() const { return corrections_; }
    const std::map<std::string, AtlasEntity>& Entities() const { return entities_; }

private:
    std::map<std::string, AtlasEntity> entities_;
    std::map<std::string, std::string> spellings_;
    std::map<std::string, bool> notNames_;
    std::vector<AtlasCorrection> corrections_;
};

// Source texts are trimmed of white space, the no-break space included.
std::string TrimName(const std::string& text);

}  // namespace zel::tools
