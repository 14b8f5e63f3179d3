#!/usr/bin/env python3
"""Checks a built sample database: completeness of the tables and a rough score check.

Dev-time only.  python3 sample/tools/check_stanoviste.py build/sample/stanoviste.mdb

The score check standardises a grid of typical stands and the mean conditions of the
classification (its site rows and the averaged fallback of each region group) as the
program does, forms the factor scores and requires every Weibull density and every
polynomial at those scores to be positive. Exit status 1 on any failure.
"""

import math
import sqlite3
import sys

SPECIES = ["SM", "JD", "BO", "BK", "DB"]
AGENTS = ["WIND", "SNOW", "ICING", "STEMINSECT", "CROWNINSECT", "FUNGI",
          "AIRPOLLUTION", "FIRE", "DROUGHT", "STEAL", "OTHER"]
VARS = ["lvs", "exp", "skl", "vek", "zakm", "zast", "bonita", "hd"]
AVG_DECIMALS = [1, 0, 0, 0, 2, 0, 0, 2]

failures = []


def fail(msg):
    failures.append(msg)


def weibull(x, a0, a1, a2):
    z = (x - a0) / a1
    if z < 0 and a2 != int(a2):
        return 0.0
    if z == 0:
        return 1 / a1 if a2 == 1 else 0.0
    return (a2 / a1) * z ** (a2 - 1) * math.exp(-(z ** a2))


def standardise(cond, tr):
    cond = list(cond)
    out = []
    for i, v in enumerate(VARS):
        mean, sd = tr[v]
        s = round((cond[i] - mean) / sd * 1000) / 1000 if sd else 0.0
        out.append(min(3.5, max(-3.5, s)))
    return out


def fix_aspect(cond):
    cond = list(cond)
    if cond[1] == 0 and cond[2] > 0:
        cond[1] = 360
    if cond[2] == 0:
        cond[1] = 0
    return cond


