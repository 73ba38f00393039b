#!/usr/bin/python3
"""The forward gain of each full-wave corpus lens by a wave march through
its stepped layer, against full-wave and physical optics: a prototype that
measures whether a wave treatment of the zones would bring the prediction
closer to the corpus than the ray-per-zone model of optics/.

- The lens: the zone table of the designer's report (the designer's
  steps) or of zonelens-shape's --corrected-report (steps of lambda/P);
  zone i is lens material from its feed z to its aperture z for radii from
  its own radius to the next row's, air elsewhere.
- The field: the azimuthal mean (order 0) of the co-polar transverse
  field E_x of the feed polarised along x. A feed whose far field is
  E_theta = a_E(theta) cos(phi), E_phi = -a_H(theta) sin(phi) has
  E_x = a_E cos(theta) cos^2(phi) + a_H sin^2(phi), whose mean is
  (a_E cos(theta) + a_H)/2; the forward gain depends on that mean alone.
  The dipole's field is the small transverse dipole's, its near-field
  terms included; the tapered feed's is its table (the meep script's feed
  alone) times exp(-jkR)/R, and its gain the mean of the marches for the
  tables of both grid placements, as optics' prediction is.
- The march: from the plane of the lens's first face to the plane of its
  last, on the radii of a discrete order-0 Hankel transform, with a wave
  propagation step: the field's spectrum is carried dz by the exact
  propagator of each medium's own index, exp(-j dz sqrt(k^2 n^2 - k_r^2))
  (evanescent parts damped), and each radius keeps the field of the medium
  it lies in (a share of each where a wall crosses its ring). Between the
  z of two faces the index is the same at every step, and every face lies
  on a step. An absorbing ring at the outer radius takes what leaves the
  grid. --scheme split uses one reference index for every medium with a
  phase screen exp(-jk (n - n_ref) dz) instead.
  The march carries the field that the lens scatters, E_lens - E_feed,
  with the feed's own field in closed form at every plane (march's
  docstring says why). windowed_figures marches the same field in
  windows of the radii (a Hankel disc about the axis, then strips marched
  by a 1-D transform, whose material takes away the tapered feed as the
  strip carries it), for lenses too large for one dense transform;
  wave_march_port_needs.py measures it.
- The gain: the forward far field is jk/(2 pi) times the integral of E_x
  over any plane beyond the lens; with the feed's own field's integral
  over the whole plane exactly 2 pi f(0) exp(-jkz)/(jk),
      G = G_feed(0) |1 + jk exp(jkz) (integral of E_lens - E_feed) / (2 pi f(0))|^2.
- The faces: the march reflects nothing. "march" takes no loss at the
  faces; "fresnel" multiplies the field by the normal-incidence power
  transmission's square root, sqrt(1 - r^2), at every face it crosses;
  "slab" multiplies the exit field behind each zone by that zone's
  Fabry-Perot factor over its single pass at the angle of the feed's wave
  into the zone at each radius, the mean of its E and H planes,
  (1 - r^2) / (1 - r^2 exp(-2j k n t cos theta_t)).
- The walls (--walls, every variant; a CSV of its own): the march above
  passes whatever walks across a zone's wall. With walls, a feed's wave
  that walks outward in the material into a wall to air, which it meets
  far beyond the critical angle, is reflected back into the material, and
  the air beyond takes nothing of the material's field; a wave that walks
  out of air into a wall of material passes (walled_steps). The walls are
  the zones' walls between material and air, or those and the lens's rim;
  each an even mirror (--wall-mirror; the odd one, the sign a grazing wave
  takes on total reflection, loses field at every step on these radii).

    wave_march.py --designer ZONELENS --shape ZONELENS-SHAPE --work DIR
                  [--lens NAME ...] [--jobs N] [--csv FILE]
                  [--dz DZ] [--dr DR] [--margin M] [--absorber W]
                  [--scheme wpm|split] [--reference N]
                  [--walls inner|rim] [--wall-mirror even|odd]
                  [--convergence | --check | --aperture-fields FOLDER]

Prints each case (lens, step rule, feed): the march's gain, full-wave's
(the mean of both grid placements) and optics' (as corpus.py --compare
has it), each less full-wave; then a table by class and step rule of the
march's variants and optics side by side. The cases go into FILE
(default fullwave/wave_march.csv) as each lens ends; a rerun skips the
cases already there. --convergence marches a few lenses at finer and
coarser settings; --check marches the feed alone (through lenses of air,
one of them in windows) and thin flat discs against their closed forms;
--aperture-fields sets the field past the lens against meep's own, from a
folder of aperture-field files.
"""

import os

# Each process of the march is one core's work: numpy's own threads would
# multiply the processes that --jobs allows.
for variable in ("OMP_NUM_THREADS", "OPENBLAS_NUM_THREADS", "MKL_NUM_THREADS"):
    os.environ.setdefault(variable, "1")

import cmath  # noqa: E402
import collections  # noqa: E402
import csv  # noqa: E402
import math  # noqa: E402
import multiprocessing  # noqa: E402
import sys  # noqa: E402
import time  # noqa: E402

import numpy  # noqa: E402
import scipy.fft  # noqa: E402
from scipy.special import jn_zeros, jv  # noqa: E402

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import corpus  # noqa: E402
import fullwave_runs  # noqa: E402
import gain_uncertainty_fit  # noqa: E402

CSV_PATH = os.path.join(corpus.HERE, "wave_march.csv")
K = 2 * math.pi  # the wavenumber in air: lengths are in wavelengths
DIPOLE_GAIN = 1.5  # the small dipole's forward directivity
VARIANTS = ("march", "fresnel", "slab")
CLASSES = ("sub-wavelength zones", "one face stepped", "both faces stepped")
MODELS = VARIANTS + ("fullwave", "optics")
# Each figure of a case and the ending of its columns, one column per model.
FIGURES = (("gain", "gain_dbi"), ("E width", "e_width_deg"), ("H width", "h_width_deg"))
COLUMNS = (["lens", "rule", "feed", "class"] +
           ["%s_%s" % (model, column) for _, column in FIGURES for model in MODELS] +
           ["march_seconds"])

# The march's settings: the longest step along z, the spacing of the radii
# (about; the Hankel transform's radii are nearly even), the air beyond
# the lens rim before the absorbing ring and the ring's width (both in
# wavelengths), the scheme and, for the split step, its reference index
# (None: the mean of air's and the material's).
Settings = collections.namedtuple("Settings",
                                  "dz dr margin absorber scheme reference walls wall_mirror")
DEFAULT_SETTINGS = Settings(dz=0.05, dr=0.125, margin=3.0, absorber=8.0, scheme="wpm",
                            reference=None, walls=None, wall_mirror="even")
# Which edges of the layers' runs of one medium are reflecting walls (walled_steps):
# None none, "inner" the zones' walls between material and air, "rim" those and the
# lens's rim; and each wall's mirror, by the sign it turns the field by.
WALLS = ("inner", "rim")
WALL_MIRRORS = {"even": 1.0, "odd": -1.0}

# One zone of revolution: inner and outer radius, z of its feed and aperture faces.
Zone = collections.namedtuple("Zone", "inner outer feed_z aperture_z")


def zones_of(rows):
    """The zones of a zone table: each row but the last is a zone out to
    the next row's radius; the last row is the rim."""
    return [Zone(rows[i][0], rows[i + 1][0], rows[i][1], rows[i][2])
            for i in range(len(rows) - 1)]


