/*
 * Exercises the C-style GPS calls from open to close against a fake backend. The fixture installs
 * a factory that GPSOpenDevice draws on, and prepares a position record that the reads fill in. No
 * receiver, clock or track is involved.
 */
#include "platform/gnss/GpsApi.h"

#include "platform/gnss/GpsBackends.h"

#include <gtest/gtest.h>

namespace {

// A receiver that always has the same fresh fix.
class FixedBackend final : public IGpsBackend {
public:
    bool LatestReport(GpsReport* report) override
    {
        report->hasFix = true;
        report->latitude = 47.4979;
        report->longitude = 19.0402;
        report->hdop = 1.1f;
        report->quality = 1;
        return true;
    }
};

class GpsApiTest : public testing::Test {
protected:
    GpsApiTest()
    {
        // The factory has to be in place before a test opens the device; the destructor takes it
        // out again so that later tests do not get the fake.
        SetGpsBackendFactory([] { return std::make_unique<FixedBackend>(); });
        m_position.dwVersion = GPS_VERSION_1;
        m_position.dwSize = GPS_POSITION_SIZE;
    }
    ~GpsApiTest() override { SetGpsBackendFactory(nullptr); }

    GPS_POSITION m_position;
};

TEST_F(GpsApiTest, OpensReadsAndClosesTheInstalledBackend)
{
    void* device = GPSOpenDevice(nullptr, nullptr, nullptr, 0);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(GPSGetPosition(device, &m_position, 251, 0), ERROR_SUCCESS);
    EXPECT_DOUBLE_EQ(m_position.dblLatitude, 47.4979);
    EXPECT_EQ(GPSCloseDevice(device), ERROR_SUCCESS);
}

TEST_F(GpsApiTest, RefusesHandlesThatAreNotOpenAndRecordsOfAnotherLayout)
{
    void* device = GPSOpenDevice(nullptr, nullptr, nullptr, 0);
    GPS_POSITION unversioned;
    // Without the version and size that the fixture sets in m_position, a record is refused even
    // on an open handle.
    EXPECT_EQ(GPSGetPosition(device, &unversioned, 251, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GPSGetPosition(device, nullptr, 251, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(GPSCloseDevice(device), ERROR_SUCCESS);

    // The old handle value must be recognised as closed, both for reading and for closing again.
    EXPECT_EQ(GPSGetPosition(device, &m_position, 251, 0), ERROR_INVALID_HANDLE) << "closed";
    EXPECT_EQ(GPSCloseDevice(device), ERROR_INVALID_HANDLE) << "closed twice";
    EXPECT_EQ(GPSGetPosition(nullptr, &m_position, 251, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(m_position.dblLatitude, 0.0);
}

TEST_F(GpsApiTest, NoBackendOpensNothing)
{
    // A factory may return an empty pointer, and opening then yields a null handle.
    SetGpsBackendFactory([] { return std::unique_ptr<IGpsBackend>(); });
    EXPECT_EQ(GPSOpenDevice(nullptr, nullptr, nullptr, 0), nullptr);
}

} // namespace
