/*
 * Runs the game's SQLite save through one shared layer with three connections: one that writes the
 * user database, one that reads it, and one on the master database. start() works out the paths
 * and checks the storage, _open() checks the save against its backup before use, and the table
 * layouts are then copied from the master. Statements pass through execute_in(), which leaves its
 * rows in result_ for fetchRow(). Successful writes raise backUpupdFlg_, which tells backupEXE()
 * that a new copy is due. Serious failures end in a panel that halts the layer or in recovery from
 * the backup.
 */
#include "system/OneSQL.h"

#include <cstdlib>
#include <utility>

#include "system/AppStorage.h"
#include "system/OneSQLFiles.h"
#include "system/SaveErrorMessages.h"
#include "tessel/core/Log.h"

namespace {

const char* const kOneSQLClass = "OneSQL";
constexpr int kBusyTimeoutMs = 2000;

// Owns the one layer. It is empty before the first getInstance() and again after shutdown().
std::unique_ptr<OneSQL>& theLayer() {
  static std::unique_ptr<OneSQL> layer;
  return layer;
}

void bindValue(sqlite3_stmt* stmt, int index, const platform::Value& v) {
  using T = platform::Value::Type;
  switch (v.type()) {
    case T::Undefined:
    case T::Null: sqlite3_bind_null(stmt, index); break;
    case T::Bool: sqlite3_bind_int(stmt, index, v.boolValue() ? 1 : 0); break;
    case T::Int: sqlite3_bind_int64(stmt, index, v.intValue()); break;
    case T::Number: sqlite3_bind_double(stmt, index, v.numberValue()); break;
    default: {
      std::string text = v.toString();
      // The text is a local, so SQLITE_TRANSIENT makes SQLite take its own copy before it goes out
      // of scope.
      sqlite3_bind_text(stmt, index, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
  }
}

platform::Value columnValue(sqlite3_stmt* stmt, int column) {
  switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER: return platform::Value(static_cast<long long>(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT: return platform::Value(sqlite3_column_double(stmt, column));
    case SQLITE_NULL: return platform::Value::null();
    default: {
      const char* text = static_cast<const char*>(sqlite3_column_blob(stmt, column));
      // Text and blobs are both read as raw bytes with their length, so embedded zero bytes
      // survive. SQLite gives a null pointer for an empty blob, hence the fallback to an empty
      // text of length 0.
      return platform::Value(std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(stmt, column))));
    }
  }
}

// The disk refused the write: the player is told about free space, not SQL.
bool isDiskWriteFailure(int code) {
  // Extended codes carry the primary code in their low byte: SQLITE_IOERR_WRITE is 778, and 778 &
  // 0xff is 10, which is SQLITE_IOERR.
  int primary = code & 0xff;
  return primary == SQLITE_FULL || primary == SQLITE_IOERR;
}

// The marker values of the builders become SQL expressions; all else is bound.
std::string placeholderFor(const std::string& value) {
  // Builders bind a value exactly when they get "?" back, so the placeholders and the parameters
  // stay in step. The first marker gives local date and time as text, the second the seconds since
  // 1970.
  if (value == OneSQL::getNow()) return "datetime('now', 'localtime')";
  if (value == OneSQL::getTime()) return "strftime('%s', 'now')";
  return "?";
}

}  // namespace

// The arguments count only when the layer is created; later calls ignore them. A layer whose start
// failed is returned too, halted, and the pointer is valid until shutdown().
OneSQL* OneSQL::getInstance(const std::string& appPrefix, const std::vector<std::string>& copyTables,
                            const std::string& sdPath) {
  auto& layer = theLayer();
  if (!layer) {
    layer.reset(new OneSQL(appPrefix, copyTables, sdPath));
    layer->start();
  }
  return layer.get();
}

void OneSQL::shutdown() { theLayer().reset(); }

OneSQL::OneSQL(std::string prefix, std::vector<std::string> copyTables, std::string sdPath)
    : prefix_(std::move(prefix)), copyTables_(std::move(copyTables)), sdPath_(std::move(sdPath)) {}

// A flush that is still open is undone, not committed. Kept statements are finalized before the
// connections close, because SQLite cannot fully release a connection that still has live
// statements.
OneSQL::~OneSQL() {
  if (flushFlg_) rollback();
  finalizeKeptStatements();
  read_.close();
  write_.close();
  master_.close();
}

void OneSQL::start() {
  const std::string folder = AppStorage::folder();
  // With the prefix "abc" the save is abcDB.db, its temporary file abcDB.dbtmp, its backup
  // abcDB_BACKUP.db and the master abcDB_Master.db.
  userPath_ = AppStorage::join(folder, prefix_ + "DB.db");
  tmpPath_ = userPath_ + "tmp";
  backupPath_ = AppStorage::join(folder, prefix_ + "DB_BACKUP.db");
  masterPath_ = AppStorage::join(AppStorage::installFolder(), prefix_ + "DB_Master.db");

  // The prefix names a table in SQL text, so it must be a plain word.
  if (!isIdentifier("etc_data_" + prefix_)) {
    // Because the name is tested with etc_data_ in front, an empty prefix or one that begins with
    // a digit does not end here; one with a space or a hyphen does.
    tessel::Log::logError(kOneSQLClass, "getInstance() @ Unusable app prefix: " + prefix_);
    disp_err_pop(saveerror::sqlError(SQLITE_MISUSE, "invalid app prefix", prefix_));
    return;
  }
  // External cards hold the save only on Android; this build keeps it in the storage folder.
  if (!sdPath_.empty()) tessel::Log::logInfo(kOneSQLClass, "getInstance() @ Card folder ignored on this system: " + sdPath_);
  if (!AppStorage::ensureFolder(folder)) {
    tessel::Log::logError(kOneSQLClass, "getInstance() @ Cannot create the storage folder " + folder);
  }

  // Read before _open(), which may itself create the backup. The value 1 asks openUserForWriting()
  // for a first copy.
  firstFLg_ = savefiles::exists(backupPath_) ? 0 : 1;

  long long freeBytes = AppStorage::freeSpace(folder);
  // An unknown amount of free space does not stop the start; only a known shortage does, before
  // any database is opened.
  if (freeBytes < 0) {
    tessel::Log::logWarning(kOneSQLClass, "getInstance() @ Free space of " + folder + " is unknown.");
  } else if (freeBytes < MIN_FREE_BYTES) {
    disp_err_pop(saveerror::freeSpaceShort(freeBytes));
    return;
  }

  if (AppStorage::masterCreatedWhenMissing()) {
    AppStorage::ensureFolder(AppStorage::installFolder());
  } else if (!savefiles::exists(masterPath_)) {
    // The master is opened read-only in this case, so SQLite would not create it.
    disp_err_pop(saveerror::masterMissing());
    return;
  }

  _open();
  if (isHalted()) return;
  copyTablesFromMaster();
}

// Copies the layout of the listed tables and of their indexes into the user database, but no rows.
// It runs at each start, so what exists already has to be left alone. A bad name skips that table,
// while a failed statement ends the whole copy.
void OneSQL::copyTablesFromMaster() {
  for (const std::string& table : copyTables_) {
    if (!isIdentifier(table)) {
      tessel::Log::logError(kOneSQLClass, "copyTables() @ Not a table name: " + table);
      continue;
    }
    if (!execute_in(master_, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {table})) return;
    // A copy, because the execute_in() below clears result_.
    std::vector<Row> tables = result_;
    for (const Row& row : tables) {
      std::string sql = row.at("sql").toString();
      auto at = sql.find("CREATE TABLE");
      // 12 is the length of "CREATE TABLE". "CREATE TABLE item (id)" becomes "CREATE TABLE IF NOT
      // EXISTS item (id)", so a table that the player already has keeps its rows.
      if (at != std::string::npos) sql.replace(at, 12, "CREATE TABLE IF NOT EXISTS");
      if (!execute_in(write_, sql, {})) return;
    }
    SqlConnection& m = master_;
    sqlite3_stmt* stmt = nullptr;
    // A failure while reading the index schema leaves the indexes out.
    if (sqlite3_prepare_v2(m.handle(), "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL",
                           -1, &stmt, nullptr) != SQLITE_OK) {
      sqlite3_finalize(stmt);
      continue;
    }
    sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    std::vector<std::string> indexes;
    // Indexes that SQLite makes by itself for UNIQUE or PRIMARY KEY have no sql text. The query
    // leaves them out, so the column read here is not null.
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      indexes.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    }
    sqlite3_finalize(stmt);
    for (std::string sql : indexes) {
      auto at = sql.find("CREATE INDEX");
      if (at != std::string::npos) sql.replace(at, 12, "CREATE INDEX IF NOT EXISTS");
      if (!execute_in(write_, sql, {})) return;
    }
  }
}

