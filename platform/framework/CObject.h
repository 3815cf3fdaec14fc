#pragma once

#include "platform/base/Types.h"
#include "platform/framework/CRuntimeClass.h"

// The root of the framework's classes: a virtual destructor and the run-time class check. A class with
// a record of its own defines a static ThisClass() returning it and overrides GetRuntimeClass().
class CObject {
public:
    virtual ~CObject() = default;

    static const CRuntimeClass* ThisClass();
    virtual const CRuntimeClass* GetRuntimeClass() const { return ThisClass(); }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};
