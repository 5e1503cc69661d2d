#!/usr/bin/env python3
"""Writes the illustrative norm tables under DATA/ from a few figures.

The figures below are ILLUSTRATIVE: they behave like norms (band edges worse
than mid-band, figures growing with the number of simple sections, per-km
noise of a plausible size) but they are not the figures of the normative
document. Replace them for real work (see DATA/README.md).

    python3 scripts/generate_tables.py           # (re)writes DATA/
    python3 scripts/generate_tables.py --check   # exit 1 if DATA/ differs

The uniform tables (P1T2..P1T5, P1T8..P1T11) are composed from the
per-section means m and deviations d of p1t6/p1t7 and p1t12/p1t13 exactly as
the calculators compose a mixed route: for k simple sections of one
equipment, M = k*m and V = k*d*d in single precision, value = 3*sqrt(V) + M
with the root in double and the sum in extended precision; clause 2.4 rounds
that to single precision and writes it with FormatNormValue, clause 3.8 writes
it with the display format "#,##0.00". So a route of k sections of one
equipment shows the same figure whether the calculator takes the uniform or
the mixed path. Arithmetic is emulated exactly with fractions.
"""

import math
import sys
from decimal import ROUND_HALF_UP, Decimal
from fractions import Fraction
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent / "DATA"
SECTIONS = 40  # fields per line of a uniform table: routes of up to 40 simple sections

# Channel equipment 0 "СИП-60", 1 "СИП-300, VKM-300/600, СМК и АКП", 2 "САЦО",
# 3 "САЦК-1, САЦК-2": each equipment's per-section figures are the profile of
# equipment 0 times its factor, rounded to hundredths.
EQUIPMENT_FACTORS = ["1.00", "0.85", "0.70", "0.60"]

# Clause 2.4, one simple section of equipment 0: (mean, deviation) of the
# excess of the residual attenuation over its 1020 Hz value, dB.
FREQUENCY_RESPONSE = [  # Hz
    ("0.60", "0.25"),  # 300
    ("0.35", "0.15"),  # 400
    ("0.15", "0.08"),  # 600
    ("0.05", "0.04"),  # 1200
    ("0.05", "0.04"),  # 1600
    ("0.07", "0.05"),  # 2000
    ("0.12", "0.07"),  # 2600
    ("0.25", "0.12"),  # 3000
    ("0.55", "0.25"),  # 3400
]
# Clause 2.4, decrease below the 1020 Hz value, one section of equipment 0, dB.
FREQUENCY_RESPONSE_DECREASE = ("0.10", "0.10")

# Clause 3.8, one simple section of equipment 0: (mean, deviation) of the
# group delay variation relative to 1900 Hz, ms.
GROUP_DELAY = [  # Hz
    ("2.40", "0.60"),  # 300
    ("1.50", "0.40"),  # 400
    ("1.00", "0.28"),  # 500
    ("0.70", "0.20"),  # 600
    ("0.40", "0.12"),  # 800
    ("0.25", "0.08"),  # 1000
    ("0.10", "0.04"),  # 1400
    ("0.05", "0.03"),  # 1600
    ("0.05", "0.03"),  # 2200
    ("0.08", "0.04"),  # 2400
    ("0.20", "0.07"),  # 2800
    ("0.30", "0.10"),  # 3000
    ("0.50", "0.15"),  # 3200
    ("0.65", "0.20"),  # 3300
    ("0.90", "0.25"),  # 3400
]
# Clause 3.8, decrease row, one section of equipment 0, ms.
GROUP_DELAY_DECREASE = ("0.10", "0.05")

# Clause 2.5, psophometric noise per kilometre, pWOp/km, by line equipment.
CABLE_NOISE = [  # P1T14.TXT, line = line equipment index 0..31
    "1.5", "1.5", "2.0", "2.0", "2.0", "2.0", "2.2", "2.2",  # К-5400 … К-1020М
    "2.5", "2.5", "2.5", "2.5", "2.8",  # ВК-960, К-420, К-300, К-300Р, К-120
    "3.0", "3.0", "3.0", "3.0", "3.0", "3.0", "3.0",  # К-60 … П-480
    "3.2", "3.2", "3.2", "3.5", "3.5",  # К-24-2, К-24Р, VLT-24R, КВ-12 ×2
    "3.8", "3.8", "3.8", "4.0", "4.0", "4.0", "4.0",  # В-12-2 … БО-4-2
]
RADIO_RELAY_NOISE = [  # P1T15a.TXT, line equipment 32..57
    "3.0", "3.0", "3.0", "3.0",  # Р-600, Р-600М (upper and lower equipment)
    "2.5", "3.0", "3.0", "2.5", "2.5", "2.5", "2.5", "2.5",  # ВОСХОД … ЭЛЕКТРОНИКАСВЯЗЬ-6-1
    "3.0", "2.5", "2.5", "2.5",  # РАДУГА-2, -4, -6, РАКИТА-8
    "2.0", "2.0", "2.0", "2.0", "2.0", "2.0",  # GTT…
    "2.0", "2.0", "2.0", "2.0",  # NT-4, HC-4, NEC6-1800, FM-11000/960
]