// Connections ---------------------------------------------------------------------

OneSQL::SaveFault OneSQL::faultOf(const SaveCheck& check) {
  switch (check.fault) {
    case SaveCheck::Fault::None: return SaveFault::None;
    case SaveCheck::Fault::Unreadable: return SaveFault::Unreadable;
    case SaveCheck::Fault::WrongColumns: return SaveFault::WrongColumns;
    case SaveCheck::Fault::RefusesWrites: return SaveFault::RefusesWrites;
    // Damage is told to the player as Broken, the result after the switch.
    case SaveCheck::Fault::Damaged: break;
  }
  return SaveFault::Broken;
}

// Records why the save is refused, for the panels and the recovery, and closes the write
// connection so that the file can be replaced. It returns false so that callers can return its
// result directly.
bool OneSQL::refuseUser(SaveFault kind, const std::string& detail) {
  userFault_ = {kind, detail};
  write_.noteError(kind == SaveFault::Unreadable || kind == SaveFault::Unwritable ? SQLITE_READONLY : SQLITE_CORRUPT,
                   detail);
  finalizeKeptStatements();
  write_.close();
  return false;
}

// The save is trusted only once it has been checked, before anything is read from it.
bool OneSQL::openUserForWriting() {
  userFault_ = {};
  // An intact save that the game may not read or write stays as it is, and so does the
  // backup: the player is told what and why.
  std::string where = savefiles::whyNotReadable(userPath_);
  if (!where.empty()) {
    tessel::Log::logError(kOneSQLClass, "_open() @ The save cannot be read: " + where);
    return refuseUser(SaveFault::Unreadable, where);
  }
  where = savefiles::whyNotWritable(userPath_);
  if (!where.empty()) {
    tessel::Log::logError(kOneSQLClass, "_open() @ The save cannot be written: " + where);
    return refuseUser(SaveFault::Unwritable, where);
  }
  // Made afresh, a missing save would be copied over the backup at the next scene change.
  const SaveCheck backup = SaveCheck::ofFile(backupPath_, table());
  // This test has to come before write_.open(), whose CREATE flag would make an empty file and
  // hide that the save was missing. When there is neither a save nor a backup it is a first start,
  // and the code goes on to create one.
  if (savefiles::size(userPath_) == 0) {
    if (backup.holdsSave()) {
      tessel::Log::logWarning(kOneSQLClass, "_open() @ The user database is missing or empty while the backup holds a save.");
      return refuseUser(SaveFault::Emptied, "the user database is missing or empty");
    }
    if (savefiles::size(backupPath_) > 0 && !backup.passes()) {
      tessel::Log::logWarning(kOneSQLClass, "_open() @ The user database is missing and the backup is broken: " + backup.detail);
      return refuseUser(SaveFault::Missing, "the user database is missing and the backup is broken: " + backup.detail);
    }
  }
  bool ok = write_.open(userPath_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
  if (ok) {
    sqlite3_busy_timeout(write_.handle(), kBusyTimeoutMs);
    // A rollback journal keeps the file whole on its own (it is copied and sent as one
    // file); FULL syncs each commit so a crash leaves the last commit or the one before.
    // The first read also plays back a journal a crash left behind.
    ok = write_.exec("PRAGMA journal_mode=DELETE") && write_.exec("PRAGMA synchronous=FULL");
  }
  if (!ok) {
    tessel::Log::logWarning(kOneSQLClass, "_open() @ User database does not open for writing: " + write_.lastError());
    return refuseUser(SaveFault::Broken, write_.lastError());
  }
  // Opening proves little about the contents, so the tables are checked on the open connection
  // before the save is compared with the backup.
  const SaveCheck found = SaveCheck::of(write_, table(), true);
  if (!found.passes()) {
    tessel::Log::logWarning(kOneSQLClass, "_open() @ The user database does not pass the check: " + found.detail);
    return refuseUser(faultOf(found), found.detail);
  }
  const std::string loss = found.lossAgainst(backup);
  if (!loss.empty()) {
    tessel::Log::logWarning(kOneSQLClass, "_open() @ The user database cannot be trusted: " + loss);
    // Emptied, its table dropped, its progress deleted, another database in its place:
    // nothing in it is newer than the backup.
    const bool holdsNothing = found.rows == 0 || found.progress.empty();
    // The kind decides what recovery may do: Emptied lets the backup replace the save at start
    // without asking, while LessThanBackup does so only if the save is not newer than the backup.
    return refuseUser(holdsNothing ? SaveFault::Emptied : SaveFault::LessThanBackup, loss);
  }
  if (firstFLg_ && !firstBackupMade_) {
    // Set before the attempt, so a failure is not repeated at each reopening; the raised flag
    // leaves the next try to backupEXE().
    firstBackupMade_ = true;
    std::string error;
    if (!savefiles::copyDatabaseOver(write_, backupPath_, error, SaveCheck::copyHolding(found, table()))) {
      tessel::Log::logWarning(kOneSQLClass, "onDatabaseOpen() @ First backup failed: " + error);
      backUpupdFlg_ = 1;
    }
  }
  return true;
}

// SQLite reads nothing from the file when it opens it, so the count query is there to bring a bad
// file to light now. The read-only open creates nothing, which is why _open() opens for writing
// first.
bool OneSQL::openUserForReading() {
  std::string count;
  bool ok = read_.open(userPath_, SQLITE_OPEN_READONLY) && read_.queryText("SELECT count(*) FROM sqlite_master", count);
  if (!ok) {
    tessel::Log::logWarning(kOneSQLClass, "_open() @ User database does not open for reading: " + read_.lastError());
    read_.close();
    return false;
  }
  sqlite3_busy_timeout(read_.handle(), kBusyTimeoutMs);
  return true;
}

bool OneSQL::openMaster() {
  // A master that may be created has to be opened for writing; a supplied one is never changed.
  int flags = AppStorage::masterCreatedWhenMissing() ? (SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) : SQLITE_OPEN_READONLY;
  std::string count;
  bool ok = master_.open(masterPath_, flags) && master_.queryText("SELECT count(*) FROM sqlite_master", count);
  if (!ok) {
    tessel::Log::logWarning(kOneSQLClass, "_open() @ Master database does not open: " + master_.lastError());
    master_.close();
    return false;
  }
  return true;
}

void OneSQL::_open() {
  if (isHalted()) return;
  // Connections that are already open are skipped, so _open() can be called again after _close()
  // or a restore. The last failure wins: if both the save and the master fail, the code is
  // ERR_MASTER and the master's panel is shown.
  if (!write_.isOpen() && !openUserForWriting()) openErrFlg_ = ERR_WRITE;
  if (!read_.isOpen() && !openUserForReading()) openErrFlg_ = ERR_READ;
  if (!master_.isOpen() && !openMaster()) openErrFlg_ = ERR_MASTER;
  if (openErrFlg_ == ERR_NONE) return;

  const int code = openErrFlg_;
  if (code == ERR_MASTER) {
    disp_err_pop(saveerror::masterUnreadable(code));
    return;
  }
  // A save that may not be read or written can be intact, so these two cases do not lead to
  // recovery.
  if (userFault_.kind == SaveFault::Unreadable) {
    disp_err_pop(saveerror::saveNotReadable(userFault_.detail));
    return;
  }
  if (userFault_.kind == SaveFault::Unwritable) {
    disp_err_pop(saveerror::saveUnwritable(userFault_.detail, false));
    return;
  }
  recoverFromBackup(code, true);
}

// Chooses between a silent restore, the panel that offers the backup, and the message that nothing
// can be recovered. The code is the open error shown on the panel.
void OneSQL::recoverFromBackup(int code, bool atStart) {
  const SaveCheck backup = SaveCheck::ofFile(backupPath_, table());
  if (!backup.holdsSave()) {
    tellNothingToRecover(code, backup);
    return;
  }
  // Once a run: a save that holds nothing newer than the backup is replaced without a
  // word. While the game runs the map holds what the file lacks, so the player chooses.
  if (atStart && !autoRekabari_) {
    autoRekabari_ = 1;
    auto userTime = savefiles::modifiedAt(userPath_);
    auto backupTime = savefiles::modifiedAt(backupPath_);
    const bool holdsNothing = savefiles::size(userPath_) == 0 || userFault_.kind == SaveFault::Emptied;
    // A save last changed at 10:00 with a backup from 10:05 is replaced; one changed at 10:10 goes
    // to the panel. If either time is unknown the player is asked too, unless the save holds
    // nothing.
    if (holdsNothing || (userTime && backupTime && *userTime <= *backupTime)) {
      // Cleared first, because _open() returns at once while an error stands. That second _open()
      // cannot loop: autoRekabari_ is now set, so another failure ends at the panel.
      openErrFlg_ = ERR_NONE;
      closeUserConnections();
      std::string error;
      if (!restoreBackup(error)) {
        tessel::Log::logError(kOneSQLClass, "_open() @ Restoring the backup failed: " + error);
        showSavePanel(code);
        return;
      }
      tessel::Log::logWarning(kOneSQLClass, "_open() @ The user database was replaced by its backup: " + userFault_.detail);
      _open();
      return;
    }
  }
  showSavePanel(code);
}

void OneSQL::showSavePanel(int code) {
  disp_err_pop(saveerror::saveUnreadable(code, fileDateToString(backupPath_), userFaultCause()),
               saveerror::saveUnreadableButton(), [this] { _backup(); });
}

// Reached when the backup offers no usable save. Starting anew is offered only when the save is
// known to be at fault and the backup could at least be read.
void OneSQL::tellNothingToRecover(int code, const SaveCheck& backup) {
  if (backup.fault == SaveCheck::Fault::Unreadable) {
    // An intact backup may be there: nothing is set aside.
    disp_err_pop(saveerror::saveNotReadable(backup.detail));
    return;
  }
  if (userFault_.kind == SaveFault::None) {
    // Not known to be broken (it only did not open): the steps of the save panel may mend it.
    showSavePanel(code);
    return;
  }
  tessel::Log::logError(kOneSQLClass, "_open() @ Neither the save nor its backup can be used: " + userFault_.detail +
                                    (backup.detail.empty() ? "" : "; backup: " + backup.detail));
  const std::string backupState =
      savefiles::size(backupPath_) == 0 || backup.passes() ? saveerror::backupMissing() : saveerror::backupBroken(backupPath_);
  disp_err_pop(saveerror::nothingToRecover(userFaultCause(), backupState), saveerror::nothingToRecoverButton(),
               [this] { _startAnew(); });
}

std::string OneSQL::userFaultCause() const {
  switch (userFault_.kind) {
    case SaveFault::Broken: return saveerror::causeBroken(userPath_);
    case SaveFault::WrongColumns: return saveerror::causeWrongColumns(userPath_);
    case SaveFault::RefusesWrites: return saveerror::causeRefusesWrites(userPath_);
    case SaveFault::Emptied:
    case SaveFault::Missing: return saveerror::causeEmptied(userPath_);
    case SaveFault::LessThanBackup: return saveerror::causeLessThanBackup(userPath_);
    default: break;
  }
  // Reached when no particular fault was recorded. The error of the read connection comes first,
  // and that of the write connection serves if there is none.
  const std::string why = !read_.lastError().empty() ? read_.lastError() : write_.lastError();
  return saveerror::causeDoesNotOpen(userPath_, why);
}

// The backup is checked again here because time may pass between the panel and the press of its
// button. Both callers close the user connections first, as the file under them is replaced.
bool OneSQL::restoreBackup(std::string& error) {
  const SaveCheck backup = SaveCheck::ofFile(backupPath_, table());
  if (!backup.holdsSave()) {
    error = "the backup holds no save that passes the check" + (backup.detail.empty() ? "" : ": " + backup.detail);
    return false;
  }
  return savefiles::copyDatabaseFileOver(backupPath_, userPath_, error, SaveCheck::copyHolding(backup, table()));
}

// Has to run before a user connection closes. Statements still in use elsewhere are finalized but
// stay listed, so the next close finds them again; entries whose owner has let go are dropped.
void OneSQL::finalizeKeptStatements() {
  for (auto it = kept_.begin(); it != kept_.end();) {
    if (auto statement = it->lock()) {
      statement->finalize();
      ++it;
    } else {
      it = kept_.erase(it);
    }
  }
}

void OneSQL::closeUserConnections() {
  finalizeKeptStatements();
  read_.close();
  write_.close();
}

void OneSQL::_close() {
  if (isHalted()) return;
  closeUserConnections();
  master_.close();
}

// The caller owns the statement. The list holds a weak reference, enough to finalize it before a
// close without keeping it alive.
std::shared_ptr<SqlStatement> OneSQL::keepStatement(const std::string& sql) {
  auto statement = std::make_shared<SqlStatement>(sql);
  kept_.push_back(statement);
  return statement;
}

// Backup and recovery --------------------------------------------------------------

void OneSQL::backupEXE() {
  // No copy is made when nothing was written since the last one, nor during a flush, whose
  // transaction is not committed yet.
  if (isHalted() || !backUpupdFlg_ || flushFlg_) return;
  const bool wasOpen = write_.isOpen();
  // Between _close() and the next _open() the connection is opened just for the copy, with all the
  // checks of a normal opening, and closed again below.
  if (!wasOpen && !openUserForWriting()) {
    tessel::Log::logWarning(kOneSQLClass, "backupEXE() @ User database not open; the copy waits for the next call.");
    return;
  }
  std::string error;
  bool ok = false;
  // The backup is what a damaged save is recovered from: it never takes in damage or a loss.
  const SaveCheck source = SaveCheck::of(write_, table(), false);
  if (!source.passes()) {
    error = "the user database does not pass the check: " + source.detail;
  } else {
    // A save can pass the check and still hold less than the backup. The copy is made only when no
    // loss is found.
    error = source.lossAgainst(SaveCheck::ofFile(backupPath_, table()));
    if (error.empty()) {
      ok = savefiles::copyDatabaseOver(write_, backupPath_, error, SaveCheck::copyHolding(source, table()));
    }
  }
  if (!wasOpen) {
    finalizeKeptStatements();
    write_.close();
  }
  if (ok) {
    // Cleared only after a successful copy, so a failed one is tried again at the next call.
    backUpupdFlg_ = 0;
  } else {
    tessel::Log::logWarning(kOneSQLClass, "backupEXE() @ The backup keeps what it holds, tried again next time: " + error);
  }
}

void OneSQL::_backup() {
  // The flag is shared with _startAnew(), so once one of the two has begun, a second press does
  // nothing.
  if (backFlg_) return;
  backFlg_ = 1;
  closeUserConnections();
  std::string error;
  if (restoreBackup(error)) {
    // The save has just been made from the backup, so there is nothing new to copy back.
    backUpupdFlg_ = 0;
    disp_err_pop(saveerror::recoverySucceeded());
  } else {
    tessel::Log::logError(kOneSQLClass, "_backup() @ " + error);
    disp_err_pop(saveerror::recoveryFailed());
  }
}

void OneSQL::_startAnew() {
  if (backFlg_) return;
  backFlg_ = 1;
  closeUserConnections();
  std::string error;
  bool ok = true;
  // The save is moved first, and if that fails the backup is not touched. Both files are renamed,
  // not deleted: abcDB.db becomes abcDB.db.damaged.
  for (const std::string& path : {userPath_, backupPath_}) {
    if (ok && savefiles::exists(path)) {
      ok = savefiles::renameOver(path, path + ".damaged", error);
      // A journal left behind would be played into the new save.
      if (ok) savefiles::removeJournals(path);
    }
  }
  if (ok) {
    tessel::Log::logWarning(kOneSQLClass, "_startAnew() @ The save and its backup were set aside; the next start makes a new save.");
    disp_err_pop(saveerror::startedAnew());
  } else {
    tessel::Log::logError(kOneSQLClass, "_startAnew() @ " + error);
    disp_err_pop(saveerror::startAnewFailed(error));
  }
}

// The panel --------------------------------------------------------------------------

void OneSQL::disp_err_pop(const std::string& message, const std::string& buttonLabel, SaveErrorPanel::Handler handler) {
  // This halts the layer: from now on the statements and builders return without touching the
  // database.
  openErrFlg_ = ERR_PANEL;
  flushPanelUp_ = false;  // this panel stays until the next start
  panel_.show(message, buttonLabel, std::move(handler));
}

// The panel of a failed flush does not halt the layer: the flush is tried again, and
// the first one that goes through takes the panel away (OneSQLFlush.cpp).
void OneSQL::showFlushFailure(int code, const std::string& message) {
  // A save that refuses writes of itself never saves again: the player is offered the backup.
  if (saveRefusesWrites(code)) {
    recoverFromBackup(ERR_WRITE, false);
    return;
  }
  // A flush that keeps failing comes here each time; the panel already on screen stays as it is.
  if (flushPanelUp_ || panel_.isShown()) return;
  flushPanelUp_ = true;
  panel_.show(failureText(code, message, std::string(sqlite3_errstr(code)) + " [flush]", true));
}

bool OneSQL::saveRefusesWrites(int code) {
  // A closed connection, a full disk or a file without write permission explains the failure
  // without blaming the save, so the costly check of the contents runs only after these are ruled
  // out.
  if (!write_.isOpen() || isDiskWriteFailure(code) || !savefiles::whyNotWritable(userPath_).empty()) return false;
  const SaveCheck now = SaveCheck::of(write_, table(), true);
  if (now.passes()) return false;
  tessel::Log::logError(kOneSQLClass, "execute_in() @ The user database refuses the write and fails the check: " + now.detail);
  // Recorded for recoverFromBackup(), which takes the cause shown to the player from it.
  userFault_ = {faultOf(now), now.detail};
  return true;
}

// What the player is told of a failed write: a folder or file that cannot be written,
// a full disk, or else the SQL error itself.
std::string OneSQL::failureText(int code, const std::string& message, const std::string& detail, bool goesOnByItself) {
  const std::string unwritable = savefiles::whyNotWritable(userPath_);
  if (!unwritable.empty()) return saveerror::saveUnwritable(unwritable, goesOnByItself);
  if (isDiskWriteFailure(code)) return saveerror::writeFailed(getSpaceSIze());
  return saveerror::sqlError(code, message, detail);
}

// Statements -------------------------------------------------------------------------

bool OneSQL::execute_in(SqlConnection& conn, const std::string& sql, const Params& params) {
  if (isHalted()) return false;
  lastSQL_ = sql;
  // The result is shared by all three connections, so rows must be fetched before the next
  // statement runs, whichever database it is for.
  result_.clear();
  fetchPos_ = 0;
  if (!conn.isOpen()) {
    conn.noteError(SQLITE_MISUSE, "connection not open");
    showStatementFailure(conn, sql);
    return false;
  }
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &stmt, nullptr);
  // An empty text or a lone comment prepares without error but gives no statement; that counts as
  // success with no rows. Of several statements in one text only the first is run.
  if (rc == SQLITE_OK && stmt) {
    for (size_t i = 0; i < params.size(); ++i) bindValue(stmt, static_cast<int>(i) + 1, params[i]);
    const int columns = sqlite3_column_count(stmt);
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
      Row row;
      // Values are filed under the column name, so two columns of the same name leave only the
      // later one; such queries need aliases.
      for (int c = 0; c < columns; ++c) row[sqlite3_column_name(stmt, c)] = columnValue(stmt, c);
      result_.push_back(std::move(row));
    }
  }
  bool ok = rc == SQLITE_DONE || (rc == SQLITE_OK && !stmt);
  // Read before sqlite3_finalize(), since later calls on the connection may replace its error code
  // and message.
  if (!ok) conn.noteError(sqlite3_extended_errcode(conn.handle()), sqlite3_errmsg(conn.handle()));
  sqlite3_finalize(stmt);
  if (!ok) {
    // Rows read before the failure are dropped, so a caller sees either the full result or none.
    result_.clear();
    showStatementFailure(conn, sql);
  }
  return ok;
}

