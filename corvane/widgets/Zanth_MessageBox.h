// The modal question or notice box of the client.
#pragma once

#include <QList>

#include "corvane/widgets/CustomFrame.h"

class QButtonGroup;
class BEXPushButton;

class Zanth_MessageBox : public CustomDialog
{
    Q_OBJECT
public:
    enum Zanth_MSG_BOX_ICON { ICON_WARNING = 1, ICON_ERROR = 2, ICON_INFORMATION = 3, ICON_QUESTION = 4 };
    enum Zanth_MSG_BOX_RETURN { BTN_YES = 1, BTN_NO = 2, BTN_ALL_YES = 4, BTN_ALL_NOT = 8, BTN_OK = 16, BTN_CANCEL = 32 };

    Zanth_MessageBox(const QString& text, int buttons, int icon, QWidget* parent = nullptr);

    static int message(const QString& text, int buttons, int icon, QWidget* parent = nullptr);
    static void Warning(const QString& text, QWidget* parent = nullptr);
    static void Error(const QString& text, QWidget* parent = nullptr);
    static void Information(const QString& text, QWidget* parent = nullptr);
    static int Question(const QString& text, QWidget* parent = nullptr);
    static int Choice(const QString& text, QWidget* parent = nullptr);

    void AddButton(int bit, const QString& text);
    int buttonResult() const { return m_result; }
    QList<BEXPushButton*> buttons() const { return m_buttons; }
    BEXPushButton* button(int bit) const;
    QLabel* textLabel() const { return m_text; }
    QWidget* separator() const { return m_line; }
    AdaptImage* icon() const { return m_icon; }

    // Escape, Control+Period and the title-bar close button: Cancel, else No, else All-not,
    // else 0, never Yes.
    void reject() override;

public slots:
    void slot_Finish(int btnValue);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_icon;
    QLabel* m_text;
    QWidget* m_line;
    QButtonGroup* m_group;
    QList<BEXPushButton*> m_buttons;  // in creation order
    int m_result = 0;
    int m_mask;
};
