/*
 * Answers the start-up call with success and does nothing else.
 */
#include "platform/win/Shell.h"

BOOL SHInitExtraControls()
{
    return TRUE;
}
