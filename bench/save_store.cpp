// Cost of the save store's flush against the bare SQLite transaction that writes the
// same rows, and of one backup copy. Both write paths use the store's journal and
// sync settings, so the difference is the store's own work (encoding every key,
// comparing with the snapshot, copying what was written).
//
// The files go to a folder under PIPO_BENCH_TMP, else the current folder, so that the
// syncs hit a real disk rather than a memory file system.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/trace.h"
#include "system/AppStorage.h"
#include "system/MySqlLite.h"
#include "system/OneSQL.h"
#include "system/SaveCodec.h"

using platform::Value;

namespace {

constexpr int kKeys = 120;     // about what a save of the whole game holds
constexpr int kChanged = 50;   // changed before each flush
constexpr int kStages = 44;

std::string benchFolder() {
  const char* base = std::getenv("PIPO_BENCH_TMP");
  std::string pattern = std::string(base && *base ? base : ".") + "/save-bench-XXXXXX";
  std::vector<char> buf(pattern.begin(), pattern.end());
  buf.push_back('\0');
  return mkdtemp(buf.data());
}

// Key i: every fifth a list by stage slot, the others numbers.
Value valueFor(int key, int round) {
  if (key % 5 == 0) {
    Value list = Value::array();
    for (int s = 0; s < kStages; ++s) list.push((s + round) % 6);
    return list;
  }
  return Value(round * 1000 + key);
}

struct StoreFixture {
  std::string folder = benchFolder();
  MySqlLite* so = nullptr;

  StoreFixture() {
    platform::setTraceEcho(false);
    AppStorage::setFolder(folder);
    so = MySqlLite::getLocal("pipo");
    for (int k = 0; k < kKeys; ++k) so->data["key" + std::to_string(k)] = valueFor(k, 0);
    so->flush();
  }
  ~StoreFixture() {
    MySqlLite::shutdown();
    std::filesystem::remove_all(folder);
    AppStorage::setFolder("");
  }
  void change(int round) {
    for (int k = 0; k < kChanged; ++k) so->data["key" + std::to_string(k)] = valueFor(k, round);
  }
};

void BM_StoreFlush50ChangedKeys(benchmark::State& state) {
  StoreFixture fixture;
  int round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.change(round++);
    state.ResumeTiming();
    if (!fixture.so->flush()) state.SkipWithError("flush failed");
  }
}
BENCHMARK(BM_StoreFlush50ChangedKeys)->Unit(benchmark::kMillisecond);

void BM_BareTransaction50Rows(benchmark::State& state) {
  std::string folder = benchFolder();
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder + "/bare.db").c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db,
               "PRAGMA journal_mode=DELETE; PRAGMA synchronous=FULL;"
               "CREATE TABLE etc_data_pipo (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_stmt* update = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO etc_data_pipo (key,value,type) VALUES (?1,?2,?3)", -1, &insert, nullptr);
  sqlite3_prepare_v2(db, "UPDATE etc_data_pipo SET value = ?2, type = ?3 WHERE key = ?1", -1, &update, nullptr);
  auto write = [](sqlite3_stmt* stmt, const std::string& key, const SaveCodec::Encoded& e) {
    sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, e.text.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, e.code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_reset(stmt);
  };
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (int k = 0; k < kKeys; ++k) {
    Value v = valueFor(k, 0);
    write(insert, "key" + std::to_string(k), SaveCodec::encode(v));
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);

  int round = 1;
  for (auto _ : state) {
    // The rows are ready-made: only the writing is measured.
    state.PauseTiming();
    std::vector<std::pair<std::string, SaveCodec::Encoded>> rows;
    for (int k = 0; k < kChanged; ++k) {
      Value v = valueFor(k, round);
      rows.emplace_back("key" + std::to_string(k), SaveCodec::encode(v));
    }
    ++round;
    state.ResumeTiming();
    sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (const auto& [key, encoded] : rows) write(update, key, encoded);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  }
  sqlite3_finalize(insert);
  sqlite3_finalize(update);
  sqlite3_close(db);
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_BareTransaction50Rows)->Unit(benchmark::kMillisecond);

// The store's own work without the disk: encoding and comparing every key, copying
// the changed ones (the flush of a map where nothing changed).
void BM_StoreFlushNothingChanged(benchmark::State& state) {
  StoreFixture fixture;
  for (auto _ : state) fixture.so->flush();
}
BENCHMARK(BM_StoreFlushNothingChanged)->Unit(benchmark::kMicrosecond);

void BM_StoreBackup(benchmark::State& state) {
  StoreFixture fixture;
  int round = 1;
  for (auto _ : state) {
    state.PauseTiming();
    fixture.change(round++);
    fixture.so->flush();  // a write, so the backup has something to copy
    state.ResumeTiming();
    fixture.so->backupEXE();
  }
  state.counters["db_bytes"] = static_cast<double>(fixture.so->getDBSize());
}
BENCHMARK(BM_StoreBackup)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