# Clause 3.2, unweighted noise of a radio-relay route by length band:
# 1.79 * (RADIO_RELAY_KM_NOISE * L + RADIO_RELAY_EQUIPMENT), L the band's upper
# bound (the open top band taken at 15000 km), pWO.
RADIO_RELAY_BANDS_KM = [320, 640, 1600, 2500, 5000, 10000, 15000]
RADIO_RELAY_KM_NOISE = "2.5"
RADIO_RELAY_EQUIPMENT = "1000"


# The set's manifest (UTF-8, LF): what the set is. The marker ILLUSTRATIVE
# beside it says so as well, whatever the manifest says.
MANIFEST = """\
# Описание набора нормативных таблиц: ключ: значение (см. DATA/README.md).
название: Иллюстративный набор
документ: не переносился: правдоподобные числа, не значения нормативного документа
назначение: проверка и показ программы
статус: иллюстративный
перенёс: scripts/generate_tables.py
"""


# --- exact emulation of single, double and extended precision -------------

def round_bits(x, bits):
    """x (a Fraction) rounded to `bits` significant bits, half to even."""
    if x == 0:
        return Fraction(0)
    sign = -1 if x < 0 else 1
    x = abs(x)
    e = x.numerator.bit_length() - x.denominator.bit_length()
    if Fraction(2) ** e > x:
        e -= 1
    unit = Fraction(2) ** (e - bits + 1)
    scaled = x / unit
    n = math.floor(scaled)
    rest = scaled - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2 == 1):
        n += 1
    return sign * n * unit


def single(x):
    return round_bits(x, 24)


def extended(x):
    return round_bits(x, 64)


def str_to_float(text):
    """A table's numeric field converted to single precision."""
    return single(Fraction(text.replace(",", ".")))


def sqrt_double(x):
    return Fraction(math.sqrt(float(x)))  # x is a float value, held exactly in double


def format_norm_value(value):
    """FormatNormValue of a non-negative single-precision value."""
    thousandths = math.floor(value * 1000)
    hundredths = (thousandths + 5) // 10
    return f"{hundredths // 100},{hundredths % 100:02d}"


def format_display(value):
    """The display format "#,##0.00" of a small non-negative value."""
    assert 0 <= value < 1000, value
    hundredths = math.floor(value * 100 + Fraction(1, 2))
    return f"{hundredths // 100},{hundredths % 100:02d}"


def composed(sections, mean_text, deviation_text):
    """3*sqrt(V) + M at extended precision for `sections` sections of one equipment."""
    m = str_to_float(mean_text)
    d = str_to_float(deviation_text)
    mean_sum = single(single(sections * m) + 0)
    d = single(d * d)
    square_sum = single(single(sections * d) + 0)
    return extended(3 * sqrt_double(square_sum) + mean_sum)


def frequency_response_text(sections, mean_text, deviation_text):
    return format_norm_value(single(composed(sections, mean_text, deviation_text)))


def group_delay_text(sections, mean_text, deviation_text):
    return format_display(composed(sections, mean_text, deviation_text))


# --- tables ----------------------------------------------------------------

def comma(text):
    return text.replace(".", ",")


def scaled(figure, factor):
    value = (Decimal(figure) * Decimal(factor)).quantize(Decimal("0.01"), ROUND_HALF_UP)
    return comma(str(value))


def per_equipment(profile):
    """profile rows (mean, deviation) -> rows of per-equipment (mean, deviation) texts."""
    return [[(scaled(m, f), scaled(d, f)) for f in EQUIPMENT_FACTORS] for m, d in profile]


def line(fields):
    return "".join(f"{field};" for field in fields)


def uniform_line(to_text, mean_text, deviation_text):
    return line(to_text(k, mean_text, deviation_text) for k in range(1, SECTIONS + 1))