void OneSQL::showStatementFailure(SqlConnection& conn, const std::string& sql) {
  const int code = conn.lastCode();
  tessel::Log::logError(kOneSQLClass, "execute_in() @ " + std::to_string(code) + " " + conn.lastError() + " [" + sql + "]");
  // Only a failure on the write connection can mean that the save refuses writes; the others go
  // straight to the panel.
  if (&conn == &write_ && saveRefusesWrites(code)) {
    recoverFromBackup(ERR_WRITE, false);
    return;
  }
  disp_err_pop(failureText(code, conn.lastError(), std::string(sqlite3_errstr(code)) + " [" + sql + "]", false));
}

void OneSQL::rollback() {
  // SQLite ends the transaction by itself after some errors, such as a full disk. Autocommit is
  // then on again, and a further ROLLBACK would fail.
  if (write_.isOpen() && !sqlite3_get_autocommit(write_.handle()) && !write_.exec("ROLLBACK")) {
    tessel::Log::logError(kOneSQLClass, "rollback() @ " + write_.lastError());
  }
}

void OneSQL::selectActionMaster(const std::string& sql, const Params& params) { execute_in(master_, sql, params); }
void OneSQL::selectAction(const std::string& sql, const Params& params) { execute_in(read_, sql, params); }

void OneSQL::execute(const std::string& sql, const Params& params) {
  if (isHalted()) return;
  const sqlite3_int64 before = write_.isOpen() ? sqlite3_total_changes64(write_.handle()) : 0;
  // The counter grows by the rows inserted, updated or deleted, so a statement that changes no row
  // does not ask for a new backup.
  if (execute_in(write_, sql, params) && sqlite3_total_changes64(write_.handle()) != before) backUpupdFlg_ = 1;
}

