#pragma once
// Drives the game from a text file (UTF-8, a byte-order mark allowed), one command a line;
// blank lines and lines starting with '#' are skipped. Counts go up to 1000000000 frames. Arguments
// are split at blanks; "double quotes" keep blanks in one.
//
//   frames N            run N frames
//   wait S              run S seconds of frames
//   tap PATH [N]        press, then release one frame later, at the centre of the topmost
//                       active object whose path ends with PATH; with N, of the N-th such
//                       object in drawing order, counted from 1 (the rows of a list, top first)
//   tap-at X Y          the same at screen pixels, origin at the top-left like the window
//   drag PATH PATH      press on the first, move over a few frames, release on the second
//   screenshot FILE     write the screen as the next frame ends (.png, .jpg or .jpeg)
//   resize W H          the window (or the headless screen) becomes W x H pixels
//   quit                stop here
//
// Game code adds commands with AddCommand, e.g. from GameEntry.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace tessaly {

class GameObject;
class World;

// What the runner needs of the player.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    // Runs one frame; false when the player has to stop (window closed, frames ran out).
    virtual bool StepFrame() = 0;
    // The pointer the next frames are fed (screen pixels, origin bottom-left, y up).
    virtual void SetPointer(Vector2 screenPos, bool pressed) = 0;
    virtual int ScreenWidth() const = 0;
    virtual int ScreenHeight() const = 0;
    // Writes the screen into file at the end of the next frame; false when it could not.
    virtual bool Screenshot(const std::string& file) = 0;
    virtual int TargetFrameRate() const = 0;
    // Makes the screen width x height pixels, as a player resizing the window does; false when
    // this host cannot.
    virtual bool Resize(int /*width*/, int /*height*/) { return false; }
};

struct ScriptResult {
    // Next: go on with the next line. Quit: stop, successfully. Stopped: the player stopped
    // (its frames ran out or its window closed). Error: the script is wrong (exit 2).
    // Failed: the game is not as the script expects, or a path matches nothing (exit 3).
    enum class Code { Next, Quit, Stopped, Error, Failed };
    Code code = Code::Next;
    std::string message;

    static ScriptResult Next() { return {}; }
    static ScriptResult Error(std::string m) { return {Code::Error, std::move(m)}; }
    static ScriptResult Failed(std::string m) { return {Code::Failed, std::move(m)}; }
};

// A command's view of the running game.
class ScriptContext {
public:
    explicit ScriptContext(ScriptHost& host) : m_Host(host) {}
    ScriptHost& Host() { return m_Host; }
    // Runs n frames; a Stopped result when the player stopped on the way, else Next.
    ScriptResult Frames(long long n);
    // The topmost active object whose path from the root ends with path (whole names).
    static GameObject* FindByPath(const std::string& path);
    // Every such object in drawing order; the N-th of them (from 1), or null.
    static std::vector<GameObject*> FindAllByPath(const std::string& path);
    static GameObject* FindNthByPath(const std::string& path, size_t n);
    // The screen point (y up) at the centre of the object's rectangle.
    static Vector2 ScreenCentre(const GameObject& object);
    // Press at one point and release at another, moving over steps frames in between.
    ScriptResult Press(Vector2 from, Vector2 to, int moveFrames);

private:
    ScriptHost& m_Host;
};

class ScriptRunner {
public:
    using Args = std::vector<std::string>;
    using Command = std::function<ScriptResult(ScriptContext& ctx, const Args& args)>;

    // Adds a command, or replaces the one of that name.
    static void AddCommand(const std::string& name, Command command);
    static bool HasCommand(const std::string& name);

    struct Line {
        int number = 0;
        std::string command;
        Args args;
    };
    // false with a message naming the line for an unclosed quote.
    static bool Parse(const std::string& text, std::vector<Line>& out, std::string& error);

    // Runs the script; the message of an Error or Failed result starts with "line N: ".
    static ScriptResult Run(const std::string& text, ScriptHost& host);
    // Reads the file first; a file that cannot be read is an Error.
    static ScriptResult RunFile(const std::string& path, ScriptHost& host);

    // 0 for Next, Quit and Stopped; 2 for Error; 3 for Failed.
    static int ExitCode(const ScriptResult& result);

private:
    static std::map<std::string, Command>& Commands();
};

}  // namespace tessaly
