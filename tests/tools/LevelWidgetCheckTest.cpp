// The checker's walk through the widgets of the later levels, on a fixture level: the phone with
// its contacts and choice messages, the in-scene bubble chat with its two protocols and the
// stand-alone choice panel, the mid aside, the mask aside, the flashback overlay, the
// black-screen bubble and the lines a timeline reads. Each rule finds its planted fault.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string_view>

#include "framework/PackWriter.h"
#include "tools/check/ContentCheck.h"
#include "tools/check/LevelScripts.h"

namespace tessaly::tools {
namespace {
namespace fs = std::filesystem;
using W = Widget;

// Replaces the rows and rebuilds the key index with them, since lookups by key go through the
// index and old positions would point at the wrong rows. A row needs at least one cell, because
// cell 0 is its key. When a key comes twice, emplace keeps the first row, just as LoadContent
// does.
void SetRows(Table& t, std::vector<Row> rows) {
    t.rows = std::move(rows);
    t.index.clear();
    for (size_t i = 0; i < t.rows.size(); ++i) t.index.emplace(t.rows[i][0], i);
}

// Fills the eight Chat cells in table order: key, text id, speaker, expression, a fixed 0, choice
// group, a fixed 0, operation id. The key doubles as the text id. Line(1101, "Role7", "L98C40")
// gives the key L98W1101 with the group in cell 5; the planted faults below rely on these
// positions.
Row Line(int n, const char* who, const char* group = "", const char* id = "",
         const char* expression = "") {
    const std::string key = "L98W" + std::to_string(n);
    return {key, key, who, expression, "0", group, "0", id};
}

// The fixture level's lines: the opening, the portrait dialogue, the phone with a contact
// list and a choice, the bubble chat with the panel, a mid aside, the overlay, a timeline.
std::vector<Row> FixtureLines() {
    return {
        Line(1000, "Role1"),
        Line(1001, "Role1", "", "-1"),  // the opening
        Line(1002, "Role7"),
        Line(1003, "Role7", "", "Phone"),
        // The contacts (rows 30, 31) open the conversation at 1100 or 1110.
        Line(1100, "Role8"),
        Line(1101, "Role7", "L98C40"),  // a choice on the phone
        Line(1110, "Role8"),
        Line(1111, "Role8", "", "EnterGame"),
        Line(1120, "Role8"),
        Line(1121, "Role8", "", "EnterGame"),  // the phone choice's goto
        Line(1200, "Role2"),
        Line(1201, "Role2", "L98C10", "Ignored"),  // both: the group wins
        Line(1210, "Role2", "", "ToMid"),          // the choice's goto
        Line(1300, "Role-1"),
        Line(1301, "Role-1", "", "ToOverlay"),  // the mid aside
        Line(1400, "Role2"),
        Line(1401, "Role2", "", "Whatever"),  // the overlay
        Line(1402, "Role7"),
        Line(1403, "Role7", "", "Shout"),  // the portrait dialogue again
        Line(4000, "Role-1"),              // read by the shout
        Line(1404, "Role7", "", "Fast"),   // back in the bubble chat
        Line(1405, "Role2", "", "Success"),
    };
}

LevelScript FixtureModel() {
    LevelScript s{.level = "L98", .first = W::Opening};
    s.operations = {
        {W::Opening, "-1", {{W::Portrait}}},
        {W::Portrait, "Phone", {{.widget = W::Phone, .offset = 0, .rowsFrom = 30, .rowCount = 2}}},
        {W::Phone, "EnterGame", {{W::SceneChat, 0, 1200}}},
        {W::SceneChat, "ToMid", {{W::MidAside, 0, 1300}}},
        {W::MidAside, "ToOverlay", {{W::Overlay, 0, 1400}}},
        {W::Overlay, "*", {{W::Portrait}}},
        // The shout reads line 4000 into a label, then the bubble chat goes on at once.
        {W::Portrait, "Shout", {{W::Timeline, 0, 4000}, {W::SceneChatAtOnce}}},
        {W::SceneChatAtOnce, "Fast", {{W::SceneChatAtOnce}}},
    };
    // Only the ending its story reaches: a handled id no line uses is a fault of its own.
    for (const OperationRule& r : ChatEndings(W::SceneChatAtOnce))
        if (std::string_view(r.id) == "Success") s.operations.push_back(r);
    // Goto is the one operation id a choice may carry here, and it belongs to the stand-alone
    // panel, as in row L98C10. The phone's entry has an empty id, so any id on L98C40 is a fault.
    s.choices = {{"", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel},
                 {"", {{W::Phone, 0}}, nullptr, W::Phone},
                 {"Goto", {{W::SceneChat, 0}}, nullptr, W::ChoicePanel}};
    s.endings = {"Success"};
    return s;
}

// Keeps the fixture level's content in memory, with tables built from rows and packs written and
// opened again. GoogleTest builds a new object for each test, so the two tests share nothing.
class LevelWidgetCheckTest : public ::testing::Test {
public:
    LevelWidgetCheckTest() {
        // Chat and Choice are the only tables filled here. The tests call CheckLevelScript and not
        // CheckContent, so the rules over whole tables, such as the one for dialogue texts, do not
        // run on this content.
        SetRows(content.tables["Chat"], FixtureLines());
        SetRows(content.tables["Choice"], {{"L98C10", "1", "L98W1210", "Goto"},
                                           {"L98C30", "1", "L98W1100", ""},
                                           {"L98C31", "1", "L98W1110", ""},
                                           {"L98C40", "1", "L98W1120", ""}});
        PackWriter prefabs("prefabs");
        // Which names are present matters as much as the names themselves: Role12 has no template
        // here and Role9Head no picture below, and two of the planted faults depend on that.
        for (const char* portrait : {"Role7", "Role2"}) prefabs.AddText(portrait, "template", "{}");
        Replace("prefabs", prefabs);
        PackWriter textures("textures");
        for (const char* head : {"Role7Head", "Role8Head"}) textures.AddText(head, "picture", "");
        Replace("textures", textures);
    }
    // Goes through a real file because Pack::Open takes a path; the process id in the name keeps
    // test processes running side by side apart. It is a void method of its own because ASSERT
    // macros return from the function they stand in, which a constructor does not allow. A failed
    // one ends this method, not the constructor.
    void Replace(const std::string& name, const PackWriter& writer) {
        const fs::path path = fs::temp_directory_path() /
                              ("tessaly-widgets-" + name + std::to_string(::getpid()) + ".vorpak");
        std::string error;
        ASSERT_TRUE(writer.Write(path.string(), error)) << error;
        content.packs[name] = Pack::Open(path.string(), error);
        fs::remove(path);
        ASSERT_NE(content.packs[name], nullptr) << error;
    }
    // Hands out the row itself, so a case can change a cell in place. An unknown key throws from
    // at() instead of adding a row. Cell 0 must not be changed this way, as the index would keep
    // the old key.
    Row& RowOf(const std::string& table, const std::string& key) {
        Table& t = content.tables[table];
        return t.rows[t.index.at(key)];
    }
    // Builds the table anew without the row, because taking it out shifts the rows after it and
    // their indexed positions would be wrong.
    void Erase(const std::string& table, const std::string& key) {
        std::vector<Row> rest;
        for (const Row& r : content.tables[table].rows)
            if (r[0] != key) rest.push_back(r);
        SetRows(content.tables[table], std::move(rest));
    }

