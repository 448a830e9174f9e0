// The procedural aircraft: one builder driven by a table of specs, so the thirteen models differ
// in fuselage, wing planform and placement, engines, tail and landing gear as well as colour.
// Nose along +z, origin at the fuselage centre line, wheels (or floats) reaching y = -1.5.

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/render/models.h"

namespace aero::meshes {
namespace {

enum class Engines { NoseProp, TwinProp, QuadProp, TailJet, PodJets };
enum class Tail { Conventional, TTail, VTail, TwinFin };
enum class Gear { Tricycle, Taildragger, Floats };

struct AircraftSpec {
  const char* name;
  float length;       // fuselage, m
  float radius;       // fuselage half-width
  float tall;         // half-height / half-width
  float span;         // wing span
  float rootChord, tipChord;
  float sweep;        // leading-edge sweep, degrees
  float wingZ;        // root leading edge, fraction of the length forward of the centre
  float wingY;        // -1 low wing .. 1 high wing
  float dihedral;     // degrees
  bool biplane;
  Engines engines;
  Tail tail;
  Gear gear;
  std::uint32_t body, wing, accent;
};

// Hangar aircraft first, then the store's.
const AircraftSpec kAircraft[] = {
    // trainer: high wing, nose propeller, tricycle gear
    {"aircraft_1", 8.0f, 0.62f, 1.15f, 11.0f, 1.6f, 1.1f, 2, 0.22f, 1.0f, 2, false, Engines::NoseProp,
     Tail::Conventional, Gear::Tricycle, 0xf2f2f0, 0xf2f2f0, 0xd22f2f},
    // aerobatic biplane
    {"aircraft_2", 6.8f, 0.55f, 1.1f, 7.6f, 1.3f, 1.2f, 6, 0.30f, -0.7f, 1, true, Engines::NoseProp,
     Tail::Conventional, Gear::Taildragger, 0xf4c430, 0x2f5fd0, 0x1d2a6e},
    // light twin, T-tail
    {"aircraft_3", 10.0f, 0.7f, 1.1f, 12.2f, 1.9f, 1.0f, 4, 0.12f, -0.8f, 6, false, Engines::TwinProp,
     Tail::TTail, Gear::Tricycle, 0x2c6fb7, 0xe8e8e8, 0xffffff},
    // fighter: swept mid wing, twin fins, jet
    {"aircraft_4", 14.0f, 0.8f, 0.85f, 9.2f, 4.2f, 1.2f, 40, 0.10f, 0.0f, -3, false, Engines::TailJet,
     Tail::TwinFin, Gear::Tricycle, 0x8a949e, 0x737d87, 0xc0392b},
    // warbird: low wing, long nose, tail wheel
    {"aircraft_5", 9.6f, 0.72f, 1.05f, 11.6f, 2.3f, 1.1f, 8, 0.25f, -0.9f, 6, false, Engines::NoseProp,
     Tail::Conventional, Gear::Taildragger, 0x4f6b3a, 0x5d7a45, 0xf0e04a},
    // business jet: swept low wing, V-tail
    {"aircraft_6", 13.0f, 0.85f, 1.05f, 12.5f, 2.8f, 1.0f, 28, 0.06f, -0.8f, 4, false, Engines::TailJet,
     Tail::VTail, Gear::Tricycle, 0xffffff, 0xd8d8e0, 0x6a3fa0},
    // seaplane on floats
    {"store_aircraft_1", 8.6f, 0.65f, 1.2f, 12.0f, 1.7f, 1.2f, 0, 0.20f, 1.0f, 1, false, Engines::NoseProp,
     Tail::Conventional, Gear::Floats, 0xf07f23, 0xf7f3e8, 0x2d2d2d},
    // four-engined cargo high wing
    {"store_aircraft_2", 14.5f, 0.9f, 1.1f, 18.0f, 2.6f, 1.4f, 2, 0.12f, 1.0f, 1, false, Engines::QuadProp,
     Tail::TTail, Gear::Tricycle, 0x6b7d5c, 0x6b7d5c, 0x2b2b2b},
    // racer: small mid wing
    {"store_aircraft_3", 7.0f, 0.55f, 1.0f, 7.0f, 1.5f, 0.8f, 12, 0.18f, -0.3f, 5, false, Engines::NoseProp,
     Tail::Conventional, Gear::Taildragger, 0xd91e36, 0xd91e36, 0xffffff},
    // delta jet
    {"store_aircraft_4", 13.5f, 0.75f, 0.9f, 8.6f, 7.0f, 0.6f, 55, 0.28f, -0.2f, 0, false, Engines::TailJet,
     Tail::Conventional, Gear::Tricycle, 0x26282c, 0x33363b, 0xff8c1a},
    // vintage biplane with a larger span
    {"store_aircraft_5", 7.6f, 0.6f, 1.15f, 10.0f, 1.5f, 1.5f, 0, 0.28f, -0.6f, 2, true, Engines::NoseProp,
     Tail::Conventional, Gear::Taildragger, 0xb22222, 0xe9dcc0, 0x3a2a1a},
    // twin-jet airliner, engines in pods under the wing
    {"store_aircraft_6", 15.0f, 0.95f, 1.0f, 15.5f, 3.2f, 1.0f, 30, 0.12f, -0.9f, 6, false, Engines::PodJets,
     Tail::Conventional, Gear::Tricycle, 0xf5f5f5, 0xbfc5cc, 0x1f6fd1},
    // motor glider: long slender wing, T-tail
    {"store_aircraft_7", 8.4f, 0.45f, 1.2f, 16.0f, 1.1f, 0.5f, 0, 0.14f, 0.6f, 3, false, Engines::NoseProp,
     Tail::TTail, Gear::Tricycle, 0xffffff, 0xffffff, 0x13a89e},
};

constexpr float kGroundY = -1.5f;
const Color kGlass = rgb(0x233b55);
const Color kTyre = rgb(0x1e1e1e);
const Color kMetal = rgb(0x9aa0a6);
const Color kDark = rgb(0x2a2a2a);

// The fuselage's half-size and centre height at a point along it, for placing parts on it.
struct Hull {
  const AircraftSpec& s;
  float halfW(float z) const {
    float t = (z + s.length / 2) / s.length;  // 0 tail .. 1 nose
    if (t < 0.4f) return s.radius * (0.18f + 0.82f * t / 0.4f);
    return s.radius;
  }
  float halfH(float z) const { return halfW(z) * s.tall; }
  float centerY(float z) const {
    float t = (z + s.length / 2) / s.length;
    return t < 0.4f ? s.radius * 0.35f * (1 - t / 0.4f) : 0.0f;
  }
};

void fuselage(MeshBuilder& b, const AircraftSpec& s) {
  const float L = s.length, R = s.radius, H = R * s.tall;
  const bool jet = s.engines == Engines::TailJet || s.engines == Engines::PodJets;
  const bool propNose = s.engines == Engines::NoseProp;
  using Sec = MeshBuilder::Section;
  // Tail cone rises to the fin; the nose is a cowling (propeller) or a point (jets, twins).
  std::vector<Sec> rear = {
      {-L / 2, 0, R * 0.35f, R * 0.18f, H * 0.2f},
      {-L * 0.1f, 0, R * 0.1f, R * 0.82f, H * 0.85f},
      {L * 0.1f, 0, 0, R, H},
  };
  std::vector<Sec> front;
  if (propNose) {
    front = {{L * 0.1f, 0, 0, R, H}, {L * 0.36f, 0, -H * 0.05f, R * 0.92f, H * 0.85f},
             {L / 2 - 0.15f, 0, -H * 0.1f, R * 0.62f, R * 0.62f}};
  } else if (jet) {
    front = {{L * 0.1f, 0, 0, R, H}, {L * 0.32f, 0, -H * 0.1f, R * 0.8f, H * 0.75f},
             {L * 0.45f, 0, -H * 0.25f, R * 0.35f, H * 0.3f}, {L / 2, 0, -H * 0.35f, 0.02f, 0.02f}};
  } else {
    front = {{L * 0.1f, 0, 0, R, H}, {L * 0.36f, 0, -H * 0.1f, R * 0.75f, H * 0.7f},
             {L / 2, 0, -H * 0.3f, R * 0.2f, H * 0.2f}};
  }
  b.loft(rear, 8, rgb(s.body), false);
  // The front third in two colours: a painted cowling or radome ahead of the body colour.
  std::vector<Sec> mid(front.begin(), front.begin() + 2);
  std::vector<Sec> nose(front.begin() + 1, front.end());
  b.loft(mid, 8, rgb(s.body), false);
  b.loft(nose, 8, rgb(s.accent), false);

  // Canopy or cabin glazing on top, ahead of the wing.
  float cz = jet ? L * 0.28f : L * 0.2f;
  b.pushTRS({0, H * 0.72f, cz}, {0, 0, 0}, {R * 0.75f, H * 0.55f, L * 0.14f});
  b.sphere({0, 0, 0}, 1.0f, 5, 10, kGlass);
  b.pop();

  if (propNose) {
    // Spinner and two blades just ahead of the cowling.
    b.pushTRS({0, -H * 0.1f, L / 2 - 0.15f}, {90, 0, 0});
    b.cone({0, 0, 0}, R * 0.45f, 0.5f, 10, rgb(s.accent));
    b.pop();
    // Blades as long as the ground clearance allows.
    const float hub = -H * 0.1f, blade = std::min(1.6f, hub - kGroundY - 0.15f);
    b.box({0, hub + blade / 2, L / 2 + 0.05f}, {0.14f, blade, 0.05f}, kDark);
    b.box({0, hub - blade / 2, L / 2 + 0.05f}, {0.14f, blade, 0.05f}, kDark);
  }
  if (s.engines == Engines::TailJet) {
    // Side intakes and the exhaust nozzle.
    for (float side : {-1.0f, 1.0f}) b.box({side * R * 0.95f, -H * 0.15f, L * 0.05f}, {0.35f, H * 0.8f, L * 0.3f}, kMetal);
    b.pushTRS({0, R * 0.35f, -L / 2 + 0.05f}, {-90, 0, 0});
    b.cylinder({0, 0, 0}, R * 0.3f, 0.5f, 10, kDark);
    b.pop();
  }
}

// One wing panel, right side, in the plane y = 0 before placement: root at x = 0.
void wingPanel(MeshBuilder& b, const AircraftSpec& s, float span, float rootChord, float tipChord, float sweep,
               float thickness) {
  const float half = span / 2;
  const float sw = std::tan(sweep * math::kDeg2Rad);
  auto le = [&](float x) { return -x * sw; };
  auto chord = [&](float x) { return rootChord + (tipChord - rootChord) * (x / half); };
  // Inner panel in the wing colour, the outer fifth in the accent colour.
  float split = half * 0.8f;
  b.slab({{0, le(0)}, {split, le(split)}, {split, le(split) - chord(split)}, {0, le(0) - rootChord}}, 0, thickness,
         rgb(s.wing));
  b.slab({{split, le(split)}, {half, le(half)}, {half, le(half) - chord(half)}, {split, le(split) - chord(split)}}, 0,
         thickness * 0.85f, rgb(s.accent));
}

void wings(MeshBuilder& b, const AircraftSpec& s) {
  const Hull hull{s};
  const float zLE = s.wingZ * s.length;
  const float y = s.wingY * hull.halfH(zLE) * 0.9f;
  const float thick = std::max(0.12f, s.rootChord * 0.09f);
  auto pair = [&](float wy, float span) {
    for (float side : {1.0f, -1.0f}) {
      b.pushTRS({0, wy, zLE}, {0, 0, side * s.dihedral}, {side, 1, 1});
      wingPanel(b, s, span, s.rootChord, s.tipChord, s.sweep, thick);
      b.pop();
    }
  };
  if (!s.biplane) {
    pair(y, s.span);
    return;
  }
  // Biplane: a lower wing and a slightly longer upper wing joined by struts.
  const float low = -hull.halfH(zLE) * 0.8f, high = hull.halfH(zLE) * 2.1f;
  pair(low, s.span * 0.92f);
  pair(high, s.span);
  for (float side : {-1.0f, 1.0f})
    for (float x : {s.span * 0.18f, s.span * 0.38f}) {
      b.box({side * x, (low + high) / 2, zLE - s.rootChord * 0.35f}, {0.08f, high - low, 0.08f}, kDark);
      b.box({side * x, (low + high) / 2, zLE - s.rootChord * 0.75f}, {0.08f, high - low, 0.08f}, kDark);
    }
  // Cabane struts from the fuselage to the upper wing.
  for (float side : {-1.0f, 1.0f})
    b.box({side * s.radius * 0.6f, (hull.halfH(zLE) + high) / 2, zLE - s.rootChord * 0.5f},
          {0.07f, high - hull.halfH(zLE), 0.07f}, kDark);
}

// A vertical surface in the y-z plane: outline given as (height, z) pairs.
void fin(MeshBuilder& b, const Vec3& at, float cant, float height, float rootChord, float tipChord, float sweep,
         const Color& c) {
  const float sw = std::tan(sweep * math::kDeg2Rad) * height;
  b.pushTRS(at, {0, 0, 90 + cant});  // slab x -> up
  b.slab({{0, 0}, {height, -sw}, {height, -sw - tipChord}, {0, -rootChord}}, 0, 0.12f, c);
  b.pop();
}

void tail(MeshBuilder& b, const AircraftSpec& s) {
  const Hull hull{s};
  const float L = s.length;
  const float zTail = -L / 2 + L * 0.16f;  // leading edges of the tail surfaces
  const float topY = hull.centerY(zTail) + hull.halfH(zTail);
  const float stabSpan = std::max(3.0f, s.span * 0.36f);
  const float stabChord = L * 0.11f;
  const float finH = L * 0.17f + 0.4f;
  const Color body = rgb(s.body), accent = rgb(s.accent);
  auto stabilizer = [&](float y, float span) {
    for (float side : {1.0f, -1.0f}) {
      b.pushTRS({0, y, zTail}, {0, 0, 0}, {side, 1, 1});
      const float sw = std::tan(std::max(s.sweep, 10.0f) * math::kDeg2Rad);
      float half = span / 2;
      b.slab({{0, 0}, {half, -half * sw}, {half, -half * sw - stabChord * 0.6f}, {0, -stabChord}}, 0, 0.1f,
             rgb(s.wing));
      b.pop();
    }
  };
  switch (s.tail) {
    case Tail::Conventional:
      stabilizer(hull.centerY(zTail), stabSpan);
      fin(b, {0, topY - 0.1f, zTail + 0.2f}, 0, finH, stabChord * 1.2f, stabChord * 0.6f, 30, accent);
      break;
    case Tail::TTail:
      fin(b, {0, topY - 0.1f, zTail + 0.2f}, 0, finH, stabChord * 1.2f, stabChord * 0.8f, 30, body);
      b.pushTRS({0, 0, -std::tan(30 * math::kDeg2Rad) * finH}, {0, 0, 0});
      stabilizer(topY + finH - 0.15f, stabSpan * 0.9f);
      b.pop();
      break;
    case Tail::VTail:
      for (float side : {-1.0f, 1.0f})
        fin(b, {side * 0.2f, topY - 0.15f, zTail + 0.2f}, side * -38, finH * 0.95f, stabChord * 1.2f,
            stabChord * 0.6f, 35, accent);
      break;
    case Tail::TwinFin:
      stabilizer(hull.centerY(zTail), stabSpan * 1.2f);
      for (float side : {-1.0f, 1.0f})
        fin(b, {side * s.radius * 0.9f, topY - 0.15f, zTail + 0.3f}, side * -14, finH * 0.9f, stabChord * 1.3f,
            stabChord * 0.6f, 40, accent);
      break;
  }
}

void nacelle(MeshBuilder& b, const AircraftSpec& s, float x, float y, float zFront, bool prop) {
  using Sec = MeshBuilder::Section;
  const float r = 0.32f + s.radius * 0.15f;
  std::vector<Sec> secs = {{zFront - 2.4f, x, y, r * 0.5f, r * 0.5f},
                           {zFront - 1.2f, x, y, r, r},
                           {zFront, x, y, r * 0.85f, r * 0.85f}};
  b.loft(secs, 8, prop ? rgb(s.body) : rgb(s.wing), false);
  if (prop) {
    b.pushTRS({x, y, zFront}, {90, 0, 0});
    b.cone({0, 0, 0}, r * 0.6f, 0.4f, 8, rgb(s.accent));
    b.pop();
    const float blade = std::min(1.3f, y - kGroundY - 0.15f);
    b.box({x, y + blade / 2, zFront + 0.08f}, {0.12f, blade, 0.04f}, kDark);
    b.box({x, y - blade / 2, zFront + 0.08f}, {0.12f, blade, 0.04f}, kDark);
  } else {
    b.pushTRS({x, y, zFront - 2.45f}, {-90, 0, 0});
    b.cylinder({0, 0, 0}, r * 0.45f, 0.25f, 8, kDark);
    b.pop();
  }
}

void engines(MeshBuilder& b, const AircraftSpec& s) {
  const Hull hull{s};
  const float zLE = s.wingZ * s.length;
  const float wingY = s.wingY * hull.halfH(zLE) * 0.9f;
  const float sw = std::tan(s.sweep * math::kDeg2Rad);
  auto place = [&](float fraction, bool prop, float drop) {
    float x = fraction * s.span / 2;
    // Engines hang under the wing but stay well clear of the ground.
    float y = std::max(wingY + std::sin(s.dihedral * math::kDeg2Rad) * x - drop, kGroundY + 0.55f + s.radius * 0.15f + 0.32f);
    float zFront = zLE - x * sw + (prop ? 1.0f : 1.6f);
    for (float side : {-1.0f, 1.0f}) nacelle(b, s, side * x, y, zFront, prop);
  };
  switch (s.engines) {
    case Engines::TwinProp: place(0.33f, true, 0.1f); break;
    case Engines::QuadProp:
      place(0.26f, true, 0.1f);
      place(0.52f, true, 0.1f);
      break;
    case Engines::PodJets: place(0.34f, false, 0.75f); break;
    default: break;
  }
}

void gear(MeshBuilder& b, const AircraftSpec& s) {
  const Hull hull{s};
  const float L = s.length;
  const float wheelR = 0.3f;
  auto wheel = [&](float x, float z, float r) {
    b.pushTRS({x, kGroundY + r, z}, {0, 0, 90});
    b.cylinder({0, -0.1f, 0}, r, 0.2f, 8, kTyre);
    b.pop();
  };
  auto leg = [&](float x, float z, float r, float topY) {
    float bottom = kGroundY + r;
    b.box({x, (topY + bottom) / 2, z}, {0.09f, topY - bottom, 0.09f}, kMetal);
  };
  if (s.gear == Gear::Floats) {
    for (float side : {-1.0f, 1.0f}) {
      float x = side * (s.radius + 0.7f);
      b.loft({{-L * 0.3f, x, kGroundY + 0.25f, 0.12f, 0.1f},
              {-L * 0.1f, x, kGroundY + 0.3f, 0.3f, 0.3f},
              {L * 0.25f, x, kGroundY + 0.3f, 0.3f, 0.3f},
              {L * 0.4f, x, kGroundY + 0.45f, 0.12f, 0.1f}},
             6, rgb(0xe8e8e8), false);
      for (float z : {-L * 0.05f, L * 0.2f})
        b.box({x * 0.6f, (kGroundY + 0.6f - hull.halfH(z)) / 2, z}, {side * x * 0.8f, 0.06f, 0.06f}, kMetal);
      for (float z : {-L * 0.05f, L * 0.2f}) leg(x, z, 0.55f, -hull.halfH(z) * 0.6f);
    }
    return;
  }
  const float zLE = s.wingZ * L;
  const float mainZ = s.gear == Gear::Taildragger ? zLE + 0.2f : zLE - s.rootChord * 0.55f;
  const float mainX = s.radius + 0.45f + s.span * 0.03f;
  for (float side : {-1.0f, 1.0f}) {
    wheel(side * mainX, mainZ, wheelR);
    leg(side * mainX, mainZ, wheelR, -hull.halfH(mainZ) * 0.5f);
    b.box({side * mainX * 0.5f, -hull.halfH(mainZ) * 0.7f, mainZ}, {mainX, 0.08f, 0.12f}, kMetal);
  }
  if (s.gear == Gear::Tricycle) {
    float z = L * 0.34f;
    wheel(0, z, wheelR * 0.85f);
    leg(0, z, wheelR * 0.85f, -hull.halfH(z) * 0.6f);
  } else {
    float z = -L * 0.44f;
    wheel(0, z, 0.16f);
    leg(0, z, 0.16f, hull.centerY(z));
  }
}

enum class Parts { Whole, Body, Gear };

// The gear on its own lets a scene retract it: the body and the gear are two renderers.
Mesh buildAircraft(const AircraftSpec& s, Parts parts, const std::string& name) {
  MeshBuilder b;
  if (parts != Parts::Gear) {
    fuselage(b, s);
    wings(b, s);
    tail(b, s);
    engines(b, s);
  }
  if (parts != Parts::Body) gear(b, s);
  return b.build(name);
}

constexpr std::string_view kBodySuffix = "_body", kGearSuffix = "_gear";

// The spec and the parts a name asks for: "aircraft_3", "aircraft_3_body", "aircraft_3_gear".
const AircraftSpec* lookup(const std::string& name, Parts& parts) {
  std::string_view base = name;
  parts = Parts::Whole;
  if (base.ends_with(kBodySuffix)) {
    parts = Parts::Body;
    base.remove_suffix(kBodySuffix.size());
  } else if (base.ends_with(kGearSuffix)) {
    parts = Parts::Gear;
    base.remove_suffix(kGearSuffix.size());
  }
  for (const AircraftSpec& s : kAircraft)
    if (base == s.name) return &s;
  return nullptr;
}

}  // namespace

// Used by the model catalogue (world_models.cpp).
bool isAircraft(const std::string& name) {
  Parts parts;
  return lookup(name, parts) != nullptr;
}

Mesh aircraft(const std::string& name) {
  Parts parts;
  const AircraftSpec* s = lookup(name, parts);
  return s ? buildAircraft(*s, parts, name) : Mesh();
}

std::vector<std::string> aircraftNames() {
  std::vector<std::string> out;
  for (const AircraftSpec& s : kAircraft) {
    out.push_back(s.name);
    out.push_back(std::string(s.name) + std::string(kBodySuffix));
    out.push_back(std::string(s.name) + std::string(kGearSuffix));
  }
  return out;
}

}  // namespace aero::meshes
