#pragma once
// The ground modes' vehicle: a Bullet raycast vehicle on the object's Rigidbody, its chase
// camera, and a tow hitch that joins a second body. The on-screen controls bind to the
// controller's button methods; the runner maps keys and gamepads to the same methods.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/camera_rig.h"
#include "platform/physics/physics.h"

namespace aero {

// Drives the Rigidbody on its own object (give it a realistic mass, e.g. 1000, and keep its
// origin low: it is the centre of mass). Wheels come from child objects named in `wheelNames`
// (placed where each wheel's centre rests; they move, turn and spin as visuals and must not
// carry colliders), else from `wheelOffsets` (resting wheel centres in local space), else
// four wheels tucked under the object's first BoxCollider. Wheels ahead of the wheels' mean z
// steer.
class VehicleController : public Behaviour {
 public:
  VehicleController();
  ~VehicleController() override;

  // ---- scene data ----
  float motorTorque = 1500;    // newton metres at each driven wheel at full throttle
  float brakeTorque = 3000;    // newton metres at each wheel at full brake
  float maxSpeed = 20;         // units per second, forward
  float maxReverseSpeed = 6;   // units per second, backward
  float maxSteerAngle = 30;    // degrees at full steer
  float steerSpeed = 3;        // steer units per second while the buttons are held or let go
  bool brakeReverses = true;   // holding the brake when stopped drives backward
  int driveWheels = 0;         // 0 rear, 1 front, 2 all
  std::vector<std::string> wheelNames;
  std::vector<Vec3> wheelOffsets;
  float wheelRadius = 0.4f;
  float suspensionRestLength = 0.3f;
  float suspensionStiffness = 30;     // per unit of chassis mass
  float suspensionCompression = 4.4f; // damping while compressing, per unit mass
  float suspensionRelaxation = 2.3f;  // damping while extending, per unit mass
  float frictionSlip = 2;             // tyre grip: friction coefficient
  float rollInfluence = 0.1f;         // 0 keeps the chassis from rolling in turns
  float rollingResistance = 0.08f;    // fraction of weight that slows a coasting vehicle
  int inputStyle = 0;                 // 0 touch buttons, 1 steering wheel
  Ref<Object> buttonControls;         // shown in touch-button style, when set
  Ref<Object> steeringWheelControls;  // shown in steering-wheel style, when set

  // ---- inputs, set by code each frame or through the control methods ----
  float throttle = 0;  // -1 (reverse) .. 1
  float brake = 0;     // 0 .. 1
  float steer = 0;     // -1 (left) .. 1 (right)
  void setInputs(float throttle, float brake, float steer);

  // On-screen and keyboard controls.
  void gasDown();
  void gasUp();
  void brakeDown();
  void brakeUp();
  void leftDown();
  void leftUp();
  void rightDown();
  void rightUp();
  // The steering wheel's position, -1 (full left) .. 1 (full right).
  void setSteerWheel(float value);
  // 0 touch buttons, 1 steering wheel: shows the matching controls.
  void setInputStyle(int style);
  void useButtons() { setInputStyle(0); }
  void useSteeringWheel() { setInputStyle(1); }

  // Units per second: overall, and signed along the vehicle's forward axis.
  float speed() const;
  float forwardSpeed() const;
  int wheelCount() const;
  bool wheelOnGround(int index) const;
  // Whether the Bullet vehicle exists (built before the first frame).
  bool ready() const;
  // The controller enabled most recently that is still enabled, or nullptr: what the desktop
  // keys drive, found without a search of the scene every frame.
  static VehicleController* current();

  void start() override;
  void onEnable() override;
  void onDisable() override;  // brakes and holds; driving resumes when enabled again
  void fixedUpdate() override;
  void lateUpdate() override;
  void onDestroy() override;

 private:
  struct Impl;
  void build();
  void teardown();
  void applyDrive(float dt);
  void holdStill();
  std::unique_ptr<Impl> impl_;
  enum class SteerSource { Code, Buttons, Wheel } steerSource_ = SteerSource::Code;
  bool leftHeld_ = false, rightHeld_ = false;
};

// A chase camera: sits behind and above its target, turns with the target's heading, looks
// down by `pitch` degrees. Put it on the camera object.
class VehicleCamera : public CameraRig {
 public:
  Ref<Object> target;
  float distance = 6;         // behind the target along the view
  float height = 1.5f;        // the point looked at, above the target's origin
  float pitch = 15;           // degrees looking down; the ground modes change it per level
  float rotationDamping = 3;  // how fast the view turns after the target (per second)

  void setPitch(float degrees) { pitch = degrees; }
  void setTarget(Object* o) { target = o; }

  void onEnable() override { snap_ = true; }
  void lateUpdate() override;
  // Behind the target at the present heading, looking down by `pitch`.
  void aim() override;

 private:
  float yaw_ = 0;
  bool snap_ = true;
};

// Joins the Rigidbody of this object (or its parent) to the target's at the anchor with a
// ball joint, so the towed body follows. The joint ends on detach, when either body goes, or
// when this behaviour is destroyed; disabling it lets go until it is enabled again.
class TowHitch : public Behaviour {
 public:
  Ref<Object> target;              // the towed object (its Rigidbody, or its parent's)
  Vec3 anchor{0, 0, -2};           // the hitch point, in this object's local space
  bool autoTargetAnchor = true;    // join the target where it stands at attach time
  Vec3 targetAnchor{0, 0, 0};      // otherwise, the point on the target in its local space
  bool attachOnStart = true;

  void attach();
  void attachTo(Object* towed);
  void detach();
  bool attached() const;
  // World positions of the two joined points (equal while the joint holds).
  Vec3 hitchPoint() const;
  Vec3 towedPoint() const;

  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override { detach(); }

 private:
  std::uint64_t joint_ = 0;
  bool resume_ = false;  // attached when disabled: attach again when enabled
  Ref<Rigidbody> towed_;
  Vec3 towedLocal_{0, 0, 0};  // the joined point in the towed body's frame
};

}  // namespace aero
