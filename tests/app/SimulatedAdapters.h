#pragma once
// Puts the adapter object on a simulated driver that plays the scenario text (docs/scenario-file.md),
// and back on the backend of the options.

#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/WlanBackends.h"
#include "wifi/CWifiLurvane.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline void UseScenario(const std::string& text)
{
    CScenario scenario;
    std::string error;
    ASSERT_TRUE(CScenarioParser::Parse(text, "test.scn", &scenario, &error)) << error;
    SetWlanBackend(std::make_shared<CSimBackend>(std::move(scenario)));
    theAdapter.CloseDriver();
    theAdapter.OpenDriver();
}

inline void UseOptionsAdapters()
{
    SetWlanBackend(nullptr);
    theAdapter.CloseDriver();
    theAdapter.OpenDriver();
}
