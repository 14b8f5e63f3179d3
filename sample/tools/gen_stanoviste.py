#!/usr/bin/env python3
"""Writes sample/stanoviste_data.sql, the synthetic sample of the site and model database.

Dev-time only: the build reads the committed SQL text, never this script. Run it from
anywhere:  python3 sample/tools/gen_stanoviste.py  (it writes next to the schema file).

Everything is made up. Values vary per species, agent, region group and site group by a
hash of their names, so a rerun writes the same file byte for byte.
"""

import hashlib
import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "stanoviste_data.sql")

SPECIES = ["SM", "JD", "BO", "BK", "DB"]
AGENTS = ["WIND", "SNOW", "ICING", "STEMINSECT", "CROWNINSECT", "FUNGI",
          "AIRPOLLUTION", "FIRE", "DROUGHT", "STEAL", "OTHER"]
VARS = ["lvs", "exp", "skl", "vek", "zakm", "zast", "bonita", "hd"]


def u(*keys):
    """Deterministic uniform number in [0, 1) from the keys."""
    h = hashlib.sha256("|".join(str(k) for k in keys).encode("utf-8")).hexdigest()
    return int(h[:13], 16) / float(16 ** 13)


def between(lo, hi, *keys):
    return lo + (hi - lo) * u(*keys)


def num(v, nd):
    """Number literal rounded to nd decimals, without trailing zeros."""
    s = f"{round(v, nd):.{nd}f}"
    if "." in s:
        s = s.rstrip("0").rstrip(".")
    if s == "-0":
        s = "0"
    return s


def real(v, nd):
    """Like num, but keeps one decimal so that the literal reads as a float."""
    s = num(v, nd)
    return s if "." in s else s + ".0"


def text(s):
    return "'" + s.replace("'", "''") + "'"


# --------------------------------------------------------------------------------------
# Regions. Group 1 lowlands, 2 warm hills and basins, 3 low volcanic and karst mountains,
# 4 central Carpathian mountains and high basins, 5 flysch and eastern mountains,
# 6 high mountains. dT, dP, dA shift temperature, precipitation and amplitude (west is
# wetter, the east and the basins more continental).
# code, name, group, NMV1, NMV2, dT, dP, dA
REGIONS = [
    ("01.01.00", "Záhorská nížina",               1, 150, 300,  0.0, -10, 0.0),
    ("02.01.00", "Podunajská nížina",             1, 100, 250,  0.3, -25, 0.2),
    ("02.02.00", "Podunajská pahorkatina",        2, 150, 450,  0.2, -20, 0.2),
    ("03.01.00", "Východoslovenská nížina",       1, 100, 250,  0.0,  -5, 0.8),
    ("04.01.00", "Malé Karpaty",                  3, 200, 750,  0.0,  20, 0.0),
    ("05.01.00", "Biele Karpaty",                 5, 250, 900, -0.1,  30, 0.0),
    ("06.01.00", "Považský Inovec",               3, 200, 900,  0.0,  10, 0.2),
    ("07.01.00", "Tribeč",                        3, 200, 800,  0.1,   0, 0.2),
    ("08.01.00", "Strážovské vrchy",              4, 300, 1100, -0.1, 20, 0.2),
    ("09.01.00", "Malá Fatra",                    4, 400, 1600, -0.2, 40, 0.1),
    ("09.02.00", "Veľká Fatra",                   4, 450, 1500, -0.2, 30, 0.2),
    ("10.01.00", "Kysucké Beskydy",               5, 400, 1200, -0.3, 60, 0.2),
    ("10.02.00", "Oravská Magura",                5, 550, 1350, -0.4, 60, 0.3),
    ("11.01.00", "Tatry",                         6, 800, 1700, -0.2, 50, 0.2),
    ("12.01.00", "Nízke Tatry – západ",           6, 600, 1600, -0.1, 30, 0.2),
    ("12.02.00", "Nízke Tatry – východ",          6, 650, 1600, -0.2, 20, 0.4),
    ("13.01.00", "Štiavnické vrchy",              3, 250, 950,  0.1,  10, 0.2),
    ("13.02.00", "Kremnické vrchy",               3, 300, 1100, 0.0,  20, 0.3),
    ("13.03.00", "Poľana",                        4, 400, 1400, -0.1, 20, 0.3),
    ("14.01.00", "Ipeľská kotlina",               2, 150, 400,  0.2, -20, 0.5),
    ("14.02.00", "Cerová vrchovina",              2, 200, 550,  0.1, -15, 0.6),
    ("15.01.00", "Zvolenská kotlina",             2, 280, 550, -0.1,   0, 0.6),
    ("15.02.00", "Turčianska kotlina",            2, 380, 600, -0.3,  10, 0.6),
    ("16.01.00", "Liptovská kotlina",             4, 550, 850, -0.5,   0, 0.6),
    ("16.02.00", "Popradská kotlina",             4, 600, 950, -0.6,   0, 0.7),
    ("17.01.00", "Slovenské rudohorie – západ",   4, 300, 1300, 0.0,  10, 0.4),
    ("17.02.00", "Slovenské rudohorie – východ",  4, 300, 1200, 0.0,   0, 0.5),
    ("18.01.00", "Slovenský kras",                3, 250, 900,  0.1, -10, 0.6),
    ("19.01.00", "Košická kotlina",               2, 180, 450,  0.1, -15, 0.7),
    ("20.01.00", "Slanské vrchy",                 5, 200, 1000, 0.0,   0, 0.6),
    ("20.02.00", "Vihorlat",                      5, 150, 1050, 0.0,  10, 0.6),
    ("21.01.00", "Bukovské vrchy",                5, 250, 1200, -0.1, 30, 0.6),
    ("22.01.00", "Čergov",                        5, 350, 1050, -0.2, 20, 0.4),
    ("22.02.00", "Levočské vrchy",                5, 500, 1250, -0.3, 10, 0.5),
    ("23.01.00", "Spišská Magura",                6, 600, 1250, -0.4, 30, 0.4),
]

