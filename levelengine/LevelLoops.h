#pragma once
// The endless loops of the level scenes, each owned by the level so that it stops for good when
// the level closes: the love-heart loop of the happy endings (Levels 1, 19), launch loops over
// a queue of scene objects (the hearts, Level39's lanterns) and lanes of runs at random waits
// (Levels 9, 36, 39). An empty queue or a gone object is skipped, never touched.

#include <array>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "levelengine/Timing.h"

namespace tessaly {

// An endless loop over a queue of objects: at once, and then every interval, the object at the
// queue's front is taken off and handed to launch with `requeue`, which puts it back at the end
// (the launch calls it when its flight ends). Gone objects are dropped; a beat with an empty
// queue launches nothing. Dies with owner.
template <class T>
Sequence QueueLaunchLoop(Object* owner, std::deque<Ref<T>>& queue, double interval,
                         std::function<void(T&, std::function<void()> requeue)> launch) {
    // The queue is a member of the owner (or outlives it): the loop dies with the owner.
    std::deque<Ref<T>>* q = &queue;
    Sequence seq = OwnedSequence(owner);
    seq.SetLoops(-1, LoopType::Restart);
    seq.AppendCallback([q, launch = std::move(launch)] {
        while (!q->empty() && !q->front().Get()) q->pop_front();
        if (q->empty()) return;
        Ref<T> item = q->front();
        q->pop_front();
        launch(*item.Get(), [q, item] {
            if (item.Get()) q->push_back(item);
        });
    });
    seq.AppendInterval(interval);
    return seq;
}

using HeartQueue = std::deque<Ref<Image>>;

// The hearts of a love ending put in five queues by index: 0 to 4, 5 to 9, 10 to 14, 15 to 19,
// and 20 and above.
void FillHeartQueues(const std::vector<Ref<Image>>& love, std::array<HeartQueue*, 5> queues);
// One love-heart loop: every interval the next heart is shown and, over time, grows to scale
// 1.5, fades to alpha 0 and rises to local y 150; then its tweens stop, it is hidden, put back
// at local (0, -50, 0) with scale 1 and white, and queued again. Dies with owner.
Sequence LoveLoop(Object* owner, HeartQueue& queue, float time, float interval);
// The five loops of a love ending (Levels 1, 19): the first queue at once (1 s, every 0.5 s),
// the other four 0.5 s later (0.8 s every 0.4 s, 0.5 every 0.8, 0.6 every 0.7, 0.7 every 0.6).
void StartLoveLoops(Object* owner, std::array<HeartQueue*, 5> queues);

// A lane of runs at random waits (Level9's runners): wait pickWait() seconds, then run(done),
// which starts a run and calls done when it is over (the next wait starts then), or returns
// false to end the lane for good. Ends too when owner is gone.
using LaneRun = std::function<bool(std::function<void()> done)>;
void RandomIntervalLane(Object* owner, std::function<double()> pickWait, LaneRun run);
// A whole number of seconds from lo to hi, both included (Level9: 1, 2 or 3).
double RandomWholeSeconds(int lo, int hi);

}  // namespace tessaly
