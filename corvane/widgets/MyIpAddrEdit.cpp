#include "corvane/widgets/MyIpAddrEdit.h"

#include <QInputMethodEvent>
#include <QIntValidator>
#include <QKeyEvent>
#include <QRegularExpression>

#include "corvane/widgets/AddrEditCommon.h"

namespace {

const char* const kOctet = "(2[0-4]\\d|25[0-5]|[01]?\\d\\d?)";

} // namespace

MyIpPartLineEdit::MyIpPartLineEdit(QWidget* parent, IpPartType type) : QLineEdit(parent), m_type(type)
{
    AddrEdit::SetUpField(this, 3, QString("^%1$").arg(kOctet));
    connect(this, &QLineEdit::textEdited, this, &MyIpPartLineEdit::text_edited);
}

MyIpAddrEdit* MyIpPartLineEdit::owner() const
{
    return qobject_cast<MyIpAddrEdit*>(parentWidget());
}

void MyIpPartLineEdit::jumpToNext()
{
    if (m_next && !QLineEdit::text().isEmpty())
        AddrEdit::FocusAndSelect(m_next);
}

void MyIpPartLineEdit::keyPressEvent(QKeyEvent* event)
{
    const auto action = AddrEdit::ActionForKey(this, m_type, 4, event->key(), Qt::Key_Period);
    AddrEdit::Apply(action, owner(), m_type, [this] { jumpToNext(); });
    QLineEdit::keyPressEvent(event);
}

void MyIpPartLineEdit::inputMethodEvent(QInputMethodEvent* event)
{
    QLineEdit::inputMethodEvent(event);
    const QString committed = event->commitString();
    if (committed == "." || committed == QString(QChar(0x3002)))
        jumpToNext();
}

void MyIpPartLineEdit::focusInEvent(QFocusEvent* event)
{
    selectAll();
    QLineEdit::focusInEvent(event);
}

void MyIpPartLineEdit::text_edited(const QString& text)
{
    QIntValidator range(0, 255);
    QString copy = text;
    int pos = 0;
    if (range.validate(copy, pos) != QValidator::Acceptable || !m_next)
        return;
    if ((text.size() == 2 && text.toInt() >= 26) || text.size() == 3)
        AddrEdit::FocusAndSelect(m_next);
}

MyIpAddrEdit::MyIpAddrEdit(QWidget* parent) : QFrame(parent)
{
    for (int i = 0; i < 4; ++i) {
        m_parts[i] = new MyIpPartLineEdit(this, MyIpPartLineEdit::IpPartType(i));
        m_fields[i] = m_parts[i];
        connect(m_parts[i], &QLineEdit::textChanged, this, &MyIpAddrEdit::slot_textchanged);
    }
    for (int i = 0; i + 1 < 4; ++i)
        m_parts[i]->setNextTabEdit(m_parts[i + 1]);
    AddrEdit::LayOut(this, fieldArray(), 4);
    setStyleSheet("QLineEdit { color:white; background-color: transparent; } QLineEdit:disabled { color: gray;   }");
    setFocusProxy(m_parts[0]);
}

bool MyIpAddrEdit::setText(const QString& text)
{
    static const QRegularExpression whole(QString("^(%1\\.){3}%1$").arg(kOctet));
    if (!whole.match(text).hasMatch()) {
        for (MyIpPartLineEdit* p : m_parts)
            p->clear();
        return false;
    }
    const QStringList pieces = text.split('.');
    for (int i = 0; i < 4; ++i)
        m_parts[i]->setText(pieces[i]);
    return true;
}

QString MyIpAddrEdit::text() const
{
    return QString("%1.%2.%3.%4")
        .arg(m_parts[0]->text().toUInt())
        .arg(m_parts[1]->text().toUInt())
        .arg(m_parts[2]->text().toUInt())
        .arg(m_parts[3]->text().toUInt());
}

bool MyIpAddrEdit::isEmpty()
{
    return AddrEdit::FillIfAnyEmpty(fieldArray(), 4, "0");
}

MyIpPartLineEdit* MyIpAddrEdit::getIpPartLineEdit(MyIpPartLineEdit::IpPartType type) const
{
    const int t = type;
    return t >= 0 && t < 4 ? m_parts[t] : nullptr;
}

void MyIpAddrEdit::setBackspaceFocus(MyIpPartLineEdit::IpPartType type)
{
    AddrEdit::Backspace(fieldArray(), 4, type);
}

void MyIpAddrEdit::setCursorLeft(MyIpPartLineEdit::IpPartType type)
{
    AddrEdit::CursorLeft(fieldArray(), 4, type);
}

void MyIpAddrEdit::setCursorRight(MyIpPartLineEdit::IpPartType type)
{
    AddrEdit::CursorRight(fieldArray(), 4, type);
}

void MyIpAddrEdit::slot_textchanged(const QString&)
{
    const QString joined = AddrEdit::Join(fieldArray(), 4, '.');
    emit textchanged(joined);
    emit textedited(joined);
}

void MyIpAddrEdit::paintEvent(QPaintEvent* event)
{
    AddrEdit::PaintFrame(this, ".", 4, isEnabled() ? Qt::white : Qt::gray, false);
    QFrame::paintEvent(event);
}
