// The Bessel functions of the first kind of orders 0 and 2 that the
// aperture integrals of a body of revolution need, at the speed of a
// pattern cut over tens of thousands of aperture samples: the power series
// for small arguments and Hankel's asymptotic expansion for large ones,
// both within 1e-12 of std::cyl_bessel_j.
#ifndef ZONELENS_OPTICS_BESSEL_H_
#define ZONELENS_OPTICS_BESSEL_H_

namespace zonelens::optics {

// J0(x) and J2(x) at one argument.
struct BesselPair {
  double j0;
  double j2;
};

// J0 and J2 at `x` >= 0.
BesselPair bessel_j0_j2(double x);

}  // namespace zonelens::optics

#endif  // ZONELENS_OPTICS_BESSEL_H_