class RingGrid:
    """What the march asks of any grid of radii: each radius's ring (from
    ring_inner to ring_outer) and the share of it that a zone covers."""

    def share(self, inner, outer):
        """The share of each radius's ring that lies between `inner` and
        `outer`, by area."""
        low = numpy.clip(self.ring_inner, inner, outer)
        high = numpy.clip(self.ring_outer, inner, outer)
        return (high ** 2 - low ** 2) / (self.ring_outer ** 2 - self.ring_inner ** 2)


class HankelGrid(RingGrid):
    """The radii and spatial frequencies of a discrete Hankel transform of
    order p (the field's azimuthal order) on [0, radius] with `count`
    points: r_n = j_n R / j_{N+1}, k_m = j_m / R, j_n the zeros of J_p.
    The transform matrix is symmetric and its own inverse to the precision
    of the zeros."""

    def __init__(self, radius, count, order=0):
        zeros = jn_zeros(order, count + 1)
        self.zeros, last = zeros[:count], zeros[count]
        self.order = order
        self.radius = radius
        self.r = self.zeros * radius / last
        self.k = self.zeros / radius
        bessel = numpy.abs(jv(order + 1, self.zeros))
        self.scale = 1.0 / bessel
        self.matrix = 2 * jv(order, numpy.outer(self.zeros, self.zeros) / last) / (
            numpy.outer(bessel, bessel) * last)
        # The integral of f(r) g(r) r dr over [0, R], for f and g of this
        # order, as a sum over the radii.
        self.weights = 2 * radius ** 2 / (last ** 2 * bessel ** 2)
        # Each radius's ring: from halfway to the one before to halfway to the next.
        edges = numpy.concatenate(([0.0], 0.5 * (self.r[1:] + self.r[:-1]), [radius]))
        self.ring_inner, self.ring_outer = edges[:-1], edges[1:]

    def spectrum(self, field):
        return self.matrix @ (self.scale * field)

    def field(self, spectrum):
        return (self.matrix @ spectrum) / self.scale

    def plane_wave_weights(self, k):
        """For each spatial frequency of `k`, the weights of the radii
        whose sum over a field f(r) of this order is 2 pi times the
        integral of f(r) J_p(k r) r dr: the plane-wave spectrum at k of
        f(r) cos(p phi), less its factor j^p cos(p phi_k)."""
        return 2 * math.pi * self.weights * jv(self.order, numpy.outer(k, self.r))

    def absorbing_ring(self, width):
        """How far each radius lies into the absorbing ring of `width` at
        the grid's outer edge, from 0 at its inner edge to 1 at the grid's,
        and the ring's width."""
        return numpy.clip((self.r - (self.radius - width)) / width, 0, 1), width

    @staticmethod
    def curvature(index, dz):
        """The transform is exact for the field's order: nothing to add."""
        return 1.0


class StripGrid(RingGrid):
    """A window of the radii from `start` (above the axis) to `end`, evenly
    `spacing` apart, where the march carries u = sqrt(r) f by a 1-D
    Fourier transform: for f of azimuthal order p, f'' + f'/r - p^2 f/r^2
    is r^(-1/2) (u'' + (1/4 - p^2) u / r^2), so a plane wave of u across
    the strip is a cylindrical wave of f, and the last term adds
    (1/4 - p^2) / r^2 to kz^2, a phase screen (curvature) that makes up
    for the ring's curvature. The transform is periodic: the strip needs
    an absorbing edge at both ends, each `edge` wide, but for the outer end
    of the strip that reaches the lens's grid's edge (`outermost`), which
    takes the lens's absorbing ring."""

    def __init__(self, start, end, spacing, order, edge, outermost):
        count = scipy.fft.next_fast_len(int(math.ceil((end - start) / spacing - 1e-9)))
        self.order = order
        self.edge, self.outermost = edge, outermost
        self.start, self.end = start, start + count * spacing
        self.r = start + (numpy.arange(count) + 0.5) * spacing
        self.k = 2 * math.pi * numpy.abs(numpy.fft.fftfreq(count, spacing))
        self.ring_inner, self.ring_outer = self.r - 0.5 * spacing, self.r + 0.5 * spacing
        self.root = numpy.sqrt(self.r)

    def spectrum(self, field):
        return scipy.fft.fft(self.root * field)

    def field(self, spectrum):
        return scipy.fft.ifft(spectrum) / self.root

    def absorbing_ring(self, width):
        """How far each radius lies into the absorbing edge at either end,
        and that edge's width: the outer end's is `width`, the lens's
        ring, if the strip is the outermost."""
        outer = width if self.outermost else self.edge
        inner_depth = numpy.clip((self.start + self.edge - self.r) / self.edge, 0, 1)
        outer_depth = numpy.clip((self.r - (self.end - outer)) / outer, 0, 1)
        return (numpy.maximum(inner_depth, outer_depth),
                numpy.where(inner_depth > outer_depth, self.edge, outer))

    def curvature(self, index, dz):
        """The phase screen over a step dz in a medium of `index` of the
        ring's curvature term, (1/4 - p^2) / r^2 added to kz^2."""
        return numpy.exp(-1j * dz * (0.25 - self.order ** 2) / (2 * K * index * self.r ** 2))


def propagator(grid, index, dz):
    """exp(-j dz kz) for each spatial frequency in a medium of `index`;
    the evanescent ones decay."""
    kz = numpy.sqrt((K * index) ** 2 - grid.k ** 2 + 0j)
    kz = numpy.where(kz.imag > 0, kz.conjugate(), kz)
    return numpy.exp(-1j * kz * dz)


def dipole_field(r, z, order=0):
    """E_x of a small x-directed dipole at the origin, near-field terms
    included, in units of its forward far field f(0) = 1 at unit distance:
    its part of azimuthal order 0 (the mean), exp(-jkR)/R [(1 - sin^2/2) +
    (3 sin^2/2 - 1) q], or of order 2 (the factor of cos 2 phi),
    exp(-jkR)/R sin^2/2 (3 q - 1), with q = 1/(kR)^2 + j/(kR)."""
    distance = numpy.hypot(r, z)
    sin2 = (r / distance) ** 2
    kr = K * distance
    near = 1 / kr ** 2 + 1j / kr
    spherical = numpy.exp(-1j * kr) / distance
    if order == 2:
        return spherical * 0.5 * sin2 * (3 * near - 1)
    return spherical * ((1 - 0.5 * sin2) + (1.5 * sin2 - 1) * near)


class TableFeed:
    """A feed from its table (angle in degrees, E- and H-plane gain in dBi,
    phase in degrees against a spherical wave from the feed point, for
    fields that go as exp(j(wt - kR))), as the meep script writes it for
    the tapered feed alone."""

    def __init__(self, path):
        with open(path) as file:
            rows = [[float(value) for value in row] for row in list(csv.reader(file))[1:]]
        angles, e_db, h_db, phase = (numpy.array(column) for column in zip(*rows))
        self.angles = numpy.radians(angles)
        self.gain = 10 ** (0.5 * (e_db[0] + h_db[0]) / 10)
        self.e_amplitude = 10 ** ((e_db - e_db[0]) / 20)
        self.h_amplitude = 10 ** ((h_db - h_db[0]) / 20)
        self.phase = numpy.radians(phase)

    def pattern(self, theta):
        """The E plane's E_theta and the H plane's -E_phi, f(0) = 1."""
        phase = numpy.exp(1j * numpy.interp(theta, self.angles, self.phase))
        return (numpy.interp(theta, self.angles, self.e_amplitude) * phase,
                numpy.interp(theta, self.angles, self.h_amplitude) * phase)

    def field(self, r, z, order=0):
        """E_x's part of azimuthal order 0, (a_E cos + a_H)/2, or 2,
        (a_E cos - a_H)/2, times exp(-jkR)/R."""
        distance = numpy.hypot(r, z)
        theta = numpy.arctan2(r, z)
        e, h = self.pattern(theta)
        sign = -1 if order == 2 else 1
        return 0.5 * (e * numpy.cos(theta) + sign * h) * numpy.exp(-1j * K * distance) / distance


