#version 330 core
#include "fog.glsl"
in vec3 vPos;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vLight;
in float vFog;
flat in float vUnlit;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uLightCount;
uniform vec4 uLightPos[4];    // xyz, range
uniform vec4 uLightColor[4];  // rgb * intensity
uniform vec4 uLightDir[4];    // spot axis, cosine of the half-angle (-2: a point light)
out vec4 outColor;
void main() {
  vec4 base = uTextured == 1 ? texture(uTex, vUv) * vColor : vColor;
  vec3 light = vLight;
  if (uLightCount > 0 && vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPos[i].xyz - vPos;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / max(uLightPos[i].w, 1e-3), 0.0, 1.0);
      att *= att;
      if (uLightDir[i].w > -1.5) att *= smoothstep(uLightDir[i].w, min(uLightDir[i].w + 0.05, 1.0), dot(-l, uLightDir[i].xyz));
      light += uLightColor[i].rgb * att * max(dot(n, l), 0.0);
    }
  }
  outColor = vec4(mix(uFogColor, base.rgb * light, vFog), base.a);
}
