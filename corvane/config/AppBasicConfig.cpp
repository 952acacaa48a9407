#include "corvane/config/AppBasicConfig.h"

#include <QByteArray>
#include <QSettings>

#include <cstring>

#include "corvane/config/ConfigItemBase.h"
#include "layer3_abstract/DebugLog.h"
#include "platform/pwhash/PwHash.h"

using namespace ConfigItemUtil;

namespace {

QString QuestionKey(int group)
{
    return QStringLiteral("PWD_PROTECTED_SECTION/QUESTION_") + QString::number(group);
}

QString AnswerKey(int group)
{
    return QStringLiteral("PWD_PROTECTED_SECTION/ANSWER_") + QString::number(group);
}

const QString kHistoryKey = QStringLiteral("LoginServerList/LOGIN_USERNAME");

} // namespace

CAppBasicConfig::CAppBasicConfig()
    : m_historyLimit(10), m_file(CConfigPaths::AppBasicConfigFile()), m_currLoginUserID(0),
      m_appNodeType(CTypeCheck::NODE_TYPE_INVALID)
{
    MigrateClearAnswers();
}

unsigned int CAppBasicConfig::GetCurrLoginUserID() const
{
    return m_currLoginUserID.load(std::memory_order_relaxed);
}

bool CAppBasicConfig::SetCurrLoginUserID(unsigned int id)
{
    m_currLoginUserID.store(id, std::memory_order_relaxed);
    return true;
}

CTypeCheck::_ossic_node_type_def_ CAppBasicConfig::SetCurrAppNodeType(CTypeCheck::_ossic_node_type_def_ type)
{
    return static_cast<CTypeCheck::_ossic_node_type_def_>(m_appNodeType.exchange(type));
}

CTypeCheck::_ossic_node_type_def_ CAppBasicConfig::GetCurrAppNodeType() const
{
    return static_cast<CTypeCheck::_ossic_node_type_def_>(m_appNodeType.load(std::memory_order_relaxed));
}

unsigned int CAppBasicConfig::GetHKMaxChannel() const
{
    return 0;
}

unsigned int CAppBasicConfig::GetDahuaMaxChannel() const
{
    return 0;
}

bool CAppBasicConfig::SetGroup(int group, const QString& question, const QString& answer)
{
    auto s = OpenForWrite(m_file);
    s->setValue(QuestionKey(group), question);
    bool stored = true;
    if (answer.isEmpty()) {
        s->setValue(AnswerKey(group), QString());
    } else {
        const std::optional<std::string> digest = PwHash::Make(answer.toStdString());
        stored = digest.has_value();
        if (digest)
            s->setValue(AnswerKey(group), QString::fromStdString(*digest));
        else
            s->remove(AnswerKey(group)); // no stale answer may stay behind a new question
    }
    return FinishWrite(*s, __FILE__, __LINE__) && stored;
}

bool CAppBasicConfig::GetGroup(int group, QString& question, QString& answer)
{
    auto s = OpenForRead(m_file);
    question = s->value(QuestionKey(group), QString()).toString();
    answer = s->value(AnswerKey(group), QString()).toString();
    return !answer.isEmpty();
}

bool CAppBasicConfig::SetPWDProtectedGroup1(QString question, QString answer)
{
    return SetGroup(1, question, answer);
}

bool CAppBasicConfig::SetPWDProtectedGroup2(QString question, QString answer)
{
    return SetGroup(2, question, answer);
}

bool CAppBasicConfig::GetPWDProtectedGroup1(QString& question, QString& answer)
{
    return GetGroup(1, question, answer);
}

bool CAppBasicConfig::GetPWDProtectedGroup2(QString& question, QString& answer)
{
    return GetGroup(2, question, answer);
}

bool CAppBasicConfig::MatchPWDProtectedAnswer(int group, const QString& typed)
{
    if (group != 1 && group != 2)
        return false;
    QString question, stored;
    if (!GetGroup(group, question, stored))
        return false;
    return PwHash::Verify(stored.toStdString(), typed.toStdString());
}

bool CAppBasicConfig::ClearPWDProtectedGroups()
{
    auto s = OpenForRead(m_file);
    if (!s->childGroups().contains(QStringLiteral("PWD_PROTECTED_SECTION")))
        return true;
    s = OpenForWrite(m_file);
    s->remove(QStringLiteral("PWD_PROTECTED_SECTION"));
    return FinishWrite(*s, __FILE__, __LINE__);
}

void CAppBasicConfig::MigrateClearAnswers()
{
    for (int group = 1; group <= 2; ++group) {
        QString question, stored;
        if (!GetGroup(group, question, stored) || PwHash::IsHashed(stored.toStdString()))
            continue;
        const std::optional<std::string> digest = PwHash::Make(stored.toStdString());
        if (!digest)
            continue;
        auto s = OpenForWrite(m_file);
        s->setValue(AnswerKey(group), QString::fromStdString(*digest));
        FinishWrite(*s, __FILE__, __LINE__);
    }
}

void CAppBasicConfig::GetHistroyLoginUser(std::list<QString>& names)
{
    auto s = OpenForRead(m_file);
    if (!s->contains(kHistoryKey))
        return;
    const QByteArray value = s->value(kHistoryKey).toByteArray();
    for (int i = 0; i < m_historyLimit; ++i) {
        const int offset = i * HISTORY_SLOT_SIZE;
        if (offset + HISTORY_SLOT_SIZE > value.size())
            break;
        if (value[offset + HISTORY_NAME_SIZE] == 0)
            continue;
        names.push_back(QString::fromUtf8(FieldBytes(value.constData() + offset, HISTORY_NAME_SIZE)));
    }
}

void CAppBasicConfig::SetHistoryLoginUser(std::list<QString>& names)
{
    while (names.size() > static_cast<size_t>(m_historyLimit))
        names.pop_front();
    QByteArray value(m_historyLimit * HISTORY_SLOT_SIZE, '\0');
    int slot = 0;
    for (const QString& name : names) {
        const QByteArray utf8 = CutUtf8(name.toUtf8(), HISTORY_NAME_SIZE);
        value.replace(slot * HISTORY_SLOT_SIZE, utf8.size(), utf8);
        value[slot * HISTORY_SLOT_SIZE + HISTORY_NAME_SIZE] = 1;
        ++slot;
    }
    auto s = OpenForWrite(m_file);
    s->setValue(kHistoryKey, value);
    FinishWrite(*s, __FILE__, __LINE__);
}
