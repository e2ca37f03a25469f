#pragma once
// The twelve report layouts and the window settings each report applies when created.
#include "platform/report/layout.h"

#include <QPageSize>
#include <QSize>
#include <QString>
#include <memory>

namespace reports {

enum class ReportId {
    Pills,
    PillByDoc,
    DocList,
    Appointments,
    Sunday,
    Monday,
    Tuesday,
    Wednesday,
    Thursday,
    Friday,
    Saturday,
    Generic,
};
inline constexpr int kReportCount = 12;

struct ReportSettings {
    const char* name;           // "rptPills"
    const char* captionSuffix;  // after the program title: "  -  Medication"
    int width;                  // twips
    int orientation;            // 1 portrait, 2 landscape
    QSize window;               // the preview window's inside, twips
    const char* documentName;   // the report's own name, as its menu item names it: the
                                // print job's and the exported file's name
};

const ReportSettings& settingsOf(ReportId id);

// The maker's web address printed in the page footers: one setting for every layout,
// the program's setting once the reports are installed, else the maker's own address.
QString makerWebAddress();
void setMakerWebAddress(const QString& address);  // empty: back to the default

// A fresh layout of the report with its window settings applied: width, orientation,
// the title, and the margins that fit the paper: top 400, left 500, right 500, bottom
// 1000 where the width leaves room for them (US Letter, A4 landscape), else top 500,
// left 400, right 500, bottom 1000 (A4 portrait).
std::shared_ptr<report::Layout> makeLayout(ReportId id, const QString& title = QString(),
                                           const QPageSize& paper = QPageSize(QPageSize::Letter));

}  // namespace reports
