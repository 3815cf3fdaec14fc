/*
 * Gives the program a made-up identity and checks the paths and the trace variable built from it.
 * The identity, the environment and the trace switch are shared by the whole process. The test
 * therefore puts back the identity and the variables, and leaves the trace off.
 */
#include "platform/sys/ProgramIdentity.h"

#include "platform/sys/ProgramPath.h"
#include "platform/sys/Trace.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Sets an environment variable for the test's length and puts the old value back after.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : m_name(name)
    {
        const char* old = std::getenv(name);
        // An unset variable and one set to an empty string both leave m_old empty; m_had tells
        // them apart.
        m_had = old != nullptr;
        m_old = old ? old : "";
        ::setenv(name, value, 1);
    }
    ~ScopedVariable()
    {
        if (m_had)
            ::setenv(m_name, m_old.c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    bool m_had;
    std::string m_old;
};

TEST(ProgramIdentity, ThePlatformNamesItsFoldersAndTraceVariableAfterTheProgram)
{
    const ProgramIdentity before = CurrentProgramIdentity();
    SetProgramIdentity({"mapper", "Mapper", "mapper mapper-cli"});
    ScopedVariable config("XDG_CONFIG_HOME", "/tmp/identity-config");
    ScopedVariable data("XDG_DATA_HOME", "/tmp/identity-data");
    ScopedVariable trace("MAPPER_TRACE", "1");

    EXPECT_EQ(ConfigFolder(), "/tmp/identity-config/mapper");
    EXPECT_EQ(DefaultRegistryPath(), "/tmp/identity-config/mapper/registry.reg");
    EXPECT_EQ(DataFolderForProgramIn("/usr/bin"), "/tmp/identity-data/mapper");
    // Off first, so a true answer can only come from reading MAPPER_TRACE.
    SetTraceEnabled(false);
    EnableTraceFromEnvironment();
    EXPECT_TRUE(IsTraceEnabled()) << "MAPPER_TRACE=1 turns the trace on";

    SetTraceEnabled(false);
    SetProgramIdentity(before);
}

} // namespace
