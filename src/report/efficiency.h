#pragma once
#include <string>

// The report's feed: its description and the reading of --edge-taper and
// --feed.  The efficiency physics is the radiation library's
// (radiation/efficiency.h), the rule that picks each row's feed
// radiation/feed_choice.h.
#include "radiation/efficiency.h"
#include "radiation/feed_choice.h"

// One line that names the feed, for the page.
std::string describe_feed(const FeedChoice& f);

// Reads the value of --edge-taper (decibels, 0 or more) or of --feed
// ("BW,LEVEL", 0 < BW < 360, a level whose beam parameter is not negative).
// On failure returns false and says why in `why`.
bool parse_edge_taper(const std::string& text, FeedChoice& f, std::string& why);
bool parse_horn(const std::string& text, FeedChoice& f, std::string& why);
