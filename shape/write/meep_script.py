#!/usr/bin/python3
"""Full-wave check of a zoned dielectric lens, written by zonelens-shape.

The lens is a body of revolution, so meep simulates it exactly on a 2-D
(r, z) grid in cylindrical coordinates, for the angular order m = +1.

- Feed: a small circularly polarised transverse dipole at the feed point,
  made of two rings of radial current (E_r, m = +1) at 1.5 and 2.5 grid
  cells from the axis. A source on the axis itself loses half its amplitude
  in meep 1.25 and leaves a field on the axis that never decays; the two
  rings are weighted so that their ring-size errors cancel. Alone it gives
  the directivity 1.5 (1.76 dBi) forward.
- Tapered feed (--feed tapered): a forward Huygens source instead, the
  tangential fields of a circularly polarised wave going forward with a
  Gaussian profile exp(-(r/w)^2) on a disc across the axis at the feed
  point, out to r = 3 w, as electric currents J = z x H and magnetic
  currents M = -z x E. Its pattern is (1 + cos theta)/2
  exp(-(k w sin theta)^2/4) in both planes, with its phase centre at the
  feed point; w makes it fall --feed-taper-db (default 10) dB below its
  peak at the lens rim, the angle of the outermost zone's outer corner on
  its face towards the feed.
- Lens: each zone a ring of lens material with flat faces. A material of
  loss tangent T (--loss-tangent, by default LOSS_TANGENT) has the
  conductivity 2 pi f T on its D field, which gives it the permittivity
  epsilon (1 - j T) at the frequency f of the run (the design frequency,
  --frequency, or the middle of --band's band, across which the loss
  tangent goes as 1/f).
- Boundary: 1.5 wavelengths of air around feed and lens, then 1.5
  wavelengths of PML.
- Far field: near-to-far transformation over a closed box around feed and
  lens. The gain is 4 pi r^2 S_r over the feed's power: the power through
  the same box for a lossless lens (gain and directivity agree), and for a
  lossy one the power out of a box around the feed alone, short of the
  lens, the difference of the two the power the lens absorbs. The E- and
  H-plane cuts are those of the same feed linearly polarised, from
  |E_theta|^2 and |E_phi|^2.
- The run stops when |E_r|^2 at a point of the box off the axis has
  decayed, and not before the feed's wave has passed that point.
- Band (--band LOW:HIGH:N, frequencies relative to the design frequency):
  one run of a pulse that covers the band, with the near-to-far and flux
  transforms at the N frequencies from LOW to HIGH evenly spaced; the gain
  at each is its own 4 pi r^2 S_r over its own feed's power, so the
  pulse's spectrum cancels. The lens stays as it is and the wavelength
  is the design wavelength over the relative frequency.

Run it with Debian's python3-meep:

    /usr/bin/python3 SCRIPT.py [--resolution N] [--feed-only] [--csv FILE]
                               [--angle-step DEG] [--grid-offset CELLS]
                               [--feed dipole|tapered] [--feed-taper-db DB]
                               [--feed-offset DZ]
                               [--loss-tangent T]
                               [--frequency F | --band LOW:HIGH:N]
                               [--aperture-field FILE]

or unchanged with the MPI build (python3-meep-openmpi, with python3-mpi4py):

    mpirun -np 4 /usr/bin/python3 SCRIPT.py

It prints the forward gain and, in each plane, the -3 dB width and the
first sidelobe, and for a lossy lens the share of the feed's power that it
absorbs. It writes the pattern to FILE (by default this script's
name with .csv, or with -feed.csv for --feed-only): a header row, then one
row per angle off the axis from 0 to 90 degrees, with the angle (degrees),
the E-plane gain (dBi) and the H-plane gain (dBi), the columns named as
zonelens-shape --pattern-csv names them for this lens (or "feed_" for
the feed alone), without the reference lens's columns. For the tapered feed
alone the rows run to 180 degrees and a fourth column holds the phase
(degrees) against a spherical wave from the feed point, from 0 on the axis,
for fields that go as exp(j(wt - kr)): the feed table that zonelens-shape
--feed-pattern reads, so that its prediction sees this feed. The time
grows as the cube of the resolution; from 30 to 40 cells per wavelength the
forward gain moves by up to about 0.25 dB.

--frequency runs the pattern at F times the design frequency (default 1).
With --band (by default the band the script was written with, if any, when
--frequency is not given) it writes no pattern but the forward gain at
each frequency of the band, to FILE (by default this script's name with
-band.csv): a header row, then one row per frequency with the relative
frequency, the frequency in GHz, the forward gain (dBi) and the aperture
efficiency (%, the gain over that of a uniform in-phase aperture of the
lens's area), the columns named as zonelens-shape --band-csv names them
for this lens, without the reference lens's columns.

--grid-offset moves feed, lens and near-to-far box together along the axis
by a fraction of a grid cell. Where feed and zone faces fall on the grid
moves the forward gain by up to about 0.2 dB at 30 cells per wavelength; the
mean of runs at offsets 0 and 0.5 averages much of that out.

--feed-offset moves the feed alone along the axis, DZ (in the lens's length
unit, default FEED_OFFSET) further from the lens than the feed point, nearer
when negative; the lens, and the tapered feed's waist, set for the rim seen
from the feed point, stay as they are.

--aperture-field FILE also writes the field at the run's frequency along r
on two planes across the cell: 0.1 wavelengths past the outermost aperture
face and 0.1 wavelengths short of the nearest feed face. With --feed-only
the cell, the grid and the planes stay those of the lens's run, so that the
feed's own field there is measured on the same grid. FILE has a header row,
then one row per grid point off the axis out to the PML, each plane's in
turn: the plane ("aperture" or "feed"), its z from the feed point and r
(wavelengths), the co-polar field e = (E_r - i E_phi) / sqrt(2) of meep's
m = +1 fields, which go as exp(-i w t) (the part of the circularly
polarised field that stays the same around the axis, scaled to that of a
linearly polarised feed of the same power), as magnitude and phase
(degrees, for fields that go as exp(j(wt - kz))), and the cross-polar
magnitude |E_r + i E_phi| / sqrt(2). The fields are in units of the square
root of the feed's power per square wavelength: a plane wave that carries
all of it across an area A has |e|^2 = lambda^2 / A, and the field across
the whole of a plane past every source gives the forward gain
4 pi |integral of e dA|^2 / lambda^4.
"""

