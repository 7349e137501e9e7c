#pragma once

#include "framework/core/Geometry.h"
#include "shapegeom/extrusion/Vector3.h"

class CShape3DStyle;

// The view of an extruded shape: how the model is turned, and where its points land. All lengths are twips.
class CCamera
{
public:
    // For an outline with these bounds. None when the viewpoint gives no direction to look in.
    static std::optional<CCamera> SetupView(const CShape3DStyle& style, const CRect& extent);

    const Vector3& GetEye() const { return m_eye; }
    // The point of the outline that is the model's origin.
    CPoint GetReferencePoint() const { return m_reference; }
    // The unit vector from a point of the model towards the eye or a light.
    Vector3 GetDirection(const Vector3& from, const Vector3& source) const;
    // Turns a point as the model is turned, about the origin.
    Vector3 Rotate(const Vector3& point) const;
    // Where a point of the unturned model lands, from the top-left corner of the shape's rectangle.
    CPoint ProjectPoint(Vector3 point) const;

private:
    Vector3 ToCamera(const Vector3& point) const;
    Vector3 Project(const Vector3& inCamera) const;
    CPoint ToScreen(const Vector3& projected) const;

    bool m_parallel = true;
    double m_rotationX = 0; // radians
    double m_rotationY = 0;
    Vector3 m_pivot;
    Vector3 m_eye;
    Vector3 m_right;
    Vector3 m_direction;
    Vector3 m_up;
    double m_eyeFactor = 1;
    CPoint m_reference;
    CPoint m_screenCenter;
    int m_screenScale = 0;
};
