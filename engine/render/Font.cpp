#include "engine/render/Font.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/Sprite.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace tessaly {
namespace {

constexpr const char* kDebianPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// Where Debian's packages put fonts with the CJK characters DejaVuSans lacks, the first found
// serving as the fallback (fonts-wqy-microhei is the one scripts/setup installs).
constexpr const char* kFallbackPaths[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc",
};

struct FontCloser {
    void operator()(TTF_Font* f) const {
        if (f) TTF_CloseFont(f);
    }
};
using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

// One font file, read into memory once. Opening a size parses the whole face and gives it a
// shaping plan and glyph cache of its own, while changing an open font's size costs almost
// nothing but empties its glyph cache; so each style keeps a couple of font objects (a text is
// measured at its layout size and drawn at its pixel size) and resizes the least used one.
struct Face {
    static constexpr size_t kFontsPerStyle = 2;
    struct Sized {
        int size = 0;
        FontPtr font;
    };
    std::string path;
    std::string bytes;  // the file; the fonts read from it while open
    bool failed = false;
    std::vector<Sized> fonts[4];  // by style, the most recently used first

    void Close() {
        for (auto& list : fonts) list.clear();
        bytes.clear();
        bytes.shrink_to_fit();
        path.clear();
        failed = false;
    }
};

struct FontState {
    bool searched = false;
    bool ttfStarted = false;
    bool reported = false;
    std::string forcedPath;
    bool forced = false;
    std::string path;
    Face main;
    bool fallbackSearched = false;
    bool fallbackReported = false;
    std::string fallbackPath;
    Face fallback;
    // Widths measured, by size, style and text: layout measures the same line again and again
    // (each word added, each width balanced lines try, the drawn size once more).
    std::unordered_map<std::string, float> widths;
};

FontState& State() {
    static FontState state;
    return state;
}

// What a fixed command line prints: nothing from outside reaches it.
std::string RunFixed(const char* command) {
    FILE* p = popen(command, "r");
    if (!p) return {};
    std::string out;
    char buf[512];
    while (size_t n = fread(buf, 1, sizeof buf, p)) out.append(buf, n);
    pclose(p);
    return out;
}

std::string FindWithFcMatch() {
    std::string out = RunFixed("fc-match -f '%{file}' DejaVuSans 2>/dev/null");
    if (out.find("DejaVuSans") == std::string::npos) return {};
    return out;
}

// The fallback: a Debian path, else the first font fontconfig knows with Chinese in it.
std::string FindFallback() {
    std::error_code ec;
    for (const char* path : kFallbackPaths)
        if (std::filesystem::exists(path, ec)) return path;
    std::string listed = RunFixed("fc-list -f '%{file}\\n' ':lang=zh' 2>/dev/null");
    std::string first = listed.substr(0, listed.find('\n'));
    if (!first.empty() && std::filesystem::exists(first, ec)) return first;
    return {};
}

bool Ready() {
    FontState& s = State();
    if (!s.searched) {
        s.searched = true;
        std::error_code ec;
        if (s.forced) {
            if (std::filesystem::exists(s.forcedPath, ec)) s.path = s.forcedPath;
        } else if (std::filesystem::exists(kDebianPath, ec)) {
            s.path = kDebianPath;
        } else {
            std::string found = FindWithFcMatch();
            if (!found.empty() && std::filesystem::exists(found, ec)) s.path = found;
        }
        if (!s.path.empty() && !s.ttfStarted) {
            if (TTF_WasInit() == 0 && TTF_Init() != 0) {
                Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
                s.path.clear();
            } else {
                s.ttfStarted = true;
            }
        }
        if (s.path.empty() && !s.reported) {
            s.reported = true;
            Log::Error(std::string("The font DejaVuSans is missing (looked at ") +
                       (s.forced ? s.forcedPath : std::string(kDebianPath)) +
                       " and through fc-match; install fonts-dejavu-core): texts are not drawn");
        }
    }
    return !s.path.empty();
}

int ClampSize(int size) {
    return std::clamp(size, 1, 1000);
}

// The font file at path in size and style. The pointer holds until the next call for this face
// and style asks for a size neither of its fonts has.
TTF_Font* Open(Face& face, const std::string& path, int size, FontStyle style, const char* name) {
    size = ClampSize(size);
    if (face.path != path) {
        face.Close();
        face.path = path;
        Files::ReadResult read = Files::ReadRegular(path);
        if (read.status == Files::ReadStatus::Ok) {
            face.bytes = std::move(read.bytes);
        } else {
            Log::Error(std::string("Cannot read the font ") + name + ": " +
                           (read.error.empty() ? "it is missing" : read.error),
                       path);
            face.failed = true;
        }
    }
    if (face.failed) return nullptr;
    std::vector<Face::Sized>& fonts = face.fonts[static_cast<int>(style)];
    auto it = std::find_if(fonts.begin(), fonts.end(),
                           [&](const Face::Sized& f) { return f.size == size; });
    if (it == fonts.end()) {
        if (fonts.size() < Face::kFontsPerStyle) {
            SDL_RWops* rw =
                SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size()));
            FontPtr f(rw ? TTF_OpenFontRW(rw, 1, size) : nullptr);
            if (!f) {
                Log::Error(std::string("Cannot open the font ") + name + ": " + TTF_GetError(),
                           path);
                face.failed = true;
                return nullptr;
            }
            int ttfStyle = TTF_STYLE_NORMAL;
            if (style == FontStyle::Bold || style == FontStyle::BoldAndItalic)
                ttfStyle |= TTF_STYLE_BOLD;
            if (style == FontStyle::Italic || style == FontStyle::BoldAndItalic)
                ttfStyle |= TTF_STYLE_ITALIC;
            TTF_SetFontStyle(f.get(), ttfStyle);
            fonts.push_back({size, std::move(f)});
        } else if (TTF_SetFontSize(fonts.back().font.get(), size) == 0) {
            fonts.back().size = size;
        } else {
            Log::Error(std::string("Cannot size the font ") + name + ": " + TTF_GetError(), path);
            fonts.pop_back();  // at no size it is known to have
            return nullptr;
        }
        it = std::prev(fonts.end());
    }
    std::rotate(fonts.begin(), it, std::next(it));
    return fonts.front().font.get();
}

