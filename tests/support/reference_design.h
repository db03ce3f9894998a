#pragma once
// The reference designs of the analysis tests and the benchmark: main
// diameter DM = 10, main vertex to feed LM = 1, feed to subreflector LS = 3,
// feed half subtended angle 20 degrees, solved in closed form (no-condition
// case 1) for both reflector types.  With t = tan 10 and s = sin 20 degrees:
// FS = LS (T DM - 4 LM t)/(2 T DM + 8 LS t), FM = 2 FS + LM, A = LS - FS,
// DS = 4 A /(1/s + T (DM^2 + 16 FM^2)/(8 FM DM)).  Lengths in any one unit;
// the analysis tests and the benchmark read them as feet.  (The solver tests
// check the same designs to 8 digits on their own.)
struct ReferenceDesign {
    float T;  // -1 Cassegrain, +1 Gregorian
    float DM, FM, LM, LS, DS, A, FS;
    float TE_deg;
};

inline constexpr ReferenceDesign CASSEGRAIN_REFERENCE = {.T = -1.0f,
                                                         .DM = 10.0f,
                                                         .FM = 5.073518f,
                                                         .LM = 1.0f,
                                                         .LS = 3.0f,
                                                         .DS = 2.317261f,
                                                         .A = 0.963241f,
                                                         .FS = 2.036759f,
                                                         .TE_deg = 20.0f};

inline constexpr ReferenceDesign GREGORIAN_REFERENCE = {.T = 1.0f,
                                                        .DM = 10.0f,
                                                        .FM = 3.301440f,
                                                        .LM = 1.0f,
                                                        .LS = 3.0f,
                                                        .DS = 1.866680f,
                                                        .A = 1.849280f,
                                                        .FS = 1.150720f,
                                                        .TE_deg = 20.0f};

// The feed of the benchmark and of the analysis-step tests: 40 degrees wide
// at the 10 dB level.
inline constexpr float REFERENCE_BEAMWIDTH_DEG = 40.0f;
inline constexpr float REFERENCE_LEVEL_DB = 10.0f;
