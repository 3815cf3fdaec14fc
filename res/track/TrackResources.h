#pragma once
// The demo drive's GPS track, embedded at build time.

// Registers the demo track as the Data resource IDR_DEMO_TRACK; the programs do it before their GPS
// source opens its device.
void RegisterTrackResources();
