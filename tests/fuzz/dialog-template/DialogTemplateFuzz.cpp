// Feeds arbitrary bytes to the dialog template and menu readers: each must refuse with a reason, or
// accept a whole template or menu: a template of at most kMaxItems controls of sizes that are not
// negative, a menu whose every pop-up owns a sub-menu that exists, and which destroys once, whole.

#include "platform/win/CDialogTemplate.h"
#include "platform/win/CMenuTable.h"
#include "platform/win/Menu.h"

#include <cstdlib>
#include <span>
#include <string>

namespace {

void CheckTemplate(std::span<const uint8_t> bytes)
{
    CDialogTemplate dialog;
    std::string error;
    if (!dialog.Parse(bytes, &error)) {
        if (error.empty())
            std::abort();
        return;
    }
    if (dialog.Items().size() > CDialogTemplate::kMaxItems)
        std::abort();
    for (const CDialogTemplate::Item& item : dialog.Items())
        if (item.cx < 0 || item.cy < 0)
            std::abort();
}

// Every sub-menu reachable from menu exists; the count of menus reached, or -1 for a dangling one.
int ReachableMenus(CMenuTable& table, HMENU menu, int depth)
{
    const CMenuTable::Menu* found = table.Find(menu);
    if (!found || depth > 64)
        return -1;
    int count = 1;
    for (const CMenuTable::Item& item : found->items) {
        if ((item.flags & MF_POPUP) == 0)
            continue;
        const int below = ReachableMenus(table, item.subMenu, depth + 1);
        if (below < 0)
            return -1;
        count += below;
    }
    return count;
}

void CheckMenu(std::span<const uint8_t> bytes)
{
    CMenuTable& table = CMenuTable::Instance();
    std::string error;
    HMENU menu = table.Load(bytes, &error);
    if (!menu) {
        if (error.empty())
            std::abort();
        return;
    }
    if (ReachableMenus(table, menu, 0) < 1 || !table.Destroy(menu) || table.Find(menu) || table.Destroy(menu))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::span<const uint8_t> bytes(data, size);
    CheckTemplate(bytes);
    CheckMenu(bytes);
    return 0;
}