class DipoleFeed:
    """The meep script's small transverse dipole."""
    gain = DIPOLE_GAIN

    @staticmethod
    def pattern(theta):
        return numpy.cos(theta), numpy.ones_like(theta)

    @staticmethod
    def field(r, z, order=0):
        return dipole_field(r, z, order)


def fresnel_reflection(permittivity):
    index = math.sqrt(permittivity)
    return (index - 1) / (index + 1)


def layers(zones, end_z=None):
    """The lens between consecutive face z values: (z from, z to, the
    zones that hold material there), from the first face to the last, or
    on through air to `end_z` if given."""
    faces = {zone.feed_z for zone in zones} | {zone.aperture_z for zone in zones}
    faces = sorted(faces | ({end_z} if end_z is not None else set()))
    return [(low, high, [i for i, zone in enumerate(zones)
                         if zone.feed_z <= low + 1e-9 and zone.aperture_z >= high - 1e-9])
            for low, high in zip(faces, faces[1:])]


def fixed_radii_grid(reach, dr, order=0):
    """The grid of `order` out past `reach`, its radii j_n dr / pi whatever
    its count: the radii fall on the lens's walls the same way for every
    reach (a grid scaled to end at `reach` would shift them, and the gain
    with them by up to 0.2 dB at dr 1/8 for a shift of a fraction of dr)."""
    count = int(math.ceil(reach / dr))
    return HankelGrid(jn_zeros(order, count + 1)[-1] * dr / math.pi, count, order)


def make_grid(zones, settings, order=0):
    """The grid out past the rim, the margin and the absorbing ring."""
    reach = max(zone.outer for zone in zones) + settings.margin + settings.absorber
    return fixed_radii_grid(reach, settings.dr, order)


def absorption(grid, settings, dz):
    """The absorbing ring's factor over a step dz: exp(-sigma dz), sigma
    rising as the square of the depth into the ring to a level that takes
    a wave crossing it at 45 degrees down by some 100 dB."""
    depth, width = grid.absorbing_ring(settings.absorber)
    sigma = 3 * 11.5 / width * depth ** 2
    return numpy.exp(-sigma * dz)


def window(grid, settings):
    """The taper of the feed's field that the material's propagator
    carries, across the absorbing ring from 1 at its inner edge to 0 at
    the grid's edge as cos^2: a field cut off sharply at the edge would
    send a ring wave from it, part of it in towards the axis."""
    depth, _ = grid.absorbing_ring(settings.absorber)
    return numpy.cos(0.5 * math.pi * depth) ** 2


def material_runs(zones, held):
    """The contiguous runs of material radii of a layer whose material is
    the zones `held`: (inner, outer) for each, from the axis out."""
    runs = []
    for zone in sorted((zones[i] for i in held), key=lambda zone: zone.inner):
        if runs and zone.inner <= runs[-1][1] + 1e-9:
            runs[-1] = (runs[-1][0], max(runs[-1][1], zone.outer))
        else:
            runs.append((zone.inner, zone.outer))
    return runs


def interpolation_matrix(samples, points):
    """The matrix that takes values at the ascending radii `samples` to
    their linear interpolation at `points` (the end values beyond them)."""
    matrix = numpy.zeros((points.size, samples.size))
    if samples.size == 1:
        matrix[:, 0] = 1.0
        return matrix
    upper = numpy.clip(numpy.searchsorted(samples, points), 1, samples.size - 1)
    share = numpy.clip((points - samples[upper - 1]) / (samples[upper] - samples[upper - 1]),
                       0, 1)
    rows = numpy.arange(points.size)
    matrix[rows, upper - 1] = 1 - share
    matrix[rows, upper] += share
    return matrix


def carry_matrix(grid, index, dz):
    """The Hankel grid's step dz in a medium of `index` as a matrix on the
    field."""
    carried = grid.matrix * propagator(grid, index, dz)[None, :]
    return (carried @ (grid.matrix * grid.scale[None, :])) / grid.scale[:, None]


def imaged_field(grid, inner, outer, wall, sign):
    """The matrix that extends the field of a run of one medium from
    `inner` to `outer` by its image in the run's `wall` (its inner or outer
    radius, or None), a mirror that turns the field by `sign` (+1 even, -1
    odd), over the radii beyond the wall; the grid's own field elsewhere.
    An image that would reach past the run's other edge takes the run's
    field at that edge. The mirror is that of a flat strip, which a wall of
    a ring approaches over the fraction of a wavelength that a step of the
    march carries the field."""
    extension = numpy.eye(grid.r.size)
    if wall is None:
        return extension
    members = numpy.nonzero((grid.r >= inner) & (grid.r < outer))[0]
    if members.size == 0:
        members = numpy.array([numpy.argmin(numpy.abs(grid.r - 0.5 * (inner + outer)))])
    imaged = grid.r >= outer if wall == outer else grid.r < inner
    imaged[members] = False
    rows = numpy.nonzero(imaged)[0]
    extension[rows, rows] = 0.0
    extension[numpy.ix_(rows, members)] = sign * interpolation_matrix(
        grid.r[members], numpy.clip(2 * wall - grid.r[rows], inner, outer))
    return extension


def walled_steps(grid, settings, zones, held, index, dz):
    """The walled march's step dz through the layer whose material is the
    zones `held`. The feed's waves walk outward: one that meets a wall from
    the material into air beyond it does so beyond the critical angle and
    is reflected whole, one that meets a wall from air into material
    passes. So each run of material is carried by the material's
    propagator on its image in its outer wall, and takes the field beyond
    its inner edge as it is; each run of air between them takes nothing of
    the material inside its inner wall, its image there instead (the rim
    is a wall if settings.walls is "rim"). The matrices that take the
    field to the material's field a step on at every radius that holds
    material, and to what the walls add to the air's scattered field there
    (the air's whole-grid step of the scattered field, with the feed's own
    in closed form, is the rest), each from the total field of the medium
    that holds each radius's centre; and which radii's centres the material
    holds."""
    size = grid.r.size
    rim = max(zone.outer for zone in zones)
    material = material_runs(zones, held)

    def wall(radius):
        # An edge of a run as a wall, or None: the axis is none, nor the rim
        # unless its walls take it.
        on_rim = radius >= rim - 1e-9
        return None if radius == 0.0 or (on_rim and settings.walls != "rim") else radius
    runs = [(inner, outer, index, wall(outer)) for inner, outer in material]
    start = 0.0
    for inner, outer in material + [(grid.radius, grid.radius)]:
        if inner > start + 1e-9:
            runs.append((start, inner, 1.0, wall(start)))
        start = outer
    carried = {medium: carry_matrix(grid, medium, dz) for medium in (1.0, index)}
    operators = {medium: numpy.zeros((size, size), dtype=complex) for medium in (1.0, index)}
    best = {medium: numpy.zeros(size) for medium in (1.0, index)}
    centred = numpy.zeros(size, dtype=bool)
    for inner, outer in material:
        centred |= (grid.r >= inner) & (grid.r < outer)
    for inner, outer, medium, run_wall in runs:
        share = grid.share(inner, outer)
        rows = share > best[medium]
        best[medium][rows] = share[rows]
        extension = imaged_field(grid, inner, outer, run_wall, WALL_MIRRORS[settings.wall_mirror])
        if medium == 1.0:
            extension -= numpy.eye(size)
        operators[medium][rows] = carried[medium][rows] @ extension
    return operators[index], operators[1.0], centred


