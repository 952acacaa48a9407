// Who is logged in, what kind of node this client is, and the application's own small settings
// file: the password-recovery question groups and the login-name history.
#pragma once

#include <QString>

#include <atomic>
#include <list>

#include "layer3_abstract/Singleton.h"
#include "layer3_abstract/TypeCheck.h"

class CAppBasicConfig : public CSingleton<CAppBasicConfig>
{
public:
    enum { HISTORY_SLOT_SIZE = 132, HISTORY_NAME_SIZE = 128 };

    // Replaces clear answers left by older files with their digests.
    CAppBasicConfig();
    CAppBasicConfig(const CAppBasicConfig&) = delete;
    CAppBasicConfig& operator=(const CAppBasicConfig&) = delete;

    unsigned int GetCurrLoginUserID() const;
    bool SetCurrLoginUserID(unsigned int id);
    CTypeCheck::_ossic_node_type_def_ SetCurrAppNodeType(CTypeCheck::_ossic_node_type_def_ type);
    CTypeCheck::_ossic_node_type_def_ GetCurrAppNodeType() const;

    unsigned int GetHKMaxChannel() const;
    unsigned int GetDahuaMaxChannel() const;

    // The answer is stored as its salted digest, never in clear. False when the file could not
    // be written.
    bool SetPWDProtectedGroup1(QString question, QString answer);
    bool SetPWDProtectedGroup2(QString question, QString answer);
    // answer receives the stored form; true when an answer is stored.
    bool GetPWDProtectedGroup1(QString& question, QString& answer);
    bool GetPWDProtectedGroup2(QString& question, QString& answer);
    // The typed answer, unchanged (case and blanks count), against the stored answer of group 1
    // or 2 (a digest, or clear text from an older file).
    bool MatchPWDProtectedAnswer(int group, const QString& typed);
    // Removes both question groups; false when the file could not be written.
    bool ClearPWDProtectedGroups();

    void GetHistroyLoginUser(std::list<QString>& names);
    void SetHistoryLoginUser(std::list<QString>& names);

private:
    bool SetGroup(int group, const QString& question, const QString& answer);
    bool GetGroup(int group, QString& question, QString& answer);
    void MigrateClearAnswers();

    const int m_historyLimit;
    const QString m_file;
    std::atomic<unsigned int> m_currLoginUserID;
    std::atomic<unsigned int> m_appNodeType;
};
