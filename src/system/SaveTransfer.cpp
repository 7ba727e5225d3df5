/*
 * Moves a save between devices as a chain of server requests, where a response handler starts the
 * next step. Sending fetches a key and id, flushes them into the store, renews the backup and
 * uploads that file. Receiving downloads a database, takes its rows from a temporary copy, returns
 * the bytes for a check and, once confirmed, puts a rebuilt database over the backup and then the
 * user file. key_, id_ and rows_ carry state from step to step, so transfers must not overlap;
 * busy() turns a second one away without calling its callback.
 */
#include "system/SaveTransfer.h"

#include <exception>
#include <fstream>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

#include "Main.h"
#include "system/MySqlLite.h"
#include "system/OneSQL.h"
#include "system/OneSQLFiles.h"
#include "system/SaveCheck.h"
#include "system/SaveTransferBase64.h"
#include "system/SaveTransferImport.h"
#include "system/Utils/ApiHelper.h"
#include "tessel/core/Log.h"
#include "tessel/utility/Random.h"

namespace {

const char* const kSaveTransferLogClass = "MySqlLite";

const char* const kKeyRequestPath = "ikou_ver2/get_savekey.php?";
const char* const kUploadPath = "ikou_ver2/save_json.php?";
const char* const kCancelPath = "ikou_ver2/save_can.php?";
const char* const kDownloadPath = "ikou_ver2/save_get.php";
const char* const kCheckPath = "ikou_ver2/save_check.php?";
const char* const kCompletionPath = "ikou_ver2/save_comp.php?";

std::string field(const MyHTTP::Result& result, const std::string& name) {
  auto it = result.find(name);
  // A missing field and a null one both read as "", so callers have one case to test.
  return it == result.end() || it->second.isNullish() ? "" : it->second.toString();
}

// A reply that arrived and that the server calls ok.
bool isGood(const MyHTTP::Result& result) {
  auto it = result.find("as_stat");
  return it != result.end() && it->second.toInt() == 1 && field(result, "res_stat") == "ok";
}

std::optional<std::string> readFile(const std::string& path, long long limit) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) return std::nullopt;
  std::string out = bytes.str();
  // A file of exactly limit bytes passes; a larger one gives the same empty result as one that
  // cannot be read.
  if (static_cast<long long>(out.size()) > limit) return std::nullopt;
  return out;
}

bool writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) return false;
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing writes out what is still buffered, so a full disk may show up only here; the stream is
  // tested afterwards for that reason.
  out.close();
  return static_cast<bool>(out);
}

// The caller hears the answer once, even when its handler fails while it runs.
void answer(const BaseSharedObject::ResultCallback& callback, int ok, const char* operation) {
  if (!callback) return;
  try {
    callback(ok);
  } catch (const std::exception& e) {
    tessel::Log::logError(kSaveTransferLogClass, std::string(operation) + " @ The answer's handler failed: " + e.what());
  } catch (...) {
    tessel::Log::logError(kSaveTransferLogClass, std::string(operation) + " @ The answer's handler failed.");
  }
}

void answer(const BaseSharedObject::SendCallback& callback, int ok, const std::string& key, const std::string& id) {
  if (!callback) return;
  try {
    callback(ok, key, id);
  } catch (const std::exception& e) {
    tessel::Log::logError(kSaveTransferLogClass, std::string("sendSaveData() @ The answer's handler failed: ") + e.what());
  } catch (...) {
    tessel::Log::logError(kSaveTransferLogClass, "sendSaveData() @ The answer's handler failed.");
  }
}

}  // namespace

struct SaveTransfer::ReceivedRows {
  std::vector<savetransfer::SaveRow> rows;
};

SaveTransfer::SaveTransfer(MySqlLite& store) : store_(store) {}

// Defaulted here and not in the header, because destroying rows_ needs the full definition of
// ReceivedRows.
SaveTransfer::~SaveTransfer() = default;

std::string SaveTransfer::makeUserId() {
  static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string id;
  // letters holds 52 letters at 0 to 51; index 52 is the string's closing zero and must stay out
  // of the range.
  for (int i = 0; i < 16; ++i) id += letters[tessel::Random::range(0, 51)];
  return id;
}

