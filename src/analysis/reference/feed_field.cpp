/*
 * Evaluates the feed's near field at analysis-frame points for any feed orientation. feed_field_at
 * forms the offset from the phase centre in spherical form and passes it to RGAPAN. RGAPAN maps
 * the direction into the feed frame with PATROT, evaluates GAUPAN there, and projects the
 * feed-frame components back onto the analysis frame's theta^ and phi^.
 */
#include "analysis/reference/feed_field.h"

void PATROT(const Mat3& M, const Vec3& rhat, const Vec3& thhat, const Vec3& phhat, float& theta_f, float& phi_f,
            Vec3& thhat_f, Vec3& phhat_f) {
    Vec3 rf;
    MTMULT(M.data(), rhat.data(), rf.data(), 3, 3, 1);
    Sph3 sph;
    RETSP(rf, sph);
    theta_f = sph[1];
    phi_f = sph[2];
    MTMULT(M.data(), thhat.data(), thhat_f.data(), 3, 3, 1);
    MTMULT(M.data(), phhat.data(), phhat_f.data(), 3, 3, 1);
}

FeedFieldAt feed_field_at(const Feed& feed, const Vec3& X) {
    Vec3 d;
    VLINC(1.0f, X, -1.0f, feed.F, d);
    Sph3 sph;
    RETSP(d, sph);
    FeedFieldAt f;
    FFDIRC(sph[1], sph[2], f.rhat, f.thhat, f.phhat);
    RGAPAN(feed, sph[0], sph[1], sph[2], f.Eth, f.Eph);
    return f;
}

void RGAPAN(const Feed& feed, float r, float theta, float phi, cfloat& Eth, cfloat& Eph) {
    Vec3 rhat, thhat, phhat;
    FFDIRC(theta, phi, rhat, thhat, phhat);

    float theta_f, phi_f;
    Vec3 thhat_r, phhat_r;  // the analysis frame's theta^, phi^ seen in the feed frame
    PATROT(feed.M, rhat, thhat, phhat, theta_f, phi_f, thhat_r, phhat_r);

    cfloat Fth, Fph;
    GAUPAN(feed, r, theta_f, phi_f, Fth, Fph);

    Vec3 rf, thf, phf;  // unit vectors of the direction in the feed frame
    FFDIRC(theta_f, phi_f, rf, thf, phf);

    // Each analysis-frame component is the dot product of the feed-frame field with that frame's
    // unit vector.
    Eth = Fth * DOT(thf, thhat_r) + Fph * DOT(phf, thhat_r);
    Eph = Fth * DOT(thf, phhat_r) + Fph * DOT(phf, phhat_r);
}