int OneSQL::getResultLength() const { return isHalted() ? 0 : static_cast<int>(result_.size()); }

// Hands out the rows in order, one per call, and nothing after the last; the next statement starts
// again from its own first row.
std::optional<OneSQL::Row> OneSQL::fetchRow() {
  if (isHalted() || fetchPos_ >= result_.size()) return std::nullopt;
  return result_[fetchPos_++];
}

// Table and column names cannot be bound as parameters and go into the SQL text, so they must pass
// here first. "item_2" passes; "2item", "a-b" and an empty name do not.
bool OneSQL::isIdentifier(const std::string& name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!letter && !(i > 0 && c >= '0' && c <= '9')) return false;
  }
  return true;
}

// Each builder runs in a transaction of its own unless a flush holds one open.
bool OneSQL::runWrite(const std::string& sql, const Params& params) {
  if (isHalted()) return false;
  const bool own = !flushFlg_;
  // IMMEDIATE takes the write lock at once, so a conflict with another connection shows here,
  // after a wait of up to kBusyTimeoutMs, and not halfway through the write.
  if (own && !write_.exec("BEGIN IMMEDIATE")) {
    showStatementFailure(write_, "BEGIN IMMEDIATE");
    return false;
  }
  bool ok = execute_in(write_, sql, params);
  if (own && ok && !write_.exec("COMMIT")) {
    ok = false;
    showStatementFailure(write_, "COMMIT");
  }
  // During a flush the transaction is left open even on failure, because it belongs to the flush
  // and holds earlier writes.
  if (own && !ok) rollback();
  if (ok) backUpupdFlg_ = 1;
  return ok;
}

