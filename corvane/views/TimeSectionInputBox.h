// Modal boxes for typing one time section (start and end, whole minutes from 00:00 to 23:59) and
// for telling the operator that a typed section is invalid.
#pragma once

#include <QTime>

#include "corvane/widgets/CustomFrame.h"

class BEXDateTimeEdit;
class BEXLabel;
class BEXPushButton;

namespace DEVICE {

class TimeSectionInputBox : public CustomDialog
{
    Q_OBJECT
public:
    TimeSectionInputBox(const QString& title, QWidget* parent);
    ~TimeSectionInputBox() override;

    QTime getBeginTime() const;
    QTime getEndTime() const;
    BEXDateTimeEdit* beginEdit() const { return m_begin; }
    BEXDateTimeEdit* endEdit() const { return m_end; }
    BEXPushButton* okButton() const { return m_ok; }

public slots:
    // Accepts only a start earlier than the end; otherwise warns and stays open.
    void slot_Enter();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXLabel* m_beginLabel;
    BEXLabel* m_endLabel;
    BEXDateTimeEdit* m_begin;
    BEXDateTimeEdit* m_end;
    BEXPushButton* m_ok;
    BEXPushButton* m_cancel;
};

class TimeSectionInputWarningBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit TimeSectionInputWarningBox(QWidget* parent);
    ~TimeSectionInputWarningBox() override;

public slots:
    void slot_Enter();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    class AdaptImage* m_icon;
    BEXLabel* m_text;
    QWidget* m_line;
    BEXPushButton* m_ok;
};

} // namespace DEVICE
