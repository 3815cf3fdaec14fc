/*
 * Builds a font from separate values by filling a LOGFONTW and passing it to CreateFontIndirect,
 * which attaches the new handle.
 */
#include "platform/framework/CFont.h"

#include "platform/base/WString.h"

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const WCHAR* face)
{
    LOGFONTW font;
    font.lfHeight = height;
    font.lfWidth = width;
    font.lfEscapement = escapement;
    font.lfOrientation = orientation;
    font.lfWeight = weight;
    font.lfItalic = italic;
    font.lfUnderline = underline;
    font.lfStrikeOut = strikeOut;
    font.lfCharSet = charSet;
    font.lfOutPrecision = outPrecision;
    font.lfClipPrecision = clipPrecision;
    font.lfQuality = quality;
    font.lfPitchAndFamily = pitchAndFamily;
    if (face)
        WStrCopy(font.lfFaceName, LF_FACESIZE, face);
    // The font held before is deleted only once the new one exists, so a failure returns FALSE and
    // keeps it.
    return CreateFontIndirect(&font);
}
