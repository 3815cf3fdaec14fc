#pragma once
// PlaySoundW of the platform: plays an embedded WAVE resource through the sound output chosen at
// start-up. Without an output (the default) sounds are dropped.

#include "platform/base/Types.h"
#include "platform/sys/ISoundOutput.h"

constexpr DWORD SND_ASYNC = 0x0001;
constexpr DWORD SND_RESOURCE = 0x00040004;

void SetSoundOutput(ISoundOutput* output);

// Plays WAVE resource resourceId; FALSE when there is no such resource. Always asynchronous.
BOOL PlaySoundW(int resourceId, void* module, DWORD flags);