def build():
    files = {}
    # Clause 2.4.
    rows = per_equipment(FREQUENCY_RESPONSE)
    decrease = per_equipment([FREQUENCY_RESPONSE_DECREASE])[0]
    for pair, name in ((0, "p1t6.txt"), (1, "p1t7.txt")):
        files[f"A_CH_H/{name}"] = [
            line([*row[2 * pair], *row[2 * pair + 1]]) for row in rows
        ]
    for e, name in enumerate(["P1T2.TXT", "P1T3.TXT", "P1T4.TXT", "P1T5.TXT"]):
        files[f"A_CH_H/{name}"] = [uniform_line(frequency_response_text, *row[e]) for row in rows] + [
            uniform_line(frequency_response_text, *decrease[e])
        ]
    # Clause 3.8.
    rows = per_equipment(GROUP_DELAY)
    decrease = per_equipment([GROUP_DELAY_DECREASE])[0]
    for pair, name in ((0, "p1t12.txt"), (1, "p1t13.txt")):
        files[f"G_V_P/{name}"] = [line([*row[2 * pair], *row[2 * pair + 1]]) for row in rows]
    for e, name in enumerate(["P1T8.TXT", "P1T9.TXT", "P1T10.TXT", "P1T11.TXT"]):
        files[f"G_V_P/{name}"] = [uniform_line(group_delay_text, *row[e]) for row in rows] + [
            uniform_line(group_delay_text, *decrease[e])
        ]
    # Clauses 2.5 and 3.2.
    assert len(CABLE_NOISE) == 32 and len(RADIO_RELAY_NOISE) == 26
    files["Psof_M_Shum/P1T14.TXT"] = [line([comma(v)]) for v in CABLE_NOISE]
    files["Psof_M_Shum/P1T15a.TXT"] = (
        [line([comma(v)]) for v in RADIO_RELAY_NOISE[:4]]
        + ["0;"] * 6  # lines 4..9 are never read
        + [line([comma(v)]) for v in RADIO_RELAY_NOISE[4:]]
    )
    bands = []
    for km in RADIO_RELAY_BANDS_KM:
        value = Decimal("1.79") * (Decimal(RADIO_RELAY_KM_NOISE) * km + Decimal(RADIO_RELAY_EQUIPMENT))
        bands.append(line([comma(str(value.quantize(Decimal("0.01"), ROUND_HALF_UP)))]))
    files["Psof_M_Shum/P1T20.TXT"] = ["0;"] + bands  # line 0 is never read
    tables = {
        path: "".join(text + "\r\n" for text in lines).encode("cp1251")
        for path, lines in files.items()
    }
    tables["SET.txt"] = MANIFEST.encode("utf-8")
    for name, (route, expected) in examples(files).items():
        tables[f"EXAMPLES/{name}.csv"] = route.encode("utf-8")
        tables[f"EXAMPLES/{name}.expected.txt"] = expected.encode("utf-8")
    return tables


# --- worked examples --------------------------------------------------------
#
# Routes with the cells the set's own figures give them, as a document's
# worked example gives them (DATA/EXAMPLES, checked by --check-tables).
# Together they read all fifteen tables: the four uniform pairs of 2.4 and
# 3.8 tables, the four per-section tables and the mixed decrease, cable
# and radio-relay noise, and the unweighted noise of a radio-relay route.

EQUIPMENT = ["СИП-60", "СИП-300, VKM-300/600, СМК и АКП", "САЦО", "САЦК-1, САЦК-2"]
EQUIPMENT_ALLOWANCE = [150, 100, 0, 0]  # clause 2.5, pWOp at each end, by channel equipment
FREQUENCIES_2_4 = [300, 400, 600, 1200, 1600, 2000, 2600, 3000, 3400]
FREQUENCIES_3_8 = [300, 400, 500, 600, 800, 1000, 1400, 1600, 2200, 2400, 2800, 3000, 3200,
                   3300, 3400]
CABLE_LINE = (13, "К-60")
RADIO_RELAY_LINE = (32, "Р-600 (АППАРАТУРА НАВЕРХУ)")
# Clause 2.5 allowances of the two routes besides the channel equipment, pWOp:
# a К-60 section has its group equipment (ПГ 75 and ВГ 75) at either end; a
# Р-600 section its radio-relay equipment (250) at the station it leaves
# and at a transit that goes on on the same system.
CABLE_END_ALLOWANCES = 300
RADIO_RELAY_ALLOWANCES = 3 * 250


def fields(text_line):
    return [field.strip() for field in text_line.split(";")[:-1]]


def field_of(files, path, line, field):
    return fields(files[path][line])[field - 1]


def display(value):
    """The display format of a value below 10^6, the thousands after a no-break space."""
    hundredths = math.floor(value * 100 + Fraction(1, 2))
    whole = f"{hundredths // 100:,}".replace(",", "\u00a0")
    return f"{whole},{hundredths % 100:02d}"


def mixed(files, path_of, counts, line):
    """Sigma c*m + 3*sqrt(Sigma c*d^2) of one frequency line, at extended precision."""
    mean_sum = Fraction(0)
    square_sum = Fraction(0)
    for e, count in enumerate(counts):
        if count == 0:
            continue
        path, mean_field = path_of(e)
        m = str_to_float(field_of(files, path, line, mean_field))
        d = str_to_float(field_of(files, path, line, mean_field + 1))
        mean_sum = single(single(count * m) + mean_sum)
        square_sum = single(single(count * single(d * d)) + square_sum)
    return extended(3 * sqrt_double(square_sum) + mean_sum)


