#version 330 core
#include "fog.glsl"
in vec3 vPos;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
uniform int uAlphaTex;
out vec4 outColor;
void main() {
  vec4 t = texture(uTex, vUv);
  if (uAlphaTex == 1) t = vec4(1.0, 1.0, 1.0, t.r);
  vec4 c = t * vColor;
  if (c.a < 0.003) discard;
  outColor = vec4(applyFog(c.rgb, vPos), c.a);
}