def walled_layer(grid, settings, feed, zones, held, index, steps, material, scattered):
    """The scattered field at the end of the layer whose material is the
    zones `held` (`material` each radius's share of it), marched from
    `scattered` at its start by walled_steps in `steps` (the layer's start
    z, the step dz and their count). Each medium keeps its own field
    across the layer, and a ring that a wall crosses takes its share of
    each at the layer's end alone: mixed at every step, the two would carry
    each other's field through the wall there, the more the more steps."""
    low, dz, count = steps
    walled, air_walls, centred = walled_steps(grid, settings, zones, held, index, dz)
    taper = window(grid, settings)
    absorbing = absorption(grid, settings, dz)
    carry = propagator(grid, 1.0, dz)
    in_material = scattered + taper * feed.field(grid.r, low, grid.order)
    in_air = scattered
    for step in range(count):
        incident = taper * feed.field(grid.r, low + step * dz, grid.order)
        own = numpy.where(centred, in_material, in_air + incident)
        in_material = walled @ own
        in_air = absorbing * (grid.field(carry * grid.spectrum(own - incident)) + air_walls @ own)
    return ((1 - material) * in_air +
            material * (in_material - feed.field(grid.r, low + count * dz, grid.order)))


def march(grid, settings, feed, zones, permittivity, face_loss=False, end_z=None,
          carried_feed=False):
    """The field that the lens of `zones` adds to the feed's on the plane
    of its last face (or of `end_z`, beyond it), marched from the plane of
    its first; with `face_loss`, sqrt(1 - r^2) at every face the field
    crosses; with `carried_feed` (a strip of a windowed march), the feed's
    field that the material's radii take away is the tapered feed as the
    grid carries it in air.

    The march carries that scattered field alone and takes the feed's own
    field from its closed form at every plane: where a radius lies in air
    its feed field is exact, and only the material's radii carry the
    feed's field by the material's propagator. Carried on the grid, the
    feed's field would suffer its grazing waves, which cross the absorbing
    ring within a step, come back from the grid's edge and reach the axis
    at some per cent within a wavelength of march.

    A strip's absorbing edges cut the lens, and the feed's field there is
    tapered: taking the closed form away from the material's radii would
    leave m (1 - taper) of the feed's field as scattered at every step,
    even in a lens of air. With `carried_feed` they take away the tapered
    feed as the strip carries it a step in air, which the material's
    propagator carries beside it, so that where the material is air the
    two cancel.

    With settings.walls, each layer of a material denser than air is
    marched between its walls instead (walled_layer), on one Hankel grid."""
    index = math.sqrt(permittivity)
    # A wall reflects where the index changes across it.
    walls = settings.walls is not None and index > 1.0
    if walls and (carried_feed or settings.scheme != "wpm" or not isinstance(grid, HankelGrid)):
        raise ValueError("the walled march needs one Hankel grid and each medium's own "
                         "propagator")
    shares = [grid.share(zone.inner, zone.outer) for zone in zones]
    transmission = math.sqrt(1 - fresnel_reflection(permittivity) ** 2)
    if settings.scheme == "wpm":
        references = {1.0: 1.0, index: index}
    else:
        reference = 0.5 * (1 + index) if settings.reference is None else settings.reference
        references = {1.0: reference, index: reference}
    taper = window(grid, settings)
    scattered = numpy.zeros(grid.r.size, dtype=complex)
    before = numpy.zeros(grid.r.size)

    def lose_at_faces(scattered, material, z):
        # The total field's loss, as the scattered field's: f (E_s + E_feed) - E_feed.
        factor = 1 - numpy.abs(material - before) * (1 - transmission)
        return factor * scattered + (factor - 1) * feed.field(grid.r, z, grid.order)

    end = None
    for low, high, held in layers(zones, end_z):
        end = high
        # Material in an absorbing edge fades with the feed's field there: a
        # window of a larger lens cuts the lens at its edges, and the field
        # cut there would scatter as from a rim.
        material = taper * numpy.clip(sum((shares[i] for i in held), numpy.zeros(grid.r.size)),
                                      0, 1)
        if face_loss:
            scattered = lose_at_faces(scattered, material, low)
        before = material
        steps = max(1, int(math.ceil((high - low) / settings.dz - 1e-9)))
        dz = (high - low) / steps
        if walls:
            scattered = walled_layer(grid, settings, feed, zones, held, index, (low, dz, steps),
                                     material, scattered)
            continue
        carry = {n: propagator(grid, n, dz) for n in set(references.values())}
        screen = {n: numpy.exp(-1j * K * (n - references[n]) * dz) * grid.curvature(n, dz)
                  for n in references}
        absorbing = absorption(grid, settings, dz)
        for step in range(steps):
            z = low + step * dz
            incident = feed.field(grid.r, z, grid.order)
            incident_next = feed.field(grid.r, z + dz, grid.order)
            alone = grid.spectrum(scattered)
            if carried_feed:
                tapered = grid.spectrum(taper * incident)
                with_feed = alone + tapered
                feed_next = screen[1.0] * grid.field(carry[references[1.0]] * tapered)
            else:
                with_feed = grid.spectrum(scattered + taper * incident)
                feed_next = incident_next
            in_air = screen[1.0] * grid.field(carry[references[1.0]] * alone)
            in_material = screen[index] * grid.field(carry[references[index]] * with_feed)
            scattered = absorbing * ((1 - material) * in_air + material * (in_material - feed_next))
    if face_loss and end is not None:
        scattered = lose_at_faces(scattered, numpy.zeros(grid.r.size), end)
    return scattered


def zone_slab_factors(zones, permittivity):
    """Each zone's Fabry-Perot factor at normal incidence over its single
    pass, (1 - r^2) / (1 - r^2 exp(-2j k n t))."""
    index = math.sqrt(permittivity)
    reflection2 = fresnel_reflection(permittivity) ** 2
    return [(1 - reflection2) / (1 - reflection2 * cmath.exp(
        -2j * K * index * (zone.aperture_z - zone.feed_z))) for zone in zones]


def oblique_slab_factor(theta, permittivity, thickness):
    """A slab's Fabry-Perot factor over its single pass at `theta` (an
    array) off its normal, the mean of its E (TM) and H (TE) planes:
    (1 - r^2) / (1 - r^2 exp(-2j k n t cos theta_t))."""
    index = math.sqrt(permittivity)
    cos_i = numpy.cos(theta)
    cos_t = numpy.sqrt(1 - (numpy.sin(theta) / index) ** 2)
    round_trip = numpy.exp(-2j * K * index * thickness * cos_t)
    factor = 0
    for r in ((index * cos_i - cos_t) / (index * cos_i + cos_t),
              (cos_i - index * cos_t) / (cos_i + index * cos_t)):
        factor = factor + 0.5 * (1 - r * r) / (1 - r * r * round_trip)
    return factor


def slab_factor(grid, zones, permittivity):
    """Each radius's share of each zone's Fabry-Perot factor at the angle of
    the feed's wave into the zone there; 1 beyond the zones."""
    factor = numpy.ones(grid.r.size, dtype=complex)
    for zone in zones:
        share = grid.share(zone.inner, zone.outer)
        inside = share > 0
        theta = numpy.arctan2(grid.r[inside], zone.feed_z)
        slab = oblique_slab_factor(theta, permittivity, zone.aperture_z - zone.feed_z)
        factor[inside] += share[inside] * (slab - 1)
    return factor


