// The adapter and GPS globals open their devices while the globals are built, and the demo backends
// read their data then: the first of the program's globals hands that data down to the platform.

#include "platform/base/InitOrder.h"
#include "res/scenario/ScenarioResources.h"
#include "res/track/TrackResources.h"

namespace {

struct CStartupResources {
    CStartupResources()
    {
        RegisterScenarioResources();
        RegisterTrackResources();
    }
};

const CStartupResources startupResources QUENDAL_INIT_ORDER(QUENDAL_INIT_RESOURCES);

} // namespace
