#pragma once
// Animation clips as scene data: a named, timed set of key curves that drive properties of an
// object and its descendants, plus named events along the way.
//
// The JSON form (one entry of an `Animation`'s "clips", or an `Animator`'s "clip"):
//   {"name": "GearRaise",              required, not empty
//    "length": 1.0,                    seconds; optional, default: the time of the last key
//    "wrap": "once",                   "once" (default), "loop", "ping-pong", "clamp-forever"
//    "curves": [
//      {"path": "Gear", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 90]]},
//      {"path": "Lamp", "property": "active", "keys": [[0, 1], [0.5, 0]]},
//      {"path": "", "property": "Image.color.a", "keys": [[0, 1], [1, 0]]}],
//    "events": [{"time": 1.0, "method": "stopAnim"}, {"time": 0.5, "method": "Say", "arg": "hi"}]}
//
// A curve's "path" is relative to the animated object ("" or absent: the object itself, "a/b": a
// descendant). "keys" are [time, value] pairs in time order (equal times make a jump). Values
// between keys are interpolated linearly, held flat before the first and after the last key;
// on/off properties step: the last key at or before the time wins, non-zero meaning on.
// Properties:
//   localPosition.x|y|z, localScale.x|y|z                  linear
//   localEulerAngles.x|y|z (alias localRotation.x|y|z)     degrees, linear on the angle itself,
//                                                          so [0, 0] to [1, 360] is a full turn
//   active                                                 step: the target object's active flag
//   CLASS.enabled                                          step: a behaviour's enabled flag
//   CLASS.FIELD                                            a registered float field (linear) or
//                                                          bool field (step)
//   CLASS.FIELD.r|g|b|a                                    one channel of a registered colour
//                                                          field, e.g. "Image.color.a"
// CLASS is a registered class name; the first component of that class on the target is driven.
// Events call a registered method of the animated object's components by name (as a named
// message, with an optional int, float, bool or text "arg") when playback passes their time.

#include <string>
#include <vector>

#include "platform/core/registry.h"
#include "platform/core/value.h"

namespace aero {

enum class WrapMode { Once, Loop, PingPong, ClampForever };

const char* wrapModeName(WrapMode mode);

struct AnimationKey {
  float time = 0;
  float value = 0;
};

// What a curve drives, parsed from its property text.
struct CurveProperty {
  enum class Kind { Position, Euler, Scale, Active, Enabled, FloatField, BoolField, ColorChannel };
  Kind kind = Kind::Position;
  int channel = 0;               // x/y/z or r/g/b/a
  const ClassInfo* cls = nullptr;  // component properties
  std::string field;             // FloatField, BoolField, ColorChannel

  bool stepped() const { return kind == Kind::Active || kind == Kind::Enabled || kind == Kind::BoolField; }
  // Throws FieldError naming the fault.
  static CurveProperty parse(const std::string& text);
};

struct AnimationCurve {
  std::string path;
  std::string property;  // as written in the data
  CurveProperty target;
  std::vector<AnimationKey> keys;

  // The value at `time` seconds (linear, or stepped for on/off properties).
  float evaluate(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  Value arg;
};

struct AnimationClipData {
  std::string name;
  float length = 0;  // seconds
  WrapMode wrap = WrapMode::Once;
  std::vector<AnimationCurve> curves;
  std::vector<AnimationEvent> events;

  // Parses and checks the JSON form above; throws FieldError with a message naming the fault.
  static AnimationClipData fromJson(const Json& j);
  Json toJson() const;
};

template <>
struct FieldTraits<AnimationClipData> {
  // No structured field kind exists; it reads as one JSON object per clip.
  static FieldType type() { return {FieldKind::String, "AnimationClip", {}}; }
  static void read(AnimationClipData& v, const Json& j, LoadContext&) { v = AnimationClipData::fromJson(j); }
  static Json write(const AnimationClipData& v) { return v.toJson(); }
};

}  // namespace aero
