#include "corvane/users/UserFormPage.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QTextCursor>

#include "corvane/users/UserRightTexts.h"
#include "corvane/widgets/BEXWidgets.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/qt/AppHelper.h"

namespace {
const int LEFT = 40;
const int CAPTION_WIDTH = 180;
const int FIELD_X = LEFT + CAPTION_WIDTH + 20;
const int FIELD_WIDTH = 260;
const int HINT_X = FIELD_X + FIELD_WIDTH + 20;
const int ROW_GAP = 10;
const int TOP = 20;
} // namespace

UserFormPage::UserFormPage(QWidget* parent, bool scroll) : TitleLineViewBase(parent, scroll)
{
}

void UserFormPage::addRow(const char* captionKey, QWidget* field, const QString& hint, int height, int width)
{
    QLabel* caption = nullptr;
    if (captionKey) {
        caption = new QLabel(USER_RIGHT::Text(captionKey), body());
        caption->setTextFormat(Qt::PlainText);
        caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        caption->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #C0C1C2; }"));
    }
    QLabel* hintLabel = nullptr;
    if (!hint.isEmpty()) {
        hintLabel = new QLabel(hint, body());
        hintLabel->setTextFormat(Qt::PlainText);
        hintLabel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        hintLabel->setWordWrap(true);
        hintLabel->setStyleSheet(QStringLiteral("QLabel { background: transparent; color: #929497; }"));
    }
    if (field)
        field->setParent(body());
    m_rows.append({caption, field, hintLabel, height, width});
}

void UserFormPage::setMinimumContent(int w, int h)
{
    m_minWidth = w;
    m_minHeight = h;
}

void UserFormPage::resizeEvent(QResizeEvent* event)
{
    TitleLineViewBase::resizeEvent(event);
    int y = TOP;
    for (const Row& row : m_rows) {
        if (row.caption)
            row.caption->setGeometry(LEFT, y, CAPTION_WIDTH, qMin(row.height, 30));
        if (row.field)
            row.field->setGeometry(FIELD_X, y, row.width ? row.width : FIELD_WIDTH, row.height);
        if (row.hint)
            row.hint->setGeometry(row.width > FIELD_WIDTH ? FIELD_X + row.width + 20 : HINT_X, y, 320, qMin(row.height, 30));
        y += row.height + ROW_GAP;
    }
    const int buttonsY = y + 20;
    okButton()->setGeometry(FIELD_X + FIELD_WIDTH - 90, buttonsY, 90, 30);
    cancelButton()->setGeometry(FIELD_X + FIELD_WIDTH - 200, buttonsY, 90, 30);
    const int w = qMax(m_minWidth, scrollArea() ? scrollArea()->viewport()->width() : width());
    const int h = qMax(m_minHeight, buttonsY + 50);
    body()->setMinimumSize(m_minWidth, h);
    if (scrollArea())
        body()->resize(w, qMax(h, scrollArea()->viewport()->height()));
}

bool UserFormPage::commitPack(bool built, const char* waitKey)
{
    if (!built || !configPack() || configPack()->GetBlockBufLen() == 0) {
        ReleaseConfigPack();
        USER_RIGHT::ErrorBox("IDCS_DATA_UPDATE_FAIL", this);
        return false;
    }
    ShowWaitWnd(USER_RIGHT::Text(waitKey));
    SaveConfig();
    return true;
}

QString UserFormPage::Title(const char* key, const QStringList& args)
{
    QString text = USER_RIGHT::Text(key);
    for (int i = 0; i < args.size(); ++i)
        text.replace(QStringLiteral("%") + QString::number(i + 1), args[i]);
    return text;
}

void UserFormPage::LimitPlainText(QPlainTextEdit* edit, int maxBytes)
{
    QString text = edit->toPlainText();
    int bytes = text.toUtf8().size();
    if (bytes <= maxBytes)
        return;
    // Whole characters go from just before the cursor (what was typed or pasted last), then from
    // the end when that is not enough.
    int cursor = edit->textCursor().position();
    while (bytes > maxBytes && cursor > 0) {
        const int width = (cursor > 1 && text.at(cursor - 1).isLowSurrogate() && text.at(cursor - 2).isHighSurrogate()) ? 2 : 1;
        bytes -= text.mid(cursor - width, width).toUtf8().size();
        text.remove(cursor - width, width);
        cursor -= width;
    }
    if (bytes > maxBytes)
        CAppHelper::StringCutBytesByUTF8(text, maxBytes);
    const bool blocked = edit->blockSignals(true);
    edit->setPlainText(text);
    edit->blockSignals(blocked);
    QTextCursor c = edit->textCursor();
    c.setPosition(qMin(cursor, text.size()));
    edit->setTextCursor(c);
}
