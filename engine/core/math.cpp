/*
 * Builds and combines 3x3 rotation matrices, and finds the shorter way round between two angles in
 * degrees.
 */
#include "engine/core/math.h"

namespace eng {

Mat3 Mat3::operator*(const Mat3& o) const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[i][0] * o.m[0][j] + m[i][1] * o.m[1][j] + m[i][2] * o.m[2][j];
  return r;
}

// For a pure rotation, such as euler() returns, this is also the inverse.
Mat3 Mat3::transposed() const {
  Mat3 r;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) r.m[i][j] = m[j][i];
  return r;
}

Mat3 Mat3::euler(Vec3 deg) {
  const float x = deg.x * kDegToRad, y = deg.y * kDegToRad, z = deg.z * kDegToRad;
  const float cx = std::cos(x), sx = std::sin(x), cy = std::cos(y), sy = std::sin(y), cz = std::cos(z),
              sz = std::sin(z);
  // These start as identity, so only the four cells each rotation changes are set.
  Mat3 rx, ry, rz;
  rx.m[1][1] = cx;
  rx.m[1][2] = -sx;
  rx.m[2][1] = sx;
  rx.m[2][2] = cx;
  ry.m[0][0] = cy;
  ry.m[0][2] = sy;
  ry.m[2][0] = -sy;
  ry.m[2][2] = cy;
  rz.m[0][0] = cz;
  rz.m[0][1] = -sz;
  rz.m[1][0] = sz;
  rz.m[1][1] = cz;
  return ry * (rx * rz);
}

float shortestAngleDelta(float from, float to) {
  // fmod keeps the sign of the difference, so one turn either way is enough: 350 to 10 gives -340,
  // then 20.
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  // An exact half turn comes out as 180, never -180.
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace eng
