/*
 * Moves a clip's time forward or back, poses the object tree from its curves and collects the
 * events passed on the way. `advance` updates the time, gathers events, then applies the pose;
 * `apply` poses without moving time. Both reach applyAt, which binds curves to shared targets,
 * evaluates them and writes fields, transforms and activity in that order. For looping clips the
 * time runs on unfolded, and localTime folds it into the clip. The service at the end steps
 * registered behaviours each frame.
 */
#include "platform/animation/player.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace aero::anim {

namespace {

double repeat(double t, double length) {
  // floor rounds down for negative times too, so backwards play wraps properly: -0.25 in a clip of
  // length 1 gives 0.75. An exact multiple of the length gives 0. The clamp absorbs rounding that
  // would land just outside the range.
  return std::clamp(t - std::floor(t / length) * length, 0.0, length);
}

// Folds over a period of twice the length. With length 1, time 1.25 lies 0.25 past the turn and
// gives 1 - 0.25 = 0.75.
double pingPong(double t, double length) { return length - std::fabs(repeat(t, 2 * length) - length); }

// Colour and float fields are set through the registry; they never resolve references.
class NoReferences : public LoadContext {
 public:
  Object* resolveObject(const std::string&) override { return nullptr; }
  bool assetExists(const std::string&, const std::string&) override { return false; }
};

std::string describe(const AnimationClipData& clip, const Object& root) {
  return "animation clip \"" + clip.name + "\" on " + root.path();
}

// A speed of 50 on a short clip can wrap many times in one frame; events beyond this many
// passes in a frame are dropped.
constexpr int kMaxPassesPerFrame = 64;

}  // namespace

// Needs a length that is not negative, which clip parsing ensures. The zero test in the periodic
// cases avoids a division by zero.
double localTime(const AnimationClipData& clip, double time) {
  double length = clip.length;
  switch (clip.wrap) {
    case WrapMode::Once:
    case WrapMode::ClampForever: return std::clamp(time, 0.0, length);
    case WrapMode::Loop: return length > 0 ? repeat(time, length) : 0.0;
    case WrapMode::PingPong: return length > 0 ? pingPong(time, length) : 0.0;
  }
  return 0;
}

// `speed` must be set before this call, since its sign decides whether a rewound clip begins at
// its end. `fresh_` lets the next advance fire events lying exactly at the starting time.
void ClipPlayer::start(const AnimationClipData& clip) {
  if (speed < 0 && time <= 0) time = clip.length;
  playing = true;
  fresh_ = true;
}

// Speed and bindings survive, so a later start can reuse the targets already found.
void ClipPlayer::stop() {
  playing = false;
  time = 0;
  fresh_ = false;
}

void ClipPlayer::unbind() {
  boundClip_ = nullptr;
  targets_.clear();
  curves_.clear();
}

void ClipPlayer::advance(const AnimationClipData& clip, Object& root, float dt,
                         std::vector<FiredEvent>& fired) {
  const double length = clip.length;
  // The unfolded start and end times are both needed by collectEvents: a loop going from 0.9 to
  // 1.1 passes its end, which the folded times would hide.
  const double from = time;
  time += static_cast<double>(dt) * speed;
  bool ended = false;
  switch (clip.wrap) {
    case WrapMode::Once:
      // A speed of 0 never ends the clip, even when its time already stands at either end.
      if (speed > 0 && time >= length) {
        time = length;
        ended = true;
      } else if (speed < 0 && time <= 0) {
        time = 0;
        ended = true;
      }
      break;
    case WrapMode::ClampForever: time = std::clamp(time, 0.0, length); break;
    case WrapMode::Loop:
    case WrapMode::PingPong: break;
  }
  collectEvents(clip, from, time, fired);
  fresh_ = false;
  // The pose time is taken before stop(), which rewinds `time` to 0; the other way round, a
  // finished clip would show its first pose.
  float local = static_cast<float>(localTime(clip, time));
  if (ended) stop();
  applyAt(clip, root, local);
}

