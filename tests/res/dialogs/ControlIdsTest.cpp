/*
 * Compares the control ids in code with the dialog templates that are registered as resources. A
 * table maps each dialog to its expected controls; the test registers the templates, parses each
 * one and walks both lists side by side. Position matters as well as content, so a control that is
 * moved, added or dropped in a template needs the same change in the table.
 */
#include "res/dialogs/ControlIds.h"

#include "platform/sys/Resources.h"
#include "platform/win/CDialogTemplate.h"
#include "res/dialogs/DialogResources.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

struct NamedControl {
    int id;
    const char16_t* className;
};

// Every control of each built-in dialog is named in ControlIds.h, with the window class the code
// expects behind it.
TEST(ControlIdsTest, NameEveryControlOfTheTemplates)
{
    // Each list is in template order, as item i of the parsed dialog is compared with entry i
    // here.
    const std::map<int, std::vector<NamedControl>> dialogs = {
        {IDD_MAIN, {{IDC_MAIN_TABS, u"CCustomTabCtrl"}, {IDC_EXIT, u"BUTTON"}, {IDC_SUSPEND, u"BUTTON"}}},
        {IDD_SCANNER,
         {{IDC_NETWORK_LIST, u"SysListView32"},
          {IDC_HISTORY_GRAPH, u"OScopeCtrlClass"},
          {IDC_ACTIVE_LABEL, u"STATIC"},
          {IDC_GPS_LABEL, u"STATIC"}}},
        {IDD_OPTIONS,
         {{IDC_ADAPTER_LABEL, u"STATIC"},
          {IDC_ADAPTER_COMBO, u"COMBOBOX"},
          {IDC_SPEED_LABEL, u"STATIC"},
          {IDC_SPEED_SLIDER, u"CustomSliderClass"},
          {IDC_SPEED_TEXT, u"STATIC"},
          {IDC_FONT_LABEL, u"STATIC"},
          {IDC_FONT_SLIDER, u"CustomSliderClass"},
          {IDC_HIDE_SECURED, u"BUTTON"},
          {IDC_HIDE_PEERS, u"BUTTON"},
          {IDC_SOUND_OFF, u"BUTTON"},
          {IDC_GPS_OFF, u"BUTTON"},
          {IDC_ABOUT, u"BUTTON"}}},
        {IDD_LOGS,
         {{IDC_CLEAR, u"BUTTON"},
          {IDC_LOAD, u"BUTTON"},
          {IDC_MERGE, u"BUTTON"},
          {IDC_SAVE_EXPORT, u"BUTTON"},
          {IDC_EXPORT_OPTIONS, u"BUTTON"},
          {IDC_FULL_NAME, u"BUTTON"},
          {IDC_SHIFT_IDENTICAL, u"BUTTON"},
          {IDC_EXPORT_OPEN, u"BUTTON"},
          {IDC_EXPORT_WEP, u"BUTTON"},
          {IDC_EXPORT_WPA, u"BUTTON"}}},
    };
    // Must come before the lookups below, which find the templates among the registered resources.
    RegisterDialogResources();
    for (const auto& [dialog, named] : dialogs) {
        CDialogTemplate parsed;
        std::string error;
        ASSERT_TRUE(parsed.Parse(FindResourceBytes(ResourceType::Dialog, dialog), &error)) << dialog << ": " << error;
        // Fatal on a mismatch, so the loop below cannot index past the parsed items, and an
        // unnamed extra control is noticed too.
        ASSERT_EQ(parsed.Items().size(), named.size()) << "dialog " << dialog;
        for (size_t i = 0; i < named.size(); ++i) {
            EXPECT_EQ(parsed.Items()[i].id, named[i].id) << "dialog " << dialog << " control " << i;
            EXPECT_EQ(parsed.Items()[i].className, named[i].className) << "dialog " << dialog << " control " << i;
        }
    }
}

} // namespace
