// Fog shared by the lit meshes and the world's sprites, particles and text.
uniform vec3 uCamPos;
uniform vec4 uFog;  // mode (0 off, 1 linear, 2 exp, 3 exp2), density, start, end
uniform vec3 uFogColor;
// How much of the surface's own colour is left at that point (1: no fog).
float fogFactor(vec3 pos) {
  if (uFog.x < 0.5) return 1.0;
  float d = length(pos - uCamPos);
  if (uFog.x < 1.5) return clamp((uFog.w - d) / max(uFog.w - uFog.z, 1e-3), 0.0, 1.0);
  if (uFog.x < 2.5) return exp(-uFog.y * d);
  float e = uFog.y * d;
  return exp(-e * e);
}
vec3 applyFog(vec3 col, vec3 pos) { return mix(uFogColor, col, fogFactor(pos)); }
