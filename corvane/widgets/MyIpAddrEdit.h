// IPv4 address editor: four borderless octet fields that look like one skinned edit.
#pragma once

#include <QFrame>
#include <QLineEdit>

class MyIpAddrEdit;

class MyIpPartLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum IpPartType { IP_PART_1 = 0, IP_PART_2 = 1, IP_PART_3 = 2, IP_PART_4 = 3 };

    MyIpPartLineEdit(QWidget* parent, IpPartType type);
    IpPartType partType() const { return m_type; }
    void setNextTabEdit(QLineEdit* next) { m_next = next; }
    QLineEdit* nextTabEdit() const { return m_next; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private slots:
    void text_edited(const QString& text);

private:
    void jumpToNext();
    MyIpAddrEdit* owner() const;

    IpPartType m_type;
    QLineEdit* m_next = nullptr;
};

class MyIpAddrEdit : public QFrame
{
    Q_OBJECT
public:
    explicit MyIpAddrEdit(QWidget* parent = nullptr);

    bool setText(const QString& text);
    QString text() const;
    bool isEmpty();
    MyIpPartLineEdit* getIpPartLineEdit(MyIpPartLineEdit::IpPartType type) const;
    void setBackspaceFocus(MyIpPartLineEdit::IpPartType type);
    void setCursorLeft(MyIpPartLineEdit::IpPartType type);
    void setCursorRight(MyIpPartLineEdit::IpPartType type);

signals:
    void textchanged(const QString& text);
    void textedited(const QString& text);

private slots:
    void slot_textchanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* const* fieldArray() const { return m_fields; }
    MyIpPartLineEdit* m_parts[4];
    QLineEdit* m_fields[4];  // the same fields, for the shared helpers
};
