/*
 * Hands the embedded dialog templates and the network menu to the platform's resource table, each
 * under its type and id. The menu goes in as Menu, not Dialog, so it must be looked up by that
 * type.
 */
#include "res/dialogs/DialogResources.h"

#include "platform/sys/Resources.h"

#include <cstdint>
#include <span>

extern const std::span<const uint8_t> kMainDialog;
extern const std::span<const uint8_t> kScannerDialog;
extern const std::span<const uint8_t> kOptionsDialog;
extern const std::span<const uint8_t> kLogsDialog;
extern const std::span<const uint8_t> kNetworkMenu;

void RegisterDialogResources()
{
    RegisterResource(ResourceType::Dialog, IDD_MAIN, kMainDialog);
    RegisterResource(ResourceType::Dialog, IDD_SCANNER, kScannerDialog);
    RegisterResource(ResourceType::Dialog, IDD_OPTIONS, kOptionsDialog);
    RegisterResource(ResourceType::Dialog, IDD_LOGS, kLogsDialog);
    RegisterResource(ResourceType::Menu, IDR_NETWORK_MENU, kNetworkMenu);
}