def exit_fields(grid, settings, feed, zones, permittivity, end_z=None, carried_feed=False):
    """The scattered field of each variant of VARIANTS on the plane of the
    last face (or of `end_z`, beyond it), of the grid's order; march's
    `carried_feed` as given."""
    last = max(zone.aperture_z for zone in zones) if end_z is None else end_z
    plain = march(grid, settings, feed, zones, permittivity, end_z=end_z,
                  carried_feed=carried_feed)
    # The slab factor on the total field behind each zone: c (E_s + E_feed) - E_feed.
    factor = slab_factor(grid, zones, permittivity)
    return {"march": plain,
            "fresnel": march(grid, settings, feed, zones, permittivity, face_loss=True,
                             end_z=end_z, carried_feed=carried_feed),
            "slab": factor * plain + (factor - 1) * feed.field(grid.r, last, grid.order)}


def patterns(feed, spectra, scattered, exit_z, theta):
    """The E plane's E_theta and the H plane's -E_phi at the angles
    `theta`, f(0) = 1 for the feed: the feed's own, plus the far field of
    the scattered E_x on the plane exit_z, whose parts of order 0 and 2
    are scattered[0] and scattered[2], spectra[order] the plane-wave
    weights of their grids at k sin(theta). That far
    field is jk/(2 pi) exp(jkz cos) times E_x's plane-wave spectrum at
    k sin, 2 pi (H_0 - H_2) at phi 0 and 2 pi (H_0 + H_2) at phi 90
    degrees, the H plane's times cos (E_y's part, of sin 2 phi, has none
    in either plane)."""
    order0 = spectra[0] @ scattered[0]
    order2 = spectra[2] @ scattered[2]
    far = 1j * K / (2 * math.pi) * numpy.exp(1j * K * exit_z * numpy.cos(theta))
    e_feed, h_feed = feed.pattern(theta)
    return (e_feed + far * (order0 - order2),
            h_feed + far * numpy.cos(theta) * (order0 + order2))


def half_power_width(theta, field):
    """The full -3 dB width (degrees) of a cut from the axis out, the
    crossing interpolated in dB; None where it does not fall so far."""
    db = 20 * numpy.log10(numpy.maximum(numpy.abs(field), 1e-30))
    below = numpy.nonzero(db < db[0] - 3)[0]
    if below.size == 0:
        return None
    i = below[0]
    share = (db[0] - 3 - db[i - 1]) / (db[i] - db[i - 1])
    return 2 * math.degrees(theta[i - 1] + share * (theta[i] - theta[i - 1]))


def march_figures(zones, permittivity, feed, settings):
    """The forward gain (dBi) and the E- and H-plane -3 dB widths (degrees)
    of each variant of VARIANTS for the lens of `zones` and `feed`."""
    grids = {order: make_grid(zones, settings, order) for order in (0, 2)}
    last = max(zone.aperture_z for zone in zones)
    fields = {order: exit_fields(grid, settings, feed, zones, permittivity)
              for order, grid in grids.items()}
    theta = pattern_angles(zones)
    spectra = {order: grid.plane_wave_weights(K * numpy.sin(theta))
               for order, grid in grids.items()}
    return variant_figures(feed, spectra, fields, last, theta)


def forward_ratios(zones, permittivity, feed, settings):
    """Each variant's forward far field over the feed's own, complex: the
    order-0 march alone, 1 + jk exp(jkz) (the integral of E_lens - E_feed)
    / (2 pi f(0)) on the plane z of the last face."""
    grid = make_grid(zones, settings)
    last = max(zone.aperture_z for zone in zones)
    forward = grid.plane_wave_weights(numpy.zeros(1))[0]
    return {variant: 1 + 1j * K / (2 * math.pi) * cmath.exp(1j * K * last) * (forward @ field)
            for variant, field in exit_fields(grid, settings, feed, zones, permittivity).items()}


def pattern_angles(zones):
    """The angles of the patterns: out to five times the beamwidth of a
    uniform aperture of the rim's radius."""
    rim = max(zone.outer for zone in zones)
    return numpy.radians(numpy.linspace(0, min(89.0, 5 * 58.9 / (2 * rim)), 401))


def variant_figures(feed, spectra, fields, exit_z, theta):
    """The figures of each variant from its scattered fields of order 0
    and 2 on the plane exit_z (fields[order][variant]), `spectra` the
    plane-wave weights of their radii at k sin(theta)."""
    figures = {}
    for variant in VARIANTS:
        e_plane, h_plane = patterns(feed, spectra, {order: fields[order][variant]
                                                  for order in fields}, exit_z, theta)
        figures[variant] = {"gain": 10 * math.log10(feed.gain * abs(e_plane[0]) ** 2),
                            "E width": half_power_width(theta, e_plane),
                            "H width": half_power_width(theta, h_plane)}
    return figures


# The windowed march's tiling of the radii: a disc about the axis, marched
# on a Hankel grid reaching `buffer` beyond it and then the lens's own
# absorbing ring (settings.absorber: the grazing waves that come back from
# a narrower one reach the axis), whose field is kept out to `disc`; then
# strips whose
# field is kept over `width` each, each marched on a StripGrid reaching
# `buffer` beyond its kept part on either side and then an absorbing edge
# of `absorber`. The outermost window ends as the whole lens's grid does,
# with settings.margin of air beyond the rim and then settings.absorber
# of absorbing ring, and keeps its field out to its edge: the forward
# integral needs the field that leaves the rim until the ring takes it.
Windows = collections.namedtuple("Windows", "disc width buffer absorber")
# The windows that wave_march_port_needs.py chose, and the port has.
CHOSEN_WINDOWS = Windows(24, 8, 2, 4)

# One window: its kept radii, its grid's radii, and whether it is the outermost.
Span = collections.namedtuple("Span", "kept_low kept_high low high outermost")


def window_spans(zones, settings, windows):
    """The windows of the lens of `zones`, the disc first (low 0)."""
    outer = max(zone.outer for zone in zones) + settings.margin
    edge = outer + settings.absorber
    reach = windows.buffer + windows.absorber
    if windows.disc - reach < 2.0:
        raise ValueError("the first strip of %s starts within 2 wavelengths of the axis"
                         % (windows,))
    if outer <= windows.disc:
        return [Span(0.0, edge, 0.0, edge, True)]
    spans = [Span(0.0, windows.disc, 0.0, windows.disc + windows.buffer + settings.absorber,
                  False)]
    low = windows.disc
    while low < outer - 1e-9:
        high = low + windows.width
        if high >= outer - 1e-9:
            spans.append(Span(low, edge, low - reach, edge, True))
        else:
            spans.append(Span(low, high, low - reach, high + reach, False))
        low = high
    return spans


