// Who makes the first move from each shipped variant's own start position,
// as its public rules give it (Black in the American family and the games
// played on its board, White in the Continental and Eastern games; Thai
// Checkers with White, as most published rules give it): +1 White, -1 Black.
#pragma once

#include <map>
#include <string>

namespace m8::testing {

inline const std::map<std::string, int> kShippedFirstColour = {
    {"American Checkers", -1},    {"Anti Checkers Standoff", -1},    {"Anti Checkers", -1},
    {"Armenian Checkers", 1},     {"Central-S-German Checkers", 1},  {"Czech Checkers", 1},
    {"Double-Back Checkers", -1}, {"Fox and Geese", -1},             {"German Checkers", 1},
    {"Gothic Checkers", 1},       {"Italian Checkers", 1},           {"King Checkers", -1},
    {"King Race", -1},            {"Kings Corners 6", -1},           {"Kings Corners", -1},
    {"Kings", -1},                {"Mini Checkers", -1},             {"NE Diagonal Checkers", -1},
    {"NW Diagonal Checkers", -1}, {"NoCap Checkers", -1},            {"NoPromo Checkers", -1},
    {"Pool Checkers", -1},        {"Portuguese Checkers", 1},        {"Russian Checkers", 1},
    {"Scandinavian Checkers", 1}, {"Spanish Checkers", 1},           {"Thai Checkers", 1},
    {"Turkish Checkers", 1},      {"Wolf and Goats", -1},
};

}  // namespace m8::testing
