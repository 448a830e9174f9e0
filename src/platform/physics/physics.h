#pragma once
// 3D physics on Bullet: rigid bodies, box/sphere/capsule colliders, trigger volumes, contact
// callbacks and ray casts. One world holds every live body of the active scene (and of the
// objects that survive loads); it is stepped once per fixed step of the frame loop.
//
// Units: metres, kilograms, seconds; angles in degrees except angular velocities (radians
// per second). The body frame of a Rigidbody is its object's world position and rotation;
// the centre of mass sits at the object's origin.

#include <cstdint>
#include <limits>
#include <vector>

#include "platform/core/object.h"

namespace aero {

class Rigidbody;

// How addForce/addTorque values are applied.
enum class ForceMode {
  Force,          // newtons, spread over the next step (mass matters)
  Acceleration,   // metres per second squared over the next step (mass ignored)
  Impulse,        // newton seconds, at once (mass matters)
  VelocityChange  // metres per second, at once (mass ignored)
};

// A collider's shape belongs to the nearest Rigidbody up its parents, or is static when there
// is none. Disabled colliders (or colliders on inactive objects) are out of the world.
class Collider : public Behaviour {
 public:
  Vec3 center{0, 0, 0};  // in the object's local (scaled) space
  bool isTrigger = false;

  void setTrigger(bool trigger) { isTrigger = trigger; }
  // The body this collider moves with, or nullptr when static.
  Rigidbody* attachedRigidbody() const;

  enum class Kind { Box, Sphere, Capsule, Terrain };
  virtual Kind kind() const = 0;

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  void* entry_ = nullptr;  // the world's record of this collider; never touched in destructors
};

class BoxCollider : public Collider {
 public:
  Vec3 size{1, 1, 1};
  Kind kind() const override { return Kind::Box; }
};

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;
  Kind kind() const override { return Kind::Sphere; }
};

class CapsuleCollider : public Collider {
 public:
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis of the capsule: 0 x, 1 y, 2 z
  Kind kind() const override { return Kind::Capsule; }
};

// The ground of the Terrain on its object (the standard field when the object has none): a
// Bullet height field of the same grid and heights, centred on its object (which it does not
// scale or turn). Static only: under a Rigidbody it takes no part and logs an error.
class TerrainCollider : public Collider {
 public:
  Kind kind() const override { return Kind::Terrain; }
};

// What a collision callback receives: the other side of the contact.
struct Collision {
  Collider* collider = nullptr;    // the other collider
  Object* object = nullptr;        // the object owning the other collider
  Rigidbody* rigidbody = nullptr;  // the other collider's body, nullptr when static
  Vec3 relativeVelocity{0, 0, 0};  // the other side's velocity relative to ours, before the step
  Vec3 point{0, 0, 0};             // world contact point (the deepest one)
  Vec3 normal{0, 0, 0};            // unit, pointing from the other collider towards ours
};

class Rigidbody : public Component {
 public:
  // Scene-data fields; writing them directly takes effect before the next step.
  float mass = 1;
  float drag = 0;             // linear: velocity *= 1 / (1 + drag * dt) each step
  float angularDrag = 0.05f;  // the same on angular velocity
  bool useGravity = true;
  bool isKinematic = false;   // moved only by its transform / movePosition, pushes others
  bool freezePositionX = false, freezePositionY = false, freezePositionZ = false;
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;

  // Metres per second, world space. Ignored on kinematic bodies.
  Vec3 velocity() const;
  void setVelocity(const Vec3& v);
  // Radians per second, world space.
  Vec3 angularVelocity() const;
  void setAngularVelocity(const Vec3& w);
  // Velocity of a world point moving with the body.
  Vec3 pointVelocity(const Vec3& worldPoint) const;

  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // `force` in the body's own axes.
  void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void addForceAtPosition(const Vec3& force, const Vec3& worldPoint,
                          ForceMode mode = ForceMode::Force);
  void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // The body's pose in the world (its transform's, when not simulated).
  Vec3 position() const;
  Quat rotation() const;
  // Teleports (same as writing the transform).
  void setPosition(const Vec3& p);
  void setRotation(const Quat& q);
  // Moves to the target during the next step: a kinematic body sweeps there with the
  // matching velocity (it pushes what it meets); a dynamic one is placed there.
  void movePosition(const Vec3& p);
  void moveRotation(const Quat& q);

  void setUseGravity(bool on);
  void setKinematic(bool on);
  void setMass(float m);
  void setDrag(float d) { drag = d; }
  void setAngularDrag(float d) { angularDrag = d; }

  // Constraints as a set: bit 0..2 position x/y/z, bit 3..5 rotation x/y/z.
  enum : int {
    kFreezePositionX = 1, kFreezePositionY = 2, kFreezePositionZ = 4,
    kFreezeRotationX = 8, kFreezeRotationY = 16, kFreezeRotationZ = 32,
    kFreezePosition = 7, kFreezeRotation = 56, kFreezeAll = 63
  };
  int constraints() const;
  void setConstraints(int flags);
  void freezeAll() { setConstraints(kFreezeAll); }
  void freezeRotation() { setConstraints(kFreezeRotation); }
  void clearConstraints() { setConstraints(0); }

  bool isSleeping() const;
  void sleep();
  void wakeUp();

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  void* entry_ = nullptr;  // the world's record of this body; never touched in destructors
};

// A ray cast result.
struct RaycastHit {
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};
  float distance = 0;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, nullptr when static
  Object* object = nullptr;        // the collider's object
  Transform* transform() const { return object ? object->transform() : nullptr; }
};

namespace Physics {

inline constexpr int kIgnoreRaycastLayer = 2;
inline constexpr int kAllLayers = ~0;
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// The first collider along the ray (triggers included) on a layer in `layerMask`. A collider
// containing the origin is not reported. `direction` need not be unit length.
bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance, RaycastHit& hit,
             int layerMask = kDefaultRaycastLayers);
inline bool raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit) {
  return raycast(origin, direction, kInfinity, hit);
}
// Every collider along the ray, nearest first.
std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                   float maxDistance = kInfinity,
                                   int layerMask = kDefaultRaycastLayers);

Vec3 gravity();
void setGravity(const Vec3& g);

}  // namespace Physics

}  // namespace aero
