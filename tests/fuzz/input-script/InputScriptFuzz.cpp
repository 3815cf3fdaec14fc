// Feeds arbitrary bytes to the input script parser: it must refuse naming the file, or accept steps
// that the headless screen can run as they stand: each on a line the input has, every wait within a
// day, every screen size within 64 to 4096, and every pen position on the screen as it is at that step.

#include "platform/display/CInputScript.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

bool IsPen(ScriptStep::Kind kind)
{
    using Kind = ScriptStep::Kind;
    return kind == Kind::Tap || kind == Kind::Down || kind == Kind::Move || kind == Kind::Up || kind == Kind::DoubleTap;
}

void CheckSteps(const CInputScript& script, int lines)
{
    int width = 240;
    int height = 320;
    for (const ScriptStep& step : script.Steps()) {
        if (step.line < 1 || step.line > lines)
            std::abort();
        if (step.kind == ScriptStep::Kind::Wait && step.ms > CInputScript::kMaxWaitMs)
            std::abort();
        if (step.kind == ScriptStep::Kind::Screen) {
            if (step.x < 64 || step.x > 4096 || step.y < 64 || step.y > 4096)
                std::abort();
            width = step.x;
            height = step.y;
        }
        if (IsPen(step.kind) && (step.x < 0 || step.x >= width || step.y < 0 || step.y >= height))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CInputScript script;
    std::string error;
    if (!script.Parse(text, "fuzz.script", SIZE{240, 320}, &error)) {
        if (!error.starts_with("fuzz.script:") || !script.Steps().empty())
            std::abort();
        return 0;
    }
    CheckSteps(script, static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1);
    return 0;
}
