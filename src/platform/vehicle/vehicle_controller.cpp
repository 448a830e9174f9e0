/*
 * Drives a car on Bullet's raycast vehicle. The input methods only store values; fixedUpdate turns
 * them into engine force, brake and steering per wheel through applyDrive, and lateUpdate then
 * poses the wheel visuals from Bullet's wheel state. build makes the Bullet objects and teardown
 * releases them, with ready() guarding the code that needs them. All of that state sits in Impl,
 * where wheel i of the wheels vector describes Bullet's wheel i. A separate list of enabled
 * controllers lets current() find the one enabled last.
 */
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/physics/bullet_math.h"
#include "platform/physics/world.h"
#include "platform/vehicle/vehicle.h"

namespace aero {

using namespace physics_detail;

namespace {

// Sizes the suspension force cap and the rolling resistance; the world's own gravity setting is
// not read here.
constexpr float kGravity = 9.81f;

// Wheel rays hit solid colliders only, never the vehicle's own.
class WheelRays : public btVehicleRaycaster {
 public:
  // Borrows both arguments, so this object has to go before the world or the chassis body does.
  WheelRays(PhysicsWorld& world, const btRigidBody* chassis) : world_(world), chassis_(chassis) {}
  // A miss leaves result untouched. On a hit Bullet derives the suspension length from the
  // fraction: with rest length 0.3, radius 0.3 and fraction 0.8 the ray covers 0.48 of 0.6, which
  // leaves 0.18 of suspension.
  void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
    btVector3 point, normal;
    btScalar fraction;
    if (!world_.castSolidRay(from, to, chassis_, point, normal, fraction)) return nullptr;
    result.m_hitPointInWorld = point;
    result.m_hitNormalInWorld = normal;
    result.m_distFraction = fraction;
    return this;  // Bullet only tests for a hit
  }

 private:
  PhysicsWorld& world_;
  const btRigidBody* chassis_;
};

// Our side of one Bullet wheel, matched to it by index. visual stays null for wheels built from
// offsets or from the box, and lateUpdate skips those.
struct Wheel {
  Ref<Object> visual;
  Quat baseRotation{1, 0, 0, 0};  // the visual's rotation in the chassis frame at build time
  // Front wheels steer; build decides this from the mount's z.
  bool front = false;
  bool driven = false;
};

}  // namespace

// Member order matters: members are destroyed in reverse, so vehicle goes before the rays object
// it points to.
struct VehicleController::Impl {
  Ref<Rigidbody> chassis;
  std::unique_ptr<WheelRays> rays;
  std::unique_ptr<btRaycastVehicle> vehicle;
  std::vector<Wheel> wheels;
};

VehicleController::VehicleController() : impl_(std::make_unique<Impl>()) {}
namespace {
// Holds raw pointers, so a controller must be erased before its memory goes; onDisable and the
// destructor both do it.
std::vector<VehicleController*>& enabledControllers() {
  static std::vector<VehicleController*> list;  // in the order they were enabled
  return list;
}
}  // namespace

// Whatever way it goes, a controller leaves the list of enabled ones.
VehicleController::~VehicleController() { std::erase(enabledControllers(), this); }

// ---- inputs ---------------------------------------------------------------------------------

void VehicleController::setInputs(float t, float b, float s) {
  // Values are stored raw, since applyDrive cleans and clamps them. The Code source makes steer
  // apply at once, without the button ramp.
  throttle = t;
  brake = b;
  steer = s;
  steerSource_ = SteerSource::Code;
}

// Pedal handlers overwrite the same fields as setInputs, so the last call wins, and they leave the
// steering source alone.
void VehicleController::gasDown() { throttle = 1; }
void VehicleController::gasUp() { throttle = 0; }
void VehicleController::brakeDown() { brake = 1; }
void VehicleController::brakeUp() { brake = 0; }
// Steering buttons record held flags instead of a steer value, so applyDrive can ramp towards the
// target and overlapping presses cancel out.
void VehicleController::leftDown() {
  leftHeld_ = true;
  steerSource_ = SteerSource::Buttons;
}
void VehicleController::leftUp() {
  leftHeld_ = false;
  steerSource_ = SteerSource::Buttons;
}
void VehicleController::rightDown() {
  rightHeld_ = true;
  steerSource_ = SteerSource::Buttons;
}
// A release selects the Buttons source too, so steer then eases back to centre, or to the side
// still held.
void VehicleController::rightUp() {
  rightHeld_ = false;
  steerSource_ = SteerSource::Buttons;
}

