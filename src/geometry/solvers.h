#pragma once
#include <complex>

// Closed-form dual-reflector solvers.  Given quantities are passed by value,
// solved quantities by reference; a solver writes only what it solves for
// (and nothing more once a quadratic turns out to have no real roots).
// Solvers that meet a quadratic return whether its roots were real: false
// means the quantity of the quadratic was set to 0 and the others kept.
// Every formula is evaluated in single precision, step by step.

// Roots of c0 + c1 x + c2 x^2 (numerically stable form).  flag = 1 when the
// roots are not real; both roots are stored in any case.
void QUADR(float c0, float c1, float c2, std::complex<float>& r1, std::complex<float>& r2, int& flag);

// Total length: T = -1 hyperboloid rim, T = +1 ellipsoid far vertex, other T
// leaves TL untouched.
void total_length(float T, float FM, float DS, float A, float FS, float& TL);

// No condition: T first, TE fifth.
void DRGEON1(float T, float DM, float LM, float LS, float TE, float& FM, float& DS, float& A, float& FS);
void DRGEON2(float T, float DM, float FM, float LM, float TE, float& DS, float& LS, float& A, float& FS);
void DRGEON3(float T, float DM, float FM, float LS, float TE, float& LM, float& DS, float& A, float& FS);
bool DRGEON4(float T, float FM, float DS, float LS, float TE, float& DM, float& LM, float& A, float& FS);
bool DRGEON5(float T, float LM, float DS, float LS, float TE, float& DM, float& FM, float& A, float& FS);
void DRGEON6(float T, float DM, float FM, float DS, float TE, float& LM, float& LS, float& A, float& FS);
bool DRGEON7(float T, float DM, float DS, float LS, float TE, float& FM, float& LM, float& A, float& FS);

// Minimum blockage, phase centre in the feed aperture.
void DRGEOB1(float T, float DM, float FM, float LM, float DF, float& DS, float& LS, float& A, float& FS, float& TE);
void DRGEOB2(float T, float DM, float FM, float TE, float DF, float& LM, float& DS, float& LS, float& A, float& FS);
void DRGEOB3(float T, float DM, float FM, float DS, float DF, float& LM, float& LS, float& A, float& FS, float& TE);
void DRGEOB4(float T, float DM, float LM, float DS, float DF, float& FM, float& LS, float& A, float& FS, float& TE);
bool DRGEOB5(float T, float DM, float DS, float TE, float DF, float& FM, float& LM, float& LS, float& A, float& FS);
bool DRGEOB6(float T, float DM, float LM, float TE, float DF, float& FM, float& DS, float& LS, float& A, float& FS);
bool DRGEOB7(float T, float DM, float LS, float TE, float DF, float& FM, float& LM, float& DS, float& A, float& FS);

// Minimum blockage, phase centre LP behind the feed aperture.
void DRGEOP1(float T, float LP, float DM, float FM, float LM, float DF, float& DS, float& LS, float& A, float& FS,
             float& TE);
bool DRGEOP2(float T, float LP, float DM, float FM, float TE, float DF, float& LM, float& DS, float& LS, float& A,
             float& FS);
void DRGEOP3(float T, float LP, float DM, float FM, float DS, float DF, float& LM, float& LS, float& A, float& FS,
             float& TE);
void DRGEOP4(float T, float LP, float DM, float LM, float DS, float DF, float& FM, float& LS, float& A, float& FS,
             float& TE);
bool DRGEOP5(float T, float LP, float DM, float DS, float TE, float DF, float& FM, float& LM, float& LS, float& A,
             float& FS);
bool DRGEOP6(float T, float LP, float DM, float LM, float TE, float DF, float& FM, float& DS, float& LS, float& A,
             float& FS);
bool DRGEOP7(float T, float LP, float DM, float LS, float TE, float DF, float& FM, float& LM, float& DS, float& A,
             float& FS);
