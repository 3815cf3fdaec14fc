#pragma once

#include "tests/platform/win/controls/CControlTestBench.h"

#include "netlog/CNetworkLog.h"
#include "platform/framework/CWnd.h"
#include "platform/framework/MessageMapEntries.h"
#include "platform/wlan/CScenarioParser.h"
#include "platform/wlan/CSimBackend.h"
#include "platform/wlan/WlanBackends.h"
#include "res/bitmaps/BitmapResources.h"
#include "settings/CAppSettings.h"
#include "wifi/CWifiLurvane.h"

#include <memory>
#include <string>
#include <vector>

// The control test bench with its parent window tied to a framework object, so that the parent offers
// its controls' notifications back to them (custom draw reaches the list control that way), and with
// the pen downs the parent receives recorded. The network log starts empty, the settings at their
// defaults with the adapter "wlan0", and the wireless driver is a simulated one with no networks.
class CScannerTestBench : public CControlTestBench {
public:
    struct PenDown {
        UINT flags;
        POINT at;
    };

    class CRecordingParent : public CWnd {
    public:
        void OnLButtonDown(UINT flags, POINT at) { penDowns.push_back({flags, at}); }
        const CMessageMap* GetMessageMap() const override
        {
            static const CMessageMap map(CWnd::GetMessageMap(), {msg::LButtonDown(&CRecordingParent::OnLButtonDown)});
            return &map;
        }
        std::vector<PenDown> penDowns;
    };

protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        m_parentWnd.SubclassWindow(m_parent);
        RegisterBitmapResources();
        for (int index = 0; index < CAppSettings::kIntCount; ++index)
            theSettings.SetInt(index, index == FontSize ? 12 : (index == ScanSpeed ? 2 : 0));
        theSettings.SetString(Adapter, u"wlan0");
        theNetworkLog.Clear();
        UseScenario("");
    }

    void TearDown() override
    {
        CControlTestBench::TearDown();
        SetWlanBackend(nullptr);
        theAdapter.CloseDriver();
        theAdapter.OpenDriver();
        theNetworkLog.Clear();
    }

    // The simulated driver plays the scenario lines after a wireless adapter "wlan0".
    void UseScenario(const std::string& lines)
    {
        CScenario scenario;
        std::string error;
        ASSERT_TRUE(CScenarioParser::Parse("adapter wlan0 wireless\n" + lines, "test.scn", &scenario, &error)) << error;
        SetWlanBackend(std::make_shared<CSimBackend>(std::move(scenario)));
        theAdapter.CloseDriver();
        theAdapter.OpenDriver();
    }

    // Adds a network to the log, its address 00:1a:2b:3c:4d:<last> and its name "N<last % 10>" unless
    // given, and rebuilds the display order.
    static CNetworkRecord AddNetwork(BYTE last, uint32_t security, int32_t rssi, bool active,
                                     WStringView name = WStringView())
    {
        CNetworkRecord record;
        const BYTE bssid[6] = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, last};
        std::copy(std::begin(bssid), std::end(bssid), record.bssid);
        const WString text = name.empty() ? WString{u'N', static_cast<WCHAR>(u'0' + last % 10)} : WString(name);
        WStrCopy(record.ssid, RECORD_SSID_UNITS, text);
        record.id = static_cast<int32_t>(theNetworkLog.NextId());
        record.security = security;
        record.infrastructureMode = 1;
        record.rssi = rssi;
        record.bestRssi = rssi;
        record.worstRssi = rssi;
        record.active = active;
        EXPECT_TRUE(theNetworkLog.InsertRecord(record));
        int rows = 0;
        int active_ = 0;
        theNetworkLog.RebuildDisplayOrder(&rows, &active_);
        return record;
    }

    // The display row of the record with that id; -1 when it is not listed.
    static int RowOf(int32_t id)
    {
        CNetworkRecord record;
        for (int row = 0; theNetworkLog.GetRow(row, &record); ++row)
            if (record.id == id)
                return row;
        return -1;
    }

    CRecordingParent m_parentWnd;
};
