// Runs a fuzz entry point where no fuzzing engine is built in, under the sanitizers of
// the build:
//   fuzz_NAME FILE|FOLDER...                    every seed once
//   fuzz_NAME --mutate SECONDS FILE|FOLDER...   then seeded mutations of them for that long
// The mutations are the same on every run (a fixed seed), so a pass that breaks breaks
// again. Each mutated input is written to last-input in the working folder before it
// runs: after a crash, `fuzz_NAME last-input` replays it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv);
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size);

namespace {

using Bytes = std::string;

void runOne(const Bytes& bytes) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Values that sit on the edges parsers get wrong.
const std::vector<Bytes> kEdges = {"0",  "-1", "99999999999", "4294967296", "1e400", "nan", "\xff", Bytes(1, '\0'),
                                   "\t", "\r\n", "\xe3\x81", "\xc0\xaf", "%",  "\"", "'", "=",
                                   "&",  "\n\n"};

// One to eight edits of a seed: bit flips, bytes set, inserted or cut, a run repeated,
// an edge value put in, or a piece of another seed spliced in.
Bytes mutate(const Bytes& seed, const std::vector<Bytes>& seeds, std::mt19937_64& rng) {
  Bytes b = seed;
  auto pick = [&](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
  int edits = 1 + static_cast<int>(rng() % 8);
  for (int e = 0; e < edits; ++e) {
    size_t at = pick(b.size() + 1);
    switch (rng() % 7) {
      case 0:
        if (!b.empty()) b[pick(b.size())] ^= static_cast<char>(1u << (rng() % 8));
        break;
      case 1:
        if (!b.empty()) b[pick(b.size())] = static_cast<char>(rng() % 256);
        break;
      case 2:
        b.insert(at, 1, static_cast<char>(rng() % 256));
        break;
      case 3:
        if (!b.empty()) b.erase(pick(b.size()), 1 + pick(16));
        break;
      case 4:
        if (!b.empty()) {
          size_t from = pick(b.size());
          b.insert(at, b.substr(from, 1 + pick(32)));
        }
        break;
      case 5:
        b.insert(at, kEdges[pick(kEdges.size())]);
        break;
      default: {
        const Bytes& other = seeds[pick(seeds.size())];
        if (!other.empty()) b.insert(at, other.substr(pick(other.size()), 1 + pick(64)));
        break;
      }
    }
  }
  // The entry points read the first byte as a selector: keep it a valid one mostly.
  if (!seed.empty() && !b.empty() && rng() % 4 != 0) b[0] = seed[0];
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  LLVMFuzzerInitialize(&argc, &argv);
  double seconds = 0;
  int first = 1;
  if (argc > 2 && std::string(argv[1]) == "--mutate") {
    seconds = std::atof(argv[2]);
    first = 3;
    if (!(seconds > 0)) {
      std::fprintf(stderr, "%s: --mutate takes a number of seconds above 0\n", argv[0]);
      return 2;
    }
  }
  std::vector<std::filesystem::path> inputs;
  for (int i = first; i < argc; ++i) {
    std::filesystem::path p = argv[i];
    if (std::filesystem::is_directory(p)) {
      for (const auto& entry : std::filesystem::recursive_directory_iterator(p))
        if (entry.is_regular_file()) inputs.push_back(entry.path());
    } else {
      inputs.push_back(p);
    }
  }
  if (inputs.empty()) {
    std::fprintf(stderr, "usage: %s [--mutate SECONDS] FILE|FOLDER...  (no inputs found)\n", argv[0]);
    return 2;
  }
  std::sort(inputs.begin(), inputs.end());  // the same order, so the same mutations, everywhere
  std::vector<Bytes> seeds;
  for (const auto& path : inputs) {
    std::ifstream in(path, std::ios::binary);
    seeds.emplace_back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    runOne(seeds.back());
  }
  std::printf("%zu inputs ran\n", seeds.size());
  if (seconds <= 0) return 0;

  std::mt19937_64 rng(20261228);
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  long runs = 0;
  while (std::chrono::steady_clock::now() < end) {
    Bytes input = mutate(seeds[static_cast<size_t>(rng() % seeds.size())], seeds, rng);
    {
      std::ofstream last("last-input", std::ios::binary | std::ios::trunc);
      last.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    runOne(input);
    ++runs;
  }
  std::filesystem::remove("last-input");
  std::printf("%ld mutated inputs ran in %.0f s; none broke it\n", runs, seconds);
  return 0;
}
