/*
 * Draws integers and floats from one engine, randomly seeded on first use, so callers share a
 * single sequence.
 */
#include "engine/core/Random.h"

#include <random>

namespace tessaly {
namespace {
std::mt19937_64& Engine() {
    static std::mt19937_64 engine(std::random_device{}());
    return engine;
}
}  // namespace

void Random::Seed(uint64_t seed) { Engine().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2.
    std::uniform_int_distribution<int> dist(minInclusive, maxExclusive - 1);
    return dist(Engine());
}

float Random::Range(float minInclusive, float maxInclusive) {
    // Equal or reversed bounds return here without advancing the engine.
    if (maxInclusive <= minInclusive) return minInclusive;
    std::uniform_real_distribution<float> dist(minInclusive, maxInclusive);
    return dist(Engine());
}

float Random::Value() { return Range(0.0f, 1.0f); }

}  // namespace tessaly
