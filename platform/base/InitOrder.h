#pragma once
// The program's globals live in their subsystems' sources but must be constructed in one fixed order
// (and destroyed in the reverse one): the resources the platform reads while they are built, the
// application object, the settings, the texts, the network log, the adapter, the GPS source. GCC's
// init_priority gives that order across translation units.

#define QUENDAL_INIT_ORDER(n) __attribute__((init_priority(n)))

#define QUENDAL_INIT_RESOURCES 1000
#define QUENDAL_INIT_APP 1001
#define QUENDAL_INIT_SETTINGS 1002
#define QUENDAL_INIT_STRINGS 1003
#define QUENDAL_INIT_NETWORK_LOG 1004
#define QUENDAL_INIT_ADAPTER 1005
#define QUENDAL_INIT_GPS 1006
