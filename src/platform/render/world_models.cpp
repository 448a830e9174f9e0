// The airport, its vehicles and the landscape as procedural low-poly models (sizes in mesh.h).

#include <cmath>
#include <cstdint>

#include "platform/render/models.h"
#include "platform/terrain/terrain.h"

namespace aero::meshes {
namespace {

// Materials that recur across the models; paint that belongs to one model stays local to its
// function.
const Color kGlass = rgb(0x233b55);
const Color kTyre = rgb(0x1e1e1e);
const Color kMetal = rgb(0x9aa0a6);
const Color kDark = rgb(0x2a2a2a);
const Color kWhite = rgb(0xf2f2f2);
const Color kConcrete = rgb(0xb9b4aa);

// ---- vehicles (nose along +z, wheels on y = 0) ------------------------------------------------

void wheelsAt(MeshBuilder& b, float x, const std::vector<float>& zs, float r, float width = 0.3f) {
  // Each entry of zs is one axle: a wheel at +x and its mirror at -x.
  for (float side : {-1.0f, 1.0f})
    for (float z : zs) {
      // Lifting the centre by r makes the tyre just touch y = 0. The 90 degree turn about z lays
      // the cylinder's upright axis along x, and the pop must follow or later parts would inherit
      // the turn.
      b.pushTRS({side * x, r, z}, {0, 0, 90});
      // A cylinder grows from its base, so starting at -width / 2 centres the tyre on x: a width
      // of 0.35 runs from -0.175 to 0.175.
      b.cylinder({0, -width / 2, 0}, r, width, 8, kTyre);
      b.pop();
    }
}

// zFront and zBack are lamp centres. Callers pass the end of the bodywork plus 1 cm, so the 5 cm
// deep box is partly sunk and stands 3.5 cm proud: the car's body ends at 2.1 and it passes 2.11.
void lamps(MeshBuilder& b, float x, float y, float zFront, float zBack) {
  for (float side : {-1.0f, 1.0f}) {
    b.box({side * x, y, zFront}, {0.3f, 0.15f, 0.05f}, rgb(0xfff4c2));
    b.box({side * x, y, zBack}, {0.3f, 0.15f, 0.05f}, rgb(0xc01818));
  }
}

Mesh car() {
  MeshBuilder b;
  const Color paint = rgb(0xc62828);
  // Boxes are placed by their centre, so heights must be worked out to meet: body 0.35 to 0.95,
  // cabin 0.95 to 1.55, roof plate from 1.545, just inside the glass so no slit shows.
  b.box({0, 0.65f, 0}, {1.8f, 0.6f, 4.2f}, paint);
  b.taperedBox({0, 1.25f, -0.2f}, {1.6f, 0.6f, 2.3f}, {0.9f, 0.75f}, {0, 0, -0.1f}, kGlass);
  b.box({0, 1.57f, -0.28f}, {1.4f, 0.05f, 1.7f}, paint);
  wheelsAt(b, 0.8f, {-1.35f, 1.3f}, 0.35f, 0.25f);
  lamps(b, 0.6f, 0.7f, 2.11f, -2.11f);
  return b.build("car");
}

Mesh bus() {
  MeshBuilder b;
  const Color paint = rgb(0x1f5fb8), roof = rgb(0xf0f0f0);
  b.box({0, 1.25f, 0}, {2.6f, 1.6f, 11.0f}, paint);
  // 2 cm wider than the body, so the window band stands 1 cm proud on both sides.
  b.box({0, 2.45f, 0}, {2.62f, 0.8f, 10.6f}, kGlass);
  b.box({0, 2.95f, 0}, {2.6f, 0.2f, 11.0f}, roof);
  b.box({0, 2.2f, 5.45f}, {2.3f, 1.2f, 0.15f}, kGlass);  // windscreen
  // Only the +x side has doors. Their outer face at 1.325 clears both the body side at 1.30 and
  // the glass at 1.31, so neither shows through.
  for (float z : {-2.5f, 1.5f}) b.box({1.31f, 1.6f, z}, {0.03f, 2.2f, 1.2f}, rgb(0x14417f));  // doors
  wheelsAt(b, 1.15f, {-3.6f, 3.8f}, 0.5f, 0.35f);
  lamps(b, 1.0f, 0.9f, 5.51f, -5.51f);
  return b.build("bus");
}

Mesh fuelTruck() {
  MeshBuilder b;
  const Color cab = rgb(0xf2f2f2), stripe = rgb(0xd32f2f);
  b.box({0, 0.85f, 0}, {2.3f, 0.4f, 8.0f}, kDark);  // chassis
  b.box({0, 1.9f, 2.9f}, {2.4f, 1.9f, 2.2f}, cab);
  b.box({0, 2.35f, 4.01f}, {2.1f, 0.8f, 0.05f}, kGlass);
  // The turn about x lays the tank along z. Its 5.6 m then run from z = -4.0, the chassis end, to
  // 1.6, which leaves 0.2 m before the cab's back at 1.8.
  b.pushTRS({0, 2.15f, -1.2f}, {90, 0, 0});
  b.cylinder({0, -2.8f, 0}, 1.2f, 5.6f, 12, kMetal);
  b.pop();
  // Runs right through the tank; being 2.45 wide against a diameter of 2.4, it shows as a thin
  // band on each side at mid height.
  b.box({0, 2.15f, -1.2f}, {2.45f, 0.3f, 5.4f}, stripe);
  wheelsAt(b, 1.05f, {-3.0f, -1.8f, 2.8f}, 0.5f, 0.35f);
  lamps(b, 0.9f, 1.3f, 4.01f, -4.01f);
  return b.build("fuel_truck");
}

Mesh towTruck() {
  // An aircraft tug: low and wide, an offset cab, a tow bar forward.
  MeshBuilder b;
  const Color paint = rgb(0xf5c518);
  b.taperedBox({0, 0.75f, 0}, {2.1f, 0.8f, 3.6f}, {0.95f, 0.9f}, {0, 0, 0}, paint);
  b.box({0, 0.4f, 1.85f}, {2.0f, 0.3f, 0.15f}, kDark);  // bumper
  // Blocks 0.17 wide at a pitch of 0.34 leave gaps of equal width, and six of them span x = -0.85
  // to 0.85, symmetrical about the centre.
  for (int i = 0; i < 6; ++i)
    b.box({-0.85f + 0.34f * i, 0.4f, 1.94f}, {0.17f, 0.28f, 0.02f}, i % 2 ? kDark : paint);
  b.box({-0.45f, 1.55f, -0.7f}, {1.1f, 0.8f, 1.3f}, kGlass);
  b.box({-0.45f, 2.0f, -0.7f}, {1.2f, 0.1f, 1.4f}, paint);
  b.box({0, 0.45f, 2.6f}, {0.12f, 0.12f, 1.6f}, kMetal);  // tow bar
  b.cylinder({0, 2.05f, -0.7f}, 0.1f, 0.12f, 8, rgb(0xff8f00));  // beacon
  wheelsAt(b, 0.95f, {-1.1f, 1.1f}, 0.4f, 0.35f);
  return b.build("tow_truck");
}

// ---- buildings (door or front towards +z) -------------------------------------------------------

Mesh hangar() {
  MeshBuilder b;
  // W runs along x and D along z; t is the wall thickness. The door, trim beam and sign use fixed
  // numbers that fit these values, so a new W, D or wallH means reworking them too.
  const float W = 40, D = 30, wallH = 10, roofRise = 6, t = 0.5f;
  const Color wall = rgb(0xa9b3bc), roof = rgb(0x6f7d8a), trim = rgb(0x2f4f6f);
  b.box({0, 0.05f, 0}, {W, 0.1f, D}, kConcrete);
  b.box({0, wallH / 2, -D / 2}, {W, wallH, t}, wall);  // back
  for (float side : {-1.0f, 1.0f}) b.box({side * (W / 2), wallH / 2, 0}, {t, wallH, D}, wall);
  // Front: a door opening 32 m wide and 9 m high.
  for (float side : {-1.0f, 1.0f}) b.box({side * 18, wallH / 2, D / 2}, {4, wallH, t}, wall);
  b.box({0, 9.5f, D / 2}, {32, 1, t}, trim);
  // Arched roof from boxes along the arch, and the gable ends filled.
  const int n = 10;
  std::vector<Vec2> arch;
  for (int i = 0; i <= n; ++i) {
    // The angle goes from 0 to pi while x goes from -W / 2 to W / 2, giving n + 1 points from left
    // to right: i = 0 is (-20, 10), i = 5 the ridge at (0, 16), i = 10 is (20, 10).
    float a = math::kPi * static_cast<float>(i) / n;
    arch.push_back({-std::cos(a) * W / 2, wallH + std::sin(a) * roofRise});
  }
  for (int i = 0; i < n; ++i) {
    Vec2 p0 = arch[i], p1 = arch[i + 1], mid = (p0 + p1) * 0.5f;
    float len = glm::length(p1 - p0);
    // As the points run left to right, p1.x is greater than p0.x and the angle stays between -90
    // and 90 degrees, so no roof panel turns upside down.
    float ang = std::atan2(p1.y - p0.y, p1.x - p0.x) * math::kRad2Deg;
    b.pushTRS({mid.x, mid.y, 0}, {0, 0, ang});
    // The extra 0.3 in length makes neighbouring panels overlap and closes the wedge between them
    // at each bend; the extra metre in depth gives a 0.5 m overhang at both ends.
    b.box({0, 0, 0}, {len + 0.3f, 0.3f, D + 1}, roof);
    b.pop();
  }
  for (float z : {-D / 2, D / 2}) {
    std::vector<Vec2> gable;
    for (Vec2 p : arch) gable.push_back({p.x, p.y - wallH});  // outline in (x, z); the turn makes z the height
    b.pushTRS({0, wallH, z}, {-90, 0, 0});
    b.slab(gable, 0, t, z > 0 ? trim : wall);
    b.pop();
  }
  // Its back lies on the front wall's face at z = 15.25, and its own face at 15.45 stays under the
  // roof edge at 15.5.
  b.box({0, 12.5f, D / 2 + 0.35f}, {14, 2, 0.2f}, kWhite);  // sign board
  return b.build("hangar");
}

Mesh terminal() {
  MeshBuilder b;
  const float W = 80, D = 24, H = 10;
  const Color wall = rgb(0xd9d4c7), roof = rgb(0x7b8793);
  b.box({0, H / 2, 0}, {W, H, D}, wall);
  // The glass stands from the wall face at z = 12.0 to 12.2; the mullions reach 12.35, so they
  // stay visible in front of it.
  b.box({0, 5.5f, D / 2 + 0.1f}, {W - 6, 6, 0.2f}, kGlass);  // curtain wall
  for (int i = 0; i <= 12; ++i)
    b.box({-W / 2 + 3 + (W - 6) * i / 12.0f, 5.5f, D / 2 + 0.25f}, {0.3f, 6, 0.2f}, kMetal);  // mullions
  // Shifted 1 m forward, so the roof overhangs the front by 3 m and the back by 1 m.
  b.box({0, H + 0.4f, 1}, {W + 2, 0.8f, D + 4}, roof);
  b.box({0, 3.5f, D / 2 + 3}, {18, 0.4f, 6}, roof);  // entrance canopy
  for (float x : {-8.5f, 8.5f}) b.box({x, 1.75f, D / 2 + 5.5f}, {0.3f, 3.5f, 0.3f}, kMetal);
  b.box({0, H + 2, D / 2}, {22, 2.4f, 0.4f}, rgb(0x1f5fb8));  // name board
  // A jet bridge reaching out from the back.
  b.box({-20, 5, -D / 2 - 9}, {3, 3, 18}, kMetal);
  b.box({-20, 2, -D / 2 - 17}, {0.6f, 4, 0.6f}, kDark);
  return b.build("terminal");
}

Mesh controlTower() {
  MeshBuilder b;
  b.box({0, 3, 0}, {12, 6, 9}, rgb(0xd9d4c7));
  // Cylinders are placed by their base, so each level starts where the last one ends: 6 + 20 = 26,
  // 26 + 1 = 27, 27 + 4.2 = 31.2, 31.2 + 0.6 = 31.8. Changing one height moves every number above
  // it.
  b.cylinder({0, 6, 0}, 2.4f, 20, 12, kConcrete);
  b.cylinder({0, 26, 0}, 4.2f, 1, 8, rgb(0xd9d4c7));  // gallery floor
  b.cylinder({0, 27, 0}, 3.6f, 4.2f, 8, kGlass, true, 4.4f);  // the cab, wider at the top
  b.cylinder({0, 31.2f, 0}, 4.8f, 0.6f, 8, rgb(0x7b8793));    // roof
  b.cylinder({1.5f, 31.8f, 0}, 0.1f, 4, 6, kMetal);             // antenna
  b.sphere({1.5f, 35.9f, 0}, 0.25f, 4, 6, rgb(0xe53935));
  b.box({-1.5f, 32.4f, 0}, {0.4f, 1.2f, 2.4f}, kMetal);         // radar
  return b.build("control_tower");
}

// ---- runway (40 x 800 m along z, markings 3 cm proud of the asphalt) ---------------------------

void flat(MeshBuilder& b, float x0, float z0, float x1, float z1, float y, const Color& c) {
  // The corner order expects x0 < x1 and z0 < z1; reversing just one pair would turn the face
  // over. Texture coordinates come from the position, one tile per 40 m, so neighbouring strips
  // join without a jump and x = -20 to 20 covers 0 to 1.
  b.quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, c, {x0 / 40 + 0.5f, z0 / 40}, {x1 / 40 + 0.5f, z1 / 40});
}

// Seven-segment digit, `up` along +z when upright; (cx, cz) its centre, 9 x 18 m.
void digit(MeshBuilder& b, int d, float cx, float cz, bool upright, float y) {
  // Indexed by the digit, so d must be 0 to 9. Bit i switches on segs[i], which ties the bit order
  // to the order of the rectangles below.
  static const std::uint8_t kSegments[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const float w = 9, h = 18, s = 1.6f;
  struct Seg {
    float x0, z0, x1, z1;  // in digit space: x right, z up, from the lower-left corner
  };
  const Seg segs[7] = {
      {0, h - s, w, h},            {w - s, h / 2, w, h},     {w - s, 0, w, h / 2}, {0, 0, w, s},
      {0, 0, s, h / 2},            {0, h / 2, s, h},         {0, h / 2 - s / 2, w, h / 2 + s / 2},
  };
  for (int i = 0; i < 7; ++i) {
    if (!(kSegments[d] >> i & 1)) continue;
    Seg g = segs[i];
    // Moves the origin from the lower-left corner to the digit's centre, so that the half turn
    // below is a plain change of sign.
    float x0 = g.x0 - w / 2, x1 = g.x1 - w / 2, z0 = g.z0 - h / 2, z1 = g.z1 - h / 2;
    if (!upright) {
      // Swapping before negating keeps the smaller value first: x from -4.5 to -2.9 becomes 2.9 to
      // 4.5.
      std::swap(x0, x1);
      std::swap(z0, z1);
      x0 = -x0, x1 = -x1, z0 = -z0, z1 = -z1;
    }
    flat(b, cx + x0, cz + z0, cx + x1, cz + z1, y, kWhite);
  }
}

Mesh runway() {
  MeshBuilder b;
  const float half = 400, hw = 20, mark = 0.03f;
  // Sixteen slabs of 50 m make up the 800 m; the alternating shades break up the surface.
  for (int i = 0; i < 16; ++i) {
    float z0 = -half + i * 50.0f;
    flat(b, -hw, z0, hw, z0 + 50, 0, i % 2 ? rgb(0x3b3e42) : rgb(0x404348));
  }
  for (float side : {-1.0f, 1.0f}) {
    float x = side * 19.05f;
    flat(b, x - 0.45f, -half + 2, x + 0.45f, half - 2, mark, kWhite);  // edge lines
  }
  // The values are whole numbers that a float holds exactly, so adding 50 does not drift. The
  // dashes keep clear of the numbers, which end 63 m from each runway end.
  for (float z = -325; z + 30 <= 325; z += 50) flat(b, -0.45f, z, 0.45f, z + 30, mark, kWhite);  // centreline
  for (int end = 0; end < 2; ++end) {
    float dir = end ? -1.0f : 1.0f;     // +1: the threshold at -z, landing towards +z
    float edge = -dir * half;
    // Turns distances from this runway end into z. For the far end the result comes out in falling
    // order, span(6, 36) being 394 and 364, which is why the callers sort with min and max before
    // calling flat.
    auto span = [&](float a, float b2) { return std::pair{edge + dir * a, edge + dir * b2}; };
    for (int k = 0; k < 6; ++k)
      for (float side : {-1.0f, 1.0f}) {
        // The outermost bar is centred at 2.5 + 5 * 2.8 = 16.5 and ends at 17.4, inside the edge
        // line that starts at 18.6.
        float x = side * (2.5f + k * 2.8f);
        auto [z0, z1] = span(6, 36);
        flat(b, x - 0.9f, std::min(z0, z1), x + 0.9f, std::max(z0, z1), mark, kWhite);  // piano keys
      }
    // "36" at the south end, "18" at the north end.
    auto [nz0, nz1] = span(45, 63);
    float cz = (nz0 + nz1) / 2;
    int tens = end ? 1 : 3, ones = end ? 8 : 6;
    // At the north end both the side and the digit are turned round, so the pair reads in the
    // right order for traffic coming the other way. Centres 12 m apart leave 3 m between the
    // digits.
    digit(b, tens, -dir * 6, cz, !end, mark);
    digit(b, ones, dir * 6, cz, !end, mark);
    for (float at : {100.0f, 150.0f, 200.0f})
      for (float side : {-1.0f, 1.0f}) {
        auto [z0, z1] = span(at, at + 22);
        float x = side * 8;
        flat(b, x - 1.5f, std::min(z0, z1), x + 1.5f, std::max(z0, z1), mark, kWhite);  // touchdown zone
      }
    auto [a0, a1] = span(300, 345);
    for (float side : {-1.0f, 1.0f})
      flat(b, side * 6.5f - 2.5f, std::min(a0, a1), side * 6.5f + 2.5f, std::max(a0, a1), mark, kWhite);  // aiming point
  }
  return b.build("runway");
}

// ---- landscape (the ground itself is the terrain module's) -------------------------------------

Mesh water() {
  MeshBuilder b;
  const int n = 40;
  const float size = 2000, cell = size / n;
  // Stored row by row, i along z and j along x, (n + 1) squared vertices. Neighbouring cells share
  // them, so the tint varies from point to point without seams at the cell borders.
  std::vector<std::uint32_t> grid;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; j <= n; ++j) {
      float shade = latticeHash(i * 3 + 1, j * 5 + 2) * 0.06f;
      Color c = rgb(0x2f6fa3);
      c.r += shade, c.g += shade, c.b += shade;
      grid.push_back(b.vertex({-size / 2 + j * cell, 0, -size / 2 + i * cell}, {0, 1, 0},
                              {static_cast<float>(j), static_cast<float>(i)}, c));
    }
  auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * (n + 1) + j]; };
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      // Both triangles follow the same turning direction as the quad in flat, which keeps the
      // water facing the same way as the runway.
      b.index(at(i, j), at(i + 1, j), at(i + 1, j + 1));
      b.index(at(i, j), at(i + 1, j + 1), at(i, j + 1));
    }
  return b.build("water");
}