import argparse
import cmath
import math
import os
import sys
import time

import meep as mp

# BEGIN LENS: zonelens-shape writes this script with its lens's figures in place
# of the lines from here to END LENS; cmake/embed_meep_script.cmake cuts them out
# when it builds the rest into the program. Run as it stands, the script
# simulates this stand-in lens, lengths in wavelengths.
LENS = "designed"
WAVELENGTH = 1
PERMITTIVITY = 2.5
FEED_OFFSET = 0
LOSS_TANGENT = 0
ZONES = [
    (0, 3, 10, 11.5),
]
UNIT_METRES = 1  # the length of one unit of the lengths above
BAND = None  # the default of --band: (LOW, HIGH, N), or None for none
# END LENS

AIR = 1.5   # wavelengths of air between feed or lens and the PML
PML = 1.5   # wavelengths of PML
GAP = 0.75  # wavelengths from feed or lens out to the near-to-far box
FAR = 1e6   # wavelengths from the feed to the far-field points
DECAY = 1e-6  # the run stops when |E_r|^2 at the probe has fallen this far
MAX_LOSS_TANGENT = 1
FIELD_GAP = 0.1  # wavelengths from the lens's faces to the planes of --aperture-field
PULSE_WIDTH = 0.4  # the source pulse's frequency width, in design frequencies
SPEED_OF_LIGHT = 299792458.0  # metres per second


def band_value(text):
    """LOW:HIGH:N as (LOW, HIGH, N), with 0 < LOW < HIGH and N >= 2."""
    parts = text.split(":")
    try:
        low, high, count = float(parts[0]), float(parts[1]), int(parts[2])
    except (ValueError, IndexError):
        raise argparse.ArgumentTypeError("needs LOW:HIGH:N, not %r" % text)
    if len(parts) != 3 or not 0 < low < high or count < 2:
        raise argparse.ArgumentTypeError("needs 0 < LOW < HIGH and N of 2 or more, not %r" % text)
    return low, high, count


def band_frequencies(band):
    """The N relative frequencies of the band, LOW and HIGH among them."""
    low, high, count = band
    return [low + (high - low) * index / (count - 1) for index in range(count)]


