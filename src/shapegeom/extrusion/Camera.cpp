#include "shapegeom/extrusion/Camera.h"

#include "drawing/DrawGeometry.h"
#include "framework/core/Numeric.h"
#include "shapegeom/extrusion/EffectBlocks.h"

namespace
{
// A parallel view turns the model a little further, and stretches its depth, so that the sides show.
constexpr double kParallelTilt = 0.048869219055841226;
constexpr double kParallelDepthStretch = 2.75;

// The model is never seen edge-on.
double ToRotation(double degrees)
{
    constexpr double kRadiansPerDegree = 0.017453292519943295;
    if (std::isnan(degrees))
        return 0;
    return (std::abs(degrees) >= kRightAngle ? std::copysign(kRightAngle - 1, degrees) : degrees) * kRadiansPerDegree;
}

double EmuToTwips(int emu)
{
    return double(emu) / kEmuPerTwip;
}

// In perspective, the model's origin lies off the side of the outline from which it is seen.
int GetPerspectiveReference(int viewpoint, int low, int high)
{
    return (viewpoint > 0 ? high : viewpoint < 0 ? low : (high - low) / 2) + viewpoint / kEmuPerTwip;
}

int GetPerspectiveCenter(int viewpoint, int extent)
{
    return extent * (SignOf(viewpoint) + 1) / 2 + MulDiv(viewpoint, 1, kEmuPerTwip);
}

double GetPerspectivePivot(int viewpoint, int extent)
{
    return EmuToTwips(viewpoint) + SignOf(viewpoint) * (extent / 2);
}
} // namespace

std::optional<CCamera> CCamera::SetupView(const CShape3DStyle& style, const CRect& extent)
{
    const Shape3DPosition& view = style.viewpoint;
    CCamera camera;
    camera.m_parallel = style.parallel != 0;
    camera.m_rotationX = ToRotation(style.rotationX);
    camera.m_rotationY = ToRotation(style.rotationY);
    camera.m_screenScale = view.z / kEmuPerTwip;
    if (camera.m_parallel)
    {
        camera.m_eye = {EmuToTwips(view.x), -EmuToTwips(view.y), EmuToTwips(view.z)};
        camera.m_rotationY -= SignOf(view.x) * kParallelTilt;
        camera.m_reference = camera.m_screenCenter = CPoint(extent.Width() / 2, extent.Height() / 2);
    }
    else
    {
        camera.m_eye = {0, 0, EmuToTwips(view.z)};
        camera.m_pivot = {GetPerspectivePivot(view.x, extent.Width()), GetPerspectivePivot(view.y, extent.Height())};
        camera.m_reference = {GetPerspectiveReference(view.x, extent.left, extent.right),
                              GetPerspectiveReference(view.y, extent.top, extent.bottom)};
        camera.m_screenCenter = {GetPerspectiveCenter(view.x, extent.Width()),
                                 GetPerspectiveCenter(view.y, extent.Height())};
    }

    constexpr Vector3 kTarget;
    constexpr Vector3 kUp{0, 1, 0};
    camera.m_direction = VecNormalize(kTarget - camera.m_eye);
    camera.m_right = VecNormalize(VecCross(kUp, camera.m_direction));
    camera.m_up = VecCross(camera.m_direction, camera.m_right);
    if (VecNearlyEqual(camera.m_eye, kTarget) || VecNearlyEqual(camera.m_right, Vector3()))
        return std::nullopt;
    if (camera.m_parallel)
        camera.m_eyeFactor = 1 / std::sqrt(VecDot(camera.m_eye, camera.m_eye));
    return camera;
}

Vector3 CCamera::GetDirection(const Vector3& from, const Vector3& source) const
{
    return VecNormalize(m_parallel ? source : source - from);
}

Vector3 CCamera::Rotate(const Vector3& point) const
{
    return RotatePoint(RotatePoint(point, 0, m_rotationY), m_rotationX, 0);
}

CPoint CCamera::ProjectPoint(Vector3 point) const
{
    point.x += m_pivot.x;
    point = RotatePoint(RotatePoint(point, 0, m_rotationY) - m_pivot, m_rotationX, 0);
    point.y += m_pivot.y;
    if (m_parallel)
        point.z *= kParallelDepthStretch;
    return ToScreen(Project(ToCamera(point)));
}

// The depth comes out as y.
Vector3 CCamera::ToCamera(const Vector3& point) const
{
    const Vector3 fromEye = point - m_eye;
    return {VecDot(fromEye, m_right), VecDot(fromEye, m_direction), VecDot(fromEye, m_up)};
}

// The field of view is a right angle, which needs no factor.
Vector3 CCamera::Project(const Vector3& inCamera) const
{
    // A point at or behind the eye has no perspective image; taken as one unit in front, it stays finite and on its
    // side of the view instead of dividing by zero or flipping over.
    const double factor = m_parallel ? m_eyeFactor : m_eyeFactor / std::max(inCamera.y, 1.0);
    return {inCamera.x * factor, inCamera.y, inCamera.z * factor};
}

CPoint CCamera::ToScreen(const Vector3& projected) const
{
    return m_screenCenter + ToPoint(-m_screenScale * projected.x, -m_screenScale * projected.z);
}
