/*
 * Turns the command-line words into a PlayerOptions in one pass from left to right. A value may be
 * the word after its option or be joined to it with '='; two lambdas inside the loop settle both
 * forms, so the option branches need only store or check what they got. Parsing stops at the first
 * bad word with one message in error.
 */
#include "app/PlayerOptions.h"

#include <charconv>

#include "engine/platform/ScreenCapture.h"

namespace tessaly {
namespace {

// The whole text has to be digits: "12x" stops at the x and fails, and so do "" and "+5". "-1"
// parses but is refused as negative, with out already changed, so callers use out only after true.
bool ParseCount(const std::string& text, long long& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && out >= 0;
}

// "450x800": both sides 1..16384 pixels.
bool ParseSize(const std::string& text, int& w, int& h) {
    // The first x splits the text. "450x800" gives "450" and "800", while "1x2x3" leaves "2x3",
    // which ParseCount refuses.
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    long long a = 0, b = 0;
    if (!ParseCount(text.substr(0, x), a) || !ParseCount(text.substr(x + 1), b)) return false;
    // Checked while still long long, so the casts to int below cannot lose anything.
    if (a < 1 || b < 1 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

}  // namespace

// The default size is typed out here by hand, so a change to PlayerOptions::width or height needs
// one here too.
const char* PlayerUsage() {
    return "usage: tessaly [options]\n"
           "  --screen WxH       window (or headless screen) size in pixels, default 450x800\n"
           "  --data-dir DIR     the private data folder (saved files)\n"
           "  --assets DIR       the asset folder holding the packs\n"
           "  --language CODE    the system language to report (zh-CN, en, ...)\n"
           "  --headless         no window and no sound; frames of 1/60 s as fast as possible,\n"
           "                     drawn only when a screenshot is taken\n"
           "  --offline          the network counts as unreachable\n"
           "  --frames N         quit after N frames\n"
           "  --screenshot FILE  write the last frame to FILE (.png or .jpg)\n"
           "  --first-frame-stamp FILE\n"
           "                     write the monotonic clock time (ns) the first screen was\n"
           "                     first drawn at to FILE (start-up measurements)\n"
           "  --debug            the debug window (not headless)\n"
           "  --script FILE      drive the game from a script\n"
           "  --demo             a small stand-in scene instead of the game\n"
           "  --help             this text\n";
}

// args must not include the program name, as the loop starts at 0 and would refuse it as unknown.
// Options are stored as they are met: a repeated one overwrites the earlier, and after false out
// may be partly filled.
bool ParsePlayerOptions(const std::vector<std::string>& args, PlayerOptions& out,
                        std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' only, so "--data-dir=a=b" gives the name "--data-dir" and the
        // value "a=b".
        if (size_t eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        auto value = [&](std::string& v) {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= args.size()) {
                error = name + " needs a value";
                return false;
            }
            // Moves the outer loop's index too, so the value is not read again as an option. The
            // next word is taken whatever it looks like, even if it starts with "--".
            v = args[++i];
            return true;
        };
        // Refuses "--headless=1", and also "--headless=", because inlineValue is set even when the
        // text after '=' is empty.
        auto flag = [&] {
            if (!inlineValue) return true;
            error = name + " takes no value";
            return false;
        };
        std::string v;
        if (name == "--screen") {
            if (!value(v)) return false;
            if (!ParseSize(v, out.width, out.height)) {
                error = "--screen wants WxH in pixels, not '" + v + "'";
                return false;
            }
        } else if (name == "--data-dir") {
            if (!value(out.dataDir)) return false;
            if (out.dataDir.empty()) {
                // An empty value would quietly mean the real user folder.
                error = "--data-dir needs a folder";
                return false;
            }
        } else if (name == "--assets") {
            if (!value(out.assetsDir)) return false;
        } else if (name == "--language") {
            if (!value(out.language)) return false;
        } else if (name == "--headless") {
            if (!flag()) return false;
            out.headless = true;
        } else if (name == "--offline") {
            if (!flag()) return false;
            out.offline = true;
        } else if (name == "--frames") {
            if (!value(v)) return false;
            long long n = 0;
            if (!ParseCount(v, n)) {
                error = "--frames wants a whole number, not '" + v + "'";
                return false;
            }
            // Zero is kept as a set value: the player then stops before its first frame, while an
            // unset count means no limit.
            out.frames = n;
        } else if (name == "--first-frame-stamp") {
            if (!value(out.firstFrameStamp)) return false;
        } else if (name == "--screenshot") {
            if (!value(out.screenshot)) return false;
            if (!ScreenCapture::IsPictureFile(out.screenshot)) {
                error =
                    "--screenshot writes .png, .jpg or .jpeg files, not '" + out.screenshot + "'";
                return false;
            }
        } else if (name == "--debug") {
            if (!flag()) return false;
            out.debug = true;
        } else if (name == "--script") {
            if (!value(out.script)) return false;
        } else if (name == "--demo") {
            if (!flag()) return false;
            out.demo = true;
        } else if (name == "--help" || name == "-h") {
            out.help = true;
        } else {
            // Quotes the word as typed, with its "=value" part, which name has already lost.
            error = "unknown option '" + args[i] + "'";
            return false;
        }
    }
    return true;
}

}  // namespace tessaly
