/*
 * Turns the engineer's feed options into a FeedSource, and a FeedSource into the AntennaFeed for
 * one row. parse_corrugated_horn reads the --corrugated-horn text and fills a Horn source. For
 * each row, antenna_feed_of builds the feed from that source. It caches a horn's feed in the
 * source's mutable made and made_scale fields, so rows at the same scale reuse a feed that is
 * costly to make. describe_feed_source words the source as one phrase for the page.
 */
#include "report/feed_source.h"

#include <cmath>

#include "report/text.h"

namespace {

// A positive number with an optional trailing "w"; false when not one.
bool length(std::string t, double& v, bool& w) {
    // A trailing w marks wavelengths and is stripped before the number is read, so "2.5w" reads
    // 2.5 with w set.
    w = !t.empty() && t.back() == 'w';
    if (w) t.pop_back();
    // Zero, negative, infinite and NaN values are all refused.
    return read_number(t, v) && std::isfinite(v) && v > 0;
}

std::string number(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", v);
    return b;
}

}  // namespace

bool parse_corrugated_horn(const std::string& text, FeedSource& s, std::string& why) {
    const size_t comma = text.find(',');
    // Without a comma the slant text is empty and is never read, so slant keeps its infinite
    // default and "3" means radius 3 with no slant.
    const std::string r = text.substr(0, comma), l = comma == std::string::npos ? "" : text.substr(comma + 1);
    bool rw = false, lw = false;
    double radius = 0, slant = std::numeric_limits<double>::infinity();
    // Both parts must share one unit: "3w,10" fails because only the radius carries the w.
    const bool ok = length(r, radius, rw) && (comma == std::string::npos || (length(l, slant, lw) && lw == rw));
    if (!ok) {
        why =
            "--corrugated-horn needs RADIUS[,SLANT] (positive numbers in the design's unit) or RADIUSw[,SLANTw] "
            "(in wavelengths), found \"" +
            text + "\"";
        return false;
    }
    // The test is negated so that a NaN comparison fails it too. With no slant given, the infinite
    // default exceeds any finite radius and passes.
    if (!(slant > radius)) {
        why = "--corrugated-horn: the slant length " + number(slant) + " must exceed the radius " + number(radius);
        return false;
    }
    s.kind = FeedSource::Horn;
    s.radius = radius, s.slant = slant, s.in_wavelengths = rw;
    return true;
}

bool antenna_feed_of(const FeedSource& s, double wavelength, AntennaFeed& feed) {
    switch (s.kind) {
        case FeedSource::Gaussian:
            return false;
        case FeedSource::Table:
            feed = sampled_feed_value(s.table, s.file, s.phase_reference);
            return true;
        case FeedSource::Horn: {
            // A horn in the design's unit needs a positive wavelength to become wavelengths, so a
            // wavelength of 0 (not known) makes the call return false.
            if (!s.in_wavelengths && !(wavelength > 0)) return false;
            // Example: radius 30 at wavelength 10 gives scale 0.1, a horn of 3 wavelengths. A horn
            // given in wavelengths uses scale 1 at every wavelength.
            const double scale = s.in_wavelengths ? 1.0 : 1.0 / wavelength;
            // The horn is made again only when nothing is cached or the scale differs. Rows at one
            // wavelength share the cached feed.
            if (!s.made || s.made_scale != scale) {
                s.made = std::make_shared<const AntennaFeed>(
                    horn_feed(s.radius * scale, s.slant * scale, "corrugated horn", s.phase_reference));
                s.made_scale = scale;
            }
            feed = *s.made;
            // The flag is set again on the copy, so the returned feed carries the source's current
            // phase reference even when the cached feed is reused.
            feed.phase_reference = s.phase_reference;
            return true;
        }
    }
    // Reached only for a kind value outside the enum.
    return false;
}

std::string describe_feed_source(const FeedSource& s) {
    std::string where = s.phase_reference ? ", its reference point at the feed point (--phase-reference)"
                                          : ", its phase centre at the feed point";
    if (s.kind == FeedSource::Table)
        return "the pattern " + s.file + (s.cuts.empty() ? "" : " (" + s.cuts + ")") + where;
    std::string w = s.in_wavelengths ? " wavelengths" : " (the design's unit)";
    std::string t = "a corrugated horn (HE11) of aperture radius " + number(s.radius) + w;
    if (std::isfinite(s.slant)) t += ", slant length " + number(s.slant) + w;
    return t + where;
}
