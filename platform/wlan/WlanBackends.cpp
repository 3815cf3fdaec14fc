#include "platform/wlan/WlanBackends.h"

#include "platform/wlan/CNl80211Backend.h"
#include "platform/wlan/CPcapBackend.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <span>

extern const std::span<const uint8_t> kDemoScenario;

namespace {

std::mutex backendMutex;
std::shared_ptr<IWlanBackend> installedBackend;

std::shared_ptr<IWlanBackend> SimFromText(std::string_view text, const std::string& fileName, std::string* error)
{
    CScenario scenario;
    if (!CScenarioParser::Parse(text, fileName, &scenario, error))
        return nullptr;
    return std::make_shared<CSimBackend>(std::move(scenario));
}

} // namespace

std::shared_ptr<IWlanBackend> CreateWlanBackend(const PlatformOptions& options, std::string* error)
{
    if (options.demo && !options.wlanGiven) {
        std::string_view text(reinterpret_cast<const char*>(kDemoScenario.data()), kDemoScenario.size());
        return SimFromText(text, "demo.scn", error);
    }
    if (options.wlan.rfind("sim:", 0) == 0) {
        CScenario scenario;
        if (!CScenarioParser::ParseFile(options.wlan.substr(4), &scenario, error))
            return nullptr;
        return std::make_shared<CSimBackend>(std::move(scenario));
    }
    if (options.wlan.starts_with("pcap:"))
        return CPcapBackend::Open(options.wlan.substr(5), error);
    if (options.wlan == "nl80211")
        return std::make_shared<CNl80211Backend>();
    *error = "--wlan " + options.wlan + ": expected nl80211, sim:FILE, pcap:FILE or monitor:IFACE";
    return nullptr;
}

std::shared_ptr<IWlanBackend> CurrentWlanBackend()
{
    std::lock_guard<std::mutex> lock(backendMutex);
    if (installedBackend)
        return installedBackend;
    std::string error;
    installedBackend = CreateWlanBackend(GetPlatformOptions(), &error);
    if (!installedBackend) {
        std::fprintf(stderr, "quendal: %s\n", error.c_str());
        std::exit(2);
    }
    return installedBackend;
}

void SetWlanBackend(std::shared_ptr<IWlanBackend> backend)
{
    std::lock_guard<std::mutex> lock(backendMutex);
    installedBackend = std::move(backend);
}
