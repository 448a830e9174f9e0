/*
 * Turns clip JSON into checked clip data and back, and computes the value of a curve at a given
 * time. Loading goes from the clip to its curves and events; each curve's property text is
 * resolved against the class registry, so the classes it names must be registered first. Faults
 * are thrown as FieldError, and the enclosing levels add where they happened. The checks made
 * here, above all that keys are present and in time order, are what evaluation and the default
 * length rely on.
 */
#include "platform/animation/clip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace aero {

// These names must match kWraps, because toJson writes them and fromJson looks them up there. A
// value outside the enum gives "?", which fromJson would refuse.
const char* wrapModeName(WrapMode mode) {
  switch (mode) {
    case WrapMode::Once: return "once";
    case WrapMode::Loop: return "loop";
    case WrapMode::PingPong: return "ping-pong";
    case WrapMode::ClampForever: return "clamp-forever";
  }
  return "?";
}

namespace {

struct WrapName {
  const char* name;
  WrapMode mode;
};
constexpr WrapName kWraps[] = {{"once", WrapMode::Once},
                               {"loop", WrapMode::Loop},
                               {"ping-pong", WrapMode::PingPong},
                               {"clamp-forever", WrapMode::ClampForever}};

struct TransformProperty {
  const char* name;
  CurveProperty::Kind kind;
};
// Two names map to Euler, so localRotation curves also carry angles in degrees, not quaternion
// parts.
constexpr TransformProperty kTransformProperties[] = {
    {"localPosition", CurveProperty::Kind::Position},
    {"localEulerAngles", CurveProperty::Kind::Euler},
    {"localRotation", CurveProperty::Kind::Euler},
    {"localScale", CurveProperty::Kind::Scale}};

// Empty pieces are kept, so "a..b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element, and parse can read parts[0] without a check.
std::vector<std::string> splitDots(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot - start));
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  return parts;
}

int channelIndex(const std::string& text, const char* names) {
  if (text.size() != 1) return -1;
  const char* at = std::strchr(names, text[0]);
  // strchr also finds the terminating zero when asked for a zero character, hence the test of *at.
  // With "xyz", "y" gives 1 and "w" gives -1.
  return at && *at ? static_cast<int>(at - names) : -1;
}

// The finite check comes after the conversion to float, so a number too large for a float, such as
// 1e39, is refused as well.
float finiteNumber(const Json& j, const std::string& what) {
  if (!j.is_number()) throw FieldError(what + " must be a number, got " + j.dump());
  float v = j.get<float>();
  if (!std::isfinite(v)) throw FieldError(what + " must be finite, got " + j.dump());
  return v;
}

AnimationCurve readCurve(const Json& j) {
  if (!j.is_object()) throw FieldError("expected a curve {path, property, keys}, got " + j.dump());
  // Unknown keys are refused, so a misspelt "path" is reported instead of silently driving the
  // root object.
  for (auto& [key, _] : j.items())
    if (key != "path" && key != "property" && key != "keys")
      throw FieldError("unknown curve key \"" + key + "\"");
  AnimationCurve c;
  if (j.contains("path")) {
    if (!j["path"].is_string()) throw FieldError("curve \"path\" must be a text, got " + j["path"].dump());
    c.path = j["path"].get<std::string>();
  }
  if (!j.contains("property") || !j["property"].is_string())
    throw FieldError("curve needs \"property\": a text such as \"localPosition.x\"");
  c.property = j["property"].get<std::string>();
  c.target = CurveProperty::parse(c.property);
  if (!j.contains("keys") || !j["keys"].is_array() || j["keys"].empty())
    throw FieldError("curve \"" + c.property + "\" needs \"keys\": a list of [time, value] pairs");
  const Json& keys = j["keys"];
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Json& k = keys[i];
    std::string where = "curve \"" + c.property + "\" key " + std::to_string(i);
    if (!k.is_array() || k.size() != 2) throw FieldError(where + " must be [time, value], got " + k.dump());
    AnimationKey key{finiteNumber(k[0], where + " time"), 0};
    // On/off curves may write true and false; they are stored as 1 and 0 like the numeric form.
    if (k[1].is_boolean())
      key.value = k[1].get<bool>() ? 1.0f : 0.0f;
    else
      key.value = finiteNumber(k[1], where + " value");
    if (key.time < 0) throw FieldError(where + " has a negative time " + k[0].dump());
    // Only a strictly earlier time is refused. Keys [0, 0], [1, 5], [1, 9] pass and make a jump at
    // 1 s.
    if (!c.keys.empty() && key.time < c.keys.back().time)
      throw FieldError(where + " is out of order: time " + formatNumber(key.time) + " comes after " +
                       formatNumber(c.keys.back().time));
    c.keys.push_back(key);
  }
  return c;
}