def windowed_fields(zones, permittivity, feed, settings, windows, order):
    """The scattered field of each variant on the plane of the lens's last
    face, of azimuthal order `order`, marched window by window: each
    window marches the zones that reach into its grid alone, from zero
    (the lens scatters nothing before its first face) to that plane, and
    keeps the radii of its kept part. The strips take away the tapered
    feed as they carry it (march's `carried_feed`); the disc, whose ring
    is wider and further from its kept radii, the feed's closed form, as
    the whole lens's grid does. Returns the kept radii, the area of
    each one's ring within its window's kept part, and the fields."""
    last = max(zone.aperture_z for zone in zones)
    radii, areas, fields = [], [], collections.defaultdict(list)
    for span in window_spans(zones, settings, windows):
        if span.low == 0.0:
            grid = fixed_radii_grid(span.high, settings.dr, order)
        else:
            grid = StripGrid(span.low, span.high, settings.dr, order, windows.absorber,
                             span.outermost)
        kept = (grid.r >= span.kept_low) & (grid.r < span.kept_high)
        inner = numpy.clip(grid.ring_inner[kept], span.kept_low, span.kept_high)
        outer = numpy.clip(grid.ring_outer[kept], span.kept_low, span.kept_high)
        radii.append(grid.r[kept])
        areas.append(math.pi * (outer ** 2 - inner ** 2))
        near = [zone for zone in zones if zone.outer > grid.r[0] and zone.inner < grid.r[-1]]
        exits = (exit_fields(grid, settings, feed, near, permittivity, end_z=last,
                             carried_feed=span.low > 0.0) if near else
                 {variant: numpy.zeros(grid.r.size, dtype=complex) for variant in VARIANTS})
        for variant in VARIANTS:
            fields[variant].append(exits[variant][kept])
    return (numpy.concatenate(radii), numpy.concatenate(areas),
            {variant: numpy.concatenate(parts) for variant, parts in fields.items()})


def windowed_figures(zones, permittivity, feed, settings, windows):
    """march_figures's figures by the windowed march: the same march on
    grids whose size grows as the lens's radius, not as its square."""
    theta = pattern_angles(zones)
    spectra, fields = {}, {}
    for order in (0, 2):
        radii, areas, fields[order] = windowed_fields(zones, permittivity, feed, settings,
                                                      windows, order)
        spectra[order] = areas * jv(order, numpy.outer(K * numpy.sin(theta), radii))
    return variant_figures(feed, spectra, fields, max(zone.aperture_z for zone in zones), theta)


class IsotropicFeed:
    """A scalar feed of the same field in every direction, exp(-jkR)/R,
    for the checks."""
    gain = 1.0

    @staticmethod
    def field(r, z, order=0):
        distance = numpy.hypot(r, z)
        return numpy.exp(-1j * K * distance) / distance * (order == 0)


def check(settings):
    """The march against closed forms: the dipole through a lens of air
    (permittivity 1, two zones stepped on both faces) and, in windows,
    through a flat disc of air, which must leave the feed's own gain, and
    thin flat discs against the thin screen that
    delays each ray from the feed point by k t (sqrt(n^2 - sin^2) - cos)
    over the disc, integrated over R; with settings.walls, a flat disc
    (no wall but its rim) against the march without walls."""
    air = [Zone(0.0, 4.0, 8.0, 9.5), Zone(4.0, 8.0, 8.5, 9.0)]
    figures = march_figures(air, 1.0, DipoleFeed, settings)
    print("the dipole through a lens of air: %s dBi (%.4f)" % (
        ", ".join("%s %.4f" % (v, figures[v]["gain"]) for v in VARIANTS),
        10 * math.log10(DIPOLE_GAIN)))
    # A flat disc of air whose rim and margin reach beyond the disc of the
    # windows: the strips' absorbing edges cut it.
    disc = [Zone(0.0, 40.0, 40.0, 42.0)]
    figures = windowed_figures(disc, 1.0, DipoleFeed, settings, CHOSEN_WINDOWS)
    print("the dipole through a flat disc of air of radius 40, in windows %s: %s dBi (%.4f)" % (
        tuple(CHOSEN_WINDOWS), ", ".join("%s %.4f" % (v, figures[v]["gain"]) for v in VARIANTS),
        10 * math.log10(DIPOLE_GAIN)))
    print("thin discs (radius 4, feed face at z 8, permittivity 2.25), isotropic feed:")
    index = 1.5
    for thickness in (0.2, 0.1, 0.05, 0.025):
        zones = [Zone(0.0, 4.0, 8.0, 8.0 + thickness)]
        grid = make_grid(zones, settings)
        end = 8.0 + thickness
        scattered = march(grid, settings, IsotropicFeed, zones, index ** 2)
        marched = 1j * K * cmath.exp(1j * K * end) * (
            grid.plane_wave_weights(numpy.zeros(1)) @ scattered)[0] / (2 * math.pi)
        distance = numpy.linspace(8.0, math.hypot(4.0, 8.0), 20001)
        cos = 8.0 / distance
        tau = numpy.exp(-1j * K * thickness * (numpy.sqrt(index ** 2 - 1 + cos ** 2) - cos))
        values = (tau - 1) * numpy.exp(-1j * K * distance)
        screen = 1j * K * cmath.exp(1j * K * 8.0) * numpy.trapz(values, distance)
        print("  thickness %.3f: march %s, screen %s, difference %.1f%% of the screen's" % (
            thickness, complex_text(marched), complex_text(screen),
            100 * abs(marched - screen) / abs(screen)))
    if settings.walls:
        disc = [Zone(0.0, 4.0, 8.0, 8.5)]
        grid = make_grid(disc, settings)
        walled = march(grid, settings, DipoleFeed, disc, index ** 2)
        plain = march(grid, settings._replace(walls=None), DipoleFeed, disc, index ** 2)
        difference = numpy.abs(walled - plain) / numpy.abs(DipoleFeed.field(grid.r, 8.5))
        away = grid.r < 3.0
        print("a flat disc (radius 4, feed face at z 8, 0.5 thick, permittivity 2.25), walls "
              "%s: its exit field differs from the march's without walls by at most %.2g of "
              "the feed's within 3 wavelengths of the axis, %.2g beyond" % (
                  settings.walls, difference[away].max(), difference[~away].max()))
    return 0


def complex_text(value):
    return "%+.4f%+.4fj" % (value.real, value.imag)


def figure_text(value):
    return "" if value is None else "%.3f" % value


def mean_figures(each):
    """The mean of each figure of the variants over several marches; None
    where one of them has none."""
    return {variant: {key: corpus.mean([figures[variant][key] for figures in each])
                      for key, _ in FIGURES} for variant in VARIANTS}


def lens_cases(task):
    """The march's figures for every step rule and feed of one lens: rows
    by COLUMNS, with full-wave's and optics' figures from `compared`, keyed
    by (rule, feed)."""
    name, permittivity, phase_steps, reports, compared, settings = task
    rows = []
    for rule, report in reports.items():
        table = gain_uncertainty_fit.zone_table(report)
        _, lens_class = gain_uncertainty_fit.lens_terms(table, permittivity, phase_steps)
        zones = zones_of(table)
        for feed_name in corpus.FEEDS:
            if (rule, feed_name) not in compared:
                continue
            started = time.process_time()
            if feed_name == "dipole":
                figures = march_figures(zones, permittivity, DipoleFeed, settings)
            else:
                # The mean of the marches for the feed as measured at each placement.
                figures = mean_figures([march_figures(
                    zones, permittivity, TableFeed(corpus.feed_table_path(
                        corpus.RESULTS, name, rule, offset)), settings)
                    for offset in corpus.GRID_OFFSETS])
            seconds = time.process_time() - started
            figures["fullwave"], figures["optics"] = compared[(rule, feed_name)]
            row = {"lens": name, "rule": rule, "feed": feed_name, "class": lens_class,
                   "march_seconds": "%.3f" % seconds}
            for key, column in FIGURES:
                for model in MODELS:
                    row["%s_%s" % (model, column)] = figure_text(figures[model][key])
            rows.append(row)
    return rows


def read_rows(path):
    if not os.path.exists(path):
        return []
    with open(path) as file:
        return list(csv.DictReader(file))