TTF_Font* Get(int size, FontStyle style) {
    if (!Ready()) return nullptr;
    FontState& s = State();
    return Open(s.main, s.path, size, style, "DejaVuSans");
}

// The font for characters the main one lacks; nullptr when there is none (reported once).
TTF_Font* GetFallback(int size, FontStyle style) {
    FontState& s = State();
    if (!s.fallbackSearched) {
        s.fallbackSearched = true;
        s.fallbackPath = FindFallback();
    }
    if (s.fallbackPath.empty()) {
        if (!s.fallbackReported) {
            s.fallbackReported = true;
            Log::Warning(
                "A text has characters DejaVuSans lacks and no font with them was found "
                "(install fonts-wqy-microhei): they show as boxes");
        }
        return nullptr;
    }
    return Open(s.fallback, s.fallbackPath, size, style, "for CJK characters");
}

size_t CodepointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

uint32_t DecodeAt(std::string_view s, size_t i, size_t len) {
    auto b = [&](size_t k) { return static_cast<uint32_t>(static_cast<unsigned char>(s[i + k])); };
    if (i + len > s.size()) return 0xFFFD;
    switch (len) {
        case 2:
            return ((b(0) & 0x1F) << 6) | (b(1) & 0x3F);
        case 3:
            return ((b(0) & 0x0F) << 12) | ((b(1) & 0x3F) << 6) | (b(2) & 0x3F);
        case 4:
            return ((b(0) & 0x07) << 18) | ((b(1) & 0x3F) << 12) | ((b(2) & 0x3F) << 6) |
                   (b(3) & 0x3F);
        default:
            return b(0);
    }
}

// Characters a line may break before or after without a space (CJK and full-width forms).
bool IsBreakableAlone(uint32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x3000 && cp <= 0x303F);
}

std::string TrimRight(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// A piece of a line in one font.
struct Run {
    std::string text;
    TTF_Font* font;
};

// The line in pieces by font: characters the main font lacks come from the fallback when it
// has them. Most lines are one piece in the main font.
std::vector<Run> SplitByFont(std::string_view utf8, TTF_Font* main, int size, FontStyle style) {
    const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii) return {{std::string(utf8), main}};
    std::vector<Run> runs;
    TTF_Font* fallback = nullptr;
    bool fallbackAsked = false;
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = CodepointLength(static_cast<unsigned char>(utf8[i]));
        const uint32_t cp = DecodeAt(utf8, i, len);
        TTF_Font* font = main;
        if (cp >= 0x80 && !TTF_GlyphIsProvided32(main, cp)) {
            if (!fallbackAsked) {
                fallbackAsked = true;
                fallback = GetFallback(size, style);
            }
            if (fallback && TTF_GlyphIsProvided32(fallback, cp)) font = fallback;
        }
        if (runs.empty() || runs.back().font != font) runs.push_back({{}, font});
        runs.back().text.append(utf8.substr(i, std::min(len, utf8.size() - i)));
        i += len;
    }
    return runs;
}

}  // namespace

