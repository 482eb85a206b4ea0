/*
 * Keeps repeating scene effects going: hearts that fly out of queues and come back to them, and
 * lanes that start a run after a random wait. FillHeartQueues supplies the hearts that LoveLoop
 * takes from the front; a heart is out of its queue while it flies and returns when its move tween
 * completes. A lane has no queue: NextLap waits, starts a run and hands it a callback that leads
 * to the next NextLap.
 */
#include "levelengine/LevelLoops.h"

#include <memory>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/RectTransform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/UiTweens.h"

namespace tessaly {

namespace {

constexpr size_t kHeartsPerQueue = 5;

}  // namespace

// The index divided by five picks the queue, capped at the last one: heart 7 goes to queue 1,
// while heart 27 would give 5 and goes to queue 4. Hearts are appended without clearing, so a
// second call with the same list queues them twice.
void FillHeartQueues(const std::vector<Ref<Image>>& love, std::array<HeartQueue*, 5> queues) {
    for (size_t i = 0; i < love.size(); ++i) {
        const size_t q = std::min(i / kHeartsPerQueue, queues.size() - 1);
        if (queues[q]) queues[q]->push_back(love[i]);
    }
}

Sequence LoveLoop(Object* owner, HeartQueue& queue, float time, float interval) {
    Ref<Object> ownerRef = owner;
    return QueueLaunchLoop<Image>(owner, queue, interval,
                                  [ownerRef, time](Image& heart, std::function<void()> requeue) {
                                      Object* o = ownerRef.Get();
                                      Ref<Image> heartRef = &heart;
                                      RectTransform& rect = heart.Transform();
                                      heart.GetGameObject()->SetActive(true);
                                      Owned(TweenScale(rect, 1.5f, time), o);
                                      Owned(TweenFade(heart, 0, time), o);
                                      // Completion hangs on the move alone, since the three tweens
                                      // share the same time.
                                      Owned(TweenMoveY(rect, 150, time, TweenSpace::Local), o)
                                          .OnComplete([heartRef, requeue = std::move(requeue)] {
                                              Image* h = heartRef.Get();
                                              if (!h) return;
                                              // Stops the heart's tweens before the reset, so that
                                              // none of them writes over the restored values.
                                              Tweens::Kill(h->GetGameObject());
                                              h->GetGameObject()->SetActive(false);
                                              h->Transform().SetLocalPosition({0, -50, 0});
                                              h->Transform().SetLocalScale({1, 1, 1});
                                              h->SetColor({1, 1, 1, 1});
                                              // Comes last: once queued, the heart can be launched
                                              // again and must already be reset.
                                              requeue();
                                          });
                                  });
}

void StartLoveLoops(Object* owner, std::array<HeartQueue*, 5> queues) {
    struct Beat {
        float time, interval;
    };
    static constexpr std::array<Beat, 5> kBeats{
        {{1.0f, 0.5f}, {0.8f, 0.4f}, {0.5f, 0.8f}, {0.6f, 0.7f}, {0.7f, 0.6f}}};
    if (queues[0]) LoveLoop(owner, *queues[0], kBeats[0].time, kBeats[0].interval);
    // The queues are members of the owner: the delayed loops start only while it lives.
    DelayCall(owner, 0.5, [owner, queues] {
        for (size_t i = 1; i < queues.size(); ++i)
            if (queues[i]) LoveLoop(owner, *queues[i], kBeats[i].time, kBeats[i].interval);
    });
}

namespace {

// One lap of a lane; the next is made when this one's run is over.
void NextLap(Ref<Object> owner, std::shared_ptr<std::function<double()>> pickWait,
             std::shared_ptr<LaneRun> run) {
    Object* o = owner.Get();
    if (!o) return;
    // The next lap is scheduled only through the callback given to run, so a run that never calls
    // it gets no successor.
    DelayCall(o, (*pickWait)(), [owner, pickWait, run] {
        if (!owner.Get()) return;
        (*run)([owner, pickWait, run] { NextLap(owner, pickWait, run); });
    });
}

}  // namespace

void RandomIntervalLane(Object* owner, std::function<double()> pickWait, LaneRun run) {
    NextLap(owner, std::make_shared<std::function<double()>>(std::move(pickWait)),
            std::make_shared<LaneRun>(std::move(run)));
}

double RandomWholeSeconds(int lo, int hi) {
    return static_cast<double>(Random::Range(lo, hi + 1));
}

}  // namespace tessaly
