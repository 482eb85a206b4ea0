// Axis-aligned pictures and colours go to the renderer as rectangles, the rest as triangles.
// A fixture of every case (nine-slices at fractional places, half-clear ones whose seams would
// show, mirrored and upside-down pictures, turned ones, radial and straight fills, a kept
// aspect, text, a mask cutting rows, pictures hanging off the screen, a shrunk picture, a faded
// group) is drawn and held against the picture the triangles-only drawing made, and against
// the same frame drawn with every rectangle sent as two triangles. The triangles left
// one-pixel seams in a mirrored nine-slice; that one is held against its unmirrored twin.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/assets/Sprite.h"
#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Template.h"
#include "engine/render/Font.h"
#include "engine/render/Renderer.h"
#include "tests/engine/ui/UiTestKit.h"
#include "tests/support/LogCapture.h"

namespace tessaly {
namespace {

namespace fs = std::filesystem;
using testing::UiWorld;

const fs::path kHere = fs::path(TESSALY_TESTS_DIR) / "engine" / "render";
constexpr int kWidth = 375, kHeight = 667;

// Red grows to the right, green downwards: smooth, so a sample taken a texel away changes a
// pixel a little, while a gap or a doubled edge between pieces changes it a lot.
std::shared_ptr<Sprite> Ramp(const std::string& name, int width, int height) {
    std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            size_t i = (static_cast<size_t>(y) * width + x) * 4;
            px[i] = static_cast<uint8_t>(40 + 200 * x / (width - 1));
            px[i + 1] = static_cast<uint8_t>(40 + 200 * y / (height - 1));
            px[i + 2] = 150;
            px[i + 3] = 255;
        }
    return Sprite::FromPixels(name, width, height, std::move(px));
}

// A 48 x 48 nine-slice: an opaque 12-pixel border shading from light to dark around a
// half-clear centre.
std::shared_ptr<Sprite> SoftFrame() {
    std::vector<uint8_t> px(48 * 48 * 4);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            bool edge = x < 12 || y < 12 || x >= 36 || y >= 36;
            size_t i = (static_cast<size_t>(y) * 48 + x) * 4;
            px[i] = static_cast<uint8_t>(250 - 3 * x);
            px[i + 1] = static_cast<uint8_t>(250 - 3 * y);
            px[i + 2] = 220;
            px[i + 3] = edge ? 255 : 110;
        }
    auto s = Sprite::FromPixels("SoftFrame", 48, 48, std::move(px));
    s->SetBorder({12, 12, 12, 12});
    return s;
}

// Passes everything on to the real renderer but sends rectangles as two triangles each, as
// the base class does: the drawing as it was before rectangles had a path of their own.
class TrianglesOnly final : public ForwardingRenderer {
public:
    using ForwardingRenderer::ForwardingRenderer;
    void DrawRect(const Sprite* picture, const UiRect& rect) override {
        Renderer::DrawRect(picture, rect);
    }
};

// Pixel boxes, the top row 0.
struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 past the end
    bool Contains(int x, int y) const { return x >= x0 && x < x1 && y >= y0 && y < y1; }
};

struct Frame {
    std::vector<uint8_t> rgba;
    int width = 0, height = 0;
    const uint8_t* At(int x, int y) const {
        return rgba.data() + (static_cast<size_t>(y) * width + x) * 4;
    }
    // The pixels of box, mirrored left to right when asked.
    Frame Cut(const Box& box, bool mirror = false) const {
        Frame out;
        out.width = box.x1 - box.x0;
        out.height = box.y1 - box.y0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int i = 0; i < out.width; ++i) {
                const uint8_t* p = At(mirror ? box.x1 - 1 - i : box.x0 + i, y);
                out.rgba.insert(out.rgba.end(), p, p + 4);
            }
        return out;
    }
};