def main(path):
    db = sqlite3.connect(path)
    q = lambda sql, *a: db.execute(sql, a).fetchall()

    # Site tables.
    regions = q("SELECT ID_LO, OBLAST FROM LO")
    for code, _ in regions:
        if q("SELECT COUNT(*) FROM klima WHERE LO = ? COLLATE BINARY", code)[0][0] < 1:
            fail(f"no klima row for region {code}")
    for (lo,) in q("SELECT LO FROM klima"):
        if not q("SELECT 1 FROM LO WHERE ID_LO = ?", lo):
            fail(f"klima row for unknown region {lo}")
    for row in q("SELECT LO, NMV1, NMV2, T1, T2, ZRAZK1, ZRAZK2, DNI1, DNI2, LVS1, LVS2 FROM klima"):
        lo, h1, h2, t1, t2, p1, p2, d1, d2, l1, l2 = row
        if not (h1 < h2 and t1 > t2 and p1 < p2 and d1 > d2 and l1 <= l2):
            fail(f"klima row of {lo} out of order")
    groups = sorted({g for _, g in regions})
    site_groups = {s for (s,) in q("SELECT DISTINCT STANOVISTE FROM LT")}

    # Model tables per region group.
    for g in groups:
        for sp in SPECIES:
            rows = q("SELECT CINITEL, PERCENTO FROM a_selekcia WHERE DREVINA = ? AND OBLAST = ?",
                     sp, g)
            if sorted(a for a, _ in rows) != sorted(AGENTS):
                fail(f"a_selekcia group {g} {sp}: agents {sorted(a for a, _ in rows)}")
            if abs(sum(p for _, p in rows) - 100) > 0.5:
                fail(f"a_selekcia group {g} {sp}: sum {sum(p for _, p in rows)}")
            for a in AGENTS:
                n = q("SELECT COUNT(*) FROM b_klasifikacia WHERE OBLAST = ? AND DREVINA = ? "
                      "AND CINITEL = ?", g, sp, a)[0][0]
                if not 3 <= n <= 5:
                    fail(f"b_klasifikacia group {g} {sp} {a}: {n} rows")
    for (s,) in q("SELECT DISTINCT STANOVISTE FROM b_klasifikacia"):
        if s not in site_groups:
            fail(f"b_klasifikacia site group {s} has no forest type")

    # Model tables per species and agent, and the score check.
    real_grid = []
    for zone in (3, 4, 5, 6):
        for skl in (33, 67):
            for vek in (50, 75, 100):
                for bon in (20, 24, 28):
                    real_grid.append([zone, 180, skl, vek, 0.8, 80, bon, 0.9])
    stats = dict(scores=[], ratios=[], amounts=[], checked=0)
    for sp in SPECIES:
        for a in AGENTS:
            key = (sp, a)
            tr = q("SELECT * FROM d_transformacia WHERE drevina = ? AND cinitel = ?", sp, a)
            if len(tr) != 1:
                fail(f"d_transformacia {key}: {len(tr)} rows")
                continue
            vals = tr[0][2:]
            trd = {v: (vals[2 * i], vals[2 * i + 1]) for i, v in enumerate(VARS)}
            if any(sd <= 0 for _, sd in trd.values()):
                fail(f"d_transformacia {key}: deviation not positive")
            names = {f for (f,) in q("SELECT faktor FROM c_faktory WHERE drevina = ? AND "
                                     "cinitel = ? AND nazov <> ''", sp, a)}
            if names != {1, 2, 3, 4}:
                fail(f"c_faktory {key}: factors {sorted(names)}")
            es = {r[0]: r[1:] for r in q("SELECT faktor, " + ", ".join(VARS) + " FROM e_scores "
                                          "WHERE drevina = ? AND cinitel = ?", sp, a)}
            if set(es) != {1, 2, 3, 4}:
                fail(f"e_scores {key}: factors {sorted(es)}")
            fm = {}
            for fun in ("weibull", "polynom"):
                rows = q("SELECT faktor, a0, a1, a2 FROM f_modifikacia WHERE drevina = ? AND "
                         "cinitel = ? AND funkcia = ?", sp, a, fun)
                fm[fun] = {r[0]: r[1:] for r in rows}
                if sorted(r[0] for r in rows) != [1, 2, 3, 4]:
                    fail(f"f_modifikacia {key} {fun}: factors {sorted(r[0] for r in rows)}")
            if failures:
                continue

            means = []
            for g in groups:
                rows = q("SELECT STANOVISTE, " + ", ".join(VARS) + " FROM b_klasifikacia WHERE "
                         "OBLAST = ? AND DREVINA = ? AND CINITEL = ?", g, sp, a)
                means += [list(r[1:]) for r in rows]
                avg = [round(sum(r[1 + i] for r in rows) / len(rows), AVG_DECIMALS[i])
                       for i in range(8)]
                means.append(avg)

            def scores(cond):
                z = standardise(fix_aspect(cond), trd)
                return {f: sum(c * s for c, s in zip(es[f], z)) for f in es}

            mean_scores = [scores(c) for c in means]
            real_scores = [scores(c) for c in real_grid]
            for f in range(1, 5):
                a0, a1, a2 = fm["weibull"][f]
                p0, p1, p2 = fm["polynom"][f]
                bound = 3.5 * sum(abs(c) for c in es[f])
                if -a0 <= bound:
                    fail(f"{key} factor {f}: weibull location {a0} reachable (bound {bound})")
                for kind, ss in (("mean", mean_scores), ("real", real_scores)):
                    for s in ss:
                        x = s[f]
                        stats["scores"].append(x)
                        if not weibull(x, a0, a1, a2) > 0:
                            fail(f"{key} factor {f}: weibull {kind} score {x} gives 0")
                        if not p0 + p1 * x + p2 * x * x > 0:
                            fail(f"{key} factor {f}: polynom {kind} score {x} not positive")
                        stats["checked"] += 1
                for m in mean_scores:
                    wm = weibull(m[f], a0, a1, a2)
                    pm = p0 + p1 * m[f] + p2 * m[f] ** 2
                    for r in real_scores:
                        stats["ratios"].append(weibull(r[f], a0, a1, a2) / wm)
                        stats["amounts"].append((p0 + p1 * r[f] + p2 * r[f] ** 2) / pm)

    if stats["scores"]:
        sc = sorted(stats["scores"])
        rt = sorted(stats["ratios"])
        am = sorted(stats["amounts"])
        pct = lambda v, p: v[int(p * (len(v) - 1))]
        print(f"score evaluations checked: {stats['checked']}")
        print(f"factor scores: min {sc[0]:.3f}  5% {pct(sc, .05):.3f}  95% {pct(sc, .95):.3f}"
              f"  max {sc[-1]:.3f}")
        print(f"risk modifier per factor: min {rt[0]:.3g}  5% {pct(rt, .05):.3f}  median "
              f"{pct(rt, .5):.3f}  95% {pct(rt, .95):.3f}  max {rt[-1]:.3g}")
        print(f"amount modifier per factor: min {am[0]:.3f}  median {pct(am, .5):.3f}"
              f"  max {am[-1]:.3f}")
    for msg in failures[:40]:
        print("FAIL:", msg)
    print("OK" if not failures else f"{len(failures)} failure(s)")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "build/sample/stanoviste.mdb"))
