/*
 * Picks the wireless backend from the options and keeps one shared choice for the process.
 * CurrentWlanBackend and CheckWlanBackend both build it on demand through MakeFromOptions, so
 * whichever runs first makes the attempt and the other sees its result. SetWlanBackend replaces or
 * clears that choice. These three take the same mutex, while CreateWlanBackend leaves the shared
 * choice alone.
 */
#include "platform/wlan/WlanBackends.h"

#include "platform/sys/Resources.h"
#include "platform/wlan/CNl80211Backend.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/capture/CMonitorBackend.h"
#include "platform/wlan/capture/CPcapBackend.h"

#include <mutex>

namespace {

// The adapter's global opens its devices while the globals are built, so the choice is built on first use.
struct BackendChoice {
    // Guards the other fields. It is not recursive and is held while a backend is created, so that
    // creation must not call back into the functions that lock it.
    std::mutex mutex;
    bool made = false;
    std::shared_ptr<IWlanBackend> backend;
    std::string error;
};

BackendChoice& Choice()
{
    static BackendChoice choice;
    return choice;
}

std::shared_ptr<IWlanBackend> SimFromText(std::string_view text, const std::string& fileName, std::string* error)
{
    CScenario scenario;
    if (!CScenarioParser::Parse(text, fileName, &scenario, error))
        return nullptr;
    return std::make_shared<CSimBackend>(std::move(scenario));
}

// Made from the options once; a refused scenario is kept as the reason.
void MakeFromOptions(BackendChoice& choice)
{
    if (choice.made)
        return;
    // Set before the attempt, so a failure is remembered too and not tried again.
    choice.made = true;
    choice.backend = CreateWlanBackend(GetPlatformOptions(), &choice.error);
}

} // namespace

std::shared_ptr<IWlanBackend> CreateWlanBackend(const PlatformOptions& options, std::string* error)
{
    if (options.demo && !options.wlanGiven) {
        std::span<const uint8_t> demo = FindResourceBytes(ResourceType::Data, IDR_DEMO_SCENARIO);
        std::string_view text(reinterpret_cast<const char*>(demo.data()), demo.size());
        return SimFromText(text, "demo.scn", error);
    }
    // The rest after the prefix is the file name: "sim:a.scn" reads a.scn.
    if (options.wlan.starts_with("sim:")) {
        CScenario scenario;
        if (!CScenarioParser::ParseFile(options.wlan.substr(4), &scenario, error))
            return nullptr;
        return std::make_shared<CSimBackend>(std::move(scenario));
    }
    if (options.wlan.starts_with("pcap:"))
        return CPcapBackend::Open(options.wlan.substr(5), error);
    if (options.wlan.starts_with("monitor:"))
        return CMonitorBackend::Open(options.wlan.substr(8), options.hopMs, error);
    // Reached by any value without one of the three prefixes.
    return std::make_shared<CNl80211Backend>();
}

std::shared_ptr<IWlanBackend> CurrentWlanBackend()
{
    BackendChoice& choice = Choice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    MakeFromOptions(choice);
    return choice.backend;
}

bool CheckWlanBackend(std::string* error)
{
    BackendChoice& choice = Choice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    MakeFromOptions(choice);
    if (choice.backend)
        return true;
    *error = choice.error;
    return false;
}

void SetWlanBackend(std::shared_ptr<IWlanBackend> backend)
{
    BackendChoice& choice = Choice();
    std::lock_guard<std::mutex> lock(choice.mutex);
    choice.backend = std::move(backend);
    // A null backend leaves this false, so the next request builds from the options again.
    choice.made = choice.backend != nullptr;
    choice.error.clear();
}
