#pragma once
// Tweens of a RectTransform: moves, jumps, scale, rotation, size and shakes. Each tween's
// target is the transform, so it dies with its object.

#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace tessaly {

class GameObject;
class RectTransform;

// Which position a move drives: world, local (the pivot in the parent's space) or anchored.
enum class TweenSpace { World, Local, Anchored };

enum class RotateMode {
    To,        // straight to the given Euler angles
    By,        // the given angles added to the current rotation
    Shortest,  // to the given angles the short way (see ShortestRotationEnd)
};

Tween TweenMove(RectTransform& t, Vector3 end, double duration,
                TweenSpace space = TweenSpace::Anchored);
Tween TweenMoveX(RectTransform& t, float x, double duration,
                 TweenSpace space = TweenSpace::Anchored);
Tween TweenMoveY(RectTransform& t, float y, double duration,
                 TweenSpace space = TweenSpace::Anchored);
// Moves to `end` in `jumps` hops of `height` above the straight way.
Tween TweenJump(RectTransform& t, Vector3 end, float height, int jumps, double duration,
                TweenSpace space = TweenSpace::Anchored);

Tween TweenScale(RectTransform& t, float uniform, double duration);
Tween TweenScale(RectTransform& t, Vector3 scale, double duration);
Tween TweenScaleX(RectTransform& t, float x, double duration);
Tween TweenScaleY(RectTransform& t, float y, double duration);

// Local Euler angles in degrees.
Tween TweenRotate(RectTransform& t, Vector3 euler, double duration,
                  RotateMode mode = RotateMode::To);
// The end angle a Shortest turn from `start` to `end` runs to. The start is read in 0..360, as
// a transform reports it; an end above 360 is first brought below it by whole turns; a change
// of more than half a turn is then shortened by one turn. So -1080 from upright turns by -720,
// and from a rest angle s by -720 - s.
float ShortestRotationEnd(float start, float end);
float WrapDegrees360(float degrees);

// The size delta.
Tween TweenSize(RectTransform& t, Vector2 sizeDelta, double duration);

// Shakes around the value the shake starts from, ending exactly on it. vibrato: swings per
// second; randomness: 0..180 degrees of spread between swings; fadeOut: the swings die down.
Tween TweenShakePosition(RectTransform& t, double duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
Tween TweenShakePosition(RectTransform& t, double duration, float strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
Tween TweenShakeRotation(RectTransform& t, double duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
// About the axis facing the player.
Tween TweenShakeRotation(RectTransform& t, double duration, float strength, int vibrato = 10,
                         float randomness = 90, bool fadeOut = true);
Tween TweenShakeScale(RectTransform& t, double duration, Vector3 strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
Tween TweenShakeScale(RectTransform& t, double duration, float strength, int vibrato = 10,
                      float randomness = 90, bool fadeOut = true);
// Shakes the world position of a camera object (its position offsets what the screen shows).
Tween TweenShakeCamera(GameObject& camera, double duration, float strength, int vibrato = 10,
                       float randomness = 90, bool fadeOut = true);

}  // namespace tessaly
