#pragma once

#include "platform/gfx/CDeviceContext.h"
#include "platform/gfx/CGdiDrawingObject.h"
#include "platform/gfx/Gdi.h"

#include <array>
#include <cstdint>
#include <memory>
#include <unordered_map>

// Hands out the numbers behind the handles and finds what they name. Numbers start above the range of
// system-colour brush values (index + 1) and are never reused, so a deleted handle stays refused.
class CGdiHandleTable {
public:
    using Handle = CDeviceContext::Handle;

    static CGdiHandleTable& Instance();

    Handle AddObject(std::shared_ptr<CGdiDrawingObject> object);
    template <class T> std::shared_ptr<T> Find(Handle handle, CGdiDrawingObject::Kind kind) const;
    std::shared_ptr<CGdiDrawingObject> FindObject(Handle handle) const;
    // Stock objects and system-colour brushes stay; true for them, false for an unknown handle.
    bool RemoveObject(Handle handle);

    Handle AddContext(std::unique_ptr<CDeviceContext> dc);
    CDeviceContext* FindContext(Handle handle) const;
    bool RemoveContext(Handle handle);

    // 0 for an index that names no stock object.
    Handle Stock(int index) const;
    Handle SysColorBrush(int index) const;
    const CDeviceContext::Defaults& Defaults() const { return m_defaults; }

private:
    CGdiHandleTable();
    Handle AddPermanent(std::shared_ptr<CGdiDrawingObject> object);

    static constexpr Handle kFirstHandle = 0x10000;
    static constexpr size_t kStockCount = 18;

    struct Entry {
        std::shared_ptr<CGdiDrawingObject> object;
        bool permanent = false;
    };

    Handle m_next = kFirstHandle;
    std::unordered_map<Handle, Entry> m_objects;
    std::unordered_map<Handle, std::unique_ptr<CDeviceContext>> m_contexts;
    std::array<Handle, kStockCount> m_stock{};
    std::array<Handle, COLOR_COUNT> m_sysColorBrushes{};
    CDeviceContext::Defaults m_defaults;
};

template <class T> std::shared_ptr<T> CGdiHandleTable::Find(Handle handle, CGdiDrawingObject::Kind kind) const
{
    std::shared_ptr<CGdiDrawingObject> object = FindObject(handle);
    if (object == nullptr || object->GetKind() != kind)
        return nullptr;
    return std::static_pointer_cast<T>(object);
}
