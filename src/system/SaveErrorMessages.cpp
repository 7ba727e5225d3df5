/*
 * Builds the Japanese texts for save, master data and storage errors as markup, with br tags for
 * line breaks. The functions only return strings and keep no state; showing them is left to the
 * caller. The functions that name a cause escape the path and return finished markup, which
 * saveUnreadable and nothingToRecover insert unchanged, since escaping it again would show its
 * tags as text.
 */
#include "system/SaveErrorMessages.h"

#include "platform/text/text_field.h"

namespace saveerror {

namespace {
// Both masterUnreadable and saveUnreadable use these two steps, and saveUnreadable continues with
// a step numbered 3, so adding a step here means renumbering that one.
const std::string kRestartSteps =
    "<br> 【手順その１】<br>アプリを再起動してください。<br>"
    "<br> 【手順その２】<br>アプリを再起動してもこのエラーが発生する場合は、<br>端末の電源を再起動し、アプリを起動してください。<br>";
const std::string kMessageIdeographicSpace = "\u3000";
}  // namespace

std::string groupDigits(long long n) {
  // The sign is taken off first so that it is not counted as a digit; -1234 gives "-1,234".
  std::string digits = std::to_string(n < 0 ? -n : n);
  std::string out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in wherever the digits still to come are a multiple of three: for 1234567 that
    // is before the 2 (six left) and before the 5 (three left), giving 1,234,567. The test on i
    // prevents a leading comma for 123.
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return (n < 0 ? "-" : "") + out;
}

std::string freeSpaceShort(long long freeBytes) {
  // The 50MB is fixed text; only the remaining space is filled in.
  return "空き容量が不足しています。<br>50MB 以上の空き容量が必要です<br>残容量：" + groupDigits(freeBytes) + " byte";
}

std::string masterMissing() { return "マスターデータが存在しません"; }

std::string masterUnreadable(int code) {
  return "<br> エラーコード：" + std::to_string(code) + kMessageIdeographicSpace +
         "マスターデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kRestartSteps;
}

std::string saveUnreadable(int code, const std::string& backupDate, const std::string& cause) {
  // An empty cause leaves out its line altogether, so the text then starts with the error code.
  return (cause.empty() ? "" : "<br>" + cause + "<br>") + "<br> エラーコード：" + std::to_string(code) + kMessageIdeographicSpace + "\t" +
         "セーブデータの読み込みに失敗しました。<br>下記の手順を実施して下さい。<br>" + kRestartSteps +
         "<br> 【手順その3】<br>端末を再起動してもこのエラーが発生する場合は、<br>バックアップデータを使用します。<br>" +
         "バックアップデータを使用するボタンを押してください。<br>バックアップは  【" + backupDate +
         "】 までのデータになります。以降のデータは消失します。<br>" +
         "<br>※ボタンを押した後は、<br>画面が切り替わるまでしばらくお待ちください。";
}

std::string saveUnreadableButton() { return "バックアップデータを使う"; }

std::string saveNotReadable(const std::string& where) {
  return "<br>セーブデータを読み込めません。<br>保存先のフォルダまたはファイルを読み込む権限がありません。<br>"
         "<br>場所と理由：<br>" +
         platform::escapeMarkup(where) +
         "<br><br>セーブデータは消えずに残っています。<br>読み込みができるようにしてから、アプリを再起動してください。";
}

std::string nothingToRecover(const std::string& cause, const std::string& backupState) {
  return "<br>セーブデータを読み込めません。<br>代わりに使えるバックアップデータもありません。<br><br>" + cause +
         "<br>" + backupState +
         "<br><br>新しいセーブデータで始める場合は、ボタンを押してください。<br>"
         "これまでの進み具合は引き継がれません。<br>"
         "壊れたファイルは、名前の最後に「.damaged」を付けて残します。";
}

std::string nothingToRecoverButton() { return "新しいセーブデータで始める"; }

std::string backupMissing() { return "バックアップ：ありません"; }

std::string backupBroken(const std::string& backupPath) {
  return "バックアップ：壊れています<br>" + platform::escapeMarkup(backupPath);
}

std::string startedAnew() { return "新しいセーブデータで始める準備ができました。<br>アプリを再起動してください。"; }

std::string startAnewFailed(const std::string& why) {
  return "新しいセーブデータで始める準備ができませんでした。<br>" + platform::escapeMarkup(why);
}

namespace {
// Only path is escaped here. what goes in as markup, so outside text inside it must be escaped by
// the caller, as causeDoesNotOpen does with its reason.
std::string cause(const std::string& what, const std::string& path) {
  return "原因：" + what + "<br>場所：" + platform::escapeMarkup(path);
}
}  // namespace

std::string causeBroken(const std::string& path) { return cause("セーブデータのファイルが壊れています。", path); }

std::string causeWrongColumns(const std::string& path) {
  return cause("セーブデータの表の作りが壊れていて、読み書きができません。", path);
}

std::string causeRefusesWrites(const std::string& path) {
  return cause("セーブデータのファイルが壊れていて、書き込みができません。", path);
}

std::string causeLessThanBackup(const std::string& path) {
  return cause("セーブデータの一部が壊れていて、進み具合がバックアップより少なくなっています。", path);
}

std::string causeEmptied(const std::string& path) { return cause("セーブデータの中身がなくなっています。", path); }

std::string causeDoesNotOpen(const std::string& path, const std::string& why) {
  return cause("セーブデータのファイルを開けません（" + platform::escapeMarkup(why) + "）。", path);
}

std::string recoverySucceeded() { return "バックアップデータからの復旧に成功しました。<br>アプリを再起動してください。"; }

std::string recoveryFailed() { return "バックアップデータから復旧できませんでした。"; }

std::string writeFailed(long long freeBytes) {
  return "データの書き込みに失敗しました。<br>ストレージの空き容量が不足している可能性があります。<br>残容量：" +
         groupDigits(freeBytes) + " byte";
}

// goesOnByItself chooses the closing advice. Pass true only when saving is retried without a
// restart, because the player is then told that no restart is needed.
std::string saveUnwritable(const std::string& where, bool goesOnByItself) {
  return "<br>セーブデータを保存できません。<br>保存先のフォルダまたはファイルに書き込みができません。<br>"
         "<br>場所と理由：<br>" +
         platform::escapeMarkup(where) +  // the panel shows markup; a path may hold any character
         "<br><br>セーブデータは消えずに残っています。<br>" +
         (goesOnByItself ? "書き込みができるようになると、保存は自動で再開されます。<br>アプリを再起動する必要はありません。"
                         : "書き込みができるようにしてから、アプリを再起動してください。");
}

std::string sqlError(int code, const std::string& message, const std::string& description) {
  return "SQLエラー<br>-------------------<br>" + std::string("<br>") + std::to_string(code) + "<br>" + message + "<br>" +
         description;
}

}  // namespace saveerror