// The reference is good until a later call replaces the requester, so fetch it anew for each
// request and do not store it.
MyHTTP& SaveTransfer::http() {
  const std::string domain = ApiHelper::serverDomain();
  // A server set after the first use is taken up once the requester is idle.
  if (!http_ || (!http_->is_setuzokuchu() && http_domain_ != domain)) {
    http_ = std::make_unique<MyHTTP>(domain);
    http_domain_ = domain;
  }
  return *http_;
}

bool SaveTransfer::busy(const char* operation) {
  // Tests http_ directly, since going through http() would create a requester just to ask whether
  // it is busy.
  if (!http_ || !http_->is_setuzokuchu()) return false;
  tessel::Log::logWarning(kSaveTransferLogClass, std::string(operation) + " @ Another transfer request is still out; not started.");
  return true;
}

int SaveTransfer::appId() const {
  Main* main = Main::getInstance();
  return main ? main->appID : 196;
}

std::string SaveTransfer::tableName() const { return "etc_data_" + store_.appPrefix(); }

// Send ---------------------------------------------------------------------------------

void SaveTransfer::sendSaveData(SendCallback callback) {
  if (busy("sendSaveData()")) return;
  // The previous key and id are wiped and flushed before the request, so a send that fails does
  // not leave old ones in the save.
  key_.clear();
  id_.clear();
  store_.data["savekey"] = "";
  store_.data["rand_id"] = "";
  store_.flush();
  auto uid = store_.data.find("qz_user_id");
  // The user id is made once and then reused from the store; a missing, null or empty entry counts
  // as none.
  if (uid == store_.data.end() || uid->second.isNullish() || uid->second.toString().empty()) {
    store_.data["qz_user_id"] = makeUserId();
    store_.flush();
  }
  const std::string userId = store_.data["qz_user_id"].toString();
  http()._request(kKeyRequestPath, {{"app_id", appId()}, {"qz_user_id", userId}},
                  [this, callback](const MyHTTP::Result& r) { get_savekey_response(r, callback); });
}

void SaveTransfer::get_savekey_response(const MyHTTP::Result& result, SendCallback callback) {
  const std::string key = field(result, "savekey"), id = field(result, "rand_id");
  // A reply marked ok but lacking the key or the id is a failure too, as the upload needs both.
  if (!isGood(result) || key.empty() || id.empty()) {
    answer(callback, 0, "", "");
    return;
  }
  key_ = key;
  id_ = id;
  store_.data["savekey"] = key_;
  store_.data["rand_id"] = id_;
  const bool flushed = store_.flush();
  // Runs after the flush, since a backup taken earlier would lack the new key. Its outcome is not
  // returned but read from the layer below.
  store_.backupEXE();
  // The upload is the backup file: it must hold what was just flushed, new key included.
  if (!flushed || store_.layer().isHalted() || store_.layer().backUpupdFlg() != 0) {
    tessel::Log::logWarning(kSaveTransferLogClass, "sendSaveData() @ The backup could not be brought up to date; nothing is sent.");
    answer(callback, 0, "", "");
    return;
  }
  sendSaveDataIN(std::move(callback));
}

void SaveTransfer::sendSaveDataIN(SendCallback callback) {
  auto bytes = readFile(store_.getbackupDB_PATH(), MAX_SAVE_BYTES);
  // An empty file is refused as well: it holds no save to send.
  if (!bytes || bytes->empty()) {
    tessel::Log::logWarning(kSaveTransferLogClass, "sendSaveData() @ The backup file does not read, or is too large to send.");
    answer(callback, 0, "", "");
    return;
  }
  const bool sent = http()._request(
      kUploadPath,
      {{"jsonStr", savetransfer::base64Encode(*bytes)}, {"savekey", key_}, {"rand_id", id_}, {"app_id", appId()}},
      [this, callback](const MyHTTP::Result& r) { save_json_response(r, callback); });
  // A request that did not start brings no response, so the caller is answered here.
  if (!sent) answer(callback, 0, "", "");
}

void SaveTransfer::save_json_response(const MyHTTP::Result& result, SendCallback callback) {
  if (!isGood(result)) {
    answer(callback, 0, "", "");
    return;
  }
  // The server echoes the key and id; those of the key request stand in when it does not.
  std::string key = field(result, "savekey"), id = field(result, "rand_id");
  if (key.empty()) key = key_;
  if (id.empty()) id = id_;
  answer(callback, 1, key, id);
}

