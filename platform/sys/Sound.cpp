/*
 * Looks up a wave resource and passes it to the current output; a sound that exists counts as
 * played even without an output.
 */
#include "platform/sys/Sound.h"

#include "platform/sys/Resources.h"

namespace {
ISoundOutput* g_output = nullptr;
}

void SetSoundOutput(ISoundOutput* output)
{
    g_output = output;
}

BOOL PlaySoundW(int resourceId, void*, DWORD)
{
    auto wave = FindResourceBytes(ResourceType::Wave, resourceId);
    if (wave.empty())
        return FALSE;
    if (g_output)
        g_output->PlayResource(resourceId, wave);
    return TRUE;
}
