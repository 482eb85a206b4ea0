#pragma once
// Writes .vorpak files: the assets as archive members plus "index.json". Used by the pack
// builder and by tests that need a small pack.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/Pack.h"

namespace tessaly {

class PackWriter {
public:
    explicit PackWriter(std::string packName) : m_Name(std::move(packName)) {}

    // Adds an asset; its member file is folder/name.extension unless file is given.
    void Add(const std::string& name, const std::string& kind, std::vector<uint8_t> bytes,
             std::string file = {});
    void AddText(const std::string& name, const std::string& kind, const std::string& text,
                 std::string file = {});
    // Sets the nine-slice border and pivot of an added picture.
    void SetPictureLayout(const std::string& name, SpriteBorder border, Vector2 pivot);
    void SetMain(std::string name) { m_Main = std::move(name); }

    size_t Count() const { return m_Assets.size(); }
    // The index document as it will be written.
    Json Index() const;

    // Writes the archive to path through a temporary file beside it, so a reader never sees a
    // half-written pack. False and the reason when it cannot.
    bool Write(const std::string& path, std::string& error) const;

private:
    std::string m_Name;
    std::string m_Main;
    std::vector<PackEntry> m_Assets;
    std::vector<std::string> m_Names;
};

}  // namespace tessaly