// A non-finite value centres the wheel, because std::clamp would let NaN through.
void VehicleController::setSteerWheel(float value) {
  steer = std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
  steerSource_ = SteerSource::Wheel;
}

// Any other style is refused before anything changes. A valid one shows one control group and
// hides the other, skipping a group that is not set. The steering source stays as it was until the
// next steering input.
void VehicleController::setInputStyle(int style) {
  if (style != 0 && style != 1) {
    logError("VehicleController on " + object()->path() + ": input style " + std::to_string(style) +
             " is not 0 (buttons) or 1 (steering wheel)");
    return;
  }
  inputStyle = style;
  if (Object* o = buttonControls.get()) o->setActive(style == 0);
  if (Object* o = steeringWheelControls.get()) o->setActive(style == 1);
}

// ---- state ----------------------------------------------------------------------------------

bool VehicleController::ready() const { return impl_->vehicle && impl_->chassis; }

// Full speed in any direction, including sideways slip and falling; 0 without a chassis.
float VehicleController::speed() const {
  Rigidbody* rb = impl_->chassis.get();
  return rb ? glm::length(rb->velocity()) : 0;
}

// Signed speed along the body's own z axis, negative in reverse. Facing +z with velocity (3, 0, 4)
// this gives 4, while speed() gives 5.
float VehicleController::forwardSpeed() const {
  Rigidbody* rb = impl_->chassis.get();
  return rb ? glm::dot(rb->velocity(), rb->rotation() * Vec3(0, 0, 1)) : 0;
}

int VehicleController::wheelCount() const {
  return ready() ? impl_->vehicle->getNumWheels() : 0;
}

// The index is checked here because Bullet only asserts on a bad one.
bool VehicleController::wheelOnGround(int index) const {
  return ready() && index >= 0 && index < impl_->vehicle->getNumWheels() &&
         impl_->vehicle->getWheelInfo(index).m_raycastInfo.m_isInContact;
}

// ---- building -------------------------------------------------------------------------------

void VehicleController::start() { build(); }