def parse_arguments():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--resolution", type=float, default=30,
                        help="grid cells per wavelength (default 30; use at least 30)")
    parser.add_argument("--feed-only", action="store_true",
                        help="simulate the feed alone, without the lens")
    parser.add_argument("--csv", help="the pattern file (default: this script's name "
                        "with .csv, or -feed.csv with --feed-only)")
    parser.add_argument("--angle-step", type=float,
                        help="degrees between the pattern's angles out to ten beamwidths "
                        "(default: about a tenth of the lens's beamwidth); every degree "
                        "beyond")
    parser.add_argument("--grid-offset", type=float, default=0.0,
                        help="grid cells (from -1 to 1, default 0) by which feed, lens and "
                        "near-to-far box move together along the axis against the grid")
    parser.add_argument("--feed", choices=("dipole", "tapered"), default="dipole",
                        help="the small dipole (default), or a Gaussian Huygens source "
                        "tapered towards the lens rim")
    parser.add_argument("--feed-taper-db", type=float,
                        help="with --feed tapered: dB below its peak at the lens rim "
                        "(default 10)")
    parser.add_argument("--feed-offset", type=float, default=FEED_OFFSET,
                        help="how far the feed lies from the feed point, away from the lens, "
                        "in the lens's length unit (default %g)" % FEED_OFFSET)
    parser.add_argument("--loss-tangent", type=float, default=LOSS_TANGENT,
                        help="the lens material's loss tangent at the design frequency "
                        "(default %g)" % LOSS_TANGENT)
    parser.add_argument("--frequency", type=float,
                        help="the pattern's frequency relative to the design frequency "
                        "(default 1)")
    parser.add_argument("--band", type=band_value,
                        help="LOW:HIGH:N: instead of the pattern, the forward gain at N "
                        "frequencies from LOW to HIGH (relative to the design frequency) "
                        "from one broadband run" +
                        ("" if BAND is None else " (default %g:%g:%d, unless --frequency "
                         "is given)" % BAND))
    parser.add_argument("--aperture-field", metavar="FILE",
                        help="also write the field at the run's frequency along r on planes "
                        "just past the lens's aperture faces and just short of its feed faces "
                        "(with --feed-only the feed's own field there)")
    arguments = parser.parse_args()
    if arguments.band is not None and arguments.frequency is not None:
        parser.error("give --frequency or --band, not both")
    if arguments.band is not None and arguments.aperture_field is not None:
        parser.error("--aperture-field needs one frequency: give --frequency, not --band")
    if arguments.frequency is None:
        if arguments.band is None and arguments.aperture_field is None:
            arguments.band = BAND
        arguments.frequency = 1.0
    if not arguments.frequency > 0:
        parser.error("--frequency needs a relative frequency above 0")
    if arguments.resolution < 4:
        parser.error("--resolution needs at least 4 cells per wavelength")
    if arguments.angle_step is not None and not 0 < arguments.angle_step <= 10:
        parser.error("--angle-step needs a number of degrees above 0 and at most 10")
    if not -1 <= arguments.grid_offset <= 1:
        parser.error("--grid-offset needs a number of cells from -1 to 1")
    nearest = min([min(feed_z, aperture_z) for _, _, feed_z, aperture_z in ZONES],
                  default=math.inf)
    if not (math.isfinite(arguments.feed_offset) and nearest + arguments.feed_offset > 0):
        parser.error("--feed-offset needs a number above %g, which keeps the feed in front "
                     "of the nearest zone face" % -nearest)
    if not 0 <= arguments.loss_tangent <= MAX_LOSS_TANGENT:
        parser.error("--loss-tangent needs a number from 0 to %g" % MAX_LOSS_TANGENT)
    if arguments.feed_taper_db is not None and arguments.feed != "tapered":
        parser.error("--feed-taper-db needs --feed tapered")
    if arguments.feed == "tapered":
        if arguments.feed_taper_db is None:
            arguments.feed_taper_db = 10.0
        obliquity_db = -20 * math.log10(0.5 * (1 + math.cos(rim_angle())))
        if not arguments.feed_taper_db > obliquity_db:
            parser.error("--feed-taper-db needs more than the %.2f dB that the Huygens "
                         "source's own obliquity gives at the rim" % obliquity_db)
    if arguments.band is not None and arguments.feed == "tapered" and arguments.feed_only:
        parser.error("--band gives no tapered feed's table")
    if arguments.csv is None:
        stem = os.path.splitext(sys.argv[0])[0]
        arguments.csv = stem + ("-feed" if arguments.feed_only else "") + (
            "-band.csv" if arguments.band is not None else ".csv")
    return arguments


