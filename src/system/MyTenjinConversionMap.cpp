/*
 * Builds the threshold tables and looks revenue up in them. One mode text, shared by the whole
 * program, picks the table pair at each lookup, so a change of mode takes effect with the next
 * conversion. Each table is built once, on first use.
 */
#include "system/MyTenjinConversionMap.h"

namespace {

std::string& mode() {
  static std::string adType = "AD_ONLY";
  return adType;
}

std::vector<int> steps(int from, int to, int step) {
  std::vector<int> out;
  // The end is included: steps(0, 10, 2) gives 0, 2, 4, 6, 8, 10.
  for (int h = from; h <= to; h += step) out.push_back(h);
  return out;
}

// Thresholds are written in hundredths of a dollar; dividing by 100 gives the real
// nearest to each decimal (0.11 is the nearest real to 0.11, not 0.1 + 0.01). Row k
// has the value k.
std::vector<MyTenjinConversionMap::FineRow> fineTable(const std::vector<std::vector<int>>& runs) {
  std::vector<MyTenjinConversionMap::FineRow> rows;
  // Numbering starts at 1 and runs on across the runs, which leaves 0 for revenue below the first
  // row.
  int value = 1;
  for (const auto& run : runs)
    for (int h : run) rows.push_back({h / 100.0, value++});
  return rows;
}

bool isIap() { return mode() == "AD_IAP"; }

}  // namespace

const std::vector<MyTenjinConversionMap::FineRow>& MyTenjinConversionMap::SkanConversionValueMapAdOnly() {
  // The runs give 6 + 40 + 10 + 5 + 2 = 63 rows, so the last value is 63; adding a threshold would
  // shift the values after it.
  static const std::vector<FineRow> rows =
      fineTable({steps(0, 10, 2), steps(11, 50, 1), steps(52, 70, 2), {73, 76, 79, 82, 85}, {90, 95}});
  return rows;
}

const std::vector<MyTenjinConversionMap::FineRow>& MyTenjinConversionMap::SkanConversionValueMapAdIap() {
  static const std::vector<FineRow> rows =
      fineTable({steps(0, 100, 4), steps(105, 200, 5), steps(210, 300, 10), {400, 500}, {750, 1000, 1250, 1500, 1750}});
  return rows;
}

const std::vector<MyTenjinConversionMap::CoarseRow>& MyTenjinConversionMap::SkanCoarseValueMapAdOnly() {
  static const std::vector<CoarseRow> rows = {{0.2, "low"}, {0.3, "medium"}, {0.7, "high"}};
  return rows;
}

const std::vector<MyTenjinConversionMap::CoarseRow>& MyTenjinConversionMap::SkanCoarseValueMapAdIap() {
  static const std::vector<CoarseRow> rows = {{0.5, "low"}, {1.0, "medium"}, {2.0, "high"}};
  return rows;
}

int MyTenjinConversionMap::ConvertLtvToConversionValue(double ltv) {
  int answer = 0;
  for (const FineRow& row : isIap() ? SkanConversionValueMapAdIap() : SkanConversionValueMapAdOnly()) {
    // Stopping here relies on rising thresholds. In ad-only mode 0.05 passes 0, 0.02 and 0.04,
    // stops at 0.06 and gives 3.
    if (row.min > ltv) break;
    answer = row.cv;
  }
  return answer;
}

std::string MyTenjinConversionMap::ConvertLtvToCoarseValue(double ltv) {
  std::string answer = "low";
  for (const CoarseRow& row : isIap() ? SkanCoarseValueMapAdIap() : SkanCoarseValueMapAdOnly()) {
    // A threshold belongs to its own row: in ad-only mode exactly 0.3 is "medium", while 0.25 is
    // still "low".
    if (row.min > ltv) break;
    answer = row.cv;
  }
  return answer;
}

void MyTenjinConversionMap::setSendLogAdType(const std::string& adType) { mode() = adType; }
const std::string& MyTenjinConversionMap::adType() { return mode(); }
