#!/usr/bin/env python3
"""Writes a route file of N stations, every line section on an analog line
system (0..57 in turn), with group transits between the two terminal ТЧ
points, so the whole route is one simple section over СИП-60.
Usage: analog_route.py N FILE"""
import sys


def main():
    count, path = int(sys.argv[1]), sys.argv[2]
    with open(path, "w", encoding="utf-8") as out:
        out.write("# number;kind;transit;receive;transmit;line;length\n")
        out.write("10000;1;0;-1;0;0;100\n")
        for i in range(1, count - 1):
            out.write(f"{10000 + i % 90000};0;2;-1;-1;{i % 58};{(i * 37) % 1001}\n")
        out.write(f"{10000 + (count - 1) % 90000};1;0;0;-1;-1;0\n")


if __name__ == "__main__":
    main()
