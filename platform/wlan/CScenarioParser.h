#pragma once
// Reads the text form of a wireless scenario (docs/scenario-file.md). The text comes from a file the
// user names, so every value is checked and the first fault is reported as "FILE:LINE: reason".

#include "platform/wlan/CScenario.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

class CScenarioParser {
public:
    // Scenario files are small; a larger one is refused rather than read into memory whole.
    static constexpr size_t kMaxFileBytes = 1 << 20;

    static bool Parse(std::string_view text, const std::string& fileName, CScenario* scenario, std::string* error);
    static bool ParseFile(const std::string& path, CScenario* scenario, std::string* error);

private:
    CScenarioParser(CScenario* scenario) : m_scenario(scenario) {}

    bool ParseLine(const std::vector<std::string>& words);
    bool ParseDriver(const std::vector<std::string>& words);
    bool ParseAdapterList(const std::vector<std::string>& words);
    bool ParseAdapter(const std::vector<std::string>& words);
    bool ParseNetwork(const std::vector<std::string>& words);
    bool ParseNetworkKey(const std::string& key, const std::string& value, CScenario::Network* network,
                         std::vector<BYTE>* elements, bool* hasIeBlock);
    bool ParseAssociate(const std::vector<std::string>& words);
    bool ParseFail(const std::vector<std::string>& words);
    bool Refuse(const std::string& reason);

    CScenario* m_scenario;
    std::string m_reason;
};