// Starts from teardown, so it can be called again to apply changed wheel or suspension settings.
// Every early return below therefore leaves no vehicle, and ready() false.
void VehicleController::build() {
  teardown();
  Rigidbody* rb = getComponent<Rigidbody>();
  if (!rb) {
    logErrorOnce("VehicleController on " + object()->path() + " needs a Rigidbody on the same object");
    return;
  }
  PhysicsWorld& world = PhysicsWorld::get();
  world.sync();
  btRigidBody* chassis = world.bulletBody(*rb);
  if (!chassis) return;

  // Mount points in the body frame (the object's position and rotation, unscaled).
  Transform* t = transform();
  // Undoes the object's rotation, so that world offsets to the wheel children become body-frame
  // ones.
  Quat inv = glm::inverse(t->rotation());
  std::vector<Vec3> mounts;
  std::vector<Wheel> wheels;
  // Wheel sources in order of preference: named children, explicit offsets, then the corners of a
  // box. Names that all fail to resolve do not fall through to the offsets; mounts stays empty and
  // nothing is built.
  if (!wheelNames.empty()) {
    for (const std::string& name : wheelNames) {
      Object* w = object()->findChild(name);
      if (!w) {
        logErrorOnce("VehicleController on " + object()->path() + ": no wheel child \"" + name + "\"");
        // Skipping before either push keeps mounts and wheels the same length.
        continue;
      }
      // The child sits where the wheel's centre rests; the suspension mounts above it.
      mounts.push_back(inv * (w->transform()->position() - t->position()) +
                       Vec3(0, suspensionRestLength, 0));
      Wheel wheel;
      wheel.visual = w;
      wheel.baseRotation = inv * w->transform()->rotation();
      wheels.push_back(wheel);
    }
  } else if (!wheelOffsets.empty()) {
    for (const Vec3& p : wheelOffsets) {
      // The rest length is added after scaling, so object scale moves the wheel but does not
      // stretch its suspension.
      mounts.push_back(t->lossyScale() * p + Vec3(0, suspensionRestLength, 0));
      wheels.emplace_back();
    }
  } else {
    // Without a collider a 2 x 1 x 4 box standing on the origin is assumed. With wheel radius 0.4
    // that gives x = 1 - 0.2 = 0.8 and z = 2 - 0.4 = 1.6 before scaling; the 0.1 floor keeps left
    // and right, front and rear apart on tiny boxes.
    BoxCollider* box = getComponent<BoxCollider>();
    Vec3 half = box ? box->size * 0.5f : Vec3(1, 0.5f, 2);
    Vec3 centre = box ? box->center : Vec3(0, 0.5f, 0);
    float x = std::max(half.x - wheelRadius * 0.5f, 0.1f);
    float z = std::max(half.z - wheelRadius, 0.1f);
    float y = centre.y - half.y + suspensionRestLength;  // resting wheel centres at the box's floor
    for (Vec3 p : {Vec3(-x, y, z), Vec3(x, y, z), Vec3(-x, y, -z), Vec3(x, y, -z)}) {
      mounts.push_back(t->lossyScale() * p);
      wheels.emplace_back();
    }
  }
  if (mounts.empty()) return;
  // The average z splits front from rear. Mounts at z 2, -1 and -1 average 0, so only the first is
  // front; if all share one z, none is front and none steers.
  float meanZ = 0;
  for (const Vec3& m : mounts) meanZ += m.z / mounts.size();

  // Bullet keeps a plain pointer to the ray caster without owning it, so Impl holds it for as long
  // as the vehicle lives.
  impl_->rays = std::make_unique<WheelRays>(world, chassis);
  btRaycastVehicle::btVehicleTuning tuning;
  impl_->vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis, impl_->rays.get());
  impl_->vehicle->setCoordinateSystem(0, 1, 2);  // x right, y up, z forward
  float mass = std::max(rb->mass, 1e-3f);
  for (std::size_t i = 0; i < mounts.size(); ++i) {
    Wheel& wheel = wheels[i];
    wheel.front = mounts[i].z > meanZ + 1e-4f;
    // driveWheels 2 drives all wheels, 1 the front ones, and any other value the rear ones.
    wheel.driven = driveWheels == 2 || (driveWheels == 1) == wheel.front;
    // info refers into Bullet's wheel array, which the next addWheel may move, so it must not be
    // kept past this iteration.
    btWheelInfo& info = impl_->vehicle->addWheel(toBt(mounts[i]), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                 suspensionRestLength, wheelRadius, tuning, wheel.front);
    info.m_suspensionStiffness = suspensionStiffness;
    info.m_wheelsDampingCompression = suspensionCompression;
    info.m_wheelsDampingRelaxation = suspensionRelaxation;
    info.m_frictionSlip = frictionSlip;
    info.m_rollInfluence = rollInfluence;
    // Any one wheel may carry the whole vehicle a few times over; Bullet's default is fixed.
    info.m_maxSuspensionForce = mass * kGravity * 4;
    // Bullet takes this one in centimetres: a rest length of 0.3 becomes 30.
    info.m_maxSuspensionTravelCm = suspensionRestLength * 100;
  }
  impl_->wheels = std::move(wheels);
  // Set before holdStill below, which does nothing until ready() is true.
  impl_->chassis = rb;
  world.setKeepAwake(*rb, true);
  world.addAction(*rb, impl_->vehicle.get());
  if (!isActiveAndEnabled()) holdStill();
}

