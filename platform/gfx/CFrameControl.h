#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Types.h"

class CDeviceContext;

// The platform's frame controls in the system colours: push buttons (raised; pushed: sunken; flat: a
// plain frame), check boxes (a framed white square with a check mark when checked) and the arrow
// buttons of scroll bars.
class CFrameControl {
public:
    // False for a type or kind that is not drawn here (nothing is drawn then).
    static bool Draw(CDeviceContext& dc, const RECT& rect, UINT type, UINT state);

private:
    static void DrawPushButton(CDeviceContext& dc, RECT rect, UINT state);
    static void DrawCheckBox(CDeviceContext& dc, const RECT& rect, UINT state);
    static bool DrawScrollArrow(CDeviceContext& dc, const RECT& rect, UINT state);
    // One-pixel edges: top and left in topLeft, bottom and right in bottomRight; returns the rectangle
    // inside them.
    static RECT DrawEdges(CDeviceContext& dc, const RECT& rect, int topLeft, int bottomRight);
};