bool Fonts::Available() {
    return Ready();
}

std::string Fonts::Path() {
    Ready();
    return State().path;
}

void Fonts::UseFontFile(const std::string& path) {
    Shutdown();
    FontState& s = State();
    s.forced = !path.empty();
    s.forcedPath = path;
    s.reported = false;
}

void Fonts::Shutdown() {
    FontState& s = State();
    s.main.Close();
    s.fallback.Close();
    s.widths.clear();
    s.fallbackSearched = false;
    if (s.ttfStarted && TTF_WasInit() > 0) TTF_Quit();
    s.ttfStarted = false;
    s.searched = false;
    s.path.clear();
}

float Fonts::LineHeight(int size, FontStyle style) {
    if (TTF_Font* f = Get(size, style)) return static_cast<float>(TTF_FontLineSkip(f));
    return std::round(static_cast<float>(size) * 1.17f);
}

float Fonts::MeasureWidth(std::string_view utf8, int size, FontStyle style) {
    if (utf8.empty()) return 0;
    if (TTF_Font* f = Get(size, style)) {
        FontState& s = State();
        size = ClampSize(size);
        std::string key;
        key.reserve(utf8.size() + 3);
        key.push_back(static_cast<char>(style));
        key.push_back(static_cast<char>(size & 0xFF));
        key.push_back(static_cast<char>(size >> 8));
        key.append(utf8);
        if (auto it = s.widths.find(key); it != s.widths.end()) return it->second;
        float width = 0;
        for (const Run& run : SplitByFont(utf8, f, size, style)) {
            int w = 0, h = 0;
            if (TTF_SizeUTF8(run.font, run.text.c_str(), &w, &h) == 0)
                width += static_cast<float>(w);
        }
        // A bound for long sessions: what the screens on show measure comes back soon.
        constexpr size_t kMaxWidths = 1 << 14;
        if (s.widths.size() >= kMaxWidths) s.widths.clear();
        s.widths.emplace(std::move(key), width);
        return width;
    }
    size_t count = 0;
    for (size_t i = 0; i < utf8.size(); i += CodepointLength(static_cast<unsigned char>(utf8[i])))
        ++count;
    return 0.6f * static_cast<float>(size) * static_cast<float>(count);
}

TextLayoutResult Fonts::Layout(std::string_view utf8, int size, FontStyle style, float wrapWidth,
                               float lineSpacing) {
    TextLayoutResult out;
    out.lineHeight = LineHeight(size, style);
    out.lineStep = out.lineHeight * lineSpacing;
    // Spaces at the end of a line vanish when the text wraps; an unwrapped text keeps every
    // space, so a lone space (one letter of a text built letter by letter) is a space wide.
    auto push = [&](std::string line, bool atWrap) {
        if (atWrap) line = TrimRight(std::move(line));
        float w = MeasureWidth(line, size, style);
        out.width = std::max(out.width, w);
        out.lines.push_back({std::move(line), w});
    };
    auto fits = [&](const std::string& s) {
        return wrapWidth <= 0 || MeasureWidth(TrimRight(s), size, style) <= wrapWidth + 0.01f;
    };

    size_t start = 0;
    while (start <= utf8.size()) {
        size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        std::string_view para = utf8.substr(start, end - start);
        if (!para.empty() && para.back() == '\r') para.remove_suffix(1);

        if (wrapWidth <= 0) {
            push(std::string(para), false);
        } else {
            // Tokens: a run of spaces, a word, or one CJK character.
            std::string line;
            size_t i = 0;
            while (i < para.size()) {
                size_t j = i;
                size_t len = CodepointLength(static_cast<unsigned char>(para[j]));
                if (para[j] == ' ') {
                    while (j < para.size() && para[j] == ' ') ++j;
                } else if (IsBreakableAlone(DecodeAt(para, j, len))) {
                    j += len;
                } else {
                    while (j < para.size() && para[j] != ' ') {
                        size_t l = CodepointLength(static_cast<unsigned char>(para[j]));
                        if (j > i && IsBreakableAlone(DecodeAt(para, j, l))) break;
                        j += l;
                    }
                }
                std::string token(para.substr(i, j - i));
                i = j;
                if (fits(line + token)) {
                    line += token;
                    continue;
                }
                if (token[0] == ' ') {  // spaces at a break vanish
                    push(line, true);
                    line.clear();
                    continue;
                }
                if (!TrimRight(line).empty()) {
                    push(line, true);
                    line.clear();
                }
                if (fits(token)) {
                    line = token;
                    continue;
                }
                // A word wider than the line breaks between its characters.
                for (size_t k = 0; k < token.size();) {
                    size_t l = CodepointLength(static_cast<unsigned char>(token[k]));
                    std::string ch = token.substr(k, l);
                    if (!line.empty() && !fits(line + ch)) {
                        push(line, true);
                        line.clear();
                    }
                    line += ch;
                    k += l;
                }
            }
            push(line, true);
        }
        if (end == utf8.size()) break;
        start = end + 1;
    }
    return out;
}