// Cancel -------------------------------------------------------------------------------

void SaveTransfer::sendSaveCan(const std::string& key, const std::string& id, ResultCallback callback) {
  if (busy("sendSaveCan()")) return;
  http()._request(kCancelPath, {{"savekey", key}, {"rand_id", id}, {"app_id", appId()}},
                  [this, callback](const MyHTTP::Result& r) { save_can_response(r, callback); });
}

void SaveTransfer::save_can_response(const MyHTTP::Result& result, ResultCallback callback) {
  answer(callback, isGood(result) ? 1 : 0, "sendSaveCan()");
}

// Receive ------------------------------------------------------------------------------

void SaveTransfer::getSaveData(const std::string& key, const std::string& id, ResultCallback callback) {
  if (busy("getSaveData()")) return;
  http()._request(kDownloadPath, {{"savekey", key}, {"rand_id", id}, {"app_id", appId()}},
                  [this, callback](const MyHTTP::Result& r) { get_json_response(r, callback); });
}

void SaveTransfer::get_json_response(const MyHTTP::Result& result, ResultCallback callback) {
  // From here on the key and id are those of the reply, not the ones passed to getSaveData();
  // installReceived() later looks for this key in the rebuilt database.
  const std::string key = field(result, "savekey"), id = field(result, "rand_id");
  if (!isGood(result) || key.empty() || id.empty()) {
    answer(callback, 0, "getSaveData()");
    return;
  }
  key_ = key;
  id_ = id;
  store_.backupEXE();

  const std::string tmp = store_.layer().getTmpDB_PATH();
  // Common exit for the failures below. It captures locals by reference, so it must not be kept
  // beyond this call. The answer comes last, when the files and rows are cleared away, because the
  // handler may start another transfer.
  auto reject = [&](const std::string& why) {
    tessel::Log::logWarning(kSaveTransferLogClass, "getSaveData() @ The received save " + why + "; the save on this device stays.");
    savefiles::remove(tmp);
    savefiles::removeJournals(tmp);
    rows_.reset();
    answer(callback, 0, "getSaveData()");
  };

  // With MAX_SAVE_BYTES at 4194304 the bound below is 4194306 / 3 * 4 + 2 = 5592410 characters.
  // Longer text is refused before memory is spent on decoding it.
  const std::string encoded = field(result, "jsonStr");
  // Base64 takes four characters for three bytes.
  if (static_cast<long long>(encoded.size()) > (MAX_SAVE_BYTES + 2) / 3 * 4 + 2) return reject("is too large");
  auto bytes = savetransfer::base64Decode(encoded);
  if (!bytes) return reject("is not Base64 text");
  if (bytes->empty()) return reject("is empty");
  // The bound on the text is slightly loose: 5592408 characters can decode to 4194306 bytes, two
  // over the limit, so the exact size is tested again.
  if (static_cast<long long>(bytes->size()) > MAX_SAVE_BYTES) return reject("is too large");
  if (!writeFile(tmp, *bytes)) return reject("cannot be written to the temporary file");

  std::string reason;
  auto rows = savetransfer::readReceivedSave(tmp, tableName(), key_, reason);
  if (!rows) return reject(reason);
  // Compared after readReceivedSave() has used the file, so the bytes returned to the server are
  // the ones on disk that the rows were read from.
  auto readBack = readFile(tmp, MAX_SAVE_BYTES);
  if (!readBack || *readBack != *bytes) return reject("does not read back as written");

  // The rows wait here for the server's verdict; the user database has not been replaced yet.
  rows_ = std::make_unique<ReceivedRows>();
  rows_->rows = std::move(*rows);
  const bool sent = http()._request(
      kCheckPath,
      {{"jsonStr", savetransfer::base64Encode(*readBack)}, {"savekey", key_}, {"rand_id", id_}, {"app_id", appId()}},
      [this, callback](const MyHTTP::Result& r) { save_check_response(r, callback); });
  if (!sent) reject("could not be sent back for the check");
}