// The where text is inserted as it stands, so values belong in whereParams behind "?". An empty
// condition is a syntax error and deletes nothing.
void OneSQL::deleteAction(const std::string& table, const std::string& where, const Params& whereParams) {
  if (isHalted()) return;
  if (!isIdentifier(table)) {
    tessel::Log::logError(kOneSQLClass, "deleteAction() @ Not a table name: " + table);
    return;
  }
  runWrite("DELETE FROM " + table + " where " + where, whereParams);
}

void OneSQL::updateAction(const std::string& table, const Values& values, const std::string& where,
                          const Params& whereParams) {
  if (isHalted()) return;
  if (!isIdentifier(table)) {
    tessel::Log::logError(kOneSQLClass, "updateAction() @ Not a table name: " + table);
    return;
  }
  std::string sets;
  Params params;
  for (const auto& [column, value] : values) {
    if (!isIdentifier(column)) {
      tessel::Log::logError(kOneSQLClass, "updateAction() @ Not a column name: " + column);
      // One bad column name drops the whole update, so a row is never changed in part.
      return;
    }
    if (!sets.empty()) sets += ",";
    std::string placeholder = placeholderFor(value);
    sets += " " + column + " = " + placeholder;
    if (placeholder == "?") params.emplace_back(value);
  }
  // Parameters are bound by position, so those of the SET part must come before those of WHERE.
  // Setting a to "5" and b to the getNow() marker where "id = ?" gives " a = ?, b =
  // datetime('now', 'localtime')" and the parameters "5", then the id.
  params.insert(params.end(), whereParams.begin(), whereParams.end());
  runWrite("UPDATE " + table + " SET " + sets + " WHERE " + where, params);
}