# A stored zone need not be whole: the program rounds it (ties to even), so this one
# region carries 1.5 at its lower altitude, which the program reads as zone 2.
ZONE_OVERRIDE = {("14.02.00", 1): 1.5}


def zone_at(h):
    for limit, zone in ((250, 1), (400, 2), (550, 3), (700, 4), (850, 5),
                        (1050, 6), (1250, 7), (1500, 8)):
        if h < limit:
            return zone
    return 9


def climate(code, h, dT, dP, dA):
    t = 17.5 - 0.0055 * h + dT
    p = min(900.0, max(250.0, 240 + 0.40 * h + dP))
    d = 226 - 0.062 * h - 8 * max(0.0, -dT) + between(-2, 2, code, h, "dni")
    a = min(22.0, 21.2 - 0.0024 * h + dA)
    return t, p, d, a


# --------------------------------------------------------------------------------------
# Site groups (STANOVISTE): name and typical vegetation zone.
SITE_GROUPS = {
    1:  ("suché dúbravy", 2.0),
    2:  ("hrabové dúbravy", 2.0),
    3:  ("bukové dúbravy", 3.0),
    4:  ("bučiny", 4.0),
    5:  ("jedľové bučiny", 5.0),
    6:  ("smrekové jedliny", 6.0),
    7:  ("bukové smrečiny", 6.5),
    8:  ("smrečiny", 7.5),
    9:  ("jelšiny", 3.0),
    10: ("lužné lesy", 1.0),
    11: ("boriny", 2.5),
    12: ("javorové bučiny a sutinové lesy", 5.0),
}

