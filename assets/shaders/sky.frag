#version 330 core
in vec3 vDir;
in vec3 vRotatedDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec4 uTint;
uniform int uHasTex;
uniform sampler2D uTex;
uniform int uClouds;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 outColor;
float hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float noise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(hash(i), hash(i + vec2(1, 0)), f.x), mix(hash(i + vec2(0, 1)), hash(i + vec2(1, 1)), f.x), f.y);
}
void main() {
  vec3 dir = normalize(vDir);
  vec3 rd = normalize(vRotatedDir);
  vec3 col;
  if (uHasTex == 1) {
    vec2 uv = vec2(atan(rd.x, rd.z) / 6.2831853 + 0.5, asin(clamp(rd.y, -1.0, 1.0)) / 3.1415927 + 0.5);
    col = texture(uTex, uv).rgb;
  } else {
    float y = dir.y;
    col = y > 0.0 ? mix(uHorizon, uTop, pow(y, 0.55)) : mix(uHorizon, uGround, clamp(-y * 6.0, 0.0, 1.0));
    if (uClouds == 1 && rd.y > 0.03) {
      vec2 p = rd.xz / (rd.y + 0.12) * 1.6;
      float n = 0.65 * noise(p) + 0.35 * noise(p * 2.7 + 5.0);
      float c = smoothstep(0.55, 0.8, n) * smoothstep(0.03, 0.25, rd.y);
      col = mix(col, vec3(1.0), c * 0.8);
    }
    float s = max(dot(dir, -uSunDir), 0.0);
    col += uSunColor * (pow(s, 900.0) * 1.5 + pow(s, 24.0) * 0.12);
  }
  outColor = vec4(col * uTint.rgb, 1.0);
}
