#pragma once
// What the UI draws: images, text labels, text in the 3D world and clipping masks. Data only:
// the renderer reads these getters.

#include <string>

#include "platform/core/object.h"
#include "platform/ui/enum_field.h"

namespace aero {

// A float that always holds a value in 0..1: every assignment clamps (NaN reads as 0).
class Clamped01 {
 public:
  Clamped01(float v = 0) : v_(clampIn(v)) {}
  Clamped01& operator=(float v) {
    v_ = clampIn(v);
    return *this;
  }
  Clamped01& operator+=(float d) { return *this = v_ + d; }
  Clamped01& operator-=(float d) { return *this = v_ - d; }
  operator float() const { return v_; }
  float value() const { return v_; }

 private:
  static float clampIn(float v) { return v > 0 ? (v < 1 ? v : 1) : 0; }  // NaN fails v > 0
  float v_;
};

template <>
struct FieldTraits<Clamped01> {
  static FieldType type() { return {FieldKind::Float, {}, {}}; }
  static void read(Clamped01& v, const Json& j, LoadContext&) {
    if (!j.is_number()) throw FieldError("expected a number in 0..1, got " + j.dump());
    v = j.get<float>();
  }
  static Json write(const Clamped01& v) { return v.value(); }
};

// A drawn UI element. Disabled, or on an object inactive in the hierarchy, it is neither drawn
// nor hit.
class Graphic : public Behaviour {
 public:
  Color color;
  bool raycastTarget = true;  // takes pointer hits (and so shields what lies below)

 protected:
  Graphic() = default;
};

class Image : public Graphic {
 public:
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  std::string sprite;  // texture name; empty: a plain coloured rectangle
  Clamped01 fillAmount = 1;
  FillMethod fillMethod = FillMethod::Horizontal;
  // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
  // Radial360: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;  // Radial360
  bool preserveAspect = false;
};

// Text alignment inside its rectangle.
enum class TextAnchor {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};

class Text : public Graphic {
 public:
  std::string text;
  std::string font;     // empty: the default font
  int fontSize = 14;    // canvas units
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
};

// Text placed in the 3D world at its object's transform.
class TextMesh : public Component {
 public:
  std::string text;
  std::string font;
  float characterSize = 1;  // world units per font unit
  int fontSize = 0;         // 0: the font's own size
  Color color;
  TextAnchor anchor = TextAnchor::UpperLeft;
};

// Clips its children, drawing and hits alike, to its own rectangle.
class Mask : public Behaviour {
 public:
  bool showMaskGraphic = true;  // draw the mask's own image
};

template <>
struct EnumNames<Image::FillMethod> {
  static const std::vector<std::pair<Image::FillMethod, const char*>>& list();
};
AERO_ENUM_FIELD(Image::FillMethod);
template <>
struct EnumNames<TextAnchor> {
  static const std::vector<std::pair<TextAnchor, const char*>>& list();
};
AERO_ENUM_FIELD(TextAnchor);

}  // namespace aero
