/*
 * Keeps a map from type and id to byte spans; the bytes themselves stay with whoever registered
 * them.
 */
#include "platform/sys/Resources.h"

#include <map>
#include <utility>

namespace {
std::map<std::pair<ResourceType, int>, std::span<const uint8_t>>& Table()
{
    // Built on first use, so registration may run from another file's global constructor.
    static std::map<std::pair<ResourceType, int>, std::span<const uint8_t>> table;
    return table;
}
} // namespace

void RegisterResource(ResourceType type, int id, std::span<const uint8_t> bytes)
{
    Table()[{type, id}] = bytes;
}

std::span<const uint8_t> FindResourceBytes(ResourceType type, int id)
{
    auto it = Table().find({type, id});
    return it == Table().end() ? std::span<const uint8_t>() : it->second;
}
