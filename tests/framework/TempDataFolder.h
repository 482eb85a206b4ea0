/*
 * Redirects the file manager to a private directory for as long as the object lives and puts the
 * former folder back at the end. Both ends also reset the game data manager, so values read from
 * one folder are not carried into the other. The helpers work on raw bytes inside that directory.
 */
#pragma once
// A fresh, empty data folder for one test, removed afterwards; the saved stores start unloaded.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "framework/FileManager.h"
#include "framework/GameDataManager.h"

namespace tessaly::testing {

class TempDataFolder {
public:
    TempDataFolder() {
        // The process id keeps test processes running side by side apart, and the counter
        // separates folders within one process. A leftover from an earlier process with the same
        // id is removed below.
        static int counter = 0;
        m_Path =
            std::filesystem::temp_directory_path() /
            ("tessaly-framework-" + std::to_string(::getpid()) + "-" + std::to_string(++counter));
        std::filesystem::remove_all(m_Path);
        std::filesystem::create_directories(m_Path);
        m_Previous = FileManager::DataFolder();
        FileManager::SetDataFolder(m_Path);
        GameDataManager::Reset();
    }
    ~TempDataFolder() {
        // A hook set by a test may refer to that test's locals, so it must not outlive them.
        FileManager::SetBeforeReplaceHook(nullptr);
        FileManager::SetDataFolder(m_Previous);
        GameDataManager::Reset();
        // The overload taking an error code does not throw on a file system error, which matters
        // inside a destructor.
        std::error_code ec;
        std::filesystem::remove_all(m_Path, ec);
    }
    // A copy would restore the folder and delete the directory while the first object still uses
    // them.
    TempDataFolder(const TempDataFolder&) = delete;
    TempDataFolder& operator=(const TempDataFolder&) = delete;

    const std::filesystem::path& Path() const { return m_Path; }
    std::filesystem::path operator/(const std::string& name) const { return m_Path / name; }

    void WriteBytes(const std::string& name, const std::string& bytes) const {
        std::ofstream(m_Path / name, std::ios::binary) << bytes;
    }
    // Gives an empty string for a missing file as well as for an empty one; Exists tells the two
    // apart.
    std::string ReadBytes(const std::string& name) const {
        std::ifstream in(m_Path / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_Path / name); }

private:
    std::filesystem::path m_Path;
    std::filesystem::path m_Previous;
};

}  // namespace tessaly::testing