def write_rows(path, rows):
    """The CSV whole, in the corpus's order of lenses, rules and feeds."""
    order = {corpus.lens_name(lens): i for i, lens in enumerate(corpus.LENSES)}
    rows = sorted(rows, key=lambda row: (order[row["lens"]], row["rule"], row["feed"]))
    text = [",".join(COLUMNS)] + [",".join(row[column] for column in COLUMNS) for row in rows]
    corpus.write_atomically(path, "\n".join(text) + "\n")


def measure(arguments, settings):
    """Marches every corpus case not yet in the CSV (of --lens's lenses
    alone if given), writes each lens's cases as it ends, and prints every
    case of the CSV and the summary."""
    compared_rows, _ = corpus.compared_rows(arguments.designer, arguments.shape, arguments.work)
    compared = collections.defaultdict(dict)
    for name, rule, feed_name, predicted, measured in compared_rows:
        compared[name][(rule, feed_name)] = (measured, predicted)
    rows = read_rows(arguments.csv)
    done = {(row["lens"], row["rule"], row["feed"]) for row in rows}
    tasks = []
    for lens in corpus.LENSES:
        name = corpus.lens_name(lens)
        if arguments.lens and name not in arguments.lens:
            continue
        left = {key: value for key, value in compared[name].items()
                if (name,) + key not in done}
        if left:
            reports = gain_uncertainty_fit.rule_reports(
                arguments.shape, os.path.join(arguments.work, name), name)
            tasks.append((name, lens.permittivity, lens.phase_steps, reports, left, settings))
    with multiprocessing.Pool(arguments.jobs) as pool:
        for lens_rows in pool.imap_unordered(lens_cases, tasks):
            rows += lens_rows
            write_rows(arguments.csv, rows)
    if arguments.lens:
        rows = [row for row in rows if row["lens"] in arguments.lens]
    print_rows(rows)
    return 0


def error(row, model, column):
    """The model's figure less full-wave's; None where either has none."""
    value, fullwave = row["%s_%s" % (model, column)], row["fullwave_%s" % column]
    return None if "" in (value, fullwave) else float(value) - float(fullwave)


def signed(value):
    return "%+7.2f" % value if value is not None else "      -"


def print_rows(rows):
    print("%-32s %-8s %-7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s %7s" % (
        "lens", "rule", "feed", "march", "meep", "optics", "d march", "d fres", "d slab",
        "d optic", "dE slab", "dH slab", "dE opt", "dH opt"))
    for row in rows:
        print("%-32s %-8s %-7s %7.2f %7.2f %7.2f %s" % (
            row["lens"], row["rule"], row["feed"], float(row["march_gain_dbi"]),
            float(row["fullwave_gain_dbi"]), float(row["optics_gain_dbi"]),
            " ".join(signed(error(row, model, "gain_dbi")) for model in VARIANTS + ("optics",)) +
            " " + " ".join(signed(error(row, model, column)) for model in ("slab", "optics")
                           for column in ("e_width_deg", "h_width_deg"))))
    print()
    print(summary(rows))
    seconds = [float(row["march_seconds"]) for row in rows]
    print()
    print("march seconds per case (one core; the tapered feed's two tables counted as one "
          "case): mean %.3f, largest %.3f" % (sum(seconds) / len(seconds), max(seconds)))


def summary(rows):
    """The march's variants and optics against full-wave by class and step
    rule, as two Markdown tables: the gain (cases within 0.5 dB, rms and
    worst) and the E- and H-plane -3 dB widths (rms and worst)."""
    models = VARIANTS + ("optics",)
    groups = [(lens_class, rule, [row for row in rows if row["class"] == lens_class and
                                  row["rule"] == rule])
              for lens_class in CLASSES for rule in fullwave_runs.STEP_RULES]
    groups += [("all", rule, [row for row in rows if row["rule"] == rule])
               for rule in fullwave_runs.STEP_RULES] + [("all", "both", rows)]
    gains = ["| class | step rule | n | " + " | ".join(
        "%s: within 0.5 dB; rms / worst (dB)" % model for model in models) + " |",
        "|---|---|---|" + "---|" * len(models)]
    widths = ["| class | step rule | n | " + " | ".join(
        "%s: E; H rms / worst (deg)" % model for model in models) + " |",
        "|---|---|---|" + "---|" * len(models)]

    def rms_worst(errors):
        errors = [e for e in errors if e is not None]
        return "%.2f / %+.2f" % (corpus.rms(errors), max(errors, key=abs)) if errors else "-"
    for lens_class, rule, group in groups:
        if not group:
            continue
        gain_cells, width_cells = [], []
        for model in models:
            errors = [error(row, model, "gain_dbi") for row in group]
            within = sum(1 for e in errors if abs(e) <= 0.5)
            gain_cells.append("%d; %s" % (within, rms_worst(errors)))
            width_cells.append("; ".join(rms_worst([error(row, model, column) for row in group])
                                         for column in ("e_width_deg", "h_width_deg")))
        head = "| %s | %s | %d | " % (lens_class, rule, len(group))
        gains.append(head + " | ".join(gain_cells) + " |")
        widths.append(head + " | ".join(width_cells) + " |")
    return "\n".join(gains) + "\n\n" + "\n".join(widths)


# The lenses of the convergence check: a P 2 lens of the designer's steps
# stepped on both faces, a lens stepped on one face that optics already
# gets right, the printed-PLA lens, and the widest feed angles (F/D 0.5)
# at the lowest and the highest permittivity.
CONVERGENCE_LENSES = ("e2.7-r8-fd1-p2-s0.5-t0.5", "e4-r8-fd1-p4-s1-t0.5",
                      "e2.7-r8-fd1-p4-s0.5-t0.5", "e2.1-r4-fd0.5-p2-s0-t0.25",
                      "e4-r8-fd0.5-p4-s0.5-t0.5")


def convergence(arguments, settings):
    """The dipole's gain (the plain march's and the slab variant's) and the
    slab variant's -3 dB widths for the designer's steps of
    CONVERGENCE_LENSES (or --lens's) at coarser and finer steps, radii,
    absorbing rings and the split step's reference indices (but for a
    walled march), against the march at `settings`."""
    trials = [("as set", settings), ("dz x2", settings._replace(dz=2 * settings.dz)),
              ("dz / 2", settings._replace(dz=settings.dz / 2)),
              ("dz / 4", settings._replace(dz=settings.dz / 4)),
              ("dr x 4/3", settings._replace(dr=settings.dr * 4 / 3)),
              ("dr / 2", settings._replace(dr=settings.dr / 2)),
              ("dr / 4", settings._replace(dr=settings.dr / 4)),
              ("margin x2", settings._replace(margin=2 * settings.margin)),
              ("absorber / 4", settings._replace(absorber=settings.absorber / 4)),
              ("absorber x2", settings._replace(absorber=2 * settings.absorber)),
              ("split, n_ref 1", settings._replace(scheme="split", reference=1.0)),
              ("split, mean", settings._replace(scheme="split", reference=None)),
              ("split, n_ref n", settings._replace(scheme="split", reference=0.0))]
    if settings.walls:
        # The walled march has each medium's own propagator alone.
        trials = [(label, trial) for label, trial in trials if trial.scheme == "wpm"]
    lenses = {corpus.lens_name(lens): lens for lens in corpus.LENSES}
    for name in arguments.lens or CONVERGENCE_LENSES:
        lens = lenses[name]
        directory = os.path.join(arguments.work, name)
        if not os.path.exists(os.path.join(directory, name + ".tor")):
            corpus.prepare_designs(arguments.designer, arguments.shape, arguments.work, [lens])
        zones = zones_of(gain_uncertainty_fit.zone_table(os.path.join(directory, name + ".txt")))
        print("%s, designer's steps, dipole:" % name)
        base = None
        for label, trial in trials:
            if trial.reference == 0.0:
                trial = trial._replace(reference=math.sqrt(lens.permittivity))
            started = time.process_time()
            figures = march_figures(zones, lens.permittivity, DipoleFeed, trial)
            seconds = time.process_time() - started
            shown = [figures["march"]["gain"]] + [figures["slab"][key] for key, _ in FIGURES]
            base = base or shown
            print("  %-16s march %7.3f (%+.3f), slab %7.3f (%+.3f) dBi, widths %.3f (%+.3f), "
                  "%.3f (%+.3f) deg; %.2f s" % (
                      (label,) + sum(((value, value - first) for value, first in
                                      zip(shown, base)), ()) + (seconds,)))
    return 0


