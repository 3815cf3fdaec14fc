#pragma once

// The base of every drawing object a handle can name. Objects are shared: the handle table holds one
// reference and every device context that has the object selected holds another, so deleting a selected
// object frees it only once the last context lets it go.
class CGdiDrawingObject {
public:
    enum class Kind { Bitmap, Pen, Brush, Font };

    explicit CGdiDrawingObject(Kind kind) : m_kind(kind) {}
    virtual ~CGdiDrawingObject() = default;
    CGdiDrawingObject(const CGdiDrawingObject&) = delete;
    CGdiDrawingObject& operator=(const CGdiDrawingObject&) = delete;

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};
