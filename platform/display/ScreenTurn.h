#pragma once
// What the screen becomes when it turns between portrait and landscape.

#include "platform/base/Geometry.h"

// The handheld's work area turns into its work area of the other orientation (240x268 and 320x188: the
// system bars stay at the top and the bottom); any other screen swaps its sides.
SIZE TurnedScreenSize(SIZE size);
