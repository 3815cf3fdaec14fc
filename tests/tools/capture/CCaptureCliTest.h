#pragma once
// quendal-cli run as a user runs it, on captures and scenarios written into a folder of the test's own:
// its settings and autosaves stay there, and a scan's log is read back through `dump`.

#include "tests/CTestFolder.h"
#include "tests/netlog/ExternalTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

// The fields of a CSV or TAB-separated line, with the blanks around each one taken off.
inline std::vector<std::string> SplitFields(const std::string& line, char separator)
{
    std::vector<std::string> fields;
    std::stringstream in(line);
    std::string field;
    while (std::getline(in, field, separator)) {
        size_t first = field.find_first_not_of(' ');
        size_t last = field.find_last_not_of(" \r");
        fields.push_back(first == std::string::npos ? "" : field.substr(first, last - first + 1));
    }
    return fields;
}

class CCaptureCliTest : public ::testing::Test {
protected:
    // A logged network's 15 dump fields by BSSID.
    using Logged = std::map<std::string, std::vector<std::string>>;

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // quendal-cli with its settings and autosaves in the test's folder; stdout and stderr together.
    std::string Cli(const std::string& arguments, int* status)
    {
        std::string output =
            RunTool(std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli --registry '" + PathOf("r.reg") +
                        "' --data-dir '" + m_dir.string() + "' --gps none " + arguments,
                    status);
        *status = WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
        return output;
    }

    // Scans the --wlan backend on a virtual clock for the given seconds and returns the log's dump lines
    // by BSSID; the scan's own output goes to *output when asked for.
    Logged ScanWlanAndDump(const std::string& wlan, int seconds, std::string* output = nullptr)
    {
        int status = 0;
        const std::string log = PathOf("scan.qdl");
        std::filesystem::remove(log);
        std::string scan = Cli("--wlan '" + wlan + "' --clock '2024-05-10 14:00:00' scan --seconds " +
                                   std::to_string(seconds) + " --log '" + log + "'",
                               &status);
        EXPECT_EQ(0, status) << scan;
        if (output)
            *output = scan;
        Logged logged;
        std::stringstream dump(Cli("dump '" + log + "'", &status));
        for (std::string line; std::getline(dump, line);) {
            std::vector<std::string> f = SplitFields(line, '\t');
            EXPECT_EQ(15u, f.size()) << line;
            if (f.size() == 15)
                logged[f[9]] = f;
        }
        return logged;
    }

    Logged ScanAndDump(const std::string& capture, int seconds) { return ScanWlanAndDump("pcap:" + capture, seconds); }

    CTestFolder m_folder{"cli-capture"};
    const std::filesystem::path& m_dir = m_folder.Path();
};
