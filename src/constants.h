#pragma once
// The physical and numerical constants of the program, each written once.
//
// The single-precision values are the program's own: results are compared
// digit for digit with earlier runs, so each keeps the decimal digits it has
// always had, even where a closer value exists.  Changing a digit here
// changes printed results.  The tests write these values out again on their
// own, so that a wrong digit here makes them fail.

#include <numbers>

// pi to 8 significant digits; as a float it is the float nearest to pi.
inline constexpr float PI = 3.1415927f;

// c', the speed of light in metres times gigahertz, so that a wavelength in
// metres is C_LIGHT / f_GHz: 299 792 458 m/s to 7 significant digits.
inline constexpr float C_LIGHT = 0.2997925f;

// eta0, the free-space wave impedance in ohms: mu0 c = 376.730 ohms to 5
// significant digits.  The physical-optics current and the coupling both
// use it, so that they see the same wave.
inline constexpr float ETA0 = 376.73f;

// log10 e = 1 / ln 10 = 0.434294482 to 7 significant digits, for dB from
// natural exponents.
inline constexpr float LOG10E = 0.4342945f;

// kappa and kappa': both are sqrt(4 pi / eta0) = 0.18263745, the factor
// between an on-axis field r |E| and a directivity or power gain,
// |r E|^2 kappa^2 = D.  The feed model's normalisation (GAUPAT) carries it
// to 7 digits, 0.1826374; the analysis step's near-field gain carries it to
// 6, 0.182637.  They differ in the last digit only because the two were
// written to different lengths; each stays as it is, because the feed's
// amplitude and the printed gain depend on their own digits.
inline constexpr float KAPPA = 0.1826374f;
inline constexpr float KAPPA_PRIME = 0.182637f;

// Degrees to radians, pi/180 = 0.0174532925..., in two truncations.
// DEG_TO_RAD, to 9 decimals, is the program's factor: the feed angle typed
// in the dialogue (TE), the feed beamwidth taken from TE, the pattern
// exponent of the analysis step, TE shown in degrees, and the report's
// reading of degrees.
inline constexpr float DEG_TO_RAD = 0.017453292f;
// DEG_TO_RAD_GAUEXP, to 8 decimals, applies only in the beam parameter of the
// Gaussian feed (GAUEXP), which has always used this shorter value.
inline constexpr float DEG_TO_RAD_GAUEXP = 0.01745329f;

// sqrt 2 to 8 significant digits, for the circularly polarised feed.
inline constexpr float SQRT2 = 1.4142135f;

// pi to double precision (the standard library's), for the computations in
// double: the report's drawings and efficiencies, and the reduction of a
// phase of thousands of radians to [-pi, pi] before a float sine and cosine
// (2 pi and 1 / (2 pi)).  Not the float PI above, which the single-precision
// formulas keep.
inline constexpr double PI_DOUBLE = std::numbers::pi;
inline constexpr double TWO_PI_DOUBLE = 2.0 * PI_DOUBLE;
inline constexpr double INV_TWO_PI_DOUBLE = 1.0 / TWO_PI_DOUBLE;

// The free-space wave impedance in double precision, mu0 c = 376.730313668
// ohms (CODATA 2018), for the far-field physics in double (the radiation
// library).  Not the float ETA0 above, which the analysis keeps.
inline constexpr double ETA_DOUBLE = 376.730313668;

// Degrees per radian and radians per degree in double precision, 180/pi and
// pi/180 (not the float DEG_TO_RAD of the program's own formulas).
inline constexpr double DEG_PER_RAD_DOUBLE = 180 / PI_DOUBLE;
inline constexpr double RAD_PER_DEG_DOUBLE = PI_DOUBLE / 180;
// An angle in degrees to radians as deg x pi / 180, rounded twice (not the
// product with RAD_PER_DEG_DOUBLE, which rounds differently in the last bit).
constexpr double radians_of_degrees(double deg) { return deg * PI_DOUBLE / 180; }

// Metres per length unit, by unit code 1 to 5: the inch (0.0254 m), the
// centimetre and the international foot (0.3048 m) exactly, the metre, and 1
// for lengths in wavelengths (whose analysis takes the wavelength as 1 unit).
inline constexpr float METRES_PER_UNIT[5] = {0.0254f, 0.01f, 0.3048f, 1.0f, 1.0f};
