// Telling the code page of PDN files that are not UTF-8: a hostile file
// packed with accented bytes (every byte of a word above ASCII, words of
// random length, a game every 400 bytes), and a real-looking collection of
// Western and of Cyrillic names with games and comments. Each is detected as a whole (DetectCodePage) and read part by
// part as the PDN reader reads it (ReadForeignText, a part a game). Goal:
// linear, the time per megabyte of the largest at most three times that of
// the smallest; prints the seconds per megabyte to compare builds by.
#include <chrono>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "core/textdetect.h"

namespace {

struct Sample {
  std::string bytes;
  std::vector<size_t> games;  // where each game begins
};

Sample Hostile(size_t size) {
  Sample out;
  std::mt19937 rng(2024);
  while (out.bytes.size() < size) {
    if (out.bytes.size() / 400 >= out.games.size()) {
      out.games.push_back(out.bytes.size());
      out.bytes += "[Event \"";
    }
    const size_t length = 1 + rng() % 12;
    for (size_t i = 0; i < length; ++i) out.bytes += static_cast<char>(0x80 + rng() % 0x80);
    out.bytes += rng() % 7 == 0 ? "\"]\r\n" : " ";
  }
  return out;
}

// A collection in one code page's bytes (written here byte by byte so that
// the benchmark needs no converter): Windows-1252 or Windows-1251 names.
Sample RealLooking(size_t size, bool cyrillic) {
  static const std::vector<std::string> western = {
      "J\xFCrgen M\xFCller", "Fran\xE7ois Dupr\xE9", "Jos\xE9 N\xFA\xF1" "ez", "S\xF8ren Kj\xE6r",
      "Bj\xF6rn Sch\xE4" "fer", "Jo\xE3o Gon\xE7" "alves", "Smith", "H\xE9l\xE8ne Bri\xE8re"};
  static const std::vector<std::string> russian = {
      "\xD1\xE5\xF0\xE3\xE5\xE9 \xC8\xE2\xE0\xED\xEE\xE2", "\xD4\xB8\xE4\xEE\xF0 \xD9\xF3\xEA\xE8\xED",
      "\xC0\xED\xED\xE0 \xCA\xE8\xEC", "Smith", "\xCE\xEB\xE5\xE3 \xD0\xEE\xEC\xE0\xED\xEE\xE2"};
  const std::vector<std::string>& names = cyrillic ? russian : western;
  Sample out;
  std::mt19937 rng(7);
  while (out.bytes.size() < size) {
    out.games.push_back(out.bytes.size());
    const std::string& white = names[rng() % names.size()];
    const std::string& black = names[rng() % names.size()];
    out.bytes += "[Event \"Open " + std::to_string(out.games.size()) + "\"]\r\n[White \"" + white +
                 "\"]\r\n[Black \"" + black + "\"]\r\n[Result \"1-0\"]\r\n\r\n1. 11-15 {" + black +
                 "} 23-19 2. 8-11 22-17 ";
    out.bytes += "3. 4-8 17-13 1-0\r\n\r\n";
  }
  return out;
}

double Seconds(const Sample& sample, bool parts) {
  const auto start = std::chrono::steady_clock::now();
  if (parts) {
    const m8::ForeignText text = m8::ReadForeignText(sample.bytes, sample.games);
    if (text.text.size() < sample.bytes.size()) std::fprintf(stderr, "textdetect: the text was cut short\n");
  } else {
    m8::DetectCodePage(sample.bytes);
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
  struct Kind {
    const char* name;
    Sample (*make)(size_t);
  } kinds[] = {
      {"hostile accented bytes", Hostile},
      {"Western collection", [](size_t size) { return RealLooking(size, false); }},
      {"Cyrillic collection", [](size_t size) { return RealLooking(size, true); }},
  };
  bool linear = true;
  for (const Kind& kind : kinds)
    for (bool parts : {false, true}) {
      std::vector<double> perMegabyte;
      for (size_t kib : {128, 512}) {
        const Sample sample = kind.make(kib << 10);
        const double seconds = Seconds(sample, parts);
        perMegabyte.push_back(seconds / (kib / 1024.0));
        std::printf("textdetect %-22s %-8s %5.2f MiB: %.3f s (%.3f s/MiB)\n", kind.name,
                    parts ? "by game" : "whole", kib / 1024.0, seconds, perMegabyte.back());
      }
      linear = linear && perMegabyte.back() <= 3 * perMegabyte.front() + 0.01;
    }
  std::printf("textdetect: %s\n", linear ? "linear" : "NOT linear");
  return linear ? 0 : 1;
}
