/*
 * Forwards time queries to the current world, looked up anew on each call. With no world the
 * getters return neutral values (zero for times and the frame count, 1 for the time scale, 60 for
 * the frame rate) and the setters do nothing.
 */
#include "engine/core/Time.h"

#include <chrono>

#include "engine/core/World.h"

namespace tessaly {

float Time::DeltaTime() { return World::Current() ? World::Current()->DeltaTime() : 0.0f; }
float Time::UnscaledDeltaTime() {
    return World::Current() ? World::Current()->UnscaledDeltaTime() : 0.0f;
}
double Time::GameTime() { return World::Current() ? World::Current()->GameTime() : 0.0; }
double Time::RealTime() { return World::Current() ? World::Current()->RealTime() : 0.0; }
float Time::TimeScale() { return World::Current() ? World::Current()->TimeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
    if (World::Current()) World::Current()->SetTimeScale(scale);
}
uint64_t Time::FrameCount() { return World::Current() ? World::Current()->FrameCount() : 0; }
int Time::TargetFrameRate() { return World::Current() ? World::Current()->TargetFrameRate() : 60; }
void Time::SetTargetFrameRate(int fps) {
    if (World::Current()) World::Current()->SetTargetFrameRate(fps);
}

// The steady clock never runs backwards, but its starting point is arbitrary, so only differences
// between readings mean anything.
int64_t SteadyClock::NowNanoseconds() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace tessaly
