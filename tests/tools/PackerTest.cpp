/*
 * Tests the content packer at two depths. Some tests call CompileTables on small TSV sources and
 * compare the compiled cells or the one fault they expect. The others run the whole Packer and
 * open the written packs again with Pack::Open to see what arrived in them. The sources are
 * written by the tests into a temporary folder of their own, with the output and the cache beside
 * the content, so a test can spoil a source and run the packer a second time on the same folders.
 */
#include "tools/packer/Packer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "framework/Pack.h"

namespace tessaly::tools {
namespace {
namespace fs = std::filesystem;

class PackerTest : public ::testing::Test {
protected:
    // Names the folder after the test and the process, so tests running side by side do not share
    // one. It is emptied first, because an earlier run that ended early may have left files under
    // the same name, and the packer would read them as content.
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = fs::temp_directory_path() /
                ("tessaly-packer-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
        fs::remove_all(m_Dir);
        fs::create_directories(m_Dir / "content" / "tables" / "levels");
    }
    void TearDown() override { fs::remove_all(m_Dir); }

    // Creates the folders on the way and replaces a file that is already there, which is how a
    // test breaks a source between two runs. The stream is a temporary, so the file is flushed and
    // closed before the path is returned.
    std::string Write(const std::string& relative, const std::string& text) {
        const fs::path p = m_Dir / "content" / relative;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
        return p.string();
    }
    std::string Content() const { return (m_Dir / "content").string(); }
    std::string Out() const { return (m_Dir / "out").string(); }
    std::string Cache() const { return (m_Dir / "cache").string(); }

    // Runs the packer on the content and opens one of the packs it wrote; nullptr (the
    // failure reported) when either fails.
    std::shared_ptr<Pack> PackAndOpen(const std::string& pack) {
        Packer packer({Content(), Out(), Cache()});
        if (!packer.Run()) {
            // Takes a failed run to have at least one fault and reports the first. ASSERT cannot
            // be used in this function, because it returns a value; hence ADD_FAILURE and the null
            // result that callers have to check.
            ADD_FAILURE() << packer.GetFaults().Lines()[0];
            return nullptr;
        }
        std::string error;
        auto opened = Pack::Open(Out() + "/" + pack + ".vorpak", error);
        EXPECT_NE(opened, nullptr) << error;
        return opened;
    }