// How far one frame is from another. A pixel matches when the other frame has a pixel within
// tolerance on every colour channel at most one pixel away: pieces may meet a pixel further
// on than before, but a gap, a doubled edge or a piece in the wrong place does not match. Seams
// are lines, so the longest straight run of pixels that do not match is kept too.
struct Difference {
    size_t unmatched = 0;
    int longestRun = 0;
};

Difference Compare(const Frame& a, const Frame& b, const Box* skip = nullptr, int tolerance = 24) {
    auto close = [&](const uint8_t* p, const uint8_t* q) {
        for (int c = 0; c < 3; ++c)
            if (std::abs(p[c] - q[c]) > tolerance) return false;
        return true;
    };
    auto matchedIn = [&](const Frame& from, const Frame& in, int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                int nx = x + dx, ny = y + dy;
                if (nx < 0 || ny < 0 || nx >= in.width || ny >= in.height) continue;
                if (close(from.At(x, y), in.At(nx, ny))) return true;
            }
        return false;
    };
    std::vector<uint8_t> bad(static_cast<size_t>(a.width) * a.height, 0);
    Difference d;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if ((!skip || !skip->Contains(x, y)) &&
                (!matchedIn(a, b, x, y) || !matchedIn(b, a, x, y))) {
                bad[static_cast<size_t>(y) * a.width + x] = 1;
                ++d.unmatched;
            }
    auto isBad = [&](int x, int y) { return bad[static_cast<size_t>(y) * a.width + x] != 0; };
    for (int y = 0; y < a.height; ++y)
        for (int x = 0, run = 0; x < a.width; ++x) {
            run = isBad(x, y) ? run + 1 : 0;
            d.longestRun = std::max(d.longestRun, run);
        }
    for (int x = 0; x < a.width; ++x)
        for (int y = 0, run = 0; y < a.height; ++y) {
            run = isBad(x, y) ? run + 1 : 0;
            d.longestRun = std::max(d.longestRun, run);
        }
    return d;
}

bool LoadPng(const fs::path& file, Frame& out) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) return false;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return false;
    out.width = s->w;
    out.height = s->h;
    out.rgba.resize(static_cast<size_t>(s->w) * s->h * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(out.rgba.data() + static_cast<size_t>(y) * s->w * 4,
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch,
                    static_cast<size_t>(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return true;
}

bool SavePng(const fs::path& file, Frame& frame) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        frame.rgba.data(), frame.width, frame.height, 32, frame.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, file.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

class RectanglePathTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Fonts::Available()) << "the font is needed for this picture";
        m_Pictures = {Ramp("Ramp", 64, 48), Ramp("Wide", 96, 40), Ramp("Big", 600, 400),
                      SoftFrame()};
        Assets::SetResolver(
            [this](std::string_view kind, std::string_view name) -> std::shared_ptr<Asset> {
                if (kind != Sprite::kKind) return nullptr;
                for (auto& p : m_Pictures)
                    if (p->Name() == name) return p;
                return nullptr;
            });
    }
    void TearDown() override {
        UiSystem::SetRenderer(nullptr);
        Assets::SetResolver(nullptr);
    }

    // The fixture drawn once through renderer (made for it, or wrapping the offscreen one).
    Frame Draw(bool trianglesOnly) {
        std::ifstream in(kHere / "RectanglesFixture.json");
        EXPECT_TRUE(in) << "fixture template missing";
        std::stringstream text;
        text << in.rdbuf();
        Json doc = Json::parse(text.str());
        UiWorld ui(kWidth, kHeight);
        ui.canvasObject->SetActive(false);  // the fixture brings its own canvas
        testing::LogCapture log;
        GameObject* root = Templates::Instantiate(doc, "RectanglesFixture");
        EXPECT_TRUE(root);
        EXPECT_EQ(log.Count(LogKind::Error), 0u);
        auto offscreen = CreateOffscreenRenderer(kWidth, kHeight);
        EXPECT_TRUE(offscreen);
        TrianglesOnly triangles(*offscreen);
        Renderer& renderer = trianglesOnly ? static_cast<Renderer&>(triangles) : *offscreen;
        UiSystem::SetRenderer(&renderer);
        ui.Frame();
        UiSystem::SetRenderer(nullptr);
        for (const char* name : {"Sliced", "SlicedMirrored"})
            if (GameObject* go = root ? root->Find(name) : nullptr) m_Boxes[name] = BoxOf(*go);
        Frame f;
        EXPECT_TRUE(renderer.ReadPixels(f.rgba, f.width, f.height));
        return f;
    }

    // The pixels an object's rectangle touches, and one more all round.
    static Box BoxOf(const GameObject& go) {
        Vector2 c[4];
        go.Transform().GetWorldCorners(c);
        float x0 = std::min(c[0].x, c[2].x), x1 = std::max(c[0].x, c[2].x);
        float y0 = std::min(c[0].y, c[2].y), y1 = std::max(c[0].y, c[2].y);
        return {static_cast<int>(std::floor(x0)) - 1, kHeight - static_cast<int>(std::ceil(y1)) - 1,
                static_cast<int>(std::ceil(x1)) + 1,
                kHeight - static_cast<int>(std::floor(y0)) + 1};
    }

    std::vector<std::shared_ptr<Sprite>> m_Pictures;
    std::map<std::string, Box> m_Boxes;
};