def pattern_angles(radius, step):
    """The pattern's angles off the axis, in degrees: every `step` (by
    default a round step of about a tenth of the beamwidth) out to ten
    beamwidths, then every degree (or `step`, if coarser) to 90. Each
    far-field point costs about as much as a hundred time steps."""
    beamwidth = 58.9 / (2 * radius) if radius > 0 else 90.0  # of a uniform aperture
    if step is None:
        step = next((round_step for round_step in (1.0, 0.5, 0.2, 0.1, 0.05, 0.02)
                     if round_step <= beamwidth / 8), 0.01)
    fine = [index * step for index in range(int(math.floor(min(90.0, 10 * beamwidth) / step
                                                           + 1e-9)) + 1)]
    coarse_step = max(step, 1.0)
    coarse = []
    angle = (math.floor(fine[-1] / coarse_step + 1e-9) + 1) * coarse_step
    while angle <= 90.0 + 1e-9:
        coarse.append(angle)
        angle += coarse_step
    return fine + coarse


def rim_angle():
    """The angle off the axis (radians) at which the feed point sees the lens
    rim: the outermost zone's outer corner on its face towards the feed."""
    _, outer, feed_z, _ = ZONES[-1]
    return math.atan2(outer, feed_z)


def tapered_waist(taper_db):
    """The waist w (wavelengths) of the Gaussian profile whose pattern
    (1 + cos theta)/2 exp(-(k w sin theta)^2/4) falls taper_db below its
    peak at the rim."""
    rim = rim_angle()
    exponent = taper_db * math.log(10) / 20 + math.log(0.5 * (1 + math.cos(rim)))
    return math.sqrt(exponent) / (math.pi * math.sin(rim))


def tapered_feed_sources(pulse, waist, z):
    """A circularly polarised (m = +1) wave going forward with the profile
    exp(-(r/w)^2) across the plane z, as the currents of its tangential
    fields. For E = g (r + j phi) and H = z x E, J = z x H gives
    (J_r, J_phi) = -g (1, j) and M = -z x E gives (M_r, M_phi) = g (j, -1);
    meep's sources of H components are magnetic currents, and the whole set
    is turned over to start from +g in E_r.

    meep 1.25 takes a line source's amplitude in cylindrical coordinates as
    the current density itself: with the profile as it stands the measured
    pattern follows (1 + cos theta)/2 exp(-(k w sin theta)^2/4) within
    0.05 dB out to 150 degrees (a factor r on it makes a ring, whose
    pattern falls 17 dB, not 10, at a rim of 47 degrees). The profile is
    cut at 3 w, some 78 dB down.
    """
    extent = 3 * waist
    centre = mp.Vector3(0.5 * extent, 0, z)

    def profile(weight):
        # meep gives amp_func the position from the line's centre.
        def amplitude(position):
            r = position.x + 0.5 * extent
            return weight * math.exp(-(r / waist) ** 2)
        return amplitude

    return [mp.Source(pulse, component=component, center=centre,
                      size=mp.Vector3(extent, 0, 0), amp_func=profile(weight))
            for component, weight in ((mp.Er, 1), (mp.Ep, 1j), (mp.Hr, -1j), (mp.Hp, 1))]


def feed_sources(pulse, resolution, z):
    """A point feed made of two rings of radial current with m = +1.

    A ring of radius a radiates the dipole pattern with an error of order
    (k a)^2, in proportion to a^3 at a fixed current density; rings at 1.5
    and 2.5 cells weighted 1 and -(1.5/2.5)^3 cancel it.
    """
    inner, outer = 1.5 / resolution, 2.5 / resolution
    return [mp.Source(pulse, component=mp.Er, center=mp.Vector3(inner, 0, z), amplitude=1.0),
            mp.Source(pulse, component=mp.Er, center=mp.Vector3(outer, 0, z),
                      amplitude=-(inner / outer) ** 3)]


