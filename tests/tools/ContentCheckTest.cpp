/*
 * Loads the packs the build made, plants one fault at a time in memory and expects the checker to
 * report it with its place, key and reason. A list of cases drives the parameterised test: each
 * holds a function that spoils freshly loaded content, and the finding it should lead to. Edits
 * that add or remove rows go through helpers that keep a table's key index in step, and pack edits
 * go through a temporary file opened in place of the built pack. Two plain tests cover the ends:
 * the unspoiled packs give no finding, and an empty directory gives one for each file the loader
 * wants.
 */
#include "tools/check/ContentCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "framework/PackWriter.h"

namespace tessaly::tools {
namespace {
namespace fs = std::filesystem;

// The packs the build made from content/.
ContentPacks BuiltContent(Findings& findings) {
    return LoadContent(TESSALY_PACK_DIR, findings);
}

// The index maps a row's first cell to its position, so it is rebuilt whenever rows change places.
// When a key occurs twice, emplace keeps the first row.
void SetRows(Table& t, std::vector<Row> rows) {
    t.rows = std::move(rows);
    t.index.clear();
    for (size_t i = 0; i < t.rows.size(); ++i) t.index.emplace(t.rows[i][0], i);
}

// Appends at the end, so the old rows keep their positions and an added row with a known key does
// not take over its index entry.
void AddRows(Table& t, const std::vector<Row>& rows) {
    std::vector<Row> all = t.rows;
    all.insert(all.end(), rows.begin(), rows.end());
    SetRows(t, std::move(all));
}

// Drops every row with this key. Later rows move up, so positions taken before the call no longer
// hold.
void EraseRow(Table& t, const std::string& key) {
    std::vector<Row> rest;
    for (const Row& r : t.rows)
        if (r.empty() || r[0] != key) rest.push_back(r);
    SetRows(t, std::move(rest));
}

// Replaces a pack by one written from the given assets.
void ReplacePack(ContentPacks& c, const std::string& name, const PackWriter& writer) {
    // The process id keeps cases that run side by side from writing the same file.
    const fs::path path = fs::temp_directory_path() /
                          ("tessaly-check-" + name + "-" + std::to_string(::getpid()) + ".vorpak");
    std::string error;
    // A fatal assertion returns from this helper only; the test goes on with the failure recorded.
    ASSERT_TRUE(writer.Write(path.string(), error)) << error;
    c.packs[name] = Pack::Open(path.string(), error);
    // Removed before the result is asserted, so a pack that fails to open leaves no file behind.
    // The checks run after this, so nothing later may open the pack by its path.
    fs::remove(path);
    ASSERT_NE(c.packs[name], nullptr) << error;
}

TEST(ContentCheckTest, BuiltPacksExistAndPass) {
    for (const char* file : {"gamedatas.vorpak", "textures.vorpak", "prefabs.vorpak",
                             "sounds.vorpak", "others.vorpak", "Linux"})
        EXPECT_TRUE(fs::exists(fs::path(TESSALY_PACK_DIR) / file)) << file;
    // Loading and checking add to one list, so a fault from either fails the test.
    Findings findings;
    const ContentPacks content = BuiltContent(findings);
    CheckContent(content, findings);
    for (const Finding& f : findings.All()) ADD_FAILURE() << f.ToString();
    // Pins the number of rows, so adding or removing a level means changing it here.
    EXPECT_EQ(content.tables.at("LevelInfo").rows.size(), 44u);
}

struct Case {
    const char* what;
    // Gets content loaded for this case alone, so no case sees another's fault.
    std::function<void(ContentPacks&)> spoil;
    const char* where;  // part of the place
    // Must equal the finding's key, while the texts on either side need only occur in theirs.
    const char* key;
    const char* reason;  // part of the reason
};

// Each case checks the whole content again: one test a case, so CTest runs them side by side
// and each has the time one check takes.
const std::vector<Case>& FaultCases() {
    // Planted far above the numbers level 3 uses.
    static const Row chatLine = {"L3W9001", "L3W9001", "Role2", "", "0", "", "0", ""};
    // Static, because callers keep references into the list. The chat row above is static too, so
    // the functions below can use it without a capture.
    static const std::vector<Case> cases = {
        {"a chat row with seven cells",
         [](ContentPacks& c) {
             // Dropping the last of eight cells gives the 7 in the reason.
             Row r = chatLine;
             r.pop_back();
             AddRows(c.tables["Chat"], {r});
         },
         "GameData_Chat (content/tables/levels/L3.tsv)", "L3W9001", "7 cells, not 8"},
        {"LevelInfo disagrees with the group",
         [](ContentPacks& c) { c.tables["LevelInfo"].rows[5][2] = "3"; }, "GameData_LevelInfo", "5",
         "its level group says 2"},
        {"icon text disagrees with LevelInfo",
         [](ContentPacks& c) {
             // Only a cell changes, not a key, so the index needs no rebuild.
             Table& lang = c.tables["Language"];
             lang.rows[lang.index.at("L7Icon")][3] = "Icon0";
         },
         "GameData_Language", "L7Icon", "column 3 \"Icon0\""},
        {"a missing interface text", [](ContentPacks& c) { EraseRow(c.tables["Language"], "206"); },
         "GameData_Language", "206", "interface text is missing"},
        {"a choice group of ten rows",
         [](ContentPacks& c) {
             // Makes L3C910 to L3C919, ten rows in sequence; the finding is expected at the first.
             std::vector<Row> rows;
             for (int n = 910; n < 920; ++n)
                 rows.push_back({"L3C" + std::to_string(n), "1", "L3W1001", ""});
             AddRows(c.tables["Choice"], rows);
         },
         "GameData_Choice (content/tables/levels/L3.tsv)", "L3C910", "10 rows without a gap"},
        {"a line naming a group without rows",
         [](ContentPacks& c) {
             Row r = chatLine;
             r[5] = "L3C930";
             AddRows(c.tables["Chat"], {r});
         },
         "GameData_Chat", "L3W9001", "L3C930, which has no row"},
        {"a choice leading nowhere",
         [](ContentPacks& c) {
             // The third cell is the line the choice leads to, and no chat row L3W9500 is added.
             AddRows(c.tables["Choice"], {{"L3C940", "1", "L3W9500", ""}});
         },
         "GameData_Choice", "L3C940", "L3W9500 is no chat line"},
        {"an expression picture missing",
         [](ContentPacks& c) {
             // The speaker is Role2 and the expression Smile, hence the picture name 2Smile in the
             // reason.
             Row r = chatLine;
             r[3] = "Smile,0";
             AddRows(c.tables["Chat"], {r});
         },
         "GameData_Chat", "L3W9001", "expression picture 2Smile"},
        {"a portrait line's expression cell without its mark",
         [](ContentPacks& c) {
             Row r = chatLine;
             r[3] = "Smile";
             AddRows(c.tables["Chat"], {r});
         },
         "GameData_Chat", "L3W9001", "is not <expression>,<mark>"},
        {"an item without picture",
         [](ContentPacks& c) {
             AddRows(c.tables["Items"], {{"L9Rope", "L9Rope", "0"}});
         },
         "GameData_Items", "L9Rope", "picture L9Rope is missing"},
        {"a template naming a missing picture",
         [](ContentPacks& c) {
             // The new pack replaces the built one whole, so findings about templates that are now
             // gone may turn up beside the expected one.
             PackWriter w("prefabs");
             w.AddText("Odd", "template",
                       R"({"children": [{"name": "A", "components": [)"
                       R"({"type": "Image", "m_Sprite": "Nowhere"}]}]})");
             ReplacePack(c, "prefabs", w);
         },
         "prefabs.vorpak:Odd", "A m_Sprite", "picture Nowhere, which no pack holds"},
        {"an animation key naming a missing picture",
         [](ContentPacks& c) {
             // The fault sits in the second key, so a check that stopped at the first would miss
             // it.
             PackWriter w("prefabs");
             w.AddText("Anim", "template",
                       R"({"components": [{"type": "FrameAnimator", "m_Clips": [{"tracks": [)"
                       R"({"path": "", "property": "m_Sprite", "keys": [{"t": 0, "v": "ChatBG"},)"
                       R"({"t": 1, "v": "Gone"}]}]}]}]})");
             ReplacePack(c, "prefabs", w);
         },
         "prefabs.vorpak:Anim", "m_Clips tracks m_Sprite", "picture Gone"},
        // The other way round: a branch of the script that no path of the story takes.
        {"an operation id the level handles that no line uses",
         [](ContentPacks& c) {
             // Cell 7 is the line's operation id. The finding is keyed by the id left unused, not
             // by the row that was changed.
             Table& chat = c.tables["Chat"];
             chat.rows[chat.index.at("L7W1003")][7] = "";
         },
         "content/tables/levels/L7.tsv", "Role1Leave",
         "L7 handles the id Role1Leave, which no line or choice of its story uses"},
        {"a choice id the level handles that no choice uses",
         [](ContentPacks& c) {
             Table& choice = c.tables["Choice"];
             choice.rows[choice.index.at("L7C20")][3] = "";
         },
         "content/tables/levels/L7.tsv", "Phone", "L7 handles the id Phone"},
        {"a SoundName clip missing",
         [](ContentPacks& c) { ReplacePack(c, "sounds", PackWriter("sounds")); }, "sounds.vorpak",
         "effect_move", "clip is missing"},
        {"a widget picture missing",
         [](ContentPacks& c) { ReplacePack(c, "textures", PackWriter("textures")); },
         "textures.vorpak", "ChatBubble2", "picture is missing"},
    };
    return cases;
}

class EachFaultIsFoundWithItsPlace : public ::testing::TestWithParam<size_t> {};

TEST_P(EachFaultIsFoundWithItsPlace, InTheBuiltPacks) {
    const Case& c = FaultCases()[GetParam()];
    SCOPED_TRACE(c.what);
    Findings loadFindings;
    ContentPacks content = BuiltContent(loadFindings);
    // Stops here if loading already found a fault, since the case assumes a faultless start.
    ASSERT_TRUE(loadFindings.All().empty());
    c.spoil(content);
    Findings findings;
    CheckContent(content, findings);
    const auto& all = findings.All();
    // Place, key and reason must match in one and the same finding. Others are allowed, as one
    // planted fault can lead to several.
    const bool found = std::any_of(all.begin(), all.end(), [&](const Finding& f) {
        return f.where.find(c.where) != std::string::npos && f.key == c.key &&
               f.reason.find(c.reason) != std::string::npos;
    });
    EXPECT_TRUE(found) << (all.empty() ? "no finding" : all.front().ToString());
}

// The range excludes its end, so the indexes run from 0 to the last case and a new case is picked
// up without a change here.
INSTANTIATE_TEST_SUITE_P(ContentCheckTest, EachFaultIsFoundWithItsPlace,
                         ::testing::Range<size_t>(0, FaultCases().size()));

TEST(ContentCheckTest, UnreadablePacksAreFindings) {
    const fs::path dir =
        fs::temp_directory_path() / ("tessaly-check-empty-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    Findings findings;
    LoadContent(dir.string(), findings);
    // Goes before the assertions, so a failing one leaves no directory behind.
    fs::remove_all(dir);
    // The manifest and the five packs, each named.
    ASSERT_EQ(findings.All().size(), 6u);
    // The order counts as well: the manifest is reported before the packs.
    EXPECT_EQ(findings.All()[0].where, "Linux");
    EXPECT_EQ(findings.All()[1].where, "gamedatas.vorpak");
}

}  // namespace
}  // namespace tessaly::tools
