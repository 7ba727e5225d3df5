// The texts of the save store's error panel, in the player's language.
#pragma once

#include <string>

namespace saveerror {

std::string freeSpaceShort(long long freeBytes);
std::string masterMissing();
std::string masterUnreadable(int code);
std::string saveUnreadable(int code, const std::string& backupDate);
std::string saveUnreadableButton();
std::string recoverySucceeded();
std::string recoveryFailed();
std::string writeFailed(long long freeBytes);
// where: the path that cannot be written and the system's reason.
std::string saveUnwritable(const std::string& where);
std::string sqlError(int code, const std::string& message, const std::string& description);

// Digits grouped by three with ",": 50000000 gives 50,000,000.
std::string groupDigits(long long n);

}  // namespace saveerror