TEST_F(RectanglePathTest, DrawsThePixelsTheTrianglesDrew) {
    Frame drawn = Draw(false);
    ASSERT_EQ(drawn.width, kWidth);
    ASSERT_EQ(drawn.height, kHeight);
    fs::path reference = kHere / "reference" / "rectangles.png";

    const char* update = std::getenv("TESSALY_UPDATE_REFERENCE");
    if (update && std::string(update) == "1") {
        EXPECT_TRUE(SavePng(reference, drawn)) << IMG_GetError();
        GTEST_SKIP() << "wrote " << reference;
    }

    Frame before;
    ASSERT_TRUE(LoadPng(reference, before))
        << "The reference picture " << reference
        << " is missing: it was drawn with triangles only, before rectangles had a path of "
           "their own";
    ASSERT_EQ(before.width, kWidth);
    ASSERT_EQ(before.height, kHeight);
    ASSERT_EQ(m_Boxes.count("SlicedMirrored"), 1u);
    Difference d = Compare(drawn, before, &m_Boxes["SlicedMirrored"]);
    // A few pixels at text edges may differ between font builds; a seam would be a line.
    EXPECT_LT(d.unmatched, 60u) << "pixels differ from " << reference;
    EXPECT_LE(d.longestRun, 3) << "a line of pixels differs from " << reference;
}

TEST_F(RectanglePathTest, AMirroredNineSliceIsItsTwinMirroredWithoutSeams) {
    Frame drawn = Draw(false);
    ASSERT_EQ(m_Boxes.count("Sliced") + m_Boxes.count("SlicedMirrored"), 2u);
    Frame twin = drawn.Cut(m_Boxes["Sliced"], true);
    Frame mirrored = drawn.Cut(m_Boxes["SlicedMirrored"]);
    ASSERT_EQ(twin.width, mirrored.width);
    ASSERT_EQ(twin.height, mirrored.height);
    Difference d = Compare(mirrored, twin);
    EXPECT_EQ(d.unmatched, 0u);
    EXPECT_EQ(d.longestRun, 0);
}

TEST_F(RectanglePathTest, RectanglesLookAsTheirTwoTriangles) {
    Frame fast = Draw(false);
    Frame triangles = Draw(true);
    ASSERT_EQ(fast.rgba.size(), triangles.rgba.size());
    Difference d = Compare(fast, triangles);
    EXPECT_EQ(d.unmatched, 0u);
    EXPECT_EQ(d.longestRun, 0);
}

}  // namespace
}  // namespace tessaly
