// Short files where a Central European, Baltic or Romanian player meets a
// Western one: their names, and the code pages that hold both.
#pragma once

#include <string>
#include <vector>

namespace m8 {

struct NeighbourNames {
  std::vector<const char*> pages;  // ICU's names
  std::vector<std::string> east, west;
};
inline const std::vector<NeighbourNames>& NeighbourFiles() {
  static const std::vector<NeighbourNames> files = {
      {{"windows-1250", "ISO-8859-2"},
       {"Ivan Kovačević", "Marija Kovačić", "Mircea Bălan", "Ştefan Mureşan", "Jiří Kříž", "Szőke Zoltán",
        "Łukasz Żółć", "Ţepeş"},
       {"Jürgen Müller", "Peter Kötter", "Hélène Brière", "René Dubois", "Søren Kjær", "Åsa Öberg", "Noël"}},
      {{"windows-1257", "ISO-8859-13"},
       {"Eglė Jankutė", "Taurė", "Jānis Bērziņš", "Kęstutis Žukauskas", "Rūta Mažeikienė", "Līga Zariņa"},
       {"Jürgen Müller", "Peter Kötter", "René Dubois", "Søren Kjær", "Åsa Öberg", "Gaëlle"}},
  };
  return files;
}

}  // namespace m8
