#pragma once
// 2D physics on Box2D: rigid bodies (dynamic, kinematic, static), box and circle colliders,
// trigger areas, contact callbacks, point overlap and ray casts. The plane is the x/y plane of
// the objects' transforms (z is ignored by the simulation); a body's rotation is its z Euler
// angle. One world holds every live body of the active scene and of the objects that survive
// loads; it is stepped once per fixed step of the frame loop.
//
// Units: world units, kilograms, seconds; angles in degrees, angular velocities in degrees per
// second. A collider's shape is scaled by its object's scale.

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"

namespace aero {

class Rigidbody2D;

enum class BodyType2D {
  Dynamic = 0,    // moved by the simulation: gravity, velocity, contacts
  Kinematic = 1,  // moved only by code (velocity, movePosition, transform); never pushed
  Static = 2      // never moves in the simulation
};

// Scene data names the body type by number (0, 1, 2) or by name ("Dynamic", ...).
template <>
struct FieldTraits<BodyType2D> {
  static FieldType type() { return {FieldKind::String, {}, {}}; }
  static void read(BodyType2D& v, const Json& j, LoadContext&);
  static Json write(const BodyType2D& v);
};
const char* bodyTypeName(BodyType2D type);

enum class ForceMode2D {
  Force,   // spread over the next step (mass matters)
  Impulse  // at once (mass matters)
};

// A collider belongs to the nearest Rigidbody2D up its parents, or is static when there is
// none. A disabled collider (or one on an inactive object) is out of the world: no contacts,
// no query hits.
class Collider2D : public Behaviour {
 public:
  Vec2 offset{0, 0};  // centre in the object's local (scaled) space
  bool isTrigger = false;

  // The body this collider moves with, or nullptr when static.
  Rigidbody2D* attachedRigidbody() const;

  enum class Kind { Box, Circle };
  virtual Kind kind() const = 0;

  void awake() override;
  void onDestroy() override;
};

class BoxCollider2D : public Collider2D {
 public:
  Vec2 size{1, 1};
  Kind kind() const override { return Kind::Box; }
};

class CircleCollider2D : public Collider2D {
 public:
  float radius = 0.5f;
  Kind kind() const override { return Kind::Circle; }
};

// What a 2D collision callback receives: the other side of the contact.
struct Collision2D {
  Collider2D* collider = nullptr;    // the other collider
  Object* object = nullptr;          // the other collider's object
  Rigidbody2D* rigidbody = nullptr;  // the other collider's body, nullptr when static
  Vec2 relativeVelocity{0, 0};       // the other body's velocity minus ours, at the contact event
};

class Rigidbody2D : public Component {
 public:
  // Scene-data fields; writing them directly takes effect before the next step or query.
  BodyType2D bodyType = BodyType2D::Dynamic;
  float gravityScale = 1;
  float mass = 1;             // dynamic bodies only
  float linearDrag = 0;       // velocity *= 1 / (1 + linearDrag * dt) each step
  float angularDrag = 0.05f;  // the same on the angular velocity
  bool freezePositionX = false;
  bool freezePositionY = false;
  bool freezeRotation = false;

  void setBodyType(BodyType2D type);
  bool isKinematic() const { return bodyType == BodyType2D::Kinematic; }
  // true: kinematic; false: dynamic.
  void setKinematic(bool kinematic);
  void setGravityScale(float scale);
  void setMass(float m);
  void setConstraints(bool freezeX, bool freezeY, bool freezeRot);

  // Units per second. Frozen axes of a dynamic body read and stay 0; static bodies ignore it.
  Vec2 velocity() const;
  void setVelocity(const Vec2& v);
  // Degrees per second, counter-clockwise.
  float angularVelocity() const;
  void setAngularVelocity(float degreesPerSecond);
  void addForce(const Vec2& force, ForceMode2D mode = ForceMode2D::Force);

  // The body's pose in the world (its transform's, when not in the world).
  Vec2 position() const;
  float rotation() const;  // degrees
  // Teleports (the same as writing the transform).
  void setPosition(const Vec2& p);
  void setRotation(float degrees);
  // The body travels to `p` during the next physics step and collides on the way: a dynamic
  // body gets the velocity that reaches `p` in one fixed step (frozen axes excluded), cleared
  // again after the step; a kinematic body sweeps there the same way and pushes dynamic
  // bodies it meets. The last call before a step wins.
  void movePosition(const Vec2& p);

  bool isAwake() const;

  void awake() override;
  void onDestroy() override;

 private:
  friend class Physics2DWorld;
  void* entry_ = nullptr;  // the world's record of this body
};

// A 2D ray cast result.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Object* object = nullptr;          // the collider's object
  Rigidbody2D* rigidbody = nullptr;  // the collider's body, nullptr when static
  Vec2 point{0, 0};                  // where the ray meets the shape's surface
  Vec2 normal{0, 0};                 // unit surface normal at the point
  float distance = 0;                // from the origin, world units
  float fraction = 0;                // distance / the ray's length
  Transform* transform() const { return object ? object->transform() : nullptr; }
};

namespace Physics2D {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
// Longer rays are cut to this length.
inline constexpr float kMaxRayDistance = 1e6f;

// The collider whose shape contains `point`, on a layer in `layerMask`. When several do, the
// one whose object has the lowest z wins (the nearest to a camera looking along +z), then the
// one registered first.
Collider2D* overlapPoint(const Vec2& point, int layerMask = kDefaultRaycastLayers);
// Every such collider, in that order.
std::vector<Collider2D*> overlapPointAll(const Vec2& point, int layerMask = kDefaultRaycastLayers);

// The first collider along the ray on a layer in `layerMask`; a collider that contains the
// origin is never reported. `direction` need not be unit length; a zero or non-finite one is
// a logged error and hits nothing.
std::optional<RaycastHit2D> raycast(const Vec2& origin, const Vec2& direction,
                                    float distance = kInfinity,
                                    int layerMask = kDefaultRaycastLayers);
// Every collider along the ray, nearest first.
std::vector<RaycastHit2D> raycastAll(const Vec2& origin, const Vec2& direction,
                                     float distance = kInfinity,
                                     int layerMask = kDefaultRaycastLayers);

// Whether queries report trigger colliders (default true). Back to true on Engine::reset().
bool queriesHitTriggers();
void setQueriesHitTriggers(bool hit);

// Default (0, -9.81); back to it on Engine::reset().
Vec2 gravity();
void setGravity(const Vec2& g);

}  // namespace Physics2D

}  // namespace aero
