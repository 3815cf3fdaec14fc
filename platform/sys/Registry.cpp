/*
 * Serves the registry calls from a single store, with handles kept in a map beside it. Opening or
 * creating a key issues a number that stands for the key's path; querying and setting turn that
 * number back into the path and ask the store. A set, or the creation of a new key, marks the
 * handle as changed, and only closing such a handle can write the store out.
 */
#include "platform/sys/Registry.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

struct OpenKey {
    WString path;
    // Kept for each handle, not each key: two handles on one path are marked separately.
    bool changed = false;
};

// Built on first use, so that a global's constructor may read the settings before this file's own
// objects would have been constructed.
struct RegistryState {
    CRegistryStore store;
    std::map<HKEY, OpenKey> openKeys;
    HKEY nextHandle = 1;
};

RegistryState& State()
{
    static RegistryState state;
    return state;
}

WString NameOf(const WCHAR* name)
{
    return name ? WString(name) : WString();
}

HKEY AddHandle(WString path)
{
    RegistryState& state = State();
    HKEY handle = state.nextHandle++;
    // Numbers run from 1 to 0x80000001 and then start again at 1, so an issued handle is never 0
    // or HKEY_LOCAL_MACHINE.
    if (state.nextHandle >= HKEY_LOCAL_MACHINE)
        state.nextHandle = 1;
    state.openKeys[handle] = OpenKey{std::move(path), false};
    return handle;
}

} // namespace

CRegistryStore& PlatformRegistry()
{
    return State().store;
}

LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD, DWORD, HKEY* result)
{
    // Only the predefined root is accepted, so a handle from an earlier open cannot be the parent
    // here; subKey is the whole path.
    if (root != HKEY_LOCAL_MACHINE || !subKey || !result)
        return ERROR_INVALID_PARAMETER;
    if (!State().store.KeyExists(subKey))
        return ERROR_FILE_NOT_FOUND;
    *result = AddHandle(subKey);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY root, const WCHAR* subKey, DWORD, DWORD, HKEY* result, DWORD* disposition)
{
    if (root != HKEY_LOCAL_MACHINE || !subKey || !*subKey || !result)
        return ERROR_INVALID_PARAMETER;
    // Must be asked before CreateKey, after which a new key and an old one look alike.
    bool existed = State().store.KeyExists(subKey);
    State().store.CreateKey(subKey);
    *result = AddHandle(subKey);
    if (!existed)
        State().openKeys[*result].changed = true;
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    auto it = State().openKeys.find(key);
    if (it == State().openKeys.end())
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    auto value = State().store.Query(it->second.path, NameOf(name));
    if (!value)
        return ERROR_FILE_NOT_FOUND;
    if (type)
        *type = value->type;
    DWORD length = static_cast<DWORD>(value->data.size());
    if (!data) {
        if (size)
            *size = length;
        return ERROR_SUCCESS;
    }
    // *size is the buffer's capacity on entry and the value's length on return. For a value of 6
    // bytes and *size 4, data stays untouched, *size becomes 6 and the type has already been
    // stored.
    if (length > *size) {
        *size = length;
        return ERROR_MORE_DATA;
    }
    std::copy(value->data.begin(), value->data.end(), data);
    *size = length;
    return ERROR_SUCCESS;
}

LONG RegSetValueExW(HKEY key, const WCHAR* name, DWORD, DWORD type, const BYTE* data, DWORD size)
{
    auto it = State().openKeys.find(key);
    if (it == State().openKeys.end())
        return ERROR_INVALID_HANDLE;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    CRegistryStore::Value value{type, std::vector<BYTE>(data, data + size)};
    State().store.Set(it->second.path, NameOf(name), std::move(value));
    it->second.changed = true;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    auto it = State().openKeys.find(key);
    if (it == State().openKeys.end())
        return ERROR_INVALID_HANDLE;
    bool changed = it->second.changed;
    // The handle goes before the save, so it is closed even when ERROR_GEN_FAILURE is returned.
    State().openKeys.erase(it);
    if (changed && State().store.IsDirty() && !State().store.Save())
        return ERROR_GEN_FAILURE;
    return ERROR_SUCCESS;
}