void SaveTransfer::save_check_response(const MyHTTP::Result& result, ResultCallback callback) {
  const std::string tmp = store_.layer().getTmpDB_PATH();
  // The order counts: nothing is installed without the server's ok, and installReceived()
  // dereferences rows_, so that is tested before the call.
  const bool installed = isGood(result) && rows_ && installReceived();
  rows_.reset();
  if (!installed) {
    savefiles::remove(tmp);
    savefiles::removeJournals(tmp);
    answer(callback, 0, "getSaveData()");
    return;
  }
  if (!savefiles::remove(tmp)) {
    // Left for the next receive to replace; the transfer itself is done.
    tessel::Log::logWarning(kSaveTransferLogClass, "getSaveData() @ The temporary file could not be deleted.");
  }
  savefiles::removeJournals(tmp);
  // The old map must not be written over the received save before the restart.
  store_.torikomiSaikidou = true;
  // The reply is ignored because the save is already in place; the caller is answered without
  // waiting for it. While this request is out, busy() turns a new transfer away.
  http()._request(kCompletionPath, {{"savekey", key_}, {"rand_id", id_}, {"app_id", appId()}},
                  [](const MyHTTP::Result&) {});
  answer(callback, 1, "getSaveData()");
}

// Builds a fresh database from the checked rows and renames it over the user
// database, with the store's connections closed meanwhile.
bool SaveTransfer::installReceived() {
  const std::string user = store_.getUserDB_PATH();
  // Placed beside the user database, so both are in the same directory when one is renamed over
  // the other.
  const std::string fresh = user + ".import";
  const std::string table = tableName();
  std::string reason;
  // Writing and the key lookup both come before the store is closed, so a failure here leaves its
  // connections as they were.
  if (!savetransfer::writeSaveDatabase(fresh, table, rows_->rows, reason) ||
      !savetransfer::holdsSaveKey(fresh, table, key_)) {
    tessel::Log::logWarning(kSaveTransferLogClass, "getSaveData() @ The received save could not be rebuilt: " + reason);
    savefiles::remove(fresh);
    return false;
  }
  // Taken now, because the file no longer exists under this name once it has replaced the user
  // database.
  const long long freshSize = savefiles::size(fresh);
  // From here on each way out must call _open() again, or the store would be left without its
  // connections.
  store_._close();
  // The player chose the received save over the progress on this device: the backup takes
  // it first, so that the backup never holds more than the save (which would read as
  // progress lost) and a failure leaves the old save in both files.
  const std::string backup = store_.getbackupDB_PATH();
  if (!savefiles::copyDatabaseFileOver(fresh, backup, reason, SaveCheck::copyHolding(SaveCheck::ofFile(fresh, table), table))) {
    tessel::Log::logWarning(kSaveTransferLogClass, "getSaveData() @ The received save could not be put in the backup: " + reason);
    // The user database is still untouched at this point, so reopening continues with the old
    // save.
    savefiles::remove(fresh);
    store_._open();
    return false;
  }
  if (!savetransfer::replaceFile(fresh, user, reason)) {
    tessel::Log::logWarning(kSaveTransferLogClass, "getSaveData() @ The received save could not be put in place: " + reason);
    savefiles::remove(fresh);
    std::string error;
    // Undoes the step before: the user file still holds the old save and the backup already the
    // received one, so the old save is copied back. The store reopens even if that fails.
    if (!savefiles::copyDatabaseFileOver(user, backup, error)) {
      tessel::Log::logError(kSaveTransferLogClass, "getSaveData() @ The backup could not take the old save back: " + error);
    }
    store_._open();
    return false;
  }
  // The cheap tests come first: the file exists, has the size noted above, and then is opened to
  // look up the key.
  if (!savefiles::exists(user) || savefiles::size(user) != freshSize || !savetransfer::holdsSaveKey(user, table, key_)) {
    // The backup holds the received save as written.
    tessel::Log::logError(kSaveTransferLogClass, "getSaveData() @ The received save is not as written; it is copied from the backup.");
    std::string error;
    // The repaired file has to show the key as well before the transfer counts as done.
    if (!savefiles::copyDatabaseFileOver(backup, user, error) || !savetransfer::holdsSaveKey(user, table, key_)) {
      tessel::Log::logError(kSaveTransferLogClass, "getSaveData() @ Copying the backup failed: " + error);
      store_._open();
      return false;
    }
  }
  store_._open();
  return true;
}
