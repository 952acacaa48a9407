#pragma once

// A temporary program folder (schema database, settings files, the shipped layout file) with
// the store over it, two accounts, and a store item that records every block handed to Update.
#include "tests/corvane/shell/ShellDb.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDomDocument>
#include <QShowEvent>
#include <QString>
#include <QStringList>

#include <vector>

#include "corvane/config/LocalConfigManager.h"
#include "layer3_abstract/Observer.h"
#include "tests/corvane/system/AlarmOutDevices.h"

class RecordingFactory : public CCfgItem_AbstractFactoryBase
{
public:
    bool CreateCfgItems(CfgItemMap& items) override;
    void DestroyCfgItems(CfgItemMap& items) override;
    // Every block of every pack, as bytes (head and records).
    std::vector<QByteArray> blocks;

private:
    CCfgItemFactory_MC m_real;
};

class SystemPagesTest : public ::testing::Test
{
protected:
    enum : unsigned int { USER_SUPER = 1, USER_ADMIN = 2 };

    void SetUp() override;
    void TearDown() override;

    QString path(const char* name) const { return m_folder.path() + QLatin1Char('/') + QString::fromUtf8(name); }
    QByteArray readFile(const char* name) const;
    void writeFile(const char* name, const QByteArray& bytes) const;
    void login(unsigned int userID);
    // The one block the last commit handed the store; fails the test when there is not one.
    QByteArray onlyBlock();

    ShellDbFolder m_folder;
    RecordingFactory m_factory;
};

// The 36-byte head fields of a block.
struct BlockHead
{
    uint64_t itemID, recordSize, dataLength, destination;
    uint16_t count, op;
};
BlockHead ReadHead(const QByteArray& block);


// Sends the page a show event, as the view framework does when it shows the page.
template <class Page>
void ShowPage(Page& page)
{
    QShowEvent ev;
    QApplication::sendEvent(&page, &ev);
}

// The Info_Type of every notice the store sends while it lives.
class StoreNotices : public CSyncObserver<QDomDocument&>
{
public:
    StoreNotices() { CLocalConfigManager::Instance()->AddObserver(this); }
    ~StoreNotices() override { LeaveAllObservables(); }
    void Update(QDomDocument& doc, CSyncObservable<QDomDocument&>*) override
    {
        const QDomElement type = doc.elementsByTagName(QStringLiteral("Info_Type")).at(0).toElement();
        types << (doc.documentElement().tagName() == QLatin1String("root") ? type.text() : type.nodeValue());
    }
    QStringList types;
};
