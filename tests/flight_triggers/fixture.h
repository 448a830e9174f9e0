#pragma once
// Small flight scenes on the real physics: one physics step per frame, a "Player" aircraft
// body moved by its transform (or flown by its velocity into solids), static solids tagged
// "Environment" or "Water", trigger volumes carrying the component under test, and the sound
// manager so that one-shot effects can be counted.

#include <string>
#include <vector>

#include "platform/physics/physics.h"
#include "support/harness.h"

namespace aero::test {

// Counts the named messages the flight components relay to an aircraft.
class MessageLog : public Behaviour {
 public:
  std::vector<std::string> received;
  void landingDownGear() { received.push_back("landingDownGear"); }
  void switchCamera() { received.push_back("switchCamera"); }
  void planecontroller_destroy() { received.push_back("planecontroller_destroy"); }
  int count(const std::string& message) const;
};

// Stands in for a camera-follow behaviour: only its enabled flag matters.
class FollowStandIn : public Behaviour {};

class FlightFixture : public EngineTest {
 protected:
  static constexpr double kFrame = 0.02;  // one physics step per frame
  void SetUp() override;
  void frames(int n) { step(n, kFrame); }
  // Frames until `seconds` of game time have passed at time scale 1.
  void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }

  // A static box; a trigger volume when `trigger`.
  Object* box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false,
              const std::string& tag = "Untagged");
  // A trigger volume carrying a new T.
  template <class T>
  T* volume(const std::string& name, const Vec3& pos, const Vec3& size = Vec3(2)) {
    return box(name, pos, size, true)->addComponent<T>();
  }
  // A body with a box collider, gravity off.
  Rigidbody* body(const std::string& name, const std::string& tag, const Vec3& pos,
                  bool kinematic, const Vec3& size = Vec3(1));
  Rigidbody* player(const Vec3& pos, bool kinematic = true) {
    return body("Player", "Player", pos, kinematic);
  }
  // Moves `who` by its transform in equal steps to `to`, one step per frame.
  void glide(Object* who, const Vec3& to, int steps);

  // The sound manager with effects on, playing its one-shots at a camera object.
  void soundManager();
  // Live "One shot audio" objects playing `clip`.
  int oneShots(const std::string& clip) const;
  // Root objects of the active scene with this name.
  std::vector<Object*> roots(const std::string& name) const;
};

}  // namespace aero::test