def relative_phases(fields):
    """The phases (degrees) of `fields` from the first one, unwrapped from
    each angle to the next, for fields that go as exp(j(wt - kr)): meep's
    go as exp(-j(wt - kr)), so the sign turns over."""
    phases = [0.0]
    for before, after in zip(fields, fields[1:]):
        turn = math.degrees(cmath.phase(after) - cmath.phase(before))
        phases.append(phases[-1] - ((turn + 180) % 360 - 180))
    return phases


def interpolated(values, index, share):
    """`values` a share of the way from `index` to the next."""
    return values[index] + share * (values[index + 1] - values[index])


def db(value):
    return 10 * math.log10(max(value, 1e-30))


def beam_figures(angles, gains):
    """The full -3 dB width (degrees) and the first sidelobe (dB below the
    forward gain) of one cut; None where the cut shows none."""
    peak = gains[0]
    index = 1
    while index < len(gains) and gains[index] > peak - 3:
        index += 1
    if index == len(gains):
        return None, None
    fraction = (peak - 3 - gains[index - 1]) / (gains[index] - gains[index - 1])
    width = 2 * (angles[index - 1] + fraction * (angles[index] - angles[index - 1]))
    while index + 1 < len(gains) and gains[index + 1] <= gains[index]:
        index += 1
    while index + 1 < len(gains) and gains[index + 1] >= gains[index]:
        index += 1
    if index + 1 == len(gains):
        return width, None
    return width, gains[index] - peak


def print_heading(arguments, lossy):
    """The run's first line: what it simulated, how finely and on how many
    processes."""
    print("zonelens full-wave check: %s at %g cells per wavelength%s%s%s%s%s, %d process%s"
          % ("the feed alone" if arguments.feed_only else "the lens", arguments.resolution,
             ", grid offset %g cells" % arguments.grid_offset if arguments.grid_offset else "",
             ", feed offset %g" % arguments.feed_offset if arguments.feed_offset else "",
             ", tapered feed %g dB at the rim" % arguments.feed_taper_db
             if arguments.feed == "tapered" else "",
             ", loss tangent %g" % arguments.loss_tangent if lossy else "",
             ", relative frequency %g" % arguments.frequency if arguments.frequency != 1.0
             else "", mp.count_processors(), "" if mp.count_processors() == 1 else "es"))


def write_band(arguments, lossy, simulation, near_field, powers, frequencies, shift, lens_radius,
               started, stepped):
    """The forward gain and aperture efficiency at each frequency of the
    band, printed and written as zonelens-shape --band-csv writes them: the
    aperture efficiency is the gain over (pi D f)^2, D the lens's diameter
    in design wavelengths."""
    fields = simulation.get_farfield(near_field, mp.Vector3(0, 0, FAR + shift))
    rows = []
    for index, (frequency, power) in enumerate(zip(frequencies, powers)):
        e_r, e_phi, _, h_r, h_phi, _ = fields[6 * index:6 * index + 6]
        # Forward, S_r is S_z.
        s_r = (e_r.conjugate() * h_phi - e_phi.conjugate() * h_r).real
        gain = 4 * math.pi * FAR ** 2 * s_r / power
        efficiency = (100 * gain / (math.pi * 2 * lens_radius * frequency) ** 2
                      if lens_radius > 0 else None)
        ghz = frequency * SPEED_OF_LIGHT / (WAVELENGTH * UNIT_METRES) / 1e9
        rows.append((frequency, ghz, db(gain), efficiency))
    finished = time.time()
    if not mp.am_master():
        return
    name = "feed" if arguments.feed_only else LENS
    with open(arguments.csv, "w") as csv:
        csv.write("relative_frequency,frequency_ghz,%s_gain_dbi" % name +
                  ("" if arguments.feed_only else ",%s_aperture_efficiency_percent" % name) +
                  "\n")
        for frequency, ghz, gain, efficiency in rows:
            csv.write("%.5f,%.4f,%.3f" % (frequency, ghz, gain) +
                      ("" if efficiency is None else ",%.2f" % efficiency) + "\n")
    print()
    print_heading(arguments, lossy)
    for frequency, _, gain, efficiency in rows:
        print("forward gain at relative frequency %.5f: %.2f dBi%s"
              % (frequency, gain, "" if efficiency is None
                 else ", aperture efficiency %.2f %%" % efficiency))
    print("band: %s" % arguments.csv)
    print("time: %.1f s (%.1f s stepping, %.1f s far field)"
          % (finished - started, stepped - started, finished - stepped))


