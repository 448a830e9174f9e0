#version 330 core
// The plain build takes every term from the vertex stage: a texel scaled and offset, nothing else
// per pixel. POINT_LIGHTS adds the point and spot lights per pixel, as they vary across large faces.
in vec2 vUv;
in vec4 vShade;
in vec3 vFogAdd;
#ifdef POINT_LIGHTS
in vec3 vPos;
in vec3 vNormal;
in vec3 vColorFog;
flat in float vUnlit;
uniform int uLightCount;
uniform vec4 uLightPos[4];    // xyz, range
uniform vec4 uLightColor[4];  // rgb * intensity
uniform vec4 uLightDir[4];    // spot axis, cosine of the half-angle (-2: a point light)
#endif
uniform sampler2D uTex;
uniform int uTextured;
out vec4 outColor;
void main() {
  vec4 t = uTextured == 1 ? texture(uTex, vUv) : vec4(1.0);
  vec3 shade = vShade.rgb;
#ifdef POINT_LIGHTS
  if (vUnlit < 0.5) {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    vec3 light = vec3(0.0);
    for (int i = 0; i < uLightCount; ++i) {
      vec3 d = uLightPos[i].xyz - vPos;
      float dist = length(d);
      vec3 l = d / max(dist, 1e-4);
      float att = clamp(1.0 - dist / max(uLightPos[i].w, 1e-3), 0.0, 1.0);
      att *= att;
      if (uLightDir[i].w > -1.5) att *= smoothstep(uLightDir[i].w, min(uLightDir[i].w + 0.05, 1.0), dot(-l, uLightDir[i].xyz));
      light += uLightColor[i].rgb * att * max(dot(n, l), 0.0);
    }
    shade += vColorFog * light;
  }
#endif
  outColor = vec4(t.rgb * shade + vFogAdd, t.a * vShade.a);
}