namespace {
// Draws the piece's coverage into rgba's alpha with its top-left at x0, y0.
void DrawRun(const Run& run, int x0, int y0, std::vector<uint8_t>& rgba, int imageWidth,
             int height) {
    SDL_Surface* drawn = TTF_RenderUTF8_Blended(run.font, run.text.c_str(), {255, 255, 255, 255});
    if (!drawn) return;
    SDL_Surface* conv = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (!conv) return;
    SDL_LockSurface(conv);
    for (int y = 0; y < conv->h; ++y) {
        int ty = y0 + y;
        if (ty < 0 || ty >= height) continue;
        const uint8_t* src = static_cast<const uint8_t*>(conv->pixels) + y * conv->pitch;
        for (int x = 0; x < conv->w; ++x) {
            int tx = x0 + x;
            if (tx < 0 || tx >= imageWidth) continue;
            uint8_t& a = rgba[(static_cast<size_t>(ty) * imageWidth + tx) * 4 + 3];
            a = std::max(a, src[x * 4 + 3]);
        }
    }
    SDL_UnlockSurface(conv);
    SDL_FreeSurface(conv);
}
}  // namespace

std::shared_ptr<Sprite> Fonts::Render(const std::vector<std::string>& lines, int size,
                                      FontStyle style, float alignX, int imageWidth,
                                      float lineSpacing) {
    TTF_Font* f = Get(size, style);
    if (!f || lines.empty() || imageWidth <= 0) return nullptr;
    float lineHeight = static_cast<float>(TTF_FontLineSkip(f));
    float step = lineHeight * lineSpacing;
    int height =
        static_cast<int>(std::ceil(lineHeight + step * static_cast<float>(lines.size() - 1)));
    // A picture that large is a layout gone wrong; better no text than no memory.
    constexpr int kMaxSide = 8192;
    if (height <= 0 || height > kMaxSide || imageWidth > kMaxSide) return nullptr;
    std::vector<uint8_t> rgba(static_cast<size_t>(imageWidth) * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = rgba[i + 1] = rgba[i + 2] = 255;

    for (size_t li = 0; li < lines.size(); ++li) {
        if (lines[li].empty()) continue;
        const int lineWidth = static_cast<int>(MeasureWidth(lines[li], size, style));
        const std::vector<Run> runs = SplitByFont(lines[li], f, size, style);
        int x = static_cast<int>(std::round((imageWidth - lineWidth) * alignX));
        const int lineTop = static_cast<int>(std::round(step * static_cast<float>(li)));
        for (size_t ri = 0; ri < runs.size(); ++ri) {
            // The pieces share the main font's baseline.
            const Run& run = runs[ri];
            const int top = lineTop + TTF_FontAscent(f) - TTF_FontAscent(run.font);
            DrawRun(run, x, top, rgba, imageWidth, height);
            if (ri + 1 < runs.size()) {
                int advance = 0, unused = 0;
                TTF_SizeUTF8(run.font, run.text.c_str(), &advance, &unused);
                x += advance;
            }
        }
    }
    return Sprite::FromPixels("text", imageWidth, height, std::move(rgba));
}

std::string StripRichText(std::string_view text) {
    static constexpr std::string_view kTags[] = {"b>", "/b>", "i>", "/i>", "/color>", "/size>"};
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            std::string_view rest = text.substr(i + 1);
            size_t skip = 0;
            for (auto tag : kTags)
                if (rest.starts_with(tag)) skip = tag.size();
            if (!skip && (rest.starts_with("color=") || rest.starts_with("size="))) {
                size_t close = rest.find('>');
                if (close != std::string_view::npos) skip = close + 1;
            }
            if (skip) {
                i += skip;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

}  // namespace tessaly