def field_planes(simulation, zones, frequency, cell_r, resolution, shift):
    """The planes of --aperture-field, as (name, z from the feed point,
    transform of E_r and E_phi at `frequency`): FIELD_GAP past the outermost
    aperture face and short of the nearest feed face, each from the axis out
    to the last grid point short of the PML."""
    extent = math.floor((cell_r - PML) * resolution + 1e-9) / resolution
    places = (("aperture", max(zone[3] for zone in zones) + FIELD_GAP),
              ("feed", min(zone[2] for zone in zones) - FIELD_GAP))
    return [(name, z, extent, simulation.add_dft_fields(
        [mp.Er, mp.Ep], [frequency], where=mp.Volume(center=mp.Vector3(0.5 * extent, 0, z + shift),
                                                     size=mp.Vector3(extent, 0, 0))))
            for name, z in places]


def field_planes_rows(simulation, planes, power, frequency):
    """The rows of --aperture-field: for each plane and each grid point off
    the axis (on the axis meep's E_phi is not the field's limit there), the
    plane, z, r, the co-polar field's magnitude and phase and the cross-polar
    magnitude, in units of the square root of `power` per square wavelength.
    meep's power is the flux of Re(E* x H), without the time average's 1/2,
    so that a plane wave's |E|^2 is its power per unit area; its fields go
    as exp(-i w t), so the phase turns over."""
    wavelength = 1 / frequency
    scale = wavelength / math.sqrt(power)
    rows = []
    for name, z, extent, transform in planes:
        e_r = simulation.get_dft_array(transform, mp.Er, 0)
        e_phi = simulation.get_dft_array(transform, mp.Ep, 0)
        count = len(e_r)
        for index in range(1, count):
            co = scale * (e_r[index] - 1j * e_phi[index]) / math.sqrt(2)
            cross = scale * (e_r[index] + 1j * e_phi[index]) / math.sqrt(2)
            rows.append((name, z, extent * index / (count - 1), abs(co),
                         -math.degrees(cmath.phase(co)), abs(cross)))
    return rows


def write_aperture_field(path, rows):
    with open(path, "w") as csv:
        csv.write("plane,z_wavelengths,r_wavelengths,copolar_abs,copolar_phase_deg,"
                  "crosspolar_abs\n")
        for name, z, r, co, phase, cross in rows:
            csv.write("%s,%.6f,%.6f,%.6e,%.3f,%.6e\n" % (name, z, r, co, phase, cross))