# Forest types: code, name, LVS (-1 = derive from climate), site group, moisture, nutrient.
FOREST_TYPES = [
    ("1101", "Suchá dubina s kostravou",               1, 1, 2, 3),
    ("1102", "Cerová dubina na spraši",                1, 1, 2, 4),
    ("1201", "Hrabová dubina s mednicou",              1, 2, 4, 4),
    ("1301", "Borina na viatych pieskoch",            -1, 11, 1, 1),
    ("1302", "Dubová borina na piesku",                1, 11, 2, 2),
    ("1401", "Lužná jaseňová brestina",               -1, 10, 8, 5),
    ("1402", "Vŕbovo-topoľový lužný les",             -1, 10, 9, 5),
    ("1501", "Jaseňová jelšina",                      -1, 9, 9, 4),
    ("2101", "Suchá dubina s dubom plstnatým",         2, 1, 2, 4),
    ("2102", "Cerová dubina s ostricou",               2, 1, 3, 3),
    ("2201", "Hrabová dubina typická",                 2, 2, 4, 4),
    ("2202", "Hrabová dubina s ostricou chlpatou",     2, 2, 4, 3),
    ("2203", "Vlhká hrabová dubina",                   2, 2, 6, 4),
    ("2301", "Buková dúbrava s mednicou",              2, 3, 4, 3),
    ("2401", "Kyslá dúbrava s kostravou",              2, 3, 3, 2),
    ("2501", "Jelšina s ostricou",                    -1, 9, 8, 4),
    ("3101", "Dubina na vápenci",                      3, 1, 2, 5),
    ("3201", "Hrabová bučina",                         3, 2, 5, 4),
    ("3301", "Buková dúbrava typická",                 3, 3, 4, 4),
    ("3302", "Buková dúbrava s ostricou chlpatou",     3, 3, 4, 3),
    ("3303", "Kyslá buková dúbrava",                   3, 3, 3, 2),
    ("3305", "Buková dúbrava s mednicou",              3, 3, 5, 4),
    ("3401", "Borina na skalách",                     -1, 11, 1, 2),
    ("3501", "Lipová javorina na sutine",              3, 12, 5, 5),
    ("4101", "Typická bučina",                         4, 4, 5, 4),
    ("4102", "Bučina s mednicou",                      4, 4, 5, 3),
    ("4103", "Kyslá bučina",                           4, 4, 4, 2),
    ("4104", "Vápnomilná bučina",                      4, 4, 4, 5),
    ("4201", "Jedľová bučina na svahoch",              4, 5, 5, 3),
    ("4301", "Javorová bučina",                        4, 12, 6, 5),
    ("4401", "Jelšina s praslickou",                  -1, 9, 9, 4),
    ("4501", "Borina s vresom",                       -1, 11, 3, 1),
    ("5101", "Jedľová bučina typická",                 5, 5, 5, 4),
    ("5102", "Kyslá jedľová bučina",                   5, 5, 5, 2),
    ("5103", "Jedľová bučina s papradím",              5, 5, 6, 3),
    ("5201", "Bučina s javorom horským",               5, 12, 6, 5),
    ("5301", "Smreková jedlina typická",               5, 6, 6, 3),
    ("5302", "Kyslá jedlina",                          5, 6, 7, 2),
    ("5401", "Slatinná jelšina",                      -1, 9, 9, 3),
    ("6101", "Smreková jedlina s papradím",            6, 6, 6, 3),
    ("6102", "Jedlina so šťavelom",                    6, 6, 6, 4),
    ("6201", "Buková smrečina typická",                6, 7, 6, 3),
    ("6202", "Kyslá buková smrečina",                  6, 7, 6, 2),
    ("6301", "Horská javorová bučina",                 6, 12, 6, 5),
    ("6401", "Podmáčaná smreková jedlina",            -1, 6, 8, 3),
    ("7101", "Čučoriedková smrečina",                  7, 8, 6, 1),
    ("7102", "Papraďová smrečina",                     7, 8, 7, 2),
    ("7103", "Smrečina so šťavelom",                   7, 8, 6, 3),
    ("7201", "Jarabinová smrečina",                    7, 7, 6, 2),
    ("7301", "Rašelinná smrečina",                    -1, 8, 9, 1),
    ("8101", "Kosodrevinová smrečina",                 8, 8, 6, 1),
    ("8102", "Limbová smrečina",                       8, 8, 5, 1),
    ("8201", "Kosodrevina na žule",                    8, 8, 6, 1),
    ("9101", "Alpínska kosodrevina",                   9, 8, 5, 1),
    ("9201", "Kosodrevina na vápenci",                 9, 8, 4, 3),
]

