// The --script reader: a script parsed and run against a player that only counts frames and
// stops after a few thousand, so no count, however large, runs long.

#include "app/ScriptRunner.h"
#include "fuzz/FuzzSupport.h"

using namespace tessaly;

namespace {

class CountingHost final : public ScriptHost {
public:
    bool StepFrame() override { return ++m_Frames < 5000; }
    void SetPointer(Vector2, bool) override {}
    int ScreenWidth() const override { return 450; }
    int ScreenHeight() const override { return 800; }
    bool Screenshot(const std::string&) override { return StepFrame(); }
    int TargetFrameRate() const override { return 60; }

private:
    long m_Frames = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog();
    CountingHost host;
    ScriptRunner::Run(std::string(fuzz::Text(data, size)), host);
    return 0;
}
