/*
 * Ends the base-class chain: the root record has no base.
 */
#include "platform/framework/CObject.h"

namespace {
const CRuntimeClass kObjectClass("CObject", nullptr);
} // namespace

const CRuntimeClass* CObject::ThisClass()
{
    return &kObjectClass;
}
