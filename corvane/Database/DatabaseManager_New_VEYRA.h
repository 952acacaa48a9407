// The database manager: loads SystemDb.db3 into one pack at start, writes every change pack on
// the database thread (one transaction per pack) and tells its observers.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <list>
#include <pthread.h>
#include <vector>

#include "corvane/Database/SQLiteConnect.h"
#include "corvane/Database/UserInfoTable.h"
#include "layer3_abstract/ConfigPack.h"
#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Observer.h"
#include "layer3_abstract/Singleton.h"

class CDatabaseManager : public CSyncObservable<CConfigPack*>,
                         public CSyncObservable<int>,
                         public CSyncObservable<void*>,
                         public CSingleton<CDatabaseManager>
{
public:
    CDatabaseManager();
    ~CDatabaseManager() override;

    // Queues a copy of the pack; any thread. The saver is told the context after the write.
    virtual void UpdateCfgData(CConfigPack* pack, void* context);

    // "SystemDb.db3" in the program's folder.
    bool Initial(unsigned int appNodeType);
    // The same with the database file named by the caller.
    bool Initial(unsigned int appNodeType, const QString& databasePath);
    // Replaces clear-text passwords, loads the database, tells the change-pack observers and
    // starts the thread. False when a query fails (nobody told, no thread) or no thread starts.
    bool Start();
    // Ends the thread, then writes what is still queued on the calling thread.
    void Stop();
    void Quit();

    // The file opens read-only, passes PRAGMA quick_check and has every table and column the
    // program reads; nothing is written to it.
    bool IsDatabaseAvailable();
    // No user of level 5; false when the database cannot be read, and *failed (when given) then
    // says so.
    bool IsFirstRun(bool* failed = nullptr);
    // The super user, the identity, this client and its storage server, the week schedule and
    // the alarm server, all in one transaction.
    bool CreateDefaultInfo(const char* name, const char* password);
    bool CreateDefaultScheduleScheme(CConfigPack& pack);
    // Empties every table but T_VERSION_INFO and drops the alarm-trigger tables; all or nothing.
    bool ClearAllItem();
    // ClearAllItem and the write of the pack in one transaction (the import).
    bool ReplaceAllItem(CConfigPack* pack);
    // Writes the pack on the calling thread in one transaction; tells nobody.
    virtual bool UpdateDataToDataBase(CConfigPack* pack);

    bool LoadOneUserInfo(const QString& name, CUserInfoItem& item);
    bool LoadOneUserInfo(unsigned int userID, QString& name, unsigned char& level);

    // The result of the pack whose saver is being told.
    bool GetLastWriteResult() const { return m_lastWriteResult; }

    CSyncObservable<CConfigPack*>* ChangePackObservable() { return this; }
    CSyncObservable<int>* PassObservable() { return this; }
    CSyncObservable<void*>* SaveResultObservable() { return this; }

    // Rows of the area tree, parents before children; rows never placed follow in table order.
    static std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>
    OrderAreaTree(const std::vector<CONFIGPACK_STRUCT::_ncfg_disptch_device_info>& rows);

private:
    struct QueueEntry {
        CConfigPack* pack;
        void* context;
    };

    static void* DataManThread(void* manager);
    void DataManThreadProc();

    bool LoadAll(CConfigPack& pack);
    bool MigratePasswords();

    std::list<QueueEntry> m_queue;
    CLock m_queueLock;
    CSQLiteConnect m_connect;
    pthread_t m_thread;
    std::atomic<bool> m_running;
    CLock m_lifecycleLock;
    unsigned int m_appNodeType;
    std::atomic<bool> m_lastWriteResult;
};
