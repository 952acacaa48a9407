// The small modal boxes of the device configuration pages: delete confirmation, one e-mail
// receiver, the manual clock setting and the network-save confirmation.
#pragma once

#include <QDateTime>

#include "corvane/widgets/CustomFrame.h"

class AdaptImage;
class BEXCheckBox;
class BEXDateTimeEdit;
class BEXLabel;
class BEXLineEdit;
class BEXPushButton;

namespace DEVICE {

// The one-pixel separator line of the prompt boxes (transparent ends, solid from 20 % to 80 %).
QWidget* NewPromptSeparator(QWidget* parent, const char* colour = "44,55,66");

class DeleteBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit DeleteBox(QWidget* parent);
    BEXPushButton* yesButton() const { return m_yes; }
    BEXPushButton* noButton() const { return m_no; }

public slots:
    void slot_yes();
    void slot_no();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_icon;
    BEXLabel* m_text;
    QWidget* m_line;
    BEXPushButton* m_yes;
    BEXPushButton* m_no;
};

class EMailBox : public CustomDialog
{
    Q_OBJECT
public:
    EMailBox(bool withName, int nameMaxLen, int addressMaxLen, QWidget* parent);
    void SetEmailInfo(const QString& name, const QString& address);
    void GetEmailInfo(QString& name, QString& address) const;
    // Whether an address (already trimmed and cut) has the accepted form.
    static bool IsValidAddress(const QString& address);
    BEXLineEdit* nameEdit() const { return m_nameEdit; }
    BEXLineEdit* addressEdit() const { return m_addressEdit; }
    BEXLabel* nameLabel() const { return m_nameLabel; }

public slots:
    void slot_save();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    bool m_withName;
    int m_nameMaxLen;
    int m_addressMaxLen;
    QString m_name;
    QString m_address;
    BEXLabel* m_nameLabel;
    BEXLineEdit* m_nameEdit;
    BEXLabel* m_addressLabel;
    BEXLineEdit* m_addressEdit;
    BEXPushButton* m_save;
    BEXPushButton* m_cancel;
};

class ManualCalibrateTimeBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit ManualCalibrateTimeBox(QWidget* parent);
    // With "sync with the PC" ticked at accept: the computer's time at that moment; otherwise the
    // editor's value.
    void getManualTime(QDateTime& time) const;
    BEXCheckBox* syncBox() const { return m_sync; }
    BEXDateTimeEdit* timeEdit() const { return m_time; }
    BEXPushButton* saveButton() const { return m_save; }

public slots:
    void slot_checkSynPCTime(bool checked);
    void slot_save();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    BEXCheckBox* m_sync;
    BEXLabel* m_label;
    BEXDateTimeEdit* m_time;
    BEXPushButton* m_save;
    BEXPushButton* m_cancel;
    QDateTime m_acceptedAt;
};

class NetWorkConfigPromptBox : public CustomDialog
{
    Q_OBJECT
public:
    explicit NetWorkConfigPromptBox(QWidget* parent);

public slots:
    void slot_save();
    void slot_cancel();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AdaptImage* m_icon;
    BEXLabel* m_text;
    QWidget* m_line;
    BEXPushButton* m_save;
    BEXPushButton* m_cancel;
};

} // namespace DEVICE