Mesh tree() {
  MeshBuilder b;
  b.cylinder({0, 0, 0}, 0.25f, 2, 6, rgb(0x6d4c2f));
  // Each cone starts below the tip of the one under it (4.5, then 5.8), so the foliage has no
  // gaps.
  b.cone({0, 1.5f, 0}, 1.8f, 3.0f, 7, rgb(0x2e7d32));
  b.cone({0, 3.2f, 0}, 1.4f, 2.6f, 7, rgb(0x388e3c));
  b.cone({0, 4.8f, 0}, 0.9f, 2.0f, 7, rgb(0x43a047));
  return b.build("tree");
}

Mesh gate() {
  // An air-race gate: striped pylons 16 m apart and a banner across the top.
  MeshBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    for (int k = 0; k < 6; ++k)
      b.box({side * 8, 1 + k * 2.0f, 0}, {1.2f, 2, 1.2f}, k % 2 ? kWhite : rgb(0xe53935));
    b.cone({side * 8, 12, 0}, 0.8f, 1.2f, 8, rgb(0xe53935));
  }
  // 17.2 m is the 16 m spacing plus one pylon width, so the banner ends flush with the outer
  // faces. The blue panels stand slightly proud of it on both sides.
  b.box({0, 11.5f, 0}, {17.2f, 2, 0.4f}, rgb(0xffca28));
  b.box({0, 11.5f, 0.21f}, {12, 1.2f, 0.05f}, rgb(0x1565c0));
  b.box({0, 11.5f, -0.21f}, {12, 1.2f, 0.05f}, rgb(0x1565c0));
  return b.build("gate");
}

