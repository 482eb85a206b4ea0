/*
 * Checks how a machine is judged to have sound or not, with a temporary folder as its root and a
 * map as its environment. A test adds files or edits variables, then MayHaveSound wraps both in a
 * view and passes it to MachineMayHaveSound. The sound hardware and settings of the computer
 * running the tests therefore play no part.
 */
#include "engine/audio/SoundSystems.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <unistd.h>

namespace tessaly {
namespace {

namespace fs = std::filesystem;

// A made-up machine: a folder standing for its root, and its variables.
class SoundMachine : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests of this fixture running side by side in
        // separate processes do not share one. Removing it first clears what an interrupted run
        // left behind.
        root = fs::temp_directory_path() /
               ("tessaly-sound-" + std::string(::testing::UnitTest::GetInstance()
                                                    ->current_test_info()
                                                    ->name()));
        fs::remove_all(root);
        fs::create_directories(root / "dev");
        vars["XDG_RUNTIME_DIR"] = "/run/user/1000";
        vars["HOME"] = "/home/player";
    }
    void TearDown() override { fs::remove_all(root); }

    void Add(const std::string& path, const std::string& text = "") {
        // The leading slash is dropped because joining an absolute path would discard root:
        // "/dev/snd/timer" must become root/dev/snd/timer and not the real device path.
        fs::path file = root / path.substr(1);
        fs::create_directories(file.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is on disk
        // before a check reads it. Empty text still creates the file.
        std::ofstream(file) << text;
    }
    bool MayHaveSound(std::string* why = nullptr) {
        // An unset variable reads as an empty string. The map is searched at the time of the call,
        // so later edits to vars count.
        SoundSystemView view{root.string(), [this](const char* name) {
                                 auto it = vars.find(name);
                                 return it == vars.end() ? std::string() : it->second;
                             }};
        return MachineMayHaveSound(view, why);
    }

    fs::path root;
    std::map<std::string, std::string> vars;
};

TEST_F(SoundMachine, ANakedMachineHasNoSound) {
    Add("/dev/null");
    Add("/dev/snd/timer");  // the sound core without a card
    Add("/dev/shm/sem.other");
    // A near miss: both server lines are commented out, one with a semicolon and one with a hash,
    // and the live line names no server.
    Add("/etc/pulse/client.conf", "; default-server =\n# default-server = tcp:far\nautospawn = no\n");
    std::string why;
    EXPECT_FALSE(MayHaveSound(&why));
    EXPECT_EQ(why, "no sound card and no sound server");
}

TEST_F(SoundMachine, AnySignOfACardOrServerLetsTheDeviceTry) {
    struct Case {
        const char* name;
        const char* file;      // added under the root
        const char* text;      // its text
        const char* variable;  // or a variable set
    };
    const Case cases[] = {
        {"card", "/dev/snd/pcmC0D0p", "", nullptr},
        {"oss", "/dev/dsp", "", nullptr},
        {"pulse", "/run/user/1000/pulse/native", "", nullptr},
        {"pipewire", "/run/user/1000/pipewire-0", "", nullptr},
        {"system pulse", "/var/run/pulse/native", "", nullptr},
        {"jack", "/dev/shm/jack-1000/default/jack_0", "", nullptr},
        {"sndio", "/tmp/sndio/sock0", "", nullptr},
        {"pulse settings", "/etc/pulse/client.conf", "  default-server = tcp:speakers\n", nullptr},
        {"drop-in settings", "/etc/pulse/client.conf.d/10-net.conf", "default-server=x\n", nullptr},
        {"user settings", "/home/player/.config/pulse/client.conf", "default-server = y\n",
         nullptr},
        {"driver chosen", nullptr, nullptr, "SDL_AUDIODRIVER"},
        {"server named", nullptr, nullptr, "PULSE_SERVER"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a bare root without the two variables, or a sign left by an
        // earlier row would let a later one pass. XDG_RUNTIME_DIR and HOME stay, since the pulse,
        // pipewire and user settings rows lie under them.
        fs::remove_all(root);
        fs::create_directories(root / "dev");
        vars.erase("SDL_AUDIODRIVER");
        vars.erase("PULSE_SERVER");
        if (c.file) Add(c.file, c.text);
        if (c.variable) vars[c.variable] = "pulse";
        EXPECT_TRUE(MayHaveSound());
    }
}

TEST_F(SoundMachine, WithoutARuntimeFolderTheUsersOwnIsLookedAt) {
    vars.erase("XDG_RUNTIME_DIR");
    EXPECT_FALSE(MayHaveSound());
    // The path is built from the real user id of the process. The false result just above shows
    // that this file alone changes the answer.
    Add("/run/user/" + std::to_string(::getuid()) + "/pulse/native");
    EXPECT_TRUE(MayHaveSound());
}

}  // namespace
}  // namespace tessaly