// Works from any state, including nothing built. The action leaves the world before the vehicle is
// freed, so the world is not left stepping a dead pointer, and the vehicle goes before its ray
// caster.
void VehicleController::teardown() {
  if (impl_->vehicle) PhysicsWorld::get().removeAction(impl_->vehicle.get());
  if (Rigidbody* rb = impl_->chassis.get()) PhysicsWorld::get().setKeepAwake(*rb, false);
  impl_->vehicle.reset();
  impl_->rays.reset();
  impl_->wheels.clear();
  impl_->chassis = nullptr;
}

void VehicleController::onDestroy() { teardown(); }

// ---- driving --------------------------------------------------------------------------------

VehicleController* VehicleController::current() {
  // The most recently enabled controller, or null. When it is disabled, the one enabled before it
  // takes over again.
  auto& list = enabledControllers();
  return list.empty() ? nullptr : list.back();
}

void VehicleController::onEnable() { enabledControllers().push_back(this); }

void VehicleController::onDisable() {
  std::erase(enabledControllers(), this);
  holdStill();
}

// The vehicle remains a world action while the controller is disabled and Bullet keeps the last
// values set, so the engine force is cleared and the full brake applied.
void VehicleController::holdStill() {
  if (!ready()) return;
  btRaycastVehicle& v = *impl_->vehicle;
  // Torque over radius is a force, and times the step an impulse: 1500 / 0.3 * 0.02 = 100.
  float hold = brakeTorque / std::max(wheelRadius, 0.01f) * Engine::kFixedStep;
  for (int i = 0; i < v.getNumWheels(); ++i) {
    v.applyEngineForce(0, i);
    v.setBrake(hold, i);
  }
}

void VehicleController::fixedUpdate() {
  if (impl_->vehicle && !impl_->chassis) teardown();  // the body went away
  if (!ready()) return;
  applyDrive(Time::deltaTime());
}

// Resolves the inputs in a fixed order: steering ramp, cleaning, brake as reverse, braking against
// the motion, speed limits. Each stage relies on the t and b left by the one before.
void VehicleController::applyDrive(float dt) {
  if (steerSource_ == SteerSource::Buttons) {
    float target = (rightHeld_ ? 1.0f : 0.0f) - (leftHeld_ ? 1.0f : 0.0f);
    steer = math::moveTowards(steer, target, steerSpeed * dt);
  }
  // Infinite values become 0 too, not the nearest limit.
  auto clean = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
  float t = clean(throttle, -1, 1);
  float b = clean(brake, 0, 1);
  float s = clean(steer, -1, 1);
  float fwd = forwardSpeed();
  // With brake 1 and no throttle, a car at 5 still brakes; below 0.5 the brake turns into t = -1
  // and the car backs up.
  if (brakeReverses && b > 0 && t <= 0 && fwd < 0.5f) {
    t = -b;
    b = 0;
  }
  // Throttle against the motion brakes first.
  if (t * fwd < 0 && std::abs(fwd) > 0.5f) {
    b = std::max(b, std::abs(t));
    t = 0;
  }
  float radius = std::max(wheelRadius, 0.01f);
  float drive = t * motorTorque / radius;
  // The limits cut the drive force, not the speed itself, so a slope can still carry the car past
  // them.
  if ((t > 0 && fwd >= maxSpeed) || (t < 0 && -fwd >= maxReverseSpeed)) drive = 0;
  btRaycastVehicle& v = *impl_->vehicle;
  int n = v.getNumWheels();
  float mass = std::max(impl_->chassis->mass, 1e-3f);
  // Bullet's brake is the largest impulse per step that a wheel may use to stop rolling.
  float brakeImpulse = b * brakeTorque / radius * dt;
  // Coasting drag, shared by the wheels: 0.015 * 1200 * 9.81 / 4 * 0.02 is about 0.88 per wheel.
  // It also acts when a speed limit has cut the drive. n is at least 1, as build makes no vehicle
  // without mounts.
  if (drive == 0 && brakeImpulse == 0) brakeImpulse = rollingResistance * mass * kGravity / n * dt;
  float angle = s * maxSteerAngle * math::kDeg2Rad;
  for (int i = 0; i < n; ++i) {
    const Wheel& w = impl_->wheels[i];
    // Any braking removes the drive, so the two do not fight on one wheel.
    v.applyEngineForce(w.driven && b == 0 ? drive : 0, i);
    v.setBrake(b > 0 || drive == 0 ? brakeImpulse : 0, i);
    v.setSteeringValue(w.front ? angle : 0, i);
  }
}

