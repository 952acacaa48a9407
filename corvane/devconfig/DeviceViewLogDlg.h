// The log a device keeps itself: a span of at most a week and a set of log types, the records of
// those types 64 to a page.
#pragma once

#include <QVector>

#include "corvane/devconfig/DeviceBaseDlg.h"
#include "corvane/devconfig/DeviceLogRecords.h"

class BEXDateTimeEdit;
class BEXLabel;
class BEXPushButton;
class LogBoard;
class VistaTreeWidget;

class DeviceViewLogDlg : public DeviceBaseDlg
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 64;

    explicit DeviceViewLogDlg(QWidget* parent = nullptr);
    ~DeviceViewLogDlg() override;

    bool SetExeParam(unsigned int nodeId, _tagFunc_Page_Jump_Param param) override;
    static QString GetLogSubTypeString(unsigned int code);
    // "year/month/day hour:mm:ss" in local time, year to hour unpadded.
    static QString TimeText(unsigned int seconds);

    LogBoard* logBoard() const { return m_pLogBoard; }
    BEXDateTimeEdit* startEdit() const { return m_pStartTime; }
    BEXDateTimeEdit* endEdit() const { return m_pEndTime; }
    VistaTreeWidget* logTree() const { return m_pLogTree; }
    BEXPushButton* firstButton() const { return m_pBtnFirst; }
    BEXPushButton* previousButton() const { return m_pBtnPrev; }
    BEXPushButton* nextButton() const { return m_pBtnNext; }
    BEXPushButton* lastButton() const { return m_pBtnLast; }
    BEXLabel* pageLabel() const { return m_pPageLabel; }
    int listedCount() const { return m_listLog.size(); }

public slots:
    void slot_Enter() override;

protected slots:
    void slot_firstPage();
    void slot_previewPage();
    void slot_nextPage();
    void slot_lastPage();
    void slot_getLogInfo();

protected:
    const char* DisplayNameID() const override { return "IDCS_VIEW_DEVICE_LOG"; }
    unsigned long long RequiredRight() const override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initWidget();
    void checkButtonState();
    void showOnePage();
    void ResetCtrlContext();
    int lastPageIndex() const;

protected:
    QVector<DEVICE_LOG::Record> m_listLog;
    unsigned int m_dwLogMask = 0;
    int m_nCurPage = 0;
    LogBoard* m_pLogBoard;
    BEXLabel* m_pStartLabel;
    BEXLabel* m_pEndLabel;
    BEXDateTimeEdit* m_pStartTime;
    BEXDateTimeEdit* m_pEndTime;
    VistaTreeWidget* m_pLogTree;
    BEXPushButton* m_pBtnFirst;
    BEXPushButton* m_pBtnNext;
    BEXPushButton* m_pBtnPrev;
    BEXPushButton* m_pBtnLast;
    BEXLabel* m_pPageLabel;
};
