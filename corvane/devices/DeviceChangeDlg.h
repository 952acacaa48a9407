// The menu page of one device: its description, the links to its field pages and to its remote
// configuration pages (by capability and checked against the user's right on the device).
#pragma once

#include <QList>
#include <QMap>

#include "corvane/views/TaskBlackViewBase.h"

class LinkButton;

class DeviceChangeDlg : public TaskBlackViewBase
{
    Q_OBJECT
public:
    explicit DeviceChangeDlg(QWidget* parent = nullptr);
    ~DeviceChangeDlg() override;
    bool SetExeParam(unsigned int nodeID, _tagFunc_Page_Jump_Param param) override;

    const QList<LinkButton*>& shownFieldLinks() const { return m_fieldShown; }
    const QList<LinkButton*>& shownConfigLinks() const { return m_configShown; }
    LinkButton* deviceListLink() const { return m_listLink; }
    QString description() const;

public slots:
    void slot_CMDIDSel(const QString& cmdID);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void initRight();
    void setDescription();
    void updateDevCfgTaskButton();
    void adjustPos();

    QList<LinkButton*> m_fieldLinks;   // name, address, port, user, password, bandwidth, number
    QWidget* m_separator;
    QList<LinkButton*> m_configLinks;  // basic ... DDNS, in display order
    LinkButton* m_listLink;
    QList<LinkButton*> m_fieldShown;
    QList<LinkButton*> m_configShown;
    unsigned int m_device = 0;
    QMap<QString, unsigned long long> m_rights;
};
