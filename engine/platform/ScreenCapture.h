#pragma once
// Screen capture to a file: asked for at any time, written at the end of the frame (after
// drawing) as a JPG (".jpg", ".jpeg") or a PNG (".png"), then the callback runs.
// One per world, made by whoever owns the renderer and gone before the world is.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace tessaly {

class ScreenCapture {
public:
    // Fills rgba (4 bytes a pixel, top row first) with what the screen shows now.
    using PixelSource = std::function<bool(std::vector<uint8_t>& rgba, int& width, int& height)>;
    // ok is false when nothing could be read or written; path is where the file went.
    using Done = std::function<void(bool ok, const std::string& path)>;

    ScreenCapture(World& world, PixelSource source);
    ~ScreenCapture();
    ScreenCapture(const ScreenCapture&) = delete;
    ScreenCapture& operator=(const ScreenCapture&) = delete;

    // The capture of the current world; nullptr when none was made.
    static ScreenCapture* Current();
    // Request on Current(); false (and done(false)) when there is none.
    static bool CaptureScreenshot(const std::string& file, Done done = {}, Object* owner = nullptr);

    // A relative file goes into the data folder. Asked during a frame, it is written at that
    // frame's end; between frames, at the end of the next one. done is skipped when owner is
    // given and gone by then.
    void Request(const std::string& file, Done done = {}, Object* owner = nullptr);
    size_t Pending() const { return m_Requests.size(); }
    // Reads and writes at once (the last frame when the player stops).
    bool WriteNow(const std::string& file);

    // Whether the file's extension names a picture this writes: ".png", ".jpg" or ".jpeg".
    static bool IsPictureFile(const std::string& path);
    // Writes pixels by the file's extension, fully opaque, replacing the file only once the whole
    // picture is on disk; false (logged) for another extension or when it cannot.
    static bool WriteImage(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                           int height);
    static std::string ResolvePath(const std::string& file);

private:
    struct Request_ {
        std::string path;
        Done done;
        bool hasOwner = false;
        Ref<Object> owner;
    };
    void WritePending();

    World& m_World;
    PixelSource m_Source;
    World::HookId m_Hook = 0;
    std::vector<Request_> m_Requests;
    ScreenCapture* m_Previous = nullptr;
};

}  // namespace tessaly
