// The registry of the backup writers, keyed by writer IDs from 2000 on, and the task table of the
// backup page: one record per running download, keyed by its backup stream ID.
#pragma once

#include <list>
#include <map>
#include <memory>
#include <vector>

#include <QString>

#include "layer3_abstract/MyLock.h"
#include "layer3_abstract/Singleton.h"

class CSingleBackup;
class CStreamCtrlConcreteFactory;

class CBackupStreamManage : public CSingleton<CBackupStreamManage>
{
public:
    CBackupStreamManage();
    ~CBackupStreamManage() override;
    CBackupStreamManage(const CBackupStreamManage&) = delete;
    CBackupStreamManage& operator=(const CBackupStreamManage&) = delete;

    virtual bool Initial() { return true; }
    virtual bool Quit() { return false; }
    virtual unsigned int GetBackupState(unsigned int writerID);
    virtual bool SetBackupState(unsigned int writerID, unsigned int state);
    virtual QString GetStreamFileFullPath(unsigned int writerID);
    virtual QString GetStreamFileDir(unsigned int writerID);
    virtual bool StopSaveFile(unsigned int writerID, QString& path);
    // A writer recording the stream into the folder; 0 when none could be made.
    virtual unsigned int SaveStreamToFile(unsigned int streamID, unsigned long long start, unsigned long long end,
                                          unsigned int deviceType, const QString& folder);
    void SetItemData(unsigned int writerID, unsigned int value);
    unsigned int GetItemData(unsigned int writerID);
    void ClearInvalidBackupStream();

    // The writer behind an ID, for the page's own queries; null when unknown.
    CSingleBackup* Writer(unsigned int writerID);
    // Tests: the next writer ID handed out.
    void SetNextWriterID(unsigned int id);

private:
    unsigned int m_nextID = 2000;
    CLock m_mapLock;
    std::map<unsigned int, CSingleBackup*> m_writers;
    CLock m_retiredLock;
    std::list<CSingleBackup*> m_retired;
    CStreamCtrlConcreteFactory* m_factory;
};

class CBackupOpHelper
{
public:
    struct BackupInfo
    {
        unsigned int channel = 0;
        unsigned int mask = 0;
        unsigned long long start = 0;
        unsigned long long end = 0;
        unsigned int writerID = 0;
        QString path;
        // The backup search of the download (its end when it finds nothing).
        unsigned int searchID = 0;
    };

    enum StartResult { START_OK, START_NO_SEARCH, START_NO_STREAM, START_NO_WRITER };

    class CBackupIterator
    {
    public:
        explicit CBackupIterator(CBackupOpHelper* helper);
        CBackupIterator(CBackupOpHelper* helper, unsigned int streamID);
        bool HasNext() const;
        void GetNext();
        unsigned int GetStreamID() const;
        bool GetChannelID(unsigned int& channel) const;
        bool GetStreamIndex(unsigned int& writerID) const;
        bool GetEventMask(unsigned int& mask) const;
        bool GetBackupPath(QString& path) const;
        bool GetBackupStartTime(unsigned long long& start) const;
        bool GetBackupEndTime(unsigned long long& end) const;
        bool GetSearchID(unsigned int& search) const;

    private:
        const BackupInfo* Current() const;
        std::vector<std::pair<unsigned int, BackupInfo*>> m_tasks;
        int m_at = -1;
    };

    CBackupOpHelper();
    ~CBackupOpHelper();
    CBackupOpHelper(const CBackupOpHelper&) = delete;
    CBackupOpHelper& operator=(const CBackupOpHelper&) = delete;

    void Initial() {}
    // Search, backup stream and writer for the range; the stream ID goes to *streamID.
    // False when one of them could not be made (*why tells which); nothing is left behind then.
    bool StartDownload(const QString& folder, unsigned int channel, unsigned long long start, unsigned long long end,
                       int window, unsigned int mask, unsigned int source, unsigned int* streamID = nullptr,
                       StartResult* why = nullptr);
    bool StopDownload(unsigned int streamID);
    void CloseDownloadByChannel(unsigned int channel);
    void Quit();
    int GetDownloadingTaskCount();
    // The task whose backup search this is; 0 when none.
    unsigned int StreamOfSearch(unsigned int searchID);
    bool HasTask(unsigned int streamID);

private:
    // Under the lock: stream stop, writer stop, record freed; the path written goes to *path.
    void StopLocked(std::map<unsigned int, BackupInfo*>::iterator it, QString* path);

    CLock m_lock;
    std::map<unsigned int, BackupInfo*> m_tasks;
};
