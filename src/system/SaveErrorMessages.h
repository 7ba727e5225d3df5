// The texts of the save store's error panel, in the player's language.
#pragma once

#include <string>

namespace saveerror {

std::string freeSpaceShort(long long freeBytes);
std::string masterMissing();
std::string masterUnreadable(int code);
// cause: what is wrong with the save (one of the causes below), "" when unknown.
std::string saveUnreadable(int code, const std::string& backupDate, const std::string& cause = "");
std::string saveUnreadableButton();
// An intact save the game may not read: where is the path and the system's reason.
std::string saveNotReadable(const std::string& where);
// The save cannot be used and there is no backup to take its place; the button starts
// a new save, keeping the broken files beside it.
std::string nothingToRecover(const std::string& cause, const std::string& backupState);
std::string nothingToRecoverButton();
std::string backupMissing();
std::string backupBroken(const std::string& backupPath);
std::string startedAnew();
std::string startAnewFailed(const std::string& why);

// What is wrong with the save at path, for the panels above.
std::string causeBroken(const std::string& path);
std::string causeWrongColumns(const std::string& path);
std::string causeRefusesWrites(const std::string& path);
std::string causeLessThanBackup(const std::string& path);
std::string causeEmptied(const std::string& path);
std::string causeDoesNotOpen(const std::string& path, const std::string& why);
std::string recoverySucceeded();
std::string recoveryFailed();
std::string writeFailed(long long freeBytes);
// where: the path that cannot be written and the system's reason. goesOnByItself: the
// game keeps trying and saves again once it can (a failed flush), else it has stopped
// saving until the next start.
std::string saveUnwritable(const std::string& where, bool goesOnByItself);
std::string sqlError(int code, const std::string& message, const std::string& description);

// Digits grouped by three with ",": 50000000 gives 50,000,000.
std::string groupDigits(long long n);

}  // namespace saveerror
