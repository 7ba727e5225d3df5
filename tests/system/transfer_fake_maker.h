// The maker's transfer endpoints, played on the loopback server: keys and ids are
// issued, uploads kept, downloads served, a file sent back for checking compared with
// the one kept. Tests replace single routes to script failures.
#pragma once

#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "save_test_support.h"
#include "system/SaveTransferBase64.h"
#include "support/fake_server.h"

namespace transfertest {

// Keeps letters, digits and - _ . ~ and writes other bytes as a percent sign and two hex digits,
// so "+" becomes %2B. Base64 text needs this, since a bare plus in form data reads as a space.
// Taking each byte as unsigned keeps those above 127 valid for isalnum and as indexes into hex.
inline std::string urlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

// Joins the pairs into one form-style reply. Only the values are encoded, so keys must be plain
// names.
inline std::string vars(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [k, v] : pairs) out += (out.empty() ? "" : "&") + k + "=" + urlEncode(v);
  return out;
}

class FakeMaker {
 public:
  // One issued key with its id. jsonStr stays empty until an upload arrives, and save_get refuses
  // the entry until then.
  struct Upload {
    std::string randId;
    std::string jsonStr;
    bool completed = false;
  };

  // The routes hold the state, so a request that comes late finds it still there.
  explicit FakeMaker(nettest::FakeServer& server) : state_(std::make_shared<State>()) {
    auto st = state_;
    server.route("ikou_ver2/get_savekey.php", [st](const nettest::Received& r) {
      // Each handler holds this lock until its reply is built, and the test-side accessors take
      // the same one, so a test never sees an entry half changed.
      std::lock_guard<std::mutex> lock(st->mutex);
      char key[16], id[16];
      // Raised before use, so the first request gets KY000001 with id 1001 and each later one gets
      // a new pair.
      ++st->issued;
      std::snprintf(key, sizeof key, "KY%06d", st->issued);
      std::snprintf(id, sizeof id, "%04d", 1000 + st->issued);
      st->uploads[key] = Upload{id, "", false};
      // An absent user id is kept as an empty text, so the list has one entry for each request, in
      // order.
      st->userIds.push_back(r.form.count("qz_user_id") ? r.form.at("qz_user_id") : "");
      return nettest::Reply{200, vars({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", id}})};
    });
    server.route("ikou_ver2/save_json.php", [st](const nettest::Received& r) {
      std::lock_guard<std::mutex> lock(st->mutex);
      auto it = st->find(r);
      if (it == st->uploads.end()) return nettest::Reply{200, "res_stat=ng"};
      // A second upload under the same key replaces the first, and the key and id stay as issued.
      it->second.jsonStr = r.form.at("jsonStr");
      return nettest::Reply{200, vars({{"res_stat", "ok"}, {"savekey", it->first}, {"rand_id", it->second.randId}})};
    });
    server.route("ikou_ver2/save_can.php", [st](const nettest::Received& r) {
      std::lock_guard<std::mutex> lock(st->mutex);
      auto it = st->find(r);
      if (it == st->uploads.end()) return nettest::Reply{200, "res_stat=ng"};
      // Cancelling forgets the key altogether, so later requests with it are answered with ng.
      st->uploads.erase(it);
      return nettest::Reply{200, "res_stat=ok"};
    });
    server.route("ikou_ver2/save_get.php", [st](const nettest::Received& r) {
      std::lock_guard<std::mutex> lock(st->mutex);
      auto it = st->find(r);
      if (it == st->uploads.end() || it->second.jsonStr.empty()) return nettest::Reply{200, "res_stat=ng"};
      return nettest::Reply{200, vars({{"res_stat", "ok"},
                                       {"savekey", it->first},
                                       {"rand_id", it->second.randId},
                                       {"jsonStr", it->second.jsonStr}})};
    });
    server.route("ikou_ver2/save_check.php", [st](const nettest::Received& r) {
      std::lock_guard<std::mutex> lock(st->mutex);
      auto it = st->find(r);
      // Compares the Base64 text itself, not the decoded bytes. The test against end() must come
      // first, since the iterator is read only after it.
      bool same = it != st->uploads.end() && r.form.count("jsonStr") && r.form.at("jsonStr") == it->second.jsonStr;
      return nettest::Reply{200, same ? "res_stat=ok" : "res_stat=ng"};
    });
    server.route("ikou_ver2/save_comp.php", [st](const nettest::Received& r) {
      std::lock_guard<std::mutex> lock(st->mutex);
      auto it = st->find(r);
      // The entry is marked, not removed, so a test can still look at it. The answer is ok even
      // when the key or id is unknown.
      if (it != st->uploads.end()) it->second.completed = true;
      return nettest::Reply{200, "res_stat=ok"};
    });
  }

  // Puts a save on the server as if a device had sent it.
  void put(const std::string& key, const std::string& id, const std::string& fileBytes) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    // Takes raw file bytes and stores them as Base64, the form save_get hands out. An entry
    // already under this key is replaced.
    state_->uploads[key] = Upload{id, savetransfer::base64Encode(fileBytes), false};
  }
  // Returns a copy made under the lock, so it does not follow later requests. Nothing is returned
  // for a key that was never issued or has been cancelled.
  std::optional<Upload> upload(const std::string& key) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    auto it = state_->uploads.find(key);
    if (it == state_->uploads.end()) return std::nullopt;
    return it->second;
  }
  std::vector<std::string> userIds() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->userIds;
  }

 private:
  struct State {
    std::mutex mutex;
    int issued = 0;
    std::map<std::string, Upload> uploads;
    std::vector<std::string> userIds;

    // Call with the mutex held. An unknown key, a missing id and a wrong id all give end(), so
    // handlers need a single test and a key alone opens nothing.
    std::map<std::string, Upload>::iterator find(const nettest::Received& r) {
      auto key = r.form.count("savekey") ? r.form.at("savekey") : "";
      auto it = uploads.find(key);
      if (it == uploads.end() || !r.form.count("rand_id") || it->second.randId != r.form.at("rand_id")) {
        return uploads.end();
      }
      return it;
    }
  };
  std::shared_ptr<State> state_;
};

using savetest::readBytes;

// A save database file made straight through SQLite: the save table with the rows,
// then any extra statements (triggers, views, tables ...).
inline std::string makeSaveFile(const std::string& folder, const std::map<std::string, std::string>& rows,
                                const std::vector<std::string>& extra = {},
                                const std::string& tableSql =
                                    "CREATE TABLE etc_data_pipo (key  TEXT NOT NULL, value  TEXT, type  TEXT, "
                                    "PRIMARY KEY (key ASC))") {
  // Counts across all calls in the program, so several files made in one folder get different
  // names.
  static int n = 0;
  const std::string path = folder + "/made-" + std::to_string(++n) + ".db";
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
  sqlite3_exec(db, tableSql.c_str(), nullptr, nullptr, nullptr);
  // One transaction around all rows, instead of a commit for each insert.
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  for (const auto& [k, v] : rows) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO etc_data_pipo (key, value, type) VALUES (?, ?, 'S')", -1, &stmt, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text, and the length of -1 means it
    // is read up to the first zero byte.
    sqlite3_bind_text(stmt, 1, k.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, v.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  for (const auto& sql : extra) {
    char* err = nullptr;
    // A statement that fails marks the test as failed, but the remaining ones still run. The
    // message is allocated by SQLite and has to be released with sqlite3_free.
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << (err ? err : "");
      sqlite3_free(err);
    }
  }
  // The database is closed before its file is read back as bytes.
  sqlite3_close(db);
  return readBytes(path);
}

}  // namespace transfertest
