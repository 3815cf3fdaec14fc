#pragma once
// The demo neighbourhood, embedded at build time.

// Registers the demo scenario as the Data resource IDR_DEMO_SCENARIO; the programs do it before their
// globals open the wireless devices.
void RegisterScenarioResources();
