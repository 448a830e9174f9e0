#version 330 core
// One triangle over the whole view at the far plane. The view ray is worked out at its corners:
// for a perspective or orthographic camera it varies linearly over the screen, so the
// interpolated ray is exact and the pixels only normalise it.
uniform mat4 uInvViewProj;
uniform float uRotation;  // degrees about y
out vec3 vDir;         // the view ray in the world
out vec3 vRotatedDir;  // and turned by the sky's rotation
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
  vDir = b.xyz / b.w - a.xyz / a.w;
  float r = radians(uRotation);
  vRotatedDir = vec3(cos(r) * vDir.x + sin(r) * vDir.z, vDir.y, -sin(r) * vDir.x + cos(r) * vDir.z);
  gl_Position = vec4(p, 1.0, 1.0);
}
