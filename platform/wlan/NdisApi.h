#pragma once
// The wireless drivers as the adapter class talks to them: the NDIS user-mode I/O driver "UIO1:" and the
// NDIS device "NDS0:", opened as files and driven with I/O control requests whose buffers have the
// driver layouts of NdisLayout.h. The answers come from the backend chosen at start-up (WlanBackends.h).

#include "platform/base/Types.h"

#include <cstdint>

using HANDLE = void*;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1));

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 0x00000001;
constexpr DWORD FILE_SHARE_WRITE = 0x00000002;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080;
constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000;

constexpr DWORD IOCTL_NDIS_GET_ADAPTER_NAMES = 0x0017003A;
constexpr DWORD IOCTL_NDISUIO_QUERY_OID_VALUE = 0x00120804;
constexpr DWORD IOCTL_NDISUIO_SET_OID_VALUE = 0x00120814;

constexpr DWORD OID_GEN_PHYSICAL_MEDIUM = 0x00010202;
constexpr DWORD OID_802_11_BSSID = 0x0D010101;
constexpr DWORD OID_802_11_BSSID_LIST = 0x0D010217;
constexpr DWORD OID_802_11_BSSID_LIST_SCAN = 0x0D01011A;

constexpr DWORD NdisPhysicalMediumWirelessLan = 1;

// Opens "UIO1:" or "NDS0:"; INVALID_HANDLE_VALUE with the last error set when the device is absent or
// its backend refuses it. Other names fail with ERROR_FILE_NOT_FOUND.
HANDLE CreateFileW(const WCHAR* name, DWORD access, DWORD shareMode, void* security, DWORD creation, DWORD flags,
                   HANDLE templateFile);

// One request on an open device. FALSE with the last error set on failure; on success *bytesReturned
// is the number of output bytes written. A BSSID list query whose output buffer cannot hold the whole
// list fails with ERROR_MORE_DATA: the buffer holds the part of the list that fits, and *bytesReturned
// is the size the whole answer needs, header included.
BOOL DeviceIoControl(HANDLE device, DWORD code, void* in, DWORD inSize, void* out, DWORD outSize, DWORD* bytesReturned,
                     void* overlapped);

BOOL CloseHandle(HANDLE device);

// The last error of this thread's device calls.
DWORD GetLastError();
void SetLastError(DWORD error);

// The request header's device-name field is 4 bytes wide, too narrow for a pointer on a 64-bit machine.
// It carries a token instead: the same name always gives the same non-zero token, and the device layer
// turns it back into the name. nullptr gives 0, which names no adapter.
DWORD NdisDeviceNameToken(const WCHAR* name);
