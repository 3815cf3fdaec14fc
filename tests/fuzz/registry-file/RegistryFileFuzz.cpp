// Feeds arbitrary text to the settings file parser; whatever parses must serialise and parse back to
// the same text.
#include "platform/sys/CRegistryStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CRegistryStore store;
    std::string error;
    if (!store.Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error))
        return 0;
    std::string text = store.Serialize();
    CRegistryStore again;
    if (!again.Parse(text, &error) || again.Serialize() != text)
        std::abort();
    return 0;
}