# Site groups of the classification in each region group, and the zone band of the group.
GROUP_SITES = {
    1: [1, 2, 9, 10, 11],
    2: [1, 2, 3, 9],
    3: [2, 3, 4, 5, 12],
    4: [4, 5, 6, 7, 12],
    5: [3, 4, 5, 6, 9],
    6: [6, 7, 8, 12],
}
GROUP_ZONES = {1: (1.0, 2.5), 2: (1.5, 4.0), 3: (2.0, 5.5), 4: (3.0, 7.0),
               5: (2.5, 6.5), 6: (5.0, 8.5)}
GROUP_SLOPE = {1: 8, 2: 25, 3: 45, 4: 60, 5: 50, 6: 70}
SITE_NUTRIENT = {1: 3.5, 2: 4, 3: 3.5, 4: 4, 5: 3, 6: 3, 7: 2, 8: 1.5, 9: 4, 10: 5, 11: 1.5,
                 12: 5}

# How well a species suits a site group (0..1); drives its share, growth and the extra
# risk of stands grown off their natural site (spruce in the lowlands above all).
AFFINITY = {
    "SM": [.05, .05, .10, .25, .45, .75, .85, .95, .40, .05, .20, .35],
    "JD": [.02, .05, .15, .40, .80, .85, .45, .20, .30, .05, .05, .45],
    "BO": [.60, .30, .35, .20, .15, .20, .25, .30, .35, .20, .95, .10],
    "BK": [.15, .45, .80, .95, .80, .45, .40, .10, .20, .15, .10, .85],
    "DB": [.95, .85, .65, .30, .10, .05, .02, .01, .35, .80, .45, .15],
}

# Hazard shares before the regional shift, percent.
SHARE = {
    "SM": [30, 8, 3, 32, 2, 10, 3, 1, 5, 3, 3],
    "JD": [20, 10, 5, 15, 3, 14, 12, 1, 10, 4, 6],
    "BO": [10, 18, 6, 10, 10, 8, 4, 18, 9, 3, 4],
    "BK": [16, 10, 10, 3, 5, 18, 4, 2, 16, 8, 8],
    "DB": [6, 3, 5, 6, 28, 14, 3, 5, 20, 5, 5],
}
# Mean risk before shifts, percent.
RISK = {
    "SM": [24, 12, 6, 26, 4, 14, 5, 2, 8, 3, 4],
    "JD": [12, 9, 5, 10, 3, 10, 7, 1.5, 9, 3, 4],
    "BO": [9, 15, 8, 9, 8, 8, 4, 14, 10, 3, 4],
    "BK": [7, 6, 7, 4, 4, 9, 3, 1.5, 8, 4, 4],
    "DB": [4, 3, 4, 5, 15, 9, 3, 4, 14, 6, 5],
}
# Regional weight of each agent, region groups 1..6.
GROUP_MULT = {
    "WIND":         [.6, .8, .9, 1.1, 1.1, 1.4],
    "SNOW":         [.4, .7, 1.0, 1.2, 1.1, 1.4],
    "ICING":        [.5, .8, 1.2, 1.1, 1.2, 1.0],
    "STEMINSECT":   [1.2, 1.1, 1.0, 1.1, 1.0, 1.0],
    "CROWNINSECT":  [1.4, 1.2, 1.0, .9, .9, .7],
    "FUNGI":        [1.1, 1.0, 1.0, 1.0, 1.1, 1.0],
    "AIRPOLLUTION": [1.2, 1.0, 1.1, 1.4, .8, 1.1],
    "FIRE":         [1.8, 1.3, 1.0, .8, .8, .6],
    "DROUGHT":      [1.7, 1.4, 1.1, .8, .8, .5],
    "STEAL":        [1.5, 1.3, 1.0, .9, 1.0, .7],
    "OTHER":        [1, 1, 1, 1, 1, 1],
}
OFFSITE = {"WIND": .6, "SNOW": .4, "ICING": .3, "STEMINSECT": 1.0, "CROWNINSECT": .5,
           "FUNGI": .6, "AIRPOLLUTION": .3, "FIRE": .3, "DROUGHT": .8, "STEAL": 0,
           "OTHER": .2}
