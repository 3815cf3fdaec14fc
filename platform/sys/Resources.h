#pragma once
// The program's embedded resources (dialog templates, bitmaps, sounds, strings), found by type and id.
// res/ registers them at start-up; the services that load resources look them up here.

#include <cstdint>
#include <span>

enum class ResourceType { Bitmap, Dialog, Menu, Wave, StringTable, Data };

// The Data resources the platform itself plays with --demo: the program registers them before its
// globals open their devices.
constexpr int IDR_DEMO_SCENARIO = 1; // a scenario file (docs/scenario-file.md)
constexpr int IDR_DEMO_TRACK = 2;    // a track file (docs/track-file.md)

// Registers bytes that live for the whole run (embedded arrays); a later registration of the same type
// and id replaces the earlier one.
void RegisterResource(ResourceType type, int id, std::span<const uint8_t> bytes);

// The bytes of a resource; empty when there is none.
std::span<const uint8_t> FindResourceBytes(ResourceType type, int id);
