// The database layer under the save store: where the user database, its transfer
// twin, its backup and the master live; the start-up checks; the three connections;
// the one automatic recovery from the backup; the backup copy; the statement runner
// and builders; the flush of the save map; and the error panel that halts it all.
//
// One layer per process; its prefix names the files (pipoDB.db, pipoDB_BACKUP.db …).
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "system/BaseSharedObject.h"
#include "system/OneSQLConnection.h"
#include "system/OneSQLFiles.h"
#include "system/SaveCheck.h"
#include "system/SaveErrorPanel.h"

class OneSQL {
 public:
  using Data = BaseSharedObject::Data;
  using Params = BaseSharedObject::Params;
  using Row = BaseSharedObject::Row;
  using Values = BaseSharedObject::Values;

  // openErrFlg: any value but ERR_NONE halts the layer.
  static constexpr int ERR_NONE = 0;
  static constexpr int ERR_READ = 1;
  static constexpr int ERR_WRITE = 2;
  static constexpr int ERR_MASTER = 3;
  static constexpr int ERR_PANEL = 4;
  static constexpr long long MIN_FREE_BYTES = 50000000;

  // Created by the first call; later calls return it whatever they pass.
  static OneSQL* getInstance(const std::string& appPrefix, const std::vector<std::string>& copyTables = {},
                             const std::string& sdPath = "");
  // Closes the connections and forgets the layer (end of the program, tests).
  static void shutdown();
  ~OneSQL();

  void _open();
  void _close();
  // Brings the backup up to date when anything was written since the last copy, and
  // only with a save that passes the check and holds no less progress than the backup.
  void backupEXE();

  void selectActionMaster(const std::string& sql, const Params& params = {});
  void selectAction(const std::string& sql, const Params& params = {});
  void execute(const std::string& sql, const Params& params = {});
  int getResultLength() const;
  std::optional<Row> fetchRow();

  // Builders; table and column names must be plain identifiers.
  void deleteAction(const std::string& table, const std::string& where, const Params& whereParams = {});
  void updateAction(const std::string& table, const Values& values, const std::string& where,
                    const Params& whereParams = {});
  void insertAction(const std::string& table, const Values& values);
  static std::string getNow() { return "#datetime('now', 'localtime')#"; }
  static std::string getTime() { return "#strftime('%s', 'now')#"; }
  static bool isIdentifier(const std::string& name);

  // A statement on the write connection that is finalised whenever the connection
  // closes and prepared again on its next use.
  std::shared_ptr<SqlStatement> keepStatement(const std::string& sql);
  // Writes what changed in map since snapshot in one transaction (see OneSQLFlush.cpp).
  // False when halted, when the write connection is closed, when a statement failed
  // (all rolled back, snapshot untouched) or when a value was refused.
  bool flush(Data& map, Data& snapshot, SqlStatement& insert, SqlStatement& update, SqlStatement& remove);
  void setTraceFlush(bool on) { traceFlush_ = on; }

  void disp_err_pop(const std::string& message, const std::string& buttonLabel = "",
                    SaveErrorPanel::Handler handler = {});
  SaveErrorPanel& panel() { return panel_; }
  // The panel's recovery button: puts the backup in place of the user database.
  void _backup();
  // The button offered when neither file holds a save to go on with: both are set aside
  // (renamed with ".damaged" at the end) so that the next start begins a new save.
  void _startAnew();

  long long getDBSize() const;
  long long getSpaceSIze() const;
  const std::string& getUserDB_PATH() const { return userPath_; }
  const std::string& getTmpDB_PATH() const { return tmpPath_; }
  const std::string& getbackupDB_PATH() const { return backupPath_; }
  const std::string& getMsterDB_PATH() const { return masterPath_; }
  static std::string fileDateToString(const std::string& path);

  // The last flush failed on a statement (not refused): it is to be tried again, and
  // the panel tells the player until a flush goes through.
  bool isFlushFailing() const { return flushFailing_; }

  int openErrFlg() const { return openErrFlg_; }
  bool isHalted() const { return openErrFlg_ != ERR_NONE; }
  int backUpupdFlg() const { return backUpupdFlg_; }
  int firstFLg() const { return firstFLg_; }
  int autoRekabari() const { return autoRekabari_; }
  bool isWriteOpen() const { return write_.isOpen(); }
  const std::string& lastSQL() const { return lastSQL_; }
  const std::string& prefix() const { return prefix_; }

 private:
  // What was found wrong with the user database when it was last opened.
  enum class SaveFault {
    None,            // nothing known: it did not open
    Unreadable,      // intact, but the game may not read it (rights)
    Unwritable,      // intact, but the game may not write it (rights)
    Broken,          // SQLite finds it broken, or it is no database
    WrongColumns,    // its save table is not the one the store writes
    RefusesWrites,   // the file itself takes no writes (a read-only header)
    Emptied,         // it holds nothing, or no progress, beside a backup that does
    LessThanBackup,  // it holds less progress than the backup
    Missing,         // it is gone and the backup is broken
  };
  struct UserFault {
    SaveFault kind = SaveFault::None;
    std::string detail;
  };

  OneSQL(std::string prefix, std::vector<std::string> copyTables, std::string sdPath);
  void start();
  void copyTablesFromMaster();

  bool openUserForWriting();
  bool openUserForReading();
  bool openMaster();
  void finalizeKeptStatements();
  void closeUserConnections();
  std::string table() const { return "etc_data_" + prefix_; }
  static SaveFault faultOf(const SaveCheck& check);
  bool refuseUser(SaveFault kind, const std::string& detail);
  // The user database cannot be used (userFault_ says why): recovered from a backup that
  // holds a save passing the check — at a start silently when the save holds nothing
  // newer, else by the player's choice on the save panel — or the player is told that
  // there is nothing to recover from.
  void recoverFromBackup(int code, bool atStart);
  void showSavePanel(int code);
  void tellNothingToRecover(int code, const SaveCheck& backup);
  std::string userFaultCause() const;
  // Copies the backup over the user database once it has passed the check.
  bool restoreBackup(std::string& error);
  // After a failed write: whether the save itself refuses it (it fails the check now),
  // rather than the disk or the rights; userFault_ then says how.
  bool saveRefusesWrites(int code);
  std::string failureText(int code, const std::string& message, const std::string& detail, bool goesOnByItself);
  void showFlushFailure(int code, const std::string& message);

  bool execute_in(SqlConnection& conn, const std::string& sql, const Params& params);
  bool runWrite(const std::string& sql, const Params& params);
  void showStatementFailure(SqlConnection& conn, const std::string& sql);
  void rollback();

  std::string prefix_;
  std::vector<std::string> copyTables_;
  std::string sdPath_;
  std::string userPath_, tmpPath_, backupPath_, masterPath_;

  SqlConnection read_, write_, master_;
  std::vector<std::weak_ptr<SqlStatement>> kept_;

  std::vector<Row> result_;
  size_t fetchPos_ = 0;
  std::string lastSQL_;

  int openErrFlg_ = ERR_NONE;
  int backUpupdFlg_ = 0;
  int firstFLg_ = 0;
  int autoRekabari_ = 0;
  int backFlg_ = 0;
  int flushFlg_ = 0;
  bool firstBackupMade_ = false;
  UserFault userFault_;
  bool flushFailing_ = false;
  bool flushPanelUp_ = false;
  bool traceFlush_ = false;
  std::set<std::string> refusedKeys_;  // warned once until they can be stored again

  SaveErrorPanel panel_;
};