AMOUNT = {"WIND": 18, "SNOW": 9, "ICING": 7, "STEMINSECT": 20, "CROWNINSECT": 7,
          "FUNGI": 10, "AIRPOLLUTION": 5, "FIRE": 22, "DROUGHT": 9, "STEAL": 4, "OTHER": 5}
SPECIES_AMOUNT = {"SM": 1.2, "JD": 1.0, "BO": 1.1, "BK": 0.9, "DB": 0.8}
AGE = {"SM": 75, "JD": 85, "BO": 70, "BK": 90, "DB": 95}
AGE_SHIFT = {"SNOW": -15, "ICING": -10, "STEMINSECT": 10, "FUNGI": 12, "WIND": 5}
SITE_INDEX = {"SM": 26, "JD": 26, "BO": 22, "BK": 26, "DB": 22}
HD = {"SM": 0.95, "JD": 0.88, "BO": 0.85, "BK": 0.82, "DB": 0.75}

# Factors: name and the variables that load on each.
FACTOR_VARS = {
    1: ["lvs", "exp", "skl"],
    2: ["vek", "bonita", "hd"],
    3: ["zakm", "zast", "hd"],
    4: ["zast", "bonita", "lvs"],
}


def factor_name(agent, f):
    if f == 1:
        return "site exposure" if agent in ("WIND", "SNOW", "ICING", "FIRE", "DROUGHT") \
            else "site position"
    if f == 2:
        return "age and height"
    if f == 3:
        return "stand density"
    if agent in ("STEMINSECT", "CROWNINSECT"):
        return "host share"
    if agent == "FUNGI":
        return "site fertility"
    return "species mixture"


def soft_cap(v, cap):
    return cap * (1 - math.exp(-v / cap))


