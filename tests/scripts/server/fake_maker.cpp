// The maker's server for scripted runs, on the loopback address: it hands out the ad
// units that the desktop's stand-in ads load with, takes analytics events, keeps
// attribution off, moves saves between devices, and answers anything else as a page
// that is not there. It writes its port to a file, then serves until it is stopped or
// its time is up, so a runner that dies leaves nothing behind for long.
#include <httplib.h>
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "system/SaveTransferBase64.h"

namespace {

using Form = std::map<std::string, std::string>;

// Pages that always answer the same.
const std::map<std::string, std::string> kFixedPages = {
    {"/api_v1/get_max.php", "max_in_and=IS1&max_re_and=RV1&max_ban_and=BN1&max_rec_and=MR1"},
    {"/tenjin/get_tenjin_stat.php", "0"},  // attribution off for the app
    {"/api_v1/send_event_ver2.php", "ok"},
};

// One row of a save database: key, value as stored, type code.
struct Row {
  std::string key, value, type;
};

std::string list(const std::vector<int>& slots) {
  std::string text = "\n";  // slot 0 is never used
  for (int v : slots) text += std::to_string(v) + "\n";
  return text;
}

std::vector<int> stageStates() {
  std::vector<int> states(43, 0);
  for (int n = 1; n <= 6; ++n) states[n - 1] = 5;   // cleared
  for (int n = 7; n <= 11; ++n) states[n - 1] = 3;  // opened by those clears
  return states;
}

// A save that a player sent from an old device before the run began, held under the
// key and id that the scripts type in: past the tutorial, stages 1 to 6 cleared.
struct SentSave {
  std::string key, id;
  std::vector<Row> rows;
};
const std::vector<SentSave> kSentSaves = {
    {"TQ8M2XKW", "h4Zp",
     {{"savekey", "TQ8M2XKW", "P"},
      {"rand_id", "h4Zp", "P"},
      {"ini", "1", "P"},
      {"iniStage", "1", "P"},
      {"iniupStage", "1", "P"},
      {"updateIni", "1", "P"},
      {"initupdate3_0_0", "1", "P"},
      {"tutorial", "1", "P"},
      {"lastStageNo", "6", "P"},
      {"soundFlg", "0", "P"},
      {"stageStatArr", list(stageStates()), "A"},
      {"initDataFlgArr", list(std::vector<int>(43, 1)), "A"}}},
};

// The database file of a save, as the device would upload it.
std::string databaseFile(const std::vector<Row>& rows, const std::string& folder) {
  const std::string path = folder + "/sent-" + rows.front().value + ".db";
  std::remove(path.c_str());
  sqlite3* db = nullptr;
  if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return "";
  sqlite3_exec(db, "CREATE TABLE etc_data_pipo (key  TEXT NOT NULL, value  TEXT, type  TEXT, PRIMARY KEY (key ASC))",
               nullptr, nullptr, nullptr);
  for (const Row& row : rows) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO etc_data_pipo (key, value, type) VALUES (?, ?, ?)", -1, &stmt, nullptr);
    sqlite3_bind_text(stmt, 1, row.key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 2, row.value.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, row.type.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(stmt);
    sqlite3_finalize(stmt);
  }
  sqlite3_close(db);
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

Form decodeForm(const std::string& text) {
  Form out;
  std::stringstream pairs(text);
  for (std::string pair; std::getline(pairs, pair, '&');) {
    if (pair.empty()) continue;
    const size_t eq = pair.find('=');
    out[httplib::detail::decode_url(pair.substr(0, eq), true)] =
        eq == std::string::npos ? "" : httplib::detail::decode_url(pair.substr(eq + 1), true);
  }
  return out;
}

std::string vars(const std::vector<std::pair<std::string, std::string>>& pairs) {
  std::string out;
  for (const auto& [name, value] : pairs) {
    out += (out.empty() ? "" : "&") + name + "=" + httplib::detail::encode_query_param(value);
  }
  return out;
}

// The transfer: keys and ids issued, uploads kept, a save fetched under its key and
// id, a file sent back for checking compared with the one kept, a cancel withdrawing it.
class Transfers {
 public:
  explicit Transfers(const std::string& folder) {
    for (const SentSave& save : kSentSaves)
      held_[save.key] = Held{save.id, savetransfer::base64Encode(databaseFile(save.rows, folder))};
  }

  // The reply to a transfer request, or false when the path is not one of them.
  bool answer(const std::string& path, const Form& form, std::string& reply) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::string key = field(form, "savekey");
    auto it = held_.find(key);
    const bool found = it != held_.end() && it->second.id == field(form, "rand_id");
    if (path == "/ikou_ver2/get_savekey.php") {
      char issued[16], id[16];
      ++issued_;
      std::snprintf(issued, sizeof issued, "KY%06d", issued_);
      std::snprintf(id, sizeof id, "%04d", 1000 + issued_);
      held_[issued] = Held{id, ""};
      reply = vars({{"res_stat", "ok"}, {"savekey", issued}, {"rand_id", id}});
    } else if (path == "/ikou_ver2/save_json.php") {
      if (found) it->second.jsonStr = field(form, "jsonStr");
      reply = found ? vars({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", it->second.id}}) : "res_stat=ng";
    } else if (path == "/ikou_ver2/save_can.php") {
      if (found) held_.erase(it);
      reply = found ? "res_stat=ok" : "res_stat=ng";
    } else if (path == "/ikou_ver2/save_get.php") {
      const bool sent = found && !it->second.jsonStr.empty();
      reply = sent ? vars({{"res_stat", "ok"}, {"savekey", key}, {"rand_id", it->second.id}, {"jsonStr", it->second.jsonStr}})
                   : "res_stat=ng";
    } else if (path == "/ikou_ver2/save_check.php") {
      reply = found && field(form, "jsonStr") == it->second.jsonStr ? "res_stat=ok" : "res_stat=ng";
    } else if (path == "/ikou_ver2/save_comp.php") {
      reply = "res_stat=ok";
    } else {
      return false;
    }
    return true;
  }

 private:
  struct Held {
    std::string id;
    std::string jsonStr;  // empty until the save is uploaded
  };
  static std::string field(const Form& form, const std::string& name) {
    auto it = form.find(name);
    return it == form.end() ? "" : it->second;
  }

  std::mutex mutex_;
  int issued_ = 0;
  std::map<std::string, Held> held_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: fake_maker PORT_FILE [SECONDS]\n";
    return 2;
  }
  const std::string portFile = argv[1];
  const int seconds = argc > 2 ? std::atoi(argv[2]) : 300;
  const size_t slash = portFile.rfind('/');
  Transfers transfers(slash == std::string::npos ? "." : portFile.substr(0, slash));

  httplib::Server server;
  server.set_keep_alive_max_count(1);
  const auto answer = [&transfers](const httplib::Request& req, const std::string& body, httplib::Response& res) {
    std::string reply;
    if (auto page = kFixedPages.find(req.path); page != kFixedPages.end()) {
      res.set_content(page->second, "text/plain");
    } else if (transfers.answer(req.path, decodeForm(body), reply)) {
      res.set_content(reply, "text/plain");
    } else {
      res.status = 404;
      res.set_content("not here", "text/plain");
    }
  };
  server.Get(".*", [&answer](const httplib::Request& req, httplib::Response& res) { answer(req, "", res); });
  // The body is read whole here: a save file is larger than the library's form limit.
  server.Post(".*", [&answer](const httplib::Request& req, httplib::Response& res, const httplib::ContentReader& read) {
    std::string body;
    read([&body](const char* data, size_t length) {
      body.append(data, length);
      return true;
    });
    answer(req, body, res);
  });

  const int port = server.bind_to_any_port("127.0.0.1");
  if (port <= 0) {
    std::cerr << "fake_maker: cannot bind the loopback address\n";
    return 1;
  }
  // Written whole, then moved into place: the runner never reads half a number.
  const std::string partial = portFile + ".part";
  {
    std::ofstream out(partial);
    out << port << "\n";
  }
  if (std::rename(partial.c_str(), portFile.c_str()) != 0) return 1;

  std::thread([&server, seconds] {
    std::this_thread::sleep_for(std::chrono::seconds(seconds));
    server.stop();
  }).detach();
  server.listen_after_bind();
  return 0;
}
