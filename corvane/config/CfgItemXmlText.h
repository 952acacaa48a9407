// Settings items that keep a whole XML document as one text value.
#pragma once

#include "corvane/config/ConfigItemBase.h"

class CCfgItemXmlTextBase : public CConfigItemBase
{
public:
    bool GetItemInfo(QDomDocument& doc) const override;
    bool Load() override;
    bool Save() override;
    std::unique_ptr<CKept> Keep() const override;
    void Restore(const CKept& kept) override;

protected:
    CCfgItemXmlTextBase(const char* group);
    virtual QDomDocument DefaultDocument() const = 0;

private:
    QString m_group;
    QDomDocument m_doc;
    // The stored text was refused (too deep, too large or malformed); the default stands in.
    bool m_refused = false;
};

// Item 262: basic settings.
class CCfgItem_BasicSetting : public CCfgItemXmlTextBase
{
public:
    CCfgItem_BasicSetting();
    void UpdateData(const CConfigPack& pack) override;

protected:
    QDomDocument DefaultDocument() const override;
};

// Time settings; the factory does not create this item.
class CCfgItem_TimeSetup : public CCfgItemXmlTextBase
{
public:
    CCfgItem_TimeSetup();
    void UpdateData(const CConfigPack& pack) override;

protected:
    QDomDocument DefaultDocument() const override;
};