// Without "arg" the event's value stays unset, which toJson recognises and leaves out again.
AnimationEvent readEvent(const Json& j) {
  if (!j.is_object()) throw FieldError("expected an event {time, method}, got " + j.dump());
  for (auto& [key, _] : j.items())
    if (key != "time" && key != "method" && key != "arg") throw FieldError("unknown event key \"" + key + "\"");
  AnimationEvent e;
  if (!j.contains("time")) throw FieldError("event needs \"time\"");
  e.time = finiteNumber(j["time"], "event time");
  if (e.time < 0) throw FieldError("event time must not be negative, got " + j["time"].dump());
  if (!j.contains("method") || !j["method"].is_string() || j["method"].get<std::string>().empty())
    throw FieldError("event needs \"method\": a method name");
  e.method = j["method"].get<std::string>();
  if (j.contains("arg")) {
    const Json& a = j["arg"];
    // The integer test must precede the general number test, which integers also satisfy: 2
    // becomes an int, 2.0 a float.
    if (a.is_boolean()) e.arg = a.get<bool>();
    else if (a.is_number_integer()) e.arg = a.get<int>();
    else if (a.is_number()) e.arg = a.get<float>();
    else if (a.is_string()) e.arg = a.get<std::string>();
    else throw FieldError("event \"" + e.method + "\" argument must be an int, float, bool or text, got " + a.dump());
  }
  return e;
}

Json valueToJson(const Value& v) {
  if (auto* i = std::get_if<int>(&v)) return *i;
  if (auto* f = std::get_if<float>(&v)) return *f;
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return nullptr;
}

}  // namespace

// Tries the forms in a fixed order: "active", the transform names, then a class from the registry.
// "Image.color.a" splits into three parts, finds the class Image and its colour field "color", and
// gives ColorChannel with channel 3. What is stored is the class and the field's name; the field
// itself is looked up again when a component is bound.
CurveProperty CurveProperty::parse(const std::string& text) {
  CurveProperty p;
  if (text == "active") {
    p.kind = Kind::Active;
    return p;
  }
  std::vector<std::string> parts = splitDots(text);
  for (const auto& t : kTransformProperties) {
    if (parts[0] != t.name) continue;
    // Anything but exactly one valid channel ends as -1, so "localPosition" and
    // "localPosition.x.y" both fail here instead of being tried as class names.
    int ch = parts.size() == 2 ? channelIndex(parts[1], "xyz") : -1;
    if (ch < 0) throw FieldError("unknown property \"" + text + "\": expected " + t.name + ".x, .y or .z");
    p.kind = t.kind;
    p.channel = ch;
    return p;
  }
  if (parts.size() < 2 || parts.size() > 3 || parts[0].empty() || parts[1].empty())
    throw FieldError("unknown property \"" + text +
                     "\": expected localPosition.x, localEulerAngles.y, localScale.z, active, "
                     "CLASS.enabled, CLASS.FIELD or CLASS.FIELD.r|g|b|a");
  p.cls = Registry::get().find(parts[0]);
  if (!p.cls) throw FieldError("unknown property \"" + text + "\": no class named \"" + parts[0] + "\"");
  // "enabled" is taken before the field lookup, so it means the behaviour's flag even if the class
  // registers a field of that name.
  if (parts.size() == 2 && parts[1] == "enabled") {
    const ClassInfo* behaviour = Registry::get().find("Behaviour");
    if (!behaviour || !p.cls->isA(*behaviour))
      throw FieldError("unknown property \"" + text + "\": " + parts[0] + " is not a behaviour");
    p.kind = Kind::Enabled;
    return p;
  }
  p.field = parts[1];
  const FieldInfo* f = p.cls->findField(p.field);
  if (!f) throw FieldError("unknown property \"" + text + "\": " + parts[0] + " has no field \"" + p.field + "\"");
  // A third part is accepted only on colour fields. An empty one, as in "Image.color.", has no
  // channel index and throws too.
  if (parts.size() == 3) {
    int ch = channelIndex(parts[2], "rgba");
    if (f->type.kind != FieldKind::Color || ch < 0)
      throw FieldError("unknown property \"" + text + "\": only colour fields take a channel .r, .g, .b or .a");
    p.kind = Kind::ColorChannel;
    p.channel = ch;
    return p;
  }
  if (f->type.kind == FieldKind::Float) {
    p.kind = Kind::FloatField;
  } else if (f->type.kind == FieldKind::Bool) {
    p.kind = Kind::BoolField;
  } else if (f->type.kind == FieldKind::Color) {
    throw FieldError("unknown property \"" + text + "\": name one channel, e.g. \"" + text + ".a\"");
  } else {
    throw FieldError("unknown property \"" + text + "\": " + parts[0] + "." + p.field + " has type " +
                     f->type.describe() + "; only float, bool and colour fields animate");
  }
  return p;
}