    ContentPacks content;
};

// The baseline for the faults below: the fixture must give no finding before one is planted. Each
// finding becomes a failure with its own text, so a broken fixture shows all its faults at once.
TEST_F(LevelWidgetCheckTest, TheFixtureLevelWalksEveryWidgetWithoutAFault) {
    Findings findings;
    CheckLevelScript(content, FixtureModel(), findings);
    for (const Finding& f : findings.All()) ADD_FAILURE() << f.ToString();
}

TEST_F(LevelWidgetCheckTest, EachFaultIsFound) {
    struct Case {
        const char* what;
        // Gets both the content and the model, because some faults lie in a table cell while
        // others need an operation or a setting the fixture model does not have.
        std::function<void(LevelWidgetCheckTest&, LevelScript&)> spoil;
        const char* key;
        const char* reason;  // part of the reason
    };
    const std::vector<Case> cases = {
        {"a phone line whose speaker has no head picture",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1100")[2] = "Role9"; }, "L98W1100",
         "whose picture Role9Head is missing"},
        {"a portrait line whose speaker has no template",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1002")[2] = "Role12"; }, "L98W1002",
         "Role12, which has no portrait template"},
        {"a contact bound to a missing row", [](auto& t, auto&) { t.Erase("Choice", "L98C31"); },
         "L98C31", "a contact of the phone is bound to this row"},
        {"a phone choice carrying an operation id",
         [](auto& t, auto&) { t.RowOf("Choice", "L98C40")[3] = "Jump"; }, "L98C40",
         "never hands a choice's operation id Jump"},
        {"an unknown id on the next tap of the bubble chat",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1210")[7] = "Twirl"; }, "L98W1210",
         "is handed to the level by the next tap of the level's bubble chat"},
        {"an unknown id run at once by the bubble chat",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1404")[7] = "Twirl"; }, "L98W1404",
         "Twirl stalls the level's bubble chat"},
        {"an unknown id on the mid aside",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1301")[7] = "Twirl"; }, "L98W1301",
         "Twirl stalls the level's mid aside"},
        {"a choice group on the flashback overlay",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1400")[5] = "L98C10"; }, "L98W1400",
         "the flashback overlay does not show"},
        {"a line a timeline reads, missing", [](auto& t, auto&) { t.Erase("Chat", "L98W4000"); },
         "L98W4000", "reaches this line in a timeline of the level, which has no row"},
        {"the line after the overlay, missing", [](auto& t, auto&) { t.Erase("Chat", "L98W1402"); },
         "L98W1402", "in the portrait dialogue, which has no row"},
        {"a goto of the stand-alone panel, missing",
         [](auto& t, auto&) { t.Erase("Chat", "L98W1210"); }, "L98W1210",
         "in the level's bubble chat, which has no row"},
        {"a mask aside line naming a group",
         [](auto& t, LevelScript& s) {
             s.operations.push_back({W::MidAside, "ToMask", {{W::MaskAside}}});
             t.RowOf("Chat", "L98W1301")[7] = "ToMask";
             t.content.tables["Chat"].rows.push_back(Line(1302, "Role-1", "L98C10"));
             // push_back leaves the index as it was, so the new row could not be found by its key
             // until this rebuild. SetRows takes the rows by value, so handing it the table's own
             // rows works on a copy.
             SetRows(t.content.tables["Chat"], t.content.tables["Chat"].rows);
         },
         "L98W1302", "the level's mask aside does not show"},
        {"the black-screen bubble running into a missing line",
         [](auto& t, LevelScript& s) {
             s.operations.push_back({W::MidAside, "ToBlack", {{W::BlackScreenBubble}}});
             t.RowOf("Chat", "L98W1301")[7] = "ToBlack";
         },
         "L98W1302", "in the black-screen bubble, which has no row"},
        {"a face picture of an in-scene level, missing",
         [](auto& t, LevelScript& s) {
             // With faceCells set, the whole expression cell is a picture name. The textures pack
             // holds just the two head pictures, so GirlFrown is not found.
             s.faceCells = true;
             t.RowOf("Chat", "L98W1200")[3] = "GirlFrown";
         },
         "L98W1200", "the face picture GirlFrown is missing"},
        {"an ending no widget reaches",
         [](auto& t, auto&) { t.RowOf("Chat", "L98W1405")[7] = "Fast"; }, "Success",
         "no path of the level reaches this ending"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LevelWidgetCheckTest& self = *this;
        // The cases share one content object, so it is copied before the fault and put back after
        // it; otherwise a deleted row would carry over into the next case. The model needs no
        // copy, as it is built anew.
        const ContentPacks before = content;
        LevelScript model = FixtureModel();
        c.spoil(self, model);
        Findings findings;
        CheckLevelScript(content, model, findings);
        const auto& all = findings.All();
        // Looks through all findings, since one planted fault may cause others. Key and reason
        // must match in the same finding, so the right row with the wrong complaint does not
        // count.
        const bool found = std::any_of(all.begin(), all.end(), [&](const Finding& f) {
            return f.key == c.key && f.reason.find(c.reason) != std::string::npos;
        });
        // EXPECT and not ASSERT, so that the content is put back below and the remaining cases
        // still run.
        EXPECT_TRUE(found) << (all.empty() ? "no finding" : all.front().ToString());
        content = before;
    }
}

}  // namespace
}  // namespace tessaly::tools
