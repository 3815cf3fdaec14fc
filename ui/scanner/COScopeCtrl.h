#pragma once
// The signal history graph: a strip chart that scrolls left by m_shift pixels per sample. Each sample is
// averaged with the previous one, clipped to the value range and drawn as a bar from its value down to
// the bottom of the plot, red at the lower limit, yellow at the middle, green at the upper limit.
//
// Two off-screen layers of the client size, made at the first Rebuild and kept at that size for the
// control's life: the static layer (background, frame, dotted guides, range and units labels) and the
// trace layer, whose white pixels are transparent when the two are combined at paint time.

#include "platform/framework/CBrush.h"
#include "platform/framework/CDC.h"
#include "platform/framework/CWnd.h"

inline constexpr const WCHAR* kOScopeWindowClass = u"OScopeCtrlClass";

class COScopeCtrl : public CWnd {
public:
    // Registers the window class, so that a dialog template can create the control's window.
    COScopeCtrl();
    ~COScopeCtrl() override;

    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);

    // Registers "OScopeCtrlClass" once per application; a failed registration raises the framework's
    // resource exception.
    static void RegisterWindowClass();

    void SetValueRange(double lower, double upper, int decimals);
    void SetUnitsLabel(WStringView units);
    void SetFrameColor(COLORREF color);
    void SetBackgroundColor(COLORREF color);
    // Redraws the static layer and empties the trace; the next sample only sets the starting point.
    void Rebuild();
    // Adds one sample; returns the smoothed value before it.
    double AddSample(double value);

    const CMessageMap* GetMessageMap() const override;

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, POINT point);

private:
    // A memory context with a bitmap of its own, remembering the bitmap it held before.
    struct Layer {
        CDC dc;
        CBitmap bitmap;
        HGDIOBJ previousBitmap = nullptr;
    };

    void UpdateLayout();
    // The range is one that the bars can be scaled to: upper above lower.
    bool HasValidRange() const { return m_upper > m_lower; }
    void UpdateScale();
    static bool MakeLayer(Layer* layer, CDC* compatible, int width, int height);
    static void ReleaseLayer(Layer* layer);
    int MarginDigits() const;
    void DrawFrame();
    void DrawGuides();
    void DrawLabels();
    void DrawSample();
    COLORREF SampleColor() const;
    void FillWhite(int left, int top, int right, int bottom);

    int m_shift = 2;
    int m_decimals = 3;
    WString m_unitsText = u"Y units";
    COLORREF m_backColor = RGB(0, 0, 0);
    CBrush m_backBrush;
    COLORREF m_frameColor = RGB(0, 255, 255);
    double m_current = 0.0;
    double m_previous = 0.0;
    bool m_started = false;
    double m_lower = -10.0;
    double m_upper = 10.0;
    double m_range = 20.0;
    double m_scale = 0.0;

    RECT m_clientRect;
    int m_clientWidth = 0;
    int m_clientHeight = 0;
    int m_plotLeft = 0;
    int m_plotTop = 0;
    int m_plotRight = 0;
    int m_plotBottom = 0;
    int m_plotWidth = 0;
    int m_plotHeight = 0;

    Layer m_gridLayer;
    Layer m_traceLayer;
};