# --------------------------------------------------------------------------------------
def build():
    out = []
    w = out.append

    w("-- Synthetic sample data of the site and model database. Made up for development and")
    w("-- tests; no real site typology, climate record or risk model lies behind the numbers.")
    w("-- Written by sample/tools/gen_stanoviste.py: change the generator and rerun it rather")
    w("-- than editing this file by hand.")
    w("")
    w("BEGIN TRANSACTION;")
    w("")

    # LO ------------------------------------------------------------------------------
    w("-- Forest regions with their region group.")
    w("INSERT INTO LO (ID_LO, NAZOV, OBLAST) VALUES")
    rows = [f"  ({text(c)}, {text(n)}, {g})" for c, n, g, *_ in REGIONS]
    w(",\n".join(rows) + ";")
    w("")

    # klima -----------------------------------------------------------------------------
    w("-- Climate at the lower and upper reference altitude of each region. Temperature,")
    w("-- season length and amplitude fall with altitude, precipitation rises; the zone")
    w("-- columns are REAL because the program reads them as floats and rounds them.")
    w("INSERT INTO klima (LO, NMV1, NMV2, T1, T2, ZRAZK1, ZRAZK2, DNI1, DNI2, TAMP1, TAMP2, "
      "LVS1, LVS2) VALUES")
    rows = []
    for c, n, g, h1, h2, dT, dP, dA in REGIONS:
        t1, p1, d1, a1 = climate(c, h1, dT, dP, dA)
        t2, p2, d2, a2 = climate(c, h2, dT, dP, dA)
        l1 = ZONE_OVERRIDE.get((c, 1), zone_at(h1))
        l2 = ZONE_OVERRIDE.get((c, 2), zone_at(h2))
        assert h1 < h2 and t1 > t2 and p1 < p2 and d1 > d2 and l1 <= l2
        rows.append(f"  ({text(c)}, {real(h1, 0)}, {real(h2, 0)}, {real(t1, 1)}, {real(t2, 1)}, "
                    f"{real(p1, 0)}, {real(p2, 0)}, {real(d1, 0)}, {real(d2, 0)}, "
                    f"{real(a1, 1)}, {real(a2, 1)}, {real(l1, 1)}, {real(l2, 1)})")
    w(",\n".join(rows) + ";")
    w("")

    # LT --------------------------------------------------------------------------------
    w("-- Forest types. The first digit of the code is the vegetation zone; azonal types")
    w("-- (floodplain, alder carr, pine on sand or rock, peat) store LVS -1 and take the")
    w("-- zone from the region's climate instead.")
    w("INSERT INTO LT (LT, NAZOV, LVS, STANOVISTE, VLHKOST, TROFNOST) VALUES")
    rows = [f"  ({text(c)}, {text(n)}, {z}, {s}, {v}, {t})" for c, n, z, s, v, t in FOREST_TYPES]
    w(",\n".join(rows) + ";")
    w("")

    # bonity ----------------------------------------------------------------------------
    w("-- Site index classes; only the species column is read by the program.")
    w("INSERT INTO bonity (species, bonita, vek, vyska, objem) VALUES")
    rows = []
    for sp in SPECIES:
        for b in (SITE_INDEX[sp] - 6, SITE_INDEX[sp] + 4):
            rows.append(f"  ({text(sp)}, {b}, 100, {real(b * 1.0, 1)}, "
                        f"{real(b * b * 0.62 + between(-15, 15, sp, b), 0)})")
    w(",\n".join(rows) + ";")
    w("")

    # a_selekcia ------------------------------------------------------------------------
    w("-- Hazard shares per species and region group; each block sums to 100. Wind and")
    w("-- snow weigh more in the mountains, fire, drought and theft in the lowlands.")
    for g in range(1, 7):
        w(f"INSERT INTO a_selekcia (DREVINA, OBLAST, CINITEL, PERCENTO) VALUES")
        rows = []
        for sp in SPECIES:
            raw = [SHARE[sp][i] * GROUP_MULT[a][g - 1] * between(0.9, 1.1, "share", sp, g, a)
                   for i, a in enumerate(AGENTS)]
            tot = sum(raw)
            vals = [round(r / tot * 100, 1) for r in raw]
            big = vals.index(max(vals))
            vals[big] = round(vals[big] + 100 - sum(vals), 1)
            for a, v in zip(AGENTS, vals):
                rows.append(f"  ({text(sp)}, {g}, {text(a)}, {num(v, 1)})")
        w(",\n".join(rows) + ";")
    w("")

    # b_klasifikacia ----------------------------------------------------------------------
    w("-- Classification: mean risk and amount of damage and the mean stand condition per")
    w("-- region group, species, agent and site group. A stand whose site group has no row")
    w("-- here is classified by the average of the rows of its region group.")
    cls = {}  # (sp, agent) -> list of condition dicts
    for g in range(1, 7):
        zlo, zhi = GROUP_ZONES[g]
        for sp in SPECIES:
            w(f"-- region group {g}, {sp}")
            w("INSERT INTO b_klasifikacia (OBLAST, DREVINA, CINITEL, STANOVISTE, RIZIKO, "
              "MNOZSTVO, PLUSMINUS, lvs, exp, skl, vek, zakm, zast, bonita, hd) VALUES")
            rows = []
            for a in AGENTS:
                for s in GROUP_SITES[g]:
                    k = ("cls", g, sp, a, s)
                    aff = AFFINITY[sp][s - 1]
                    zone = min(zhi, max(zlo, SITE_GROUPS[s][1])) + between(-0.3, 0.3, *k, "z")
                    zone = round(min(9.0, max(1.0, zone)), 1)
                    if s == 10:
                        skl, asp = 0, 0  # flat floodplain: no slope, hence no aspect
                    else:
                        f = {9: 0.4, 12: 1.5, 1: 1.2}.get(s, 1.0)
                        skl = round(max(3, GROUP_SLOPE[g] * f + between(-10, 10, *k, "s")))
                        if s == 12:  # scree and ravine forests lie on shaded slopes
                            asp = round(between(-60, 60, *k, "e")) % 360
                        else:
                            asp = round(180 + between(-70, 70, *k, "e"))
                    vek = round(AGE[sp] + AGE_SHIFT.get(a, 0) + between(-15, 15, *k, "v"))
                    zakm = round(0.7 + 0.1 * aff + between(-0.08, 0.08, *k, "zk"), 2)
                    zast = round(15 + 75 * aff + between(-5, 5, *k, "zs"))
                    bon = round(SITE_INDEX[sp] + (SITE_NUTRIENT[s] - 3) * 1.5 + aff * 4 - 2
                                + between(-2, 2, *k, "b"))
                    bon = min(36, max(10, bon))
                    hd = round(HD[sp] + 0.25 * (zakm - 0.75) + between(-0.05, 0.05, *k, "hd"), 2)
                    r = (RISK[sp][AGENTS.index(a)] * GROUP_MULT[a][g - 1]
                         * (1 + OFFSITE[a] * (1 - aff)) * between(0.8, 1.2, *k, "r"))
                    r = max(1.0, soft_cap(r, 42))
                    m = (AMOUNT[a] * SPECIES_AMOUNT[sp] * (1 + 0.3 * (1 - aff))
                         * between(0.8, 1.2, *k, "m"))
                    m = max(2.0, soft_cap(m, 42))
                    pm = min(15.0, max(1.0, m * between(0.35, 0.6, *k, "pm")))
                    cond = dict(lvs=zone, exp=asp, skl=skl, vek=vek, zakm=zakm, zast=zast,
                                bonita=bon, hd=hd)
                    cls.setdefault((sp, a), []).append((0.1 + aff, cond))
                    rows.append(
                        f"  ({g}, {text(sp)}, {text(a)}, {s}, {num(r, 1)}, {num(m, 1)}, "
                        f"{num(pm, 1)}, {num(zone, 1)}, {asp}, {skl}, {vek}, {num(zakm, 2)}, "
                        f"{zast}, {bon}, {num(hd, 2)})")
            w(",\n".join(rows) + ";")
    w("")

    # c_faktory -------------------------------------------------------------------------
    w("-- Names of the four factors of each species and agent.")
    w("INSERT INTO c_faktory (drevina, cinitel, faktor, nazov) VALUES")
    rows = []
    for sp in SPECIES:
        for a in AGENTS:
            for f in range(1, 5):
                rows.append(f"  ({text(sp)}, {text(a)}, {f}, {text(factor_name(a, f))})")
    w(",\n".join(rows) + ";")
    w("")

    # d_transformacia -------------------------------------------------------------------
    w("-- Standardisation constants. The means follow the classification of the species")
    w("-- and agent, weighted towards the sites where the species grows; the deviations")
    w("-- are those of single stands, wider than the spread of the class means.")
    w("INSERT INTO d_transformacia (drevina, cinitel, xlvs, slvs, xexp, sexp, xskl, sskl, "
      "xvek, svek, xzakm, szakm, xzast, szast, xbonita, sbonita, xhd, shd) VALUES")
    rows = []
    sd_range = dict(lvs=(1.2, 1.8, 2), exp=(85, 110, 1), skl=(25, 37, 1), vek=(24, 34, 1),
                    zakm=(0.12, 0.19, 3), zast=(18, 28, 1), bonita=(3.5, 6.0, 2),
                    hd=(0.10, 0.16, 3))
    mean_nd = dict(lvs=2, exp=1, skl=1, vek=1, zakm=3, zast=1, bonita=1, hd=3)
    transform = {}
    for sp in SPECIES:
        for a in AGENTS:
            conds = cls[(sp, a)]
            vals = []
            tr = {}
            for v in VARS:
                mean = sum(wt * c[v] for wt, c in conds) / sum(wt for wt, _ in conds)
                mean = round(mean, mean_nd[v])
                lo, hi, nd = sd_range[v]
                sd = round(between(lo, hi, "sd", sp, a, v), nd)
                tr[v] = (mean, sd)
                vals += [num(mean, mean_nd[v]), num(sd, nd)]
            transform[(sp, a)] = tr
            rows.append(f"  ({text(sp)}, {text(a)}, " + ", ".join(vals) + ")")
    w(",\n".join(rows) + ";")
    w("")

    # e_scores and f_modifikacia ----------------------------------------------------------
    escores, fmod = [], []
    for sp in SPECIES:
        for a in AGENTS:
            for f in range(1, 5):
                k = ("fac", sp, a, f)
                coef = {}
                for v in VARS:
                    if v in FACTOR_VARS[f]:
                        mag = between(0.30, 0.60, *k, v, "m")
                        sign = -1 if u(*k, v, "sign") < 0.3 else 1
                    else:
                        mag = between(0.01, 0.10, *k, v, "m")
                        sign = -1 if u(*k, v, "sign") < 0.5 else 1
                    coef[v] = sign * mag
                # Scores are limited by the clamp of the standard scores at +-3.5, so the
                # largest reachable |score| is 3.5 * sum|coef|. Keep it below 7.6 and put
                # the Weibull location below it: the density is then positive for every
                # stand, never the 0 of a negative base under a fractional shape.
                bound = 3.5 * sum(abs(c) for c in coef.values())
                if bound > 7.6:
                    coef = {v: c * 7.6 / bound for v, c in coef.items()}
                coef = {v: round(c, 3) for v, c in coef.items()}
                bound = 3.5 * sum(abs(c) for c in coef.values())
                a0 = -round(min(8.0, max(6.0, bound + between(0.3, 0.8, *k, "a0"))), 2)
                assert -a0 > bound
                a1 = round(between(4.0, 7.0, *k, "a1"), 2)
                a2 = round(between(1.6, 3.4, *k, "a2"), 2)
                if a2 == int(a2):
                    a2 += 0.05
                p0 = round(between(1.0, 2.0, *k, "p0"), 2)
                p1 = round(between(-0.2, 0.2, *k, "p1"), 3)
                p2 = round(max(p1 * p1 / (4 * p0) + 0.004, between(0.01, 0.06, *k, "p2")), 3)
                assert p1 * p1 < 4 * p0 * p2  # no real root: positive for every score
                escores.append(f"  ({text(sp)}, {text(a)}, {f}, "
                               + ", ".join(num(coef[v], 3) for v in VARS) + ")")
                fmod.append(f"  ({text(sp)}, {text(a)}, 'weibull', {f}, {num(a0, 2)}, "
                            f"{num(a1, 2)}, {num(a2, 2)})")
                fmod.append(f"  ({text(sp)}, {text(a)}, 'polynom', {f}, {num(p0, 2)}, "
                            f"{num(p1, 3)}, {num(p2, 3)})")

    w("-- Factor score coefficients. Each factor loads mainly on three variables; the")
    w("-- other loadings are small, so typical scores stay within about +-4.")
    w("INSERT INTO e_scores (drevina, cinitel, faktor, lvs, exp, skl, vek, zakm, zast, "
      "bonita, hd) VALUES")
    w(",\n".join(escores) + ";")
    w("")
    w("-- Modifier functions. Weibull rows: location a0 below every reachable score,")
    w("-- scale a1, a fractional shape a2. Polynomial rows have no real root, so the amount")
    w("-- modifier is a ratio of two positive values.")
    w("INSERT INTO f_modifikacia (drevina, cinitel, funkcia, faktor, a0, a1, a2) VALUES")
    w(",\n".join(fmod) + ";")
    w("")
    w("COMMIT;")
    return "\n".join(out) + "\n"


if __name__ == "__main__":
    with open(OUT, "w", encoding="utf-8", newline="\n") as fh:
        fh.write(build())
    print("wrote", os.path.normpath(OUT))
