#include "corvane/widgets/MyMacAddrEdit.h"

#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpression>

#include "corvane/widgets/AddrEditCommon.h"

namespace {

const char* const kGroupPattern = "^([0-9a-fA-F]){2}$";

} // namespace

MyMacPartLineEdit::MyMacPartLineEdit(QWidget* parent, MacPartType type) : QLineEdit(parent), m_type(type)
{
    AddrEdit::SetUpField(this, 2, kGroupPattern);
    connect(this, &QLineEdit::textEdited, this, &MyMacPartLineEdit::text_edited);
}

MyMacAddrEdit* MyMacPartLineEdit::owner() const
{
    return qobject_cast<MyMacAddrEdit*>(parentWidget());
}

void MyMacPartLineEdit::jumpToNext()
{
    if (m_next && !QLineEdit::text().isEmpty())
        AddrEdit::FocusAndSelect(m_next);
}

void MyMacPartLineEdit::keyPressEvent(QKeyEvent* event)
{
    const auto action = AddrEdit::ActionForKey(this, m_type, 6, event->key(), Qt::Key_Colon);
    AddrEdit::Apply(action, owner(), m_type, [this] { jumpToNext(); });
    QLineEdit::keyPressEvent(event);
}

void MyMacPartLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    const QString committed = event->commitString();
    if (committed == ":" || committed == QString(QChar(0xFF1A)))
        jumpToNext();
}

void MyMacPartLineEdit::focusInEvent(QFocusEvent* event)
{
    selectAll();
    QLineEdit::focusInEvent(event);
}

void MyMacPartLineEdit::text_edited(const QString& text)
{
    static const QRegularExpression group(kGroupPattern);
    if (m_next && text.size() == 2 && group.match(text).hasMatch())
        AddrEdit::FocusAndSelect(m_next);
}

MyMacAddrEdit::MyMacAddrEdit(QWidget* parent) : QFrame(parent)
{
    for (int i = 0; i < 6; ++i) {
        m_parts[i] = new MyMacPartLineEdit(this, MyMacPartLineEdit::MacPartType(i));
        m_fields[i] = m_parts[i];
        connect(m_parts[i], &QLineEdit::textChanged, this, &MyMacAddrEdit::slot_textchanged);
    }
    for (int i = 0; i + 1 < 6; ++i)
        m_parts[i]->setNextTabEdit(m_parts[i + 1]);
    AddrEdit::LayOut(this, fieldArray(), 6);
    setStyleSheet("QLineEdit { color:white; background-color: transparent; }");
}

bool MyMacAddrEdit::setText(const QString& text)
{
    static const QRegularExpression whole("^(([0-9a-fA-F]){2}:){5}([0-9a-fA-F]){2}$");
    if (!whole.match(text).hasMatch()) {
        for (MyMacPartLineEdit* p : m_parts)
            p->clear();
        return false;
    }
    const QStringList pieces = text.split(':');
    for (int i = 0; i < 6; ++i)
        m_parts[i]->setText(pieces[i]);
    return true;
}

QString MyMacAddrEdit::text() const
{
    bool allEmpty = true;
    for (MyMacPartLineEdit* p : m_parts)
        allEmpty = allEmpty && p->text().isEmpty();
    if (allEmpty)
        return QString();
    QStringList groups;
    for (MyMacPartLineEdit* p : m_parts) {
        const QString t = p->text();
        groups << (t.isEmpty() ? QString("00") : t.size() == 1 ? "0" + t : t);
    }
    return groups.join(':');
}

bool MyMacAddrEdit::isEmpty()
{
    return AddrEdit::FillIfAnyEmpty(fieldArray(), 6, "00");
}

MyMacPartLineEdit* MyMacAddrEdit::getMacPartLineEdit(MyMacPartLineEdit::MacPartType type) const
{
    const int t = type;
    return t >= 0 && t < 6 ? m_parts[t] : nullptr;
}

void MyMacAddrEdit::setBackspaceFocus(MyMacPartLineEdit::MacPartType type)
{
    AddrEdit::Backspace(fieldArray(), 6, type);
}

void MyMacAddrEdit::setCursorLeft(MyMacPartLineEdit::MacPartType type)
{
    AddrEdit::CursorLeft(fieldArray(), 6, type);
}

void MyMacAddrEdit::setCursorRight(MyMacPartLineEdit::MacPartType type)
{
    AddrEdit::CursorRight(fieldArray(), 6, type);
}

void MyMacAddrEdit::slot_textchanged(const QString&)
{
    const QString joined = AddrEdit::Join(fieldArray(), 6, ':');
    emit textchanged(joined);
    emit textedited(joined);
}

void MyMacAddrEdit::paintEvent(QPaintEvent* event)
{
    AddrEdit::PaintFrame(this, ":", 6, Qt::white, true);
    QFrame::paintEvent(event);
}
