#include "corvane/users/UserFieldPage.h"

#include <QRegExp>
#include <QValidator>

#include "corvane/users/UserRightTexts.h"
#include "layer3_abstract/qt/AppHelper.h"
#include "platform/ospry/Ospry.h"

UserFieldPage::UserFieldPage(const char* mainKey, const char* childKey, QWidget* parent)
    : UserFormPage(parent), m_mainKey(mainKey)
{
    setMainTitle(USER_RIGHT::Text(mainKey));
    setChildTitle(USER_RIGHT::Text(childKey));
}

bool UserFieldPage::SetExeParam(unsigned int target, _tagFunc_Page_Jump_Param param)
{
    UserFormPage::SetExeParam(target, param);
    m_userID = target;
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    if (!user) {
        // An account gone meanwhile: nothing of the one loaded before stays shown.
        clearField();
        setMainTitle(Title(m_mainKey, {QString(), QString()}));
        return true;
    }
    setMainTitle(Title(m_mainKey, load(user)));
    return true;
}

void UserFieldPage::slot_Enter()
{
    if (!check())
        return;
    CUserIterator it(m_userID);
    CUserNode* user = it.GetNext();
    if (!user)
        return;
    CreateConfigPack();
    commitPack(build(*configPack(), user), "IDCS_UPDATA_DATA");
}

namespace USER_FIELD {

QString TrimmedCut(const QString& text, int maxBytes)
{
    QString out = text.trimmed();
    CAppHelper::StringCutBytesByUTF8(out, maxBytes);
    return out;
}

QByteArray Buffer(const QString& text, int size)
{
    QString cut = text;
    CAppHelper::StringCutBytesByUTF8(cut, size - 1);
    QByteArray buffer(size, '\0');
    const QByteArray utf8 = cut.toUtf8();
    std::copy(utf8.begin(), utf8.end(), buffer.begin());
    return buffer;
}

bool Accepts(const QValidator* validator, const QString& text)
{
    QString copy = text;
    int pos = 0;
    return validator->validate(copy, pos) == QValidator::Acceptable;
}

QRegExp EmailPattern()
{
    return QRegExp(QStringLiteral("^([a-zA-Z0-9_.-+])+@(([a-zA-Z0-9-])+.)+([a-zA-Z0-9]{2,4})+$"), Qt::CaseSensitive);
}

QRegExp PhonePattern()
{
    return QRegExp(QStringLiteral("[0-9]+$"));
}

} // namespace USER_FIELD