def aperture_plane(path):
    """The plane past the lens of an aperture-field file: its z, radii and
    co-polar field (exp(j(wt - kz)))."""
    with open(path) as file:
        rows = [row for row in csv.DictReader(file) if row["plane"] == "aperture"]
    radii = numpy.array([float(row["r_wavelengths"]) for row in rows])
    field = numpy.array([float(row["copolar_abs"]) *
                         cmath.exp(1j * math.radians(float(row["copolar_phase_deg"])))
                         for row in rows])
    return float(rows[0]["z_wavelengths"]), radii, field


def compare_aperture_fields(arguments, settings):
    """The march's field past the lens against meep's, for the dipole, on
    each lens and step rule of the aperture-field folder (NAME-RULE-meep.csv
    with the lens, NAME-RULE-feed.csv with the feed alone): each as the
    field over the feed's own on that plane, and the rms of the two's
    difference and of their phase difference out to the rim, weighted by
    the feed's power there; and zone by zone, the march's mean |t| over
    meep's, between the zone's radii, with the same weight."""
    lenses = {corpus.lens_name(lens): lens for lens in corpus.LENSES}
    print("%-32s %-8s %-7s %10s %10s %9s %12s  %s" % (
        "lens", "rule", "variant", "meep |t|", "march |t|", "rms diff", "phase rms",
        "zone by zone, march / meep |t|"))
    for name, lens in lenses.items():
        for rule in fullwave_runs.STEP_RULES:
            stem = os.path.join(arguments.aperture_fields, "%s-%s-" % (name, rule))
            if not all(os.path.exists(stem + kind + ".csv") for kind in ("meep", "feed")):
                continue
            z, radii, with_lens = aperture_plane(stem + "meep.csv")
            _, _, feed_alone = aperture_plane(stem + "feed.csv")
            measured = with_lens / feed_alone
            directory = os.path.join(arguments.work, name)
            report = gain_uncertainty_fit.rule_reports(arguments.shape, directory, name)[rule]
            zones = zones_of(gain_uncertainty_fit.zone_table(report))
            grid = make_grid(zones, settings)
            inside = radii < max(zone.outer for zone in zones)
            weight = numpy.abs(feed_alone) ** 2 * radii

            def mean(values, where=inside):
                return numpy.sum((weight * values)[where]) / numpy.sum(weight[where])
            # On in air from the last face to meep's plane.
            exits = exit_fields(grid, settings, DipoleFeed, zones, lens.permittivity, end_z=z)
            own = DipoleFeed.field(grid.r, z)
            for variant in VARIANTS:
                marched = numpy.interp(radii, grid.r, (exits[variant] + own) / own)
                difference = numpy.abs(marched - measured)
                phase = numpy.angle(marched / measured)
                by_zone = [mean(numpy.abs(marched), where) / mean(numpy.abs(measured), where)
                           for where in ((radii >= zone.inner) & (radii < zone.outer)
                                         for zone in zones)]
                print("%-32s %-8s %-7s %10.3f %10.3f %9.3f %8.1f deg  %s" % (
                    name, rule, variant, mean(numpy.abs(measured)), mean(numpy.abs(marched)),
                    math.sqrt(mean(difference ** 2)), math.degrees(math.sqrt(mean(phase ** 2))),
                    " ".join("%.2f" % ratio for ratio in by_zone)))
    return 0


def main():
    parser = fullwave_runs.program_parser(__doc__, "a scratch folder for the designs")
    parser.add_argument("--lens", action="append", help="march this corpus lens alone "
                        "(again for more)")
    parser.add_argument("--jobs", type=int, default=4, help="processes (1 to 4, default 4)")
    parser.add_argument("--csv", default=CSV_PATH, help="the cases' file (default %s; "
                        "marches at other settings belong in a file of their own)"
                        % os.path.relpath(CSV_PATH))
    parser.add_argument("--dz", type=float, default=DEFAULT_SETTINGS.dz,
                        help="the longest step along z, wavelengths")
    parser.add_argument("--dr", type=float, default=DEFAULT_SETTINGS.dr,
                        help="the spacing of the radii, wavelengths")
    parser.add_argument("--margin", type=float, default=DEFAULT_SETTINGS.margin,
                        help="wavelengths of air beyond the rim before the absorbing ring")
    parser.add_argument("--absorber", type=float, default=DEFAULT_SETTINGS.absorber,
                        help="the absorbing ring's width, wavelengths")
    parser.add_argument("--scheme", choices=("wpm", "split"), default=DEFAULT_SETTINGS.scheme,
                        help="each medium's own propagator (wpm), or one reference index "
                        "and a phase screen (split)")
    parser.add_argument("--reference", type=float,
                        help="the split step's reference index (default the mean of 1 and n)")
    parser.add_argument("--walls", choices=WALLS, help="keep the material's field inside its "
                        "runs of radii by reflecting walls: the zones' walls to air (inner), or "
                        "those and the lens's rim (rim); its cases belong in a --csv of their own")
    parser.add_argument("--wall-mirror", choices=sorted(WALL_MIRRORS),
                        default=DEFAULT_SETTINGS.wall_mirror,
                        help="each wall's mirror: even (default) or odd (the sign turned, as "
                        "a grazing wave's on total reflection)")
    what = parser.add_mutually_exclusive_group()
    what.add_argument("--convergence", action="store_true",
                      help="the march at coarser and finer settings on a few lenses")
    what.add_argument("--check", action="store_true",
                      help="the feed alone (through lenses of air) and thin discs against "
                      "closed forms")
    what.add_argument("--aperture-fields", metavar="FOLDER",
                      help="the field past the lens against meep's aperture-field files "
                      "in FOLDER")
    arguments = parser.parse_args()
    if not 1 <= arguments.jobs <= 4:
        parser.error("--jobs needs 1 to 4")
    names = {corpus.lens_name(lens) for lens in corpus.LENSES}
    for name in arguments.lens or []:
        if name not in names:
            parser.error("--lens %s is no corpus lens" % name)
    if arguments.aperture_fields:
        arguments.aperture_fields = os.path.abspath(arguments.aperture_fields)
    fullwave_runs.absolute_programs(arguments)
    arguments.csv = os.path.abspath(arguments.csv)
    measuring = not (arguments.check or arguments.convergence or arguments.aperture_fields)
    if arguments.walls and measuring and arguments.csv == CSV_PATH:
        parser.error("--walls needs a --csv of its own")
    settings = Settings(arguments.dz, arguments.dr, arguments.margin, arguments.absorber,
                        arguments.scheme, arguments.reference, arguments.walls,
                        arguments.wall_mirror)
    if arguments.check:
        return check(settings)
    if arguments.convergence:
        return convergence(arguments, settings)
    if arguments.aperture_fields:
        return compare_aperture_fields(arguments, settings)
    return measure(arguments, settings)


if __name__ == "__main__":
    fullwave_runs.run_main(main)
