// quendal-cli upload against a stand-in for WiGLE's upload interface: an HTTPS server on loopback
// (wigle_server.py) with a certificate of a test CA that openssl makes here.

#include "netlog/CNetworkLog.h"
#include "tests/CTestFolder.h"
#include "tests/FileBytes.h"
#include "tests/netlog/ExternalTool.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const std::string kCli = std::string(QUENDAL_BINARY_DIR) + "/tools/quendal-cli";
const std::string kServer = QUENDAL_SOURCE_DIR "/tests/tools/upload/wigle_server.py";
// The trailing space matters: Cli puts this string straight before XDG_CONFIG_HOME, and without it
// the shell would read both assignments as one value.
const std::string kAuth = "QUENDAL_WIGLE_AUTH=tester:s3cret ";

struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// The search resumes one character after a match, so overlapping matches count too: "aa" is found
// twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// The last byte serves as both the end of the address and the id, so records made with different
// values differ in both.
CNetworkRecord Network(BYTE last, std::u16string_view ssid, uint32_t security)
{
    CNetworkRecord r;
    const BYTE mac[6] = {0x00, 0x11, 0x22, 0x33, 0x44, last};
    std::copy(mac, mac + 6, r.bssid);
    // copy takes the name's own length and adds no terminator, so the name has to fit in r.ssid.
    ssid.copy(r.ssid, ssid.size());
    r.id = last;
    r.security = security;
    r.infrastructureMode = 1;
    r.channel = 6;
    r.rssi = r.bestRssi = r.worstRssi = -60;
    r.firstSeen = r.lastSeen = 45422.5;
    // A network without a position would not be uploaded, whatever the filters, so the record
    // needs one.
    r.latitude = 47.25;
    r.longitude = 19.5;
    return r;
}

class UploadCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        REQUIRE_TOOLS("openssl", "python3");
        // A failed ASSERT_EQ leaves only MakeCertificates, but a fatal failure during SetUp also
        // keeps gtest from running the test body.
        MakeCertificates();
    }

    void TearDown() override
    {
        // pclose waits for the child to end, and it is the signal that ends the server, so kill
        // comes first. A null m_server means there is none to stop.
        if (m_server) {
            ::kill(m_serverPid, SIGTERM);
            ::pclose(m_server);
        }
    }

    std::string PathOf(const std::string& name) const { return (m_dir / name).string(); }

    // A test CA and a certificate for 127.0.0.1 signed by it.
    void MakeCertificates()
    {
        // -nodes leaves the keys without a passphrase, so openssl has nothing to ask for.
        const std::string key = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
        // The temporary stream closes at the end of the statement, so openssl finds the file
        // complete. The address stands in subjectAltName, where a TLS client looks for the host it
        // connected to.
        std::ofstream(PathOf("ext.cnf")) << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
        int status = 0;
        // Three steps joined by &&: the self-signed CA, the server's key and request, then that
        // request signed with the CA's key. A step that fails ends the chain. The parentheses keep
        // the cd inside a subshell.
        std::string made = RunTool("(cd '" + m_dir.string() + "' && openssl req -x509 " + key +
                                       " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Quendal test CA' && "
                                       "openssl req " +
                                       key +
                                       " -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && "
                                       "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial "
                                       "-out server.pem -days 2 -extfile ext.cnf)",
                                   &status);
        ASSERT_EQ(0, status) << made;
    }

    // Starts the server with its answers, one per request (the last repeats); returns its URL.
    std::string StartServer(const std::string& answers)
    {
        // exec puts python3 in place of the shell that popen starts. The answers are left unquoted
        // so that the shell splits them: "500 200" arrives as two arguments.
        m_server = ::popen(("exec python3 '" + kServer + "' '" + PathOf("server.pem") + "' '" + PathOf("server.key") +
                            "' '" + PathOf("requests.log") + "' " + answers)
                               .c_str(),
                           "r");
        EXPECT_NE(nullptr, m_server);
        int port = 0;
        // The read blocks until the server prints its port and process id, so no command runs
        // before both are known.
        EXPECT_EQ(2, std::fscanf(m_server, "%d %d", &port, &m_serverPid)) << "the server did not start";
        return "https://127.0.0.1:" + std::to_string(port);
    }

    // The requests the server received, as its log lines.
    std::string Requests() const { return ReadBytes(PathOf("requests.log")); }

    // quendal-cli on the virtual clock, so that its waits between tries take no time.
    CliRun Cli(const std::string& arguments, const std::string& environment = kAuth)
    {
        // The assignments must precede the program's name to become its environment. With
        // XDG_CONFIG_HOME set to the test's folder, the credentials file is looked for there and
        // not in the user's own configuration.
        const std::string command = environment + "XDG_CONFIG_HOME='" + m_dir.string() + "' " + kCli + " --registry '" +
                                    PathOf("r.reg") + "' --data-dir '" + m_dir.string() +
                                    "' --clock '2024-05-10 14:00:00' " + arguments + " >'" + PathOf("out.txt") +
                                    "' 2>'" + PathOf("err.txt") + "'";
        const int status = std::system(command.c_str());
        // A run ended by a signal has no exit code and gives -1, which no test expects.
        CliRun run{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadBytes(PathOf("out.txt")),
                   ReadBytes(PathOf("err.txt"))};
        // Checked here so that each run, whatever its outcome, shows the token in neither output.
        EXPECT_EQ(std::string::npos, (run.out + run.err).find("s3cret")) << "the token was printed";
        return run;
    }

    std::string WriteLog()
    {
        // The first name holds a comma and quotes to exercise the CSV quoting; the second network
        // has security 1, which --no-wep leaves out.
        CNetworkLog log;
        EXPECT_TRUE(log.InsertRecord(Network(1, u"Cafe, \"Corner\"", 0)));
        EXPECT_TRUE(log.InsertRecord(Network(2, u"OldWep", 1)));
        // The stream closes when the function returns, so the log is complete before a command
        // opens it.
        std::ofstream out(PathOf("drive.qdl"), std::ios::binary);
        log.WriteLogFile(out);
        return PathOf("drive.qdl");
    }

    CTestFolder m_folder{"cli-upload"};
    // Members are initialised in the order of their declaration, so m_folder must stay above this
    // line.
    const std::filesystem::path& m_dir = m_folder.Path();
    FILE* m_server = nullptr;
    int m_serverPid = 0;
};

