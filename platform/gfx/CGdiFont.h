#pragma once

#include "platform/gfx/CFontFace.h"
#include "platform/gfx/CGdiDrawingObject.h"
#include "platform/gfx/Gdi.h"

#include <memory>

// A logical font and the face it was realised as. Faces are shared between fonts of the same face, size
// and style, so a font made anew for every paint keeps its warm glyph cache.
class CGdiFont : public CGdiDrawingObject {
public:
    CGdiFont(const LOGFONTW& logFont, std::shared_ptr<CFontFace> face)
        : CGdiDrawingObject(Kind::Font), m_logFont(logFont), m_face(std::move(face))
    {
    }

    const LOGFONTW& LogFont() const { return m_logFont; }
    CFontFace& Face() const { return *m_face; }

    // The escapement turned to a quarter turn count 0 to 3, counterclockwise.
    int QuarterTurns() const;

private:
    LOGFONTW m_logFont;
    std::shared_ptr<CFontFace> m_face;
};
