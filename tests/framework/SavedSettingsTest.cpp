/*
 * Checks how saved settings travel between memory and disk. GameDataManager keeps one store of
 * keys and values per file, and each change to a loaded store rewrites its file through
 * FileManager as JSON in Base64 behind a byte-order mark. The order is Init, then changes; Reset
 * followed by another Init shows what really reached the disk. Damaged files are kept under a new
 * name, and an interrupted write must not harm the old file. The Base64 coding is tested on its
 * own at the end.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "framework/AppConst.h"
#include "framework/FileManager.h"
#include "framework/GameDataManager.h"
#include "tests/framework/TempDataFolder.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

using testing::LogCapture;
using testing::TempDataFolder;

// The three bytes of the UTF-8 byte-order mark, which a written file starts with and a loaded file
// may lack.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kFile = AppConst::GameGlobalFile;

class SavedSettingsTest : public ::testing::Test {
protected:
    TempDataFolder folder;
    LogCapture log;
};

TEST_F(SavedSettingsTest, WritesTheExactBytesOfAnEmptyStoreAndOfOneValue) {
    GameDataManager::InitSerializeData(kFile);
    // Removing a key that is not there changes nothing in the store, which makes it a way to get
    // an empty store written.
    GameDataManager::RemoveSerializeData(kFile, "Absent");  // still rewrites the file
    EXPECT_EQ(folder.ReadBytes(kFile), kBom + "eyJrZXlzIjpbXSwidmFsdWVzIjpbXX0=");

    GameDataManager::SetSerializeData(kFile, AppConst::KeyBattery, "100");
    EXPECT_EQ(folder.ReadBytes(kFile),
              kBom + "eyJrZXlzIjpbIkJhdHRlcnkiXSwidmFsdWVzIjpbIjEwMCJdfQ==");
    // A write goes to a temporary file first, and none may be left once it has succeeded.
    EXPECT_FALSE(folder.Exists(kFile + ".tmp"));
    EXPECT_EQ(log.Count(LogKind::Error), 0u);
}

TEST_F(SavedSettingsTest, ValuesSurviveAReload) {
    GameDataManager::InitSerializeData(kFile);
    GameDataManager::SetSerializeData(kFile, "Battery", "75");
    GameDataManager::SetSerializeData(kFile, "Empty", "");
    // Quotes, a backslash, a line break and characters of several bytes must all pass through the
    // JSON and Base64 steps unchanged, in keys as well as in values.
    GameDataManager::SetSerializeData(kFile, "Quote \"\\/", "línea\n二");
    GameDataManager::SetSerializeData(kFile, "Gone", "x");
    GameDataManager::RemoveSerializeData(kFile, "Gone");

    // From here on the values can come only from the file.
    GameDataManager::Reset();
    GameDataManager::InitSerializeData(kFile);
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Battery", "d"), "75");
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Empty", "d"), "");  // not the default
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Quote \"\\/", "d"), "línea\n二");
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Gone", "d"), "d");
    // Battery, Empty and the quoted key are left; the removed one is not kept as an empty entry.
    EXPECT_EQ(GameDataManager::m_SerializeDataes[kFile].size(), 3u);
}

TEST_F(SavedSettingsTest, AFileThatWasNeverLoadedIsNeitherChangedNorWritten) {
    // No Init came before, so the value is dropped and the default is returned below. This way a
    // store that was never read cannot overwrite an existing file.
    GameDataManager::SetSerializeData(kFile, "Battery", "1");
    GameDataManager::RemoveSerializeData(kFile, "Battery");
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Battery", "d"), "d");
    EXPECT_FALSE(folder.Exists(kFile));
}

// One file content and what loading it must give. keptAside says both that the file is copied or
// moved to a ".bad" name and that an error is logged; the two always go together here.
struct LoadCase {
    const char* name;
    std::string bytes;
    SerializeData expected;
    bool keptAside;
};

TEST_F(SavedSettingsTest, LoadsWhatTheFileHoldsAndKeepsUnusableFilesAside) {
    // Empty content, with or without the mark, is an empty store and no error. Content that cannot
    // be decoded to keys and values gives an empty store too, but the file is kept.
    const LoadCase cases[] = {
        // The pairs there are used, and the whole file is kept for the key without a value.
        {"three keys, two values",
         kBom + "eyJrZXlzIjpbImEiLCJiIiwiYyJdLCJ2YWx1ZXMiOlsiMSIsIjIiXX0=",
         {{"a", "1"}, {"b", "2"}},
         true},
        {"no byte-order mark", "eyJrZXlzIjpbImEiXSwidmFsdWVzIjpbIjEiXX0=", {{"a", "1"}}, false},
        {"an empty file", "", {}, false},
        {"only the byte-order mark", kBom, {}, false},
        {"not Base64", kBom + "this is not base64!", {}, true},
        {"Base64 of a text that is not JSON", kBom + "aGVsbG8=", {}, true},
        {"Base64 of a JSON array", kBom + "WzEsMl0=", {}, true},
        {"Base64 of keys that are not texts",
         kBom + "eyJrZXlzIjpbMV0sInZhbHVlcyI6WyJhIl19",
         {},
         true},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameDataManager::Reset();
        // A leftover ".bad" file would push the next one to a numbered name, and the checks below
        // would then read the wrong file.
        std::filesystem::remove(folder / (kFile + ".bad"));
        folder.WriteBytes(kFile, c.bytes);
        log.Clear();

        GameDataManager::InitSerializeData(kFile);
        EXPECT_EQ(GameDataManager::m_SerializeDataes[kFile], c.expected);
        EXPECT_EQ(folder.Exists(kFile + ".bad"), c.keptAside);
        EXPECT_EQ(log.Count(LogKind::Error) > 0, c.keptAside);
        if (c.keptAside) {
            // The bytes are compared as they were written, so nothing of the damaged file is lost
            // or recoded.
            EXPECT_EQ(folder.ReadBytes(kFile + ".bad"), c.bytes);
            // The first change writes a fresh file; what was kept aside stays.
            GameDataManager::SetSerializeData(kFile, "a", "1");
            // In the case of three keys "a" already has this value, so the new file holds a and b;
            // in the other kept cases it holds a alone.
            SerializeData written = c.expected;
            written["a"] = "1";
            EXPECT_EQ(folder.ReadBytes(kFile),
                      FileManager::Encode(SerializationDictionary(written).ToJson()));
            EXPECT_EQ(folder.ReadBytes(kFile + ".bad"), c.bytes);
        }
    }
}

TEST_F(SavedSettingsTest, AFolderOrAPipeInPlaceOfASavedFileIsSetAsideAndSavesGoOn) {
    // Both saved files get the same treatment, each as a folder and as a pipe.
    for (const std::string& file : {kFile, std::string(AppConst::GameInfoFile)}) {
        for (bool pipe : {false, true}) {
            SCOPED_TRACE(file + (pipe ? " as a named pipe" : " as a folder"));
            GameDataManager::Reset();
            // The round before left a regular file under this name and a folder or pipe under the
            // ".bad" one, so both are cleared before the next obstacle is made.
            std::filesystem::remove_all(folder / file);
            std::filesystem::remove_all(folder / (file + ".bad"));
            if (pipe)
                ASSERT_EQ(::mkfifo((folder / file).c_str(), 0600), 0);
            else
                std::filesystem::create_directory(folder / file);
            log.Clear();

            GameDataManager::InitSerializeData(file);  // blocked forever on the pipe
            EXPECT_TRUE(GameDataManager::m_SerializeDataes[file].empty());
            EXPECT_TRUE(log.Has(LogKind::Error, "cannot read " + file));
            // The obstacle itself was moved, not copied: the ".bad" name is now the pipe or the
            // folder. That frees the real name for the save that follows.
            EXPECT_EQ(pipe ? std::filesystem::is_fifo(folder / (file + ".bad"))
                           : std::filesystem::is_directory(folder / (file + ".bad")),
                      true)
                << "kept aside";
            log.Clear();
            GameDataManager::SetSerializeData(file, "Battery", "80");
            EXPECT_EQ(log.Count(LogKind::Error), 0u) << "the save after it works";
            EXPECT_TRUE(std::filesystem::is_regular_file(folder / file));
        }
    }
}

// The exclamation mark makes both texts invalid Base64. The first takes the name ending in ".bad"
// and the second, finding it in use, the one ending in ".bad1".
TEST_F(SavedSettingsTest, ASecondBrokenFileDoesNotReplaceTheFirstOneKeptAside) {
    folder.WriteBytes(kFile, "first!");
    GameDataManager::InitSerializeData(kFile);
    GameDataManager::Reset();
    folder.WriteBytes(kFile, "second!");
    GameDataManager::InitSerializeData(kFile);
    EXPECT_EQ(folder.ReadBytes(kFile + ".bad"), "first!");
    EXPECT_EQ(folder.ReadBytes(kFile + ".bad1"), "second!");
}

TEST_F(SavedSettingsTest, AWriteInterruptedBeforeTheRenameLeavesTheOldFileIntact) {
    GameDataManager::InitSerializeData(kFile);
    GameDataManager::SetSerializeData(kFile, "Battery", "100");
    const std::string before = folder.ReadBytes(kFile);

    std::string tempSeen;
    // The hook runs when the temporary file is written but has not yet replaced the old one;
    // returning false stops the write there. It refers to locals of this test, so it must be
    // removed before the test ends.
    FileManager::SetBeforeReplaceHook([&](const std::filesystem::path& temp) {
        tempSeen = folder.ReadBytes(temp.filename().string());  // the new file is complete
        return false;
    });
    GameDataManager::SetSerializeData(kFile, "Battery", "90");
    EXPECT_EQ(tempSeen, FileManager::Encode("{\"keys\":[\"Battery\"],\"values\":[\"90\"]}"));
    // The old bytes, with 100, are still there because the new text never touched the real file.
    EXPECT_EQ(folder.ReadBytes(kFile), before);
    EXPECT_FALSE(folder.Exists(kFile + ".tmp"));
    EXPECT_TRUE(log.Has(LogKind::Error, "cannot write GameGlobal"));
    // Play goes on with the change in memory, and the next write carries it.
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Battery", ""), "90");

    FileManager::SetBeforeReplaceHook(nullptr);
    // Each write holds the whole store, so changing only LevelNow also brings the Battery value of
    // 90 to disk after its own write had failed.
    GameDataManager::SetSerializeData(kFile, "LevelNow", "3");
    GameDataManager::Reset();
    GameDataManager::InitSerializeData(kFile);
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "Battery", ""), "90");
    EXPECT_EQ(GameDataManager::GetSerializeData(kFile, "LevelNow", ""), "3");
}

TEST_F(SavedSettingsTest, FileFailuresAreLoggedAndGiveNeutralResults) {
    EXPECT_EQ(FileManager::ReadFile("Missing"), "");
    EXPECT_EQ(log.Count(LogKind::Error), 0u);  // a missing file is no failure

    // A name that leads out of the data folder is refused, and the check below looks in the parent
    // folder to be sure.
    EXPECT_FALSE(FileManager::WriteFile("../Escape", "x"));
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "Escape"));

    // The data folder cannot be made: a file stands in its place.
    folder.WriteBytes("blocker", "");
    FileManager::SetDataFolder(folder / "blocker");
    EXPECT_FALSE(FileManager::WriteFile(kFile, "x"));
    // The real folder has to be back before the next file is written and read.
    FileManager::SetDataFolder(folder.Path());
    // One error for the refused name and one for the blocked folder; the missing file added none.
    EXPECT_EQ(log.Count(LogKind::Error), 2u);

    folder.WriteBytes("Broken", "%%%");
    EXPECT_EQ(FileManager::ReadFile("Broken"), "");
    EXPECT_TRUE(log.Has(LogKind::Error, "cannot read Broken"));
}

TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    // One byte left over needs two padding signs, two need one, and three fill a group. The last
    // entry states its length of 4 because it holds a zero byte, at which a plain C string would
    // end.
    const std::pair<std::string, std::string> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
        {std::string("\xFF\xFE\x00\x01", 4), "//4AAQ=="},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(encoded);
        EXPECT_EQ(Base64::Encode(plain), encoded);
        EXPECT_EQ(Base64::Decode(encoded), plain);
    }
    // Line breaks inside the text or at its end are skipped.
    EXPECT_EQ(Base64::Decode("Zm9v\r\nYmFy\n"), "foobar");
    // Each fails for its own reason, such as too little padding, one digit that cannot fill a
    // byte, padding at the start or followed by more text, or a sign outside the standard
    // alphabet. "Zm9" shows that padding may not be left out. The result is std::nullopt, which
    // keeps a failure apart from the valid empty text.
    for (const char* bad : {"Zg=", "Z===", "Zm9v!", "=Zg=", "Zg==Zg==", "Zm-v", "Zm9"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(Base64::Decode(bad), std::nullopt);
    }
}

}  // namespace
}  // namespace tessaly