def main():
    arguments = parse_arguments()
    resolution = arguments.resolution
    started = time.time()

    # Lengths in wavelengths from here on, z measured from the feed point.
    lens_zones = [tuple(length / WAVELENGTH for length in zone) for zone in ZONES]
    zones = [] if arguments.feed_only else lens_zones
    # The zones whose place the cell holds: the lens's, with --aperture-field
    # even for the feed alone.
    held = lens_zones if arguments.aperture_field else zones
    source_z = -arguments.feed_offset / WAVELENGTH  # the feed's place
    lens_radius = max([zone[1] for zone in zones], default=0.0)
    tapered = arguments.feed == "tapered"
    waist = tapered_waist(arguments.feed_taper_db) if tapered else None
    # What the cell and the box hold: the lens, and the tapered feed's disc.
    held_radius = max([zone[1] for zone in held], default=0.0)
    radius = max(held_radius, 3 * waist) if tapered else held_radius
    z_low = min([source_z] + [min(zone[2], zone[3]) for zone in held])
    z_high = max([source_z] + [max(zone[2], zone[3]) for zone in held])
    cell_r = radius + AIR + PML
    cell_z = z_high - z_low + 2 * (AIR + PML)
    # meep's z runs from -cell_z/2 to cell_z/2: `shift` takes a z from the feed
    # there, centred in the cell and then moved by the grid offset.
    shift = -0.5 * (z_low + z_high) + arguments.grid_offset / resolution

    # The frequencies of the transforms, and a pulse centred on them that
    # covers them all.
    band = arguments.band
    frequencies = band_frequencies(band) if band is not None else [arguments.frequency]
    centre = 0.5 * (frequencies[0] + frequencies[-1])
    pulse = mp.GaussianSource(centre, fwidth=max(PULSE_WIDTH, 2 * (frequencies[-1] -
                                                                   frequencies[0])))

    # At the frequency f (lengths in wavelengths) a conductivity sigma on D
    # gives the permittivity epsilon (1 + j sigma / (2 pi f)) for meep's
    # fields, which go as exp(-j w t): the loss tangent sigma / (2 pi f),
    # the one asked for at the pulse's centre and in proportion to 1/f
    # across a band.
    lossy = arguments.loss_tangent > 0 and bool(zones)
    material = mp.Medium(epsilon=PERMITTIVITY,
                         D_conductivity=2 * math.pi * centre * arguments.loss_tangent)
    geometry = [mp.Block(size=mp.Vector3(outer - inner, mp.inf, abs(aperture_z - feed_z)),
                         center=mp.Vector3(0.5 * (inner + outer), 0,
                                           0.5 * (feed_z + aperture_z) + shift),
                         material=material)
                for inner, outer, feed_z, aperture_z in zones]
    simulation = mp.Simulation(cell_size=mp.Vector3(cell_r, 0, cell_z),
                               dimensions=mp.CYLINDRICAL, m=1, resolution=resolution,
                               boundary_layers=[mp.PML(PML)], geometry=geometry,
                               sources=tapered_feed_sources(pulse, waist, source_z + shift)
                               if tapered else feed_sources(pulse, resolution, source_z + shift))

    # The closed box around feed and lens: its top, its bottom (facing -z)
    # and its side.
    box_r = radius + GAP
    box_bottom = z_low - GAP + shift
    box_top = z_high + GAP + shift

    def box(region):
        return [region(center=mp.Vector3(0.5 * box_r, 0, box_top), size=mp.Vector3(box_r, 0, 0)),
                region(center=mp.Vector3(0.5 * box_r, 0, box_bottom),
                       size=mp.Vector3(box_r, 0, 0), weight=-1),
                region(center=mp.Vector3(box_r, 0, 0.5 * (box_top + box_bottom)),
                       size=mp.Vector3(0, 0, box_top - box_bottom))]

    near_field = simulation.add_near2far(frequencies, *box(mp.Near2FarRegion))
    flux = simulation.add_flux(frequencies, *box(mp.FluxRegion))
    # The feed's own power, for a lossy lens: out of the box's bottom and
    # side up to halfway from the feed to the lens, and across the plane
    # there, where no material absorbs any of it.
    if lossy:
        feed_top = 0.5 * (source_z + min(min(zone[2], zone[3]) for zone in zones)) + shift
        feed_flux = simulation.add_flux(
            frequencies,
            mp.FluxRegion(center=mp.Vector3(0.5 * box_r, 0, feed_top),
                          size=mp.Vector3(box_r, 0, 0)),
            mp.FluxRegion(center=mp.Vector3(0.5 * box_r, 0, box_bottom),
                          size=mp.Vector3(box_r, 0, 0), weight=-1),
            mp.FluxRegion(center=mp.Vector3(box_r, 0, 0.5 * (feed_top + box_bottom)),
                          size=mp.Vector3(0, 0, feed_top - box_bottom)))
    # The probe is off the axis, where the fields of m = +1 decay in full.
    probe = mp.Vector3(0.5 * box_r, 0, box_top)
    # meep's decay test takes a probe that has seen no field at all for a
    # decayed one, as it is where the feed's wave needs longer to get there
    # than the test's first interval: the run waits until the wave's end has
    # passed the probe (the lens slows it by at most its thickest zone).
    reach = (math.hypot(probe.x, probe.z - source_z - shift) + (math.sqrt(PERMITTIVITY) - 1) *
             max([abs(aperture_z - feed_z) for _, _, feed_z, aperture_z in zones], default=0.0))
    decayed = mp.stop_when_fields_decayed(10, mp.Er, probe, DECAY)
    planes = (field_planes(simulation, held, frequencies[0], cell_r, resolution, shift)
              if arguments.aperture_field else None)

    def stop(sim):
        return decayed(sim) and sim.meep_time() > sim.fields.last_source_time() + reach

    simulation.run(until_after_sources=stop)
    stepped = time.time()

    powers = mp.get_fluxes(feed_flux if lossy else flux)
    if band is not None:
        write_band(arguments, lossy, simulation, near_field, powers, frequencies, shift,
                   lens_radius, started, stepped)
        return
    radiated = mp.get_fluxes(flux)[0]
    power = powers[0]
    field_rows = (field_planes_rows(simulation, planes, power, frequencies[0])
                  if planes is not None else None)
    # The tapered feed's table runs to 180 degrees, as the power the
    # prediction gives it needs its radiation behind the feed.
    feed_table = tapered and arguments.feed_only
    angles = (list(range(181)) if feed_table
              else pattern_angles(lens_radius * frequencies[0], arguments.angle_step))
    total, e_plane, h_plane, e_field, h_field = [], [], [], [], []
    for angle in angles:
        theta = math.radians(angle)
        sin, cos = math.sin(theta), math.cos(theta)
        e_r, e_phi, e_z, h_r, h_phi, h_z = simulation.get_farfield(
            near_field, mp.Vector3(FAR * sin, 0, FAR * cos + shift))
        e_theta = e_r * cos - e_z * sin
        s_r = (sin * (e_phi.conjugate() * h_z - e_z.conjugate() * h_phi) +
               cos * (e_r.conjugate() * h_phi - e_phi.conjugate() * h_r)).real
        scale = 4 * math.pi * FAR ** 2 / power
        total.append(db(scale * s_r))
        # The circular feed is two linear ones in quadrature, each with half
        # the power: a linear feed's cuts have twice |E_theta|^2 and |E_phi|^2.
        e_plane.append(db(scale * 2 * abs(e_theta) ** 2))
        h_plane.append(db(scale * 2 * abs(e_phi) ** 2))
        e_field.append(e_theta)
        h_field.append(e_phi)
    finished = time.time()

    if mp.am_master():
        with open(arguments.csv, "w") as csv:
            name = "feed" if arguments.feed_only else LENS
            if feed_table:
                # The table has one phase for both planes: their mean.
                phases = [0.5 * (e_phase + h_phase) for e_phase, h_phase
                          in zip(relative_phases(e_field), relative_phases(h_field))]
                csv.write("angle_deg,feed_e_plane_dbi,feed_h_plane_dbi,feed_phase_deg\n")
                for angle, e_gain, h_gain, phase in zip(angles, e_plane, h_plane, phases):
                    csv.write("%.2f,%.3f,%.3f,%.2f\n" % (angle, e_gain, h_gain, phase))
            else:
                csv.write("angle_deg,%s_e_plane_dbi,%s_h_plane_dbi\n" % (name, name))
                for angle, e_gain, h_gain in zip(angles, e_plane, h_plane):
                    csv.write("%.2f,%.3f,%.3f\n" % (angle, e_gain, h_gain))
        print()
        print_heading(arguments, lossy)
        if tapered:
            rim = math.degrees(rim_angle())
            print("tapered feed: waist %.4f wavelengths, rim %.2f deg" % (waist, rim))
        if feed_table:
            # The table's angles are whole degrees.
            low = int(rim)
            e_rim, h_rim, phase_rim = (interpolated(values, low, rim - low)
                                       for values in (e_plane, h_plane, phases))
            print("tapered feed at the rim: E plane %.2f dB, H plane %.2f dB, phase %.2f deg"
                  % (e_rim - e_plane[0], h_rim - h_plane[0], phase_rim))
        print("forward gain: %.2f dBi" % total[0])
        if lossy:
            print("dielectric loss: %.2f %% of the feed's power absorbed"
                  % (100 * (1 - radiated / power)))
        for name, gains in (("E", e_plane), ("H", h_plane)):
            width, sidelobe = beam_figures(angles, gains)
            print("%s plane: -3 dB width %s, first sidelobe %s"
                  % (name, "none" if width is None else "%.2f deg" % width,
                     "none" if sidelobe is None else "%.2f dB" % sidelobe))
        print("pattern: %s" % arguments.csv)
        if field_rows is not None:
            write_aperture_field(arguments.aperture_field, field_rows)
            print("aperture field: %s" % arguments.aperture_field)
        print("time: %.1f s (%.1f s stepping, %.1f s far field)"
              % (finished - started, stepped - started, finished - stepped))


if __name__ == "__main__":
    main()
