#pragma once

#include "platform/framework/CGdiObject.h"

class CFont : public CGdiObject {
public:
    BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(CreateFontIndirectW(font)); }
    // The fields of LOGFONTW in their order; face is cut to LF_FACESIZE - 1 characters.
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                    BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                    BYTE pitchAndFamily, const WCHAR* face);
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};
