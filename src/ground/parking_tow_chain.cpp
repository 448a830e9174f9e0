/*
 * Turns the vehicle's trigger contacts into the two outcome flags of TowChainParking and does not
 * act on the level itself. Obstacles use up the shared hit count, while the finish also freezes
 * the body.
 */
#include "ground/parking_tow_chain.h"

#include "ground/tow_chain_parking.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/trigger_support.h"

int Parking_TowChain::count = Parking_TowChain::kHits;

namespace {
constexpr const char* kObstacleTags[] = {"fail", "fail1", "Hurdle"};
}

void Parking_TowChain::start() {
  aero::Time::setTimeScale(1);
  // A static keeps its value across scenes, so each start has to refill it.
  count = kHits;
}

void Parking_TowChain::onTriggerEnter(aero::Collider& other) {
  for (const char* tag : kObstacleTags) {
    if (!flight::ownerTagged(other, tag)) continue;
    // From 3, the first two hits leave 2 and 1, and the third reaches 0 and fails the level.
    if (--count <= 0) TowChainParking::isFailed = true;
    break;
  }
  if (flight::ownerTagged(other, "Finish")) {
    TowChainParking::dropBool = true;
    // The vehicle stops where it stands.
    if (aero::Rigidbody* body = getComponent<aero::Rigidbody>())
      body->setKinematic(true);
    else
      aero::logErrorOnce(object()->path() + ": Parking_TowChain: no Rigidbody to stop at the finish");
  }
}

AERO_REGISTER(Parking_TowChain, Behaviour) { c.statik("count", &Parking_TowChain::count); }
