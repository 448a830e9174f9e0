/*
 * Turns the object before moving it, so the move runs along the axes as this frame's turn left
 * them; with both speeds set, the object follows a curve instead of a line.
 */
#include "props/translate.h"

void Translate::update() {
  transform()->rotate(aero::Vec3(RotationSpeedX, RotationSpeedY, RotationSpeedZ));
  transform()->translate(aero::Vec3(TranslationSpeedX, TranslationSpeedY, TranslationSpeedZ));
}

AERO_REGISTER(Translate, Behaviour) {
  c.field("RotationSpeedX", &Translate::RotationSpeedX);
  c.field("RotationSpeedY", &Translate::RotationSpeedY);
  c.field("RotationSpeedZ", &Translate::RotationSpeedZ);
  c.field("TranslationSpeedX", &Translate::TranslationSpeedX);
  c.field("TranslationSpeedY", &Translate::TranslationSpeedY);
  c.field("TranslationSpeedZ", &Translate::TranslationSpeedZ);
}
