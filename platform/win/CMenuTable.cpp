/*
 * Owns the menus behind the HMENU handles and builds them from the text form of a menu resource.
 * Handles are counter values used as map keys, and a submenu is a menu of its own, which its
 * parent's item refers to by handle. Load tracks the menus still open on a stack and adds each
 * item to the topmost; Destroy and Locate follow the same links downwards.
 */
#include "platform/win/CMenuTable.h"

#include "platform/win/CTemplateLexer.h"
#include "platform/win/Menu.h"

#include <algorithm>

namespace {
// A menu resource nests pop-ups no deeper than this.
constexpr size_t kMaxDepth = 8;
constexpr size_t kMaxItems = 255;

std::string At(const CTemplateLexer::Line& line, const char* reason)
{
    return "line " + std::to_string(line.number) + ": " + reason;
}
} // namespace

CMenuTable& CMenuTable::Instance()
{
    static CMenuTable table;
    return table;
}

HMENU CMenuTable::Create(bool popup)
{
    HMENU menu = reinterpret_cast<HMENU>(m_nextHandle++);
    auto created = std::make_unique<Menu>();
    created->popup = popup;
    m_menus.emplace(menu, std::move(created));
    return menu;
}

bool CMenuTable::Destroy(HMENU menu)
{
    auto it = m_menus.find(menu);
    if (it == m_menus.end())
        return false;
    // Taken out of the map before its submenus are destroyed, so a menu reached again through its
    // own items is no longer found and the recursion ends.
    std::unique_ptr<Menu> gone = std::move(it->second);
    m_menus.erase(it);
    for (const Item& item : gone->items)
        if (item.subMenu)
            Destroy(item.subMenu);
    return true;
}

CMenuTable::Menu* CMenuTable::Find(HMENU menu)
{
    auto it = m_menus.find(menu);
    return it == m_menus.end() ? nullptr : it->second.get();
}

CMenuTable::Item* CMenuTable::Locate(HMENU menu, UINT item, UINT flags, HMENU* owner)
{
    Menu* found = Find(menu);
    if (!found)
        return nullptr;
    // A position counts within this menu alone and may name a pop-up or separator.
    if (flags & MF_BYPOSITION) {
        if (item >= found->items.size())
            return nullptr;
        if (owner)
            *owner = menu;
        return &found->items[item];
    }
    for (Item& entry : found->items) {
        // Pop-ups keep a handle as their id and separators 0, so neither may match a command id.
        if (!(entry.flags & (MF_POPUP | MF_SEPARATOR)) && entry.id == item) {
            if (owner)
                *owner = menu;
            return &entry;
        }
        // Depth first: of two items with the same id, the earlier in reading order wins, and owner
        // receives the submenu that holds it.
        if (entry.subMenu)
            if (Item* inner = Locate(entry.subMenu, item, flags, owner))
                return inner;
    }
    return nullptr;
}

HMENU CMenuTable::Load(std::span<const uint8_t> bytes, std::string* error)
{
    std::vector<CTemplateLexer::Line> lines;
    if (!CTemplateLexer::Split(bytes, &lines, error))
        return nullptr;
    if (lines.empty() || lines[0].tokens[0].word != "menu" || lines[0].tokens.size() != 2) {
        *error = "a menu starts with: menu ID";
        return nullptr;
    }
    HMENU root = Create(false);
    std::vector<HMENU> open{root};
    // Destroying the root frees everything built so far, since each pop-up is attached to its
    // parent as soon as it is created.
    auto fail = [&](const CTemplateLexer::Line& line, const char* reason) {
        *error = At(line, reason);
        Destroy(root);
        return nullptr;
    };
    for (size_t i = 1; i < lines.size(); ++i) {
        const CTemplateLexer::Line& line = lines[i];
        const auto& t = line.tokens;
        const std::string& keyword = t[0].word;
        if (open.empty())
            return fail(line, "a line after the menu's last end");
        // The map holds menus through unique_ptr, so this pointer stays valid when Create adds
        // another.
        Menu* current = Find(open.back());
        if (current->items.size() >= kMaxItems)
            return fail(line, "more than 255 items in one menu");
        if (keyword == "popup") {
            if (t.size() != 2 || !t[1].quoted)
                return fail(line, "expected: popup \"text\"");
            // The stack includes the root: at size 8 an eighth nested pop-up still opens, at size
            // 9 the next is refused.
            if (open.size() > kMaxDepth)
                return fail(line, "pop-ups nested too deep");
            HMENU sub = Create(true);
            current->items.push_back(Item{MF_POPUP, reinterpret_cast<UINT_PTR>(sub), sub, t[1].text});
            open.push_back(sub);
        } else if (keyword == "item") {
            int64_t id = 0;
            if (t.size() != 3 || !CTemplateLexer::ToNumber(t[1], 0, 65535, &id) || !t[2].quoted)
                return fail(line, "expected: item ID \"text\"");
            current->items.push_back(Item{MF_STRING, static_cast<UINT_PTR>(id), nullptr, t[2].text});
        } else if (keyword == "separator") {
            current->items.push_back(Item{MF_SEPARATOR, 0, nullptr, {}});
        } else if (keyword == "end") {
            // The root has no end line of its own, so it stays on the stack.
            if (open.size() == 1)
                return fail(line, "end without a pop-up");
            open.pop_back();
        } else {
            return fail(line, "unknown line");
        }
    }
    if (open.size() != 1) {
        *error = "a pop-up without its end";
        Destroy(root);
        return nullptr;
    }
    return root;
}
