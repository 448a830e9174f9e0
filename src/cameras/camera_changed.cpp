/*
 * Looks up a pitch by the stored level number and hands it to the camera on each enable, so a
 * changed level counts from the next enable on.
 */
#include "cameras/camera_changed.h"

#include "platform/core/log.h"
#include "platform/prefs/prefs.h"
#include "state/keys.h"

namespace {

struct LevelPitch {
  int level;
  float pitch;
};
constexpr LevelPitch kLevelPitch[] = {{9, 38}, {13, 20}};
constexpr float kDefaultPitch = 30;

}  // namespace

// Level 9 gives 38 and level 13 gives 20; a level without a row, such as 10, gets 30.
float CameraChanged::pitchForLevel(int level) {
  for (const LevelPitch& row : kLevelPitch)
    if (row.level == level) return row.pitch;
  return kDefaultPitch;
}

void CameraChanged::onEnable() {
  const float pitch = pitchForLevel(aero::Prefs::global().getInt(keys::TC_NewLevels));
  if (aero::VehicleCamera* cam = need(_CamAngle, "_CamAngle")) cam->setPitch(pitch);
}

AERO_REGISTER(CameraChanged, Behaviour) { c.field("_CamAngle", &CameraChanged::_CamAngle); }
