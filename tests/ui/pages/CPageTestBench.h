#pragma once

#include "../../netlog/NetworkLogFixture.h"
#include "../../platform/win/controls/CControlTestBench.h"

#include "platform/base/VirtualKeys.h"
#include "platform/framework/CWnd.h"
#include "platform/sys/Registry.h"
#include "platform/win/controls/CFileChooser.h"
#include "platform/win/controls/CMessageBox.h"
#include "res/bitmaps/BitmapResources.h"
#include "res/dialogs/DialogResources.h"
#include "res/strings/CStringTable.h"
#include "settings/CLanguageStrings.h"
#include "tests/CTestFolder.h"
#include "ui/controls/CColoredDlg.h"
#include "ui/controls/ControlColors.h"
#include "ui/pages/CPageHost.h"

#include <filesystem>
#include <string>
#include <vector>

// What a page tells the window that holds it.
class CRecordingHost : public CWnd, public CPageHost {
public:
    void ReturnScannerToList() override { ++returnsToList; }
    void SetScannerListFontSize(int size) override { fontSizes.push_back(size); }

    int returnsToList = 0;
    std::vector<int> fontSizes;
};

// A page's world: the test screen's parent window as the page's host, the program's dialogs, texts and
// bitmaps, the settings at their defaults, an empty network log, a GPS receiver whose open devices are
// counted, and a scratch folder.
class CPageTestBench : public CControlTestBench {
protected:
    void SetUp() override
    {
        CControlTestBench::SetUp();
        RegisterDialogResources();
        RegisterBitmapResources();
        ASSERT_TRUE(CStringTable::RegisterBuiltIn());
        theStrings.LoadLanguage(0);
        const int32_t defaults[CAppSettings::kIntCount] = {12, 2, 0, 0, 1, 0, 0};
        for (int i = 0; i < CAppSettings::kIntCount; ++i)
            theSettings.SetInt(i, defaults[i]);
        PlatformRegistry() = CRegistryStore();
        s_openDevices = 0;
        SetGpsBackendFactory([] { return std::make_unique<CCountedGps>(); });
        theNetworkLog.Clear();
        ASSERT_TRUE(m_host.Attach(m_parent));
    }

    void TearDown() override
    {
        m_host.Detach();
        CControlTestBench::TearDown();
        theNetworkLog.Clear();
        SetGpsBackendFactory(nullptr);
        PlatformRegistry() = CRegistryStore();
    }

    // The page made from its template in the host, coloured and shown as the main window does.
    void OpenPage(CColoredDlg& page, UINT templateId)
    {
        ASSERT_TRUE(page.Create(templateId, &m_host));
        page.SetBackgroundColor(GetLightCaptionColor());
        page.SetTextColor(RGB(0, 0, 0));
        page.ShowWindow(SW_SHOW);
        Pump();
    }

    // A command from the page's control, as a click on it sends it.
    static void Click(CWnd& page, int id)
    {
        page.SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                         reinterpret_cast<LPARAM>(::GetDlgItem(page.m_hWnd, id)));
    }

    static void Type(WStringView text)
    {
        for (WCHAR c : text)
            PostMessageW(GetFocus(), WM_CHAR, c, 1);
    }

    // The open or save dialog on the screen, null when there is none.
    static HWND FileDialog()
    {
        for (HWND top : CWindowSystem::Instance().Tree().TopLevel())
            if (dynamic_cast<CFileChooser*>(CControlWindow::FromHandle(top)))
                return top;
        return nullptr;
    }

    // A step that takes the text of the message box shown now into *text, and closes the box; a step
    // that finds no box leaves *text as it was.
    static std::function<void()> ReadMessageBox(WString* text)
    {
        return [text] {
            for (HWND top : CWindowSystem::Instance().Tree().TopLevel())
                if (auto* box = dynamic_cast<CMessageBox*>(CControlWindow::FromHandle(top))) {
                    *text = box->Text();
                    Key(VK_RETURN);
                }
        };
    }

    // The steps that choose the type at the 1-based index in the file dialog, type the path and take it.
    static std::vector<std::function<void()>> ChooseInDialog(const std::filesystem::path& path, int type = 1)
    {
        std::vector<std::function<void()>> steps{[] { SetFocus(GetDlgItem(FileDialog(), 103)); }};
        for (int i = 1; i < type; ++i)
            steps.push_back([] { Key(VK_DOWN); });
        WString typed = Utf8ToWide(path.native());
        steps.push_back([] { SetFocus(GetDlgItem(FileDialog(), 105)); });
        steps.push_back([typed] { Type(typed); });
        steps.push_back([] { Key(VK_RETURN); });
        return steps;
    }

    static inline int s_openDevices = 0;
    CRecordingHost m_host;
    CTestFolder m_folder{"pages"};
    const std::filesystem::path& m_dir = m_folder.Path();

private:
    class CCountedGps final : public IGpsBackend {
    public:
        CCountedGps() { ++s_openDevices; }
        ~CCountedGps() override { --s_openDevices; }
        bool LatestReport(GpsReport* report) override
        {
            *report = GpsReport();
            return true;
        }
    };
};