// Wheel visuals: mount + suspension travel, steering about the chassis' up axis, spin about
// the axle.
void VehicleController::lateUpdate() {
  if (!ready()) return;
  btRaycastVehicle& v = *impl_->vehicle;
  Transform* chassis = transform();
  Vec3 pos = chassis->position();
  Quat rot = chassis->rotation();
  for (int i = 0; i < v.getNumWheels() && i < static_cast<int>(impl_->wheels.size()); ++i) {
    const Wheel& w = impl_->wheels[i];
    Object* visual = w.visual.get();
    if (!visual) continue;
    const btWheelInfo& info = v.getWheelInfo(i);
    // In the air there is no hit to measure, so the wheel hangs at its rest length.
    float travel = info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength
                                                    : info.getSuspensionRestLength();
    Vec3 local = toVec(info.m_chassisConnectionPointCS) + Vec3(0, -travel, 0);
    visual->transform()->setPosition(pos + rot * local);
    // Read right to left: build-time rotation, then spin, then steering, then chassis. With no
    // spin or steering this gives back the wheel's authored pose on the chassis.
    Quat turn = math::angleAxis(info.m_steering * math::kRad2Deg, Vec3(0, 1, 0)) *
                math::angleAxis(info.m_rotation * math::kRad2Deg, Vec3(1, 0, 0));
    visual->transform()->setRotation(rot * turn * w.baseRotation);
  }
}

AERO_REGISTER(VehicleController, Behaviour) {
  c.field("motorTorque", &VehicleController::motorTorque);
  c.field("brakeTorque", &VehicleController::brakeTorque);
  c.field("maxSpeed", &VehicleController::maxSpeed);
  c.field("maxReverseSpeed", &VehicleController::maxReverseSpeed);
  c.field("maxSteerAngle", &VehicleController::maxSteerAngle);
  c.field("steerSpeed", &VehicleController::steerSpeed);
  c.field("brakeReverses", &VehicleController::brakeReverses);
  c.field("driveWheels", &VehicleController::driveWheels);
  c.field("wheelNames", &VehicleController::wheelNames);
  c.field("wheelOffsets", &VehicleController::wheelOffsets);
  c.field("wheelRadius", &VehicleController::wheelRadius);
  c.field("suspensionRestLength", &VehicleController::suspensionRestLength);
  c.field("suspensionStiffness", &VehicleController::suspensionStiffness);
  c.field("suspensionCompression", &VehicleController::suspensionCompression);
  c.field("suspensionRelaxation", &VehicleController::suspensionRelaxation);
  c.field("frictionSlip", &VehicleController::frictionSlip);
  c.field("rollInfluence", &VehicleController::rollInfluence);
  c.field("rollingResistance", &VehicleController::rollingResistance);
  c.field("inputStyle", &VehicleController::inputStyle);
  c.field("buttonControls", &VehicleController::buttonControls);
  c.field("steeringWheelControls", &VehicleController::steeringWheelControls);
  c.method("gasDown", &VehicleController::gasDown);
  c.method("gasUp", &VehicleController::gasUp);
  c.method("brakeDown", &VehicleController::brakeDown);
  c.method("brakeUp", &VehicleController::brakeUp);
  c.method("leftDown", &VehicleController::leftDown);
  c.method("leftUp", &VehicleController::leftUp);
  c.method("rightDown", &VehicleController::rightDown);
  c.method("rightUp", &VehicleController::rightUp);
  c.method("setSteerWheel", &VehicleController::setSteerWheel);
  c.method("setInputStyle", &VehicleController::setInputStyle);
  c.method("useButtons", &VehicleController::useButtons);
  c.method("useSteeringWheel", &VehicleController::useSteeringWheel);
}

}  // namespace aero
