/*
 * Gives a test a private asset folder, ways to fill it with packs, and a World to step. SetUp
 * points AssetBundleManager's static folder there and empties its static error list. A test then
 * writes its packs, calls Init and asks the manager for bundles, and calls FinishRequests before
 * it looks at the results. WritePack goes through PackWriter, while WriteArchive goes straight to
 * libzip and so can build archives whose index is wrong.
 */
#pragma once
// A temporary asset folder with packs written for one test, and a world to step.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/World.h"
#include "framework/AssetBundleManager.h"
#include "framework/PackWriter.h"

namespace tessaly::testing {

class PackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Suite, test name and process id keep tests running at the same time out of each other's
        // folders. The removal below clears what an aborted run with the same id may have left.
        m_Root = std::filesystem::temp_directory_path() /
                 ("tessaly-packs-" + std::string(info->test_suite_name()) + "-" + info->name() +
                  "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(m_Root);
        std::filesystem::create_directories(PackFolder());
        AssetBundleManager::SetAssetFolder(m_Root.string());
        AssetBundleManager::ClearLoadErrors();
    }
    void TearDown() override { std::filesystem::remove_all(m_Root); }

    std::filesystem::path PackFolder() const { return m_Root / "AssetBundles" / "Linux"; }
    std::string PackPath(AssetBundleNames name) const {
        return (PackFolder() / (std::string(AssetBundleName(name)) + ".vorpak")).string();
    }

    void WritePack(const PackWriter& writer, const std::string& path) {
        std::string error;
        // A fatal assertion ends only this helper: the calling test is marked failed but runs on.
        ASSERT_TRUE(writer.Write(path, error)) << error;
    }
    void WriteManifest() {
        PackManifest manifest;
        manifest.platform = "Linux";
        // Lists every bundle under the file name PackPath gives it, but writes none of those
        // packs.
        for (int i = 0; i < kAssetBundleCount; ++i)
            manifest.packs.push_back(
                {AssetBundleName(static_cast<AssetBundleNames>(i)),
                 std::string(AssetBundleName(static_cast<AssetBundleNames>(i))) + ".vorpak", 0, 0});
        PackWriter w("Linux");
        w.AddText("AssetBundleManifest", "manifest", manifest.ToJson().dump());
        w.SetMain("AssetBundleManifest");
        WritePack(w, (PackFolder() / "Linux").string());
    }
    // An archive of exactly these members, index.json among them as given: for packs the
    // writer would never make. Members are deflated, or all stored as they are.
    void WriteArchive(const std::string& path,
                      const std::vector<std::pair<std::string, std::string>>& members,
                      bool stored = false) {
        int code = 0;
        zip_t* za = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
        ASSERT_NE(za, nullptr) << path;
        for (const auto& [name, bytes] : members) {
            // The last 0 leaves the buffer with the caller. libzip reads it when zip_close writes
            // the archive, so members must stay alive until then.
            zip_source_t* src = zip_source_buffer(za, bytes.data(), bytes.size(), 0);
            const zip_int64_t i = zip_file_add(za, name.c_str(), src, ZIP_FL_ENC_UTF_8);
            ASSERT_GE(i, 0) << name;
            if (stored) zip_set_file_compression(za, static_cast<zip_uint64_t>(i), ZIP_CM_STORE, 0);
        }
        ASSERT_EQ(zip_close(za), 0) << path;
    }
    void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    static std::vector<uint8_t> ReadBytes(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        // A file that cannot be opened gives an empty vector.
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // A w x h PNG of one colour.
    static std::vector<uint8_t> Png(int w, int h) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
        std::vector<uint8_t> buffer(65536);
        SDL_RWops* rw = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
        // The 0 keeps the stream open after saving, because its position is then the PNG's length,
        // to which the buffer is cut. The picture must fit in the 65536 bytes.
        IMG_SavePNG_RW(s, rw, 0);
        buffer.resize(static_cast<size_t>(SDL_RWtell(rw)));
        SDL_RWclose(rw);
        SDL_FreeSurface(s);
        return buffer;
    }

    // Waits for every pending request's worker, then runs the frame that moves them.
    void FinishRequests(AssetBundleManager& m) {
        // In the other order a worker could finish after the only frame, and its result would
        // still be waiting when the test looks.
        m.WaitForPendingRequests();
        m_World.Step(1.0 / 60);
    }

    World m_World;
    std::filesystem::path m_Root;
};

}  // namespace tessaly::testing
