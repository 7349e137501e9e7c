#include "shapegeom/extrusion/EffectBlocks.h"

#include "model/record/RecordPayload.h"

void CShape3DProps::Exchange(CRecordPayload& payload)
{
    payload.Exchange(specular, diffuse, shininess, edgeThickness, forwardDepth, backwardDepth, extrusionPlane,
                     extrusionColor, extrusionColorModifier, lightFace, metallic, useExtrusionColor, flags);
}

void CShape3DStyle::Exchange(CRecordPayload& payload)
{
    payload.Exchange(rotationY, rotationX, rotationAxis.x, rotationAxis.y, rotationAxis.z, rotationAngle);
    payload.Exchange(rotationCenterX, rotationCenterY, rotationCenterZ, renderMode, tolerance);
    payload.Exchange(viewpoint.x, viewpoint.y, viewpoint.z, viewpointOriginX, viewpointOriginY, skewAngle, skewAmount);
    payload.Exchange(ambientIntensity, keyLight.x, keyLight.y, keyLight.z, keyIntensity);
    payload.Exchange(fillLight.x, fillLight.y, fillLight.z, fillIntensity);
    payload.Exchange(constrainRotation, autoRotationCenter, parallel, keyHarsh, flags);
}

void CShapePerspective::Exchange(CRecordPayload& payload)
{
    payload.Exchange(type, offsetX, offsetY, scaleXToX, scaleYToX, scaleXToY, scaleYToY, perspectiveX, perspectiveY,
                     weight, originX, originY, flags);
}
