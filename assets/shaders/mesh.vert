#version 330 core
#include "fog.glsl"
// Ambient, the sun and fog per vertex (the low-poly faces are flat, so nothing is lost and the
// software rasteriser saves the work per pixel), folded into one scale and one offset of the
// texel: colour x light x fog, and the fog colour's share. The POINT_LIGHTS build also hands on
// what the per-pixel lights need.
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
layout(location = 9) in vec4 iUv;
layout(location = 10) in vec4 iParams;  // unlit, then 1 / scale^2 per axis
uniform mat4 uViewProj;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec2 vUv;
out vec4 vShade;   // rgb: colour x (ambient + sun) x fog factor; a: the colour's alpha
out vec3 vFogAdd;  // fog colour x (1 - fog factor)
#ifdef POINT_LIGHTS
out vec3 vPos;
out vec3 vNormal;
out vec3 vColorFog;  // colour x fog factor, what the point lights scale
flat out float vUnlit;
#endif
void main() {
  vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  // The inverse transpose of rotation x scale is rotation x scale^-1 = M x scale^-2.
  vec3 normal = normalize(mat3(iM0.xyz, iM1.xyz, iM2.xyz) * (aNormal * iParams.yzw));
  vUv = aUv * iUv.xy + iUv.zw;
  vec4 color = aColor * iColor;
  bool unlit = iParams.x > 0.5;
  // Both sides of a two-sided face take the sun as its front does.
  vec3 light = unlit ? vec3(1.0) : uAmbient + uSunColor * max(dot(normal, -uSunDir), 0.0);
  float fog = fogFactor(w.xyz);
  vShade = vec4(color.rgb * light * fog, color.a);
  vFogAdd = uFogColor * (1.0 - fog);
#ifdef POINT_LIGHTS
  vPos = w.xyz;
  vNormal = normal;
  vColorFog = color.rgb * fog;
  vUnlit = iParams.x;
#endif
  gl_Position = uViewProj * w;
}
