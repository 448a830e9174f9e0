/*
 * Supplies the enum names and field registrations through which images, texts and masks are
 * described in scene data. The name tables serve both directions: EnumFieldTraits searches them by
 * name when reading and by value when writing. The drawing itself happens elsewhere, from the
 * components' fields.
 */
#include "platform/ui/graphic.h"

namespace aero {

// An enumerator without an entry here would be written as "?", which reading then rejects.
const std::vector<std::pair<Image::FillMethod, const char*>>& EnumNames<Image::FillMethod>::list() {
  static const std::vector<std::pair<Image::FillMethod, const char*>> names = {
      {Image::FillMethod::Horizontal, "Horizontal"},
      {Image::FillMethod::Vertical, "Vertical"},
      {Image::FillMethod::Radial360, "Radial360"}};
  return names;
}

const std::vector<std::pair<TextAnchor, const char*>>& EnumNames<TextAnchor>::list() {
  static const std::vector<std::pair<TextAnchor, const char*>> names = {
      {TextAnchor::UpperLeft, "UpperLeft"},     {TextAnchor::UpperCenter, "UpperCenter"},
      {TextAnchor::UpperRight, "UpperRight"},   {TextAnchor::MiddleLeft, "MiddleLeft"},
      {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
      {TextAnchor::LowerLeft, "LowerLeft"},     {TextAnchor::LowerCenter, "LowerCenter"},
      {TextAnchor::LowerRight, "LowerRight"}};
  return names;
}

// Image and Text name Graphic as their base and do not list these two again; TextMesh is a plain
// Component and registers its own color.
AERO_REGISTER(Graphic, Behaviour) {
  c.field("color", &Graphic::color);
  c.field("raycastTarget", &Graphic::raycastTarget);
}

AERO_REGISTER(Image, Graphic) {
  c.field("sprite", &Image::sprite);
  // Read through Clamped01, so 1.5 loads as 1, while a non-number is an error.
  c.field("fillAmount", &Image::fillAmount);
  c.field("fillMethod", &Image::fillMethod);
  c.field("fillOrigin", &Image::fillOrigin);
  c.field("fillClockwise", &Image::fillClockwise);
  c.field("preserveAspect", &Image::preserveAspect);
}

AERO_REGISTER(Text, Graphic) {
  c.field("text", &Text::text);
  c.field("font", &Text::font);
  c.field("fontSize", &Text::fontSize);
  c.field("alignment", &Text::alignment);
  c.field("lineSpacing", &Text::lineSpacing);
}

AERO_REGISTER(TextMesh, Component) {
  c.field("text", &TextMesh::text);
  c.field("font", &TextMesh::font);
  c.field("characterSize", &TextMesh::characterSize);
  c.field("fontSize", &TextMesh::fontSize);
  c.field("color", &TextMesh::color);
  c.field("anchor", &TextMesh::anchor);
}

AERO_REGISTER(Mask, Behaviour) { c.field("showMaskGraphic", &Mask::showMaskGraphic); }

}  // namespace aero