void OneSQL::insertAction(const std::string& table, const Values& values) {
  if (isHalted()) return;
  if (!isIdentifier(table)) {
    tessel::Log::logError(kOneSQLClass, "insertAction() @ Not a table name: " + table);
    return;
  }
  std::string columns, placeholders;
  Params params;
  for (const auto& [column, value] : values) {
    if (!isIdentifier(column)) {
      tessel::Log::logError(kOneSQLClass, "insertAction() @ Not a column name: " + column);
      return;
    }
    // Both lists grow together, so the column and the placeholder at the same place belong to each
    // other.
    if (!columns.empty()) {
      columns += ",";
      placeholders += ",";
    }
    columns += column;
    std::string placeholder = placeholderFor(value);
    placeholders += placeholder;
    // A marker has already put its expression into the text; binding it as well would shift the
    // later parameters by one.
    if (placeholder == "?") params.emplace_back(value);
  }
  runWrite("INSERT INTO " + table + "  ( " + columns + ")  VALUES ( " + placeholders + ")  ", params);
}

// Files --------------------------------------------------------------------------------

long long OneSQL::getDBSize() const { return savefiles::size(userPath_); }

long long OneSQL::getSpaceSIze() const {
  // Free space is asked of the folder, not of the file, which may not exist yet: "/data/abcDB.db"
  // gives "/data", and a bare file name gives the current folder.
  auto slash = userPath_.find_last_of('/');
  return AppStorage::freeSpace(slash == std::string::npos ? "." : userPath_.substr(0, slash));
}

std::string OneSQL::fileDateToString(const std::string& path) { return savefiles::fileDateToString(path); }
