/*
 * Fills the about box with translated texts and places its parts by hand. The labels get their
 * final text in the constructor, and resizeEvent lays them out again at each change of size.
 */
#include "corvane/shell/AboutDlg.h"

#include "corvane/widgets/BEXWidgets.h"
#include "corvane/widgets/StretchImage.h"
#include "lexora/Lexora.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

namespace {
QString tr_(const char* id)
{
    return LANGUAGE_SRC_GetResourceString(id);
}
} // namespace

// The compiler sets __DATE__ when it translates this source file, so the date shown is that of
// this file's last compilation, even if other parts were built later.
AboutDlg::AboutDlg(QWidget* parent)
    : CustomDialog(parent)
    , m_icon(new AdaptImage(QStringLiteral(":/skin/VEYRA-ONE.ico"), this))
    , m_name(new BEXLabel(QStringLiteral("%1: %2").arg(tr_("IDCS_NAME"), tr_("IDCS_SOFTWARE_NAME")), this))
    , m_version(new BEXLabel(tr_("IDCS_VERSION_S").arg(QStringLiteral("1.0.1")), this))
    , m_date(new BEXLabel(tr_("IDCS_DATE") + FormatBuildDate(QStringLiteral(__DATE__)), this))
    , m_notice(new BEXLabel(tr_("IDCS_COPYRIGHT"), this))
    , m_ok(new BEXPushButton(tr_("IDCS_OK"), this))
{
    const QString title = QStringLiteral("%1 %2").arg(tr_("IDCS_ABOUT"), tr_("IDCS_SOFTWARE_NAME"));
    setWindowTitle(title);
    setTitle(title);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // A line longer than the box (the notice, in English) goes on onto a second line.
    for (BEXLabel* l : {m_name, m_version, m_date, m_notice})
        l->setWordWrap(true);
    resize(424, 256);
}

AboutDlg::~AboutDlg() = default;

QString AboutDlg::FormatBuildDate(const QString& compilerDate)
{
    // __DATE__ pads a one-digit day with a blank: "Jan  5 2025".
    const QString text = compilerDate.simplified();
    // The month names in __DATE__ are English whatever the user's language, so the locale is
    // fixed; the default one could fail to read them. "Jan  5 2025" is first reduced to single
    // blanks and comes out as "2025/01/05".
    const QDate date = QLocale(QLocale::English, QLocale::UnitedStates).toDate(text, QStringLiteral("MMM d yyyy"));
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

void AboutDlg::resizeEvent(QResizeEvent* event)
{
    CustomDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    m_icon->setGeometry(20, 105, 32, 32);
    m_name->setGeometry(80, 45, w - 100, 48);
    m_version->setGeometry(80, 85, w - 100, 48);
    m_date->setGeometry(80, 125, w - 100, 48);
    m_notice->setGeometry(80, 165, w - 100, 48);
    // The button keeps its distance from the bottom right corner: at 424 by 256 it sits at 304,
    // 206.
    m_ok->setGeometry(w - 120, h - 50, 90, 32);
}