void ClipPlayer::apply(const AnimationClipData& clip, Object& root) {
  applyAt(clip, root, static_cast<float>(localTime(clip, time)));
}

void ClipPlayer::ensureBound(const AnimationClipData& clip) {
  // Paths and properties are compared as well as the address, because the clip data can be edited
  // in place. Key changes need no rebinding, since keys are read from the clip on each apply.
  // `same` is tested first in the loop, so indexing stops at a mismatch.
  bool same = boundClip_ == &clip && curves_.size() == clip.curves.size();
  for (std::size_t i = 0; same && i < curves_.size(); ++i)
    same = targets_[curves_[i].target].path == clip.curves[i].path &&
           curves_[i].property == clip.curves[i].property;
  if (same) return;
  unbind();
  boundClip_ = &clip;
  for (const auto& curve : clip.curves) {
    // Curves with the same path share one target, so x, y and z curves on one object end in a
    // single write to its transform.
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [&](const Target& t) { return t.path == curve.path; });
    if (it == targets_.end()) {
      targets_.push_back(Target{});
      targets_.back().path = curve.path;
      it = targets_.end() - 1;
    }
    BoundCurve b;
    b.target = static_cast<int>(it - targets_.begin());
    b.property = curve.property;
    curves_.push_back(b);
  }
}

// Returns the remembered component while it still sits on `o`, and otherwise looks it up again.
// Null means no such component, logged once.
Component* ClipPlayer::componentFor(BoundCurve& b, const AnimationCurve& curve, Object& o,
                                    const AnimationClipData& clip) {
  Component* c = b.component.get();
  if (c && c->object() == &o) return c;
  const CurveProperty& p = curve.target;
  c = p.cls ? o.getComponent(*p.cls) : nullptr;
  if (!c) {
    logErrorOnce("animation clip \"" + clip.name + "\": \"" + curve.property + "\" needs a " +
                 (p.cls ? p.cls->name : std::string("?")) + " on " + o.path());
    return nullptr;
  }
  b.component = c;
  // The enabled flag is not a registered field and has no field name, so it is left without one.
  b.field = p.kind == CurveProperty::Kind::Enabled ? nullptr : p.cls->findField(p.field);
  return c;
}

