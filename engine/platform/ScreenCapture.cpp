/*
 * Queues requests for pictures of the screen and serves them together from one end-of-frame hook.
 * Request resolves the path and stores it with its callback; WritePending then reads the pixels
 * once and hands them to WriteImage for each queued file. WriteNow skips the queue but ends in the
 * same WriteImage. The static entry point reaches an instance through g_Current, which the
 * constructor takes over and the destructor gives back to the previous holder.
 */
#include "engine/platform/ScreenCapture.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "engine/assets/PictureCodec.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

namespace tessaly {
namespace fs = std::filesystem;

namespace {
ScreenCapture* g_Current = nullptr;

// Runs after every other end-of-frame hook, so the picture is the finished frame.
constexpr int kCaptureOrder = 1000000;

// The result keeps its dot: "Shot.PNG" gives ".png". A name without an extension gives an empty
// string, which matches no picture type.
std::string Extension(const std::string& path) {
    std::string ext = fs::path(path).extension().string();
    // The lambda takes an unsigned char because tolower is undefined for the negative values a
    // plain char can hold.
    std::transform(ext.begin(), ext.end(), ext.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return ext;
}

bool IsJpeg(const std::string& path) {
    std::string ext = Extension(path);
    return ext == ".jpg" || ext == ".jpeg";
}

}  // namespace

bool ScreenCapture::IsPictureFile(const std::string& path) {
    std::string ext = Extension(path);
    return ext == ".png" || ext == ".jpg" || ext == ".jpeg";
}

ScreenCapture::ScreenCapture(World& world, PixelSource source)
    : m_World(world), m_Source(std::move(source)), m_Previous(g_Current) {
    // The hook captures this, so the destructor has to remove it before the object is gone.
    m_Hook = m_World.AddHook(
        FrameStage::EndOfFrame, [this] { WritePending(); }, kCaptureOrder);
    g_Current = this;
}

ScreenCapture::~ScreenCapture() {
    m_World.RemoveHook(m_Hook);
    if (g_Current == this) g_Current = m_Previous;
}

ScreenCapture* ScreenCapture::Current() {
    return g_Current;
}

// True means queued, not written; the outcome reaches done later, from WritePending. With no
// current capture, done runs inside this call.
bool ScreenCapture::CaptureScreenshot(const std::string& file, Done done, Object* owner) {
    if (!g_Current) {
        Log::Error("ScreenCapture: no screen to capture into " + file);
        if (done) done(false, ResolvePath(file));
        return false;
    }
    g_Current->Request(file, std::move(done), owner);
    return true;
}

std::string ScreenCapture::ResolvePath(const std::string& file) {
    if (fs::path(file).is_absolute()) return file;
    return Platform::DataFile(file);
}

void ScreenCapture::Request(const std::string& file, Done done, Object* owner) {
    Request_ r;
    r.path = ResolvePath(file);
    r.done = std::move(done);
    // Remembers that an owner was given: once it is destroyed the handle reads as empty, just as
    // if none had been passed.
    r.hasOwner = owner != nullptr;
    r.owner = owner;
    m_Requests.push_back(std::move(r));
}

void ScreenCapture::WritePending() {
    if (m_Requests.empty()) return;
    std::vector<Request_> batch;
    batch.swap(m_Requests);  // a callback may ask again: that is the next frame's
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // One read serves the whole batch. When it fails, each request still gets its callback, with
    // false.
    bool read = m_Source && m_Source(rgba, w, h);
    if (!read) Log::Error("ScreenCapture: the screen could not be read");
    for (Request_& r : batch) {
        bool ok = read && WriteImage(r.path, rgba, w, h);
        if (r.done && (!r.hasOwner || r.owner)) r.done(ok, r.path);
    }
}

bool ScreenCapture::WriteNow(const std::string& file) {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    if (!m_Source || !m_Source(rgba, w, h)) {
        Log::Error("ScreenCapture: the screen could not be read");
        return false;
    }
    return WriteImage(ResolvePath(file), rgba, w, h);
}

bool ScreenCapture::WriteImage(const std::string& path, const std::vector<uint8_t>& rgba, int width,
                               int height) {
    // The product is taken in size_t so large sides do not overflow int. A 2 by 3 picture needs 24
    // bytes; a longer buffer passes and its tail is left out of the copy below.
    if (width <= 0 || height <= 0 ||
        rgba.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Log::Error("ScreenCapture: no pixels to write into " + path);
        return false;
    }
    if (!IsPictureFile(path)) {
        Log::Error("ScreenCapture: " + path + " is not a .png, .jpg or .jpeg file");
        return false;
    }
    std::vector<uint8_t> opaque(rgba.begin(), rgba.begin() + static_cast<long>(width) * height * 4);
    // Alpha is the fourth byte of each pixel: indices 3, 7, 11 and so on.
    for (size_t i = 3; i < opaque.size(); i += 4) opaque[i] = 255;
    std::error_code ec;
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    // Encoded in memory, then written through a temporary file: a full disk leaves the old
    // picture (or none), never an empty or cut one, and says so.
    std::string encoded, why;
    // The extension check above leaves only PNG for whatever is not a JPEG.
    const bool ok = IsJpeg(path) ? EncodeJpeg(opaque.data(), width, height, 90, encoded, why)
                                 : EncodePng(opaque.data(), width, height, encoded, why);
    if (!ok) {
        Log::Error("ScreenCapture: cannot encode " + path + " (" + why + ")");
        return false;
    }
    if (std::string error = Files::Replace(path, encoded); !error.empty()) {
        Log::Error("ScreenCapture: cannot write " + path + " (" + error + ")");
        return false;
    }
    return true;
}

}  // namespace tessaly
