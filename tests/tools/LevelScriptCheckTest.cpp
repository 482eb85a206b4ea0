// The checker's rules for the scripted levels, each shown finding its fault in the built packs.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "framework/PackWriter.h"
#include "tools/check/ContentCheck.h"
#include "tools/check/LevelScripts.h"

namespace tessaly::tools {
namespace {
namespace fs = std::filesystem;

// Needed after rows were removed, because the index holds positions. The first row with a key
// wins.
void Reindex(Table& t) {
    t.index.clear();
    for (size_t i = 0; i < t.rows.size(); ++i) t.index.emplace(t.rows[i][0], i);
}

// Throws when the key has no row, so a case whose row has left the content fails instead of
// changing nothing. The reference holds only until rows are added or erased.
Row& RowOf(Table& t, const std::string& key) {
    return t.rows[t.index.at(key)];
}

// Unlike RowOf, this accepts a key without a row and then leaves the rows as they are.
void Erase(Table& t, const std::string& key) {
    std::erase_if(t.rows, [&](const Row& r) { return !r.empty() && r[0] == key; });
    Reindex(t);
}

// The prefabs pack with one template changed; a change that makes the document null drops it.
void ReplaceTemplate(ContentPacks& c, const std::string& name,
                     const std::function<void(Json&)>& change) {
    // A pack is not edited in place: each template is parsed, the named one is changed, and all
    // are written to a new pack that takes the old one's place. A name that matches no template
    // yields the same templates again, and the case then fails for want of its finding.
    PackWriter w("prefabs");
    // The loop reads the old pack through this reference, so the entry in c.packs may be replaced
    // only after the loop.
    const Pack& prefabs = *c.packs.at("prefabs");
    for (const auto& [asset, entry] : prefabs.Entries()) {
        // Entries of other kinds are not carried over; the new pack holds templates only.
        if (entry.kind != "template") continue;
        Json doc = Json::parse(prefabs.Bytes(asset)->begin(), prefabs.Bytes(asset)->end());
        if (asset == name) change(doc);
        if (!doc.is_null()) w.AddText(asset, "template", doc.dump());
    }
    // Cases run side by side in separate processes, and the process id gives each its own file.
    const fs::path path = fs::temp_directory_path() /
                          ("tessaly-levelcheck-" + std::to_string(::getpid()) + ".vorpak");
    std::string error;
    ASSERT_TRUE(w.Write(path.string(), error)) << error;
    c.packs["prefabs"] = Pack::Open(path.string(), error);
    // The pack is already open, and removing the file before the assertion cleans up after a
    // failed open too.
    fs::remove(path);
    ASSERT_NE(c.packs["prefabs"], nullptr) << error;
}

// The prefabs pack without one template.
void DropTemplate(ContentPacks& c, const std::string& name) {
    // Assigning nullptr turns the document into JSON null, which ReplaceTemplate leaves out when
    // writing.
    ReplaceTemplate(c, name, [](Json& doc) { doc = nullptr; });
}

// The scene target of the object at path, a child chain from the template root.
Json& TargetAt(Json& doc, const std::vector<std::string>& path) {
    // Goes down one level for each name: {"Table", "StrawTarget"} leads from the root to its child
    // Table and on to StrawTarget inside it. Each name must exist at its level, since one without
    // a match is passed over. The inner loop's range is fixed before node moves, so moving it does
    // not disturb the walk; of two children with one name, the last is taken.
    Json* node = &doc;
    for (const std::string& name : path)
        for (Json& child : (*node)["children"])
            if (child.value("name", "") == name) node = &child;
    // Components without a type read as "" and are skipped; the first scene target found is
    // returned by reference, so the caller's change lands in the document.
    for (Json& comp : (*node)["components"])
        if (comp.value("type", "") == "OperationGetSet") return comp;
    // Ends the case with an error rather than letting it run on an unspoiled template.
    throw std::runtime_error("no scene target");
}

// The level method bound to the button of the object at path.
Json& ButtonCallAt(Json& doc, const std::vector<std::string>& path) {
    // The same walk as in TargetAt, with the same need for each name to exist.
    Json* node = &doc;
    for (const std::string& name : path)
        for (Json& child : (*node)["children"])
            if (child.value("name", "") == name) node = &child;
    // Gives the first call bound to the button; further ones stay as they are.
    for (Json& comp : (*node)["components"])
        if (comp.value("type", "") == "Button") return comp["m_OnClick"][0];
    throw std::runtime_error("no button");
}

TEST(LevelScriptCheckTest, TheBuiltLevelsReachEveryEnding) {
    Findings findings;
    const ContentPacks content = LoadContent(TESSALY_PACK_DIR, findings);
    // Calls the level rules directly, without CheckContent, so a finding here comes from one of
    // them or from loading. A new rule has to be added to this list to be covered.
    for (RuleFn rule : {LevelPathsReachWholeLines, OperationIdsAreTheLevels, HandledIdsAreUsed,
                        EveryEndingIsReachable, SceneTargetsCallLevelMethods,
                        SceneItemsAndRecipesExist, EndingsAndStepsHaveNamesAndPictures,
                        ShownSpeakersHavePortraitsAndHeads, LevelTemplatesCarryTheirClass})
        rule(content, findings);
    for (const Finding& f : findings.All()) ADD_FAILURE() << f.ToString();
}

// There is no place to compare here: the finding's key must be equal, and its reason must contain
// the given text.
struct Case {
    const char* what;
    std::function<void(ContentPacks&)> spoil;
    const char* key;
    const char* reason;  // part of the reason
};

// Each case checks the whole content again: one test a case, so CTest runs them side by side
// and each has the time one check takes.
const std::vector<Case>& FaultCases() {
    // In a chat row cell 5 is the choice group and cell 7 the operation id; in a choice row cell 2
    // is the line it leads to and cell 3 its id. So writing L0W1060 into cell 2 of L0C32 sends
    // that choice elsewhere, and the ending Failed1 loses its path.
    static const std::vector<Case> cases = {
        {"a reachable line without a row",
         [](ContentPacks& c) { Erase(c.tables["Chat"], "L0W1005"); }, "L0W1005",
         "a path reaches this line in the portrait dialogue, which has no row"},
        {"a line after a jump without a row",
         [](ContentPacks& c) { Erase(c.tables["Chat"], "L0W1047"); }, "L0W1047",
         "which has no row"},
        {"the line after Judge's jump without a row",
         [](ContentPacks& c) { Erase(c.tables["Chat"], "L0W6106"); }, "L0W6106",
         "which has no row"},
        {"a line after a choice row the level adds in play without a row",
         [](ContentPacks& c) { Erase(c.tables["Chat"], "L3W1127"); }, "L3W1127",
         "a path reaches this line in the level's bubble chat, which has no row"},
        {"an id the level does not know",
         [](ContentPacks& c) { RowOf(c.tables["Chat"], "L0W1005")[7] = "Dance"; }, "L0W1005",
         "Dance stalls the portrait dialogue"},
        {"an id the bottom narration does not pass on",
         [](ContentPacks& c) { RowOf(c.tables["Chat"], "L0W1019")[7] = "PopBubble"; }, "L0W1019",
         "PopBubble stalls the bottom narration"},
        {"a plain line after the level moved the centre narration",
         [](ContentPacks& c) { RowOf(c.tables["Chat"], "L0W1072")[7] = ""; }, "L0W1072",
         "stalls the centre narration"},
        {"a choice id the level does not know",
         [](ContentPacks& c) { RowOf(c.tables["Choice"], "L0C11")[3] = "Aside2"; }, "L0C11",
         "Aside2 is not one the level handles"},
        {"a choice group on the centre narration",
         [](ContentPacks& c) { RowOf(c.tables["Chat"], "L0W1064")[5] = "L0C10"; }, "L0W1064",
         "does not show"},
        {"an ending no path reaches",
         [](ContentPacks& c) { RowOf(c.tables["Choice"], "L0C32")[2] = "L0W1060"; }, "Failed1",
         "no path of the level reaches this ending"},
        {"a scene ending no target calls",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L1", [](Json& doc) {
                 // With this call taken out, no path leads to Failed2, so the finding is keyed by
                 // the ending and not by the target.
                 TargetAt(doc, {"Table", "StrawTarget"})["m_OperationName"] = "";
             });
         },
         "Failed2", "no path of the level reaches this ending"},
        {"a scene target calling a method the level lacks",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L1", [](Json& doc) {
                 TargetAt(doc, {"DotTarget"})["m_OperationName"] = "SetL4Fork";
             });
         },
         "DotTarget", "calls SetL4Fork, which the level does not register"},
        {"a button calling a method the level lacks",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L19", [](Json& doc) {
                 // The expected key is the path's names joined by a slash, here GameBG/Right.
                 ButtonCallAt(doc, {"GameBG", "Right"})["method"] = "MoveUp";
             });
         },
         "GameBG/Right", "the button calls MoveUp, which the level does not register"},
        {"an ending no button calls",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L19", [](Json& doc) {
                 // The fault is the call that is gone, not the one put in: the finding names the
                 // ending Failed2, not the button.
                 ButtonCallAt(doc, {"GameBG", "Middle"})["method"] = "MoveLeft";
             });
         },
         "Failed2", "no path of the level reaches this ending"},
        {"a scene target giving an item Items lacks",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L1", [](Json& doc) {
                 TargetAt(doc, {"Table", "Drawer"})["m_GetItemNames"] = {"L4Fork"};
             });
         },
         "Table/Drawer", "item L4Fork"},
        {"a recipe marking too few ingredients",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L1", [](Json& doc) {
                 // Leaves one mark on the first recipe, fewer than it has ingredients. This relies
                 // on the level's component being the first on the template root.
                 doc["components"][0]["m_Combinations"][0]["m_Destroy"] = {true};
             });
         },
         "m_Combinations", "marks fewer ingredients"},
        {"an ending without its name", [](ContentPacks& c) { Erase(c.tables["Language"], "L1A2"); },
         "L1A2", "text of this ending or step is missing"},
        {"a step without its text", [](ContentPacks& c) { Erase(c.tables["Language"], "L1H2"); },
         "L1H2", "text of this ending or step is missing"},
        {"a level class without its template", [](ContentPacks& c) { DropTemplate(c, "L1"); }, "L1",
         "the level has a class but no template"},
        {"a level template without its class",
         [](ContentPacks& c) {
             // Changes the type of the first root component, so Level1 is no longer found there.
             ReplaceTemplate(c, "L1",
                             [](Json& doc) { doc["components"][0]["type"] = "LevelBase"; });
         },
         "(root)", "lacks the component Level1"},
        {"a template the code copies by name", [](ContentPacks& c) { DropTemplate(c, "ChoiceBG"); },
         "ChoiceBG", "the code copies this template by name"},
        {"a portrait the dialogue shows without its template",
         [](ContentPacks& c) { DropTemplate(c, "Role2"); }, "L0W1013",
         "Role2, which has no portrait template"},
        {"a level background left at the reference screen's size",
         [](ContentPacks& c) {
             // The new list leaves out Park, and that is the picture the finding names.
             ReplaceTemplate(c, "L32", [](Json& doc) {
                 doc["components"][0]["m_FullScreenScaleTrans"] = {"Evening", "Playground",
                                                                   "Street", "Dormitory"};
             });
         },
         "Park", "covers the reference screen only"},
        {"a picture inside a stretched container left at the reference screen's size",
         [](ContentPacks& c) {
             // Only Track stays listed, so Art, which lies inside the container Space, is reported
             // by its path.
             ReplaceTemplate(c, "L17", [](Json& doc) {
                 doc["components"][0]["m_FullScreenScaleTrans"] = {"Track"};
             });
         },
         "Space/Art", "covers the reference screen only"},
        {"the opening's room left at the reference screen's size",
         [](ContentPacks& c) {
             // Removes the field altogether, where the two cases before shorten its list.
             ReplaceTemplate(c, "DormitoryChat", [](Json& doc) {
                 doc["components"][0].erase("m_FullScreenScaleTrans");
             });
         },
         "Room", "covers the reference screen only"},
        {"a picture parked beside the screen for a slide and shown",
         [](ContentPacks& c) {
             ReplaceTemplate(c, "L3", [](Json& doc) {
                 // Position and size stay as they are; being active is what makes the parked
                 // picture a fault.
                 for (Json& child : doc["children"])
                     if (child["name"] == "BG6") child["active"] = true;
             });
         },
         "BG6", "a wider screen shows its edge"},
    };
    return cases;
}

