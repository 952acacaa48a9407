// The system settings menu: a column of link boards read once from the systemManager section
// of the program folder's "FuncPaneCfg.xml"; each link opens its registered page.
#pragma once

#include <QList>

#include "corvane/views/TaskViewBase.h"

class LinkBoard;
class QXmlStreamReader;

class SystemConfigBodyDlg : public TaskViewBase
{
    Q_OBJECT
public:
    explicit SystemConfigBodyDlg(QWidget* parent = nullptr);
    ~SystemConfigBodyDlg() override;

    const QList<LinkBoard*>& boards() const { return m_boards; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private slots:
    void slot_CMDIDSel(const QString& cmdid);

private:
    bool readConfig(const QString& path);

    QList<LinkBoard*> m_boards;
};
