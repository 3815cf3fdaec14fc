#!/usr/bin/env python3
"""Writes a capture for the side-by-side test: beacons of open, WEP, WPA and WPA2 networks on 2.4 and
5 GHz channels, a hidden one, an ad hoc peer, signals that change over time, and damaged frames among
them, each behind the capture header a driver of the given kind puts before it (radiotap, Prism, AVS
or PPI). With a snap length, every frame is kept only to that many bytes, as tcpdump -s does.
Usage: make_capture.py OUT.pcap [radiotap|prism|avs|ppi] [SNAPLEN]"""

import struct
import sys

from scapy.all import Dot11, Dot11Beacon, Dot11Elt, RadioTap, Raw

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


LINK_TYPES = {"radiotap": 127, "prism": 119, "avs": 163, "ppi": 192}
HEADER = "radiotap"


def prism(channel, signal):
    """wlan-ng's Prism header: message code and length, device name, then ten items of did, status,
    length and data, the signal in the rssi item."""
    items = [(1, 0), (2, 0), (3, channel), (4, signal & 0xFFFFFFFF), (5, 0), (6, 0), (7, 0), (8, 2), (9, 0), (10, 0)]
    header = struct.pack("<II16s", 0x44, 144, b"wlan0")
    for number, value in items:
        header += struct.pack("<IHHI", number << 16 | 0x44, 0, 4, value)
    return header


def avs(channel, signal):
    """The AVS header, big-endian, its signal given as dBm (ssi_type 2)."""
    return struct.pack(">IIQQIIIIIIiiII", 0x80211001, 64, 0, 0, 4, channel, 20, 0, 0, 2, signal, -95, 0, 0)


def ppi(mhz, signal, flags=0):
    """A PPI header around a bare 802.11 frame with its 802.11-common field."""
    common = struct.pack("<QHHHHBBbb", 0, flags, 2, mhz, 0x00A0 if mhz < 3000 else 0x0140, 0, 0, signal, -95)
    return struct.pack("<BBHI", 0, 0, 8 + 4 + len(common), 105) + struct.pack("<HH", 2, len(common)) + common


def header(channel, mhz, signal, flags):
    """The capture header of the chosen kind; a checksum that failed (radiotap flag 0x40) is told by
    radiotap and PPI alone, so the other kinds return None for such a frame."""
    if HEADER == "radiotap":
        return RadioTap(present="Flags+Channel+dBm_AntSignal", Flags=flags, ChannelFrequency=mhz,
                        ChannelFlags=0x00A0 if mhz < 3000 else 0x0140, dBm_AntSignal=signal)
    if HEADER == "ppi":
        return Raw(ppi(mhz, signal, 0x0004 if flags & 0x40 else 0))
    if flags & 0x40:
        return None
    return Raw(prism(channel, signal) if HEADER == "prism" else avs(channel, signal))


def beacon(bssid, ssid, channel, mhz, capability, extra, signal, flags=0):
    frame = header(channel, mhz, signal, flags)
    if frame is None:
        return None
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
    frames = [frame for frame in frames if frame is not None]
    cut = Raw(bytes(beacon("00:0a:00:00:00:99", b"Cut", 6, 2437, "ESS+privacy", [(48, RSN)], -30))[:-9])
    noise = header(6, 2437, -30, 0) / Raw(bytes.fromhex("8000") + bytes(range(7, 60)))
    for frame in frames + [cut, noise]:
        frame.time = time
    return frames + [cut, noise]


def write_pcap(path, frames, snaplen):
    """A classic pcap file, microsecond stamps; each frame kept to the snap length."""
    with open(path, "wb") as out:
        out.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, snaplen, LINK_TYPES[HEADER]))
        for frame in frames:
            data = bytes(frame)
            micros = round(float(frame.time) * 1000000)
            kept = data[:snaplen]
            out.write(struct.pack("<IIII", micros // 1000000, micros % 1000000, len(kept), len(data)))
            out.write(kept)


def main():
    global HEADER
    HEADER = sys.argv[2] if len(sys.argv) > 2 else "radiotap"
    snaplen = int(sys.argv[3]) if len(sys.argv) > 3 else 65535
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
    write_pcap(sys.argv[1], frames, snaplen)


if __name__ == "__main__":
    main()
