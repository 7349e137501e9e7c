#include "engine/format/ParaBorder.h"

ParaBorder::ParaBorder(const CParaFormat& format)
    : borderSides(format.borderSides), borderStyle(format.borderStyle), shadingPattern(format.shadingPattern),
      shadowWidth(format.shadowWidth), borderWidth(format.borderWidth), borderColor(format.borderColor),
      backColor(format.backColor), shadingColor(format.shadingColor), shadowColor(format.shadowColor)
{
}

void ParaBorder::ApplyTo(CParaFormat& format) const
{
    format.borderSides = borderSides;
    format.borderStyle = borderStyle;
    format.shadingPattern = shadingPattern;
    format.shadowWidth = shadowWidth;
    format.borderWidth = borderWidth;
    format.borderColor = borderColor;
    format.backColor = backColor;
    format.shadingColor = shadingColor;
    format.shadowColor = shadowColor;
}
