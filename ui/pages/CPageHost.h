#pragma once

// The window that holds the pages. The Options and Logs pages find it as their parent and through it
// tell the Scanner page what they changed; a page whose parent is not a host stores its change all the
// same and tells no one.
class CPageHost {
public:
    // The Scanner page drops its selection and large view and shows the list, refilled at the next tick.
    virtual void ReturnScannerToList() = 0;
    // The Scanner page's list takes the font of this height at its next paint.
    virtual void SetScannerListFontSize(int size) = 0;

protected:
    ~CPageHost() = default;
};