void ClipPlayer::applyAt(const AnimationClipData& clip, Object& root, float local) {
  ensureBound(clip);
  static NoReferences noReferences;
  for (auto& t : targets_) {
    t.positionMask = t.anglesMask = t.scaleMask = 0;
    t.active = -1;
    // Objects are looked up by path only while none is held, so a missing child is tried again on
    // each apply and picked up once it exists.
    if (!t.object) t.object = t.path.empty() ? &root : root.findChild(t.path);
    if (!t.object) logErrorOnce(describe(clip, root) + ": no object at \"" + t.path + "\"");
  }

  for (std::size_t i = 0; i < curves_.size() && i < clip.curves.size(); ++i) {
    const AnimationCurve& curve = clip.curves[i];
    Target& t = targets_[curves_[i].target];
    Object* o = t.object.get();
    if (!o) continue;
    const float v = curve.evaluate(local);
    const int ch = curve.target.channel;
    switch (curve.target.kind) {
      case CurveProperty::Kind::Position:
        t.position[ch] = v;
        t.positionMask |= 1 << ch;
        break;
      case CurveProperty::Kind::Euler:
        t.angles[ch] = v;
        t.anglesMask |= 1 << ch;
        break;
      case CurveProperty::Kind::Scale:
        t.scale[ch] = v;
        t.scaleMask |= 1 << ch;
        break;
      case CurveProperty::Kind::Active: t.active = v != 0 ? 1 : 0; break;
      case CurveProperty::Kind::Enabled:
        if (auto* b = dynamic_cast<Behaviour*>(componentFor(curves_[i], curve, *o, clip)))
          if (b->enabled() != (v != 0)) b->setEnabled(v != 0);
        break;
      case CurveProperty::Kind::FloatField:
      case CurveProperty::Kind::BoolField:
      case CurveProperty::Kind::ColorChannel: {
        Component* c = componentFor(curves_[i], curve, *o, clip);
        const FieldInfo* f = curves_[i].field;
        if (!c || !f) break;
        try {
          if (curve.target.kind == CurveProperty::Kind::FloatField) {
            f->read(*c, Json(v), noReferences);
          } else if (curve.target.kind == CurveProperty::Kind::BoolField) {
            f->read(*c, Json(v != 0), noReferences);
          } else {
            // The whole colour is read, one channel replaced and the colour written back. Separate
            // curves for r and a on one field thus add up, as the second reads what the first
            // wrote.
            Json colour = f->write(*c);
            if (!colour.is_array() || colour.size() != 4) colour = Json::array({1, 1, 1, 1});
            colour[ch] = v;
            f->read(*c, colour, noReferences);
          }
        } catch (const FieldError& e) {
          logErrorOnce(describe(clip, root) + ": \"" + curve.property + "\": " + e.what());
        }
        break;
      }
    }
  }

  // Transforms once each, rotation last so the remembered version is the final one.
  for (auto& t : targets_) {
    Object* o = t.object.get();
    if (!o) continue;
    Transform* tr = o->transform();
    // Axes without a curve keep their base value: mask 2 replaces y only.
    auto merge = [](Vec3 base, const Vec3& driven, int mask) {
      for (int c = 0; c < 3; ++c)
        if (mask & (1 << c)) base[c] = driven[c];
      return base;
    };
    if (t.positionMask) tr->setLocalPosition(merge(tr->localPosition(), t.position, t.positionMask));
    if (t.scaleMask) tr->setLocalScale(merge(tr->localScale(), t.scale, t.scaleMask));
    if (t.anglesMask) {
      // The remembered angles serve as the base only while the transform's version equals the one
      // stored after the last write; otherwise the current angles are read. Version 0 stands for
      // nothing remembered.
      Vec3 base = t.eulerVersion != 0 && t.eulerVersion == tr->version() ? t.euler : tr->localEulerAngles();
      t.euler = merge(base, t.angles, t.anglesMask);
      tr->setLocalEulerAngles(t.euler);
      t.eulerVersion = tr->version();
    }
  }
  // Activity last: deactivating may disable the very component being animated.
  std::vector<std::pair<Ref<Object>, bool>> activity;
  // The changes are copied out first, so the loop over `targets_` is finished before setActive can
  // run other code. The references are checked again when used.
  for (auto& t : targets_)
    if (t.active >= 0 && t.object) activity.emplace_back(t.object, t.active == 1);
  for (auto& [ref, on] : activity)
    if (Object* o = ref.get(); o && o->activeSelf() != on) o->setActive(on);
}

