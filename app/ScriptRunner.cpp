/*
 * Reads a text script and plays it against a ScriptHost, one command per line. Parse splits the
 * text into lines and words, Run checks that the command names are known and then calls the
 * commands in order, and the first result other than Next ends the run. Commands reach the host
 * through ScriptContext, which finds objects by path, steps frames and presses the pointer. Time
 * passes only through the host's frames, so waits, taps and drags are all counted in frames.
 * ExitCode turns the final result into the number for the process.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/GameObject.h"
#include "engine/core/RectTransform.h"
#include "engine/core/World.h"
#include "engine/platform/ScreenCapture.h"
#include "engine/render/Camera.h"

namespace tessaly {
namespace {

// A drag spends this many frames moving, a tenth of the way in each, so the scene sees a movement
// and not one jump.
constexpr int kDragMoveFrames = 10;
// More frames than this (some 190 days at 60 a second) is a mistake, not a script: it would not
// even fit the count.
constexpr double kMaxFrames = 1e9;
// No scene holds anywhere near this many objects on one path; a larger N is a typo.
constexpr double kMaxNth = 1e6;
// Wider or taller than any display; a larger side is a typo.
constexpr int kMaxScreenSide = 16384;
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// from_chars also reads "inf" and "nan", hence the isfinite test. Exponents are accepted, so "1e3"
// is 1000.
bool ParseNumber(const std::string& text, double& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// Matches whole path parts only. With full "Demo/Panel/Title", the tail "Panel/Title" has a '/'
// before it and matches, while "nel/Title" has an 'a' before it and does not.
bool EndsWithPath(const std::string& full, const std::string& tail) {
    if (full.size() < tail.size()) return false;
    if (full.compare(full.size() - tail.size(), tail.size(), tail) != 0) return false;
    return full.size() == tail.size() || full[full.size() - tail.size() - 1] == '/';
}

// Depth first in drawing order, so the last match is the one drawn on top.
void FindAll(const GameObject& object, const std::string& tail, std::vector<GameObject*>& found) {
    // The object passed in is not itself tested, only what lies below it. Skipping a child skips
    // its whole subtree.
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        GameObject* child = object.Child(i);
        if (!child->ActiveInHierarchy() || child->IsMarkedForDestroy()) continue;
        if (EndsWithPath(child->Path(), tail)) found.push_back(child);
        FindAll(*child, tail, found);
    }
}

ScriptResult Usage(const std::string& usage) {
    return ScriptResult::Error("usage: " + usage);
}

// N counts from 1 in drawing order, but without N the last match is taken. With three matches,
// "tap PATH" therefore hits the same object as "tap PATH 3".
ScriptResult Tap(ScriptContext& ctx, const ScriptRunner::Args& a) {
    double nth = 0;
    if (a.empty() || a.size() > 2 ||
        (a.size() == 2 && (!ParseNumber(a[1], nth) || nth < 1 || nth > kMaxNth || nth != std::floor(nth))))
        return Usage("tap PATH [N]");
    GameObject* target = a.size() == 2
                             ? ScriptContext::FindNthByPath(a[0], static_cast<size_t>(nth))
                             : ScriptContext::FindByPath(a[0]);
    if (!target)
        return ScriptResult::Failed("tap: no active object at '" + a[0] + "'" +
                                    (a.size() == 2 ? " number " + a[1] : ""));
    // The point is fixed before the press runs its frames, so an object that moves meanwhile is
    // not followed.
    Vector2 at = ScriptContext::ScreenCentre(*target);
    return ctx.Press(at, at, 0);
}

ScriptResult TapAt(ScriptContext& ctx, const ScriptRunner::Args& a) {
    double x = 0, y = 0;
    if (a.size() != 2 || !ParseNumber(a[0], x) || !ParseNumber(a[1], y))
        return Usage("tap-at X Y (pixels from the top-left)");
    // Scripts count y down from the top, the pointer counts it up from the bottom. On a screen 800
    // high, y 100 becomes 700; the height is read for each tap, so it stays right after a resize.
    Vector2 at{static_cast<float>(x), static_cast<float>(ctx.Host().ScreenHeight() - y)};
    return ctx.Press(at, at, 0);
}

ScriptResult Drag(ScriptContext& ctx, const ScriptRunner::Args& a) {
    if (a.size() != 2) return Usage("drag PATH PATH");
    GameObject* from = ScriptContext::FindByPath(a[0]);
    if (!from) return ScriptResult::Failed("drag: no active object at '" + a[0] + "'");
    Vector2 start = ScriptContext::ScreenCentre(*from);
    GameObject* to = ScriptContext::FindByPath(a[1]);
    if (!to) return ScriptResult::Failed("drag: no active object at '" + a[1] + "'");
    return ctx.Press(start, ScriptContext::ScreenCentre(*to), kDragMoveFrames);
}

ScriptResult FramesCommand(ScriptContext& ctx, const ScriptRunner::Args& a) {
    double n = 0;
    // The range is tested before the cast, since a double too large for long long has no defined
    // conversion. Zero is allowed and runs no frame.
    if (a.size() != 1 || !ParseNumber(a[0], n) || n < 0 || n != std::floor(n) || n > kMaxFrames)
        return Usage("frames N (a whole number up to 1000000000)");
    return ctx.Frames(static_cast<long long>(n));
}

ScriptResult Wait(ScriptContext& ctx, const ScriptRunner::Args& a) {
    double seconds = 0;
    if (a.size() != 1 || !ParseNumber(a[0], seconds) || seconds < 0)
        return Usage("wait S (seconds)");
    int fps = ctx.Host().TargetFrameRate() > 0 ? ctx.Host().TargetFrameRate() : 60;
    // Rounds to the nearest frame: at 60 a second, 0.5 s is 30 frames and 0.001 s is none.
    const double frames = std::round(seconds * fps);
    if (frames > kMaxFrames) return Usage("wait S (seconds, at most 1000000000 frames' worth)");
    return ctx.Frames(static_cast<long long>(frames));
}

ScriptResult Screenshot(ScriptContext& ctx, const ScriptRunner::Args& a) {
    if (a.size() != 1 || !ScreenCapture::IsPictureFile(a[0]))
        return Usage("screenshot FILE (.png, .jpg or .jpeg)");
    if (!ctx.Host().Screenshot(a[0]))
        return ScriptResult::Failed("screenshot: cannot write " + a[0]);
    return ScriptResult::Next();
}

ScriptResult Resize(ScriptContext& ctx, const ScriptRunner::Args& a) {
    double w = 0, h = 0;
    if (a.size() != 2 || !ParseNumber(a[0], w) || !ParseNumber(a[1], h) || w < 1 || h < 1 ||
        w > kMaxScreenSide || h > kMaxScreenSide || w != std::floor(w) || h != std::floor(h))
        return Usage("resize W H (whole pixels, 1 to " + std::to_string(kMaxScreenSide) + ")");
    if (!ctx.Host().Resize(static_cast<int>(w), static_cast<int>(h)))
        return ScriptResult::Failed("resize: the screen cannot become " + a[0] + " x " + a[1]);
    return ScriptResult::Next();
}

ScriptResult Quit(ScriptContext&, const ScriptRunner::Args& a) {
    if (!a.empty()) return Usage("quit");
    // Any code but Next ends the run; this one has no message and maps to exit code 0.
    return {ScriptResult::Code::Quit, {}};
}

}  // namespace

// Gives up as soon as the host refuses a frame, which is how a closed window or a used-up frame
// count ends a script.
ScriptResult ScriptContext::Frames(long long n) {
    for (long long i = 0; i < n; ++i)
        if (!m_Host.StepFrame()) return {ScriptResult::Code::Stopped, {}};
    return ScriptResult::Next();
}

std::vector<GameObject*> ScriptContext::FindAllByPath(const std::string& path) {
    std::vector<GameObject*> found;
    World* world = World::Current();
    if (!world || path.empty()) return found;
    // Leading slashes are dropped, so "/Demo/Panel" does not pin the path to the root: it matches
    // wherever a path ends in Demo/Panel.
    std::string tail = path;
    while (!tail.empty() && tail.front() == '/') tail.erase(0, 1);
    FindAll(world->SceneRoot(), tail, found);
    return found;
}

GameObject* ScriptContext::FindByPath(const std::string& path) {
    std::vector<GameObject*> found = FindAllByPath(path);
    return found.empty() ? nullptr : found.back();
}

GameObject* ScriptContext::FindNthByPath(const std::string& path, size_t n) {
    std::vector<GameObject*> found = FindAllByPath(path);
    // n is 1-based; 0 or a number past the last match gives null.
    return n >= 1 && n <= found.size() ? found[n - 1] : nullptr;
}

Vector2 ScriptContext::ScreenCentre(const GameObject& object) {
    Vector2 corners[4];
    object.Transform().GetWorldCorners(corners);
    // Corners 0 and 2 have to be diagonal opposites for their midpoint to be the centre; this
    // holds for a rotated rectangle too.
    Vector2 centre = (corners[0] + corners[2]) * 0.5f;
    if (Camera* camera = Camera::Main()) return camera->WorldToScreenPoint(centre).XY();
    return centre;
}

// SetPointer only sets the state that the next frame will see, so each change gets a frame of its
// own; two in a row would lose the first. A tap takes three frames (arrive, down, up) and a drag
// with ten moves takes thirteen.
ScriptResult ScriptContext::Press(Vector2 from, Vector2 to, int moveFrames) {
    m_Host.SetPointer(from, false);  // the pointer arrives, then goes down
    if (!m_Host.StepFrame()) return {ScriptResult::Code::Stopped, {}};
    m_Host.SetPointer(from, true);
    if (!m_Host.StepFrame()) return {ScriptResult::Code::Stopped, {}};
    for (int i = 1; i <= moveFrames; ++i) {
        // The last step has i equal to moveFrames, a factor of 1, so the pointer is at the target
        // while still pressed, a frame before the release. The cast avoids an integer division,
        // which would give 0 until then.
        m_Host.SetPointer(Vector2::Lerp(from, to, static_cast<float>(i) / moveFrames), true);
        if (!m_Host.StepFrame()) return {ScriptResult::Code::Stopped, {}};
    }
    m_Host.SetPointer(to, false);
    if (!m_Host.StepFrame()) return {ScriptResult::Code::Stopped, {}};
    return ScriptResult::Next();
}

std::map<std::string, ScriptRunner::Command>& ScriptRunner::Commands() {
    // Built on the first call, so commands can be added at any point of start-up. The one table
    // serves every run in the process.
    static std::map<std::string, Command> commands = {
        {"frames", FramesCommand}, {"wait", Wait}, {"tap", Tap},
        {"tap-at", TapAt},         {"drag", Drag}, {"screenshot", Screenshot},
        {"resize", Resize},        {"quit", Quit},
    };
    return commands;
}

// A name already in the table is replaced, built-in ones included. Run checks names before the
// first command, so a script can use only commands added before it starts.
void ScriptRunner::AddCommand(const std::string& name, Command command) {
    Commands()[name] = std::move(command);
}

bool ScriptRunner::HasCommand(const std::string& name) {
    return Commands().count(name) > 0;
}

// Adds to out without clearing it, and on an unclosed quote leaves the lines read so far there.
// Quotes may hold spaces and join with the text around them: a"b c"d is the one word ab cd.
// Nothing escapes a quote inside quotes.
bool ScriptRunner::Parse(const std::string& text, std::vector<Line>& out, std::string& error) {
    // Editors may begin a UTF-8 file with the byte-order mark.
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size())
                                                           : text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // RunFile reads in binary mode, so the '\r' of a Windows line end is still here and would
        // stick to the last word.
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::vector<std::string> words;
        std::string word;
        // inWord is kept apart from word being empty so that "" counts as an argument: set-saved
        // FILE KEY "" has three.
        bool inWord = false, quoted = false;
        for (char c : raw) {
            if (quoted) {
                if (c == '"')
                    quoted = false;
                else
                    word += c;
            } else if (c == '"') {
                quoted = inWord = true;
            } else if (c == ' ' || c == '\t') {
                if (inWord) words.push_back(word);
                word.clear();
                inWord = false;
            } else {
                word += c;
                inWord = true;
            }
        }
        if (quoted) {
            error = "line " + std::to_string(number) + ": unclosed quote";
            return false;
        }
        if (inWord) words.push_back(word);
        if (words.empty() || words[0].front() == '#') continue;
        Line line;
        line.number = number;
        // The line number counts blank and comment lines too, so messages agree with what an
        // editor shows.
        line.command = words[0];
        line.args.assign(words.begin() + 1, words.end());
        out.push_back(std::move(line));
    }
    return true;
}

ScriptResult ScriptRunner::Run(const std::string& text, ScriptHost& host) {
    std::vector<Line> lines;
    std::string error;
    if (!Parse(text, lines, error)) return ScriptResult::Error(error);
    // A misspelt command fails before anything runs.
    for (const Line& line : lines)
        if (!HasCommand(line.command))
            return ScriptResult::Error("line " + std::to_string(line.number) +
                                       ": unknown command '" + line.command + "'");
    ScriptContext ctx(host);
    for (const Line& line : lines) {
        Command command = Commands()[line.command];  // a command may add commands
        ScriptResult r = command(ctx, line.args);
        if (r.code == ScriptResult::Code::Next) continue;
        // Stopped and Quit carry no message and stay without one; the line number goes only before
        // real text.
        if (!r.message.empty())
            r.message = "line " + std::to_string(line.number) + ": " + r.message;
        return r;
    }
    return ScriptResult::Next();
}

ScriptResult ScriptRunner::RunFile(const std::string& path, ScriptHost& host) {
    std::ifstream in(path, std::ios::binary);
    // On Linux a directory can be opened as a stream and fails only when read, so it is tested for
    // separately.
    if (!in || std::filesystem::is_directory(path))
        return ScriptResult::Error("cannot read the script " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return Run(text.str(), host);
}

// 2 means the script itself is wrong, 3 that a command could not do or confirm what was asked.
// Next, Quit and Stopped all give 0, so a run cut short by the host counts as a success.
int ScriptRunner::ExitCode(const ScriptResult& result) {
    switch (result.code) {
        case ScriptResult::Code::Error:
            return 2;
        case ScriptResult::Code::Failed:
            return 3;
        default:
            return 0;
    }
}

}  // namespace tessaly
