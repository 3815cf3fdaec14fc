/*
 * Defines the flag as clear, so ticks count from startup.
 */
#include "ui/scanner/TicksHeld.h"

bool ticksHeld = false;
