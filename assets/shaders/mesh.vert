#version 330 core
#include "fog.glsl"
// Ambient, the sun and fog per vertex (the low-poly faces are flat, so nothing is lost and the
// software rasteriser saves the work per pixel); point and spot lights per pixel, as they vary
// across large faces.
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
out vec3 vPos;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vLight;
out float vFog;
flat out float vUnlit;
void main() {
  vec4 w = mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0);
  vPos = w.xyz;
  // The inverse transpose of rotation x scale is rotation x scale^-1 = M x scale^-2.
  vNormal = normalize(mat3(iM0.xyz, iM1.xyz, iM2.xyz) * (aNormal * iParams.yzw));
  vUv = aUv * iUv.xy + iUv.zw;
  vColor = aColor * iColor;
  vUnlit = iParams.x;
  // Both sides of a two-sided face take the sun as its front does.
  vLight = vUnlit > 0.5 ? vec3(1.0) : uAmbient + uSunColor * max(dot(vNormal, -uSunDir), 0.0);
  vFog = fogFactor(vPos);
  gl_Position = uViewProj * w;
}