def route_text(stations):
    lines = ["# number;kind;transit;receive;transmit;line;length"]
    for number, kind, transit, receive, transmit, line, length in stations:
        lines.append(f"{number};{kind};{transit};{receive};{transmit};{line};{length}")
    return "".join(text + "\n" for text in lines)


def expected_text(title, cells):
    return f"# {title}\n" + "".join(f"{key};{figure}\n" for key, figure in cells)


def uniform_example(files, e):
    km = 100
    route = route_text([
        (21001, "Оконечная", "ТЧ", "", EQUIPMENT[e], CABLE_LINE[1], km),
        (21002, "Оконечная", "ТЧ", EQUIPMENT[e], "", "", 0),
    ])
    table_2_4 = f"A_CH_H/P1T{2 + e}.TXT"
    table_3_8 = f"G_V_P/P1T{8 + e}.TXT"
    cells = [(f"2.4;{hz}", field_of(files, table_2_4, line, 1))
             for line, hz in enumerate(FREQUENCIES_2_4)]
    cells.append(("2.4;снижение", field_of(files, table_2_4, 9, 1)))
    for line, hz in enumerate(FREQUENCIES_3_8):
        cells.append((f"3.8;{hz};превышение", field_of(files, table_3_8, line, 1)))
        cells.append((f"3.8;{hz};снижение", field_of(files, table_3_8, 15, 1)))
    per_km = str_to_float(field_of(files, "Psof_M_Shum/P1T14.TXT", CABLE_LINE[0], 1))
    noise = single(single(km * per_km) + CABLE_END_ALLOWANCES + 2 * EQUIPMENT_ALLOWANCE[e])
    cells.append(("2.5", display(noise)))
    title = f"один простой участок на {EQUIPMENT[e]}, {CABLE_LINE[1]} {km} км"
    return route, expected_text(title, cells)


def mixed_example(files):
    first_km, second_km = 300, 200
    line = RADIO_RELAY_LINE[1]
    route = route_text([
        (22001, "Оконечная", "ТЧ", "", EQUIPMENT[0], line, first_km),
        (22002, "Транзитная", "ТЧ", EQUIPMENT[0], EQUIPMENT[2], line, second_km),
        (22003, "Оконечная", "ТЧ", EQUIPMENT[2], "", "", 0),
    ])
    counts = [1, 0, 1, 0]
    cells = []
    pair_2_4 = lambda e: ("A_CH_H/p1t6.txt" if e < 2 else "A_CH_H/p1t7.txt", 1 + 2 * (e % 2))
    for line_number, hz in enumerate(FREQUENCIES_2_4):
        value = mixed(files, pair_2_4, counts, line_number)
        cells.append((f"2.4;{hz}", format_norm_value(single(value))))
    # Some section is on СИП-60: the decrease of two sections from P1T2.
    cells.append(("2.4;снижение", field_of(files, "A_CH_H/P1T2.TXT", 9, 2)))
    pair_3_8 = lambda e: ("G_V_P/p1t12.txt" if e < 2 else "G_V_P/p1t13.txt", 1 + 2 * (e % 2))
    for line_number, hz in enumerate(FREQUENCIES_3_8):
        text = format_display(mixed(files, pair_3_8, counts, line_number))
        cells.append((f"3.8;{hz};превышение", text))
        cells.append((f"3.8;{hz};снижение", text))
    per_km = str_to_float(field_of(files, "Psof_M_Shum/P1T15a.TXT", 0, 1))
    noise = single(single(single(first_km * per_km) + second_km * per_km) +
                   RADIO_RELAY_ALLOWANCES + 2 * EQUIPMENT_ALLOWANCE[0] + 2 * EQUIPMENT_ALLOWANCE[2])
    cells.append(("2.5", display(noise)))
    title = (f"два простых участка, {EQUIPMENT[0]} и {EQUIPMENT[2]}, "
             f"{line} {first_km} + {second_km} км")
    return route, expected_text(title, cells)


def examples(files):
    found = {f"uniform_{e}": uniform_example(files, e) for e in range(4)}
    found["mixed_radio_relay"] = mixed_example(files)
    return found


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit(f"usage: {sys.argv[0]} [--check]")
    differing = []
    for path, data in sorted(build().items()):
        target = ROOT / path
        if check:
            if not target.is_file() or target.read_bytes() != data:
                differing.append(path)
        else:
            target.parent.mkdir(parents=True, exist_ok=True)
            target.write_bytes(data)
    if differing:
        sys.exit("DATA/ differs from the generator: " + ", ".join(differing))


if __name__ == "__main__":
    main()