void ClipPlayer::collectEvents(const AnimationClipData& clip, double from, double to,
                               std::vector<FiredEvent>& fired) const {
  if (clip.events.empty()) return;
  const double length = clip.length;
  const bool periodic = (clip.wrap == WrapMode::Loop || clip.wrap == WrapMode::PingPong) && length > 0;
  // Outside periodic play both ends are clamped, so a time held at the clip's end makes an empty
  // range and its events do not repeat.
  if (!periodic) {
    from = std::clamp(from, 0.0, length);
    to = std::clamp(to, 0.0, length);
  }
  // Equal times count as forward; the range is then empty and only the start events of a fresh
  // play can fire.
  const bool forward = to >= from;
  const double lo = std::min(from, to), hi = std::max(from, to);
  // The end reached is included, the start not: it was reached last frame. Right after a play
  // the start fires too, once, for the events at the clip time it starts from (an event at the
  // length of a loop is the same instant as one at 0, but does not fire on a start from 0).
  const bool loIn = !forward, hiIn = forward;
  const double period = clip.wrap == WrapMode::PingPong ? 2 * length : length;
  // A start exactly at the length is kept as it is. Folding would turn it into 0 for a loop, and a
  // backwards play would miss the events at its end.
  const double startLocal = from >= 0 && from <= length ? from : localTime(clip, from);

  struct Hit {
    double at;
    double pass;  // which pass through the clip: at equal instants the earlier pass first
    std::size_t event;
  };
  std::vector<Hit> hits;
  for (std::size_t k = 0; k < clip.events.size(); ++k) {
    const double e = clip.events[k].time;
    // The infinite pass number sorts these hits before others at the same instant. The range
    // itself excludes the start, so nothing fires twice.
    if (fresh_ && e == startLocal) hits.push_back({from, forward ? -HUGE_VAL : HUGE_VAL, k});
    if (!periodic) {
      if ((e > lo || (loIn && e == lo)) && (e < hi || (hiIn && e == hi))) hits.push_back({e, 0, k});
      continue;
    }
    // Every instant at which playback shows time e: e + n*period, and in ping-pong also on the
    // way back, at 2*length - e + n*period.
    double bases[2] = {e, 2 * length - e};
    // At 0 and at the length the way there and the way back meet in one instant, so a second base
    // would fire the event twice.
    int baseCount = clip.wrap == WrapMode::PingPong && e > 0 && e < length ? 2 : 1;
    for (int b = 0; b < baseCount; ++b) {
      double x = bases[b];
      // Finds the whole passes n that put x + n * period in the range. For a loop of length 1, an
      // event at 0.25 and time going from 0.9 to 2.3, first is floor(0.65) + 1 = 1 and last is
      // floor(2.05) = 2, so it fires at 1.25 and 2.25.
      double first = loIn ? std::ceil((lo - x) / period) : std::floor((lo - x) / period) + 1;
      double last = hiIn ? std::floor((hi - x) / period) : std::ceil((hi - x) / period) - 1;
      for (double n = first, count = 0; n <= last && count < kMaxPassesPerFrame; ++n, ++count)
        hits.push_back({x + n * period, n, k});
    }
  }
  // At the seam of a loop of length 1, an event at 1 (pass 0) and one at 0 (pass 1) share the
  // instant 1; forwards the one at 1 fires first. Remaining ties keep the clip's order.
  std::stable_sort(hits.begin(), hits.end(), [forward](const Hit& a, const Hit& b) {
    if (a.at != b.at) return forward ? a.at < b.at : a.at > b.at;
    return forward ? a.pass < b.pass : a.pass > b.pass;
  });
  for (const Hit& h : hits) fired.push_back(FiredEvent{clip.events[h.event].method, clip.events[h.event].arg});
}

// ---- the service ------------------------------------------------------------------------------

Service& Service::get() {
  static Service service;
  return service;
}

void Service::join() { Engine::get().addService(this, ServiceSlot::Animation); }

void Service::add(Behaviour& who, StepFn step) {
  join();
  // A behaviour already listed keeps its entry, so it is stepped once per frame.
  for (auto& e : entries_)
    if (e.who.get() == &who) return;
  entries_.push_back(Entry{Ref<Behaviour>(&who), step});
}

void Service::remove(const Behaviour& who) {
  // Entries whose behaviour is gone are swept out along with the one asked for.
  std::erase_if(entries_, [&](const Entry& e) { return e.who.get() == &who || !e.who; });
}

// A behaviour added during the walk waits for the next call, and one disabled by an earlier step
// is skipped.
void Service::animate(float dt) {
  // Applying a pose can enable or disable animated behaviours; walk a copy, in a buffer kept
  // from frame to frame.
  walk_.assign(entries_.begin(), entries_.end());
  for (auto& e : walk_)
    if (Behaviour* b = e.who.get(); b && b->isActiveAndEnabled()) e.step(*b, dt);
}

}  // namespace aero::anim
