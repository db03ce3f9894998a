/*
 * Builds AntennaFeed values of the pattern kind: pattern_feed fills the fields, while the table
 * and corrugated-horn builders first compute the pattern and its whole power and then pass both to
 * it.
 */
#include "radiation/feed.h"

#include <utility>

AntennaFeed pattern_feed(FeedPattern f, double whole_power, std::string name, bool phase_reference) {
    AntennaFeed feed;
    feed.kind = AntennaFeed::Kind::pattern;
    // The pattern is moved into a shared const object, so copies of the feed share one pattern.
    feed.pattern = std::make_shared<const FeedPattern>(std::move(f));
    feed.whole_power = whole_power;
    feed.name = std::move(name);
    feed.phase_reference = phase_reference;
    return feed;
}

AntennaFeed sampled_feed_value(const SampledFeed& s, std::string name, bool phase_reference) {
    return pattern_feed(sampled_pattern(s), sampled_whole_power(s), std::move(name), phase_reference);
}

AntennaFeed horn_feed(double a_wavelengths, double L_wavelengths, std::string name, bool phase_reference) {
    FeedPattern f = horn_pattern(corrugated_horn(a_wavelengths, L_wavelengths));
    const double W = feed_whole_power(f);
    return pattern_feed(std::move(f), W, std::move(name), phase_reference);
}
