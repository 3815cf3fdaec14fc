#pragma once

// The base of every drawing object a handle can name. Objects are shared: the handle table holds one
// reference and every device context that has the object selected holds another, so deleting a selected
// object frees it only once the last context lets it go.
class CGdiObject {
public:
    enum class Kind { Bitmap, Pen, Brush, Font };

    explicit CGdiObject(Kind kind) : m_kind(kind) {}
    virtual ~CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    Kind GetKind() const { return m_kind; }

private:
    Kind m_kind;
};
