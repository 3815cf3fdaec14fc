/*
 * Exercises the registry calls against the store that PlatformRegistry returns. The fixture
 * replaces that store before each test, so no key or value is carried over. One test follows a key
 * from failed open to creation, reopening and closing; the other reads values into a buffer that
 * fits them and one that does not.
 */
#include "platform/sys/Registry.h"

#include <gtest/gtest.h>

namespace {

class RegistryCalls : public ::testing::Test {
protected:
    void SetUp() override { PlatformRegistry() = CRegistryStore(); }
};

TEST_F(RegistryCalls, OpenWithoutCreateFailsUntilTheKeyIsCreated)
{
    HKEY key = 0;
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quendal", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    DWORD disposition = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quendal", REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, &key,
                              &disposition),
              ERROR_SUCCESS);
    EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    // The lower-case path finds the key made with capitals: names are compared without regard to
    // case.
    EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"software\\quendal", 0, KEY_READ, &key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE) << "a closed handle is gone";
}

TEST_F(RegistryCalls, QueryReturnsBytesOfAnyTypeThatFitTheBuffer)
{
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quendal", 0, 0, &key, nullptr), ERROR_SUCCESS);
    // sizeof counts the terminator too: two 16-bit units, four bytes, which just fit the int32_t
    // read below.
    const WCHAR one[] = u"1";
    ASSERT_EQ(RegSetValueExW(key, u"FontSize", 0, REG_SZ, reinterpret_cast<const BYTE*>(one), sizeof one),
              ERROR_SUCCESS);
    DWORD gps = 1;
    ASSERT_EQ(RegSetValueExW(key, nullptr, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&gps), 4), ERROR_SUCCESS);

    int32_t value = 0;
    DWORD size = 4;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExW(key, u"FontSize", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_SUCCESS);
    // Read as a little-endian number the bytes make 0x31, which is 49; text is not converted to a
    // number.
    EXPECT_EQ(value, 49) << "a REG_SZ \"1\" is the bytes 31 00 00 00";
    EXPECT_EQ(type, REG_SZ);

    size = 4;
    ASSERT_EQ(RegQueryValueExW(key, u"", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(value, 1) << "the unnamed value, by empty name as well as by null";

    const WCHAR longer[] = u"wlan0";
    ASSERT_EQ(RegSetValueExW(key, u"Adapter", 0, REG_SZ, reinterpret_cast<const BYTE*>(longer), sizeof longer),
              ERROR_SUCCESS);
    // A mark to show whether the failing call touches the buffer. The text needs six units of two
    // bytes, so size comes back as 12 against the 4 offered.
    value = 7;
    size = 4;
    EXPECT_EQ(RegQueryValueExW(key, u"Adapter", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_MORE_DATA);
    EXPECT_EQ(size, sizeof longer);
    EXPECT_EQ(value, 7) << "nothing is written past or into a buffer that is too small";
    EXPECT_EQ(RegQueryValueExW(key, u"Missing", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(key);
}

} // namespace
