#include "shapegeom/extrusion/Vector3.h"

Vector3 VecNormalize(const Vector3& vector)
{
    const double length = std::sqrt(VecDot(vector, vector));
    return length > 0 ? Vector3{vector.x / length, vector.y / length, vector.z / length} : Vector3();
}

bool VecNearlyEqual(const Vector3& a, const Vector3& b)
{
    constexpr double kTolerance = 1e-10;
    return std::max({std::abs(a.x - b.x), std::abs(a.y - b.y), std::abs(a.z - b.z)}) < kTolerance;
}

Vector3 RotatePoint(const Vector3& point, double aboutX, double aboutY)
{
    const double y = point.y * std::cos(-aboutX) - point.z * std::sin(-aboutX);
    const double z = point.z * std::cos(-aboutX) + point.y * std::sin(-aboutX);
    return {z * std::sin(-aboutY) + point.x * std::cos(-aboutY), y,
            z * std::cos(-aboutY) - point.x * std::sin(-aboutY)};
}