Mesh marker() {
  // A landing or goal marker: a pad with a ring on the ground and a pointer floating above.
  MeshBuilder b;
  b.cylinder({0, 0, 0}, 2.0f, 0.05f, 12, rgb(0xffca28));
  // Smaller discs stacked on larger ones leave the ring visible; each starts at the top of the one
  // below, so no two faces share a height.
  b.cylinder({0, 0.05f, 0}, 1.3f, 0.02f, 12, rgb(0x2a2a2a));
  b.cylinder({0, 0.07f, 0}, 1.0f, 0.02f, 12, rgb(0xffca28));
  // The half turn makes the cone point down, its tip 3 m above the ground.
  b.pushTRS({0, 4.2f, 0}, {180, 0, 0});
  b.cone({0, 0, 0}, 0.6f, 1.2f, 8, rgb(0xe53935));
  b.pop();
  return b.build("marker");
}

struct Entry {
  const char* name;
  Mesh (*make)();
};
// A new world model needs only a row here. Functions must take no arguments to fit the pointer, so
// terrain is wrapped in a lambda without captures. A name also used by an aircraft would never be
// reached, as model asks for aircraft first.
const Entry kWorldModels[] = {
    {"tow_truck", towTruck}, {"car", car},           {"bus", bus},         {"fuel_truck", fuelTruck},
    {"hangar", hangar},      {"terminal", terminal}, {"control_tower", controlTower},
    {"runway", runway},      {"water", water},       {"terrain", [] { return terrain(TerrainField::standard()); }}, {"tree", tree},
    {"gate", gate},          {"marker", marker},
};

}  // namespace

const std::vector<std::string>& modelNames() {
  // Built on the first call and kept for the program's life, so the returned reference stays
  // valid. Aircraft come first, then the table in its own order.
  static const std::vector<std::string> names = [] {
    std::vector<std::string> out = aircraftNames();
    for (const Entry& e : kWorldModels) out.push_back(e.name);
    return out;
  }();
  return names;
}

// World models are generated anew on every call, so callers that need one often should keep the
// result. An unknown name gives a default-constructed mesh, not an error.
Mesh model(const std::string& name) {
  if (isAircraft(name)) return aircraft(name);
  for (const Entry& e : kWorldModels)
    if (name == e.name) return e.make();
  return Mesh();
}

}  // namespace aero::meshes
