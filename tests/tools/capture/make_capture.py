#!/usr/bin/env python3
"""Writes a radiotap capture for the side-by-side test: beacons of open, WEP, WPA and WPA2 networks on
2.4 and 5 GHz channels, a hidden one, an ad hoc peer, signals that change over time, and damaged
frames among them. Usage: make_capture.py OUT.pcap"""

import sys

from scapy.all import Dot11, Dot11Beacon, Dot11Elt, RadioTap, Raw, wrpcap

START = 1715342400.0  # 2024-05-10 12:00:00 UTC
SECONDS = 20
INTERVAL = 0.1

RSN = bytes.fromhex("0100000fac040100000fac040100000fac020000")
WPA = bytes.fromhex("0050f20101000050f20201000050f20201000050f202")

# bssid, ssid, channel, MHz, capability, extra elements, signal at the start and at the peak
NETWORKS = [
    ("00:0a:00:00:00:01", b"OpenCafe", 1, 2412, "ESS", [], -80, -42),
    ("00:0a:00:00:00:02", b"OldWep", 6, 2437, "ESS+privacy", [], -85, -61),
    ("00:0a:00:00:00:03", b"WpaHome", 11, 2462, "ESS+privacy", [(221, WPA)], -90, -55),
    ("00:0a:00:00:00:04", b"Wpa2Office", 36, 5180, "ESS+privacy", [(48, RSN)], -75, -48),
    ("00:0a:00:00:00:05", b"", 149, 5745, "ESS+privacy", [(48, RSN)], -88, -66),
    ("00:0a:00:00:00:07", b"\0\0\0\0\0", 44, 5220, "ESS+privacy", [(48, RSN)], -83, -71),
    ("02:0a:00:00:00:06", b"AdHocPeer", 3, 2422, "IBSS", [], -70, -58),
]


def signal_at(start, peak, t):
    """Rises in whole steps for the first half of the capture, then stays at its peak."""
    half = SECONDS / 2
    if t >= half:
        return peak
    return start + int((peak - start) * t / half)


def beacon(bssid, ssid, channel, mhz, capability, extra, signal, flags=0):
    frame = RadioTap(present="Flags+Channel+dBm_AntSignal", Flags=flags, ChannelFrequency=mhz,
                     ChannelFlags=0x00A0 if mhz < 3000 else 0x0140, dBm_AntSignal=signal)
    frame /= Dot11(type=0, subtype=8, addr1="ff:ff:ff:ff:ff:ff", addr2=bssid, addr3=bssid)
    frame /= Dot11Beacon(cap=capability, beacon_interval=100)
    frame /= Dot11Elt(ID=0, info=ssid)
    frame /= Dot11Elt(ID=1, info=b"\x82\x84\x8b\x96\x0c\x12\x18\x24")
    frame /= Dot11Elt(ID=3, info=bytes([channel]))
    for element_id, body in extra:
        frame /= Dot11Elt(ID=element_id, info=body)
    return frame


def damaged(time):
    """A beacon of a known network and one of a network heard nowhere else, both failed their checksum
    as the radio saw it; a beacon cut inside its RSN element; a frame of random bytes."""
    frames = [
        beacon("00:0a:00:00:00:01", b"OpenCafe", 1, 2412, "ESS", [], -10, flags=0x40),
        beacon("00:0a:00:00:00:98", b"Ghost", 6, 2437, "ESS", [], -20, flags=0x40),
    ]
    cut = RadioTap(bytes(beacon("00:0a:00:00:00:99", b"Cut", 6, 2437, "ESS+privacy", [(48, RSN)], -30))[:-9])
    noise = RadioTap(present="Flags+Channel+dBm_AntSignal", ChannelFrequency=2437, ChannelFlags=0x00A0,
                     dBm_AntSignal=-30) / Raw(bytes.fromhex("8000") + bytes(range(7, 60)))
    for frame in frames + [cut, noise]:
        frame.time = time
    return frames + [cut, noise]


def main():
    frames = []
    step = 0
    while step * INTERVAL < SECONDS:
        t = step * INTERVAL
        for bssid, ssid, channel, mhz, capability, extra, start, peak in NETWORKS:
            frame = beacon(bssid, ssid, channel, mhz, capability, extra, signal_at(start, peak, t))
            frame.time = START + t
            frames.append(frame)
        if step % 10 == 5:
            frames += damaged(START + t)
        step += 1
    wrpcap(sys.argv[1], frames)


if __name__ == "__main__":
    main()
