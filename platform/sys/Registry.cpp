#include "platform/sys/Registry.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

CRegistryStore g_store;

struct OpenKey {
    WString path;
    bool changed = false;
};

std::map<HKEY, OpenKey> g_openKeys;
HKEY g_nextHandle = 1;

WString NameOf(const WCHAR* name)
{
    return name ? WString(name) : WString();
}

HKEY AddHandle(WString path)
{
    HKEY handle = g_nextHandle++;
    if (g_nextHandle >= HKEY_LOCAL_MACHINE)
        g_nextHandle = 1;
    g_openKeys[handle] = OpenKey{std::move(path), false};
    return handle;
}

} // namespace

CRegistryStore& PlatformRegistry()
{
    return g_store;
}

LONG RegOpenKeyExW(HKEY root, const WCHAR* subKey, DWORD, DWORD, HKEY* result)
{
    if (root != HKEY_LOCAL_MACHINE || !subKey || !result)
        return ERROR_INVALID_PARAMETER;
    if (!g_store.KeyExists(subKey))
        return ERROR_FILE_NOT_FOUND;
    *result = AddHandle(subKey);
    return ERROR_SUCCESS;
}

LONG RegCreateKeyExW(HKEY root, const WCHAR* subKey, DWORD, DWORD, HKEY* result, DWORD* disposition)
{
    if (root != HKEY_LOCAL_MACHINE || !subKey || !*subKey || !result)
        return ERROR_INVALID_PARAMETER;
    bool existed = g_store.KeyExists(subKey);
    g_store.CreateKey(subKey);
    *result = AddHandle(subKey);
    if (!existed)
        g_openKeys[*result].changed = true;
    if (disposition)
        *disposition = existed ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
    return ERROR_SUCCESS;
}

LONG RegQueryValueExW(HKEY key, const WCHAR* name, DWORD*, DWORD* type, BYTE* data, DWORD* size)
{
    auto it = g_openKeys.find(key);
    if (it == g_openKeys.end())
        return ERROR_INVALID_HANDLE;
    if (data && !size)
        return ERROR_INVALID_PARAMETER;
    auto value = g_store.Query(it->second.path, NameOf(name));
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
    auto it = g_openKeys.find(key);
    if (it == g_openKeys.end())
        return ERROR_INVALID_HANDLE;
    if (!data && size)
        return ERROR_INVALID_PARAMETER;
    CRegistryStore::Value value{type, std::vector<BYTE>(data, data + size)};
    g_store.Set(it->second.path, NameOf(name), std::move(value));
    it->second.changed = true;
    return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key)
{
    auto it = g_openKeys.find(key);
    if (it == g_openKeys.end())
        return ERROR_INVALID_HANDLE;
    bool changed = it->second.changed;
    g_openKeys.erase(it);
    if (changed && g_store.IsDirty() && !g_store.Save())
        return ERROR_GEN_FAILURE;
    return ERROR_SUCCESS;
}
