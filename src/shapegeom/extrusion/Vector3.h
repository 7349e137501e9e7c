#pragma once

// A point or a direction of the model: x to the right, y up, z towards the viewer.
struct Vector3
{
    double x = 0;
    double y = 0;
    double z = 0;

    Vector3 operator-(const Vector3& other) const { return {x - other.x, y - other.y, z - other.z}; }
    bool operator==(const Vector3&) const = default;
};

inline double VecDot(const Vector3& a, const Vector3& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3 VecCross(const Vector3& a, const Vector3& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Zero stays zero.
Vector3 VecNormalize(const Vector3& vector);
bool VecNearlyEqual(const Vector3& a, const Vector3& b);
// Turns clockwise about the x axis, and then about the y axis. Radians.
Vector3 RotatePoint(const Vector3& point, double aboutX, double aboutY);
