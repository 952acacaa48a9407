// The database manager: loads SystemDb.db3 into one pack at start, writes every change pack on
// the database thread (one transaction per pack) and tells its observers.
#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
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
    // A value a device reported of one of its nodes by itself (a channel's name or stream text),
    // `pack` its change, `value` what it sets; any thread. Only the latest value of each item and
    // node waits: one equal to the value waiting or being written is dropped, and so is one that
    // `stored` finds in place while nothing of that item and node waits (it is called without a
    // lock of the manager). The packs of UpdateCfgData go first: a report is written only while
    // no such pack waits. The change-pack observers get the pack, the savers no context.
    virtual void UpdateReportedData(uint32_t item, unsigned int nodeID, const std::string& value,
                                    CConfigPack* pack, const std::function<bool()>& stored);
    // The reported values waiting to be written (at most one per item and node).
    size_t PendingReports();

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

    // A key is known while a value of it waits or is being written.
    struct Report {
        std::unique_ptr<CConfigPack> pending;
        std::string pendingValue;
        std::string writingValue;
    };

    static void* DataManThread(void* manager);
    void DataManThreadProc();
    void WritePack(CConfigPack* pack, void* context);
    // Under the queue lock: true when the value is taken or dropped against what waits or is
    // being written for the key; false when nothing of the key is known.
    bool MergeReport(uint64_t key, const std::string& value, CConfigPack* pack);

    bool LoadAll(CConfigPack& pack);
    bool MigratePasswords();

    std::list<QueueEntry> m_queue;
    std::unordered_map<uint64_t, Report> m_reports;
    std::deque<uint64_t> m_reportOrder;  // keys with a value pending, oldest first
    CLock m_queueLock;
    CSQLiteConnect m_connect;
    pthread_t m_thread;
    std::atomic<bool> m_running;
    CLock m_lifecycleLock;
    unsigned int m_appNodeType;
    std::atomic<bool> m_lastWriteResult;
};
