#include "platform/sys/ProgramIdentity.h"

namespace {

// Constant-initialised, so that it holds the default before any global's constructor asks for it.
constinit ProgramIdentity g_identity{"quendal", "Quendal", "quendal quendal-cli"};

} // namespace

void SetProgramIdentity(const ProgramIdentity& identity)
{
    g_identity = identity;
}

const ProgramIdentity& CurrentProgramIdentity()
{
    return g_identity;
}