// The parameter is a position in FaultCases, so putting a case in the middle renumbers the tests
// after it.
class EachFaultIsFound : public ::testing::TestWithParam<size_t> {};

TEST_P(EachFaultIsFound, InTheBuiltPacks) {
    const Case& c = FaultCases()[GetParam()];
    SCOPED_TRACE(c.what);
    Findings loadFindings;
    ContentPacks content = LoadContent(TESSALY_PACK_DIR, loadFindings);
    // A finding from loading would mean the packs were faulty before the case touched them.
    ASSERT_TRUE(loadFindings.All().empty());
    c.spoil(content);
    Findings findings;
    // Runs the whole check instead of one rule, which also shows that CheckContent includes the
    // rule behind the case.
    CheckContent(content, findings);
    const auto& all = findings.All();
    // One match is enough, since erasing a row or template can break several rules at once.
    const bool found = std::any_of(all.begin(), all.end(), [&](const Finding& f) {
        return f.key == c.key && f.reason.find(c.reason) != std::string::npos;
    });
    // A failure prints the first finding only, which may be unrelated to the expected one.
    EXPECT_TRUE(found) << (all.empty() ? "no finding" : all.front().ToString());
}

INSTANTIATE_TEST_SUITE_P(LevelScriptCheckTest, EachFaultIsFound,
                         ::testing::Range<size_t>(0, FaultCases().size()));

}  // namespace
}  // namespace tessaly::tools