// Needs keys sorted by time. With keys [0, 0] and [1, 90], time 0.25 lies between both, the span
// is 1, and the result is 0 + 90 * 0.25 = 22.5.
float AnimationCurve::evaluate(float time) const {
  if (keys.empty()) return 0;
  // This return also guarantees that the search below cannot yield the first key, so stepping back
  // to `next - 1` is valid.
  if (time < keys.front().time) return keys.front().value;
  // The first key later than `time`; at equal times the later key wins (a jump).
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float t, const AnimationKey& k) { return t < k.time; });
  if (next == keys.end()) return keys.back().value;
  const AnimationKey& a = *(next - 1);
  // Stepped properties keep the earlier key's value until the next key's time: with [0, 1] and
  // [0.5, 0], time 0.49 still gives 1 and 0.5 gives 0.
  if (target.stepped()) return a.value;
  const AnimationKey& b = *next;
  float span = b.time - a.time;
  // For sorted keys the span is positive here, since the next key is later than `time` and the
  // previous one is not; the test keeps the division below from a zero divisor.
  if (span <= 0) return b.value;
  return a.value + (b.value - a.value) * ((time - a.time) / span);
}

// The name is read first, so every later fault can carry it. A bad key time, for instance,
// surfaces as the clip's name, then "curves[0]: ", then the message from readCurve.
AnimationClipData AnimationClipData::fromJson(const Json& j) {
  if (!j.is_object()) throw FieldError("expected an animation clip {name, curves, ...}, got " + j.dump());
  for (auto& [key, _] : j.items())
    if (key != "name" && key != "length" && key != "wrap" && key != "curves" && key != "events")
      throw FieldError("unknown animation clip key \"" + key + "\"");
  AnimationClipData clip;
  if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
    throw FieldError("animation clip needs a \"name\" that is not empty");
  clip.name = j["name"].get<std::string>();
  const std::string where = "clip \"" + clip.name + "\": ";
  try {
    if (j.contains("wrap")) {
      const Json& w = j["wrap"];
      // A wrap that is not a text matches no entry and gets the same error as an unknown name.
      auto it = std::find_if(std::begin(kWraps), std::end(kWraps),
                             [&](const WrapName& n) { return w.is_string() && w.get<std::string>() == n.name; });
      if (it == std::end(kWraps))
        throw FieldError("unknown wrap " + w.dump() + ": expected \"once\", \"loop\", \"ping-pong\" or \"clamp-forever\"");
      clip.wrap = it->mode;
    }
    if (j.contains("curves")) {
      if (!j["curves"].is_array()) throw FieldError("\"curves\" must be a list, got " + j["curves"].dump());
      for (std::size_t i = 0; i < j["curves"].size(); ++i) {
        try {
          clip.curves.push_back(readCurve(j["curves"][i]));
        } catch (const FieldError& e) {
          throw FieldError("curves[" + std::to_string(i) + "]: " + e.what());
        }
      }
    }
    float lastKey = 0;
    // readCurve refuses empty key lists, so back() is valid, and sorted keys make it each curve's
    // latest time. Curves ending at 0.5 and 1.2 give a length of 1.2; no curves give 0.
    for (const auto& c : clip.curves) lastKey = std::max(lastKey, c.keys.back().time);
    clip.length = lastKey;
    if (j.contains("length")) {
      // An explicit length may be shorter than the last key. Playback time is kept within the
      // length, so keys beyond it only shape the slope leading up to the end.
      clip.length = finiteNumber(j["length"], "\"length\"");
      if (clip.length < 0) throw FieldError("\"length\" must not be negative, got " + j["length"].dump());
    }
    if (j.contains("events")) {
      if (!j["events"].is_array()) throw FieldError("\"events\" must be a list, got " + j["events"].dump());
      for (std::size_t i = 0; i < j["events"].size(); ++i) {
        try {
          AnimationEvent e = readEvent(j["events"][i]);
          // The length must be final before events are read. A clip with neither curves nor
          // "length" can hold events at time 0 only.
          if (e.time > clip.length)
            throw FieldError("event \"" + e.method + "\" at " + formatNumber(e.time) +
                             " s is past the clip's length " + formatNumber(clip.length) + " s");
          clip.events.push_back(std::move(e));
        } catch (const FieldError& e) {
          throw FieldError("events[" + std::to_string(i) + "]: " + e.what());
        }
      }
    }
  } catch (const FieldError& e) {
    throw FieldError(where + e.what());
  }
  return clip;
}

// The length is written even when it came from the last key, so a reload does not derive it again.
// Properties are written as first spelled, which keeps the localRotation alias.
Json AnimationClipData::toJson() const {
  Json curvesJson = Json::array();
  for (const auto& c : curves) {
    Json keysJson = Json::array();
    for (const auto& k : c.keys) keysJson.push_back(Json::array({k.time, k.value}));
    curvesJson.push_back(Json{{"path", c.path}, {"property", c.property}, {"keys", keysJson}});
  }
  Json out{{"name", name}, {"length", length}, {"wrap", wrapModeName(wrap)}, {"curves", curvesJson}};
  if (!events.empty()) {
    Json eventsJson = Json::array();
    for (const auto& e : events) {
      Json ej{{"time", e.time}, {"method", e.method}};
      if (!std::holds_alternative<std::monostate>(e.arg)) ej["arg"] = valueToJson(e.arg);
      eventsJson.push_back(ej);
    }
    out["events"] = eventsJson;
  }
  return out;
}

}  // namespace aero
