// MAC address editor: six fields of two hexadecimal digits that look like one skinned edit.
#pragma once

#include <QFrame>
#include <QLineEdit>

class MyMacAddrEdit;

class MyMacPartLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    enum MacPartType { MAC_PART_1 = 0, MAC_PART_2, MAC_PART_3, MAC_PART_4, MAC_PART_5, MAC_PART_6 };

    MyMacPartLineEdit(QWidget* parent, MacPartType type);
    MacPartType partType() const { return m_type; }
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
    MyMacAddrEdit* owner() const;

    MacPartType m_type;
    QLineEdit* m_next = nullptr;
};

class MyMacAddrEdit : public QFrame
{
    Q_OBJECT
public:
    explicit MyMacAddrEdit(QWidget* parent = nullptr);

    bool setText(const QString& text);
    // Empty, or six two-digit groups (an empty field gives 00, a one-digit field a leading 0).
    QString text() const;
    bool isEmpty();
    MyMacPartLineEdit* getMacPartLineEdit(MyMacPartLineEdit::MacPartType type) const;
    void setBackspaceFocus(MyMacPartLineEdit::MacPartType type);
    void setCursorLeft(MyMacPartLineEdit::MacPartType type);
    void setCursorRight(MyMacPartLineEdit::MacPartType type);

signals:
    void textchanged(const QString& text);
    void textedited(const QString& text);

private slots:
    void slot_textchanged(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLineEdit* const* fieldArray() const { return m_fields; }
    MyMacPartLineEdit* m_parts[6];
    QLineEdit* m_fields[6];  // the same fields, for the shared helpers
};
