#pragma once
// The paper reports are laid out on: the printer's, else the one the system is set to.
#include <QPageSize>
#include <QSize>
#include <QString>

namespace report {

// A paper's portrait size in twips (empty for an invalid one), and the paper of a size.
QSize paperTwips(const QPageSize& paper);
QPageSize paperOf(const QSize& portraitTwips);

// A paper by the name the system's paper settings use ("a4", "letter", "Legal", ...,
// as libpaper names them, in any case); invalid when the name is not known.
QPageSize paperNamed(const QString& name);

// The paper the system is set to, looked for as libpaper does: $PAPERSIZE, the file
// $PAPERCONF names, the user's papersize file ($XDG_CONFIG_HOME, else ~/.config), the
// file /etc/papersize, then the locale's paper (LC_PAPER). A setting that names no known
// paper is passed over.
QPageSize systemPaper();

// The paper of the preview and of export: the default printer's, else the system's.
QPageSize defaultPaper();

// Tests: the paper defaultPaper() gives, whatever the machine's printer and settings;
// an invalid paper puts them back.
void setDefaultPaperForTesting(const QPageSize& paper);

}  // namespace report