    fs::path m_Dir;
};

TEST_F(PackerTest, LevelSourcesCompileIntoTheTables) {
    Write("tables/levels/L3.tsv",
          "# level 3\n"
          "[Chat]\n"
          "Number\tSpeaker\tExpression\tInner\tChoice\tSide\tOperation\tText\tText2\n"
          "1001\tRole2_1\t1,QuestionMark\t0\t10\t1\t\tWhat now?\tEt maintenant ?\n"
          "1002\tRole-1\t\t0\t\t0\tSuccess\tThe end.\n"
          "[Choice]\n"
          "Number\tHint\tGoto\tOperation\tText\n"
          "10\t1\t1002\t\tRun.\n");
    Faults faults;
    CompiledTables t = CompileTables(Content(), faults);
    ASSERT_FALSE(faults.Any()) << faults.Lines()[0];

    ASSERT_EQ(t.tables["Chat"].size(), 2u);
    EXPECT_EQ(t.tables["Chat"][0],
              (TableRow{"L3W1001", "L3W1001", "Role2_1", "1,QuestionMark", "0", "L3C10", "1", ""}));
    EXPECT_EQ(t.tables["Chat"][1][7], "Success");
    EXPECT_EQ(t.tables["Choice"][0], (TableRow{"L3C10", "1", "L3W1002", ""}));

    const auto& language = t.tables["Language"];
    // Two chat lines and one choice give three texts, the chat lines coming first.
    ASSERT_EQ(language.size(), 3u);
    EXPECT_EQ(language[0].size(), 8u) << "a text id and seven language columns";
    EXPECT_EQ(language[0][1], "What now?");
    EXPECT_EQ(language[0][2], "Et maintenant ?");
    EXPECT_EQ(language[0][7], "What now?") << "an untranslated column repeats column 1";

    // The JSON form that goes into the pack: an object whose Datas array holds one Data array of
    // cells for each row. LoadContent in the content check reads this same shape.
    const Json doc = Json::parse(t.ContainerText("Choice"));
    EXPECT_EQ(doc["Datas"][0]["Data"][2], "L3W1002");
}

TEST_F(PackerTest, SourceFaultsNameTheFileLineAndReason) {
    struct Case {
        const char* file;
        const char* text;
        // Level7.tsv has a place without a line, because there the file name itself is at fault.
        // The other places count from 1 and include the section and heading lines, so the first
        // row of a section is at 3.
        const char* place;   // expected "file:line" suffix
        const char* reason;  // expected part of the reason
    };
    const std::vector<Case> cases = {
        {"tables/levels/L1.tsv", "[Language]\nKey\tText\nL1Icon\tIcon0\textra\n", "L1.tsv:3",
         "3 fields"},
        {"tables/A.tsv", "Key\tText\n", "A.tsv:1", "before any"},
        {"tables/B.tsv", "[Sounds]\nName\n", "B.tsv:1", "unknown section"},
        {"tables/C.tsv", "[Chat]\nNumber\n", "C.tsv:1", "belongs in a level file"},
        {"tables/levels/L2.tsv",
         "[Chat]\nNumber\tSpeaker\tExpression\tInner\tChoice\tSide\tOperation\tText\n"
         "1001\tRole1\t\t0\t\t2\t\tHi\n",
         "L2.tsv:3", "Side must be 0 or 1"},
        {"tables/levels/L4.tsv",
         "[Chat]\nNumber\tSpeaker\tExpression\tInner\tChoice\tSide\tOperation\tText\n"
         "1001\tBob\t\t0\t\t0\t\tHi\n",
         "L4.tsv:3", "Speaker must be"},
        {"tables/levels/L5.tsv",
         "[Choice]\nNumber\tHint\tGoto\tOperation\tText\n10\t0\tL5W9\t\tNo\n", "L5.tsv:3",
         "whole-number Goto"},
        {"tables/levels/L6.tsv", "[Choice]\nNumber\tHint\tGoto\tText\n", "L6.tsv:1",
         "lacks the column \"Operation\""},
        {"tables/levels/Level7.tsv", "", "Level7.tsv", "named L<n>.tsv"},
        {"tables/levels/L8.tsv", "[Language]\nKey\tText\nL8Target\t\n", "L8.tsv:3", "has no Text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Clears the file of the case before, which would add its own fault to this one. Write
        // creates the folders again.
        fs::remove_all(m_Dir / "content" / "tables");
        Write(c.file, c.text);
        Faults faults;
        CompileTables(Content(), faults);
        // Exactly one fault: a bad source must not set off follow-up messages. ASSERT also guards
        // the access to the first line below.
        ASSERT_EQ(faults.Lines().size(), 1u);
        const std::string& line = faults.Lines()[0];
        // The colon added to the place closes the number, so L1.tsv:3 cannot match a message about
        // L1.tsv:30.
        EXPECT_NE(line.find(std::string(c.place) + ":"), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

TEST_F(PackerTest, AKeyDefinedTwiceNamesBothPlaces) {
    Write("tables/Texts.tsv", "[Language]\nKey\tText\n101\tOK\n");
    // The empty line is there on purpose: it still counts, so the second definition of 101 is at
    // L0.tsv:4 and not at 3. The level file is the one blamed, with the shared file named as the
    // earlier place.
    Write("tables/levels/L0.tsv", "[Language]\nKey\tText\n\n101\tOkay\n");
    Faults faults;
    CompileTables(Content(), faults);
    ASSERT_EQ(faults.Lines().size(), 1u);
    EXPECT_NE(faults.Lines()[0].find("L0.tsv:4: Language key \"101\" is already defined at"),
              std::string::npos)
        << faults.Lines()[0];
    EXPECT_NE(faults.Lines()[0].find("Texts.tsv:3"), std::string::npos);
}

TEST_F(PackerTest, BuildsPacksAndStopsOnAFault) {
    Write("tables/LevelInfo.tsv", "[LevelInfo]\nIndex\tName\tType\n0\tL0\t1\n");
    Write("pictures/Dot.svg",
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"8\" height=\"6\">"
          "<rect width=\"8\" height=\"6\" fill=\"#2B2B3A\"/></svg>");
    // The empty Source makes the row use the SVG of its own name, Dot.svg. The four border numbers
    // differ so that a mix-up shows: the right border is the third, 3. The pivot 0,1 gives y = 1.
    Write("pictures/pictures.tsv",
          "[Pictures]\nName\tSource\tBorder\tPivot\nDot\t\t1,2,3,4\t0,1\n");
    // A level's own sheet beside the shared one.
    Write("pictures/L5.tsv", "[Pictures]\nName\tSource\tBorder\nL5Dot\tDot.svg\t2,2,2,2\n");
    Write("sounds/sounds.tsv", "[Sounds]\nName\tKind\tRecipe\nbeep\teffect\tsynth 0.2 sine 440\n");
    Write("prefabs/Box.json", "{\"name\": \"Box\"}");
    const std::string out = Out(), cache = Cache();

    auto textures = PackAndOpen("textures");
    ASSERT_NE(textures, nullptr);
    std::string error;
    const PackEntry* dot = textures->Find("Dot");
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->border.right, 3);
    EXPECT_EQ(dot->pivot.y, 1);
    const PackEntry* levelDot = textures->Find("L5Dot");
    ASSERT_NE(levelDot, nullptr) << "the level's sheet is read too";
    EXPECT_EQ(levelDot->border.left, 2);
    auto sounds = Pack::Open(out + "/sounds.vorpak", error);
    ASSERT_NE(sounds, nullptr);
    ASSERT_NE(sounds->Bytes("beep"), nullptr);
    const ClipFacts beep = MeasureWav(*sounds->Bytes("beep"));
    EXPECT_TRUE(beep.valid);
    EXPECT_NEAR(beep.seconds, 0.2, 0.01);
    // The same limit the content check sets: a clip that peaks above -1 dBFS is a fault there.
    EXPECT_LT(beep.peakDb, -1);
    // The manifest pack, which the content check opens under this name to learn which packs belong
    // to the build.
    EXPECT_TRUE(fs::exists(out + "/Linux"));

    // A broken template and a too-long effect stop the build, naming where.
    Write("prefabs/Box.json", "{\n  \"name\": \"Box\",\n  oops\n}");
    Write("sounds/sounds.tsv", "[Sounds]\nName\tKind\tRecipe\nbeep\teffect\tsynth 3 sine 440\n");
    // Without this the textures pack of the first run would still be there, and the last check
    // could not tell whether the broken run had written it.
    fs::remove_all(out);
    Packer broken({Content(), out, cache});
    EXPECT_FALSE(broken.Run());
    const auto& lines = broken.GetFaults().Lines();
    // Both faults come out of one run, so the packer does not stop at the first. The template is
    // at fault in the third line of its JSON, the effect because 3 s is above the limit of 1.5 s.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("Box.json:3: not JSON"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("sounds.tsv:3: beep: an effect lasts 0.1 to 1.5 s"), std::string::npos)
        << lines[1];
    EXPECT_FALSE(fs::exists(out + "/textures.vorpak")) << "nothing is written on a fault";
}

// A level sheet's row may reuse another picture's SVG under a second name; the SVG's own
// picture stays, with or without a row of its own.
TEST_F(PackerTest, APictureReusedUnderASecondNameKeepsTheFirst) {
    const char* svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\">"
        "<rect width=\"4\" height=\"4\" fill=\"#FFCC00\"/></svg>";
    Write("pictures/7Happy.svg", svg);
    Write("pictures/Dot.svg", svg);
    Write("pictures/pictures.tsv", "[Pictures]\nName\tSource\tBorder\nDot\t\t1,1,1,1\n");
    Write("pictures/L7.tsv",
          "[Pictures]\nName\tSource\tPivot\nL7Glad\t7Happy.svg\t0.5,0\n"
          "L7Dot\tDot.svg\t0,0\n");
    auto textures = PackAndOpen("textures");
    ASSERT_NE(textures, nullptr);
    // 7Happy has no row in either sheet and must be packed all the same; Dot has its own row and
    // is also used again by L7Dot.
    for (const char* name : {"7Happy", "L7Glad", "Dot", "L7Dot"}) {
        const PackEntry* e = textures->Find(name);
        ASSERT_NE(e, nullptr) << name;
        ASSERT_NE(textures->Bytes(name), nullptr) << name;
        EXPECT_FALSE(textures->Bytes(name)->empty()) << name;
    }
    // Compares with L7Glad, made from the same SVG: its pivot y of 0 must not leak into 7Happy,
    // which stays at the middle, 0.5.
    EXPECT_EQ(textures->Find("7Happy")->pivot.y, 0.5f) << "the SVG's own picture keeps its layout";
    EXPECT_EQ(textures->Find("L7Glad")->pivot.y, 0.0f);
    EXPECT_EQ(textures->Find("Dot")->border.left, 1.0f);
    // Two SVG files and two second names make four pictures, so nothing was packed twice.
    EXPECT_EQ(textures->Entries().size(), 4u);
}

}  // namespace
}  // namespace tessaly::tools
