#!/usr/bin/env python3
"""Selects the soundings of a survey for a chart and plots them to a PNG.

    select_survey.py [SURVEY] [--scale 25000] [--mode radius] [--elevation] [--crs EPSG:28992] [-o survey.png]

SURVEY is a text file of "x y z" lines in projected metres (spaces, commas or semicolons; a header
line is skipped). Without one, a synthetic survey of a channel between two
banks is made. The plot shows every sounding as a faint dot coloured by depth
and the kept ones as depth labels, drawn at the chart's scale so that labels
the selection kept apart do not overlap.
"""

import argparse
import pathlib
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import tqtools3d  # noqa: E402


def read_survey(path):
    text = pathlib.Path(path).read_text().replace(";", " ").replace(",", " ").splitlines()
    first = text[0].split() if text else []
    if first and not all(_is_number(field) for field in first):
        text = text[1:]  # a header line
    values = np.loadtxt(text, usecols=(0, 1, 2), ndmin=2)
    return values[:, 0], values[:, 1], values[:, 2]


def _is_number(text):
    try:
        float(text)
        return True
    except ValueError:
        return False


def synthetic_survey(n=60000, seed=7):
    """A 4 km channel, 25 m deep in the middle, shoaling towards both banks."""
    rng = np.random.default_rng(seed)
    x = rng.uniform(0.0, 4000.0, n)
    y = rng.uniform(0.0, 2500.0, n)
    centre = 1250.0 + 300.0 * np.sin(x / 700.0)
    z = np.clip(25.0 * (1.0 - ((y - centre) / 1100.0) ** 2) + rng.normal(0.0, 0.4, n), 0.2, None)
    return x, y, np.round(z, 2)


# The labels as the overplot mode measures them (characters 2 mm high and
# 1.4 mm wide on the chart, tenths as a subscript of 0.75 that size to the
# lower right, hanging half its height below; depths rounded towards the shoaler side, tenths only above
# 31 m), drawn with a font whose digits fit those boxes.
CHAR_HEIGHT_MM, CHAR_WIDTH_MM, SUBSCRIPT, DECIMALS_BELOW = 2.0, 1.4, 0.75, 31.0
DIGIT_HEIGHT_EM, DIGIT_ADVANCE_EM = 0.73, 0.64  # the default sans-serif font
POINTS_PER_MM = 72.0 / 25.4


def draw_labels(axes, x, y, depth, grow):
    em = min(CHAR_HEIGHT_MM / DIGIT_HEIGHT_EM, CHAR_WIDTH_MM / DIGIT_ADVANCE_EM) * grow * POINTS_PER_MM
    for xi, yi, di in zip(x, y, np.abs(depth)):
        tenths = int(np.floor(di * 10.0 + 1e-9))
        whole = str(tenths // 10) if di < DECIMALS_BELOW else str(int(np.floor(di + 1e-9)))
        axes.annotate(whole, (xi, yi), ha="center", va="center", fontsize=em)
        if di < DECIMALS_BELOW:
            right = 0.5 * len(whole) * CHAR_WIDTH_MM * grow * POINTS_PER_MM
            drop = -0.5 * CHAR_HEIGHT_MM * grow * POINTS_PER_MM  # centred on the integer part's bottom edge
            axes.annotate(str(tenths % 10), (xi, yi), xytext=(right, drop), textcoords="offset points",
                          ha="left", va="center", fontsize=em * SUBSCRIPT)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("survey", nargs="?", help="x y z text file; a synthetic survey when absent")
    parser.add_argument("--scale", type=float, default=25000.0, help="chart scale denominator")
    parser.add_argument("--mode", default="overplot", choices=["radius", "overplot"], help="suppression mode")
    parser.add_argument("--elevation", action="store_true", help="z is elevation, negative down")
    parser.add_argument("--crs", help="coordinate system of x, y (EPSG:<code>, PROJ string or WKT)")
    parser.add_argument("-o", "--output", default="survey.png", help="PNG to write")
    args = parser.parse_args(argv)

    x, y, z = read_survey(args.survey) if args.survey else synthetic_survey()
    z_is = "elevation" if args.elevation else "depth"
    kept = tqtools3d.select(x, y, z, scale=args.scale, mode=args.mode, z_is=z_is, crs=args.crs,
                            radii=[(-1e9, 10.0, 3.0), (10.0, 1e9, 4.5)])
    depth = -z if args.elevation else z
    print(f"{len(kept)} of {x.size} soundings kept for 1 : {args.scale:.0f}, "
          f"{kept.partitions} partition(s), {kept.timings['total']:.2f} s")

    # Drawn at the chart's scale (enlarged or reduced to fit 4 to 40 inches,
    # labels with it), so that labels stand apart as the selection spaced them.
    # The axes get their size in inches: a layout engine would shrink them.
    inches_per_unit = 1000.0 / 25.4 / args.scale
    width, height = max(np.ptp(x), 1e-9) * inches_per_unit, max(np.ptp(y), 1e-9) * inches_per_unit
    grow = min(max(4.0 / max(width, height), 1.0), 40.0 / max(width, height))
    width, height = width * grow, height * grow
    left, bottom, right, top = 1.0, 0.6, 1.4, 0.5
    figure = plt.figure(figsize=(left + width + right, bottom + height + top), dpi=200)
    size = figure.get_size_inches()
    axes = figure.add_axes([left / size[0], bottom / size[1], width / size[0], height / size[1]])
    legend = figure.add_axes([(left + width + 0.3) / size[0], bottom / size[1], 0.15 / size[0], height / size[1]])
    dots = axes.scatter(x, y, s=0.5, c=depth, cmap="Blues", alpha=0.35, linewidths=0, rasterized=True)
    figure.colorbar(dots, cax=legend, label="depth")
    draw_labels(axes, x[kept.indices], y[kept.indices], depth[kept.indices], grow)
    axes.set_xlim(x.min(), x.min() + width / grow / inches_per_unit)
    axes.set_ylim(y.min(), y.min() + height / grow / inches_per_unit)
    axes.set_title(f"{len(kept)} of {x.size} soundings kept at 1 : {args.scale:.0f}")
    figure.savefig(args.output)
    print(f"wrote {args.output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