TEST_F(UploadCommandTest, ALogGoesAsWigleCsvWithTheFiltersAndTheUploadsIdIsPrinted)
{
    const std::string url = StartServer("200");
    CliRun run = Cli("upload '" + WriteLog() + "' --no-wep --server " + url + " --cacert '" + PathOf("ca.pem") + "'");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_EQ("20240510-00001\n", run.out);
    const std::string requests = Requests();
    EXPECT_EQ(0u, requests.find("POST /api/v2/file/upload ok file drive.csv ")) << requests;
    EXPECT_NE(std::string::npos, requests.find(" WigleWifi-1.6,")) << requests;
    // The name is enclosed in quotes because of its comma, and each quote within it is doubled.
    EXPECT_NE(std::string::npos, requests.find("\n  00:11:22:33:44:01,\"Cafe, \"\"Corner\"\"\",[ESS],")) << requests;
    EXPECT_EQ(std::string::npos, requests.find("OldWep")) << "--no-wep";

    // With the open network filtered out too, no record is left. That still ends with status 0,
    // and the unchanged log below shows that no second request was made.
    CliRun filtered =
        Cli("upload '" + WriteLog() + "' --no-wep --no-open --server " + url + " --cacert '" + PathOf("ca.pem") + "'");
    EXPECT_EQ(0, filtered.status) << filtered.err;
    EXPECT_NE(std::string::npos, filtered.err.find("no network with a position passes the filters: nothing sent"))
        << filtered.err;
    EXPECT_EQ(requests, Requests());
}

TEST_F(UploadCommandTest, RefusalsServerErrorsAndTimeoutsEndAsTheyShould)
{
    // A 401 is final after one request, while a 500 or a timeout is tried again, up to three tries
    // in all. In the third row the single answer repeats, so all three tries fail and the status
    // is 2.
    const struct {
        const char* answers;
        int status;
        size_t requests;
        const char* message;
    } cases[] = {
        {"401", 2, 1, "the server refused the API name and token (401): Invalid API key [31m"},
        {"500 200", 0, 2, "server error 500; trying again in 2 s (2 of 3)"},
        {"500", 2, 3, "the server did not take the file (500): Upstream trouble"},
        {"slow 200", 0, 2, "timed out; trying again in 2 s (2 of 3)"},
    };
    const std::string csv = PathOf("phone.csv");
    std::ofstream(csv) << "WigleWifi-1.4,appRelease=2.26\r\nMAC,SSID,AuthMode,FirstSeen,Channel,RSSI,"
                          "CurrentLatitude,CurrentLongitude,AltitudeMeters,AccuracyMeters,Type\r\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        const std::string url = StartServer(c.answers);
        CliRun run = Cli("upload '" + csv + "' --timeout 1 --server " + url + " --cacert '" + PathOf("ca.pem") + "'");
        EXPECT_EQ(c.status, run.status) << run.err;
        EXPECT_NE(std::string::npos, run.err.find(c.message)) << run.err;
        EXPECT_EQ(c.requests, Count(Requests(), "POST /api/v2/file/upload ok file phone.csv ")) << Requests();
        ::kill(m_serverPid, SIGTERM);
        ::pclose(m_server);
        // Null tells TearDown that this server is already closed; a second pclose on the same
        // stream would be undefined.
        m_server = nullptr;
        // With the log removed, the next case counts only the requests of its own server.
        std::filesystem::remove(PathOf("requests.log"));
    }
}

