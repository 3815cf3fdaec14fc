#pragma once
// OLE Automation dates: a double counting days since 1899-12-30 00:00, whose fraction is the time of
// day. Before that day the value is negative and its fraction still counts forward from midnight of
// the day named by the integer part: -1.25 is 1899-12-29 06:00.

#include "platform/base/Types.h"

// Converts a local calendar time (years 100 to 9999) to an OLE date; milliseconds are dropped.
// FALSE for fields that name no real date or time.
BOOL SystemTimeToVariantTime(const SYSTEMTIME* st, double* date);

// Converts an OLE date to calendar time, rounded to the second. FALSE for NaN, infinities and values
// outside 100-01-01 .. 9999-12-31 23:59:59, leaving *st unchanged.
BOOL VariantTimeToSystemTime(double date, SYSTEMTIME* st);
