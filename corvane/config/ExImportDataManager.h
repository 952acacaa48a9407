// Export of the whole client configuration into one file, its check and its import, and the
// resume record of an import pending across a restart.
#pragma once

#include <QString>

#include <memory>

#include "layer3_abstract/ConfigPack.h"

struct _IMPORT_INFO_ {
    _IMPORT_INFO_(signed char f = 0, const QString& p = QString(), const QString& user = QString(),
                  const QString& pwd = QString())
        : flag(f), path(p), userName(user), password(pwd)
    {
    }

    signed char flag = 0;
    QString path;
    QString userName;
    QString password;
    // SHA-256 of the export file (hexadecimal) when the record was written.
    QString digest;
};

class CExImportDataManager
{
public:
    CExImportDataManager();
    ~CExImportDataManager();
    CExImportDataManager(const CExImportDataManager&) = delete;
    CExImportDataManager& operator=(const CExImportDataManager&) = delete;

    // 275, or 267 when the file cannot be written, the application settings file is missing or
    // the export would not pass the import's check (no super administrator). A failed export
    // leaves no file behind.
    int ExportData(const QString& path);
    // 271 when the file passed every check; its payload is then kept.
    int CheckFile(const QString& path);
    // The check, then the import, all or nothing: 271, 279 (database) or 277 (files), or the
    // check's code.
    int ImportData(const QString& path);

    bool GetResumeCfg(_IMPORT_INFO_& info);
    // Also stores the digest of the file the record names.
    // False when the record could not be written (the file is missing, holds no record, or cannot
    // be replaced) or when a pending record names a file whose digest cannot be taken.
    bool WriteResumeCfg(_IMPORT_INFO_& info);
    // 271 when the file still has the digest of the record; 268 when it differs or is missing.
    int CheckResumeDigest(const _IMPORT_INFO_& info);

    static QString GetResultMsgByErrorCode(int code);
    static void ShowResultMessage(int code);

    // The payload kept by the last successful check.
    const CConfigPack* CheckedPack() const { return m_pack.get(); }

private:
    int ReadChecked(const QString& path, std::string& bytes);
    std::string BlockData(unsigned int blockID) const;

    std::unique_ptr<CConfigPack> m_pack;
};