TEST_F(UploadCommandTest, AServerThatCannotBeVerifiedOrReachedGetsNothing)
{
    const std::string url = StartServer("200");
    // Without --cacert the command does not know the test CA, so it gives up before sending a
    // request and the log stays empty.
    CliRun unverified = Cli("upload '" + WriteLog() + "' --server " + url);
    EXPECT_EQ(2, unverified.status);
    EXPECT_NE(std::string::npos, unverified.err.find("the server's certificate cannot be verified")) << unverified.err;
    EXPECT_EQ("", Requests());

    // Status 1 marks a refused argument, 2 an upload that failed.
    CliRun plain = Cli("upload '" + WriteLog() + "' --server http://127.0.0.1:9");
    EXPECT_EQ(1, plain.status);
    EXPECT_NE(std::string::npos, plain.err.find("--server takes an https:// URL")) << plain.err;

    // An https URL passes the argument check, so this run fails at the connection. The test counts
    // on nothing listening on port 9.
    CliRun closed = Cli("upload '" + WriteLog() + "' --server https://127.0.0.1:9 --cacert '" + PathOf("ca.pem") + "'");
    EXPECT_EQ(2, closed.status);
    EXPECT_NE(std::string::npos, closed.err.find("the server cannot be reached")) << closed.err;
}

TEST_F(UploadCommandTest, TheCredentialsFileMustBeTheOwnersAlone)
{
    const std::string url = StartServer("200");
    const std::string upload = "upload '" + WriteLog() + "' --server " + url + " --cacert '" + PathOf("ca.pem") + "'";
    // The empty environment drops kAuth, which leaves the credentials file as the source, and none
    // exists yet.
    CliRun none = Cli(upload, "");
    EXPECT_EQ(2, none.status);
    EXPECT_NE(std::string::npos, none.err.find("no WiGLE credentials")) << none.err;

    std::filesystem::create_directories(m_dir / "quendal");
    const std::string file = PathOf("quendal/wigle");
    std::ofstream(file) << "tester:s3cret\n";
    ::chmod(file.c_str(), 0644);
    // Mode 0644 lets the group and others read the file. The command refuses it before any
    // request, as the empty log shows.
    CliRun open = Cli(upload, "");
    EXPECT_EQ(2, open.status);
    EXPECT_NE(std::string::npos, open.err.find("(mode 0644): chmod 600 " + file)) << open.err;
    EXPECT_EQ("", Requests());

    ::chmod(file.c_str(), 0600);
    // The file and its contents are the same as before, so the mode alone decides between refusal
    // and upload.
    CliRun owned = Cli(upload, "");
    EXPECT_EQ(0, owned.status) << owned.err;
    EXPECT_EQ(0u, Requests().find("POST /api/v2/file/upload ok ")) << Requests();
}

TEST_F(UploadCommandTest, ALargeFileGoesGzippedWithItsProgressShown)
{
    const std::string url = StartServer("200");
    const std::string csv = PathOf("long drive.csv");
    {
        // The inner block closes the stream before file_size is asked; otherwise rows still in the
        // buffer could be missing from the size.
        std::ofstream out(csv, std::ios::binary);
        out << "WigleWifi-1.6,appRelease=1.6.2\r\nMAC,SSID,AuthMode,FirstSeen,Channel,Frequency,RSSI,CurrentLatitude,"
               "CurrentLongitude,AltitudeMeters,AccuracyMeters,RCOIs,MfgrId,Type\r\n";
        // The low two bytes of i end the address, in hex without padding: 300 is 0x12c and gives
        // 1:2c. A row has at least 90 bytes, so 20000 rows exceed the 1 MiB asserted below.
        for (int i = 0; i < 20000; ++i)
            out << "00:11:22:33:" << std::hex << (i >> 8 & 0xff) << ':' << (i & 0xff) << std::dec
                << ",Net,[ESS],2024-05-10 12:00:00,6,2437,-60,47.250000,19.500000,0,15,,,WIFI\r\n";
    }
    const auto size = std::filesystem::file_size(csv);
    ASSERT_GT(size, 1u << 20);
    CliRun run = Cli("upload '" + csv + "' --server " + url + " --cacert '" + PathOf("ca.pem") + "'");
    EXPECT_EQ(0, run.status) << run.err;
    EXPECT_NE(std::string::npos, run.err.find("100% sent")) << run.err;
    // The name has gained .gz, but the size in the log is that of the plain CSV.
    EXPECT_EQ(0u, Requests().find("POST /api/v2/file/upload ok file long drive.csv.gz " + std::to_string(size) +
                                  " WigleWifi-1.6,"))
        << Requests().substr(0, 200);
}

} // namespace
