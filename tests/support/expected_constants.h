#pragma once
// The constants the tests work their expected values out with, written here
// once and on their own: not the program's constants header, so that a wrong
// digit there makes the tests fail instead of moving with it.  Where the
// program keeps a truncated value on purpose (its printed digits depend on
// it), the tests restate that truncation here.
namespace expected {

// pi to 21 significant digits, and as the nearest float.
inline constexpr double PI = 3.14159265358979323846;
inline constexpr float PI_FLOAT = 3.1415927f;

// The speed of light as the program takes it, in metres times gigahertz:
// a wavelength in metres is C_LIGHT / f_GHz (299 792 458 m/s to 7 digits).
inline constexpr double C_LIGHT = 0.2997925;
inline constexpr float C_LIGHT_FLOAT = 0.2997925f;

// Degrees to radians as the dialogue converts the feed angle: pi/180 cut
// after 9 decimals.
inline constexpr double DEG = 0.017453292;
inline constexpr float DEG_FLOAT = 0.017453292f;

// The free-space wave impedance the program uses, in ohms.
inline constexpr double ETA0 = 376.73;

// Metres per length unit: the inch and the international foot (exact).
inline constexpr double INCH = 0.0254;
inline constexpr double FOOT = 0.3048;
inline constexpr float INCH_FLOAT = 0.0254f;
inline constexpr float FOOT_FLOAT = 0.3048f;

}  // namespace expected
