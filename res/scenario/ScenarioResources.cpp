/*
 * Registers the embedded demo scenario as plain data, to be found by its id.
 */
#include "res/scenario/ScenarioResources.h"

#include "platform/sys/Resources.h"

#include <cstdint>
#include <span>

extern const std::span<const uint8_t> kDemoScenario;

void RegisterScenarioResources()
{
    RegisterResource(ResourceType::Data, IDR_DEMO_SCENARIO, kDemoScenario);
}
